// The application object of `Ardovan`: holds nothing of its own; it runs the
// splash window as the main window and ends the program when it closes.
#pragma once

#include <cstdint>

namespace launcher {

class LauncherApp {
public:
    // The period of the splash timer: 10 000 ms, unless the test-only
    // environment variable ARDOVAN_SPLASH_MS asks for another (see
    // `SplashMillisecondsFrom`).
    static uint64_t splashMilliseconds();

    // Runs the splash modally and answers the program's exit code (0).
    // Arguments given to the program are ignored.
    int run();
};

}  // namespace launcher
