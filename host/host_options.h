// The host program's command line and its command scripts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/messages.h"

namespace cadhost {

// What the command line asks for. Switches (letter case ignored):
//   /ld <module>     load a module at start-up (may repeat)
//   /s <folders>     support folders, separated by ";", searched for
//                    modules named without a folder
//   /nologo          no start-up banner
//   /script <file>   run a command script, then unload every module and
//                    exit (our own switch, for the demo and the tests)
// Paths are system paths. Anything else is noted in `problems` and skipped.
struct HostOptions {
    std::vector<std::string> modules;
    std::vector<std::string> supportFolders;
    bool noLogo = false;
    std::string script;
    std::vector<std::string> problems;
};

// Splits `commandLine` by the platform's command-line rules and reads the
// switches. Never fails; what it cannot use it names in `problems`.
HostOptions parseHostCommandLine(std::string_view commandLine);

// The support folder list of "/s": parts separated by ";", blanks around
// them dropped, empty parts left out, each ending in "\\".
std::vector<std::string> splitSupportFolders(std::string_view list);

// A command script: tokens separated by blanks, tabs and line ends, read in
// order. A token in double quotes may hold blanks ("" inside is one quote);
// a line whose first non-blank character is ';' is a comment. An unclosed
// quote ends at the line end. Answers false (with `problem` set to
// "line N: ...") only for a NUL byte, which no command can take. `lines`
// gets the line number (from 1) of each token.
bool tokenizeScript(std::string_view text, std::vector<std::string>& tokens, std::string* problem = nullptr,
                    std::vector<int>* lines = nullptr);

// A key as a script names it: ENTER, ESCAPE, TAB, SPACE, BACKSPACE, DELETE,
// UP, DOWN, LEFT, RIGHT, HOME, END, PAGEUP, PAGEDOWN, INSERT, F1 to F12, or
// one letter or digit; letter case ignored; "shift+" and "ctrl+" may come
// first, in any order. False for anything else.
bool parseKeyName(std::string_view text, ui::Key& key, ui::Modifiers& modifiers);
// The character a key makes when typed, as a keyboard makes it: Enter "\r",
// Tab "\t", Escape 0x1B, Backspace 0x08, Space, letters (capitals with
// Shift) and digits; 0 for any other key and for any key with Ctrl.
char32_t keyCharacter(ui::Key key, ui::Modifiers modifiers);

}  // namespace cadhost
