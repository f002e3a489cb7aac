// Controls driven as a user drives them: check boxes, the three forms of
// combo box, list boxes, tab controls with child pages, edits, tooltips
// and the clipboard.
#include <gtest/gtest.h>

#include "ui/testing/driver.h"
#include "ui/testing/message_log.h"

namespace {

using ui::testing::Driver;
using ui::testing::MessageLog;
using ui::testing::matchesSequence;

// Opens dialogs from numbered templates, drives their controls through a Driver as a user would,
// and compares the resulting state with what the test expects. Where notifications matter, a
// MessageLog watches the dialog and its lines are matched in order against the expected sequence,
// so setup calls come before the watch or are cleared from the log. The tests build the driver
// first, then the dialog, then look controls up by id. Focus and clipboard belong to the one
// desktop object, so the starting focus decides which focus lines appear.
TEST(UiButton, AutomaticThreeStateBoxCyclesOnClicks) {
    // Each click moves to the next state and tells the dialog.
    Driver driver;
    ui::Dialog d(100);
    ASSERT_TRUE(d.createModeless());
    auto* box = d.itemAs<ui::Button>(1020);
    ASSERT_NE(box, nullptr);
    // Starting from unchecked, three clicks visit the three states, and the fourth entry proves
    // that the cycle wraps round to checked.
    const ui::CheckState cycle[] = {ui::CheckState::checked, ui::CheckState::indeterminate,
                                    ui::CheckState::unchecked, ui::CheckState::checked};
    for (ui::CheckState expected : cycle) {
        // A new log per click keeps the lines of earlier clicks out of the match. The kill-focus
        // line is optional because only the first click finds the focus still on edit 1001.
        MessageLog log;
        log.watch(d, "dlg");
        ASSERT_TRUE(driver.click(*box));
        EXPECT_EQ(box->check(), expected);
        EXPECT_TRUE(matchesSequence(log.lines(), {ui::testing::optional("dlg command 1001 editKillFocus"),
                                                  "dlg command 1020 buttonClicked"}));
    }
    // From unchecked, indeterminate lies two steps along the cycle, so a single click would not be
    // enough to get there.
    box->setCheck(ui::CheckState::unchecked);
    EXPECT_TRUE(driver.check(*box, ui::CheckState::indeterminate));
}

TEST(UiButton, ProgrammaticChecksDoNotNotifyUnlessAsked) {
    Driver driver;
    ui::Dialog d(100);
    ASSERT_TRUE(d.createModeless());
    auto* radio = d.itemAs<ui::Button>(1011);
    MessageLog log;
    log.watch(d, "dlg");
    radio->setCheck(ui::CheckState::checked);
    EXPECT_TRUE(log.lines().empty());
    // The radio button is already checked here, so this shows two things: the third state is
    // stored as checked, and the requested notification goes out although the visible state stays
    // the same.
    radio->setCheck(ui::CheckState::indeterminate, ui::Notify::yes);
    EXPECT_EQ(radio->check(), ui::CheckState::checked) << "a radio button has no third state";
    EXPECT_TRUE(matchesSequence(log.lines(), {"dlg command 1011 buttonClicked"}));
}

TEST(UiButton, DoubleClicksReportOnlyWhereTheClassicButtonsDo) {
    // Radio buttons report a double click; a plain check box takes it as a
    // second click.
    Driver driver;
    ui::Dialog d(100);
    ASSERT_TRUE(d.createModeless());
    MessageLog log;
    log.watch(d, "dlg");
    ASSERT_TRUE(driver.doubleClick(*d.item(1011)));
    EXPECT_TRUE(matchesSequence(log.lines(), {"dlg command 1001 editKillFocus", "dlg command 1011 buttonClicked",
                                              "dlg command 1011 buttonDoubleClicked"}));
    // The radio's lines must go before the check box is tried, or they would stand in front of its
    // sequence.
    log.clear();
    auto* box = d.itemAs<ui::Button>(1020);
    ASSERT_TRUE(driver.doubleClick(*box));
    EXPECT_TRUE(matchesSequence(log.lines(), {"dlg command 1020 buttonClicked", "dlg command 1020 buttonClicked"}));
    // Two clicks from unchecked: the first gives checked, the second indeterminate. If the second
    // press were swallowed as a double click, the box would stay at checked.
    EXPECT_EQ(box->check(), ui::CheckState::indeterminate);
}

TEST(UiButton, RadioClickClearsTheRestOfItsGroupOnly) {
    Driver driver;
    ui::Dialog d(100);
    ASSERT_TRUE(d.createModeless());
    // Set before the radio clicks, so that the last expectation can tell whether clearing a group
    // reaches beyond it.
    d.itemAs<ui::Button>(1020)->setCheck(ui::CheckState::checked);
    // Checking 1010 first gives the click on 1012 something to clear.
    ASSERT_TRUE(driver.click(*d.item(1010)));
    ASSERT_TRUE(driver.click(*d.item(1012)));
    EXPECT_EQ(d.itemAs<ui::Button>(1010)->check(), ui::CheckState::unchecked);
    EXPECT_EQ(d.itemAs<ui::Button>(1012)->check(), ui::CheckState::checked);
    EXPECT_EQ(d.itemAs<ui::Button>(1020)->check(), ui::CheckState::checked) << "another group is untouched";
}

// Choosing an entry in each form of combo box. The simple form has no list
// to drop down; the others drop it, select and close it again.
struct ComboCase {
    int id;
    const char* form;
    // Lines expected in the dialog's log while the entry is chosen, including the kill-focus line
    // of the control that had the focus before.
    std::vector<ui::testing::Expected> sequence;
};

TEST(UiComboBox, ChoosingAnEntryInEachForm) {
    // The order of the rows matters. Choosing in 502 takes the focus from 501, and choosing in 503
    // takes it from 502, so moving or removing a row changes the first line expected of the next
    // one.
    const ComboCase cases[] = {
        {501, "simple", {"dlg command 501 comboSetFocus", "dlg command 501 comboSelChange",
                         "dlg command 501 comboSelEndOk"}},
        {502, "drop-down", {"dlg command 501 comboKillFocus", "dlg command 502 comboSetFocus",
                            "dlg command 502 comboDropDown", "dlg command 502 comboSelChange",
                            "dlg command 502 comboSelEndOk", "dlg command 502 comboCloseUp"}},
        {503, "drop-down list", {"dlg command 502 comboKillFocus", "dlg command 503 comboSetFocus",
                                 "dlg command 503 comboDropDown", "dlg command 503 comboSelChange",
                                 "dlg command 503 comboSelEndOk", "dlg command 503 comboCloseUp"}},
    };
    Driver driver;
    ui::Dialog d(500);
    ASSERT_TRUE(d.createModeless());
    // Without this, the control focused when the dialog opened could report losing the focus, and
    // the first row expects no such line.
    ui::desktop().setFocus(nullptr);
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.form);
        auto* combo = d.itemAs<ui::ComboBox>(c.id);
        ASSERT_NE(combo, nullptr);
        for (const char* t : {"IPE 200", "HEA 300", "UPN 100"}) combo->addString(t);
        MessageLog log;
        log.watch(d, "dlg");
        ASSERT_TRUE(driver.choose(*combo, "HEA 300"));
        // The entries keep the order in which they were added: a sorted list would put HEA 300 at
        // index 0, before IPE 200.
        EXPECT_EQ(combo->curSel(), 1);
        EXPECT_EQ(combo->text(), "HEA 300");
        EXPECT_FALSE(combo->isDroppedDown());
        EXPECT_TRUE(matchesSequence(log.lines(), c.sequence));
    }
}

