// The interactive display back-end. Off by default: every program and test
// stays headless until it asks for the display, and then gets it only when
// a display is there.
//
// A program turns it on with one call before it opens its first window:
//
//     ui::useDisplayIfAvailable();
//
// With the display on, one window on the screen shows the desktop: every
// visible top-level window of the window layer drawn in its z-order at its
// screen position, pop-up windows (drop-down lists, tooltips, menus)
// included. Real mouse and keyboard input goes into Desktop::mouseInput,
// wheelInput, keyInput and charInput — the same paths the test driver uses
// — timers run on the real clock, modal runs wait for real input, message
// boxes, file dialogs and pop-up menus are windows (WindowedDialogs), and
// the screen is redrawn after input or timers changed something, the caret
// blinks.
//
// The display window opens at the size of the screen's usable area, or at
// the size ARDOVAN_DISPLAY_SIZE names ("1280x800"); the user may resize it,
// and the desktop's screen size follows: a window that filled the screen
// goes on filling it, a lone window stays centred, the others stay on it.
//
// One surface for the whole desktop, rather than one system window per
// top-level window, because the window layer already owns screen
// coordinates, the window order, activation and capture: drawing it as one
// picture keeps that single truth, pop-ups need no help from a window
// manager, and it behaves the same under a bare X server without one.
#pragma once

#include <string_view>

namespace ui {

class Window;

// Turns the display on when all of these hold: the environment variable
// ARDOVAN_HEADLESS is not "1", a display is named (DISPLAY, WAYLAND_DISPLAY
// or SDL_VIDEODRIVER), and the display window can be opened. True when the
// display is on (also when it already was); false leaves everything
// headless, with no message.
bool useDisplayIfAvailable();
bool displayActive();
// Back to headless: closes the display window, restores the previous input
// source and common-dialog handler.
void closeDisplay();

// The program's main loop for a modeless main window: delivers posted
// messages, runs idle routines and waits for input, until `main` is
// destroyed or the display window is closed (the user's close of the
// display sends msg::close to every top-level window first). False at once
// when the display is off.
bool runMessageLoop(Window& main);

// Whether the user closed the display window. Modal runs then end with
// Cancel, and later ones end at once.
bool displayClosed();

}  // namespace ui
