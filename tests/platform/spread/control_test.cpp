// The grid control driven as a person uses it: clicks, keys, typing, the
// clipboard, and what the parent is told; and what a paint touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "spread/control.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"
#include "ui/testing/message_log.h"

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
    std::vector<ui::Size> sizes;
    // "col,row on|off user|program" per switch of a box.
    std::vector<std::string> switches;
protected:
    void onCheckBoxSwitched(int col, int row, bool checked, SwitchedBy by) override {
        switches.push_back(std::to_string(col) + "," + std::to_string(row) + (checked ? " on" : " off") +
                           (by == SwitchedBy::user ? " user" : " program"));
    }
    void onSize(ui::Size size) override {
        sizes.push_back(size);
        GridWindow::onSize(size);
    }
    int64_t onMessage(const ui::Message& m) override {
        if (m.code == kEditOpenMessage || m.code == kEditCloseMessage) editMessages.push_back(m.code);
        return GridWindow::onMessage(m);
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

// The control hears of every switch of a box, whatever made it; the parent
// only of the user's. Writes that leave a box as it was are not switches,
// nor are writes into cells of other types.
TEST_F(SpreadControl, EverySwitchOfABoxReachesTheControlItself) {
    sheet().setCellTypeRange(2, 1, 2, 6, CellType::checkBox(768, "", 6, 0, 0));
    sheet().setData(2, 1, "1");                 // program: off -> on
    sheet().setData(2, 1, "1");                 // already on: nothing
    sheet().setValue(2, 2, "7");                // a number other than 0 reads as on
    sheet().setData(3, 1, "1");                 // not a box
    sheet().pasteText(2, 3, "1\r\n1\r\n0\r\n");  // rows 3 and 4 on, row 5 stays off
    sheet().clearRange(2, 1, 2, 2);             // both on boxes go off
    ASSERT_TRUE(driver.clickAt(*grid, centre(2, 6)));
    EXPECT_EQ(grid->switches, (std::vector<std::string>{"2,1 on program", "2,2 on program", "2,3 on program",
                                                        "2,4 on program", "2,1 off program", "2,2 off program",
                                                        "2,6 on user"}));
    EXPECT_EQ(host.codes, (std::vector<int>{notify::Checked, notify::Click}));
    // A loaded file keeps the control listening.
    ASSERT_TRUE(sheet().loadFromText(sheet().saveToText()));
    grid->switches.clear();
    sheet().setData(2, 6, "0");
    EXPECT_EQ(grid->switches, (std::vector<std::string>{"2,6 off program"}));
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


// ---- Scroll bars --------------------------------------------------------------------------

// Pixels of a bar's colours (its track and its buttons' and thumb's face)
// down the middle of the vertical bar's place and along the horizontal
// one's, in a 400 x 300 grid; cells there are white or grid-line grey.
int barPixels(const ui::Bitmap& shot, bool vertical) {
    auto isBar = [](ui::Color c) { return c.rgb() == 0xEAE8E3u || c.rgb() == 0xD4D0C8u; };
    int n = 0;
    if (vertical)
        for (int y = 0; y < shot.height(); ++y) n += isBar(shot.pixel(shot.width() - 8, y));
    else
        for (int x = 0; x < shot.width(); ++x) n += isBar(shot.pixel(x, shot.height() - 8));
    return n;
}

TEST_F(SpreadControl, ScrollBarsShowAsTheOptionsSayAndNeverCoverACell) {
    // Option 11 the vertical bar, 10 the horizontal one, 22 only when
    // needed. The grid is 400 x 300: a title row of 20 and rows of 20, so 14
    // rows fit below the titles; a title column of 40 and columns of 64.
    // The first column is 64 wide unless a case says otherwise.
    struct Case { const char* what; bool v, h, whenNeeded; int rows, cols, firstWidth; bool showV, showH; };
    const Case cases[] = {
        {"both on, always: shown with nothing to scroll", true, true, false, 6, 4, 64, true, true},
        {"when needed, everything fits: none", true, true, true, 6, 4, 64, false, false},
        {"when needed, 14 rows fill the height exactly: none", true, true, true, 14, 4, 64, false, false},
        {"when needed, 15 rows: the vertical bar", true, true, true, 15, 4, 64, true, false},
        {"when needed, many columns: the horizontal bar", true, true, true, 6, 20, 64, false, true},
        {"when needed, the horizontal bar takes the room of the 14th row", true, true, true, 14, 20, 64, true, true},
        {"columns of 390 fit into 400 but not beside the vertical bar", true, true, true, 15, 5, 94, true, true},
        {"the same columns without the rows to scroll: none", true, true, true, 6, 5, 94, false, false},
        {"both off: never, however much there is", false, false, false, 1000, 100, 64, false, false},
        {"vertical off, horizontal when needed", false, true, true, 1000, 4, 64, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet().setBool(option::VScrollBar, c.v);
        sheet().setBool(option::HScrollBar, c.h);
        sheet().setBool(option::ScrollBarsWhenNeeded, c.whenNeeded);
        sheet().setMaxRows(c.rows);
        sheet().setMaxCols(c.cols);
        sheet().setColWidthInPixels(1, c.firstWidth);
        EXPECT_EQ(grid->hasVerticalBar(), c.showV);
        EXPECT_EQ(grid->hasHorizontalBar(), c.showH);
        // The bars lie beside the client area: the cells' area shrinks.
        EXPECT_EQ(grid->clientRect().width(), 400 - (c.showV ? 16 : 0));
        EXPECT_EQ(grid->clientRect().height(), 300 - (c.showH ? 16 : 0));
        ui::Bitmap shot = ui::renderWindow(*grid);
        EXPECT_EQ(barPixels(shot, true) > 200, c.showV);
        EXPECT_EQ(barPixels(shot, false) > 200, c.showH);
        // The last row and column scrolled into view end inside the client
        // area, not under a bar.
        grid->showCell(c.cols, c.rows);
        ui::Rect last = grid->cellRect(c.cols, c.rows);
        ASSERT_FALSE(last.isEmpty());
        EXPECT_LE(last.right, grid->clientRect().right);
        EXPECT_LE(last.bottom, grid->clientRect().bottom);
        grid->scrollTo(1, 1);
    }
}

TEST_F(SpreadControl, ArrowsTrackThumbAndWheelScrollTheRowsAndKeysBringTheActiveCellIntoView) {
    sheet().setMaxRows(100);
    sheet().setMaxCols(20);
    sheet().setActiveCell(2, 1);
    const ui::ScrollBar& v = grid->verticalBar();
    const ui::ScrollBar& h = grid->horizontalBar();
    int page = grid->visibleRows() - 1;
    // 13 rows fit wholly into 300 - 16 - 20 pixels: the range ends at row 88.
    const int lastTop = 100 - 13 + 1;
    struct Step { const char* what; std::function<bool()> act; int top, left; };
    const Step steps[] = {
        {"lower arrow: a row", [&] { return driver.clickAt(*grid, v.forwardArrow().center()); }, 2, 1},
        {"upper arrow: back", [&] { return driver.clickAt(*grid, v.backArrow().center()); }, 1, 1},
        {"upper arrow at the top: stays", [&] { return driver.clickAt(*grid, v.backArrow().center()); }, 1, 1},
        {"track below the thumb: a page",
         [&] { return driver.clickAt(*grid, {v.rect().center().x, v.thumb().bottom + 2}); }, 1 + page, 1},
        {"thumb dragged past the end: the last rows",
         [&] { return driver.drag(*grid, v.thumb().center(), {v.thumb().center().x, 2000}); }, lastTop, 1},
        {"thumb dragged to the top", [&] { return driver.drag(*grid, v.thumb().center(), {v.thumb().center().x, -50}); }, 1, 1},
        {"two notches down: six rows", [&] { return driver.wheel(*grid, -2); }, 7, 1},
        {"a hundred notches down: the last rows", [&] { return driver.wheel(*grid, -100); }, lastTop, 1},
        {"a notch up", [&] { return driver.wheel(*grid, 1); }, lastTop - 3, 1},
        {"right arrow: a column", [&] { return driver.clickAt(*grid, h.forwardArrow().center()); }, lastTop - 3, 2},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        ASSERT_TRUE(st.act());
        EXPECT_EQ(sheet().topRow(), st.top);
        EXPECT_EQ(sheet().leftCol(), st.left);
        EXPECT_EQ(grid->verticalBar().pos(), st.top - 1) << "the thumb shows where the view is";
        EXPECT_EQ(active(), std::make_pair(2, 1)) << "scrolling leaves the active cell";
        EXPECT_EQ(ui::desktop().capture(), nullptr) << "the bar lets the mouse go";
    }
    EXPECT_TRUE(host.codes.empty()) << "scrolling is no click on a cell";
    // The active cell scrolled out of view comes back with the first key
    // that moves it, and the thumb follows.
    grid->setFocus();
    ASSERT_TRUE(driver.pressKey(ui::Key::down));
    EXPECT_EQ(active(), std::make_pair(2, 2));
    EXPECT_FALSE(grid->cellRect(2, 2).isEmpty());
    EXPECT_EQ(sheet().topRow(), 2);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(driver.pressKey(ui::Key::down));
    EXPECT_EQ(active(), std::make_pair(2, 42));
    ui::Rect cell = grid->cellRect(2, 42);
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_LE(cell.bottom, grid->clientRect().bottom);
    EXPECT_EQ(grid->verticalBar().pos(), sheet().topRow() - 1);
    EXPECT_EQ(sheet().topRow(), 42 - 13 + 1);
    // With Shift the wheel scrolls the columns.
    int top = sheet().topRow(), left = sheet().leftCol();
    ASSERT_TRUE(ui::desktop().wheelInput(grid->clientToScreen(ui::Point{100, 100}), -1, ui::withShift));
    EXPECT_EQ(sheet().leftCol(), left + 3);
    EXPECT_EQ(sheet().topRow(), top);
    EXPECT_EQ(grid->horizontalBar().pos(), left + 2);
}

TEST_F(SpreadControl, AnArrowOrTheTrackHeldDownRepeatsWhileThePointerStaysOnIt) {
    sheet().setMaxRows(100);
    const ui::ScrollBar& v = grid->verticalBar();
    auto at = [&](ui::Point client) { return grid->clientToScreen(client); };
    ui::Point arrow = v.forwardArrow().center();
    auto& d = ui::desktop();
    d.mouseInput(ui::MouseAction::down, ui::MouseButton::left, at(arrow), ui::noModifiers);
    EXPECT_EQ(sheet().topRow(), 2) << "the press itself";
    // clock advanced by, where the top row is then
    driver.advanceClock(ui::ScrollBar::kRepeatDelayMs - 1);
    EXPECT_EQ(sheet().topRow(), 2) << "not before the delay";
    driver.advanceClock(1);
    EXPECT_EQ(sheet().topRow(), 3);
    driver.advanceClock(3 * ui::ScrollBar::kRepeatMs);
    EXPECT_EQ(sheet().topRow(), 6);
    // Off the arrow it pauses; back on it, it goes on.
    d.mouseInput(ui::MouseAction::move, ui::MouseButton::left, at({100, 100}), ui::noModifiers);
    driver.advanceClock(4 * ui::ScrollBar::kRepeatMs);
    EXPECT_EQ(sheet().topRow(), 6);
    d.mouseInput(ui::MouseAction::move, ui::MouseButton::left, at(arrow), ui::noModifiers);
    driver.advanceClock(ui::ScrollBar::kRepeatMs);
    EXPECT_EQ(sheet().topRow(), 7);
    d.mouseInput(ui::MouseAction::up, ui::MouseButton::left, at(arrow), ui::noModifiers);
    driver.advanceClock(10 * ui::ScrollBar::kRepeatMs);
    EXPECT_EQ(sheet().topRow(), 7) << "released, it stops";
    // The track pages until the thumb reaches the pointer, then stops.
    ui::Point low{v.rect().center().x, v.rect().bottom - 20};
    d.mouseInput(ui::MouseAction::down, ui::MouseButton::left, at(low), ui::noModifiers);
    driver.advanceClock(ui::ScrollBar::kRepeatDelayMs + 40 * ui::ScrollBar::kRepeatMs);
    int stopped = sheet().topRow();
    EXPECT_GT(stopped, 7 + grid->visibleRows());
    EXPECT_TRUE(grid->verticalBar().thumb().contains(low)) << "the thumb under the pointer";
    d.mouseInput(ui::MouseAction::up, ui::MouseButton::left, at(low), ui::noModifiers);
    EXPECT_EQ(ui::desktop().capture(), nullptr);
}

TEST_F(SpreadControl, ABarThatComesOrGoesTellsTheGridItsNewClientSize) {
    sheet().setBool(option::ScrollBarsWhenNeeded, true);
    ui::renderWindow(*grid);
    grid->sizes.clear();
    ui::renderWindow(*grid);
    EXPECT_TRUE(grid->sizes.empty()) << "nothing changed, nothing told";
    // More rows than fit: the vertical bar comes, the width shrinks, and
    // the grid hears it before the cells are painted.
    sheet().setMaxRows(100);
    ui::renderWindow(*grid);
    EXPECT_EQ(grid->sizes, (std::vector<ui::Size>{{384, 300}}));
    // The rows go again, and so does the bar; a view scrolled down comes back.
    grid->showCell(1, 100);
    ASSERT_GT(sheet().topRow(), 1);
    sheet().setMaxRows(3);
    grid->sizes.clear();
    ui::renderWindow(*grid);
    EXPECT_EQ(grid->sizes, (std::vector<ui::Size>{{400, 300}}));
    EXPECT_EQ(sheet().topRow(), 1);
}

TEST_F(SpreadControl, AutoSizeVisibleCountsTheBarsTheWantedAreaNeeds) {
    sheet().setBool(option::ScrollBarsWhenNeeded, true);
    sheet().setMaxCols(8);
    sheet().setMaxRows(10);
    ASSERT_TRUE(grid->setAutoSizeVisible(3, 4));
    EXPECT_EQ(grid->visibleCols(), 3);
    EXPECT_EQ(grid->visibleRows(), 4);
    EXPECT_TRUE(grid->hasVerticalBar());
    EXPECT_TRUE(grid->hasHorizontalBar());
    EXPECT_EQ(grid->rect().width(), 40 + 3 * 64 + 16);
    EXPECT_EQ(grid->rect().height(), 20 * 5 + 16);
}

// ---- The active cell and typing ---------------------------------------------------------

// A dialog with an edit before the grid, and OK and Cancel.
class GridInDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ui::registerWindowClass("TestGrid", [] { return std::make_unique<RecordingGrid>(); });
        ui::DialogTemplate t;
        t.caption = "Grid";
        t.rect = {0, 0, 260, 160};
        t.style = ui::style::caption | ui::style::visible;
        t.addControl(10, "Edit", "", {5, 5, 100, 12}, ui::style::tabStop);
        t.addControl(100, "TestGrid", "", {5, 20, 250, 110}, ui::style::tabStop);
        t.addControl(ui::id::ok, "Button", "OK", {150, 140, 50, 14}, ui::style::button::defPushButton | ui::style::tabStop);
        t.addControl(ui::id::cancel, "Button", "Cancel", {205, 140, 50, 14}, ui::style::tabStop);
        ASSERT_TRUE(dialog.createModeless(t));
        grid = dialog.itemAs<RecordingGrid>(100);
        ASSERT_NE(grid, nullptr);
        grid->sheet().setMaxCols(4);
        grid->sheet().setMaxRows(30);
    }
    void TearDown() override { ui::desktop().reset(); }
    Sheet& sheet() { return grid->sheet(); }
    std::pair<int, int> active() {
        int c = 0, r = 0;
        sheet().activeCell(c, r);
        return {c, r};
    }
    ui::testing::Driver driver;
    ui::Dialog dialog;
    RecordingGrid* grid = nullptr;
};

TEST_F(GridInDialog, TabbingInMarksTheFirstFreeCellAndTypingEditsItWhileEscapeCancelsOnlyTheEdit) {
    sheet().setLock(1, 1, true);
    sheet().setData(2, 1, "old");
    ASSERT_EQ(ui::desktop().focus(), dialog.item(10));
    ui::testing::MessageLog log;
    log.watch(*grid, "grid");
    log.watch(dialog, "dlg");
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(active(), std::make_pair(2, 1)) << "the locked first cell is passed over";
    // The active cell carries the heavy black frame of a focused grid.
    ui::Rect cell = grid->cellRect(2, 1);
    ui::Bitmap shot = ui::renderWindow(*grid);
    ui::Rect in = grid->nonClientInsets();
    EXPECT_EQ(shot.pixel(in.left + cell.left, in.top + cell.center().y).rgb(), 0x000000u);
    EXPECT_EQ(shot.pixel(in.left + cell.left + 1, in.top + cell.center().y).rgb(), 0x000000u);

    // A typed character opens the editor holding that character alone.
    ASSERT_TRUE(driver.type("7"));
    ASSERT_TRUE(sheet().editMode());
    EXPECT_EQ(sheet().editText(), "7");
    // Escape closes the editor, not the dialog; the cell keeps its text.
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_FALSE(sheet().editMode());
    EXPECT_EQ(sheet().data(2, 1), "old");
    EXPECT_TRUE(dialog.isLive());
    // Typed again and committed with Enter, the cell holds the new text;
    // the dialog still stays open.
    ASSERT_TRUE(driver.type("8"));
    ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    EXPECT_EQ(sheet().data(2, 1), "8");
    EXPECT_TRUE(dialog.isLive());
    EXPECT_TRUE(ui::testing::matchesSequence(log.lines(), {
        "dlg command 10 editKillFocus",
        "grid setFocus",
        "grid keyUp tab",
        "grid keyDown 7",
        "grid char '7'",
        "grid 0x517 2 1",
        "grid keyUp 7",
        "grid keyDown escape",
        "grid 0x521 2 1",
        "grid keyUp escape",
        "grid keyDown 8",
        "grid char '8'",
        "grid 0x517 2 1",
        "grid keyUp 8",
        "grid keyDown enter",
        "grid 0x521 2 1",
        "dlg command 100 54",
        "grid char 13",
        "grid keyUp enter",
    }));
    // With no edit open, Escape is the dialog's: it cancels.
    log.clear();
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "dlg command 2 buttonClicked"), log.lines().end());
}

