#include "launcher/launcher_app.h"

#include "launcher/splash_dialog.h"
#include "launcher/startup.h"

#include <cstdlib>

#include "ui/display.h"

namespace launcher {

uint64_t LauncherApp::splashMilliseconds() { return SplashMillisecondsFrom(std::getenv("ARDOVAN_SPLASH_MS")); }

int LauncherApp::run() {
    RegisterSplashResources();
    // On a display the splash shows; without one it renders nowhere and the
    // message boxes go to standard error.
    ui::useDisplayIfAvailable();
    SplashDialog splash(splashMilliseconds());
    splash.doModal(nullptr);
    return 0;
}

}  // namespace launcher