TEST(UiComboBox, DropDownHeightComesFromTheTemplateAndTheClosedControlIsOneLine) {
    Driver driver;
    ui::Dialog d(500);
    ASSERT_TRUE(d.createModeless());
    auto* simple = d.itemAs<ui::ComboBox>(501);
    auto* list = d.itemAs<ui::ComboBox>(503);
    // The template's rectangle is in dialog units, so it is mapped through the dialog before its
    // height of 60 units can be compared with the control's measured height.
    int templateHeight = d.mapDialogRect(ui::Rect::fromSize(5, 70, 80, 60)).height();
    EXPECT_EQ(list->dropDownHeight(), templateHeight);
    EXPECT_LT(list->rect().height(), templateHeight);
    EXPECT_EQ(simple->rect().height(), d.mapDialogRect(ui::Rect::fromSize(5, 5, 80, 60)).height())
        << "a simple combo shows its list all the time";
}

TEST(UiComboBox, TypingInTheEditPartOrJumpingByLetter) {
    Driver driver;
    ui::Dialog d(500);
    ASSERT_TRUE(d.createModeless());
    auto* editable = d.itemAs<ui::ComboBox>(502);
    auto* list = d.itemAs<ui::ComboBox>(503);
    for (auto* c : {editable, list})
        for (const char* t : {"Alpha", "Beta", "Bravo"}) c->addString(t);
    // The click gives the edit part the focus before the log starts, so the log holds only what
    // typing causes: one comboEditChange for each of the three letters.
    ASSERT_TRUE(driver.click(*editable));
    MessageLog log;
    log.watch(d, "dlg");
    ASSERT_TRUE(driver.type("Gam"));
    EXPECT_EQ(editable->text(), "Gam");
    EXPECT_TRUE(matchesSequence(log.lines(), {ui::testing::optional("dlg command 502 comboDropDown"),
                                              ui::testing::optional("dlg command 502 comboCloseUp"),
                                              "dlg command 502 comboEditChange", "dlg command 502 comboEditChange",
                                              "dlg command 502 comboEditChange"}));
    // The drop-down list has no edit part, so letters select entries instead. From no selection,
    // "b" finds Beta (index 1), a second "b" Bravo (index 2), and the up key goes back to index 1.
    ASSERT_TRUE(list->setFocus());
    ASSERT_TRUE(driver.type("b"));
    EXPECT_EQ(list->text(), "Beta");
    ASSERT_TRUE(driver.type("b"));
    EXPECT_EQ(list->text(), "Bravo") << "the same letter again goes to the next match";
    ASSERT_TRUE(driver.pressKey(ui::Key::up));
    EXPECT_EQ(list->curSel(), 1);
}

