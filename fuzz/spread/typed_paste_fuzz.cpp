// Clipboard text pasted into a grid of typed cells (numbers with bounds,
// integers, check boxes, combo lists, edits of limited length) at any place:
// the grid keeps its size, locked cells keep their text, and the block's own
// clipboard form pasted into a fresh grid of the same types gives the same
// cells. The first two bytes pick the cell the paste starts at.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "spread/sheet.h"

namespace {

constexpr int kCols = 6, kRows = 8;

void typedGrid(spread::Sheet& s) {
    using spread::CellType;
    s.setMaxCols(kCols);
    s.setMaxRows(kRows);
    s.setCellTypeRange(1, 1, 1, kRows, CellType::number(0, 2, -100.0, 100.0, true));
    s.setCellTypeRange(2, 1, 2, kRows, CellType::integer(0, 0, 50));
    s.setCellTypeRange(3, 1, 3, kRows, CellType::checkBox(0, "on", 0, 0, 0));
    s.setCellTypeRange(4, 1, 4, kRows, CellType::comboBox(0, "HEA\tHEB\tIPE"));
    s.setCellTypeRange(5, 1, 5, kRows, CellType::edit(0, 4, 0, 0));
    s.setLock(2, 3, true);
    s.setData(2, 3, "7");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace spread;
    if (size < 2) return 0;
    const int col = static_cast<int8_t>(data[0]) % (kCols + 2);
    const int row = static_cast<int8_t>(data[1]) % (kRows + 2);
    std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    Sheet s;
    typedGrid(s);
    s.pasteText(col, row, text);
    if (s.maxCols() != kCols || s.maxRows() != kRows) std::abort();
    if (s.data(2, 3) != "7") std::abort();

    std::string clip = s.clipText(1, 1, kCols, kRows);
    Sheet again;
    typedGrid(again);
    again.pasteText(1, 1, clip);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            if (again.data(c, r) != s.data(c, r)) std::abort();
    return 0;
}
