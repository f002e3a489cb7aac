// The host's readers of outside text: its command line, command scripts and
// point answers and key names. The first byte picks the reader, the rest is its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_options.h"
#include "platform/cad/editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        const cadhost::HostOptions o = cadhost::parseHostCommandLine(text);
        // Every folder of the support list ends in a backslash.
        for (const std::string& f : o.supportFolders)
            if (f.empty() || (f.back() != '\\' && f.back() != '/')) std::abort();
        break;
    }
    case 1: {
        std::vector<std::string> tokens;
        std::string problem;
        const bool ok = cadhost::tokenizeScript(text, tokens, &problem);
        if (!ok && (problem.empty() || !tokens.empty())) std::abort();
        // No token can hold more bytes than the script.
        size_t total = 0;
        for (const std::string& t : tokens) total += t.size();
        if (total > text.size()) std::abort();
        break;
    }
    case 3: {
        ui::Key key{};
        ui::Modifiers modifiers{};
        cadhost::parseKeyName(text, key, modifiers);
        break;
    }
    default: {
        cad::Point3d p;
        cad::parsePoint(text, p);
        break;
    }
    }
    return 0;
}
