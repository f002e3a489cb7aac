// The module's spreadsheet entries, called by the core library.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "tabix/frame/tabix_export.h"

// Reads the spreadsheet file `fileName` (system path) into its title (the
// data text of cell (1, 1)), its column titles and its rows of cell texts.
// Reports nothing: when the file cannot be loaded, the formula window's
// default grid is read instead, 8 titles and 10 rows of 8 texts.
TABIX_EXPORT void ReadTabixFile(const Kry_String& fileName, Kry_String& title, Kry_StringArray& columnTitles,
                                Kry_Array<Kry_StringArray>& rows);

// Opens the formula window on the file "c:\\a\\t3.sss" and recalculates its
// cell (1, 1); the window stays open until the user closes it.
TABIX_EXPORT void EvaluateTabix();
