/*
 * Checks the row files, line files and folder functions by running them on real files of a
 * temporary drive. The functions under test get paths that start with C:\, while `put` and `slurp`
 * reach the same files by relative paths with forward slashes, so a test can lay down exact bytes
 * for a reader or inspect what a writer left. Row tests turn plain vectors into arrays with
 * `makeRows` and back with `plain`, which lets whole tables be compared at once. Many targets
 * start out holding a marker such as "old", so that a failed call that touches them, or a good one
 * that only appends, shows up.
 */
#include "keldra/kry_files.h"

#include "plain_rows.h"
#include "temp_drive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// The reverse of `plain`: rows that pass through both must compare equal to the vectors they came
// from.
Kry_Array<Kry_StringArray> makeRows(const Rows& rows) {
    Kry_Array<Kry_StringArray> out;
    for (const auto& row : rows) {
        // A row without texts still gets an array of its own, so {} stays a row of length 0 and
        // the row count is kept.
        auto* r = new Kry_StringArray;
        for (const auto& t : row) r->append(Kry_String(t));
        out.append(r);
    }
    return out;
}

using RowFile = TempDrive;

// A profile table with awkward texts: it must come back exactly, and its
// name is the file's name.
TEST_F(RowFile, RowsRoundTripExactly) {
    // The three rows without visible text must stay distinct. An empty line in a file reads as {},
    // so {""} has to be written in some other way, or it would come back with no text instead of
    // one.
    const Rows rows = {
        {"IPE"},                                       // header line
        {"SysName", "I/O", "Dutch", "English", "h", "b"},
        {"IPE80", "1", "IPE 80", "IPE 80", "80", "46"},
        {"semi;colon", "quo\"te", "\"", "line\nbreak", "cr\r", "\r\n"},
        {"", "", ""},                                  // only empty texts
        {""},                                          // one empty text
        {},                                            // no text at all
        {"  blanks  ", "\t", "caf\xE9\xBF"},
        {"last"},
    };
    EXPECT_FALSE(writeFile("C:\\lib\\prof\\IPE.pr", makeRows(rows)));  // the folder is not made
    ASSERT_TRUE(files::createFolder("C:\\lib\\prof\\"));
    ASSERT_TRUE(writeFile("C:\\lib\\prof\\IPE.pr", makeRows(rows)));
    Kry_String name;
    Kry_Array<Kry_StringArray> back;
    ASSERT_TRUE(readFile("C:\\lib\\prof\\IPE.pr", name, back));
    EXPECT_EQ(name, "IPE");
    EXPECT_EQ(plain(back), rows);
    // The three-argument form writes the same file.
    ASSERT_TRUE(writeFile("C:\\lib\\prof\\Copy.pr", "IgnoredName", makeRows(rows)));
    // Comparing the bytes shows that the name passed in leaves no trace in the file.
    EXPECT_EQ(slurp("lib/prof/Copy.pr"), slurp("lib/prof/IPE.pr"));
}

