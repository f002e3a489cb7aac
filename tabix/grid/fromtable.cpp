/*
 * Reads and writes table files, finds the cell a lookup names and keeps parsed tables for reuse. A
 * lookup takes its grid from TableCache::load, checks the arguments with usableArguments, locates
 * the cell with findCell and turns it into a typed value with readResult. Passing the KeyIndex
 * kept in the table to findCell replaces the row scan by a hash search with the same answer. load
 * moves a kept grid out of the cache, and give puts it back, so a grid has one holder at a time.
 */
#include "tabix/grid/fromtable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/cad/command_line.h"
#include "platform/files/files.h"

namespace fromtable {

// ---- Files ----------------------------------------------------------------

bool loadTableBytes(spread::Sheet& sheet, std::string_view bytes) { return sheet.loadFromText(bytes); }

bool loadTable(spread::Sheet& sheet, std::string_view systemPath) {
    std::string bytes;
    if (!files::readFile(systemPath, bytes)) return false;
    return loadTableBytes(sheet, bytes);
}

bool saveTable(const spread::Sheet& sheet, std::string_view systemPath) {
    return files::writeFile(systemPath, sheet.saveToText());
}

void readTable(const spread::Sheet& sheet, Kry_String& title, Kry_StringArray& columnTitles,
               Kry_Array<Kry_StringArray>& rows) {
    columnTitles.removeAll();
    rows.removeAll();
    // Cell (1, 1) serves twice: it is the title here and also the first text of the first row
    // below.
    title = Kry_String(sheet.data(1, 1));
    const int cols = sheet.maxCols();
    for (int c = 1; c <= cols; ++c) columnTitles.append(Kry_String(sheet.data(c, spread::kHeader)));
    for (int r = 1; r <= sheet.maxRows(); ++r) {
        auto* row = new Kry_StringArray;
        for (int c = 1; c <= cols; ++c) row->append(Kry_String(sheet.data(c, r)));
        rows.append(row);
    }
}

// ---- Lookup steps ---------------------------------------------------------

namespace {

// Bytes outside a to z pass unchanged, so accented letters must match exactly. Both sameKey and
// upper use this, which keeps the scan and the index in agreement.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The C library's reading of an integer: blanks, a sign and digits; anything
// else reads as 0. Kept within the record's 32 bits.
std::int32_t toLong(const std::string& text) {
    errno = 0;
    // Parsing stops at the first character that does not fit: "12abc" gives 12 and "abc" gives 0.
    // "3000000000" is clamped to 2147483647.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace

// In a call with four arguments, indexes 1 to 3 answer true and index 0, the file name, answers
// false; with two or three arguments every index answers false.
bool readsCallerCell(int count, int index) { return count >= 4 && index >= 1 && index <= 3; }

bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool usableArguments(std::span<const spread::ValueRecord> args) {
    if (args.empty()) return false;
    for (const spread::ValueRecord& arg : args)
        if (arg.status != spread::ValueRecord::Valid) return false;
    return args[0].type == spread::ValueRecord::Text;
}

std::string argumentText(const spread::ValueRecord& arg, const spread::Sheet& caller,
                         const std::string& previous) {
    switch (arg.type) {
        case spread::ValueRecord::Long: return std::to_string(arg.longValue);
        case spread::ValueRecord::Double: return spread::formatNumber(arg.doubleValue);
        case spread::ValueRecord::Text: return arg.text;
        case spread::ValueRecord::CellRef: return caller.data(arg.col, arg.row);
        default: return previous;
    }
}

namespace {

// The first column in 1..colCount whose header text is `title`, 0 when none.
int findTitle(const spread::Sheet& table, const std::string& title) {
    for (int c = 1; c <= table.maxCols(); ++c)
        if (sameKey(table.data(c, spread::kHeader), title)) return c;
    return 0;
}

}  // namespace

bool findCell(const spread::Sheet& table, const spread::Sheet& caller,
              std::span<const spread::ValueRecord> args, int& col, int& row, KeyIndex* index) {
    const std::size_t n = args.size();
    // A second argument that is no cell reference falls through to the count check below and gives
    // false. col and row are written only when a cell is found.
    if ((n == 2 || n == 3) && args[1].type == spread::ValueRecord::CellRef) {
        col = args[1].col;
        row = args[1].row;
        return true;
    }
    if (n != 4 && n != 5) return false;
    // A range keeps the text of the argument before it; for the key title
    // there is none, so it stays empty.
    std::string keyTitle = argumentText(args[1], caller, std::string());
    // Each text is the fallback for the next one. A range as the result title therefore repeats
    // the key title, and the value comes from the key column itself.
    std::string resultTitle = argumentText(args[2], caller, keyTitle);
    std::string key = argumentText(args[3], caller, resultTitle);
    const int keyCol = findTitle(table, keyTitle);
    const int resultCol = findTitle(table, resultTitle);
    if (keyCol == 0 || resultCol == 0) return false;
    if (index) {
        const int r = index->findRow(table, keyCol, key);
        if (r == 0) return false;
        col = resultCol;
        row = r;
        return true;
    }
    for (int r = 1; r <= table.maxRows(); ++r) {
        if (sameKey(table.data(keyCol, r), key)) {
            col = resultCol;
            row = r;
            return true;
        }
    }
    return false;
}

void readResult(const spread::Sheet& table, int col, int row, spread::ValueRecord& result) {
    const int code = table.cellTypeCode(col, row);
    if (code == 10 || code == 12) {
        result.type = spread::ValueRecord::Long;
        result.longValue = toLong(table.data(col, row));
        result.status = spread::ValueRecord::Valid;
    } else if (code == 14 || code == 15 || code == 16) {
        result.type = spread::ValueRecord::Double;
        double v = 0;
        const bool ok = table.getFloat(col, row, v);
        // A number cell without a number gives 0.0 with status Failed, so the caller must look at
        // the status and not at the value alone.
        result.doubleValue = ok ? v : 0.0;
        result.status = ok ? spread::ValueRecord::Valid : spread::ValueRecord::Failed;
    } else {
        result.type = spread::ValueRecord::Text;
        result.text = table.data(col, row);
        result.status = spread::ValueRecord::Valid;
    }
}

void printResult(const spread::ValueRecord& result) {
    if (result.status != spread::ValueRecord::Valid) return;
    switch (result.type) {
        case spread::ValueRecord::Long: acutPrintf("Result is long: %i\n", result.longValue); break;
        case spread::ValueRecord::Double: acutPrintf("Result is double: %f\n", result.doubleValue); break;
        default: acutPrintf("Result is string: %s\n", result.text.c_str()); break;
    }
}

// ---- Key columns ----------------------------------------------------------

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = fold(c);
    return out;
}

}  // namespace

int KeyIndex::findRow(const spread::Sheet& table, int col, std::string_view key) {
    Column& column = columns_[col];
    const int rows = table.maxRows();
    // A new column entry starts with built false and is filled here. Later only a changed row
    // count causes a rebuild, so the index holds as long as the texts in the column stay as they
    // were.
    if (!column.built || column.rows != rows) {
        column = Column{};
        column.built = true;
        column.rows = rows;
        column.indexed = true;
        for (int r = 1; r <= rows; ++r)
            if (table.hasFormula(col, r)) {
                column.indexed = false;
                break;
            }
        if (column.indexed) {
            column.firstRow.reserve(static_cast<std::size_t>(rows));
            // emplace leaves an existing key alone, so the first row wins as in the scan: "ab" in
            // row 2 and "AB" in row 5 both lead to row 2.
            for (int r = 1; r <= rows; ++r) column.firstRow.emplace(upper(table.data(col, r)), r);
        }
    }
    if (!column.indexed) {
        for (int r = 1; r <= rows; ++r)
            if (sameKey(table.data(col, r), key)) return r;
        return 0;
    }
    const auto it = column.firstRow.find(upper(key));
    return it == column.firstRow.end() ? 0 : it->second;
}

// ---- Parsed tables shared between lookups ---------------------------------

bool TableCache::load(std::string_view systemPath, spread::Sheet& into, Table& table) {
    // Taken before the stamp, so that a write made in between counts as too recent rather than as
    // old.
    const std::int64_t now = files::fileClockNow();
    std::string key = files::toNative(systemPath);
    auto entry = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->table.key == key) {
            entry = it;
            break;
        }
    files::FileStamp stamp;
    if (!files::fileStamp(systemPath, stamp)) {
        if (entry != entries_.end()) entries_.erase(entry);
        return false;
    }
    const bool kept = enabled_ && entry != entries_.end() && entry->sheet && entry->table.stamp == stamp;
    // The test uses the time the kept stamp was taken, not the present time: what counts is
    // whether the file was already old enough then.
    if (kept && trusted(stamp, entry->table.takenAt)) {
        // The grid leaves the cache with its entry, so a nested lookup on the same file meanwhile
        // finds none and parses its own.
        table = std::move(entry->table);
        into = std::move(*entry->sheet);
        entries_.erase(entry);
        return true;
    }
    std::string bytes;
    ++fileReads_;
    if (!files::readFile(systemPath, bytes)) {
        if (entry != entries_.end()) entries_.erase(entry);
        return false;
    }
    // Equal bytes save the parsing. The code below then renews takenAt, so a later load can accept
    // the stamp without reading the file.
    if (kept && entry->table.bytes == bytes) {
        table = std::move(entry->table);
        into = std::move(*entry->sheet);
        entries_.erase(entry);
    } else {
        if (!loadTableBytes(into, bytes)) {
            if (entry != entries_.end()) entries_.erase(entry);
            return false;
        }
        // Starting from an empty Table also drops any key index, whose rows would belong to
        // another grid.
        table = Table{};
        table.key = std::move(key);
        table.stamp = stamp;
    }
    // Read after `now`: a write the stamp cannot tell from this one is one
    // within the margin of `now`.
    table.takenAt = now;
    // With the default margin of 2 seconds, a file written at second 10 and loaded at 11.5 keeps
    // its bytes, as 10 is later than 9.5; loaded at 13 it needs only the stamp.
    if (trusted(stamp, now)) table.bytes.clear();
    else table.bytes = std::move(bytes);
    return true;
}

void TableCache::give(Table&& table, spread::Sheet&& sheet) {
    if (!enabled_) return;
    // Two windows may have parsed the same file at once; the one given back last replaces the
    // other, which keeps one entry per path.
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->table.key == table.key) {
            entries_.erase(it);
            break;
        }
    }
    // Entries return at the front, so the one at the back has gone unused longest and is dropped
    // first.
    entries_.push_front(Entry{std::move(table), std::make_unique<spread::Sheet>(std::move(sheet))});
    while (entries_.size() > kMaxEntries) entries_.pop_back();
}

TableCache& tableCache() {
    static TableCache cache;
    return cache;
}

}  // namespace fromtable
