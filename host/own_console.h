// The console of a host started without one: the launcher starts the host
// detached, in a session of its own, so that the terminal it inherits is the
// launcher's, whose shell reads it too, not the host's.
#pragma once

#include <string>
#include <vector>

namespace cadhost {

// Standard input is no console of this process: a terminal that is not the
// controlling terminal of its session (lines typed there go to whoever else
// reads it), or a device that is no terminal, such as the null device a
// program started from a desktop gets (nothing is ever typed there), or
// none at all. Files and pipes are input.
bool inputIsNoConsole();

// The terminal program that gives the host a console window of its own on
// the display: "xterm" on the search path, "" when there is none or no
// display is named (or ARDOVAN_HEADLESS is "1").
std::string consoleProgram();

// The argument vector that runs `self` with `arguments` in a console window
// of `terminal`.
std::vector<std::string> consoleCommand(const std::string& terminal, const std::string& self,
                                        const std::vector<std::string>& arguments);

}  // namespace cadhost
