// Pop-up windows and the controls' newer behaviour: open combo lists,
// tooltips, message boxes, file dialogs and menus as real windows driven by
// mouse and keys; multiple selection, edit scrolling and line keys, a vetoed
// tab change, the mouse wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/files/files.h"
#include "ui/desktop.h"
#include "ui/testing/driver.h"
#include "ui/windowed_dialogs.h"
#include "tests/support/temp_drive.h"

namespace {

using ui::Rect;
using ui::Window;
using ui::testing::Driver;
namespace st = ui::style;

// A dialog of run-time controls, each given as class, style and rectangle in
// dialog units; ids count from 10.
struct Controls {
    // Every test here declares its Driver before this dialog, so the dialog and its controls are
    // destroyed while the driver still exists.
    ui::Dialog dialog;
    // The order of the list matters twice: it fixes the ids (first entry 10, second 11) and the
    // stacking, as an earlier control lies on top of a later one.
    explicit Controls(std::vector<std::tuple<const char*, uint64_t, Rect>> list) {
        ui::DialogTemplate t;
        t.caption = "Controls";
        t.rect = {0, 0, 200, 140};
        t.style = st::caption | st::visible;
        int id = 10;
        for (auto& [cls, style, r] : list) {
            ui::ControlTemplate c;
            c.id = id++;
            c.className = cls;
            c.rect = r;
            // The style passed in is added to visible and tabStop, so a test can't use this helper
            // for a hidden control or one that Tab skips.
            c.style = st::visible | st::tabStop | style;
            t.controls.push_back(c);
        }
        // Modeless creation returns at once, which lets the test body go on and send input to the
        // live dialog.
        dialog.createModeless(t);
    }
    template <class T>
    T& at(int id) {
        // The result is dereferenced unchecked: the id must come from the list given to the
        // constructor, and T must fit the control's class. Window serves where no control-specific
        // call is needed.
        return *dialog.itemAs<T>(id);
    }
};

// Records the notifications a dialog gets, as "id:code".
struct Notes : ui::Dialog {
    // Grows until the test clears it. A test that compares the whole list clears it first, or
    // notifications from filling the controls could be counted too.
    std::vector<std::string> seen;
    int vetoTab = -1;  // a tab control id whose changes are refused
    // The note is taken before anything else, so a change that is then refused still shows up in
    // the list. The base handler runs in every case, vetoed or not.
    void onCommand(int id, int code, Window* source) override {
        seen.push_back(std::to_string(id) + ":" + std::to_string(code));
        // The refusal has to be made from inside this call: the tab control asks, and reads the
        // answer once the handler has returned. The cast guards against a source that is not a tab
        // control.
        if (id == vetoTab && code == ui::notify::tabSelChanging)
            if (auto* t = dynamic_cast<ui::TabControl*>(source)) t->vetoSelChange();
        ui::Dialog::onCommand(id, code, source);
    }
};

// --- Combo box lists --------------------------------------------------------------------------

TEST(UiPopup, AComboListOpensAsItsOwnWindowAndAClickInItChooses) {
    Driver driver;
    // The edit, id 11, lies at y 40, inside the combo's rectangle of y 10 to 70. That taller
    // rectangle includes the room for the dropped list.
    Controls c({{"ComboBox", st::combo::dropDownList, Rect::fromSize(10, 10, 80, 60)},
                {"Edit", 0, Rect::fromSize(10, 40, 80, 12)}});
    auto& combo = c.at<ui::ComboBox>(10);
    // Without a sort style the strings keep this order, so Red is 0, Green 1 and Blue 2, as the
    // selection checks below expect.
    for (const char* s : {"Red", "Green", "Blue"}) combo.addString(s);
    ASSERT_TRUE(driver.click(combo));
    ASSERT_TRUE(combo.isDroppedDown());
    // This pointer is used again after the list has closed, so closing must hide the window and
    // not destroy it.
    Window* list = combo.droppedList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->parent(), nullptr) << "a top-level pop-up, not a child";
    EXPECT_EQ(list->windowRect().top, combo.windowRect().bottom) << "opens just below the combo";
    EXPECT_EQ(ui::desktop().activeWindow(), &c.dialog) << "the pop-up is never activated";
    // A click on the third entry, through the desktop's mouse path.
    int h = static_cast<ui::ComboListWindow*>(list)->itemHeight();
    // Row i starts at i * h, and half a row more hits its middle. With h = 16 the click is at y =
    // 40, inside row 2, which covers 32 to 47.
    ASSERT_TRUE(driver.clickAt(*list, {10, 2 * h + h / 2}));
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo.curSel(), 2);
    EXPECT_EQ(combo.text(), "Blue");
    // Since the pop-up is not activated, the focus has to be on the combo once the choice is made,
    // ready for further keys.
    EXPECT_TRUE(combo.hasFocus());
}

