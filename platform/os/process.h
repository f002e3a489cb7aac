// Detached process start: the platform's "open" of an executable with a
// parameter text, as the launcher and the CAD host program use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

// Starts `executable` (a native path) with the arguments that
// `splitCommandLine` reads from `parameters` (Windows-1252 text, handed to
// the program in UTF-8, as a program of this machine reads its arguments),
// and returns at once: the new
// process is not waited for, runs in a session of its own (no controlling
// terminal, outside the caller's process group) and is not the caller's child,
// so it leaves no zombie behind and lives on after the caller ends. It inherits
// the caller's working folder, environment and standard streams, but no
// blocked signals.
//
// Returns true when the program was started, false when it could not be
// (missing, not executable, not a program, or a name or argument with a zero
// byte, which no argument vector can carry). Callers that must not report a
// failed start simply ignore the result.
bool startDetached(const std::string& executable, std::string_view parameters);

// The same with the arguments already split.
bool startDetached(const std::string& executable, const std::vector<std::string>& arguments);

}  // namespace os