TEST(UiListBox, ChooseDoubleClickAndKeys) {
    Driver driver;
    ui::Dialog d(100);
    ASSERT_TRUE(d.createModeless());
    auto* list = d.itemAs<ui::ListBox>(1040);
    for (const char* t : {"one", "two", "three"}) list->addString(t);
    MessageLog log;
    log.watch(d, "dlg");
    // The argument is an index, so this picks "three". The choice and the up key after it each
    // give one listSelChange, which makes the two in the expected sequence.
    ASSERT_TRUE(driver.choose(*list, 2));
    EXPECT_EQ(list->curSel(), 2);
    ASSERT_TRUE(driver.pressKey(ui::Key::up));
    EXPECT_EQ(list->curSel(), 1);
    EXPECT_TRUE(matchesSequence(log.lines(), {"dlg command 1001 editKillFocus", "dlg command 1040 listSetFocus",
                                              "dlg command 1040 listSelChange", "dlg command 1040 listSelChange"}));
    // Looks up which row lies under the middle of the list, and the assertion rules out a point
    // with no row. Selecting that row beforehand means the first press of the double click changes
    // nothing, so no listSelChange comes before listDoubleClick.
    int row = list->itemAt(list->clientRect().center());
    ASSERT_GE(row, 0);
    list->setCurSel(row);
    log.clear();
    ASSERT_TRUE(driver.doubleClick(*list));
    EXPECT_TRUE(matchesSequence(log.lines(), {"dlg command 1040 listDoubleClick"}))
        << "a double click on the selected row";
    EXPECT_TRUE(list->deleteString(row));
    EXPECT_EQ(list->curSel(), -1) << "deleting the selected entry clears the selection";
}