TEST(UiPopup, AComboListClosesOnAClickElsewhereOrEscapeWithoutClosingTheDialog) {
    Driver driver;
    // Here the edit starts at y 90, below the combo's rectangle that ends at 70, so the click on
    // it is truly outside the combo and its list.
    Controls c({{"ComboBox", st::combo::dropDownList, Rect::fromSize(10, 10, 80, 60)},
                {"Edit", 0, Rect::fromSize(10, 90, 80, 12)}});
    auto& combo = c.at<ui::ComboBox>(10);
    for (const char* s : {"Red", "Green"}) combo.addString(s);
    // Gives both halves of the test a known start: the outside click must leave 0 in place, and
    // the later Down must go from 0 to 1.
    combo.setCurSel(0);
    ASSERT_TRUE(driver.click(combo));
    ASSERT_TRUE(combo.isDroppedDown());
    // The press outside goes to the list, which holds the mouse, and closes it.
    Window& edit = c.at<Window>(11);
    // Sent straight to the desktop in screen coordinates, because the press is meant to land on
    // the list that holds the mouse and not on the edit under the pointer.
    ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left,
                             edit.clientToScreen(edit.clientRect().center()), ui::noModifiers);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left,
                             edit.clientToScreen(edit.clientRect().center()), ui::noModifiers);
    // Closing this way is a cancel as far as the mouse goes: no entry under the pointer is taken,
    // and the old selection stands.
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_EQ(combo.curSel(), 0);
    // Escape closes an open list; the dialog stays.
    combo.setFocus();
    // F4 opens the list from the keyboard. It goes to the focused window, so the focus must be put
    // on the combo first.
    ASSERT_TRUE(driver.pressKey(ui::Key::f4));
    ASSERT_TRUE(combo.isDroppedDown());
    ASSERT_TRUE(driver.pressKey(ui::Key::down));
    // The open list uses up this Escape. If it went on to the dialog, it would be taken as Cancel
    // and end it, which the next checks would show.
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_TRUE(c.dialog.isLive());
    EXPECT_FALSE(c.dialog.hasEnded());
    // Escape does not bring back the entry selected when the list opened; moving with the arrows
    // counts at once.
    EXPECT_EQ(combo.curSel(), 1) << "Down moved the selection while open";
}

// --- Tooltips -----------------------------------------------------------------------------------------

TEST(UiPopup, ATooltipShowsAfterTheMouseRestsAndHidesWhenItLeaves) {
    Driver driver;
    // Only the first button gets a tip. The second is a place to move the pointer to that has
    // none.
    Controls c({{"Button", 0, Rect::fromSize(10, 10, 50, 14)}, {"Button", 0, Rect::fromSize(10, 40, 50, 14)}});
    ui::ToolTip tip;
    ASSERT_TRUE(tip.create(&c.dialog, 0, "", {}, 0));
    Window& tool = c.at<Window>(10);
    // The tip watches the tool from here on; one ToolTip window serves the tools added to it and
    // takes its text from the one it is showing for.
    tip.addTool(tool, "Explains the button");
    ASSERT_TRUE(driver.hover(tool));
    // The tests move the driver's clock by hand instead of sleeping. Half the delay must not be
    // enough; the full delay added next makes one and a half in all.
    driver.advanceClock(ui::ToolTip::kDelayMs / 2);
    EXPECT_FALSE(tip.isVisible()) << "not before the delay";
    driver.advanceClock(ui::ToolTip::kDelayMs);
    ASSERT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.shownTool(), &tool);
    EXPECT_EQ(tip.text(), "Explains the button");
    EXPECT_GT(tip.windowRect().top, tool.windowRect().top) << "below the pointer";
    // The tip lies over other windows without taking their mouse.
    Rect r = tip.windowRect();
    // Hit testing must pass through the tip to what lies below. Otherwise the tip would take the
    // pointer from its own tool, and clicks near the tool would be lost.
    EXPECT_NE(ui::desktop().windowAt(r.center()), &tip);
    // Entering another control is enough to hide the tip; no time has to pass.
    ASSERT_TRUE(driver.hover(c.at<Window>(11)));
    EXPECT_FALSE(tip.isVisible());
    // A press hides it too.
    ASSERT_TRUE(driver.hover(tool));
    // Twice the delay, so the tip is surely up again before the press is tried. The wait starts
    // afresh with the hover above.
    driver.advanceClock(2 * ui::ToolTip::kDelayMs);
    ASSERT_TRUE(tip.isVisible());
    ASSERT_TRUE(driver.click(tool));
    EXPECT_FALSE(tip.isVisible());
}

// --- Message boxes, file dialogs and menus as windows ------------------------------------------------

