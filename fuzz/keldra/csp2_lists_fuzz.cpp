// List files as the cutting-stock dialog loads them into a group: any bytes
// give rows; they replace that group's rows alone, come back in order, and
// join to the lines that were read.
#include "keldra/cutting/csp2_data.h"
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
    DlgCSP2Table table;
    Kry_Array<Kry_StringArray> other;
    other.append(Kry_StringArray{"12000", "4", "S235"});
    table.appendGroupRows(1, other);
    table.appendGroupRows(2, rows);
    table.appendGroupRows(1, other);
    table.replaceGroupRows(2, rows);
    const Kry_Array<Kry_StringArray> back = table.groupRows(2);
    if (back.length() != rows.length() || table.groupRowCount(1) != 2) std::abort();
    for (int i = 0; i < rows.length(); ++i)
        if (back[i] != rows[i]) std::abort();
    Kry_StringArray joined;
    if (!arrArrToArr(back, joined, kListSeparator) || joined != lines) std::abort();
    return 0;
}
