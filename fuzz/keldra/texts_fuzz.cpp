// Text tables: any bytes parse; each text read, written back as a line of
// its own, reads back the same.
#include "keldra/kry_texts.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const auto table = parseTextTable(bytes, &problems);
    std::string written;
    for (const auto& [number, text] : table) {
        written += std::to_string(number) + "=";
        for (char c : text) {
            if (c == '\n') written += "\\n";
            else if (c == '\\' || c == '\r') written += std::string("\\") + c;
            else written += c;
        }
        written += "\r\n";  // the reader drops one "\r" at a line end
    }
    std::vector<std::string> again;
    if (parseTextTable(written, &again) != table || !again.empty()) std::abort();
    return 0;
}
