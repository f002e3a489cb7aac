// The grid control driven as a person uses it: clicks, keys, typing, the
// clipboard, and what the parent is told; and what a paint touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "spread/control.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

namespace spread {
namespace {

// Records the notification codes the grid sends and the edit messages it
// sends to itself.
class Host : public ui::Window {
public:
    Host() : ui::Window("Host") {}
    std::vector<int> codes;
protected:
    void onCommand(int id, int code, ui::Window*) override {
        if (id == 100) codes.push_back(code);
    }
};

class RecordingGrid : public GridWindow {
public:
    std::vector<std::uint32_t> editMessages;
protected:
    int64_t onMessage(const ui::Message& m) override {
        if (m.code == kEditOpenMessage || m.code == kEditCloseMessage) editMessages.push_back(m.code);
        return 0;
    }
};

class SpreadControl : public ::testing::Test {
protected:
    void SetUp() override {
        host.create(nullptr, 0, "host", ui::Rect::fromSize(10, 10, 420, 320), ui::style::visible | ui::style::caption);
        grid = host.addChild(std::make_unique<RecordingGrid>(), 100, "",
                             ui::Rect::fromSize(0, 0, 400, 300), ui::style::child | ui::style::visible);
        ASSERT_NE(grid, nullptr);
        Sheet& s = grid->sheet();
        s.setMaxCols(4);
        s.setMaxRows(6);
    }
    void TearDown() override { ui::desktop().reset(); }
    Sheet& sheet() { return grid->sheet(); }
    ui::Point centre(int col, int row) { return grid->cellRect(col, row).center(); }
    std::pair<int, int> active() {
        int c = 0, r = 0;
        sheet().activeCell(c, r);
        return {c, r};
    }

