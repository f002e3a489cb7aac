// The table-file side of the formula window: reading a spreadsheet file into
// plain arrays, and the steps of the formula function "FROMTABLE" that work
// on grids alone (which cell a call names, what value it gives back).
//
// Table files are the grid's own files, named by system paths and read
// through the file layer. The window that runs a lookup (DlgFormulas) calls
// these; they know nothing of windows.
//
// "FROMTABLE" forms, by their argument count:
//   2  (table, cell)                    the value of that cell of the table
//   3  (table, cell, target)            no value; the cell's data text goes
//                                       into the target cell of the caller
//   4  (table, key title, result title, key)
//                                       the value in the result column on the
//                                       first row whose key column holds key
//   5  (..., target)                    the by-key cell, copied as for 3
// The engine registers the function for 2 to 4 arguments, so a fifth argument
// written in a formula is refused before the function runs (#VALUE!); the
// steps below still accept five for callers that build the records
// themselves.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/files/files.h"
#include "spread/formula.h"
#include "spread/sheet.h"

namespace fromtable {

inline constexpr std::string_view kFunctionName = "FROMTABLE";
inline constexpr int kMinArgs = 2;
inline constexpr int kMaxArgs = 4;
// Cell references reach the function as references, not as their values.
inline constexpr int kFlags = spread::PassReferences;
// Whether argument `index` (from 0) of a call with `count` arguments is read
// in the calling grid. Only the key arguments of the by-key forms are: the
// cell of the by-address forms names a cell of the table file, and the
// target is written, not read. So "=FROMTABLE(t, A1)" in A1 of the caller is
// no cycle, and the caller's A1 is no precedent of it.
bool readsCallerCell(int count, int index);
// Table files may use "FROMTABLE" themselves; a chain of lookups deeper than
// this (a table that refers back to itself, directly or through others)
// gives no value instead of opening windows without end.
inline constexpr int kMaxDepth = 8;

// ---- Files ----------------------------------------------------------------

// Loads a table file (system path) into `sheet`. False, with the sheet
// unchanged, when the file cannot be read or is not a grid file.
bool loadTable(spread::Sheet& sheet, std::string_view systemPath);
// The same from bytes already read.
bool loadTableBytes(spread::Sheet& sheet, std::string_view bytes);
// Writes the whole grid, formats included; false when the file cannot be
// written.
bool saveTable(const spread::Sheet& sheet, std::string_view systemPath);

// Reads a grid as ReadTabixFile gives it: `title` is the data text of cell
// (1, 1); `columnTitles` the data texts of the header cells of columns
// 1..colCount; `rows` one array of the data texts of columns 1..colCount per
// row 1..rowCount. Both arrays are emptied first.
void readTable(const spread::Sheet& sheet, Kry_String& title, Kry_StringArray& columnTitles,
               Kry_Array<Kry_StringArray>& rows);

// ---- Key columns ----------------------------------------------------------

// Which row holds a key, per key column of one parsed table: built for a
// column on its first search, kept with the table for the next lookups.
// A column with formulas is searched row by row, as its texts change when
// its formulas calculate.
class KeyIndex {
public:
    // The first row in 1..rowCount whose cell in column `col` holds `key`
    // (sameKey); 0 when none.
    int findRow(const spread::Sheet& table, int col, std::string_view key);
    void clear() { columns_.clear(); }

private:
    struct Column {
        bool built = false;
        int rows = 0;
        bool indexed = false;
        std::unordered_map<std::string, int> firstRow;  // key in upper case
    };
    std::unordered_map<int, Column> columns_;
};

// ---- Lookup steps ---------------------------------------------------------

// Keys and titles match when they have the same length and agree byte by
// byte with ASCII letter case ignored.
bool sameKey(std::string_view a, std::string_view b);

// Whether a call can be carried out at all: at least one argument, every
// argument valid, and the first a text (the table file's name).
bool usableArguments(std::span<const spread::ValueRecord> args);

// The text of an argument of the by-key form: a long as its decimal text, a
// double as the grid shows the number (up to 15 significant digits, so 12
// gives "12" and 2.5 gives "2.5"), a text unchanged, a cell reference as the
// data text of that cell in the caller's grid; a range names no single text
// and leaves `previous`.
std::string argumentText(const spread::ValueRecord& arg, const spread::Sheet& caller,
                         const std::string& previous);

// The cell of the table that the call names: with 2 or 3 arguments whose
// second is a cell reference, that reference's column and row; with 4 or 5
// the (result column, row) of the by-key search. False when there is none.
// `index`, when given, finds the key's row (it must belong to `table`).
bool findCell(const spread::Sheet& table, const spread::Sheet& caller,
              std::span<const spread::ValueRecord> args, int& col, int& row, KeyIndex* index = nullptr);

// Whether the form copies into a target instead of giving a value (3 or 5
// arguments).
inline bool isCopyForm(std::size_t count) { return count == 3 || count == 5; }

// Reads the found cell into `result`: integer and check-box cells (codes 10
// and 12) give a long, number, currency and percent cells (14, 15, 16) a
// double, any other cell its data text. Status Valid, or Failed when a
// number cell holds no number.
void readResult(const spread::Sheet& table, int col, int row, spread::ValueRecord& result);

// Prints the line that describes a valid result on the command line.
void printResult(const spread::ValueRecord& result);

// ---- Parsed tables shared between lookups ---------------------------------
//
// Every lookup opens a fresh window that loads its table file. Reading and
// parsing the same unchanged file again for each call would make a sheet of
// many calls slow, so a window hands its parsed grid back when it closes
// untouched, and the next window on the same unchanged file takes it.
//
// Whether a file is unchanged is told by its stamp (size, times, the file
// itself), without reading it. A write that follows within the file
// system's time resolution may leave the stamp as it was, so a stamp is
// trusted only when the file was last written at least kStampMargin before
// the stamp was taken; a younger file is read and compared by its bytes.
// Only grids nobody changed come back, so what a window shows is what
// loading the file shows.
class TableCache {
public:
    static constexpr std::size_t kMaxEntries = 8;
    static constexpr std::int64_t kStampMargin = 2'000'000'000;  // nanoseconds