TEST_F(GridInDialog, TypingIntoALockedCellOrOneUnderALockedSpanOpensNoEditor) {
    sheet().setLock(1, 1, true);
    sheet().addSpan(2, 3, 2, 1);
    sheet().setLock(2, 3, true);
    grid->setFocus();
    // cell made active, whether typing opens its editor
    struct Case { int col, row; bool edits; };
    const Case cases[] = {{1, 1, false}, {3, 3, false}, {4, 3, true}, {1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        sheet().setActiveCell(c.col, c.row);
        ASSERT_TRUE(driver.type("q"));
        EXPECT_EQ(sheet().editMode(), c.edits);
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
        EXPECT_EQ(sheet().data(c.col, c.row), "");
    }
    EXPECT_EQ(grid->editMessages.size(), 4u) << "open and close for the two free cells only";
}

TEST_F(GridInDialog, TypingIntoACellScrolledOutOfViewBringsItBack) {
    grid->setFocus();
    sheet().setActiveCell(1, 2);
    grid->scrollTo(1, 20);
    ASSERT_TRUE(grid->cellRect(1, 2).isEmpty());
    ASSERT_TRUE(driver.type("z"));
    EXPECT_TRUE(sheet().editMode());
    EXPECT_FALSE(grid->cellRect(1, 2).isEmpty());
}

// ---- Column sizing ----------------------------------------------------------------------

TEST_F(SpreadControl, DraggingAColumnBorderResizesItAndADoubleClickFitsItsText) {
    sheet().setBool(option::UserResize, true);
    // The border between columns 1 and 2 lies at 40 + 64 in the title row.
    const ui::Point border{104, 10};
    ASSERT_TRUE(driver.drag(*grid, {70, 10}, {75, 10}));
    host.codes.clear();
    // Hovering over the border shows the sizing cursor; off it, the arrow.
    ui::desktop().mouseInput(ui::MouseAction::move, ui::MouseButton::left, grid->clientToScreen(border), ui::noModifiers);
    EXPECT_EQ(ui::desktop().cursor(), ui::Cursor::sizeWE);
    ui::desktop().mouseInput(ui::MouseAction::move, ui::MouseButton::left, grid->clientToScreen(ui::Point{70, 10}), ui::noModifiers);
    EXPECT_EQ(ui::desktop().cursor(), ui::Cursor::arrow);
    // A drag from the border by 30 pixels widens column 1 by as much; it is
    // no click on the title.
    ASSERT_TRUE(driver.drag(*grid, {border.x + 1, 10}, {border.x + 31, 10}));
    EXPECT_EQ(sheet().colWidthInPixels(1), 94);
    EXPECT_EQ(sheet().colWidthInPixels(2), 64);
    EXPECT_TRUE(host.codes.empty());
    // Dragged to the left past the column's start it ends at no width, not below.
    ASSERT_TRUE(driver.drag(*grid, {134, 10}, {0, 10}));
    EXPECT_EQ(sheet().colWidthInPixels(1), 0);
    sheet().setColWidthInPixels(1, 64);
    // The title column's border sizes the title column.
    ASSERT_TRUE(driver.drag(*grid, {40, 10}, {60, 10}));
    EXPECT_EQ(sheet().colWidthInPixels(kHeader), 60);
    sheet().setColWidthInPixels(kHeader, 40);

    // A double click on the border of column 2 fits it to its widest text.
    sheet().setData(2, 5, "A text a good deal wider than the column");
    sheet().setData(2, 6, "short");
    double units = 0, h = 0;
    ASSERT_TRUE(sheet().maxTextCellSize(2, 5, units, h));
    int wanted = Sheet::colUnitsToPixels(units);
    ASSERT_GT(wanted, 64);
    ui::Point second = grid->clientToScreen(ui::Point{40 + 64 + 64, 10});
    ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, second, ui::noModifiers);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, second, ui::noModifiers);
    ui::desktop().mouseInput(ui::MouseAction::doubleClick, ui::MouseButton::left, second, ui::noModifiers);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, second, ui::noModifiers);
    EXPECT_EQ(sheet().colWidthInPixels(2), wanted);
    EXPECT_EQ(sheet().colWidthInPixels(1), 64);
    EXPECT_EQ(ui::desktop().capture(), nullptr);
}