    ui::testing::Driver driver;
    Host host;
    RecordingGrid* grid = nullptr;
};

TEST_F(SpreadControl, CheckBoxesToggleByClickAndSpaceAndTellTheParent) {
    sheet().setCellTypeRange(2, 1, 2, 6, CellType::checkBox(768, "", 6, 0, 0));
    sheet().setData(2, 3, "0");
    sheet().setLock(2, 4, true);
    ASSERT_TRUE(driver.clickAt(*grid, centre(2, 3)));
    EXPECT_EQ(sheet().value(2, 3), "1");
    EXPECT_TRUE(sheet().getBool(option::Changed));
    ASSERT_TRUE(driver.pressKey(ui::Key::space));
    EXPECT_EQ(sheet().value(2, 3), "0");
    // A locked check box stays as it is and tells nothing.
    ASSERT_TRUE(driver.clickAt(*grid, centre(2, 4)));
    EXPECT_EQ(sheet().value(2, 4), "0");
    EXPECT_EQ(host.codes, (std::vector<int>{notify::Checked, notify::Click, notify::Unchecked, notify::Click}));
}

TEST_F(SpreadControl, ClicksTellTheParentPerCellKind) {
    sheet().setCellType(1, 1, CellType::button(0, "Go", 0, 0, 1));
    sheet().setCellType(1, 2, CellType::button(0, "Off", 0, 0, 1));
    sheet().setLock(1, 2, true);
    sheet().setCellType(1, 3, CellType::staticText(140));
    // cell clicked, and what the parent hears, in order
    struct Case { int col, row; std::vector<int> codes; };
    const Case cases[] = {
        {2, 2, {notify::Click}},                         // a plain cell
        {1, 1, {notify::ButtonClicked, notify::Click}},  // a button
        {1, 2, {notify::Click}},                         // a locked button does not press
        {1, 3, {notify::Click}},                         // static text
    };
    for (const Case& c : cases) {
        host.codes.clear();
        ASSERT_TRUE(driver.clickAt(*grid, centre(c.col, c.row)));
        EXPECT_EQ(host.codes, c.codes) << c.col << "," << c.row;
        EXPECT_EQ(active(), std::make_pair(c.col, c.row));
    }
    // A double click opens the editor of an edit cell and selects its text;
    // a click elsewhere closes it and keeps what was typed.
    sheet().setData(3, 4, "abc");
    ASSERT_TRUE(driver.clickAt(*grid, centre(3, 4)));
    ui::desktop().mouseInput(ui::MouseAction::doubleClick, ui::MouseButton::left, grid->clientToScreen(centre(3, 4)), ui::noModifiers);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, grid->clientToScreen(centre(3, 4)), ui::noModifiers);
    ASSERT_TRUE(sheet().editMode());
    int s = 0, e = 0;
    sheet().getSel(s, e);
    EXPECT_EQ(e - s, 3);
    ASSERT_TRUE(driver.type("xy"));
    ASSERT_TRUE(driver.clickAt(*grid, centre(4, 5)));
    EXPECT_FALSE(sheet().editMode());
    EXPECT_EQ(sheet().data(3, 4), "xy");
    EXPECT_NE(std::find(host.codes.begin(), host.codes.end(), notify::DoubleClick), host.codes.end());
}

TEST_F(SpreadControl, TypingIntoACellSetsTheChangeFlagAndSendsTheEditMessages) {
    sheet().setData(1, 2, "old");
    ASSERT_TRUE(driver.clickAt(*grid, centre(1, 2)));
    ASSERT_TRUE(driver.type("new"));
    EXPECT_TRUE(sheet().editMode());
    EXPECT_EQ(sheet().data(1, 2), "old") << "the cell changes when the editor closes";
    ASSERT_TRUE(driver.pressKey(ui::Key::backspace));
    ASSERT_TRUE(driver.type("W"));
    ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    EXPECT_FALSE(sheet().editMode());
    EXPECT_EQ(sheet().data(1, 2), "neW");
    EXPECT_TRUE(sheet().getBool(option::Changed));
    EXPECT_EQ(grid->editMessages, (std::vector<std::uint32_t>{kEditOpenMessage, kEditCloseMessage}));
    EXPECT_EQ(host.codes.back(), notify::Change);
    // Escape throws the edit away and tells no change.
    host.codes.clear();
    sheet().setBool(option::Changed, false);
    ASSERT_TRUE(driver.type("zzz"));
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_EQ(sheet().data(1, 2), "neW");
    EXPECT_FALSE(sheet().getBool(option::Changed));
    EXPECT_TRUE(host.codes.empty());
    // The text selection of the editor is reported while editing.
    ASSERT_TRUE(driver.pressKey(ui::Key::f2));
    int s = -1, e = -1;
    ASSERT_TRUE(sheet().getSel(s, e));
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 3);
}

TEST_F(SpreadControl, TabAndArrowsPassOverLockedCells) {
    // Row 1: columns 2 and 3 locked; row 2: column 1 is covered by a span
    // anchored on a locked cell.
    sheet().setLockRange(2, 1, 3, 1, true);
    sheet().setLock(4, 2, true);
    sheet().addSpan(1, 2, 2, 1);
    sheet().setLock(1, 2, true);
    sheet().setActiveCell(1, 1);
    grid->setFocus();
    // start, key, shift, where the active cell ends
    struct Step { ui::Key key; bool shift; int col, row; };
    const Step steps[] = {
        {ui::Key::tab, false, 4, 1},    // 2 and 3 locked
        {ui::Key::tab, false, 3, 2},    // row 2: span (locked anchor) and locked 4 leave column 3
        {ui::Key::tab, true, 4, 1},
        {ui::Key::left, false, 1, 1},   // over the locked 3 and 2
        {ui::Key::down, false, 1, 3},   // over the span with the locked anchor
        {ui::Key::up, false, 1, 1},
    };
    for (const Step& st : steps) {
        ASSERT_TRUE(driver.pressKey(st.key, st.shift ? ui::withShift : ui::noModifiers));
        EXPECT_EQ(active(), std::make_pair(st.col, st.row)) << int(st.key) << (st.shift ? " shift" : "");
    }
}

