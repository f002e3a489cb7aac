// Row-file reader: any bytes give a clear answer; rows that were read write
// back to text that reads again to the same rows.
#include "keldra/kry_files.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Kry_Array<Kry_StringArray> rows;
    if (!rowsFromText(bytes, rows)) return 0;
    Kry_Array<Kry_StringArray> again;
    if (!rowsFromText(rowsToText(rows), again) || again.length() != rows.length()) std::abort();
    for (int i = 0; i < rows.length(); ++i)
        if (again[i] != rows[i]) std::abort();
    return 0;
}
