// Ardovan: starts the CAD host with the suite loaded, or the settings
// program when the settings are wrong, behind a splash window.
#include "launcher/launcher_app.h"

int main() {
    launcher::LauncherApp app;
    return app.run();
}