TEST_F(SpreadControl, PageAndEndKeysJumpAndKeepTheActiveCellInView) {
    sheet().setMaxRows(1000);
    sheet().setLock(4, 1000, true);
    sheet().setActiveCell(2, 1);
    grid->setFocus();
    int page = grid->visibleRows() - 1;
    // key, modifiers, where the active cell ends
    struct Step { ui::Key key; ui::Modifiers mods; int col, row; };
    const Step steps[] = {
        {ui::Key::pageDown, ui::noModifiers, 2, 1 + page},
        {ui::Key::pageDown, ui::noModifiers, 2, 1 + 2 * page},
        {ui::Key::pageUp, ui::noModifiers, 2, 1 + page},
        {ui::Key::end, ui::noModifiers, 4, 1 + page},
        {ui::Key::end, ui::withCtrl, 3, 1000},  // the last cell is locked: one to the left
        {ui::Key::home, ui::noModifiers, 1, 1000},
        {ui::Key::home, ui::withCtrl, 1, 1},
    };
    for (const Step& st : steps) {
        ASSERT_TRUE(driver.pressKey(st.key, st.mods));
        EXPECT_EQ(active(), std::make_pair(st.col, st.row)) << int(st.key);
        EXPECT_FALSE(grid->cellRect(st.col, st.row).isEmpty()) << "in view";
    }
}

TEST_F(SpreadControl, ClipboardCopiesAndPastesABlockAsTabSeparatedText) {
    sheet().setData(1, 1, "a");
    sheet().setData(2, 1, "b");
    sheet().setData(1, 2, "c");
    sheet().setData(2, 2, "d");
    ASSERT_TRUE(driver.clickAt(*grid, centre(1, 1)));
    // Shift-click extends the block from the active cell.
    sheet().setActiveCell(1, 1);
    ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, grid->clientToScreen(centre(2, 2)), ui::withShift);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, grid->clientToScreen(centre(2, 2)), ui::withShift);
    ASSERT_TRUE(driver.pressKey(ui::Key('C'), ui::withCtrl));
    EXPECT_EQ(ui::desktop().clipboardText(), "a\tb\r\nc\td\r\n");
    ASSERT_TRUE(driver.clickAt(*grid, centre(3, 4)));
    ASSERT_TRUE(driver.pressKey(ui::Key('V'), ui::withCtrl));
    EXPECT_EQ(sheet().data(3, 4), "a");
    EXPECT_EQ(sheet().data(4, 5), "d");
    EXPECT_TRUE(sheet().getBool(option::Changed));
}

TEST_F(SpreadControl, HeaderAndRightClicksAreToldToTheParent) {
    ASSERT_TRUE(driver.clickAt(*grid, centre(3, 0)));
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    ASSERT_TRUE(sheet().selectBlock(c1, r1, c2, r2));
    EXPECT_EQ(c1, 3);
    EXPECT_EQ(r1, -1) << "the whole column";
    ASSERT_TRUE(driver.clickAt(*grid, centre(2, 5), ui::MouseButton::right));
    EXPECT_EQ(active(), std::make_pair(2, 5));
    EXPECT_EQ(host.codes[0], notify::HeaderClick);
    EXPECT_EQ(host.codes[1], notify::RightClick);
}