TEST_F(SpreadControl, WithoutTheResizeOptionABorderIsJustATitle) {
    ASSERT_FALSE(sheet().getBool(option::UserResize));
    ui::desktop().mouseInput(ui::MouseAction::move, ui::MouseButton::left, grid->clientToScreen(ui::Point{104, 10}), ui::noModifiers);
    EXPECT_NE(ui::desktop().cursor(), ui::Cursor::sizeWE);
    ASSERT_TRUE(driver.drag(*grid, {103, 10}, {140, 10}));
    EXPECT_EQ(sheet().colWidthInPixels(1), 64);
    EXPECT_EQ(host.codes, (std::vector<int>{notify::HeaderClick})) << "a press on the title of column 1";
}

TEST_F(SpreadControl, PaintingAHugeGridWithBarsShownWhenNeededTouchesOnlyTheCellsInView) {
    sheet().setBool(option::ScrollBarsWhenNeeded, true);
    sheet().setMaxRows(kMaxRows);
    sheet().setMaxCols(kMaxCols);
    ui::renderWindow(*grid);
    int inView = (grid->visibleRows() + 1) * (grid->visibleCols() + 1);
    EXPECT_EQ(grid->lastPaintedCells(), inView);
    EXPECT_TRUE(grid->hasVerticalBar());
    EXPECT_TRUE(grid->hasHorizontalBar());
    // Dragged to the end of both bars, the last cell is in view and the
    // paint still touches only what shows.
    const ui::ScrollBar& v = grid->verticalBar();
    ASSERT_TRUE(driver.drag(*grid, v.thumb().center(), {v.thumb().center().x, 5000}));
    const ui::ScrollBar& h = grid->horizontalBar();
    ASSERT_TRUE(driver.drag(*grid, h.thumb().center(), {5000, h.thumb().center().y}));
    EXPECT_FALSE(grid->cellRect(kMaxCols, kMaxRows).isEmpty());
    ui::renderWindow(*grid);
    EXPECT_LE(grid->lastPaintedCells(), inView);
}

// A grid shows content when a cell under its headers holds a text or a
// formula; titles alone, or a cell beyond the counts, leave it empty.
TEST_F(SpreadControl, AGridShowsContentOnlyWithAFilledCell) {
    EXPECT_FALSE(grid->showsContent());
    sheet().setData(2, 0, "Length");
    sheet().setData(0, 3, "Row 3");
    EXPECT_FALSE(grid->showsContent());
    sheet().setFormula(4, 6, "=1+2");
    EXPECT_TRUE(grid->showsContent());
    sheet().setFormula(4, 6, "");
    EXPECT_FALSE(grid->showsContent());
    sheet().setData(3, 5, "300");
    EXPECT_TRUE(grid->showsContent());
    sheet().setMaxRows(4);
    EXPECT_FALSE(grid->showsContent());
}

}  // namespace
}  // namespace spread

