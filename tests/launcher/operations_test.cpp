/*
 * Checks the launcher's file and text helpers: reading configuration lines, finding a key's value
 * in a line, bringing folder paths into one form, choosing a generation from marker files and
 * finding paths. Most tests walk a table of cases and print the case's label or input on failure,
 * so one failing row does not hide the later ones. Tests that need files build them in a temporary
 * folder of their own and share no changing state. Paths go to the launcher through system(),
 * while native() serves the direct checks with std::filesystem.
 */
#include "launcher/operations.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using launcher_test::TempFolder;
using Lines = std::vector<std::string>;

// The longest line that is still read whole; rows add one or more characters to cross the limit.
// It must stand above kReadCases, because globals of one source file are initialised in order of
// definition and the table copies it.
const std::string k1023(1023, 'x');

struct ReadCase {
    const char* what;
    // A std::string, not a C string, so that a row can hold zero bytes; such rows give the length
    // explicitly or build the bytes by count.
    std::string bytes;
    Lines lines;
};

// Each row is one file's bytes and the lines read from it.
const ReadCase kReadCases[] = {
    {"lines end at LF, a last line without LF still counts", "a=1\nb=2\nc", {"a=1", "b=2", "c"}},
    {"CRLF endings lose the CR", "a=1\r\nb=2\r\n", {"a=1", "b=2"}},
    {"empty lines are skipped, also CRLF ones", "\n\na\r\n\r\n\nb\n\n", {"a", "b"}},
    {"a CR inside a line stays", "a\rb\n", {"a\rb"}},
    {"blanks are kept", "  k = v  \n", {"  k = v  "}},
    {"an empty file has no lines", "", {}},
    {"only line ends", "\r\n\n\r\n", {}},
    {"a line of exactly 1023 characters is whole and the reading goes on", k1023 + "\nnext\n", {k1023, "next"}},
    {"so is one of 1023 characters with CRLF", k1023 + "\r\nnext", {k1023, "next"}},
    {"a longer line is cut to 1023 and ends the reading", k1023 + "yz\nnext\n", {k1023}},
    {"one more character is already too long", k1023 + "y\r\nnext\n", {k1023}},
    {"a too-long last line without LF", "first\n" + k1023 + "y", {"first", k1023}},
    {"a zero byte cuts its line", std::string("ab\0cd\nef\n", 9), {"ab", "ef"}},
    {"a line that starts with a zero byte is empty", std::string("\0x\nef", 5), {"ef"}},
    {"a CR at the very end of the file is kept", "a=1\nb=2\r", {"a=1", "b=2\r"}},
    {"so is a lone CR as the last line", "a=1\n\r", {"a=1", "\r"}},
    {"zero bytes count towards the length: a long run of them ends the reading",
     "k=v\n" + std::string(5000, '\0') + "\nlater=1\n", {"k=v"}},
    {"and so does a long text after a zero byte", std::string("ab\0", 3) + k1023 + "\nlater=1\n", {"ab"}},
    {"1023 zero bytes are a line within the limit", std::string(1023, '\0') + "\nlater=1\n", {"later=1"}},
};

