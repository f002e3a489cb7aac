// Grid files: round trips of every cell feature, and refusal of damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/files/files.h"
#include "spread/sheet.h"
#include "tests/support/failing_write.h"
#include "tests/support/temp_drive.h"

namespace spread {
namespace {

namespace fs = std::filesystem;

// The tests here build a sheet, save it as text and load it into another sheet, then compare the
// two or check that a bad file was refused. Each test works in its own temporary folder: SetUp
// makes it, path() and write() put files in it, and TearDown deletes it. richGrid() supplies the
// sample, expectSame() compares sheets cell by cell, and kDamage lists edits of the sample's saved
// text, so a change to the sample can affect several tests at once.
class SpreadFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::makeTempFolder("spread_file");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty
        // dir.
        ASSERT_FALSE(dir.empty());
    }
    // gtest calls this even when an ASSERT ended the test early, so the folder goes in that case
    // too.
    void TearDown() override { fs::remove_all(dir); }
    // Grid files are named by system paths.
    std::string path(const char* name) const { return files::toSystem((dir / name).string()); }
    // ASSERT_TRUE returns from this helper only. The test is marked failed, but the calling test
    // goes on.
    static void write(const std::string& p, const std::string& text) { ASSERT_TRUE(files::writeFile(p, text)); }
    // A native path. The standard library calls use it directly, while names given to the sheet or
    // to files:: go through path() first.
    fs::path dir;
};

// A grid with one of every feature the file holds.
Sheet richGrid() {
    Sheet s;
    // The sizes 5 and 6, like several cells and spans below, are searched for literally in the
    // saved text by kDamage ("size 5 6", "span 3 6 2 1"). Change them together with that table.
    s.setMaxCols(5);
    s.setMaxRows(6);
    s.setData(kHeader, kHeader, "corner");
    s.setData(1, kHeader, "Name");
    s.setData(kHeader, 1, "row one");
    // Space, = and % have a meaning in the file's own syntax, where a space is written as %20, so
    // this text comes back whole only if escaping works both ways.
    s.setData(1, 1, "text with spaces = and %\tand tab");
    s.setData(1, 2, "2.5");
    // With 2.5 in A2 this is 2.5*2 + 2.5 = 7.5, the value the round trip test expects straight
    // after loading.
    s.setFormula(2, 2, "=A2*2+SUM($A$2:A2)");
    s.setFormula(3, 2, "=FROMTABLE(\"t.sss\",A1)");
    s.setFormula(4, 2, "=1+");  // a broken formula stays broken
    // The file is read line by line, so the line break inside the tag has to be escaped too.
    s.setTag(1, 3, "tag\nline");
    s.setCellType(2, 3, CellType::comboBox(0x100002, "one\ttwo\t"));
    s.setValue(2, 3, "1");
    s.setCellType(3, 3, CellType::checkBox(768, "ok", 6, 0, 0));
    s.setData(3, 3, "1");
    s.setCellType(4, 3, CellType::number(0x10000200, 3, -5, 5, true));
    s.setCellType(5, 3, CellType::edit(0x400000, 100, 0, 1));
    s.setCellType(1, 4, CellType::button(0, "Press", 0, 0, 1));
    s.setCellType(2, 4, CellType::staticText(140));
    s.setLock(1, 5, true);
    s.setFont(2, 5, Font{"DejaVu Sans", 18, true});
    s.setColor(3, 5, Color{0x123456, 0x654321});
    s.setBorder(4, 5, 2, 6, 0);
    s.addSpan(2, kHeader, 2, 1);
    s.addSpan(3, 6, 2, 1);
    s.setColWidthInPixels(0, 55);
    s.setColWidthInPixels(3, 90);
    s.setRowHeightInPixels(0, 25);
    s.setRowHeightInPixels(6, 40);
    // Switched off after the formulas are entered. Tests that change a cell or bind a function in
    // a loaded copy therefore call recalc() before they read results.
    s.setBool(option::AutoCalc, false);
    s.setBool(13, true);
    s.setRefStyle(RefStyle::R1C1);
    s.setEditEnterAction(5);
    s.setLockColor(Color{0xE6E6E6, 0x8000000B});
    // Registered by name with no function behind it, so the formula in cell 3,2 has nothing to
    // call until a test binds one.
    s.addCustomFunction("FROMTABLE", 2, 4, 1, nullptr);
    return s;
}