TEST(UiPopup, AWindowedMessageBoxIsAModalWindowAnsweredByItsButtons) {
    Driver driver;
    Controls c({{"Button", 0, Rect::fromSize(10, 10, 50, 14)}});
    // One row per way of answering; the result is the id that messageBox returns to its caller.
    struct Case {
        ui::MessageBoxButtons buttons;
        int press;      // button clicked, or 0 for Escape
        int expected;
    };
    // Clicking a button answers it; Escape answers Cancel where there is one
    // and OK in a box with only OK; Yes/No cannot be escaped (the handler
    // then presses No).
    const Case cases[] = {
        {ui::MessageBoxButtons::yesNoCancel, ui::id::no, ui::id::no},
        {ui::MessageBoxButtons::okCancel, 0, ui::id::cancel},
        {ui::MessageBoxButtons::ok, 0, ui::id::ok},
        {ui::MessageBoxButtons::yesNo, 0, ui::id::no},
    };
    // Each round opens a new box over the same dialog, so it also shows that the box before it
    // gave the owner back in a usable state.
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.buttons));
        // Proves that the handler ran. The checks inside it would otherwise be skipped in silence
        // if a box answered without being shown.
        bool seen = false;
        // Must be registered before messageBox is called, as that call does not return until the
        // box is answered; the driver runs this from within it. It is registered anew in each
        // round because it captures that round's k and seen by reference.
        driver.onCaption("Question", [&](Window& w) {
            seen = true;
            // One modal window and no more: a depth left over from the round before would show
            // here as 2.
            EXPECT_EQ(ui::desktop().modalDepth(), 1);
            EXPECT_FALSE(c.dialog.isEnabled()) << "the owner waits";
            if (k.press) {
                // Returns straight after the click so that no Escape is sent to a box that has
                // already been answered.
                driver.click(w, k.press);
                return;
            }
            driver.pressKey(ui::Key::escape);
            // Only the Yes/No box is still open here, since Escape has no answer to give in it.
            // Pressing No ends it; without this messageBox would not return. The hasEnded check
            // keeps the click away from boxes that Escape did end.
            if (auto* d = dynamic_cast<ui::Dialog*>(&w); d && !d->hasEnded()) driver.click(w, ui::id::no);
        });
        ui::MessageBoxRequest r;
        r.owner = &c.dialog;
        r.caption = "Question";
        r.text = "Go on?";
        r.buttons = k.buttons;
        r.icon = ui::MessageBoxIcon::question;
        // Built in each round, so no state of the dialog service is carried from one case to the
        // next.
        ui::WindowedDialogs windows;
        EXPECT_EQ(windows.messageBox(r), k.expected);
        EXPECT_TRUE(seen);
        // The owner must be enabled again by the time the call returns, or the user would be left
        // with a dialog that takes no input.
        EXPECT_TRUE(c.dialog.isEnabled());
    }
    EXPECT_TRUE(driver.failures().empty());
}

TEST(UiPopup, AWindowedFileDialogListsFoldersAndFilteredFilesAndChoosesOne) {
    Driver driver;
    namespace fs = std::filesystem;
    fs::path folder = test_support::makeTempFolder("ui_filedlg");
    ASSERT_FALSE(folder.empty());
    // The subfolder must exist before the loop below writes into it, as opening a file stream
    // creates the file but not its folder.
    fs::create_directories(folder / "sub");
    // Each stream is a temporary, closed at the end of its statement, so the files are complete on
    // disk before the dialog lists them. data.bin is there for the filter to hide.
    for (const char* name : {"notes.txt", "data.bin", "sub/inner.txt"}) std::ofstream(folder / name) << "x";
    ui::FileDialogRequest request;
    request.title = "Pick";
    // Pairs of description and pattern, split by bars and ended by two. The first pair is in force
    // when the dialog opens, so only *.txt files are listed.
    request.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*||";
    // The dialog works with names in the system's form, so the machine's path is converted on the
    // way in and the chosen one converted back below.
    request.initialFolder = files::toSystem(folder.string());
    request.fileMustExist = true;
    // Filled by the handler while the dialog is open and compared after it has closed, when the
    // list box itself may no longer be read.
    std::vector<std::string> firstList, innerList;
    driver.onCaption("Pick", [&](Window& w) {
        auto& list = *Driver::findAs<ui::ListBox>(w, ui::FileDialogWindow::kList);
        // Copied before anything is chosen, because opening the folder refills this same list box.
        for (int i = 0; i < list.count(); ++i) firstList.push_back(list.itemText(i));
        int sub = list.findStringExact("[sub]");
        // An ASSERT inside a lambda leaves the lambda alone, not the test; the checks after the
        // dialog still run.
        ASSERT_GE(sub, 0);
        // Enter on a folder in the list opens it instead of ending the dialog.
        ASSERT_TRUE(driver.choose(list, sub));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
        // The same list box now holds the subfolder's entries, which proves that Enter went into
        // the folder and that the dialog stayed open.
        for (int i = 0; i < list.count(); ++i) innerList.push_back(list.itemText(i));
        auto& name = *Driver::findAs<ui::Edit>(w, ui::FileDialogWindow::kName);
        name.setFocus();
        // From 0 to -1 selects the whole text, so what is typed next replaces any name already in
        // the field instead of joining it.
        name.setSelection(0, -1);
        driver.type("inner.txt");
        // Enter in the name field accepts the name, unlike Enter on a folder in the list. The bare
        // name is resolved against the folder now open, which is sub.
        driver.pressKey(ui::Key::enter);
    });
    ui::WindowedDialogs windows;
    bool chosen = windows.fileDialog(request);
    std::string native = files::toNative(request.fileName);
    // Removed before the first ASSERT on the result, so that a failed choice does not leave the
    // folder behind.
    fs::remove_all(folder);
    ASSERT_TRUE(chosen);
    // Only the last two parts of the path are compared, since the temporary folder above them
    // differs from run to run.
    EXPECT_EQ(fs::path(native).filename(), "inner.txt");
    EXPECT_EQ(fs::path(native).parent_path().filename(), "sub");
    // Folders first, then the files the filter lets through.
    EXPECT_EQ(firstList, (std::vector<std::string>{"[..]", "[sub]", "notes.txt"}));
    // [..] is listed here too, as the way back up, and comes before the file.
    EXPECT_EQ(innerList, (std::vector<std::string>{"[..]", "inner.txt"}));
    EXPECT_TRUE(driver.failures().empty());
}

