/*
 * Tells whether standard input can serve as the host's console, finds a terminal program and
 * builds the command line that runs the host in it. The functions share no state; consoleProgram()
 * reads the environment anew on each call, and its path is the kind of value consoleCommand()
 * takes first.
 */
#include "host/own_console.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace cadhost {

bool inputIsNoConsole() {
    struct stat input {};
    if (::fstat(STDIN_FILENO, &input) != 0) return true;
    if (!::isatty(STDIN_FILENO)) return S_ISCHR(input.st_mode);
    // tcgetsid answers only for the caller's own controlling terminal.
    const pid_t session = ::tcgetsid(STDIN_FILENO);
    return session < 0 || session != ::getsid(0);
}

std::string consoleProgram() {
    const char* headless = std::getenv("ARDOVAN_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0) return "";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "";
    const char* path = std::getenv("PATH");
    std::string_view folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const size_t end = folders.find(':');
        std::string folder(folders.substr(0, end));
        // The last folder has no colon after it: npos + 1 would wrap to 0 and the loop would never
        // end.
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
        if (folder.empty()) continue;
        const std::string candidate = folder + "/xterm";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

std::vector<std::string> consoleCommand(const std::string& terminal, const std::string& self,
                                        const std::vector<std::string>& arguments) {
    // xterm takes everything after -e as the command to run, so the program and its arguments must
    // stay last.
    std::vector<std::string> command{terminal, "-title", "CAD host", "-fa", "DejaVu Sans Mono", "-fs", "10",
                                     "-geometry", "100x24+0-0", "-e", self};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

}  // namespace cadhost
