// The core library's settings file from any bytes: folders are always system
// paths ending in "\\", the language is never empty, and every "key=value"
// line gives its value back (the last line of a key wins).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "../fuzz_folder.h"
#include "keldra/kry_files.h"

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder("settings_fuzz");
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    folder.writeConfig(std::string(bytes));
    gSettings.reload();
    if (!gSettings.libDir().endsWith("\\") || !gSettings.kryDir().endsWith("\\")) std::abort();
    if (gSettings.workLanguage().isEmpty()) std::abort();

    // The file's lines as the line reader gives them; a file it refuses
    // gives no values.
    Kry_StringArray lines;
    const bool read = linesFromText(bytes, lines);
    if (gSettings.configRead() != read) std::abort();
    std::map<std::string, Kry_String> last;
    for (const Kry_String& line : lines) {
        int eq = line.find('=');
        if (eq > 0) last[lower(line.left(eq).str())] = line.mid(eq + 1);
    }
    for (const auto& [key, value] : last)
        if (gSettings.value(Kry_String(key)) != value) std::abort();
    return 0;
}