// The table fixes the rules of the format. A line end closes a row, so a final one starts no
// further row, while an empty line is a row without texts. A quote is special only where a text
// begins; inside a quoted text a doubled quote stands for one, and semicolons and line breaks are
// plain content.
TEST_F(RowFile, ReadsHandWrittenFiles) {
    // Each: the file's bytes and the rows they hold.
    struct { const char* what; std::string bytes; Rows rows; } cases[] = {
        {"LF ends", "a;b\nc\n", {{"a", "b"}, {"c"}}},
        {"CRLF ends", "a;b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"no final end", "a;b\r\nc", {{"a", "b"}, {"c"}}},
        {"empty lines", "\n\r\nx\n", {{}, {}, {"x"}}},
        {"empty texts", ";;\n", {{"", "", ""}}},
        {"quoted", "\"a;b\";\"x\"\"y\"\n", {{"a;b", "x\"y"}}},
        {"quote inside plain text", "a\"b;c\n", {{"a\"b", "c"}}},
        {"quoted line break", "\"1\r\n2\";z\n", {{"1\r\n2", "z"}}},
        {"lone CR kept", "a\rb\n", {{"a\rb"}}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        put("t.pr", c.bytes);
        Kry_String name;
        Kry_Array<Kry_StringArray> rows;
        ASSERT_TRUE(readFile("C:\\t.pr", name, rows)) << c.what;
        EXPECT_EQ(plain(rows), c.rows) << c.what;
    }
}

TEST_F(RowFile, DamagedOrMissingFilesChangeNothing) {
    // The explicit lengths keep the NUL bytes, at which a string made from a bare literal would
    // end. "\x7f" stands apart from "ELF" because E is a hex digit and would be taken into the
    // escape.
    struct { const char* what; std::string bytes; } cases[] = {
        {"unclosed quote", "a;\"bc\n"},
        {"text after closing quote", "\"a\"b;c\n"},
        {"NUL byte", std::string("a;b\0c\n", 6)},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10)},
    };
    for (const auto& c : cases) {
        put("bad.pr", c.bytes);
        Kry_String name = "old";
        Kry_Array<Kry_StringArray> rows = makeRows({{"keep"}});
        EXPECT_FALSE(readFile("C:\\bad.pr", name, rows)) << c.what;
        EXPECT_EQ(name, "old") << c.what;
        EXPECT_EQ(plain(rows), (Rows{{"keep"}})) << c.what;
    }
    Kry_String name = "old";
    Kry_Array<Kry_StringArray> rows;
    EXPECT_FALSE(readFile("C:\\missing.pr", name, rows));
    EXPECT_FALSE(readFile("C:\\", name, rows));
    EXPECT_EQ(name, "old");
    // `rows` is still empty here, as both failed reads left it alone; the write is refused because
    // the folder is missing.
    EXPECT_FALSE(writeFile("C:\\no\\folder.pr", rows));
}

using LineFile = TempDrive;

// A line end closes each entry, the last one too. The five entries therefore give five CRLFs, and
// the empty entry at the end survives the reading.
TEST_F(LineFile, LinesRoundTripAndCrlfIsRead) {
    Kry_StringArray lines{"first", "", "  blanks  ", "caf\xE9\xBF", ""};
    ASSERT_TRUE(ObjectExportWriteFile("C:\\a.shp", lines));
    EXPECT_EQ(slurp("a.shp"), "first\r\n\r\n  blanks  \r\ncaf\xE9\xBF\r\n\r\n");
    Kry_StringArray back;
    ASSERT_TRUE(ObjectExportReadFile("C:\\a.shp", back));
    EXPECT_EQ(back, lines);

    // Line files accept a NUL byte, which row files refuse. The expected text is built from a
    // std::string of length 3 so that the b after the NUL is kept.
    struct { const char* what; std::string bytes; Kry_StringArray lines; } cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CRLF", "a\r\nb\r\n", {"a", "b"}},
        {"mixed, no final end", "a\r\nb\nc", {"a", "b", "c"}},
        {"empty lines kept", "\n\n", {"", ""}},
        {"empty file", "", {}},
        {"NUL inside a line", std::string("a\0b\n", 4), {Kry_String(std::string("a\0b", 3))}},
    };
    for (const auto& c : cases) {
        put("t.txt", c.bytes);
        // The old entry must be gone after each read, even after that of an empty file.
        Kry_StringArray read{"old"};
        ASSERT_TRUE(ObjectExportReadFile("C:\\t.txt", read)) << c.what;
        EXPECT_EQ(read, c.lines) << c.what;
    }
}

// An entry with a line feed inside would read back as two lines. A lone carriage return is refused
// as well, and the refusal must come without harm to the file already there.
TEST_F(LineFile, LineBreakInsideAnEntryRefusesTheWrite) {
    put("keep.txt", "old\r\n");
    for (const char* entry : {"two\nlines", "cr\rinside", "\r\n"}) {
        EXPECT_FALSE(ObjectExportWriteFile("C:\\keep.txt", Kry_StringArray{"fine", entry})) << entry;
        EXPECT_EQ(slurp("keep.txt"), "old\r\n") << entry;
    }
    Kry_StringArray lines{"old"};
    EXPECT_FALSE(ObjectExportReadFile("C:\\missing.txt", lines));
    EXPECT_EQ(lines, Kry_StringArray{"old"});
}