void expectSame(const Sheet& a, const Sheet& b) {
    // Differing sizes end the comparison here, since the loops below take their limits from a and
    // use them to index b as well.
    ASSERT_EQ(a.maxCols(), b.maxCols());
    ASSERT_EQ(a.maxRows(), b.maxRows());
    // Row and column 0 are the headers, which hold data, heights and widths of their own, so the
    // loops start there and include the last index.
    for (int r = 0; r <= a.maxRows(); ++r) {
        EXPECT_EQ(a.rowHeightInPixels(r), b.rowHeightInPixels(r)) << r;
        for (int c = 0; c <= a.maxCols(); ++c) {
            SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r));
            EXPECT_EQ(a.data(c, r), b.data(c, r));
            EXPECT_EQ(a.formula(c, r), b.formula(c, r));
            EXPECT_EQ(a.tag(c, r), b.tag(c, r));
            EXPECT_EQ(a.value(c, r), b.value(c, r));
            EXPECT_TRUE(a.cellType(c, r) == b.cellType(c, r));
            EXPECT_EQ(a.isLocked(c, r), b.isLocked(c, r));
            EXPECT_TRUE(a.font(c, r) == b.font(c, r));
            EXPECT_TRUE(a.color(c, r) == b.color(c, r));
            int t1 = 0, s1 = 0, t2 = 0, s2 = 0;
            std::uint32_t k1 = 0, k2 = 0;
            EXPECT_EQ(a.border(c, r, t1, s1, k1), b.border(c, r, t2, s2, k2));
            EXPECT_EQ(t1, t2);
            Span p, q;
            EXPECT_EQ(a.spanAt(c, r, p), b.spanAt(c, r, q));
            EXPECT_EQ(p.col, q.col);
            EXPECT_EQ(p.numCols, q.numCols);
        }
    }
    for (int c = 0; c <= a.maxCols(); ++c) EXPECT_EQ(a.colWidthInPixels(c), b.colWidthInPixels(c)) << c;
    for (int o = 0; o < option::Count; ++o) EXPECT_EQ(a.getBool(o), b.getBool(o)) << "option " << o;
    EXPECT_EQ(a.refStyle(), b.refStyle());
    EXPECT_EQ(a.editEnterAction(), b.editEnterAction());
    EXPECT_TRUE(a.lockColor() == b.lockColor());
}

TEST_F(SpreadFile, RoundTripKeepsEveryFeature) {
    Sheet original = richGrid();
    ASSERT_TRUE(original.saveToFile(path("rich.grid")));
    Sheet loaded;
    ASSERT_TRUE(loaded.loadFromFile(path("rich.grid")));
    expectSame(original, loaded);
    // Formulas come back as formulas, with their values before any recalculation.
    EXPECT_EQ(loaded.value(2, 2), "7.5");
    loaded.setData(1, 2, "1");
    // A2 is now 1, so the formula gives 1*2 + 1 = 3. This shows that a live formula was loaded and
    // not just its last value.
    loaded.recalc();
    EXPECT_EQ(loaded.value(2, 2), "3");
    EXPECT_EQ(loaded.value(4, 2), "#NAME?");
    // Saving the loaded grid gives the same file.
    ASSERT_TRUE(original.saveToFile(path("a.grid")));
    // This copy comes from a second save of original, because loaded was changed above. Comparing
    // the whole text also covers what expectSame leaves out, such as the custom functions.
    Sheet again;
    ASSERT_TRUE(again.loadFromFile(path("a.grid")));
    EXPECT_EQ(again.saveToText(), original.saveToText());
}

