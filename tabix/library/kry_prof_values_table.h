// Kry_ProfValuesTable: the rows of one section library file ("prof\\*.pr"),
// one row per profile.
//
// Row layout by convention: field 0 the system name ("SysName"), field 1 the
// active flag ("I/O": "1" active, "0" not), then one display-name column per
// language titled with the language's name, then the value columns. A row
// may be shorter than `columns`; missing fields read as empty texts.
//
// The file is a row file of the core library (readFile/writeFile) in three
// parts: a header line whose first field is `headerText` (the section shape:
// a built-in shape number or a ".dwg" file name), the column titles, then
// one line per row. Files are named relative to the library folder's
// "prof\\" and stay inside it: a name that leads out of it ("..\\x.pr", a
// drive, a link pointing elsewhere) is neither read nor written, and the
// command line says so.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "tabix/frame/tabix_export.h"

class Kry_Spread;

// The path of the table file `fileName` below "<libDir>prof\\"; false, with
// a line on the command line, for a name that leads out of that folder.
bool profTablePath(const Kry_String& fileName, Kry_String& path);

class TABIX_EXPORT Kry_ProfValuesTable {
public:
    Kry_ProfValuesTable();
    Kry_ProfValuesTable(const Kry_ProfValuesTable& other);
    Kry_ProfValuesTable& operator=(const Kry_ProfValuesTable& other);
    virtual ~Kry_ProfValuesTable();

    // --- Files -------------------------------------------------------------
    // Reads "<libDir>prof\\<fileName>". The table is not cleared first: when
    // the file cannot be read (missing, damaged, too large) the answer is
    // false and the old content stays. A file of two lines or more sets
    // `headerText` (when its first line has a field) and `columns`; a file of
    // one line gives one data row and keeps the former `columns` and
    // `headerText`. Empty lines after the last data row end the file and
    // give no rows. `name` becomes the file name without extension; a name
    // that leads out of "prof\\" is refused (false, nothing changes).
    bool readFromFile(const Kry_String& fileName);
    // Writes the header line (the single field `headerText`), the column
    // line and the rows. `name` is not written.
    bool writeToFile(const Kry_String& fileName) const;

    // --- Columns and rows --------------------------------------------------
    // The first column titled exactly `title`, -1 when none.
    int getColumnIdx(const Kry_String& title) const;
    // One text per row: field `index`, empty for a shorter row. False (and
    // `values` untouched) when there is no row or `index` is not a field of
    // the FIRST row, however long later rows are.
    bool getColumn(Kry_StringArray& values, int index) const;
    bool getColumn(Kry_StringArray& values, const Kry_String& title) const;
    bool getRow(Kry_StringArray& values, int index) const;
    bool deleteRow(int index);
    // Adds a copy of row `index` right below it, padded to the columns, with
    // an unused system name derived from the row's and, in the column of the
    // current language, that name behind the row's display name cut before
    // its first digit ("IPE 200" gives "IPE " + new name). -1 adds a fresh
    // row at the top (seed "1", base text `name`). A table without a column
    // of the current language keeps the copied display names as they are:
    // no other column is taken for one. An index beyond the last row is
    // refused by the row array (its error line is printed): false, nothing
    // changed.
    bool insertRow(int index);
    // Removes the rows of at least two fields whose flag is exactly "0";
    // rows with an empty or other flag stay.
    void removeInactiveEntries();

    // --- System names ------------------------------------------------------
    // Per row `name` + "-" + system name (the full system names); `names` is
    // emptied first and stays empty when the first row has fewer than two
    // fields. The second form gives the bare system names when
    // `withTableName` is false.
    void getSysNames(Kry_StringArray& names) const;
    void getSysNames(Kry_StringArray& names, bool withTableName) const;
    // The same, only for the rows whose flag is exactly "1".
    void getFilteredSysNames(Kry_StringArray& names) const;
    // The row whose system name is `sysName` (exact bytes).
    bool findSysName(const Kry_String& sysName, int& index) const;
    // `seed`, or a text derived from it, that no row has as its system name
    // (letter case ignored).
    Kry_String findUnusedSysName(const Kry_String& seed) const;
    // Row `index`'s position among the rows whose flag is "1" (`index` minus
    // the rows before it whose flag is not "1"); -1 outside the rows.
    int getfilteredIdx(int index) const;

    // --- Grid --------------------------------------------------------------
    // Reads the grid's titles and value texts (check boxes give "1"/"0");
    // `name` from the title of row 1. False for a grid without rows or
    // columns. `headerText` is not touched.
    bool getFromTabix(Kry_Spread& grid);
    // Shows the table in the grid: the flags as a check-box column, the
    // column titles, `name` as every row title; clears the grid's change
    // flag. A table without rows leaves an empty grid and answers false.
    bool setToTabix(Kry_Spread& grid) const;

    Kry_String name;
    Kry_String headerText;
    Kry_StringArray columns;
    Kry_Array<Kry_StringArray> rows;
};
