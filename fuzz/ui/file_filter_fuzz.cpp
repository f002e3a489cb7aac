// Any text as a file-dialog filter and as a file-name pattern: the parser
// keeps within its limits and every kept filter has a description and at
// least one pattern; matching ends on any pattern.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/windowed_dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ui::FileFilter> filters;
    if (ui::parseFileFilter(text, filters)) {
        if (filters.size() > 64) std::abort();
        for (const ui::FileFilter& f : filters) {
            if (f.description.empty() || f.patterns.empty() || f.patterns.size() > 64) std::abort();
            for (const std::string& p : f.patterns) {
                if (p.empty()) std::abort();
                // A pattern matches at least the name spelt like it with
                // its wild cards taken as plain characters.
                if (p.find_first_of("*?") == std::string::npos && !ui::matchesFilePattern(p, p)) std::abort();
            }
        }
    } else if (size <= 64 * 1024) {
        std::abort();  // only over-long filters are refused
    }
    // The first half as a name, the second as a pattern.
    ui::matchesFilePattern(text.substr(0, size / 2), text.substr(size / 2));
    return 0;
}
