// The CAD host program: main window, start-up modules, the command loop
// (a script or the console), and the end of a session.
#pragma once

#include "host/host_options.h"

namespace cadhost {

// Runs one session and answers the exit status: 0 when every command of a
// script succeeded (or an interactive session ended), 1 when one failed,
// 2 when the script could not be read.
//
// Besides the commands modules register, the host knows:
//   LOADMODULE <path>   UNLOADMODULE <name>   MODULES   GROUPS
//   WAIT <ms>        lets time pass; timers fire at their due times
//   TIMERS           whether a timer is still pending
//   FOCUS            which window holds the keyboard focus
//   WINDOWS          the top-level windows and whether they are shown
//   RENDER <folder>  writes every shown dialog to <folder><caption>.png and
//                    fails when a text there does not fit its control
//   ECHO <text>      prints the text
//   LIST             the objects of the drawing
//   ERASE            erases a picked object
//   GETPOINT GETPLANE GETOBJECT GETUCS   pick and print the answer
//   CLICK <id>       clicks a control of the dialog in front
//   KEY <name>       presses a key there (ENTER, ESCAPE, TAB, F1..F12, A,
//                    arrows ...; "shift+" and "ctrl+" may come first)
//   TYPE <text>      types the text into the focused control
//   CONTROL <id>     prints a control's text, state, check and selection
//   QUIT             ends the session
// While a command runs a modal dialog, the script's next tokens are the
// actions for that dialog (CLICK, KEY, TYPE, CONTROL, WAIT, RENDER, WINDOWS, FOCUS,
// ECHO); anything else, or the end of the script, cancels the dialog and
// fails the command.
// A script runs on a virtual clock that only WAIT moves, so that timings
// are exact; the console uses the real clock.
//
// Two environment variables serve starts through the launcher, which
// passes no switch of ours: ARDOVAN_HOST_SCRIPT names a script (a system
// path) to run when the command line gives none, and ARDOVAN_HOST_STATUS_FILE
// (a native path) receives the exit status as the last thing the host does.
// ARDOVAN_HEADLESS=1 keeps a console session off the display.
int runHost(const HostOptions& options);

}  // namespace cadhost
