// Row steps the macro editor's pages share on their grids.
#pragma once

#include <vector>

#include "keldra/kry_array.h"

class Kry_Spread;

// Empties the grid's rows and gives it `rows` new ones: growing a filled
// grid would copy its last row into the new rows.
void resetRows(Kry_Spread& grid, int rows);
// A new row below the active one, or the first row of a grid without rows
// (where there is no active row to insert below); answers its number.
int insertRowBelowActive(Kry_Spread& grid);
// Every row's texts of the grid's first `cols` columns.
std::vector<Kry_StringArray> rowTexts(const Kry_Spread& grid, int cols);
