// The CAD host program. It takes one command line, as the platform it
// stands in for hands a program one text, and splits it by that
// platform's rules.
#include <optional>
#include <string>
#include <vector>

#include "host/host_app.h"
#include "platform/files/cp1252.h"
#include "platform/os/commandline.h"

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
    return cadhost::runHost(cadhost::parseHostCommandLine(os::joinCommandLine(arguments)));
}
