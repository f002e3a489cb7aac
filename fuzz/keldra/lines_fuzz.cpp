// Line reader and list splitting: any bytes give lines; lines split at the
// list separator join back to the same lines.
#include "keldra/kry_files.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Kry_StringArray lines;
    if (!linesFromText(bytes, lines)) return 0;
    Kry_Array<Kry_StringArray> rows;
    arrToArrArr(lines, rows, kListSeparator);
    Kry_StringArray joined;
    if (!arrArrToArr(rows, joined, kListSeparator) || joined != lines) std::abort();
    return 0;
}
