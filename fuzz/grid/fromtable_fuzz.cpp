// The steps of a "FROMTABLE" call from any bytes: a table file and the
// call's arguments. The input is the table file, then after a NUL byte one
// argument per line: a type letter (l long, d double, t text, c cell, r
// range) and its text. A call that names a cell names one inside the table
// or none, a by-key call finds the first row whose key matches (with the
// key index as without it), and reading the cell gives a valid value or a
// failed number, never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tabix/grid/fromtable.h"

namespace {

int smallNumber(std::string_view text) {
    int v = 0;
    for (char c : text.substr(0, 4))
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return text.starts_with("-") ? -v : v;
}

std::vector<spread::ValueRecord> argumentsOf(std::string_view text) {
    std::vector<spread::ValueRecord> args;
    for (size_t at = 0; at < text.size() && args.size() < 6;) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        spread::ValueRecord arg;
        std::string_view rest = line.substr(1);
        switch (line[0]) {
            case 'l': arg.type = spread::ValueRecord::Long; arg.longValue = smallNumber(rest); break;
            case 'd': arg.type = spread::ValueRecord::Double; arg.doubleValue = smallNumber(rest) / 8.0; break;
            case 'c': {
                arg.type = spread::ValueRecord::CellRef;
                arg.col = smallNumber(rest);
                arg.row = smallNumber(rest.substr(std::min<size_t>(rest.size(), 4)));
                break;
            }
            case 'r': arg.type = spread::ValueRecord::Range; arg.col = arg.row = 1; arg.col2 = arg.row2 = 3; break;
            case 'x': arg.status = spread::ValueRecord::Failed; break;
            default: arg.type = spread::ValueRecord::Text; arg.text = std::string(rest); break;
        }
        args.push_back(arg);
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t cut = bytes.find('\0');
    spread::Sheet table;
    if (!fromtable::loadTableBytes(table, bytes.substr(0, cut))) return 0;
    // Grids of many cells say nothing more and take long to search.
    if (static_cast<long long>(table.maxCols()) * table.maxRows() > 100000) return 0;
    const std::vector<spread::ValueRecord> args =
        argumentsOf(cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1));

    spread::Sheet caller;
    caller.setMaxCols(4);
    caller.setMaxRows(4);
    caller.setData(1, 1, "HEA 100");
    caller.setData(2, 2, "h");

    Kry_String title;
    Kry_StringArray titles;
    Kry_Array<Kry_StringArray> rows;
    fromtable::readTable(table, title, titles, rows);
    if (titles.length() != table.maxCols() || rows.length() != table.maxRows()) std::abort();

    if (!fromtable::usableArguments(args)) return 0;
    int col = 0, row = 0;
    const bool found = fromtable::findCell(table, caller, args, col, row);
    // The key index finds what the row-by-row search finds, on its first
    // search and on the next.
    fromtable::KeyIndex index;
    for (int pass = 0; pass < 2; ++pass) {
        int indexedCol = 0, indexedRow = 0;
        const bool indexed = fromtable::findCell(table, caller, args, indexedCol, indexedRow, &index);
        if (indexed != found || (found && (indexedCol != col || indexedRow != row))) std::abort();
    }
    if (!found) return 0;
    if (args.size() >= 4) {
        // The by-key search answers a cell of the table, on the first row
        // whose key column holds the key.
        if (col < 1 || col > table.maxCols() || row < 1 || row > table.maxRows()) std::abort();
        const std::string keyTitle = fromtable::argumentText(args[1], caller, std::string());
        const std::string resultTitle = fromtable::argumentText(args[2], caller, keyTitle);
        const std::string key = fromtable::argumentText(args[3], caller, resultTitle);
        if (!fromtable::sameKey(table.data(col, spread::kHeader), resultTitle)) std::abort();
        int keyCol = 0;
        for (int c = table.maxCols(); c >= 1; --c)
            if (fromtable::sameKey(table.data(c, spread::kHeader), keyTitle)) keyCol = c;
        if (keyCol == 0 || !fromtable::sameKey(table.data(keyCol, row), key)) std::abort();
        for (int r = 1; r < row; ++r)
            if (fromtable::sameKey(table.data(keyCol, r), key)) std::abort();
    }
    spread::ValueRecord result;
    result.status = spread::ValueRecord::NoValue;
    fromtable::readResult(table, col, row, result);
    if (result.status != spread::ValueRecord::Valid && result.status != spread::ValueRecord::Failed) std::abort();
    if (result.status == spread::ValueRecord::Failed && result.type != spread::ValueRecord::Double) std::abort();
    return 0;
}
