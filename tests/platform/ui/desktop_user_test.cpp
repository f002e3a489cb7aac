// What a desktop user expects of every dialog without code of its own: an
// open pop-up keeps Escape and Enter, frames resize from their borders,
// Ctrl+Tab and Ctrl+PageDown switch pages, mnemonics press their control,
// dialogs open centred and on the screen, the caret blinks on the desktop
// clock, and Tab into a one-line edit selects its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"
#include "ui/testing/message_log.h"
#include "ui/windowed_dialogs.h"

namespace {

using ui::Rect;
using ui::Window;
using ui::testing::Driver;
using ui::testing::MessageLog;
using ui::testing::matchesSequence;
using ui::testing::optional;
namespace st = ui::style;
namespace b = ui::style::button;

// A dialog template of run-time controls: class, caption, style and
// rectangle in dialog units; ids count from 10.
using ControlList = std::vector<std::tuple<const char*, const char*, uint64_t, Rect>>;

// Ids follow list order, so the first entry is 10 and the second 11. Tests address controls by
// these numbers, and inserting an entry in front shifts all that follow. An empty list gives a
// bare frame, which the placement and resizing tests use.
ui::DialogTemplate dialogOf(const ControlList& list, uint64_t style = st::caption | st::visible,
                            Rect rect = {0, 0, 200, 140}) {
    ui::DialogTemplate t;
    t.caption = "Controls";
    t.rect = rect;
    t.style = style;
    int id = 10;
    // st::visible is added to each control's own style here, so an entry cannot ask for a hidden
    // control. Hiding has to be done on the dialog, by passing a style without st::visible.
    for (const auto& [cls, text, controlStyle, r] : list)
        t.addControl(id++, cls, text, r, st::visible | controlStyle);
    return t;
}

// Answers only the id, or -1 when nothing has the focus. Two windows in different dialogs can
// share an id, so a test that must tell them apart compares the ui::desktop().focus() pointer
// instead.
int focusId() { return ui::desktop().focus() ? ui::desktop().focus()->id() : -1; }

// A dialog that closes itself on Escape in its own pre-translate step, as
// the macro dialog's value pages do; and keeps the notifications it gets.
struct EscapeClosesDialog : ui::Dialog {
    // Entries read "id:code" in order of arrival, so "11:0" is control 11 sending code 0. Tests
    // clear the list just before the key they examine.
    std::vector<std::string> seen;
    // Runs ahead of the base class's key handling and returns true, so the base never sees this
    // Escape. Any Escape that gets this far ends the dialog, which is why hasEnded() staying false
    // shows that the pop-up kept the key.
    bool preTranslateMessage(const ui::Message& m) override {
        if (m.code == ui::msg::keyDown && ui::Key(int(m.wParam)) == ui::Key::escape) {
            endDialog(ui::id::cancel);
            return true;
        }
        return ui::Dialog::preTranslateMessage(m);
    }
    // Records first and then passes the command on, so the dialog's normal reaction still takes
    // place and the list also holds commands that end the dialog.
    void onCommand(int id, int code, Window* source) override {
        seen.push_back(std::to_string(id) + ":" + std::to_string(code));
        ui::Dialog::onCommand(id, code, source);
    }
};

// --- An open pop-up keeps Escape and Enter ---------------------------------------------

TEST(UiPopupKeys, EscapeInAnOpenComboListClosesOnlyTheList) {
    Driver driver;
    EscapeClosesDialog d;
    ASSERT_TRUE(d.createModeless(dialogOf({{"ComboBox", "", st::combo::dropDownList | st::tabStop, {10, 10, 80, 60}},
                                           {"Edit", "", st::tabStop, {10, 40, 80, 12}}})));
    auto& combo = *d.itemAs<ui::ComboBox>(10);
    for (const char* s : {"S235", "S275", "S355"}) combo.addString(s);
    // Gives the combo a known selection, so the check after Escape can tell that closing the list
    // left entry 0 chosen.
    combo.setCurSel(0);
    ASSERT_TRUE(driver.click(combo));
    ASSERT_TRUE(combo.isDroppedDown());
    // The log begins after the click that opened the list, so the expected lines hold nothing from
    // the opening itself.
    MessageLog log;
    log.watch(d, "dlg");
    log.watch(combo, "combo");
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_FALSE(d.hasEnded()) << "Escape reached the dialog";
    EXPECT_EQ(focusId(), 10);
    EXPECT_EQ(combo.curSel(), 0);
    // The key down goes to the combo, which reports comboCloseUp to the dialog. The key up still
    // arrives at the combo because the focus never moved.
    EXPECT_TRUE(matchesSequence(log.lines(), {
        "combo keyDown escape",
        "dlg command 10 comboCloseUp",
        "combo keyUp escape",
    }));
    // With the list closed, Escape is the dialog's again.
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    // The same key now ends the dialog, so the earlier one was held back by the open list and not
    // by a dialog that ignores Escape.
    EXPECT_TRUE(d.hasEnded());
}

TEST(UiPopupKeys, EnterInAnOpenComboListChoosesAndClosesOnlyTheList) {
    // Enter takes the entry the arrow keys moved to, or the one under the
    // mouse; either way the dialog's default button is not pressed.
    struct Case {
        const char* what;
        bool byMouse;
    } cases[] = {{"moved with the arrow keys", false}, {"under the mouse", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own driver and dialog, so neither an open list nor a selection
        // carries over from the case before.
        Driver driver;
        EscapeClosesDialog d;
        ASSERT_TRUE(d.createModeless(dialogOf({{"ComboBox", "", st::combo::dropDownList | st::tabStop, {10, 10, 80, 60}},
                                               {"Button", "OK", b::defPushButton | st::tabStop, {10, 100, 50, 14}}})));
        // With button 11 as the default, an Enter that slipped past the list would press it and
        // show up in `seen` as "11:0".
        d.setDefaultId(11);
        auto& combo = *d.itemAs<ui::ComboBox>(10);
        for (const char* s : {"S235", "S275", "S355"}) combo.addString(s);
        combo.setCurSel(0);
        ASSERT_TRUE(driver.click(combo));
        // A static_cast leaves a null pointer null, so the assertion below still catches a list
        // that did not open.
        auto* list = static_cast<ui::ComboListWindow*>(combo.droppedList());
        ASSERT_NE(list, nullptr);
        if (c.byMouse) {
            int h = list->itemHeight();
            // The y value is the middle of the third row, index 2. With rows 16 pixels high it is
            // 2 * 16 + 8 = 40, inside the row that spans 32 to 47.
            ui::desktop().mouseInput(ui::MouseAction::move, ui::MouseButton::left,
                                     list->clientToScreen(ui::Point{10, 2 * h + h / 2}), ui::noModifiers);
            // Hovering only marks the row as hot. The selection is still 0 here, so a final value
            // of 2 has to come from Enter.
            ASSERT_EQ(list->hotItem(), 2);
            ASSERT_EQ(combo.curSel(), 0);
        } else {
            // Two steps down from entry 0 lead to entry 2, the same entry the mouse case points
            // at, so both cases share the checks below.
            ASSERT_TRUE(driver.pressKey(ui::Key::down));
            ASSERT_TRUE(driver.pressKey(ui::Key::down));
        }
        // Drops the notifications sent while opening the list and moving in it. Without this, a
        // selection notice from before Enter could satisfy the checks below.
        d.seen.clear();
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
        EXPECT_FALSE(combo.isDroppedDown());
        EXPECT_EQ(combo.curSel(), 2);
        EXPECT_FALSE(d.hasEnded());
        for (const std::string& s : d.seen) EXPECT_NE(s, "11:0") << "the default button was pressed";
        std::string selEndOk = "10:" + std::to_string(ui::notify::comboSelEndOk);
        std::string closeUp = "10:" + std::to_string(ui::notify::comboCloseUp);
        EXPECT_NE(std::find(d.seen.begin(), d.seen.end(), selEndOk), d.seen.end());
        // comboCloseUp has to be the last entry, so the comboSelEndOk found above came before it:
        // the choice is reported first, then the closing.
        EXPECT_EQ(d.seen.back(), closeUp);
    }
}

TEST(UiPopupKeys, EscapeWhileATooltipShowsHidesTheTipOnly) {
    Driver driver;
    EscapeClosesDialog d;
    ASSERT_TRUE(d.createModeless(dialogOf({{"Button", "Tool", st::tabStop, {10, 10, 50, 14}}})));
    ui::ToolTip tips;
    ASSERT_TRUE(tips.create(&d, 0, "", {}, 0));
    tips.addTool(*d.item(10), "Explains the tool");
    ASSERT_TRUE(driver.hover(*d.item(10)));
    // Time is moved forward by the driver, so the test does not sleep. The extra 10 ms carry the
    // clock clearly past the tip's delay.
    driver.advanceClock(ui::ToolTip::kDelayMs + 10);
    ASSERT_TRUE(tips.isVisible());
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_FALSE(tips.isVisible());
    EXPECT_FALSE(d.hasEnded());
    // The first Escape was used up by the tip. With the tip gone, the second one reaches the
    // dialog's pre-translate step and ends it.
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_TRUE(d.hasEnded());
}

TEST(UiPopupKeys, AnOpenMenuWindowTakesEveryKeyAndTheDialogBelowNone) {
    // Down moves over the separator (a disabled item can be reached, not
    // chosen); Enter chooses; Escape chooses nothing. The dialog's own
    // Escape handling never runs.
    struct Case {
        const char* what;
        std::vector<ui::Key> keys;
        // The id that popupMenu() returns, with 0 for no choice, so the real items are numbered
        // from 1. In the first case the three Downs reach Copy, the disabled Paste and then
        // Properties, and Enter returns 3.
        int chosen;
    } cases[] = {
        {"Down three times, Enter", {ui::Key::down, ui::Key::down, ui::Key::down, ui::Key::enter}, 3},
        {"Down, Enter", {ui::Key::down, ui::Key::enter}, 1},
        {"Down, Escape", {ui::Key::down, ui::Key::escape}, 0},
        {"Up wraps to the last, Enter", {ui::Key::up, ui::Key::enter}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver driver;
        EscapeClosesDialog d;
        ASSERT_TRUE(d.createModeless(dialogOf({{"Edit", "", st::tabStop, {10, 10, 80, 12}}})));
        ui::PopupMenu menu;
        menu.append(1, "&Copy");
        menu.appendSeparator();
        menu.append(2, "&Paste", ui::MenuItemState::disabled);
        menu.append(3, "&Properties...");
        // The handler has to be in place before popupMenu() is called, because that call returns
        // only with the result and the keys must be pressed while the menu is up. A failed ASSERT
        // inside the lambda leaves the lambda only, not the test.
        driver.onWindowClass("PopupMenu", [&](Window&) {
            for (ui::Key k : c.keys) ASSERT_TRUE(driver.pressKey(k));
        });
        ui::WindowedDialogs windowed;
        EXPECT_EQ(windowed.popupMenu(menu, &d, {50, 50}), c.chosen);
        EXPECT_FALSE(d.hasEnded());
        // The edit starts empty and is the dialog's only control, so a character that leaked
        // through the menu would be visible in its text.
        EXPECT_EQ(d.itemText(10), "") << "no key reached the edit";
    }
}

// --- Ctrl+Tab and Ctrl+PageDown switch pages ---------------------------------------------

// A dialog with a tab control of three pages and a child page on it that
// holds an edit, as the tabbed dialogs of the suite are built.
struct PagedDialog : ui::Dialog {
    // The page has its own id range, so its edit is 10 just like the tab control of the outer
    // dialog. Reach the edit with page.item(10) and the tab control with item(10).
    ui::Dialog page;
    // The page index after each change, in order, so a skipped or doubled switch shows up and not
    // just a wrong final page.
    std::vector<int> shown;
    // The page is created with the dialog as its parent, not the tab control. A key pressed in the
    // page's edit therefore starts outside the tab control and must still switch its tabs.
    bool onInitDialog() override {
        auto* tabs = itemAs<ui::TabControl>(10);
        for (const char* s : {"Plate", "Bolts", "Welds"}) tabs->insertItem(-1, s);
        // Passing st::child replaces the default caption style, so the page has no title bar and
        // sits inside the dialog.
        ui::DialogTemplate p = dialogOf({{"Edit", "12", st::tabStop, {4, 4, 60, 12}}}, st::child | st::visible,
                                        {0, 0, 150, 60});
        page.createModeless(p, this);
        page.moveTo({10, 30});
        return true;
    }
    void onCommand(int id, int code, Window* source) override {
        // By the time tabSelChange arrives, curSel() already gives the new page, so this records
        // where the switch went and not where it came from.
        if (id == 10 && code == ui::notify::tabSelChange) shown.push_back(itemAs<ui::TabControl>(10)->curSel());
        ui::Dialog::onCommand(id, code, source);
    }
};

TEST(UiPageKeys, CtrlTabAndCtrlPageKeysSwitchPagesFromInsideAPage) {
    Driver driver;
    PagedDialog d;
    ASSERT_TRUE(d.createModeless(dialogOf({{"TabControl", "", st::tabStop, {4, 4, 190, 110}},
                                           {"Button", "OK", b::defPushButton | st::tabStop, {4, 120, 50, 14}}})));
    Window* edit = d.page.item(10);
    ASSERT_NE(edit, nullptr);
    // Starts the keys inside the page, the harder case: with the focus on the tab control itself,
    // the test would not show that the page passes them outward.
    ASSERT_TRUE(edit->setFocus());
    MessageLog log;
    log.watch(d, "dlg");
    log.watch(*edit, "edit");
    struct Step {
        ui::Key key;
        ui::Modifiers modifiers;
        // The page expected after the step. Each step continues from the one before: 0 goes to 1,
        // 2, 0, 2 and finally 1, so changing one step changes the expectations of those after it.
        int page;
    } steps[] = {
        {ui::Key::tab, ui::withCtrl, 1},
        {ui::Key::pageDown, ui::withCtrl, 2},
        {ui::Key::tab, ui::withCtrl, 0},                        // wraps to the first page
        {ui::Key::tab, ui::Modifiers{true, true, false}, 2},   // Ctrl+Shift+Tab goes back, wrapping
        {ui::Key::pageUp, ui::withCtrl, 1},
    };
    for (const Step& s : steps) ASSERT_TRUE(driver.pressKey(s.key, s.modifiers));
    EXPECT_EQ(d.shown, (std::vector<int>{1, 2, 0, 2, 1}));
    // The tab control also has id 10, so the number alone does not name the edit. The "edit keyUp"
    // lines below show that the edit is the one receiving keys.
    EXPECT_EQ(focusId(), 10) << "the page's edit keeps the focus while its page shows";
    EXPECT_EQ(edit->text(), "12") << "no key reached the edit as typing";
    // Each step gives a changing and a changed notice, then only the key up at the edit, because
    // the key down was used for the switch. The log writes pageDown as 34 and pageUp as 33.
    EXPECT_TRUE(matchesSequence(log.lines(), {
        "dlg command 10 tabSelChanging", "dlg command 10 tabSelChange", "edit keyUp tab ctrl",
        "dlg command 10 tabSelChanging", "dlg command 10 tabSelChange", "edit keyUp 34 ctrl",
        "dlg command 10 tabSelChanging", "dlg command 10 tabSelChange", "edit keyUp tab ctrl",
        "dlg command 10 tabSelChanging", "dlg command 10 tabSelChange", "edit keyUp tab shift ctrl",
        "dlg command 10 tabSelChanging", "dlg command 10 tabSelChange", "edit keyUp 33 ctrl",
    }));
    EXPECT_FALSE(d.hasEnded());
}

TEST(UiPageKeys, APageThatGoesOutOfSightHandsTheFocusToTheTabControl) {
    Driver driver;
    // Hides the child page while it holds the focus, which would otherwise leave the focus on a
    // window that cannot be seen.
    struct Hiding : PagedDialog {
        void onCommand(int id, int code, Window* source) override {
            // Only the first page shows the child page.
            if (id == 10 && code == ui::notify::tabSelChange)
                page.setVisible(itemAs<ui::TabControl>(10)->curSel() == 0);
            // Goes through PagedDialog and not straight to ui::Dialog, so the switch is still
            // recorded in `shown`.
            PagedDialog::onCommand(id, code, source);
        }
    } d;
    ASSERT_TRUE(d.createModeless(dialogOf({{"TabControl", "", st::tabStop, {4, 4, 190, 110}}})));
    ASSERT_TRUE(d.page.item(10)->setFocus());
    ASSERT_TRUE(driver.pressKey(ui::Key::pageDown, ui::withCtrl));
    EXPECT_EQ(d.itemAs<ui::TabControl>(10)->curSel(), 1);
    // Compares pointers because the hidden edit and the tab control both have id 10, and focusId()
    // would give the same answer for either.
    EXPECT_EQ(ui::desktop().focus(), d.item(10));
}

// --- Mnemonics ------------------------------------------------------------------------------

TEST(UiMnemonics, TheLetterAfterOneAmpersandIsTheMnemonic) {
    // "&&" is a literal ampersand; the mnemonic is counted in the shown text.
    struct Case {
        const char* caption;
        // Upper case whatever the caption uses, and 0 when no key results. "Cut &-" has an index
        // but no key: the marked character has a place in the text, yet a hyphen does not serve as
        // a mnemonic.
        char key;
        // Counted after the markers are removed, -1 for none. "&&x &y" is shown as "&x y", where
        // the ampersand is 0, x is 1, the blank 2 and y 3.
        int index;
        const char* shown;
    } cases[] = {
        {"&File", 'F', 0, "File"},         {"Save &as...", 'A', 5, "Save as..."},
        {"Steel && timber", 0, -1, "Steel & timber"}, {"&&x &y", 'Y', 3, "&x y"},
        {"Ends with &", 0, -1, "Ends with "},   {"", 0, -1, ""},
        {"&2 bolts", '2', 0, "2 bolts"},   {"Cut &-", 0, 4, "Cut -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(ui::mnemonicOf(c.caption), c.key);
        EXPECT_EQ(ui::mnemonicIndex(c.caption), c.index);
        EXPECT_EQ(ui::captionText(c.caption), c.shown);
    }
}

// Label and edit, a push button, a check box, two radio buttons, a
// disabled button, two buttons sharing a letter, a plain button.
ui::DialogTemplate mnemonicDialog() {
    // The ids in the margin follow from the order, and the cases below rely on them. st::group on
    // 14 and again on 16 brackets the two radio buttons. The label comes directly before its edit
    // because its mnemonic goes to the next control.
    return dialogOf({
        {"Static", "&Name:", st::stat::left, {4, 4, 40, 10}},                                     // 10
        {"Edit", "HEA 200", st::tabStop, {50, 4, 80, 12}},                                       // 11
        {"Button", "&Apply", b::pushButton | st::tabStop, {4, 20, 50, 14}},                      // 12
        {"Button", "&Weld", b::autoCheckBox | st::tabStop, {4, 40, 60, 10}},                     // 13
        {"Button", "&Left", b::autoRadioButton | st::tabStop | st::group, {4, 54, 60, 10}},      // 14
        {"Button", "&Right", b::autoRadioButton, {4, 66, 60, 10}},                               // 15
        {"Button", "&Delete", b::pushButton | st::tabStop | st::disabled | st::group, {4, 80, 50, 14}},  // 16
        {"Button", "&Copy", b::pushButton | st::tabStop, {60, 80, 50, 14}},                      // 17
        {"Button", "&Cut", b::pushButton | st::tabStop, {116, 80, 50, 14}},                      // 18
        {"Button", "Plain", b::pushButton | st::tabStop, {4, 100, 50, 14}},                      // 19
    });
}

struct Recording : ui::Dialog {
    std::vector<int> clicked;
    void onCommand(int id, int code, Window* source) override {
        // The cast keeps only commands that come from a button, since another kind of control may
        // use the same code number for something else. A null source fails the cast too and is not
        // recorded.
        if (code == ui::notify::buttonClicked && dynamic_cast<ui::Button*>(source)) clicked.push_back(id);
        ui::Dialog::onCommand(id, code, source);
    }
};

TEST(UiMnemonics, AltAndALetterPressChecksOrFocusesTheControlThatMarksIt) {
    // Each case starts with the focus on control `from` and presses one
    // key: what gets clicked, where the focus goes and what the edit shows.
    struct Case {
        const char* what;
        int from;
        ui::Key key;
        ui::Modifiers modifiers;
        std::vector<int> clicked;
        int focus;
        // The state of check box 13 afterwards. It starts unchecked in each case, so only the
        // cases that toggle it expect checked.
        ui::CheckState weld;
        const char* editText;
    } cases[] = {
        {"a push button is clicked, the focus stays", 11, ui::Key('A'), ui::withAlt, {12}, 11,
         ui::CheckState::unchecked, "HEA 200"},
        {"a check box gets the focus and toggles", 11, ui::Key('W'), ui::withAlt, {13}, 13,
         ui::CheckState::checked, "HEA 200"},
        {"a radio button gets the focus and is checked", 11, ui::Key('R'), ui::withAlt, {15}, 15,
         ui::CheckState::unchecked, "HEA 200"},
        {"a label sends the focus to the control after it", 19, ui::Key('N'), ui::withAlt, {}, 11,
         ui::CheckState::unchecked, "HEA 200"},
        {"the letter alone works where the focus takes no characters", 19, ui::Key('W'), ui::noModifiers, {13}, 13,
         ui::CheckState::checked, "HEA 200"},
        {"the letter alone in an edit is typing", 11, ui::Key('W'), ui::noModifiers, {}, 11,
         ui::CheckState::unchecked, "w"},
        {"a disabled control's letter does nothing", 19, ui::Key('D'), ui::withAlt, {}, 19,
         ui::CheckState::unchecked, "HEA 200"},
        {"a shared letter moves the focus without pressing", 19, ui::Key('C'), ui::withAlt, {}, 17,
         ui::CheckState::unchecked, "HEA 200"},
        {"and on to the next of them", 17, ui::Key('C'), ui::withAlt, {}, 18, ui::CheckState::unchecked,
         "HEA 200"},
        {"a letter nobody marks is not taken", 19, ui::Key('Q'), ui::withAlt, {}, 19, ui::CheckState::unchecked,
         "HEA 200"},
    };
    // The search for a letter begins after the focused control and wraps round. From 19, the last
    // control, C finds 17 first, and from 17 it finds 18. The second of these cases sets its own
    // focus and does not continue the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver driver;
        Recording d;
        ASSERT_TRUE(d.createModeless(mnemonicDialog()));
        ASSERT_TRUE(d.item(c.from)->setFocus());
        // Selects the whole text so that a typed letter replaces it: "HEA 200" becomes "w". With a
        // bare caret the letter would be added to the old text instead.
        if (c.from == 11) static_cast<ui::Edit*>(d.item(11))->setSelection(0, -1);
        d.clicked.clear();
        // True means that the key was delivered, not that something used it: the cases with a
        // disabled or unknown letter expect it as well.
        ASSERT_TRUE(driver.pressKey(c.key, c.modifiers));
        EXPECT_EQ(d.clicked, c.clicked);
        EXPECT_EQ(focusId(), c.focus);
        EXPECT_EQ(d.itemAs<ui::Button>(13)->check(), c.weld);
        EXPECT_EQ(d.itemText(11), c.editText);
        EXPECT_FALSE(d.hasEnded());
    }
}

TEST(UiMnemonics, AMnemonicKeyIsTakenBeforeTheFocusedControlSeesIt) {
    Driver driver;
    Recording d;
    ASSERT_TRUE(d.createModeless(mnemonicDialog()));
    ASSERT_TRUE(d.item(19)->setFocus());
    MessageLog log;
    log.watch(d, "dlg");
    log.watch(*d.item(19), "plain");
    log.watch(*d.item(11), "edit");
    ASSERT_TRUE(driver.pressKey(ui::Key('N'), ui::withAlt));
    // The focus moves during the key down, so the key up lands in the edit and not in the button
    // where the key was pressed.
    EXPECT_TRUE(matchesSequence(log.lines(), {
        "plain killFocus",
        "edit setFocus",
        "dlg command 11 editSetFocus",
        "edit keyUp N alt",
    })) << "no key down and no character reached a control";
    // -1 cannot be a real position, so a call that left these untouched would fail the checks.
    int start = -1, end = -1;
    static_cast<ui::Edit*>(d.item(11))->selection(start, end);
    EXPECT_EQ(start, 0);
    // "HEA 200" has 7 characters, so 0 to 7 covers the whole text.
    EXPECT_EQ(end, 7) << "the label's edit has its text selected";
}

TEST(UiMnemonics, TheMnemonicLetterIsUnderlined) {
    // The same caption with and without the marker: the picture differs
    // only in a short line under the letter's place, near the text's foot.
    Driver driver;
    ui::Dialog with, without;
    ASSERT_TRUE(with.createModeless(dialogOf({{"Button", "&Weld", b::pushButton, {10, 10, 60, 16}}})));
    ASSERT_TRUE(without.createModeless(dialogOf({{"Button", "Weld", b::pushButton, {10, 10, 60, 16}}})));
    ui::Bitmap a = ui::renderWindow(*with.item(10)), c = ui::renderWindow(*without.item(10));
    // The loop reads both pictures at the same coordinates, bounded by the size of the first, so
    // they must match in size.
    ASSERT_EQ(a.width(), c.width());
    // Starts inside out, with left at the width and right at 0, so the first differing pixel sets
    // all four edges. Right and bottom are exclusive: a single pixel at (20, 12) gives {20, 12,
    // 21, 13}. With no difference it stays inside out and counts as empty.
    Rect changed{a.width(), a.height(), 0, 0};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != c.pixel(x, y)) changed = {std::min(changed.left, x), std::min(changed.top, y),
                                                           std::max(changed.right, x + 1), std::max(changed.bottom, y + 1)};
    ASSERT_FALSE(changed.isEmpty()) << "no underline drawn";
    EXPECT_EQ(changed.height(), 1) << "one line of pixels";
    EXPECT_GE(changed.width(), 5) << "as wide as the W";
    EXPECT_LE(changed.width(), 16);
    EXPECT_GT(changed.top, a.height() / 2) << "below the middle of the text";
    // In a centred caption the first letter lies left of the middle. The 4 pixels allow for a wide
    // letter in a short text.
    EXPECT_LT(changed.right, a.width() / 2 + 4) << "under the first letter of the centred caption";
}

// --- Frames resize from their borders ----------------------------------------------------

struct SizedDialog : ui::Dialog {
    // The limits apply to the whole window as given by rect(), frame included, which is what the
    // drag tests compare.
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override {
        info.minTrackSize = {240, 200};
        info.maxTrackSize = {600, 500};
    }
};

TEST(UiFrame, DraggingABorderOrCornerResizesWithinTheTrackingLimits) {
    // From a 400 x 300 window at (100, 100): which edges move, and where
    // the limits (240 x 200 to 600 x 500) hold them.
    struct Case {
        const char* what;
        ui::FramePart part;
        ui::Point delta;
        // Edges as left, top, right, bottom. Bottom-right by 500 asks for 900 x 800, is held at
        // 600 x 500 and ends at (700, 600). Top-left by 300 asks for 100 x 0, is held at 240 x
        // 200, and with the right and bottom edges fixed starts at (260, 200).
        Rect expected;
    } cases[] = {
        {"right border wider", ui::FramePart::right, {50, 0}, {100, 100, 550, 400}},
        {"left border wider, right edge stays", ui::FramePart::left, {-30, 0}, {70, 100, 500, 400}},
        {"bottom border taller", ui::FramePart::bottom, {0, 40}, {100, 100, 500, 440}},
        {"top border lower", ui::FramePart::top, {0, 50}, {100, 150, 500, 400}},
        {"bottom-right corner past the maximum", ui::FramePart::bottomRight, {500, 500}, {100, 100, 700, 600}},
        {"top-left corner past the minimum", ui::FramePart::topLeft, {300, 300}, {260, 200, 500, 400}},
        {"top-right corner", ui::FramePart::topRight, {20, -20}, {100, 80, 520, 400}},
        {"bottom-left corner", ui::FramePart::bottomLeft, {-20, 20}, {80, 100, 500, 420}},
        {"title bar moves", ui::FramePart::caption, {25, 35}, {125, 135, 525, 435}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver driver;
        SizedDialog d;
        ASSERT_TRUE(d.createModeless(dialogOf({}, st::caption | st::sysMenu | st::thickFrame | st::visible)));
        // Opening a dialog centres it, so the rectangle is set afterwards to give the drags a
        // known start.
        d.setRect(Rect::fromSize(100, 100, 400, 300));
        ASSERT_TRUE(driver.dragFrame(d, c.part, c.delta));
        EXPECT_EQ(d.rect(), c.expected);
        EXPECT_EQ(ui::desktop().framePartTracked(), ui::FramePart::none) << "the release ends the drag";
    }
}

TEST(UiFrame, BordersShowResizeCursorsAndTheDialogHearsEachSize) {
    Driver driver;
    SizedDialog d;
    ASSERT_TRUE(d.createModeless(dialogOf({{"Edit", "", st::tabStop, {10, 10, 80, 12}}},
                                          st::caption | st::sysMenu | st::thickFrame | st::visible)));
    d.setRect(Rect::fromSize(100, 100, 400, 300));
    struct Where {
        // The window covers 100 to 500 across and 100 to 400 down, with the far edges exclusive.
        // So 101 lies just inside the left or top border, 498 and 398 just inside the right and
        // bottom ones, and (200, 112) is in the title bar.
        ui::Point at;
        ui::Cursor cursor;
    } places[] = {
        {{101, 250}, ui::Cursor::sizeWE},   {{498, 250}, ui::Cursor::sizeWE},   {{300, 101}, ui::Cursor::sizeNS},
        {{300, 398}, ui::Cursor::sizeNS},   {{101, 101}, ui::Cursor::sizeNWSE}, {{498, 398}, ui::Cursor::sizeNWSE},
        {{498, 101}, ui::Cursor::sizeNESW}, {{101, 398}, ui::Cursor::sizeNESW}, {{200, 112}, ui::Cursor::arrow},
    };
    for (const Where& w : places) {
        SCOPED_TRACE(std::to_string(w.at.x) + "," + std::to_string(w.at.y));
        ui::desktop().mouseInput(ui::MouseAction::move, ui::MouseButton::left, w.at, ui::noModifiers);
        EXPECT_EQ(ui::desktop().cursor(), w.cursor);
    }
    MessageLog log(MessageLog::Noise::record);
    log.watch(d, "dlg");
    // The log is started after the cursor checks, so it holds the drag alone. The four pairs
    // expected below depend on how many steps dragFrame() takes; changing that number changes the
    // list.
    ASSERT_TRUE(driver.dragFrame(d, ui::FramePart::right, {40, 0}));
    // Each step of the drag asks for the limits, then sizes; the frame's
    // own presses and moves never reach the dialog.
    EXPECT_TRUE(matchesSequence(log.lines(), {
        "dlg getMinMaxInfo", "dlg size",
        "dlg getMinMaxInfo", "dlg size",
        "dlg getMinMaxInfo", "dlg size",
        "dlg getMinMaxInfo", "dlg size",
    }));
    // 400 + 40 stays below the maximum width of 600, so no limit affects the result.
    EXPECT_EQ(d.rect().width(), 440);
}

TEST(UiFrame, AFixedFrameHasNoSizingBorderAndTheCloseBoxCloses) {
    Driver driver;
    EscapeClosesDialog d;
    ASSERT_TRUE(d.createModeless(dialogOf({}, st::caption | st::sysMenu | st::visible)));
    Rect r = d.windowRect();
    // The right edge is exclusive, so right - 1 is the outermost pixel. Without st::thickFrame
    // even that one answers as client area and offers no resizing.
    EXPECT_EQ(d.framePartAt({r.right - 1, r.top + r.height() / 2}), ui::FramePart::client);
    EXPECT_EQ(d.framePartAt({r.left + 10, r.top + 5}), ui::FramePart::caption);
    // The rectangle is in screen coordinates, so its centre goes to framePartAt() and mouseInput()
    // without conversion.
    Rect close = d.closeBoxRect();
    ASSERT_FALSE(close.isEmpty());
    EXPECT_EQ(d.framePartAt(close.center()), ui::FramePart::closeBox);
    // Both the press and the release are on the box, making a complete click.
    ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, close.center(), ui::noModifiers);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, close.center(), ui::noModifiers);
    EXPECT_TRUE(d.hasEnded()) << "close means Cancel";
    EXPECT_EQ(d.result(), ui::id::cancel);
}

TEST(UiFrame, AWindowBelowAModalOneStaysWhereItIs) {
    Driver driver;
    ui::Dialog owner;
    ASSERT_TRUE(owner.createModeless(dialogOf({}, st::caption | st::thickFrame | st::visible)));
    owner.setRect(Rect::fromSize(100, 100, 400, 300));
    // Disabling the owner puts it in the state a modal dialog leaves it in, without having to run
    // one.
    owner.setEnabled(false);
    Rect before = owner.rect();
    // (498, 250) is on the right border, where the cursor test finds a resize cursor. Were the
    // window enabled, moving to 548 would make it 50 pixels wider.
    ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, {498, 250}, ui::noModifiers);
    ui::desktop().mouseInput(ui::MouseAction::move, ui::MouseButton::left, {548, 250}, ui::noModifiers);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, {548, 250}, ui::noModifiers);
    EXPECT_EQ(owner.rect(), before);
}