// Dialog 410 with two pages of template 400 in its tab control.
struct TabsDialog : ui::Dialog {
    TabsDialog() : ui::Dialog(410) {}
    bool onInitDialog() override {
        tabs = itemAs<ui::TabControl>(411);
        tabs->insertItem(-1, "First");
        tabs->insertItem(-1, "Second");
        // The part of the tab control left for a page once the tabs have their room; both pages
        // get the same rectangle and lie on top of each other.
        ui::Rect display = tabs->adjustRect(ui::TabControl::Adjust::toDisplay, tabs->clientRect());
        for (auto& p : pages) {
            // A page that fails to open ends the setup early but still returns true, so the outer
            // dialog opens regardless. The test therefore checks that both pages are live before
            // using them.
            if (!p.createModeless(tabs)) return true;
            p.setRect(display);
        }
        pages[1].setVisible(false);
        return true;
    }
    void onCommand(int id, int code, ui::Window* source) override {
        if (id == 411 && code == ui::notify::tabSelChange) {
            for (int i = 0; i < 2; ++i) pages[i].setVisible(i == tabs->curSel());
            ++changes;
            return;
        }
        // Everything except the tab change goes on to the base class, so the dialog keeps its
        // usual command handling.
        ui::Dialog::onCommand(id, code, source);
    }
    // Null until onInitDialog has run; it points at a control the dialog created from its
    // template.
    ui::TabControl* tabs = nullptr;
    // Held by value, so the pages are destroyed before the ui::Dialog base of this struct.
    ui::Dialog pages[2] = {ui::Dialog(400), ui::Dialog(400)};
    int changes = 0;
};

TEST(UiTabControl, PagesTakePartInTabOrderAndFollowTheSelection) {
    Driver driver;
    TabsDialog d;
    ASSERT_TRUE(d.createModeless());
    ASSERT_TRUE(d.pages[0].isLive() && d.pages[1].isLive());
    ui::Window* firstEdit = d.pages[0].item(401);
    EXPECT_EQ(ui::desktop().focus(), d.tabs) << "the tab control is the first tab stop";
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(ui::desktop().focus(), firstEdit) << "Tab goes into the visible page";
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(ui::desktop().focus(), d.pages[0].item(402));
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(ui::desktop().focus(), d.item(ui::id::ok)) << "the hidden page is skipped";
    MessageLog log;
    log.watch(d, "dlg");
    // The log sees tabSelChanging before the switch and tabSelChange after it; the second one
    // makes onCommand swap the pages, which the visibility checks below confirm.
    ASSERT_TRUE(driver.choose(*d.tabs, 1));
    EXPECT_EQ(d.tabs->curSel(), 1);
    EXPECT_TRUE(matchesSequence(log.lines(), {"dlg command 411 tabSelChanging", "dlg command 411 tabSelChange"}));
    EXPECT_FALSE(d.pages[0].isVisible());
    EXPECT_TRUE(d.pages[1].isVisible());
    ui::Rect display = d.tabs->adjustRect(ui::TabControl::Adjust::toDisplay, d.tabs->clientRect());
    // The two directions of adjustRect must undo each other exactly: client area to display area
    // and back gives the client area again.
    EXPECT_EQ(d.tabs->adjustRect(ui::TabControl::Adjust::toWindow, display), d.tabs->clientRect());
    EXPECT_GT(display.top, 0);
}

