// Kry_ProfValuesTable on real files in a temporary library folder.
#include "library_fixture.h"

#include "keldra/kry_files.h"
#include "platform/cad/command_line.h"

namespace {

class ProfValuesTableTest : public LibraryFixture {
protected:
    // A small I-section table: IPE180 and IPE220 active, IPE200 inactive.
    Kry_ProfValuesTable ipeTable() {
        Kry_ProfValuesTable t;
        t.name = "IPE";
        t.headerText = "1";
        t.columns = standardColumns({"h", "b"});
        t.rows.append(row({"IPE180", "1", "IPE 180", "IPE 180", "IPE 180", "IPE 180", "180", "91"}));
        t.rows.append(row({"IPE200", "0", "IPE 200", "IPE 200", "IPE 200", "IPE 200", "200", "100"}));
        t.rows.append(row({"IPE220", "1", "IPE 220", "IPE 220", "IPE 220", "IPE 220", "220", "110"}));
        return t;
    }
};

// --- Reading and writing ------------------------------------------------------

TEST_F(ProfValuesTableTest, HeaderAndTitlesOnlyGiveAnEmptyTableWithColumns) {
    put("lib/prof/HEA.pr", "1;ignored;fields\r\nSysName;I/O;Dutch;English;French;German;h\r\n");
    Kry_ProfValuesTable t;
    t.rows.append(row({"old"}));
    ASSERT_TRUE(t.readFromFile("HEA.pr"));
    EXPECT_EQ(t.name, "HEA");
    EXPECT_EQ(t.headerText, "1");
    EXPECT_EQ(t.columns, standardColumns({"h"}));
    EXPECT_TRUE(t.rows.isEmpty());
}

TEST_F(ProfValuesTableTest, OneLineFileGivesOneRowAndKeepsTheFormerColumns) {
    put("lib/prof/Single.pr", "X1;1;a;b;c;d\r\n");
    Kry_ProfValuesTable t = ipeTable();
    ASSERT_TRUE(t.readFromFile("Single.pr"));
    EXPECT_EQ(t.name, "Single");
    EXPECT_EQ(t.headerText, "1");
    EXPECT_EQ(t.columns, standardColumns({"h", "b"}));
    EXPECT_EQ(rowsAsText(t.rows), "[X1|1|a|b|c|d]");
}

TEST_F(ProfValuesTableTest, FirstLineWithoutFieldKeepsTheHeaderText) {
    // An empty first line is a row without texts: the shape stays as it was.
    put("lib/prof/NoShape.pr", "\r\nSysName;I/O\r\nA;1\r\n");
    Kry_ProfValuesTable t;
    t.headerText = "7";
    ASSERT_TRUE(t.readFromFile("NoShape.pr"));
    EXPECT_EQ(t.headerText, "7");
    EXPECT_EQ(t.columns, row({"SysName", "I/O"}));
    EXPECT_EQ(rowsAsText(t.rows), "[A|1]");
}

// An empty last line is the end of the file: no empty profile is read, and
// none is written back.
TEST_F(ProfValuesTableTest, AnEmptyLastLineIsNoProfile) {
    put("lib/prof/Tail.pr", "1\r\nSysName;I/O\r\nA;1\r\nB;1\r\n\r\n");
    Kry_ProfValuesTable t;
    ASSERT_TRUE(t.readFromFile("Tail.pr"));
    EXPECT_EQ(rowsAsText(t.rows), "[A|1][B|1]");
    Kry_StringArray names;
    t.getSysNames(names);
    EXPECT_EQ(names, row({"Tail-A", "Tail-B"}));
    ASSERT_TRUE(t.writeToFile("Tail.pr"));
    EXPECT_EQ(slurp("lib/prof/Tail.pr"), "1\r\nSysName;I/O\r\nA;1\r\nB;1\r\n");
    // Header and column lines stay what they are, even when empty: a table
    // without columns and rows reads back as itself.
    Kry_ProfValuesTable bare;
    ASSERT_TRUE(bare.writeToFile("Bare.pr"));
    Kry_ProfValuesTable back = ipeTable();
    ASSERT_TRUE(back.readFromFile("Bare.pr"));
    EXPECT_EQ(back.headerText, "");
    EXPECT_TRUE(back.columns.isEmpty());
    EXPECT_TRUE(back.rows.isEmpty());
    // A file of one empty line holds no profile either.
    put("lib/prof/Blank.pr", "\r\n");
    Kry_ProfValuesTable blank = ipeTable();
    ASSERT_TRUE(blank.readFromFile("Blank.pr"));
    EXPECT_TRUE(blank.rows.isEmpty());
    EXPECT_EQ(blank.columns, ipeTable().columns);
}

// Table names are names below "prof\\": one that leads out of it (climbing,
// a drive, a rooted path, a link) is neither read nor written, and the
// command line says which name was refused.
TEST_F(ProfValuesTableTest, TableNamesStayInsideTheirFolder) {
    put("lib/secret.pr", "1\r\nSysName;I/O\r\nS;1\r\n");
    put("elsewhere/t.pr", "1\r\nSysName;I/O\r\nE;1\r\n");
    put("lib/prof/ok.pr", "1\r\nSysName;I/O\r\nOK;1\r\n");
    std::filesystem::create_directory_symlink(native("elsewhere"), native("lib/prof/away"));
    const char* escaping[] = {"..\\secret.pr", "sub\\..\\..\\secret.pr", "../secret.pr", "away\\t.pr",
                              "C:\\secret.pr", "\\secret.pr", ".."};
    for (const char* name : escaping) {
        SCOPED_TRACE(name);
        cad::clearTranscript();
        Kry_ProfValuesTable t = ipeTable();
        EXPECT_FALSE(t.readFromFile(name));
        EXPECT_EQ(t.name, "IPE");
        EXPECT_EQ(t.rows.length(), 3);
        EXPECT_NE(cad::printedText().find(std::string("*Error* The profile table name \"") + name + "\" leads out"),
                  std::string::npos)
            << cad::printedText();
        EXPECT_EQ(gSectionTables.findTable(Kry_String(name)), nullptr);
    }
    const std::string secret = slurp("lib/secret.pr"), far = slurp("elsewhere/t.pr");
    for (const char* name : {"..\\..\\written.pr", "..\\secret.pr", "away\\t.pr", "away\\new.pr"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ipeTable().writeToFile(name));
    }
    EXPECT_FALSE(exists("written.pr"));
    EXPECT_EQ(slurp("lib/secret.pr"), secret);
    EXPECT_EQ(slurp("elsewhere/t.pr"), far);
    EXPECT_FALSE(exists("elsewhere/new.pr"));
    // Names that stay inside are read as before.
    for (const char* name : {"ok.pr", "sub\\..\\ok.pr", "ok.pr."}) {
        Kry_ProfValuesTable t;
        EXPECT_TRUE(t.readFromFile(name)) << name;
        EXPECT_EQ(rowsAsText(t.rows), "[OK|1]") << name;
    }
}

TEST_F(ProfValuesTableTest, FailedReadKeepsTheOldContent) {
    // Each file is refused by the row reader; the table must stay whole.
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;  // nothing is written when empty
    };
    const Case cases[] = {
        {"a missing file", "Missing.pr", ""},
        {"an unclosed quote", "Open.pr", "1\r\nSysName;I/O\r\n\"IPE;1\r\n"},
        {"text after a closing quote", "After.pr", "1\r\nSysName\r\n\"a\"b;1\r\n"},
        {"binary data with NUL bytes", "Binary.pr", std::string("\x7f" "ELF\x02\x01\x00\x00;\x00\xff", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes.empty()) put(std::string("lib/prof/") + c.file, c.bytes);
        Kry_ProfValuesTable t = ipeTable();
        EXPECT_FALSE(t.readFromFile(c.file));
        EXPECT_EQ(t.name, "IPE");
        EXPECT_EQ(t.headerText, "1");
        EXPECT_EQ(t.columns, standardColumns({"h", "b"}));
        EXPECT_EQ(rowsAsText(t.rows), rowsAsText(ipeTable().rows));
    }
}

TEST_F(ProfValuesTableTest, EnormousLineIsRefusedWithoutTouchingTheTable) {
    // One line of 70 MiB: over the row reader's limit, so it is refused
    // before it is parsed.
    std::string huge(70u << 20, 'x');
    put("lib/prof/Huge.pr", huge);
    Kry_ProfValuesTable t = ipeTable();
    EXPECT_FALSE(t.readFromFile("Huge.pr"));
    EXPECT_EQ(t.rows.length(), 3);
    EXPECT_EQ(t.rows[1][0], "IPE200");
}

TEST_F(ProfValuesTableTest, LongLineWithinTheLimitIsReadWhole) {
    std::string field(2u << 20, 'y');
    put("lib/prof/Long.pr", "1\r\nSysName;I/O\r\nA;" + field + "\r\n");
    Kry_ProfValuesTable t;
    ASSERT_TRUE(t.readFromFile("Long.pr"));
    ASSERT_EQ(t.rows.length(), 1);
    EXPECT_EQ(t.rows[0][1].length(), int(field.size()));
}

TEST_F(ProfValuesTableTest, AwkwardTextsSurviveWriteAndRead) {
    Kry_ProfValuesTable t;
    t.name = "Odd";
    t.headerText = "Bracket;v2.dwg";
    t.columns = standardColumns({"h\"mm\"", "b;w"});
    // Separators, quotes, Windows-1252 bytes, empty fields, blanks at the
    // ends, a short row, a row of one empty text and a row without texts.
    t.rows.append(row({"A;1", "1", "say \"hi\"", "\xC4" "ro\xDF", "\xE9t\xE9", "", " 10 ", ";"}));
    t.rows.append(row({"B", "0"}));
    t.rows.append(row({""}));
    t.rows.append(row({}));
    t.rows.append(row({"\"", "1", "", "", "", "", "", "\"\""}));
    ASSERT_TRUE(t.writeToFile("Odd.pr"));

    // The file has the three parts: the shape alone, the titles, the rows.
    Kry_Array<Kry_StringArray> lines;
    Kry_String fileName;
    ASSERT_TRUE(readFile(gSettings.libDir() + "prof\\Odd.pr", fileName, lines));
    ASSERT_EQ(lines.length(), 7);
    EXPECT_EQ(lines[0], row({"Bracket;v2.dwg"}));
    EXPECT_EQ(lines[1], t.columns);

    Kry_ProfValuesTable back;
    ASSERT_TRUE(back.readFromFile("Odd.pr"));
    EXPECT_EQ(back.name, "Odd");
    EXPECT_EQ(back.headerText, t.headerText);
    EXPECT_EQ(back.columns, t.columns);
    EXPECT_EQ(rowsAsText(back.rows), rowsAsText(t.rows));
    ASSERT_EQ(back.rows.length(), 5);
    EXPECT_EQ(back.rows[2].length(), 1) << "one empty text is not the same as no text";
    EXPECT_EQ(back.rows[3].length(), 0);
}

TEST_F(ProfValuesTableTest, NameIsNotWrittenAndComesFromTheFileName) {
    Kry_ProfValuesTable t = ipeTable();
    t.name = "Something else";
    ASSERT_TRUE(t.writeToFile("IPE.pr"));
    EXPECT_EQ(slurp("lib/prof/IPE.pr").find("Something else"), std::string::npos);
    Kry_ProfValuesTable back;
    ASSERT_TRUE(back.readFromFile("IPE.pr"));
    EXPECT_EQ(back.name, "IPE");
}

TEST_F(ProfValuesTableTest, WriteIntoAMissingFolderFails) {
    std::filesystem::remove_all(native("lib/prof"));
    EXPECT_FALSE(ipeTable().writeToFile("IPE.pr"));
}

// --- Columns and rows ------------------------------------------------------------

TEST_F(ProfValuesTableTest, ColumnsFollowTheFirstRowRule) {
    // The first row has 4 fields, the second 6, the third 2.
    Kry_ProfValuesTable t;
    t.columns = row({"SysName", "I/O", "English", "h", "b", "s"});
    t.rows.append(row({"A", "1", "a", "10"}));
    t.rows.append(row({"B", "0", "b", "20", "5", "1"}));
    t.rows.append(row({"C", "1"}));
    struct Case {
        const char* what;
        int index;
        bool ok;
        const char* values;  // joined with "|"
    };
    const Case cases[] = {
        {"a field of every row", 0, true, "A|B|C"},
        {"shorter rows read as empty", 3, true, "10|20|"},
        {"index 4: beyond the first row, although row 2 has it", 4, false, ""},
        {"index 5 as well", 5, false, ""},
        {"negative index", -1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kry_StringArray values{"untouched"};
        EXPECT_EQ(t.getColumn(values, c.index), c.ok);
        EXPECT_EQ(arrToStr(values, '|'), c.ok ? c.values : "untouched");
    }
    Kry_StringArray values;
    EXPECT_TRUE(t.getColumn(values, Kry_String("h")));
    EXPECT_EQ(arrToStr(values, '|'), "10|20|");
    EXPECT_FALSE(t.getColumn(values, Kry_String("b"))) << "title known, but beyond the first row";
    EXPECT_FALSE(t.getColumn(values, Kry_String("H"))) << "titles are compared with case";
    EXPECT_EQ(t.getColumnIdx("English"), 2);
    EXPECT_EQ(t.getColumnIdx("english"), -1);

    Kry_ProfValuesTable empty;
    empty.columns = t.columns;
    EXPECT_FALSE(empty.getColumn(values, 0)) << "no row";
}

TEST_F(ProfValuesTableTest, RowAccessOutOfRangeChangesNothing) {
    Kry_ProfValuesTable t = ipeTable();
    Kry_StringArray values{"untouched"};
    for (int index : {-1, 3, 100}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(t.getRow(values, index));
        EXPECT_FALSE(t.deleteRow(index));
    }
    EXPECT_EQ(values, row({"untouched"}));
    EXPECT_EQ(t.rows.length(), 3);
    ASSERT_TRUE(t.getRow(values, 1));
    EXPECT_EQ(values[0], "IPE200");
    ASSERT_TRUE(t.deleteRow(1));
    Kry_StringArray names;
    t.getSysNames(names, false);
    EXPECT_EQ(arrToStr(names, '|'), "IPE180|IPE220");
}

TEST_F(ProfValuesTableTest, CopiesAreDeep) {
    Kry_ProfValuesTable original = ipeTable();
    Kry_ProfValuesTable copy(original);
    Kry_ProfValuesTable assigned;
    assigned = original;
    original.rows[0][0] = "changed";
    original.columns[0] = "changed";
    original.name = "changed";
    for (const Kry_ProfValuesTable* t : {&copy, &assigned}) {
        EXPECT_EQ(t->rows[0][0], "IPE180");
        EXPECT_EQ(t->columns[0], "SysName");
        EXPECT_EQ(t->name, "IPE");
        EXPECT_EQ(t->headerText, "1");
    }
}

// --- Inserting ---------------------------------------------------------------------

TEST_F(ProfValuesTableTest, InsertRowCopiesIpe200WithANewName) {
    Kry_ProfValuesTable t = ipeTable();
    t.rows[1][2] = "IPE 200 nl";
    ASSERT_TRUE(t.insertRow(1));
    ASSERT_EQ(t.rows.length(), 4);
    // The unused name derived from IPE200, and the English display name "IPE "
    // followed by it; the other languages and the values are copied.
    EXPECT_EQ(rowsAsText(t.rows),
              "[IPE180|1|IPE 180|IPE 180|IPE 180|IPE 180|180|91]"
              "[IPE200|0|IPE 200 nl|IPE 200|IPE 200|IPE 200|200|100]"
              "[IPE201|0|IPE 200 nl|IPE IPE201|IPE 200|IPE 200|200|100]"
              "[IPE220|1|IPE 220|IPE 220|IPE 220|IPE 220|220|110]");
}

TEST_F(ProfValuesTableTest, InsertRowSkipsNamesInUseWhateverTheirCase) {
    Kry_ProfValuesTable t = ipeTable();
    t.rows.append(row({"ipe201", "1"}));
    ASSERT_TRUE(t.insertRow(1));
    EXPECT_EQ(t.rows[2][0], "IPE202");
    EXPECT_EQ(t.rows[2][3], "IPE IPE202");
}

TEST_F(ProfValuesTableTest, InsertRowBaseTextAndSeed) {
    // The English display name decides the base text: cut before its first
    // digit, and the table name when nothing is left; an empty system name
    // seeds "1".
    struct Case {
        const char* what;
        Kry_String sysName;
        Kry_String english;
        Kry_String newSysName;
        Kry_String newEnglish;
    };
    const Case cases[] = {
        {"digits cut", "HEA100", "HE 100 A", "HEA101", "HE HEA101"},
        {"no digit: the whole text", "Special", "Special beam", "Special1", "Special beamSpecial1"},
        {"starts with a digit: the table name", "20x20", "20x20 angle", "20x21", "IPE20x21"},
        {"empty display name: the table name", "Q5", "", "Q6", "IPEQ6"},
        {"empty system name: seed 1", "", "Plate 8", "1", "Plate 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kry_ProfValuesTable t;
        t.name = "IPE";
        t.columns = standardColumns({"h"});
        t.rows.append(row({c.sysName, "1", "nl", c.english, "fr", "de", "5"}));
        ASSERT_TRUE(t.insertRow(0));
        ASSERT_EQ(t.rows.length(), 2);
        EXPECT_EQ(t.rows[1][0], c.newSysName);
        EXPECT_EQ(t.rows[1][3], c.newEnglish);
        EXPECT_EQ(t.rows[1][2], "nl");
        EXPECT_EQ(t.rows[1][6], "5");
    }
}

TEST_F(ProfValuesTableTest, InsertRowPadsAShortRowToTheColumns) {
    Kry_ProfValuesTable t = ipeTable();
    t.rows.append(row({"X9", "1"}));
    ASSERT_TRUE(t.insertRow(3));
    ASSERT_EQ(t.rows.length(), 5);
    EXPECT_EQ(rowsAsText(t.rows).substr(rowsAsText(t.rows).rfind('[')), "[X10|1||IPEX10||||]");
}

TEST_F(ProfValuesTableTest, InsertRowWithoutAColumnOfTheCurrentLanguage) {
    // Only Dutch and German: the copied display names are kept as they are,
    // no other column is taken for the new name.
    Kry_ProfValuesTable t;
    t.name = "UPN";
    t.columns = row({"SysName", "I/O", "Dutch", "German", "h"});
    t.rows.append(row({"UPN80", "1", "UNP 80", "U 80", "80"}));
    ASSERT_TRUE(t.insertRow(0));
    EXPECT_EQ(rowsAsText(t.rows), "[UPN80|1|UNP 80|U 80|80][UPN81|1|UNP 80|U 80|80]");
}

TEST_F(ProfValuesTableTest, InsertRowAtMinusOneAddsAFreshFirstRow) {
    Kry_ProfValuesTable t = ipeTable();
    ASSERT_TRUE(t.insertRow(-1));
    ASSERT_EQ(t.rows.length(), 4);
    EXPECT_EQ(rowsAsText(t.rows).substr(0, rowsAsText(t.rows).find(']') + 1), "[1|||IPE1||||]");
}

TEST_F(ProfValuesTableTest, InsertRowBeyondTheEndIsRefusedAndSaysSo) {
    Kry_ProfValuesTable t = ipeTable();
    cad::clearTranscript();
    EXPECT_FALSE(t.insertRow(3));
    EXPECT_EQ(cad::printedText(), "*Error* Invalid index passed to insert.\n");
    EXPECT_EQ(rowsAsText(t.rows), rowsAsText(ipeTable().rows));
}

// --- Flags and system names ---------------------------------------------------------

TEST_F(ProfValuesTableTest, EmptyFlagIsSkippedByTheFilterButKeptByTheRemoval) {
    Kry_ProfValuesTable t;
    t.name = "T";
    t.columns = row({"SysName", "I/O"});
    t.rows.append(row({"a", "1"}));
    t.rows.append(row({"b", ""}));
    t.rows.append(row({"c", "0"}));
    t.rows.append(row({"d", "0 "}));  // not exactly "0"
    t.rows.append(row({"e"}));        // no flag at all
    t.rows.append(row({"f", "1"}));
    Kry_StringArray names;
    t.getFilteredSysNames(names);
    EXPECT_EQ(arrToStr(names, '|'), "T-a|T-f");
    t.getSysNames(names);
    EXPECT_EQ(arrToStr(names, '|'), "T-a|T-b|T-c|T-d|T-e|T-f");
    t.removeInactiveEntries();
    t.getSysNames(names, false);
    EXPECT_EQ(arrToStr(names, '|'), "a|b|d|e|f");
}

TEST_F(ProfValuesTableTest, SysNamesNeedAReadableFlagColumn) {
    // A first row of one field makes the flag column unreadable: no names.
    Kry_ProfValuesTable t;
    t.name = "T";
    t.rows.append(row({"a"}));
    t.rows.append(row({"b", "1"}));
    Kry_StringArray names{"stale"};
    t.getSysNames(names);
    EXPECT_TRUE(names.isEmpty());
    names = row({"stale"});
    t.getFilteredSysNames(names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(ProfValuesTableTest, FilteredIndexCountsOnlyActiveRowsBefore) {
    // Flags "1", "0", "1", "1": row 3 is the third active row, index 2.
    Kry_ProfValuesTable t;
    for (const char* flag : {"1", "0", "1", "1"}) t.rows.append(row({"x", flag}));
    struct Case {
        int index;
        int expected;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, -1}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(t.getfilteredIdx(c.index), c.expected) << "index " << c.index;
}

TEST_F(ProfValuesTableTest, FindSysNameAndUnusedNames) {
    Kry_ProfValuesTable t = ipeTable();
    int index = -7;
    EXPECT_TRUE(t.findSysName("IPE220", index));
    EXPECT_EQ(index, 2);
    index = -7;
    EXPECT_FALSE(t.findSysName("ipe220", index));
    EXPECT_EQ(index, -7);
    EXPECT_EQ(t.findUnusedSysName("IPE240"), "IPE240");
    EXPECT_EQ(t.findUnusedSysName("IPE180"), "IPE181");
    EXPECT_EQ(t.findUnusedSysName("ipe220"), "ipe221");
}

}  // namespace
