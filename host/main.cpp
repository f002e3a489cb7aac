// The CAD host program. It takes one command line, as the platform it
// stands in for hands a program one text, and splits it by that
// platform's rules.
#include <string>
#include <vector>

#include "host/host_app.h"
#include "platform/os/commandline.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return cadhost::runHost(cadhost::parseHostCommandLine(os::joinCommandLine(arguments)));
}
