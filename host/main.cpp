// The CAD host program. It takes one command line, as the platform it
// stands in for hands a program one text, and splits it by that
// platform's rules.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/host_app.h"
#include "host/own_console.h"
#include "platform/files/cp1252.h"
#include "platform/os/commandline.h"

namespace {

// Started without a script and without a console (detached by the launcher,
// whose terminal its shell reads, or from a desktop), the host moves to a
// console window of its own on the display, or says why it ends.
int withoutConsole(int argc, char** argv) {
    const std::string terminal = cadhost::consoleProgram();
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (!terminal.empty() && length > 0) {
        self[length] = '\0';
        std::vector<std::string> command =
            cadhost::consoleCommand(terminal, self, std::vector<std::string>(argv + 1, argv + argc));
        std::vector<char*> vector;
        for (std::string& part : command) vector.push_back(part.data());
        vector.push_back(nullptr);
        ::execv(terminal.c_str(), vector.data());
    }
    std::printf(
        "CAD host: started without a console of its own and without a script, so it ends.\n"
        "  On a display it opens a console window with xterm; or start it in a terminal:\n"
        "    %s /ld \"Z:<installation>/KryLoader.arx\"\n"
        "  or give it a script (/script FILE, or ARDOVAN_HOST_SCRIPT for the launcher).\n",
        argc > 0 ? argv[0] : "acad.exe");
    std::fflush(stdout);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The argument vector is UTF-8 (from a terminal, or from the launcher's
    // process start); the command line holds Windows-1252. An argument that
    // is no Windows-1252 text in UTF-8 is taken byte for byte, as the file
    // layer reads such a file name.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        std::optional<std::string> text = cp1252::fromUtf8Exact(argv[i]);
        arguments.push_back(text ? std::move(*text) : std::string(argv[i]));
    }
    const cadhost::HostOptions options = cadhost::parseHostCommandLine(os::joinCommandLine(arguments));
    const char* script = std::getenv("ARDOVAN_HOST_SCRIPT");
    if (options.script.empty() && !(script && *script) && cadhost::inputIsNoConsole())
        return withoutConsole(argc, argv);
    return cadhost::runHost(options);
}
