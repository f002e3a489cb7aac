// Keyboard focus: the order of messages on clicks and Tab, Tab and arrow
// navigation over disabled, hidden and grouped controls, the pre-translate
// step and the Enter and Escape handling of dialogs.
#include <gtest/gtest.h>

#include "ui/testing/driver.h"
#include "ui/testing/message_log.h"

namespace {

using ui::testing::Driver;
using ui::testing::MessageLog;
using ui::testing::matchesSequence;
using ui::testing::optional;

// Dialog 100 of the test resources, shown modeless so the test drives it.
struct FocusDialog : ui::Dialog {
    FocusDialog() : ui::Dialog(100) {}
};

// Gives each test a freshly created dialog that already holds the keyboard focus. A test moves the
// focus through the driver or by direct calls, then reads the result from the desktop's focus or
// from a message log.
class UiFocus : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests may take the
    // dialog's controls as created.
    void SetUp() override { ASSERT_TRUE(dialog.createModeless()); }
    // Looks only in the fixture's own dialog. The id must exist there: the check records a failure
    // but does not stop the function before the pointer is used.
    ui::Window& item(int id) {
        ui::Window* w = dialog.item(id);
        EXPECT_NE(w, nullptr) << "no control " << id;
        return *w;
    }
    // Asks the desktop, not the dialog, so it reports the focus wherever it is; -1 means that no
    // window has it.
    int focusId() const { return ui::desktop().focus() ? ui::desktop().focus()->id() : -1; }

    // Declared before the dialog, so it is built first and destroyed last.
    Driver driver;
    FocusDialog dialog;
};

TEST_F(UiFocus, DialogStartsOnItsFirstTabStopWithTheTextSelected) {
    EXPECT_EQ(focusId(), 1001);
    auto& edit = static_cast<ui::Edit&>(item(1001));
    // Both start at -1, a value no expected result uses, so ends that were never filled in would
    // fail the checks.
    int start = -1, end = -1;
    edit.selection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
}

TEST_F(UiFocus, ClickLosesTheOldFocusBeforeTheClickActs) {
    // Watching starts after SetUp, so the focus the dialog took on opening is not in the log.
    // Parent and controls share one log because the order between them is what is checked.
    MessageLog log;
    log.watch(dialog, "dlg");
    log.watch(item(1001), "first");
    log.watch(item(1020), "mixed");
    ASSERT_TRUE(driver.click(item(1020)));
    EXPECT_TRUE(matchesSequence(log.lines(), {
        "mixed leftDown",
        "first killFocus",
        "dlg command 1001 editKillFocus",
        "mixed setFocus",
        "mixed leftUp",
        "dlg command 1020 buttonClicked",
    }));
}

// The focus moves on the key down, so the release of the same Tab goes to the second edit, which
// now has the focus.
TEST_F(UiFocus, TabMovesTheFocusAndTheKeyUpReachesTheNewControl) {
    MessageLog log;
    log.watch(dialog, "dlg");
    log.watch(item(1001), "first");
    log.watch(item(1002), "second");
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_TRUE(matchesSequence(log.lines(), {
        "first killFocus",
        "dlg command 1001 editKillFocus",
        "second setFocus",
        "dlg command 1002 editSetFocus",
        "second keyUp tab",
    }));
    int start = -1, end = -1;
    static_cast<ui::Edit&>(item(1002)).selection(start, end);
    EXPECT_EQ(end - start, 6) << "Tab into an edit selects its whole text";
}

// No input is involved here: the old control and its parent hear of the loss before the list hears
// of its gain, as with a Tab.
TEST_F(UiFocus, SettingTheFocusByCallSendsTheSameOrder) {
    MessageLog log;
    log.watch(dialog, "dlg");
    log.watch(item(1001), "first");
    log.watch(item(1040), "list");
    ASSERT_TRUE(item(1040).setFocus());
    EXPECT_TRUE(matchesSequence(log.lines(), {
        "first killFocus",
        "dlg command 1001 editKillFocus",
        "list setFocus",
        "dlg command 1040 listSetFocus",
    }));
}

