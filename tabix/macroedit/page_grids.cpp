/*
 * Resets, extends and reads a spread grid whose rows and columns count from 1, holding no state
 * between calls.
 */
#include "tabix/macroedit/page_grids.h"

#include <algorithm>

#include "tabix/grid/kry_spread.h"

void resetRows(Kry_Spread& grid, int rows) {
    grid.setRowCount(0);
    grid.setRowCount(rows);
}

int insertRowBelowActive(Kry_Spread& grid) {
    if (grid.rowCount() <= 0) {
        grid.setRowCount(1);
        grid.setFocus();
        grid.ssSetActiveCell(1, 1);
        return 1;
    }
    gridInsertRowBelowActive(&grid);
    int col = 1, row = 1;
    grid.getActiveCell(col, row);
    // Relies on the insert having made the new row active; the empty-grid branch above keeps
    // clamp's upper bound from being 0.
    return std::clamp(row, 1, grid.rowCount());
}

std::vector<Kry_StringArray> rowTexts(const Kry_Spread& grid, int cols) {
    std::vector<Kry_StringArray> rows;
    // A grid without rows yields an empty list.
    for (int r = 1; r <= grid.rowCount(); ++r) {
        Kry_StringArray row;
        for (int c = 1; c <= cols; ++c) {
            Kry_String text;
            grid.getCellText(c, r, text, 0);
            row.append(text);
        }
        rows.push_back(row);
    }
    return rows;
}
