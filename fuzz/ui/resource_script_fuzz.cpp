// Any text: the resource-script parser answers true or false with a reason,
// and what it accepts holds only values inside the documented ranges.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ui::ResourceScript script;
    std::string error;
    bool ok = ui::parseResourceScript(std::string_view(reinterpret_cast<const char*>(data), size), script, &error);
    if (!ok) {
        if (error.empty() || !script.dialogs.empty()) std::abort();
        return 0;
    }
    for (const auto& d : script.dialogs) {
        if (d.id < 0 || d.id > 65535 || d.rect.left < 0 || d.rect.width() < 0 || d.rect.width() > 32767) std::abort();
        for (const auto& c : d.controls)
            if (c.className.empty() || c.rect.width() < 0 || c.rect.height() > 32767) std::abort();
    }
    return 0;
}