TEST_F(SpreadFile, AFormulaThatPrintsLongerThanTypedStillRoundTrips) {
    // 2000 x "+1e9" is 8002 characters typed; printed, each number is
    // "1e+09", so the saved text is longer than the entry limit.
    std::string f = "=0";
    // Each term adds 4 characters typed but 6 printed, so about 12000 characters are saved from
    // 8002 typed.
    for (int i = 0; i < 2000; ++i) f += "+1e9";
    Sheet s;
    s.setMaxCols(1);
    s.setMaxRows(1);
    ASSERT_TRUE(s.setFormula(1, 1, f));
    ASSERT_GT(s.formula(1, 1).size(), kMaxFormulaLength);
    ASSERT_TRUE(s.saveToFile(path("long.grid")));
    Sheet loaded;
    ASSERT_TRUE(loaded.loadFromFile(path("long.grid")));
    // Recalculating makes the sum come from the formula as read back, not from a stored value:
    // 2000 times 1e9 is 2000000000000.
    loaded.recalc();
    EXPECT_EQ(loaded.value(1, 1), "2000000000000");
}

TEST_F(SpreadFile, LoadingReplacesTheCustomFunctions) {
    Sheet s = richGrid();
    ASSERT_TRUE(s.saveToFile(path("f.grid")));
    Sheet target;
    // Smaller than the saved 5 by 6 grid, so reading cell 3,2 later relies on the load replacing
    // the size as well.
    target.setMaxCols(1);
    target.setMaxRows(1);
    target.addCustomFunction("OTHER", 0, 0, 0, [](Sheet&, ValueRecord&, std::span<const ValueRecord>) { return true; });
    ASSERT_TRUE(target.loadFromFile(path("f.grid")));
    auto functions = target.customFunctions();
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_EQ(functions[0].name, "FROMTABLE");
    EXPECT_FALSE(functions[0].bound) << "the file names it, the caller binds it again";
    target.recalc();
    EXPECT_EQ(target.value(3, 2), "#NAME?");
    ASSERT_TRUE(target.addCustomFunction("FROMTABLE", 2, 4, 1, [](Sheet&, ValueRecord& r, std::span<const ValueRecord>) {
        r.status = ValueRecord::Valid;
        r.type = ValueRecord::Long;
        r.longValue = 42;
        return true;
    }));
    target.recalc();
    EXPECT_EQ(target.value(3, 2), "42");
}

// Each damaged variant of a good file, said in words:
const struct { const char* what; const char* find; const char* replace; } kDamage[] = {
    {"wrong magic", "ARDOVAN-GRID 1", "OTHER-GRID 1"},
    {"future version", "ARDOVAN-GRID 1", "ARDOVAN-GRID 2"},
    {"cut short before end", "end\n", ""},
    {"cell outside the size", "cell 1 1 ", "cell 9 1 "},
    {"negative size", "size 5 6", "size -5 6"},
    {"size beyond the largest grid", "size 5 6", "size 5 99999999"},
    {"type id not defined", "y=1", "y=77"},
    {"unknown line", "refstyle 2", "frobnicate 2"},
    {"bad escape", "text%20with", "text%2with"},
    {"overlapping span", "span 3 6 2 1", "span 2 0 2 1"},
    {"cell given twice", "cell 1 1 ", "cell 1 2 "},
    {"bad option digits", "options 0", "options x"},
    {"unknown cell key", " l=1", " q=1"},
    {"formula in a header cell", "cell 2 2 ", "cell 2 0 "},
    {"text after end", "end\n", "end\ncell 1 1 d=x\n"},
};

TEST_F(SpreadFile, DamagedFilesAreRefusedAndLeaveTheGridAsItWas) {
    std::string good = richGrid().saveToText();
    Sheet target;
    target.setMaxCols(2);
    target.setMaxRows(2);
    target.setData(1, 1, "before");
    target.setFormula(2, 2, "=A1&\"!\"");
    std::string before = target.saveToText();
    for (const auto& d : kDamage) {
        std::string bad = good;
        std::size_t at = bad.find(d.find);
        // Guards the table itself: if the sample no longer contains the searched text, nothing
        // would be damaged and the case would prove nothing.
        ASSERT_NE(at, std::string::npos) << d.what;
        // Only the first match is replaced, so each case carries a single fault.
        bad.replace(at, std::string(d.find).size(), d.replace);
        write(path("bad.grid"), bad);
        EXPECT_FALSE(target.loadFromFile(path("bad.grid"))) << d.what;
        // The same target serves every case, so a change left behind by one refused load would
        // show here.
        EXPECT_EQ(target.saveToText(), before) << d.what;
    }
    EXPECT_FALSE(target.loadFromFile(path("missing.grid")));
    write(path("empty.grid"), "");
    EXPECT_FALSE(target.loadFromFile(path("empty.grid")));
    EXPECT_EQ(target.value(2, 2), "before!");
}

