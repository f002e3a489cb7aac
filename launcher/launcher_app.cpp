#include "launcher/launcher_app.h"

#include "launcher/splash_dialog.h"
#include "launcher/startup.h"

#include <cstdlib>

namespace launcher {

uint64_t LauncherApp::splashMilliseconds() { return SplashMillisecondsFrom(std::getenv("ARDOVAN_SPLASH_MS")); }

int LauncherApp::run() {
    RegisterSplashResources();
    SplashDialog splash(splashMilliseconds());
    splash.doModal(nullptr);
    return 0;
}

}  // namespace launcher