TEST(UiEdit, LimitSelectionReadOnlyAndClipboard) {
    Driver driver;
    ui::Dialog d(100);
    ASSERT_TRUE(d.createModeless());
    auto* edit = d.itemAs<ui::Edit>(1002);
    ASSERT_TRUE(driver.click(*edit));
    edit->setText("");
    edit->setLimitText(5);
    MessageLog log;
    log.watch(d, "dlg");
    // Seven letters against a limit of five: a to e each give editChange, while f and g are
    // refused and each give editMaxText.
    ASSERT_TRUE(driver.type("abcdefg"));
    EXPECT_EQ(edit->text(), "abcde");
    EXPECT_TRUE(matchesSequence(log.lines(), {"dlg command 1002 editChange", "dlg command 1002 editChange",
                                              "dlg command 1002 editChange", "dlg command 1002 editChange",
                                              "dlg command 1002 editChange", "dlg command 1002 editMaxText",
                                              "dlg command 1002 editMaxText"}));
    // The end is exclusive: 1 to 3 in "abcde" covers "bc", which is what the copy puts on the
    // clipboard.
    edit->setSelection(1, 3);
    int start = 0, end = 0;
    edit->selection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    ASSERT_TRUE(driver.pressKey(ui::Key('C'), ui::withCtrl));
    EXPECT_EQ(ui::desktop().clipboardText(), "bc");
    // End drops the selection and puts the caret after "abcde". Two backspaces leave "abc", and
    // pasting "bc" gives "abcbc", which just fits the limit of five.
    ASSERT_TRUE(driver.pressKey(ui::Key::end));
    ASSERT_TRUE(driver.pressKey(ui::Key::backspace));
    ASSERT_TRUE(driver.pressKey(ui::Key::backspace));
    ASSERT_TRUE(driver.pressKey(ui::Key('V'), ui::withCtrl));
    EXPECT_EQ(edit->text(), "abcbc");
    ASSERT_TRUE(driver.pressKey(ui::Key::home));
    ASSERT_TRUE(driver.pressKey(ui::Key::right, ui::withShift));
    ASSERT_TRUE(driver.pressKey(ui::Key::right, ui::withShift));
    edit->selection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    // The text is at its limit here, yet the letter is accepted because it replaces the two
    // selected ones: "ab" goes and four characters remain.
    ASSERT_TRUE(driver.type("\xE9"));
    // The literal is split because a hex escape takes in every hex digit that follows, and c and b
    // are hex digits.
    EXPECT_EQ(edit->text(), "\xE9" "cbc") << "an accented letter (one byte) replaces the selection";
    ASSERT_TRUE(driver.pressKey(ui::Key::left, ui::withShift));
    edit->selection(start, end);
    EXPECT_EQ(start, 0) << "one caret step passes the whole letter";
    EXPECT_EQ(end, 1);
    ASSERT_TRUE(driver.pressKey(ui::Key::right));
    edit->setReadOnly(true);
    // Typing into a read-only edit still succeeds for the driver; the keys simply leave the text
    // as it was.
    ASSERT_TRUE(driver.type("zz"));
    EXPECT_EQ(edit->text(), "\xE9" "cbc");
}

TEST(UiToolTip, KeepsATipPerLiveTool) {
    Driver driver;
    ui::Dialog d(100);
    ASSERT_TRUE(d.createModeless());
    // The tooltip is handed over to the dialog, and the pointer that comes back is used only while
    // the dialog lives.
    auto* tips = d.addChild(std::make_unique<ui::ToolTip>(), 0, "", {}, 0);
    tips->addTool(*d.item(1), "Accept");
    tips->addTool(*d.item(2), "Close");
    // Adding the same control again replaces its text, so "Accept" gives way to "Apply". A control
    // that was never added, or was removed, reads as an empty text.
    tips->addTool(*d.item(1), "Apply");
    EXPECT_EQ(tips->toolText(*d.item(1)), "Apply");
    EXPECT_EQ(tips->toolText(*d.item(1001)), "");
    EXPECT_TRUE(tips->removeTool(*d.item(2)));
    EXPECT_EQ(tips->toolText(*d.item(2)), "");
}

}  // namespace
