// Find and replace on a real grid: the modeless window opened from the
// grid, its buttons and keys, the wrap question and the replace-all count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_fixture.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "tabix/grid/dlg_find_replace.h"

namespace gridtest {
namespace {

// The grid's texts (column, row):
//   row 1:  "xa"  "b"  "aa"
//   row 2:  "c"   "d"  "e"
//   row 3:  "f"   "a"  "g"
// "a" occurs in (1,1) at 1, (3,1) at 0 and 1, and (2,3) at 0.
class FindReplace : public GridTest {
protected:
    // Builds the 3 by 3 grid described above and routes both message boxes into boxes, so a test
    // can check which texts came up and in what order.
    void SetUp() override {
        GridTest::SetUp();
        makeGrid(3, 3);
        grid.applyLook(0);
        const char* texts[3][3] = {{"xa", "b", "aa"}, {"c", "d", "e"}, {"f", "a", "g"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) grid.ssSetData(c + 1, r + 1, texts[r][c]);
        // Option 30 is cleared after the cells are filled, so a test that later finds it set knows
        // that the replace did it.
        grid.ssSetBool(30, false);
        // Handlers are chosen by the box's caption. This one captures the fixture and reads
        // wrapAnswer when the box appears, so a test can change the answer after opening the
        // window.
        driver.onMessageBox(dialString(1144).str(), [this](const ui::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            if (r.buttons == ui::MessageBoxButtons::yesNo) return wrapAnswer;
            return ui::id::ok;
        });
        driver.onMessageBox(dialString(1149).str(), [this](const ui::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return ui::id::ok;
        });
    }
    // The returned reference points to the window held by grid.findDialog, so it must not be used
    // once the window has closed and that pointer is null. EXPECT is used because ASSERT cannot
    // leave a function that returns a value.
    DlgFindReplace& open(bool replace, const char* find, const char* replacement = "") {
        EXPECT_TRUE(grid.showFindDialog(replace));
        DlgFindReplace& d = *grid.findDialog;
        d.setItemText(DlgFindReplace::findFieldId, find);
        d.setItemText(DlgFindReplace::replaceFieldId, replacement);
        return d;
    }
    // Where the found text is: the active cell and the editor's selection.
    struct Found {
        int col = 0, row = 0, start = -1, end = -1;
        bool operator==(const Found&) const = default;
    };
    Found found() const {
        Found f;
        grid.ssGetActiveCell(f.col, f.row);
        // Without an editor selection both ends become -1, so such a state cannot equal a real
        // selection.
        if (!grid.getEditSelection(f.start, f.end)) f.start = f.end = -1;
        return f;
    }
    std::vector<std::string> boxes;
    int wrapAnswer = ui::id::yes;
};

TEST_F(FindReplace, FindNextWalksEveryOccurrenceThenWrapsOnYes) {
    DlgFindReplace& d = open(false, "a");
    EXPECT_TRUE(d.topmost);
    EXPECT_EQ(d.text(), dialString(1136).str());
    EXPECT_EQ(d.itemText(ui::id::ok), dialString(1139).str());
    // Each entry is column, row, selection start and end, with the end one past the last
    // character. The search goes along a row before moving down: "xa" matches at 1 to 2, "aa"
    // matches twice, and the "a" in row 3 comes last.
    const Found walk[] = {{1, 1, 1, 2}, {3, 1, 0, 1}, {3, 1, 1, 2}, {2, 3, 0, 1}};
    for (const Found& expected : walk) {
        ASSERT_TRUE(driver.click(d, ui::id::ok));
        EXPECT_EQ(found(), expected) << "cell " << expected.col << "," << expected.row << " at " << expected.start;
    }
    EXPECT_TRUE(boxes.empty());
    // The last occurrence: the question, Yes, and the first occurrence again.
    ASSERT_TRUE(driver.click(d, ui::id::ok));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (dialString(1142) + "\n" + dialString(1143) + "\n").str());
    EXPECT_EQ(found(), (Found{1, 1, 1, 2}));
}

TEST_F(FindReplace, NoAtTheEndStaysOnTheLastOccurrence) {
    // "g" occurs once, in the last cell, so the second search must pass the end of the grid.
    DlgFindReplace& d = open(false, "g");
    EXPECT_TRUE(d.doFind(true));
    EXPECT_EQ(found(), (Found{3, 3, 0, 1}));
    wrapAnswer = ui::id::no;
    EXPECT_FALSE(d.doFind(true));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(found(), (Found{3, 3, 0, 1}));
    // Without the question the search simply fails.
    EXPECT_FALSE(d.doFind(false));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(FindReplace, NothingFoundAfterWrappingIsTold) {
    // The default Yes sends the search round once more; the first box is the wrap question and the
    // second says that nothing was found.
    DlgFindReplace& d = open(false, "zzz");
    EXPECT_FALSE(d.doFind(true));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], dialString(1145).str());
}

TEST_F(FindReplace, ReplaceFindsThenReplacesTheSelection) {
    DlgFindReplace& d = open(true, "a", "ab");
    ASSERT_TRUE(driver.click(d, DlgFindReplace::replaceId));
    EXPECT_EQ(data(1, 1), "xab");
    EXPECT_EQ(grid.sheet().editText(), "xab") << "the editor shows the new text";
    // Replacing the "a" at 1 in "xa" gives "xab" and leaves an empty selection at 1 + 1 = 2. The
    // next search starts there, sees only "b" and goes on to "aa", whose first "a" becomes "ab",
    // giving "aba".
    EXPECT_EQ(found(), (Found{1, 1, 2, 2})) << "one past the start of the replacement";
    EXPECT_TRUE(grid.sheet().getBool(30));
    // The next replace does not find the "a" it just put in.
    ASSERT_TRUE(driver.click(d, DlgFindReplace::replaceId));
    EXPECT_EQ(data(1, 1), "xab");
    EXPECT_EQ(data(3, 1), "aba");
}

// Four occurrences lie in three cells, so the reported count is 3. Both matches in "aa" are
// replaced in one pass, giving "abab", and the "a" inside each new "ab" is not replaced again.
TEST_F(FindReplace, ReplaceAllCountsEachCellOnce) {
    DlgFindReplace& d = open(true, "a", "ab");
    ASSERT_TRUE(driver.click(d, DlgFindReplace::replaceAllId));
    EXPECT_EQ(data(1, 1), "xab");
    EXPECT_EQ(data(3, 1), "abab");
    EXPECT_EQ(data(2, 3), "ab");
    EXPECT_EQ(data(2, 1), "b");
    // A single box means that replace-all showed its result without asking the wrap question.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (dialString(1147) + " 3 " + dialString(1148)).str());
    EXPECT_TRUE(grid.sheet().getBool(30));
}

TEST_F(FindReplace, ReplaceAllWithoutMatchCountsZeroAndStillMarksChanged) {
    DlgFindReplace& d = open(true, "zzz", "y");
    EXPECT_EQ(d.doReplaceAll(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (dialString(1147) + " 0 " + dialString(1148)).str());
    EXPECT_TRUE(grid.sheet().getBool(30));
    EXPECT_EQ(data(1, 1), "xa");
}

// The window switches option 13 on while it is open and puts back the earlier value on closing, so
// both starting values are tried.
TEST_F(FindReplace, ClosingRestoresOptionThirteenAndStoresTheSize) {
    ASSERT_FALSE(grid.ssGetBool(13));
    DlgFindReplace& d = open(false, "a");
    EXPECT_TRUE(grid.ssGetBool(13)) << "the editor stays open while the window is";
    EXPECT_FALSE(grid.ssGetBool(20));
    ASSERT_TRUE(driver.click(d, ui::id::cancel));
    EXPECT_EQ(grid.findDialog, nullptr) << "the grid forgets it";
    EXPECT_FALSE(grid.ssGetBool(13));
    EXPECT_EQ(readDlgSizeStore().sizes.count(DlgFindReplace::sizeKey), 1u);

    // On before opening: stays on.
    grid.ssSetBool(13, true);
    DlgFindReplace& again = open(false, "a");
    ASSERT_TRUE(driver.click(again, ui::id::cancel));
    EXPECT_TRUE(grid.ssGetBool(13));
}

TEST_F(FindReplace, ClosingTheGridsWindowClosesTheFindWindow) {
    DlgFindReplace& d = open(false, "a");
    // The handle is taken before the host is destroyed, because d refers to a window that is gone
    // afterwards.
    ui::WindowHandle window = d.handle();
    host.destroy();
    EXPECT_FALSE(window.isWindow());
    EXPECT_EQ(grid.findDialog, nullptr);
    EXPECT_FALSE(grid.ssGetBool(13)) << "restored before the grid went";
    EXPECT_FALSE(grid.showFindDialog(false)) << "no window, no dialog";
}

TEST_F(FindReplace, F3AndF5WorkInTheWindowAndInTheGrid) {
    DlgFindReplace& d = open(false, "a");
    // Focus must be in the window first, so that F3 is handled there and not by the grid.
    d.gotoItem(d.item(DlgFindReplace::findFieldId));
    ASSERT_TRUE(driver.pressKey(ui::Key::f3));
    EXPECT_EQ(found(), (Found{1, 1, 1, 2})) << "F3 in the window finds";
    // The grid has the focus now; its own F3 and F5 bring the window back
    // in the asked mode.
    ASSERT_TRUE(grid.hasFocus());
    ASSERT_TRUE(driver.pressKey(ui::Key::f5));
    EXPECT_TRUE(d.replaceMode);
    // The same window object is switched to replace mode; no second one is created, so d stays
    // valid.
    EXPECT_EQ(grid.findDialog.get(), &d);
    d.setItemText(DlgFindReplace::replaceFieldId, "Q");
    d.gotoItem(d.item(DlgFindReplace::findFieldId));
    ASSERT_TRUE(driver.pressKey(ui::Key::f5));
    // The "a" selected in (1,1) is passed over: the replace acts on the next match, the first "a"
    // of "aa" in (3,1).
    EXPECT_EQ(data(3, 1), "Qa") << "F5 in the window replaces the next occurrence";
    grid.setFocus();
    ASSERT_TRUE(driver.pressKey(ui::Key::f3));
    // The grid's F3 turns the window, still open in replace mode, back to plain find.
    EXPECT_FALSE(d.replaceMode);
}

}  // namespace
}  // namespace gridtest
