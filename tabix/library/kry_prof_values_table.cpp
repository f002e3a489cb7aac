/*
 * Keeps one profile table in memory, moves it between its file and the fields, and answers
 * questions about its rows and system names. Edits change the rows in memory; the file changes
 * when writeToFile() is called. File access passes through profTablePath() first. The lists of
 * system names rest on getColumn(), which goes by the length of the first row, whereas the search
 * for one name or for an unused one visits the rows directly and copes with short ones.
 */
#include "tabix/library/kry_prof_values_table.h"

#include "keldra/kry_files.h"
#include "keldra/kry_lists.h"
#include "keldra/kry_settings.h"
#include "platform/cad/command_line.h"

#include <utility>

namespace {

constexpr int kSysNameField = 0;
constexpr int kFlagField = 1;


bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Prints the error itself, so readFromFile() and writeToFile() just return false for a refused
// name. The path is built before the file is touched.
bool profTablePath(const Kry_String& fileName, Kry_String& path) {
    const Kry_String folder = gSettings.libDir() + "prof\\";
    if (pathInFolder(folder, fileName, path)) return true;
    acutPrintf("*Error* The profile table name \"%s\" leads out of the folder %s.\n", fileName.c_str(),
               folder.c_str());
    return false;
}

Kry_ProfValuesTable::Kry_ProfValuesTable() = default;
Kry_ProfValuesTable::Kry_ProfValuesTable(const Kry_ProfValuesTable& other) = default;
Kry_ProfValuesTable& Kry_ProfValuesTable::operator=(const Kry_ProfValuesTable& other) = default;
Kry_ProfValuesTable::~Kry_ProfValuesTable() = default;

// --- Files -------------------------------------------------------------------

bool Kry_ProfValuesTable::readFromFile(const Kry_String& fileName) {
    // Read into locals, so that a failed read leaves every field as it was.
    Kry_String readName = name;
    Kry_Array<Kry_StringArray> read;
    Kry_String path;
    if (!profTablePath(fileName, path) || !readFile(path, readName, read)) return false;
    name = readName;
    if (read.length() > 1) {
        if (read[0].length() > 0) headerText = read[0][0];
        columns = std::move(read[1]);
        // The titles have been moved out by now. Removing place 0 twice drops the header line and
        // then the title line that has slid into its place: a file of five lines leaves three
        // rows.
        read.removeAt(0);
        read.removeAt(0);
    }
    // Empty lines after the last profile end the file: no empty profiles,
    // and none written back.
    while (read.length() > 0 && read[read.length() - 1].length() == 0) read.removeAt(read.length() - 1);
    rows = std::move(read);
    return true;
}

bool Kry_ProfValuesTable::writeToFile(const Kry_String& fileName) const {
    Kry_Array<Kry_StringArray> out;
    // Header line, titles, rows: the order readFromFile() takes apart. A table without rows still
    // gives two lines, enough for both to be recognised when read again.
    out.append(new Kry_StringArray{headerText});
    out.append(new Kry_StringArray(columns));
    for (int r = 0; r < rows.length(); ++r) out.append(new Kry_StringArray(rows[r]));
    Kry_String path;
    return profTablePath(fileName, path) && writeFile(path, name, out);
}

// --- Columns and rows --------------------------------------------------------

int Kry_ProfValuesTable::getColumnIdx(const Kry_String& title) const { return columns.indexOf(title, true); }

bool Kry_ProfValuesTable::getColumn(Kry_StringArray& values, int index) const {
    // The tests come before removeAll(), so a refused index leaves the caller's list as it was.
    if (rows.isEmpty() || index < 0 || index >= rows[0].length()) return false;
    values.removeAll();
    // A row shorter than the first reads as an empty field.
    for (int r = 0; r < rows.length(); ++r) values.append(rows[r].isValid(index) ? rows[r][index] : Kry_String());
    return true;
}

bool Kry_ProfValuesTable::getColumn(Kry_StringArray& values, const Kry_String& title) const {
    int index = getColumnIdx(title);
    if (index < 0) return false;
    return getColumn(values, index);
}

bool Kry_ProfValuesTable::getRow(Kry_StringArray& values, int index) const {
    if (!rows.isValid(index)) return false;
    values = rows[index];
    return true;
}

bool Kry_ProfValuesTable::deleteRow(int index) {
    if (!rows.isValid(index)) return false;
    return rows.removeAt(index);
}

bool Kry_ProfValuesTable::insertRow(int index) {
    int nameColumn = getColumnIdx(gMacroLangs.GetCurLanguage());

    Kry_StringArray row;
    row.setLogicalLength(columns.length());
    // The copy takes the active flag along. With index -1 there is no source and the flag stays
    // empty, so getFilteredSysNames() passes over the new row until its flag is set to "1".
    if (rows.isValid(index)) {
        const Kry_StringArray& source = rows[index];
        if (source.length() > row.length()) row.setLogicalLength(source.length());
        for (int f = 0; f < source.length(); ++f) row[f] = source[f];
    }

    Kry_String base = name;
    Kry_String seed = "1";
    if (nameColumn >= 0 && nameColumn < row.length()) {
        Kry_String text = row[nameColumn];
        for (int i = 0; i < text.length(); ++i)
            if (isDigit(text.at(i))) {
                text = text.left(i);
                break;
            }
        // A display name that begins with a digit, such as "200x10", is cut to nothing; the
        // table's name then stays as the base text.
        if (!text.isEmpty()) base = text;
    }
    if (row.length() > kSysNameField && !row[kSysNameField].isEmpty()) seed = row[kSysNameField];

    // The source row is still among the rows searched, so its own system name counts as taken and
    // the copy gets a different one.
    Kry_String sysName = findUnusedSysName(seed);
    if (row.length() <= kSysNameField) row.setLogicalLength(kSysNameField + 1);
    row[kSysNameField] = sysName;
    if (nameColumn >= 0 && nameColumn < row.length()) row[nameColumn] = base + sysName;

    // The row array refuses a place beyond its end and says so on the
    // command line.
    return rows.insertAt(index + 1, row);
}

void Kry_ProfValuesTable::removeInactiveEntries() {
    // One pass into a new array: removing in place would move the tail once
    // per removed row.
    Kry_Array<Kry_StringArray> kept;
    for (int r = 0; r < rows.length(); ++r) {
        Kry_StringArray& row = rows[r];
        if (row.length() >= 2 && row[kFlagField] == "0") continue;
        // Moving empties the old row, which does no harm because the whole old array is replaced
        // after the loop.
        kept.append(new Kry_StringArray(std::move(row)));
    }
    rows = std::move(kept);
}

// --- System names ------------------------------------------------------------

void Kry_ProfValuesTable::getSysNames(Kry_StringArray& names) const { getSysNames(names, true); }

void Kry_ProfValuesTable::getSysNames(Kry_StringArray& names, bool withTableName) const {
    names.removeAll();
    Kry_StringArray sysNames, flags;
    // The flags are not used for the names here; fetching them makes the method give an empty list
    // when the first row has no second field.
    if (!getColumn(sysNames, kSysNameField) || !getColumn(flags, kFlagField)) return;
    if (sysNames.length() != flags.length()) return;
    for (const Kry_String& sysName : sysNames) names.append(withTableName ? name + "-" + sysName : sysName);
}

void Kry_ProfValuesTable::getFilteredSysNames(Kry_StringArray& names) const {
    names.removeAll();
    Kry_StringArray sysNames, flags;
    if (!getColumn(sysNames, kSysNameField) || !getColumn(flags, kFlagField)) return;
    if (sysNames.length() != flags.length()) return;
    for (int r = 0; r < sysNames.length(); ++r)
        if (flags[r] == "1") names.append(name + "-" + sysNames[r]);
}

namespace {

// A line without fields has an empty system name.
Kry_String sysNameOf(const Kry_StringArray& row, int field) { return row.isValid(field) ? row[field] : Kry_String(); }

}  // namespace

// The first match wins, and index is left untouched when there is none.
bool Kry_ProfValuesTable::findSysName(const Kry_String& sysName, int& index) const {
    for (int r = 0; r < rows.length(); ++r)
        if (sysNameOf(rows[r], kSysNameField) == sysName) {
            index = r;
            return true;
        }
    return false;
}

Kry_String Kry_ProfValuesTable::findUnusedSysName(const Kry_String& seed) const {
    Kry_StringArray sysNames;
    for (int r = 0; r < rows.length(); ++r) sysNames.append(sysNameOf(rows[r], kSysNameField));
    return findNonExistingString(sysNames, seed);
}

// With the flags "1", "0", "", "1", row 3 has two rows before it that are not "1", so the answer
// is 3 - 2 = 1, its place in the list of getFilteredSysNames(). The row's own flag is not looked
// at: the inactive row 1 also gives 1, the place of the next active row.
int Kry_ProfValuesTable::getfilteredIdx(int index) const {
    Kry_StringArray flags;
    if (!getColumn(flags, kFlagField) || !flags.isValid(index)) return -1;
    int inactive = 0;
    for (int r = 0; r < index; ++r)
        if (flags[r] != "1") ++inactive;
    return index - inactive;
}