// Tab and Shift+Tab over the dialog's controls. Tab stops in order: 1001,
// 1002, 1003 (disabled unless the row enables it), 1004 (hidden), the radio
// group 1010-1012 (only 1010 is a tab stop; Tab lands on the checked one),
// 1020, 1030, 1040, OK (1), Cancel (2).
struct TabCase {
    const char* what;
    // Id of the control given the focus before the key is pressed.
    int from;
    bool backward;
    int checkedRadio;   // 0: none checked
    bool enable1003;
    int expected;
};

// Which radio is checked decides the landing place: from 1002 with 1003 disabled, Tab gives 1010
// when none is checked, but 1012 when 1012 is.
const TabCase kTabCases[] = {
    {"next edit", 1001, false, 0, false, 1002},
    {"skips the disabled button and the hidden edit", 1002, false, 0, false, 1010},
    {"an enabled button is a stop again", 1002, false, 0, true, 1003},
    {"into a radio group lands on its checked button", 1002, false, 1012, false, 1012},
    {"from inside a radio group to the next group", 1011, false, 1011, false, 1020},
    {"back from the box into the radio group", 1020, true, 0, false, 1010},
    {"back into the group lands on the checked one", 1020, true, 1011, false, 1011},
    {"wraps from the last stop to the first", 2, false, 0, false, 1001},
    {"wraps backward from the first to the last", 1001, true, 0, false, 2},
    {"back from OK to the list", 1, true, 0, false, 1040},
    {"back over the hidden edit and the disabled button", 1010, true, 0, false, 1002},
};

TEST_F(UiFocus, TabAndShiftTabTable) {
    for (const TabCase& c : kTabCases) {
        SCOPED_TRACE(c.what);
        // The rows share one dialog, so each sets all the state it depends on. Without this, the
        // row that enables 1003 would leave it a stop, and the next row would land on 1003 instead
        // of 1012.
        item(1003).setEnabled(c.enable1003);
        // A checkedRadio of 0 equals none of these ids, so it clears all three.
        for (int id : {1010, 1011, 1012})
            static_cast<ui::Button&>(item(id)).setCheck(id == c.checkedRadio ? ui::CheckState::checked
                                                                               : ui::CheckState::unchecked);
        ASSERT_TRUE(item(c.from).setFocus());
        ASSERT_TRUE(driver.pressKey(ui::Key::tab, c.backward ? ui::withShift : ui::noModifiers));
        EXPECT_EQ(focusId(), c.expected);
    }
}

// Arrow keys move inside a group and an automatic radio button they land
// on is checked, wrapping at the group's ends.
struct ArrowCase {
    const char* what;
    int from;
    ui::Key key;
    int expected;
};

const ArrowCase kArrowCases[] = {
    {"down to the next radio", 1010, ui::Key::down, 1011},
    {"right also moves forward", 1011, ui::Key::right, 1012},
    {"down wraps to the group's first", 1012, ui::Key::down, 1010},
    {"up wraps to the group's last", 1010, ui::Key::up, 1012},
};

TEST_F(UiFocus, ArrowsMoveInsideARadioGroupAndCheck) {
    // Each row starts where the one before ended: 1010 to 1011, 1011 to 1012, 1012 to 1010, then
    // up to 1012. Keep that in mind when adding or reordering rows, as check marks are not reset
    // between them.
    for (const ArrowCase& c : kArrowCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(item(c.from).setFocus());
        ASSERT_TRUE(driver.pressKey(c.key));
        EXPECT_EQ(focusId(), c.expected);
        // Looks at all three, so a button left checked after the move fails as well as a missing
        // check on the new one.
        for (int id : {1010, 1011, 1012})
            EXPECT_EQ(static_cast<ui::Button&>(item(id)).check() == ui::CheckState::checked, id == c.expected)
                << "radio " << id;
    }
}