    // A table as a window took it, to be given back with its grid.
    struct Table {
        std::string key;  // the file's native path
        files::FileStamp stamp;
        std::int64_t takenAt = 0;  // file clock just before the stamp was taken
        std::string bytes;         // kept while the stamp cannot be trusted
        KeyIndex index;
    };

    // Loads the table file `systemPath` into `into` as the file is now: the
    // grid kept for it when the file is unchanged, else the file read and
    // parsed. False, with `into` unchanged and the file's entry dropped,
    // when it cannot be read or is not a grid file.
    bool load(std::string_view systemPath, spread::Sheet& into, Table& table);
    // Keeps a parsed grid untouched since `load`; the least recently used
    // entry goes when the cache is full.
    void give(Table&& table, spread::Sheet&& sheet);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    // How often a table file's bytes were read.
    std::size_t fileReads() const { return fileReads_; }
    // Off, every lookup reads and parses its file again (for measuring what
    // sharing saves); switching off empties the cache.
    void setEnabled(bool on) {
        enabled_ = on;
        if (!on) clear();
    }
    // For tests that cannot wait for a file to grow old.
    void setStampMargin(std::int64_t nanoseconds) { margin_ = nanoseconds; }

private:
    struct Entry {
        Table table;
        std::unique_ptr<spread::Sheet> sheet;  // null while a window holds it
    };
    bool trusted(const files::FileStamp& stamp, std::int64_t takenAt) const {
        return stamp.latest() <= takenAt - margin_;
    }
    std::list<Entry> entries_;  // most recently used first
    bool enabled_ = true;
    std::int64_t margin_ = kStampMargin;
    std::size_t fileReads_ = 0;
};

TableCache& tableCache();

}  // namespace fromtable
