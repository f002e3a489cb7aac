// Profile values tables from any bytes: reading, every query, inserting,
// removing and writing back must neither crash nor allocate without bound,
// and a table that was written must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../fuzz_folder.h"
#include "platform/cad/command_line.h"
#include "tabix/library/kry_prof_values_table.h"
#include "tabix/library/section_pictures.h"

namespace {

bool sameRows(const Kry_Array<Kry_StringArray>& a, const Kry_Array<Kry_StringArray>& b) {
    if (a.length() != b.length()) return false;
    for (int r = 0; r < a.length(); ++r)
        if (a[r] != b[r]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder("prof_fuzz");
    static const std::string prof = gSettings.libDir().str() + "prof\\";
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    files::writeFile(prof + "t.pr", bytes);
    // Refused edits print to the command line; its transcript is bounded,
    // but kept from one input to the next it would look like a leak.
    struct ClearTranscript {
        ~ClearTranscript() { cad::clearTranscript(); }
    } clearAfterwards;

    Kry_ProfValuesTable table;
    if (!table.readFromFile("t.pr")) return 0;

    Kry_StringArray names, values;
    table.getSysNames(names);
    table.getSysNames(names, false);
    table.getFilteredSysNames(names);
    for (int c = -1; c <= table.columns.length(); ++c) table.getColumn(values, c);
    for (const Kry_String& title : table.columns) table.getColumn(values, title);
    int found = -1;
    // A line of the file may hold no field at all.
    auto firstField = [&](int r) { return table.rows[r].isEmpty() ? Kry_String() : table.rows[r][0]; };
    for (int r = 0; r < table.rows.length() && r < 64; ++r) {
        table.getRow(values, r);
        table.findSysName(firstField(r), found);
        table.getfilteredIdx(r);
    }
    (void)table.findUnusedSysName(table.rows.isEmpty() ? Kry_String("1") : firstField(0));
    (void)sectionPictureFile(table.headerText, names.isEmpty() ? Kry_String() : names[0], size % 2 == 0);

    // Write and read back before the editing, so the comparison sees the
    // file's own content.
    if (table.writeToFile("back.pr")) {
        Kry_ProfValuesTable back;
        if (!back.readFromFile("back.pr")) std::abort();
        if (back.headerText != table.headerText) std::abort();
        if (back.columns != table.columns || !sameRows(back.rows, table.rows)) std::abort();
    }

    table.insertRow(-1);
    table.insertRow(table.rows.length() / 2);
    table.insertRow(table.rows.length());  // refused: beyond the end
    table.removeInactiveEntries();
    table.deleteRow(0);
    table.deleteRow(table.rows.length());
    return 0;
}