// The windowed file dialog shows and takes names as the system writes them
// (Windows-1252); the files on the machine carry the same names in UTF-8.
TEST(UiPopup, AWindowedFileDialogNamesFilesInTheSystemsCodePage) {
    Driver driver;
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    fs::path folder = fs::temp_directory_path() / ("ui_filedlg_cp_" + std::to_string(::getpid()));
    // In UTF-8 the u with two dots is the two bytes C3 BC and the a with two dots C3 A4. In
    // Windows-1252 they are the single bytes FC and E4, which is what the dialog must show and
    // take.
    fs::create_directories(folder / "Gr\xC3\xBCn");
    std::ofstream(folder / "Gr\xC3\xBCn" / "L\xC3\xA4nge.txt") << "x";
    ui::FileDialogRequest request;
    request.title = "Pick";
    request.filter = "Text files (*.txt)|*.txt||";
    // Converted like the names inside it, so the whole path handed to the dialog is in one
    // encoding.
    request.initialFolder = files::toSystem(folder.string());
    request.fileMustExist = true;
    std::vector<std::string> firstList, innerList;
    driver.onCaption("Pick", [&](Window& w) {
        auto& list = *Driver::findAs<ui::ListBox>(w, ui::FileDialogWindow::kList);
        for (int i = 0; i < list.count(); ++i) firstList.push_back(list.itemText(i));
        // Found by its one-byte spelling. Had the dialog passed the UTF-8 bytes through, the entry
        // would have one more character and this search would give -1.
        int sub = list.findStringExact("[Gr\xFCn]");
        ASSERT_GE(sub, 0);
        ASSERT_TRUE(driver.choose(list, sub));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
        for (int i = 0; i < list.count(); ++i) innerList.push_back(list.itemText(i));
        auto& name = *Driver::findAs<ui::Edit>(w, ui::FileDialogWindow::kName);
        name.setFocus();
        name.setSelection(0, -1);
        // Typed in the system's code page; to find the file, as fileMustExist demands, the dialog
        // has to turn the name back into UTF-8.
        driver.type("L\xE4nge.txt");
        driver.pressKey(ui::Key::enter);
    });
    ui::WindowedDialogs windows;
    bool chosen = windows.fileDialog(request);
    fs::remove_all(folder);
    ASSERT_TRUE(chosen);
    // The answer is in the system's form throughout: Windows-1252 letters and backslashes, even
    // where the machine's own paths use slashes.
    EXPECT_EQ(request.fileName, files::toSystem(folder.string()) + "\\Gr\xFCn\\L\xE4nge.txt");
    EXPECT_EQ(firstList, (std::vector<std::string>{"[..]", "[Gr\xFCn]"}));
    EXPECT_EQ(innerList, (std::vector<std::string>{"[..]", "L\xE4nge.txt"}));
    EXPECT_TRUE(driver.failures().empty());
}

TEST(UiPopup, AWindowedMenuAnswersTheClickedItemAndSkipsDisabledOnes) {
    Driver driver;
    Controls c({{"Button", 0, Rect::fromSize(10, 10, 50, 14)}});
    ui::PopupMenu menu;
    // The ids 5, 6 and 7 are what popupMenu answers. An item with id 0 could not be told from
    // closing the menu without a choice.
    menu.append(5, "First");
    menu.append(6, "Disabled", ui::MenuItemState::disabled);
    menu.appendSeparator();
    menu.append(7, "Checked", ui::MenuItemState::checked);
    // Item height follows the font, so the click positions are worked out from it and not written
    // as fixed pixels.
    int h = ui::PopupMenu::itemHeight(c.dialog.font());
    struct Case {
        int y;  // client y of the click
        int expected;
    };
    // Rows start below this margin, and the separator has its own height. If the margin were 3, an
    // item 20 high and the separator 8, the three clicks would fall at 13, 33 and 3 + 40 + 8 + 10
    // = 61.
    int m = ui::PopupMenuWindow::kMargin;
    // The first item, the disabled one (nothing; the menu stays and a click
    // outside ends it), the item after the separator.
    const Case cases[] = {
        {m + h / 2, 5},
        {m + h + h / 2, 0},
        {m + 2 * h + ui::PopupMenu::separatorHeight() + h / 2, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.y);
        // A menu has no caption, so the handler is tied to the window class. As with the message
        // box, it must be in place before popupMenu, which waits for an answer.
        driver.onWindowClass("PopupMenu", [&](Window& w) {
            // The point given to popupMenu is in screen coordinates and becomes the window's top
            // left corner; there is room enough here for it not to be moved.
            EXPECT_EQ(w.windowRect().topLeft(), (ui::Point{40, 50}));
            // The pointer is brought over the item before the press, as a real mouse would arrive
            // there.
            ui::desktop().mouseInput(ui::MouseAction::move, ui::MouseButton::left, w.clientToScreen(ui::Point{10, k.y}), {});
            driver.clickAt(w, {10, k.y});
            auto* menuWindow = dynamic_cast<ui::PopupMenuWindow*>(&w);
            // Still open means the click fell on the disabled item. The press far outside then
            // ends the menu with 0; without it popupMenu would go on waiting.
            if (menuWindow && !menuWindow->done()) {
                ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, {1000, 700}, {});
                ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, {1000, 700}, {});
            }
        });
        ui::WindowedDialogs windows;
        // All three cases use one PopupMenu, so showing it must not change its items.
        EXPECT_EQ(windows.popupMenu(menu, &c.dialog, {40, 50}), k.expected);
    }
    EXPECT_TRUE(driver.failures().empty());
}