// List files: rows joined with 0xBF, split back at every 0xBF.
TEST_F(LineFile, ListFilesJoinAndSplitAtTheSeparator) {
    const Rows rows = {{"IPE200", "6000", "4"}, {"", "x", ""}, {"single"}, {""}};
    Kry_StringArray lines;
    ASSERT_TRUE(arrArrToArr(makeRows(rows), lines, kListSeparator));
    // The literals are split after \xBF because a hex escape takes in all hex digits that follow,
    // so the 6 of 6000 would become part of it. Before x no split is needed.
    EXPECT_EQ(lines, (Kry_StringArray{"IPE200\xBF" "6000\xBF" "4", "\xBFx\xBF", "single", ""}));
    ASSERT_TRUE(ObjectExportWriteFile("C:\\Stock1.shp", lines));
    Kry_StringArray read;
    ASSERT_TRUE(ObjectExportReadFile("C:\\Stock1.shp", read));
    Kry_Array<Kry_StringArray> back = makeRows({{"old"}});
    // The old row in `back` has to be replaced, and the empty line has to split into one empty
    // text, matching the last row.
    arrToArrArr(read, back, kListSeparator);
    EXPECT_EQ(plain(back), rows);

    // A text holding the separator would come back as two: refused.
    Kry_StringArray keep{"keep"};
    EXPECT_FALSE(arrArrToArr(makeRows({{"a\xBF" "b"}}), keep, kListSeparator));
    EXPECT_EQ(keep, Kry_StringArray{"keep"});
    // An empty list of rows gives no lines (an empty file).
    ASSERT_TRUE(arrArrToArr(Kry_Array<Kry_StringArray>(), keep, kListSeparator));
    EXPECT_TRUE(keep.isEmpty());
}

using FolderOps = TempDrive;

TEST_F(FolderOps, FindCreateTimeAndDelete) {
    ASSERT_TRUE(ObjectExportCreateDirectory("C:\\lib\\Cutting Stock\\Group 1\\"));
    put("lib/Cutting Stock/Group 1/Stock7.shp", "");
    put("lib/Cutting Stock/Group 1/stock2.SHP", "");
    put("lib/Cutting Stock/Group 1/other.buy", "");
    put("lib/Cutting Stock/Group 1/sub/Stock9.shp", "");
    Kry_StringArray paths{"old"};
    // Matching ignores letter case, so stock2.SHP is found and also sorts before Stock7.shp. The
    // file in sub is left out, since only the recursive search goes down.
    ASSERT_TRUE(ObjectExportFindFiles("C:\\lib\\Cutting Stock\\Group 1\\", "Stock*.shp", paths));
    EXPECT_EQ(paths, (Kry_StringArray{"C:\\lib\\Cutting Stock\\Group 1\\stock2.SHP",
                                      "C:\\lib\\Cutting Stock\\Group 1\\Stock7.shp"}));
    ASSERT_TRUE(ObjectExportFindFilesRecursive("C:\\lib\\", "*.shp", paths));
    EXPECT_EQ(paths, (Kry_StringArray{"C:\\lib\\Cutting Stock\\Group 1\\stock2.SHP",
                                      "C:\\lib\\Cutting Stock\\Group 1\\Stock7.shp",
                                      "C:\\lib\\Cutting Stock\\Group 1\\sub\\Stock9.shp"}));
    // Unlike the readers, a failed search empties its target, so old paths cannot be mistaken for
    // results.
    EXPECT_FALSE(ObjectExportFindFiles("C:\\nothing\\", "*", paths));
    EXPECT_TRUE(paths.isEmpty());

    std::time_t time = 0;
    ASSERT_TRUE(ObjectExportGetFileTime("C:\\lib\\Cutting Stock\\Group 1\\Stock7.shp", time));
    EXPECT_GT(time, 1600000000);
    std::time_t kept = 5;
    EXPECT_FALSE(ObjectExportGetFileTime("C:\\lib\\none.shp", kept));
    EXPECT_EQ(kept, 5);

    EXPECT_TRUE(deleteFile("C:\\lib\\Cutting Stock\\Group 1\\Stock7.shp"));
    EXPECT_FALSE(deleteFile("C:\\lib\\Cutting Stock\\Group 1\\Stock7.shp"));
    EXPECT_FALSE(deleteFile("C:\\lib\\Cutting Stock\\"));  // a folder is not deleted
    EXPECT_TRUE(files::isFolder("C:\\lib\\Cutting Stock\\"));
}

}  // namespace