// --- Dialogs open centred and on the screen ------------------------------------------------

TEST(UiPlacement, ADialogOpensCentredOverItsOwnerOrTheScreenAndOnTheScreen) {
    // Where a dialog of w x h pixels opens, for owners at different places
    // on the 1024 x 768 screen; the template's own position does not count.
    struct Case {
        const char* what;
        Rect owner;  // empty: no owner
        // A function of the size, because the template is in dialog units and the pixel size is
        // known only once the dialog exists. The lambdas capture nothing, so they convert to this
        // plain pointer.
        ui::Point (*expected)(int w, int h);
    } cases[] = {
        {"no owner: the middle of the screen", {}, [](int w, int h) { return ui::Point{(1024 - w) / 2, (768 - h) / 2}; }},
        {"over its owner", Rect::fromSize(100, 100, 500, 400),
         [](int w, int h) { return ui::Point{100 + (500 - w) / 2, 100 + (400 - h) / 2}; }},
        {"an owner at the bottom-right: kept on the screen", Rect::fromSize(900, 650, 300, 300),
         [](int w, int h) { return ui::Point{1024 - w, 768 - h}; }},
        {"an owner off the screen: the middle of the screen", Rect::fromSize(3000, 3000, 300, 300),
         [](int w, int h) { return ui::Point{(1024 - w) / 2, (768 - h) / 2}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver driver;
        ui::Window owner;
        // An empty rectangle means that no owner window is made, and nullptr is passed to
        // createModeless() below.
        if (!c.owner.isEmpty()) {
            ASSERT_TRUE(owner.create(nullptr, 0, "Owner", c.owner, st::visible | st::caption));
        }
        ui::Dialog d;
        ASSERT_TRUE(d.createModeless(dialogOf({}, st::caption | st::visible, {10, 10, 200, 140}),
                                     c.owner.isEmpty() ? nullptr : &owner));
        Rect r = d.rect();
        // For the bottom-right owner, centring would put the right edge at 1050 + w / 2 and the
        // bottom at 800 + h / 2. Both are beyond 1024 x 768 for any size, so the expected corner
        // is the clamped one however large the dialog is.
        EXPECT_EQ(r.topLeft(), c.expected(r.width(), r.height()));
    }
}

TEST(UiPlacement, ADialogThatSizesItselfIsCentredAtItsNewSizeOneThatMovesItselfStays) {
    Driver driver;
    struct Sizing : ui::Dialog {
        bool onInitDialog() override {
            // Sizing happens during initialisation, so the centring has to come after it: (1024 -
            // 500) / 2 = 262 and (768 - 400) / 2 = 184.
            resize({500, 400});
            return true;
        }
    } sized;
    ASSERT_TRUE(sized.createModeless(dialogOf({})));
    EXPECT_EQ(sized.rect(), Rect::fromSize((1024 - 500) / 2, (768 - 400) / 2, 500, 400));
    struct Moving : ui::Dialog {
        bool onInitDialog() override {
            // A move during initialisation counts as the dialog choosing its own place, and
            // centring then leaves it alone.
            moveTo({40, 30});
            return true;
        }
    } moved;
    ASSERT_TRUE(moved.createModeless(dialogOf({})));
    EXPECT_EQ(moved.rect().topLeft(), (ui::Point{40, 30}));
    struct Outside : ui::Dialog {
        bool onInitDialog() override {
            // Off the screen in both directions. A chosen place is kept only as far as it fits: x
            // is pulled back until the right edge touches 1024, and y rises from -50 to 0.
            moveTo({2000, -50});
            return true;
        }
    } outside;
    ASSERT_TRUE(outside.createModeless(dialogOf({})));
    EXPECT_EQ(outside.rect().topLeft(), (ui::Point{1024 - outside.rect().width(), 0})) << "pulled onto the screen";
}

TEST(UiPlacement, TheScreenSizeTheDisplayGivesIsWhereDialogsAreCentred) {
    Driver driver;
    // Must come before the dialog is created, because the place is worked out on opening.
    ui::desktop().setScreenSize({1600, 1000});
    ui::Dialog d;
    ASSERT_TRUE(d.createModeless(dialogOf({})));
    Rect r = d.rect();
    EXPECT_EQ(r.topLeft(), (ui::Point{(1600 - r.width()) / 2, (1000 - r.height()) / 2}));
}

TEST(UiPlacement, AModelessDialogShownAfterItWasMadeIsTheActiveWindowWithTheFocus) {
    Driver driver;
    ui::Dialog main;
    ASSERT_TRUE(main.createModeless(dialogOf({{"Edit", "command", st::tabStop, {10, 10, 80, 12}}})));
    ASSERT_EQ(ui::desktop().activeWindow(), &main);
    ui::Dialog d;
    // The style leaves out st::visible, so the dialog is complete but hidden, and showing it is a
    // separate step. The label takes id 10, which makes the edit 11.
    ASSERT_TRUE(d.createModeless(dialogOf({{"Static", "&Length", st::stat::left, {4, 4, 40, 10}},
                                           {"Edit", "300", st::tabStop, {50, 4, 60, 12}}},
                                          st::caption)));
    EXPECT_EQ(ui::desktop().activeWindow(), &main) << "hidden, it is not activated";
    MessageLog log;
    log.watch(d, "dlg");
    log.watch(*main.item(10), "command");
    d.setVisible(true);
    EXPECT_EQ(ui::desktop().activeWindow(), &d);
    // The label comes first but is no tab stop, so the focus goes to the edit after it.
    EXPECT_EQ(ui::desktop().focus(), d.item(11));
    EXPECT_TRUE(matchesSequence(log.lines(), {
        "dlg show on",
        "dlg activate on",
        "command killFocus",
        "dlg command 11 editSetFocus",
    }));
    // Hidden and shown again, the focus it holds stays where it is.
    ASSERT_TRUE(d.item(11)->setFocus());
    d.setVisible(false);
    d.setVisible(true);
    EXPECT_EQ(ui::desktop().focus(), d.item(11));
    // One owned by a window that waits for a modal run stays behind it.
    ui::Dialog owned;
    // Hidden like the dialog above, but owned by `main`, whose state decides whether showing it
    // may activate it.
    ASSERT_TRUE(owned.createModeless(dialogOf({{"Edit", "", st::tabStop, {4, 4, 60, 12}}}, st::caption), &main));
    ASSERT_TRUE(main.setFocus());
    // Disabled only after it has received the focus, since this is how a window looks while it
    // waits for a modal one.
    main.setEnabled(false);
    owned.setVisible(true);
    // Says only which window must not be active, and leaves open which one is.
    EXPECT_NE(ui::desktop().activeWindow(), &owned);
    EXPECT_FALSE(owned.item(10)->hasFocus());
}

// --- The caret blinks on the desktop clock -------------------------------------------------

TEST(UiCaret, TheCaretBlinksOnTheClockAndShowsAgainWhenTyping) {
    Driver driver;
    ui::Dialog d;
    ASSERT_TRUE(d.createModeless(dialogOf({{"Edit", "", st::tabStop, {10, 10, 80, 12}}})));
    // Set before the click, so that the blink period counted below begins with the caret's first
    // appearance.
    ui::desktop().setCaretBlinkMs(500);
    Window& edit = *d.item(10);
    ASSERT_TRUE(driver.click(edit));
    // Both pictures are taken while the edit is still empty, so the caret is the only thing that
    // can differ between them.
    ui::Bitmap on = ui::renderWindow(edit);
    EXPECT_TRUE(ui::desktop().caretShown());
    driver.advanceClock(499);
    EXPECT_TRUE(ui::desktop().caretShown());
    driver.advanceClock(1);
    EXPECT_FALSE(ui::desktop().caretShown());
    ui::Bitmap off = ui::renderWindow(edit);
    driver.advanceClock(500);
    EXPECT_TRUE(ui::desktop().caretShown());
    // The changes fall on multiples of 500. The clock goes from 1000 to 1700 and passes only the
    // one at 1500, so the caret is hidden.
    driver.advanceClock(700);
    EXPECT_FALSE(ui::desktop().caretShown());
    ASSERT_TRUE(driver.type("x"));
    EXPECT_TRUE(ui::desktop().caretShown()) << "typing shows the caret at once";
    // The two pictures differ in one column only: the caret.
    int left = on.width(), right = -1;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x)
            if (on.pixel(x, y) != off.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Also fails when the pictures are equal, because left then stays at the width and right at
    // -1.
    EXPECT_EQ(left, right) << "caret column";
    // Steady when the blink is off, whatever the time.
    ui::desktop().setCaretBlinkMs(0);
    // A full former period, which would have hidden the caret had it still been blinking.
    driver.advanceClock(500);
    EXPECT_TRUE(ui::desktop().caretShown());
}

// --- Tab into a one-line edit selects its text ------------------------------------------------

// Moves the focus on Tab itself, as a dialog with its own tab order does.
struct OwnTabOrder : ui::Dialog {
    // Sets the focus directly and returns true, so the base class's Tab handling does not run. The
    // selection the test expects therefore cannot depend on that handling.
    bool preTranslateMessage(const ui::Message& m) override {
        if (m.code == ui::msg::keyDown && ui::Key(int(m.wParam)) == ui::Key::tab) {
            ui::desktop().setFocus(item(m.modifiers.shift ? 10 : 11));
            return true;
        }
        return ui::Dialog::preTranslateMessage(m);
    }
};

TEST(UiEditFocus, TabSelectsTheWholeTextAClickPlacesTheCaret) {
    struct Case {
        const char* what;
        bool ownOrder;
        bool byClick;
        // "IPE 200x" has 8 characters, so 0 to 8 is the whole text, while 0 to 0 is a caret with
        // nothing selected.
        int start, end;
    } cases[] = {
        {"Tab through the dialog manager", false, false, 0, 8},
        {"Tab through the dialog's own order", true, false, 0, 8},
        {"a click at the start", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver driver;
        ui::DialogTemplate t = dialogOf({{"Edit", "first", st::tabStop, {10, 10, 80, 12}},
                                         {"Edit", "IPE 200x", st::tabStop, {10, 30, 80, 12}}});
        OwnTabOrder own;
        ui::Dialog plain;
        // Both dialogs are constructed, but only the chosen one is turned into a window.
        ui::Dialog& d = c.ownOrder ? static_cast<ui::Dialog&>(own) : plain;
        ASSERT_TRUE(d.createModeless(t));
        auto& second = *d.itemAs<ui::Edit>(11);
        // The focus must start on the first edit, otherwise a single Tab would not lead to the
        // second.
        ASSERT_EQ(focusId(), 10);
        // kTextInset is where the text begins inside the edit, so the click falls at its very
        // start and the caret goes to position 0.
        if (c.byClick) ASSERT_TRUE(driver.clickAt(second, {ui::Edit::kTextInset, 5}));
        else ASSERT_TRUE(driver.pressKey(ui::Key::tab));
        ASSERT_EQ(focusId(), 11);
        int start = -1, end = -1;
        second.selection(start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        // Left out for the click, where nothing is selected and typing would add to the text
        // instead of replacing it.
        if (!c.byClick) {
            ASSERT_TRUE(driver.type("HEA"));
            EXPECT_EQ(second.text(), "HEA") << "typing replaces the value";
        }
    }
}

}  // namespace