TEST_F(SpreadControl, ComboCellsChooseFromTheirItemList) {
    sheet().setCellTypeRange(3, 1, 3, 6, CellType::comboBox(0, "bolt\tnut\twasher"));
    sheet().setValue(3, 2, "0");
    std::vector<std::string> shown;
    driver.onPopupMenu([&](const ui::PopupMenu& menu) {
        for (const auto& item : menu.items()) shown.push_back(item.text);
        return 3;  // the third item
    });
    ui::Rect cell = grid->cellRect(3, 2);
    ASSERT_TRUE(driver.clickAt(*grid, {cell.right - 4, cell.center().y}));
    EXPECT_EQ(shown, (std::vector<std::string>{"bolt", "nut", "washer"}));
    EXPECT_EQ(sheet().value(3, 2), "2");
    EXPECT_EQ(sheet().data(3, 2), "washer");
    EXPECT_EQ(host.codes.back(), notify::Change);
    EXPECT_NE(std::find(host.codes.begin(), host.codes.end(), notify::ComboChange), host.codes.end());
    // A click on the text part only makes the cell active; F4 opens the list.
    host.codes.clear();
    ASSERT_TRUE(driver.clickAt(*grid, {cell.left + 4, grid->cellRect(3, 3).center().y}));
    EXPECT_EQ(host.codes, (std::vector<int>{notify::Click}));
    ASSERT_TRUE(driver.pressKey(ui::Key::f4));
    EXPECT_EQ(sheet().value(3, 3), "2");
}

// Colour of the pixel in the middle of a cell, a little off the text.
ui::Color pixelIn(const ui::Bitmap& bmp, const ui::Rect& r) { return bmp.pixel(r.right - 3, r.top + 3); }

TEST_F(SpreadControl, PaintShowsLocksSelectionAndCheckPictures) {
    sheet().setBool(option::LockColor, true);
    sheet().setLockColor(Color{0x00E6E6E6, 0});
    sheet().setLock(1, 1, true);
    sheet().setSelColor(Color{0x006A240A, 0xFFFFFF});
    sheet().setSelectBlock(2, 2, 3, 3);
    const PictureHandle ticked =
        sheet().addPicture(std::make_shared<const BitmapPicture>(ui::Bitmap(13, 13, ui::Color::fromRgb(0x00FF00))));
    sheet().setCellType(4, 4, CellType::checkBox(768, "", 6, 0, ticked));
    sheet().setData(4, 4, "1");
    ui::Bitmap shot = ui::renderWindow(*grid);
    EXPECT_EQ(pixelIn(shot, grid->cellRect(1, 1)).rgb(), 0xE6E6E6u);
    EXPECT_EQ(pixelIn(shot, grid->cellRect(3, 3)).rgb(), 0x0A246Au) << "selection colour, red 10 green 36 blue 106";
    EXPECT_EQ(pixelIn(shot, grid->cellRect(1, 3)).rgb(), 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(grid->cellRect(4, 4).center().x, grid->cellRect(4, 4).center().y).rgb(), 0x00FF00u);
}

TEST_F(SpreadControl, AutoSizeVisibleFitsTheWantedColumnsAndRows) {
    sheet().setMaxCols(8);
    sheet().setMaxRows(10);
    sheet().setColWidthInPixels(2, 100);
    ASSERT_TRUE(grid->setAutoSizeVisible(4, 5));
    EXPECT_EQ(grid->visibleCols(), 4);
    EXPECT_EQ(grid->visibleRows(), 5);
    EXPECT_EQ(grid->clientRect().width(), 40 + 64 + 100 + 64 + 64);
    EXPECT_EQ(grid->clientRect().height(), 20 * 6);
    EXPECT_FALSE(grid->setAutoSizeVisible(0, 5));
}

TEST_F(SpreadControl, PaintingTouchesOnlyTheCellsInView) {
    sheet().setMaxRows(100);
    ui::renderWindow(*grid);
    int small = grid->lastPaintedCells();
    EXPECT_GT(small, 0);
    sheet().setMaxRows(100000);
    sheet().setMaxCols(10000);
    ui::renderWindow(*grid);
    int huge = grid->lastPaintedCells();
    int inView = (grid->visibleRows() + 1) * (grid->visibleCols() + 1);
    EXPECT_EQ(huge, inView);
    EXPECT_LE(huge, 400);
    // Scrolled to the end, still the same number.
    grid->showCell(10000, 100000);
    ui::renderWindow(*grid);
    EXPECT_LE(grid->lastPaintedCells(), 400);
}

}  // namespace
}  // namespace spread