TEST_F(UiFocus, EnterAndEscapeEndTheDialog) {
    // Enter in an edit presses the default button; Escape means Cancel;
    // Enter on a focused push button presses that button.
    struct Case {
        const char* what;
        int focus;
        ui::Key key;
        int result;
    } cases[] = {
        {"enter in an edit", 1001, ui::Key::enter, ui::id::ok},
        {"escape", 1002, ui::Key::escape, ui::id::cancel},
        {"enter on the cancel button", 2, ui::Key::enter, ui::id::cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A dialog of its own for each case, since the key ends it. The fixture's item() would
        // look in the other dialog, so controls are fetched from this one.
        FocusDialog d;
        ASSERT_TRUE(d.createModeless());
        ASSERT_TRUE(d.item(c.focus)->setFocus());
        ASSERT_TRUE(driver.pressKey(c.key));
        EXPECT_TRUE(d.hasEnded());
        // The result is the id of the button that counts as pressed, even when the focus was on an
        // edit.
        EXPECT_EQ(d.result(), c.result);
        EXPECT_FALSE(d.isVisible()) << "a modeless dialog hides when it ends";
    }
}

// A dialog that sees every key first: it records them, swallows F5 and
// keeps Enter from closing it.
struct PeekingDialog : ui::Dialog {
    PeekingDialog() : ui::Dialog(100) {}
    // Returning true ends the handling of the message here; anything else goes on to the base
    // class, which does the dialog's Tab and Enter work.
    bool preTranslateMessage(const ui::Message& m) override {
        if (m.code == ui::msg::keyDown) {
            seen.push_back(int(m.wParam));
            // Noted before the base class acts, so a Tab is recorded with the control it is about
            // to leave.
            focusWhenSeen.push_back(ui::desktop().focus() ? ui::desktop().focus()->id() : -1);
            if (ui::Key(int(m.wParam)) == ui::Key::f5) return true;
        }
        return ui::Dialog::preTranslateMessage(m);
    }
    // Does not call the base version, so Enter is counted and the dialog stays open.
    void onOK() override { ++okCount; }
    std::vector<int> seen;
    std::vector<int> focusWhenSeen;
    int okCount = 0;
};

TEST_F(UiFocus, PreTranslateSeesEveryKeyBeforeTheFocusedControl) {
    PeekingDialog d;
    ASSERT_TRUE(d.createModeless());
    ASSERT_TRUE(d.item(1001)->setFocus());
    MessageLog log;
    log.watch(*d.item(1001), "first");
    ASSERT_TRUE(driver.pressKey(ui::Key::f5));
    ASSERT_TRUE(driver.type("x"));
    ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    // Only key downs are recorded. Typing "x" comes as the key code 'X'; the small letter arrives
    // in the separate character message.
    EXPECT_EQ(d.seen, (std::vector<int>{int(ui::Key::f5), 'X', int(ui::Key::enter), int(ui::Key::tab)}));
    EXPECT_EQ(d.focusWhenSeen, (std::vector<int>{1001, 1001, 1001, 1001}));
    EXPECT_EQ(d.okCount, 1) << "Enter reached the overridden OK handling";
    EXPECT_FALSE(d.hasEnded());
    // The edit's text was selected, so the typed character replaced it instead of being added.
    EXPECT_EQ(d.itemText(1001), "x");
    EXPECT_TRUE(matchesSequence(log.lines(), {
        "first keyUp f5",
        "first keyDown X",
        "first char 'x'",
        "first keyUp X",
        "first keyUp enter",
        "first killFocus",
    })) << "the swallowed F5 never reached the edit as a key down";
}

// The focus is dropped, not passed to the next control, yet the parent is still told that the edit
// lost it.
TEST_F(UiFocus, DisablingTheFocusedControlTakesTheFocusAway) {
    MessageLog log;
    log.watch(dialog, "dlg");
    item(1001).setEnabled(false);
    EXPECT_EQ(ui::desktop().focus(), nullptr);
    EXPECT_TRUE(matchesSequence(log.lines(), {"dlg command 1001 editKillFocus"}));
    EXPECT_FALSE(item(1001).setFocus()) << "a disabled window cannot take the focus";
}

}  // namespace