TEST(UiPopup, FileFiltersParseIntoDescriptionsAndPatterns) {
    std::vector<ui::FileFilter> f;
    // The double bar ends the list, so the text after it adds no third filter. Spaces around a
    // pattern, as in "*.txt; *.text", are not part of it.
    ASSERT_TRUE(ui::parseFileFilter("Text (*.txt)|*.txt; *.text|All files (*.*)|*.*||ignored|*.x", f));
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].description, "Text (*.txt)");
    EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.txt", "*.text"}));
    EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.*"}));
    // A description without patterns is dropped; a missing pattern part too.
    ASSERT_TRUE(ui::parseFileFilter("Empty||Lone", f));
    EXPECT_TRUE(f.empty());
    // False is kept for input over the length limit, which tells it apart from a short text that
    // merely holds nothing usable.
    EXPECT_FALSE(ui::parseFileFilter(std::string(100000, '|'), f)) << "too long";
    // Name, pattern, match: '*' and '?' and no case; "*.*" takes names without a dot.
    const std::tuple<const char*, const char*, bool> patterns[] = {
        {"Notes.TXT", "*.txt", true}, {"notes.txt.bak", "*.txt", false}, {"README", "*.*", true},
        {"a1.dat", "a?.dat", true},   {"a12.dat", "a?.dat", false},      {"plan.dwg", "*an*", true},
        {"", "*", true},              {"x", "", false},
    };
    // The pattern must cover the whole name: "notes.txt.bak" fails "*.txt" because of its tail.
    // '?' stands for exactly one character, so "a?.dat" takes a1 but not a12, while '*' may stand
    // for nothing.
    for (auto [name, pattern, match] : patterns) EXPECT_EQ(ui::matchesFilePattern(name, pattern), match) << name << " " << pattern;
}

// --- Newer control behaviour -------------------------------------------------------------------------

TEST(UiControlsMore, AMultiSelectListTogglesEntriesWithClicksAndSpace) {
    Driver driver;
    Controls c({{"ListBox", st::list::multipleSel, Rect::fromSize(10, 10, 80, 60)}});
    auto& list = c.at<ui::ListBox>(10);
    for (const char* s : {"A", "B", "C", "D"}) list.addString(s);
    int h = list.itemHeight();
    // Entries start 2 pixels below the top of the list, so entry i has its middle at 2 + i * h + h
    // / 2. With h = 16, entries 0 and 2 are clicked at y = 10 and 42.
    ASSERT_TRUE(driver.clickAt(list, {10, 2 + h / 2}));
    ASSERT_TRUE(driver.clickAt(list, {10, 2 + 2 * h + h / 2}));
    EXPECT_EQ(list.selItems(), (std::vector<int>{0, 2}));
    // No Ctrl is needed in this kind of list: a second plain click on a selected entry takes it
    // out and leaves the others alone. It also puts the caret back on entry 0.
    ASSERT_TRUE(driver.clickAt(list, {10, 2 + h / 2}));
    EXPECT_EQ(list.selItems(), (std::vector<int>{2}));
    // Arrows move the caret only; Space toggles the entry under it.
    ASSERT_TRUE(driver.pressKey(ui::Key::down));
    // In a multiple selection list curSel gives the caret, which need not be selected: here it is
    // 1 while only entry 2 is selected.
    EXPECT_EQ(list.curSel(), 1);
    EXPECT_EQ(list.selCount(), 1);
    ASSERT_TRUE(driver.pressKey(ui::Key::space));
    EXPECT_EQ(list.selItems(), (std::vector<int>{1, 2}));
    // Deleting an entry keeps the others' selection with them.
    ASSERT_TRUE(list.deleteString(0));
    // Entries 1 and 2 were selected; with entry 0 gone they have become 0 and 1. If selection were
    // kept by number, this would still read {1, 2}.
    EXPECT_EQ(list.selItems(), (std::vector<int>{0, 1}));
    // Index -1 means all entries at once.
    EXPECT_TRUE(list.setSel(-1, false));
    EXPECT_EQ(list.selCount(), 0);
}