TEST_F(SpreadFile, AFileCannotMakeUsHoldFarMoreCellsThanItHasBytes) {
    // Few bytes, each line asking for a row grown to the last column.
    std::string text = "ARDOVAN-GRID 1\nsize 16384 1000000\n";
    // Each line is at most 20 bytes, about 40 KB in all, yet 2000 rows grown to column 16384 would
    // need over 32 million cells.
    for (int r = 1; r <= 2000; ++r) text += "cell 16384 " + std::to_string(r) + " d=x\n";
    text += "end\n";
    Sheet s;
    std::string why;
    EXPECT_FALSE(s.loadFromText(text, &why));
    EXPECT_NE(why.find("too many cells"), std::string::npos) << why;
}

TEST_F(SpreadFile, ManySpansAreRefusedBeforeTheyCostQuadraticTime) {
    std::string text = "ARDOVAN-GRID 1\nsize 2 10000\n";
    // Each span lies in its own row, so none overlap and only their number can be the reason for
    // refusal.
    for (int r = 1; r <= 5000; ++r) text += "span 1 " + std::to_string(r) + " 2 1\n";
    text += "end\n";
    Sheet s;
    std::string why;
    EXPECT_FALSE(s.loadFromText(text, &why));
    EXPECT_NE(why.find("line 4099"), std::string::npos) << why;
}

TEST_F(SpreadFile, SaveIntoAMissingFolderFails) {
    Sheet s = richGrid();
    EXPECT_FALSE(s.saveToFile(files::toSystem((dir / "no" / "such" / "x.grid").string())));
}

std::string contentOf(const fs::path& p) {
    // Binary mode keeps the bytes exactly as stored, so the result can be compared with
    // saveToText().
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> namesIn(const fs::path& folder) {
    // A set, because directory_iterator gives entries in no fixed order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A file of the name the save once used for its own temporary file belongs
// to the user: a save neither overwrites nor removes it.
TEST_F(SpreadFile, SaveReplacesTheFileAndLeavesOtherFilesAlone) {
    write(path("a.grid"), "old");
    write(path("a.grid.tmp"), "the user's own file");
    Sheet s = richGrid();
    ASSERT_TRUE(s.saveToFile(path("a.grid")));
    EXPECT_EQ(contentOf(dir / "a.grid"), s.saveToText());
    EXPECT_EQ(contentOf(dir / "a.grid.tmp"), "the user's own file");
    // The exact list of names also shows that the save left no temporary file of its own.
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"a.grid", "a.grid.tmp"}));
}

// The disk "fills up" in the middle of the save, after its temporary file
// was made (the folder's events show it created and removed): the old file
// keeps its content and no temporary file is left.
TEST_F(SpreadFile, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
    Sheet old;
    old.setMaxCols(1);
    old.setMaxRows(1);
    old.setData(1, 1, "old");
    ASSERT_TRUE(old.saveToFile(path("a.grid")));
    const std::string before = contentOf(dir / "a.grid");
    Sheet s = richGrid();
    // The text must be well over the 100 byte limit used below, or the save could succeed and the
    // test would check nothing.
    ASSERT_GT(s.saveToText().size(), 200u);

    const auto run = test_support::writeUnderSizeLimit(dir, 100, [&] { return s.saveToFile(path("a.grid")); });
    ASSERT_TRUE(run.setUp);
    EXPECT_FALSE(run.result);
    // Fatal on purpose, since the next line dereferences the first element of this set.
    ASSERT_EQ(run.created.size(), 1u) << "the save made one temporary file";
    EXPECT_NE(*run.created.begin(), "a.grid");
    EXPECT_EQ(run.removed, run.created) << "and removed it";

    EXPECT_EQ(contentOf(dir / "a.grid"), before);
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"a.grid"});
    Sheet again;
    ASSERT_TRUE(again.loadFromFile(path("a.grid")));
    EXPECT_EQ(again.data(1, 1), "old");
}

}  // namespace
}  // namespace spread
