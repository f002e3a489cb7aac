// The display calls in a build without SDL2: everything stays headless.
#include "ui/display.h"

namespace ui {

bool useDisplayIfAvailable() { return false; }
bool displayActive() { return false; }
bool displayClosed() { return false; }
void closeDisplay() {}
bool runMessageLoop(Window&) { return false; }

}  // namespace ui