// Extended selection, as the platform's list boxes have it. Each row is one
// user action on a list of six entries, then the selection, the caret, the
// anchor and whether the parent was told of a change.
TEST(UiControlsMore, AnExtendedSelectionListTakesRangesFromTheAnchorAndTogglesWithCtrl) {
    struct Step {
        const char* what;
        bool click;  // a click on entry `at`, else the key
        // Read only when click is true; for key rows it stays 0 and has no meaning.
        int at;
        ui::Key key;
        ui::Modifiers m;
        std::vector<int> selected;
        // The anchor is the fixed end of a Shift range and the caret the moving one; they are
        // checked apart because some actions move just one of them.
        int caret, anchor;
        bool told;
    };
    const ui::Modifiers shiftCtrl{true, true};
    // The rows form one sequence: each starts from the state the row before it left, so none can
    // be moved or dropped alone. For example, Ctrl+click takes entry 5 away but leaves caret and
    // anchor on it. Shift+Up then moves the caret to 4 and selects {4, 5}, dropping the earlier
    // {1, 2}, since a Shift range without Ctrl replaces the selection.
    const Step steps[] = {
        {"a click selects one entry and sets the anchor", true, 1, ui::Key::none, ui::noModifiers, {1}, 1, 1, true},
        {"Shift+click selects from the anchor", true, 4, ui::Key::none, ui::withShift, {1, 2, 3, 4}, 4, 1, true},
        {"Shift+click upwards shrinks the range", true, 2, ui::Key::none, ui::withShift, {1, 2}, 2, 1, true},
        {"Ctrl+click adds one entry and moves the anchor", true, 5, ui::Key::none, ui::withCtrl, {1, 2, 5}, 5, 5, true},
        {"Ctrl+click again takes it away", true, 5, ui::Key::none, ui::withCtrl, {1, 2}, 5, 5, true},
        {"Shift+Up selects from the anchor to the caret", false, 0, ui::Key::up, ui::withShift, {4, 5}, 4, 5, true},
        {"Shift+Home takes everything above", false, 0, ui::Key::home, ui::withShift, {0, 1, 2, 3, 4, 5}, 0, 5, true},
        {"Ctrl+Down moves the caret alone", false, 0, ui::Key::down, ui::withCtrl, {0, 1, 2, 3, 4, 5}, 1, 5, false},
        {"Ctrl+Space toggles the caret's entry", false, 0, ui::Key::space, ui::withCtrl, {0, 2, 3, 4, 5}, 1, 1, true},
        {"a plain arrow selects the next entry alone", false, 0, ui::Key::down, ui::noModifiers, {2}, 2, 2, true},
        {"Shift+Ctrl+click adds a range to what is selected", true, 4, ui::Key::none, shiftCtrl, {2, 3, 4}, 4, 2, true},
        {"Shift+End from the anchor", false, 0, ui::Key::end, ui::withShift, {2, 3, 4, 5}, 5, 2, true},
    };
    Driver driver;
    ui::DialogTemplate t;
    t.caption = "Lists";
    t.rect = {0, 0, 200, 140};
    t.style = st::caption | st::visible;
    t.addControl(10, "ListBox", "", {10, 10, 80, 80}, st::tabStop | st::list::extendedSel);
    // Used in place of Controls because the rows also check what the parent is told, and Notes
    // records it.
    Notes notes;
    ASSERT_TRUE(notes.createModeless(t));
    auto& list = *notes.itemAs<ui::ListBox>(10);
    ASSERT_TRUE(list.isMultiSelect());
    for (const char* s : {"A", "B", "C", "D", "E", "F"}) list.addString(s);
    int h = list.itemHeight();
    for (const Step& step : steps) {
        // Cleared before every action, so that the count below covers this step alone.
        notes.seen.clear();
        // The 2 is the list's top edge, as in the test above. Each failure message carries the
        // row's description, as the loop gives no other hint of the step.
        if (step.click) ASSERT_TRUE(driver.clickAt(list, {10, 2 + step.at * h + h / 2}, ui::MouseButton::left, step.m));
        else ASSERT_TRUE(driver.pressKey(step.key, step.m));
        EXPECT_EQ(list.selItems(), step.selected) << step.what;
        EXPECT_EQ(list.curSel(), step.caret) << step.what;
        EXPECT_EQ(list.anchorIndex(), step.anchor) << step.what;
        // Exactly one notification is asked for, so a list that reported one action twice would
        // fail the rows that expect to be told.
        bool told = std::count(notes.seen.begin(), notes.seen.end(), "10:" + std::to_string(ui::notify::listSelChange)) == 1;
        EXPECT_EQ(told, step.told) << step.what;
    }
    // A drag from a press extends the range as the pointer moves.
    ASSERT_TRUE(driver.drag(list, {10, 2 + h / 2}, {10, 2 + 3 * h + h / 2}));
    EXPECT_EQ(list.selItems(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.anchorIndex(), 0);
    // The program's range call, as the platform's.
    ASSERT_TRUE(list.selItemRange(5, 4, true));
    EXPECT_EQ(list.selItems(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The last entry is 5, so a range that reaches 6 is refused as a whole and not cut short.
    EXPECT_FALSE(list.selItemRange(0, 6, false)) << "past the end";
}

TEST(UiControlsMore, TheWheelAndTheScrollBarScrollAListWithoutChangingItsSelection) {
    Driver driver;
    Controls c({{"ListBox", 0, Rect::fromSize(10, 10, 80, 30)}});
    auto& list = c.at<ui::ListBox>(10);
    // Thirty entries are far more than fit in 30 dialog units, so the list needs its scroll bar,
    // though the style does not ask for one.
    for (int i = 0; i < 30; ++i) list.addString("Entry " + std::to_string(i));
    list.setCurSel(0);
    ASSERT_TRUE(list.hasScrollBar());
    // Negative notches scroll towards the end: two notches of three entries bring entry 6 to the
    // top.
    ASSERT_TRUE(driver.wheel(list, -2));
    EXPECT_EQ(list.topIndex(), 6) << "three entries per notch";
    // Five notches would go back 15 entries from 6; the top index stops at 0.
    ASSERT_TRUE(driver.wheel(list, 5));
    EXPECT_EQ(list.topIndex(), 0) << "never above the first";
    // The scroll bar's lower arrow scrolls by one.
    Rect client = list.clientRect();
    // Five pixels in from the right and bottom edges falls on the arrow button. The position is
    // taken from the client area, so it holds for any font.
    ASSERT_TRUE(driver.clickAt(list, {client.right - 5, client.bottom - 5}));
    EXPECT_EQ(list.topIndex(), 1);
    EXPECT_EQ(list.curSel(), 0);
    // Hit testing leaves out the strip under the scroll bar; without that, a click on the bar
    // would also select the entry beside it.
    EXPECT_EQ(list.itemAt({client.right - 5, 10}), -1) << "the scroll bar holds no entry";
}

TEST(UiControlsMore, AnEditScrollsToKeepTheCaretInView) {
    Driver driver;
    // At 40 dialog units the field is much narrower than the sentence typed below, so the text
    // must scroll to keep up with the caret.
    Controls c({{"Edit", st::edit::autoHScroll, Rect::fromSize(10, 10, 40, 12)}});
    auto& edit = c.at<ui::Edit>(10);
    edit.setFocus();
    ASSERT_TRUE(driver.type("The quick brown fox jumps over the lazy dog"));
    int scrolled = edit.scrollX();
    EXPECT_GT(scrolled, 0);
    // The text area is the client width less the inset on both sides.
    int visible = edit.clientRect().width() - 2 * ui::Edit::kTextInset;
    // After typing, the caret is at the end, so its place in the text is the full text width. For
    // a text 250 pixels wide, scrolled by 180, it would be drawn at 70, which must lie between 0
    // and the visible width.
    int caretX = ui::textExtent(edit.font(), edit.text()).width - scrolled;
    EXPECT_GE(caretX, 0);
    EXPECT_LE(caretX, visible);
    // The view has to follow the caret back as well, right to the unscrolled start.
    ASSERT_TRUE(driver.pressKey(ui::Key::home));
    EXPECT_EQ(edit.scrollX(), 0);
    // A click lands on the character under the pointer in the scrolled text.
    ASSERT_TRUE(driver.pressKey(ui::Key::end));
    // End has scrolled the text again. One pixel past the inset is the first character in view, so
    // the click must add the scroll offset before it looks for a character; without that it would
    // give 0.
    ASSERT_TRUE(driver.clickAt(edit, {ui::Edit::kTextInset + 1, 6}));
    EXPECT_GT(edit.caret(), 0) << "not the start of the text: it is scrolled away";
}

TEST(UiControlsMore, DraggingOverAnEditSelectsAndShiftClickExtends) {
    Driver driver;
    Controls c({{"Edit", 0, Rect::fromSize(10, 10, 120, 12)}, {"Edit", 0, Rect::fromSize(10, 30, 120, 12)}});
    auto& edit = c.at<ui::Edit>(10);
    edit.setText("drag to select");
    int y = edit.clientRect().height() / 2;
    // Pixel position of the gap after the fourth character: the inset plus the width of "drag" in
    // the control's own font.
    int x4 = ui::Edit::kTextInset + ui::textExtent(edit.font(), "drag").width;
    // From the start to just after "drag": the first word, whichever way.
    ASSERT_TRUE(driver.drag(edit, {ui::Edit::kTextInset, y}, {x4, y}));
    EXPECT_EQ(edit.selectedText(), "drag");
    // The same two points the other way round. The press fixes the end at 4 and the caret ends up
    // at 0, with the same word selected.
    ASSERT_TRUE(driver.drag(edit, {x4, y}, {ui::Edit::kTextInset, y}));
    EXPECT_EQ(edit.selectedText(), "drag");
    EXPECT_EQ(edit.caret(), 0) << "the caret follows the pointer";
    EXPECT_EQ(ui::desktop().capture(), nullptr) << "released with the button";
    // Shift and a click move the free end only.
    int x7 = ui::Edit::kTextInset + ui::textExtent(edit.font(), "drag to").width;
    // Puts the fixed end at 0, where the Shift+click below must leave it; only the other end moves
    // to 7, after "drag to".
    edit.setSelection(0, 0);
    ui::Point at = edit.clientToScreen(ui::Point{x7, y});
    // Given to the desktop as a separate press and release at one screen point, both with Shift
    // held.
    ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, at, ui::withShift);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, at, ui::withShift);
    EXPECT_EQ(edit.selectedText(), "drag to");
    // A move without the button changes nothing.
    ui::desktop().mouseInput(ui::MouseAction::move, ui::MouseButton::left, edit.clientToScreen(ui::Point{2, y}), {});
    EXPECT_EQ(edit.selectedText(), "drag to");
}

TEST(UiControlsMore, UpAndDownMoveBetweenLinesOfAMultiLineEdit) {
    Driver driver;
    Controls c({{"Edit", st::edit::multiLine | st::edit::wantReturn, Rect::fromSize(10, 10, 100, 20)}});
    auto& edit = c.at<ui::Edit>(10);
    // The third line is long and the second short, so moving down meets a line that cannot hold
    // the caret's column. Five lines are more than the 20-unit field shows.
    edit.setText("first line\r\nab\r\nthird line\r\nfour\r\nfive");
    edit.setFocus();
    edit.setSelection(4, 4);  // after "firs"
    // From column 4 the caret goes to a line of two characters, and stops after its last one
    // instead of running on into the next line.
    ASSERT_TRUE(driver.pressKey(ui::Key::down));
    EXPECT_EQ(edit.lineOf(edit.caret()), 1);
    EXPECT_EQ(edit.caret(), edit.lineStart(1) + 2) << "the short line ends the move at its end";
    ASSERT_TRUE(driver.pressKey(ui::Key::down, ui::withShift));
    int s = 0, e = 0;
    edit.selection(s, e);
    EXPECT_EQ(s, edit.lineStart(1) + 2);
    EXPECT_EQ(edit.lineOf(e), 2);
    ASSERT_TRUE(driver.pressKey(ui::Key::down));
    ASSERT_TRUE(driver.pressKey(ui::Key::down));
    EXPECT_EQ(edit.lineOf(edit.caret()), 4);
    EXPECT_GT(edit.firstVisibleLine(), 0) << "scrolled to the caret's line";
    ASSERT_TRUE(driver.pressKey(ui::Key::home));
    EXPECT_EQ(edit.caret(), edit.lineStart(4)) << "Home stays on the line";
    ASSERT_TRUE(driver.pressKey(ui::Key::up));
    // Home has put the column at 0, so Up arrives at the start of the line above.
    EXPECT_EQ(edit.caret(), edit.lineStart(3));
}

TEST(UiControlsMore, TheWheelAndTheScrollBarScrollAMultiLineEditButLeaveTheCaret) {
    Driver driver;
    Controls c({{"Edit", st::edit::multiLine | st::vscroll, Rect::fromSize(10, 10, 100, 30)}});
    auto& edit = c.at<ui::Edit>(10);
    std::string text;
    // Twenty lines, each ended by a line break, are more than the field can show, so there is
    // something to scroll.
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    edit.setText(text);
    edit.setFocus();
    edit.setSelection(0, 0);
    // One notch moves three lines, as in the list box. The view moves but the caret stays at 0,
    // even though its line is now out of sight.
    ASSERT_TRUE(driver.wheel(edit, -1));
    EXPECT_EQ(edit.firstVisibleLine(), 3);
    EXPECT_EQ(edit.caret(), 0);
    ASSERT_TRUE(driver.wheel(edit, -100));
    // Taken from the control and not worked out, since the number of lines on a page depends on
    // the font. It is the furthest the view can go, and one more notch must not change it.
    int bottom = edit.firstVisibleLine();
    EXPECT_GT(bottom, 3);
    ASSERT_TRUE(driver.wheel(edit, -1));
    EXPECT_EQ(edit.firstVisibleLine(), bottom) << "not past the last page";
    ASSERT_TRUE(driver.wheel(edit, 100));
    EXPECT_EQ(edit.firstVisibleLine(), 0);
    // The scroll bar's upper and lower arrows.
    Rect client = edit.clientRect();
    // A few pixels in from the right edge, near the bottom and then near the top, are the two
    // arrow buttons; each click moves the view by one line.
    ASSERT_TRUE(driver.clickAt(edit, {client.right - 6, client.bottom - 4}));
    EXPECT_EQ(edit.firstVisibleLine(), 1);
    ASSERT_TRUE(driver.clickAt(edit, {client.right - 6, 3}));
    EXPECT_EQ(edit.firstVisibleLine(), 0);
    // The click must be handled by the scroll bar before the text sees it, or it would set the
    // caret at the line beside it.
    EXPECT_EQ(edit.caret(), 0) << "scroll bar clicks leave the caret";
}

TEST(UiControlsMore, AParentVetoesATabChangeWhileItIsAsked) {
    Driver driver;
    Notes d;
    ui::DialogTemplate t;
    t.rect = {0, 0, 200, 100};
    t.style = st::visible | st::caption;
    ui::ControlTemplate tab;
    tab.id = 20;
    tab.className = "TabControl";
    tab.rect = Rect::fromSize(5, 5, 150, 80);
    tab.style = st::visible | st::tabStop;
    t.controls.push_back(tab);
    ASSERT_TRUE(d.createModeless(t));
    auto& tabs = *d.itemAs<ui::TabControl>(20);
    // An index of -1 adds at the end, so "One" is 0 and the current tab, and "Two" is 1.
    tabs.insertItem(-1, "One");
    tabs.insertItem(-1, "Two");
    d.vetoTab = 20;
    // Drops what was recorded while the dialog and its tabs were set up, so that the list below
    // can be compared whole.
    d.seen.clear();
    // choose asks the parent first and reports the refusal as false, with the current tab
    // unchanged.
    EXPECT_FALSE(tabs.choose(1));
    EXPECT_EQ(tabs.curSel(), 0);
    // One entry and no more: after a veto the parent must not also be told that the tab has
    // changed.
    EXPECT_EQ(d.seen, (std::vector<std::string>{"20:" + std::to_string(ui::notify::tabSelChanging)}));
    d.vetoTab = -1;
    d.seen.clear();
    Rect second = tabs.itemRect(1);
    // Now by the mouse, to show that a click on a tab goes the same way. Only the last note is
    // checked, as the question to the parent comes before it.
    ASSERT_TRUE(driver.clickAt(tabs, second.center()));
    EXPECT_EQ(tabs.curSel(), 1);
    EXPECT_EQ(d.seen.back(), "20:" + std::to_string(ui::notify::tabSelChange));
}

TEST(UiControlsMore, ControlsOnATabControlTakeTheMouseThoughTheyLieBelowIt) {
    Driver driver;
    // The tab control comes first (on top); the edit on its page still gets the click.
    Controls c({{"TabControl", 0, Rect::fromSize(5, 5, 150, 100)}, {"Edit", 0, Rect::fromSize(15, 30, 80, 12)}});
    // The edit, at 15, 30, lies wholly inside the tab control's rectangle, so a plain
    // topmost-window search would give the click to the tab control.
    Window& edit = c.at<Window>(11);
    ASSERT_TRUE(driver.click(edit));
    EXPECT_TRUE(edit.hasFocus());
}

}  // namespace
