// Any bytes as a sample macro file: the reader answers true or false and
// never allocates without bound (every count is capped).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/modules/sample_macro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kry_PropertiesList list;
    if (list.readFromText(std::string_view(reinterpret_cast<const char*>(data), size)) != Acad::eOk) return 0;
    MacroData macro;
    if (sample::readSampleMacro(list, macro) && macro.tabs.length() > sample::kMaxSampleItems) __builtin_trap();
    return 0;
}