// Length is measured on the raw line, before a zero byte cuts it. So "ab", a zero byte and 1023
// letters make 1026 characters: the line yields "ab", but it is over the limit and "later=1" is
// never reached.
TEST(ReadConfigLines, ReadsLinesByTheLauncherRules) {
    TempFolder folder;
    for (const ReadCase& c : kReadCases) {
        folder.write("kryv6.cfg", c.bytes);
        // The old entry must be gone afterwards: the function replaces the caller's list and does
        // not append to it.
        Lines lines{"stale"};
        EXPECT_TRUE(launcher::ReadConfigLines(folder.system() + "kryv6.cfg", lines)) << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// Reaching the limit is not a failure: the call still returns true and the surplus lines are
// dropped from the end.
TEST(ReadConfigLines, StopsAtTheLineLimit) {
    TempFolder folder;
    std::string bytes;
    // Numbering starts at 0, so the last line kept carries the limit minus one.
    for (std::size_t i = 0; i < launcher::kMaxConfigLines + 5; ++i) bytes += "l" + std::to_string(i) + "\n";
    folder.write("big.cfg", bytes);
    Lines lines;
    EXPECT_TRUE(launcher::ReadConfigLines(folder.system() + "big.cfg", lines));
    // Fatal on a mismatch, since back() on an empty list would be undefined.
    ASSERT_EQ(lines.size(), launcher::kMaxConfigLines);
    EXPECT_EQ(lines.back(), "l" + std::to_string(launcher::kMaxConfigLines - 1));
}

TEST(ReadConfigLines, MissingFileOrFolderYieldsNothingAndCreatesNothing) {
    TempFolder folder;
    // On Linux a folder can be opened for reading like a file, so a successful open alone does not
    // prove that there is a file to read.
    folder.makeFolder("adir");
    for (const char* name : {"missing.cfg", "adir"}) {
        Lines lines{"stale"};
        EXPECT_FALSE(launcher::ReadConfigLines(folder.system() + name, lines)) << name;
        EXPECT_TRUE(lines.empty()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.native() / "missing.cfg"));
}

struct KeyCase {
    const char* what;
    const char* line;
    // Empty in the rows of kDefsetCases, whose function takes no key.
    const char* key;
    bool found;
    // Compared only when found is true; a miss is checked against the text set beforehand.
    const char* value;
};

// The key must open the line and touch the "="; only its letter case is free.
const KeyCase kKeyCases[] = {
    {"plain hit", "krylib=C:\\lib\\", "krylib", true, "C:\\lib\\"},
    {"key in capitals", "KRYLIB=C:/lib", "krylib", true, "C:/lib"},
    {"mixed-case key in the code", "WORKLANGUAGE=FR", "workLanguage", true, "FR"},
    {"value keeps blanks at both ends", "acaddir= C:\\cad\\ ", "acaddir", true, " C:\\cad\\ "},
    {"value may hold further = signs", "krylib=a=b", "krylib", true, "a=b"},
    {"empty value", "acaddir=", "acaddir", true, ""},
    {"blank before the =", "krylib =C:\\lib", "krylib", false, ""},
    {"blank before the key", " krylib=C:\\lib", "krylib", false, ""},
    {"longer key", "krylibs=C:\\lib", "krylib", false, ""},
    {"line shorter than the key", "kry", "krylib", false, ""},
    {"key without =", "krylib", "krylib", false, ""},
};

TEST(FindKeyValue, MatchesTheKeyAtTheStartOfTheLine) {
    for (const KeyCase& c : kKeyCases) {
        // A miss must leave the caller's value alone, so a default set before the call survives.
        std::string value = "untouched";
        EXPECT_EQ(launcher::FindKeyValue(c.line, c.key, value), c.found) << c.what;
        EXPECT_EQ(value, c.found ? c.value : "untouched") << c.what;
    }
}

// "defset.dat" wants exactly "worklanguage = " (one blank each side), any case.
const KeyCase kDefsetCases[] = {
    {"lower case", "worklanguage = NL", "", true, "NL"},
    {"mixed case", "WorkLanguage = FR", "", true, "FR"},
    {"value verbatim", "worklanguage = DE  ", "", true, "DE  "},
    {"exactly the 15 characters", "worklanguage = ", "", true, ""},
    {"no blanks", "worklanguage=FR", "", false, ""},
    {"two blanks", "worklanguage  = FR", "", false, ""},
    {"shorter than 15 characters", "worklanguage =", "", false, ""},
    {"short line", "FR", "", false, ""},
};

// The 12 letters of the key plus blank, "=" and blank make 15. "worklanguage =" has only 14 and is
// a miss, while the full 15 with nothing behind them are a hit with an empty value.
TEST(FindDefsetWorkLanguage, NeedsTheFifteenCharacterKey) {
    for (const KeyCase& c : kDefsetCases) {
        std::string value = "untouched";
        EXPECT_EQ(launcher::FindDefsetWorkLanguage(c.line, value), c.found) << c.what;
        EXPECT_EQ(value, c.found ? c.value : "untouched") << c.what;
    }
}

// Blanks are not trimmed, so "C:\cad " gets its backslash after the blank. An empty path becomes a
// lone backslash, and a path that already ends in a slash gets no second one.
TEST(NormaliseFolder, TurnsSlashesAndEndsInOneBackslash) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", "\\"},
        {"C:\\cad\\", "C:\\cad\\"},
        {"C:\\cad", "C:\\cad\\"},
        {"C:/cad/lib", "C:\\cad\\lib\\"},
        {"C:/cad/", "C:\\cad\\"},
        {"C:\\cad ", "C:\\cad \\"},
        {"/", "\\"},
    };
    for (const auto& c : cases) {
        std::string folder = c.in;
        launcher::NormaliseFolder(folder);
        EXPECT_EQ(folder, c.out) << "in: [" << c.in << "]";
    }
}

// Acad2000 gives 0, otherwise Acad2004 gives 1, otherwise the answer is 2. Acad2007 changes
// nothing: alone it gives the same 2 as an empty folder.
TEST(DetectAcadGeneration, TakesTheOldestMarkerFileOrFolder) {
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> folders;
        int generation;
    } cases[] = {
        {"no marker", {}, {}, 2},
        {"Acad2007 only", {"Acad2007"}, {}, 2},
        {"Acad2004 file", {"Acad2004"}, {}, 1},
        {"Acad2004 folder", {}, {"Acad2004"}, 1},
        {"Acad2000 folder", {}, {"Acad2000"}, 0},
        {"Acad2000 and Acad2004", {"Acad2000", "Acad2004"}, {}, 0},
        {"all three", {"Acad2004", "Acad2007"}, {"Acad2000"}, 0},
    };
    for (const auto& c : cases) {
        // A new folder for each row, as markers left by an earlier row would count in the next.
        TempFolder folder;
        for (const std::string& name : c.files) folder.write(name, "");
        for (const std::string& name : c.folders) folder.makeFolder(name);
        EXPECT_EQ(launcher::DetectAcadGeneration(folder.system()), c.generation) << c.what;
    }
}

TEST(PathExists, FindsFilesAndFoldersByTheExactName) {
    TempFolder folder;
    folder.write("acad.exe", "x");
    folder.makeFolder("sub");
    EXPECT_TRUE(launcher::PathExists(folder.system() + "acad.exe"));
    EXPECT_TRUE(launcher::PathExists(folder.system() + "sub"));
    // A leading blank is part of the name and is not trimmed away.
    EXPECT_FALSE(launcher::PathExists(folder.system() + " acad.exe"));
    EXPECT_FALSE(launcher::PathExists(folder.system() + "acad.ex"));
    EXPECT_FALSE(launcher::PathExists(folder.system() + "missing"));
}

TEST(GetLauncherFolder, IsTheRunningProgramsFolderEndingInABackslash) {
    std::string folder;
    ASSERT_TRUE(launcher::GetLauncherFolder(folder));
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    // parent_path() drops the final slash, so it is added again before the conversion to the
    // launcher's path form.
    EXPECT_EQ(folder, files::toSystem(program.parent_path().string() + "/"));
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
}

}  // namespace
