// The profile values table in and out of a grid.
#include "tabix/grid/kry_spread.h"
#include "tabix/library/kry_prof_values_table.h"

namespace {

// Grid option 8 switches redrawing; it is held off while the grid is filled.
constexpr int kRedrawOption = 8;
// Grid option 30 is the change flag the editors read.
constexpr int kChangedOption = 30;
// Text kind of a cell's value text.
constexpr int kValueText = 3;
// The active flags are the second column.
constexpr int kFlagColumn = 2;

}  // namespace

bool Kry_ProfValuesTable::setToTabix(Kry_Spread& grid) const {
    grid.ssSetBool(kRedrawOption, false);
    grid.setRowCount(0);
    grid.setColCount(0, false);
    if (rows.isEmpty()) {
        grid.ssSetBool(kRedrawOption, true);
        return false;
    }
    grid.setRowCount(rows.length());
    grid.setColCount(columns.length(), false);
    grid.setCheckBoxColumn(kFlagColumn, false, false);
    grid.setColumnHeaders(columns);
    Kry_StringArray rowTitles;
    rowTitles.setLogicalLength(rows.length());
    for (int r = 0; r < rows.length(); ++r) rowTitles[r] = name;
    grid.setRowHeaders(rowTitles);
    for (int r = 0; r < rows.length(); ++r) grid.setRowTexts(r + 1, rows[r]);
    grid.fitAll();
    grid.ssSetBool(kChangedOption, false);
    grid.ssSetBool(kRedrawOption, true);
    return true;
}

bool Kry_ProfValuesTable::getFromTabix(Kry_Spread& grid) {
    int rowCount = grid.rowCount();
    int colCount = grid.colCount();
    if (rowCount < 1 || colCount < 1) return false;
    Kry_StringArray titles;
    grid.getColumnHeaders(titles);
    Kry_String rowTitle;
    grid.getCellText(Kry_Spread::kHeader, 1, rowTitle, kValueText);
    Kry_Array<Kry_StringArray> read;
    for (int r = 1; r <= rowCount; ++r) {
        auto* row = new Kry_StringArray;
        grid.getRowTexts(r, *row);
        read.append(row);
    }
    columns = std::move(titles);
    name = rowTitle;
    rows = std::move(read);
    return true;
}
