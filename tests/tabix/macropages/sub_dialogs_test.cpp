// The bolt pattern, bolt pattern advanced and array dialogs, each opened from
// a real value page as a person opens it, driven through the window layer,
// and checked by what reached the host's drawing and the journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keldra/dialogs/dlg_size.h"
#include "page_host.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/macrodlg/dlg_macro_array.h"
#include "tabix/macrodlg/dlg_macro_bolt_advanced.h"
#include "tabix/macrodlg/dlg_macro_pattern.h"
#include "tabix/macrodlg/dlg_macro_pattern_page.h"
#include "tabix/macrodlg/dlg_macro_prof_advanced.h"
#include "tabix/macrodlg/dlg_macro_prof_page.h"
#include "tabix/macrodlg/dlg_macro_prof_segmented.h"
#include "tabix/library/dlg_select_prof.h"
#include "tabix/library/section_tables.h"
#include "ui/controls.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"
#include "tests/support/tidy_layout.h"

namespace {

using ui::testing::Driver;
// The id under which a page template's first element is found. Each template in these tests holds
// a single element, so this one id reaches the button under test.
constexpr int kFirst = DlgMacroPage::kFirstTemplateId;

// Base of the dialog fixtures. A test first opens the host with its tabs, then hands over a
// function that works inside the modal dialog, and afterwards compares tab() and the properties
// with what it did there. The steps have to close the dialog themselves, with OK, Cancel or
// Escape, because the click that opened it waits for them.
class SubDialogs : public PagesFolder {
protected:
    // Clicks the page's control `buttonId` and runs `steps` in the modal
    // dialog `templateId` it opens; fails when the dialog did not open.
    void runFromPage(int buttonId, int templateId, const std::function<void(ui::Window&)>& steps) {
        // Set up before the click, since the dialog opens and runs its steps inside that click.
        // The handler refers to locals of this call, so it is of use only until the function
        // returns.
        bool opened = false;
        driver.onDialog(templateId, [&](ui::Window& w) {
            opened = true;
            steps(w);
        });
        auto* button = control<ui::Button>(buttonId);
        // A failed ASSERT leaves this function but not the test that called it, so the caller's
        // later checks on tab() still run and may report follow-on failures. Read the first
        // failure reported.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(driver.click(*button));
        ASSERT_TRUE(opened);
    }
    template <class T>
    static T* in(ui::Window& w, int id) {
        return Driver::findAs<T>(w, id);
    }
    // Replaces the whole text of an edit. The click gives the field the focus, and the selection
    // from 0 to -1 covers the old text, so that typing overwrites it: a field holding "3" becomes
    // "5". Without the selection the new characters would be added to the old ones.
    void retype(ui::Window& w, int id, const std::string& text) {
        auto* edit = in<ui::Edit>(w, id);
        ASSERT_NE(edit, nullptr) << id;
        ASSERT_TRUE(driver.click(*edit));
        edit->setSelection(0, -1);
        ASSERT_TRUE(driver.type(text));
    }
    // A control that is not found counts as disabled. A false result therefore fits a wrong id as
    // well as a disabled control, which matters when an id changes.
    static bool enabled(ui::Window& w, int id) {
        ui::Window* c = Driver::find(w, id);
        return c && c->isEnabled();
    }
    // As with enabled(), a missing control gives false, the same answer as a hidden one.
    static bool shown(ui::Window& w, int id) {
        ui::Window* c = Driver::find(w, id);
        return c && c->isVisible();
    }
    // A tidy layout and its picture; `overPicture` may lie over the control
    // `picture` (radios drawn on it).
    static void expectTidyLayout(ui::Window& w, const std::string& name, const std::vector<int>& overPicture = {},
                                 int picture = 0) {
        // The predicate names the overlaps that are allowed: `a` has to be the picture and `b` one
        // of the listed controls, in that order. With the default arguments the list is empty, so
        // the predicate is false for each pair and no overlap is excused.
        test_support::expectTidyLayout(w, name, [&](const ui::Window& a, const ui::Window& b) {
            return a.id() == picture && std::find(overPicture.begin(), overPicture.end(), b.id()) != overPicture.end();
        });
    }
    // Shared by the helpers and the test bodies. Dialog and message box handlers are registered on
    // it before the click or key that makes them run.
    Driver driver;
};

// ---------------------------------------------------------------------------
// Bolt pattern dialog
// ---------------------------------------------------------------------------

MacroPatternProps twoDirectionPattern() {
    // The two directions differ on purpose in what the dialog has to show: the first has the plain
    // kind 1, the second a mixed kind and a count that is switched off.
    MacroPatternProps p;
    p.name = "Rows";
    p.value = "70 2*80";
    p.count = "3";
    p.layout = 2;
    p.directions[0].count = "3";
    p.directions[0].distances = Kry_StringArray{"70", "80"};
    p.directions[0].kind = 1;
    p.directions[1].count = "2";
    // Switched off although a count of "2" is set: the dialog loads the number but leaves field
    // 1267 disabled until box 1360 is checked.
    p.directions[1].countOn = 0;
    p.directions[1].distances = Kry_StringArray{"100"};
    // -1 stands for a mixed kind. The combo shows it as entry 3 and it must come back as -1, not
    // as the list index 3.
    p.directions[1].kind = -1;
    // The second option is 0, so box 1274 starts unchecked and field 1276 disabled. The journal
    // counts options from 1, which makes this one "option2".
    p.options = {1, 0, 1, 1};
    return p;
}

// Opens the pattern dialog through a button in a page template, where the bolt and profile
// fixtures use a button of the page itself.
class PatternDialog : public SubDialogs {
protected:
    // A value tab whose template has the pattern's "..." button.
    void openWith(const MacroPatternProps& p) {
        MacroTabData t;
        t.kind = 0;
        // The module name and the pattern's name build the property keys, so the changes of this
        // pattern are read back under "Plate.Rows.".
        t.moduleName = "Plate";
        t.caption = "Plate";
        t.patterns.append(p);
        // The element bears the pattern's name, "Rows", which ties the button to that pattern. If
        // the name in twoDirectionPattern() changes, this one has to follow.
        t.templateFile = putTemplate("Pattern", {{6, 0.1, 0.1, 0.3, 0.2, "Rows", ""}});
        openHost({t});
    }
    void runDialog(const std::function<void(ui::Window&)>& steps) { runFromPage(kFirst, DlgMacroPattern::kTemplateId, steps); }
};

// Each edit is checked in the drawing while the dialog is still open, so a change that was stored
// only on closing would fail here. Escape then ends the dialog without taking anything back,
// unlike in the array dialog, where Escape discards the edits.
TEST_F(PatternDialog, EachChangeReachesTheDrawingAtOnceAndEscapeKeepsIt) {
    openWith(twoDirectionPattern());
    runDialog([&](ui::Window& w) {
        // Loaded: both halves, the mixed kind as the fourth entry, the count
        // field of the unchecked second count disabled.
        EXPECT_EQ(in<ui::ComboBox>(w, 1279)->curSel(), 1);
        // Direction 2 was given kind -1, which selects entry 3; direction 1 above has kind 1 and
        // selects entry 1.
        EXPECT_EQ(in<ui::ComboBox>(w, 1281)->curSel(), 3);
        EXPECT_TRUE(enabled(w, 1264));
        EXPECT_FALSE(enabled(w, 1267));
        EXPECT_FALSE(enabled(w, 1276)) << "the spacing option is off";
        expectTidyLayout(w, "bolt_pattern_dialog");
        retype(w, 1264, "5");
        EXPECT_EQ(property("Plate.Rows.dir1.count"), "5");
        // The second count switched on opens its field.
        ASSERT_TRUE(driver.check(*in<ui::Button>(w, 1360), ui::CheckState::checked));
        EXPECT_TRUE(enabled(w, 1267));
        EXPECT_EQ(property("Plate.Rows.dir2.countOn"), "1");
        ASSERT_TRUE(driver.check(*in<ui::Button>(w, 1274), ui::CheckState::checked));
        EXPECT_TRUE(enabled(w, 1276));
        EXPECT_EQ(property("Plate.Rows.option2"), "1");
        // A distance typed into the left grid is read back as its text.
        auto& grid = static_cast<DlgMacroPattern&>(w).grids[0];
        // Cells are addressed as column, then row. Column 1, row 2 is the second distance, so "80"
        // becomes "85" and the list "70;80" becomes "70;85".
        ASSERT_TRUE(driver.clickAt(grid, grid.cellRect(1, 2).center()));
        ASSERT_TRUE(driver.type("85"));
        // Enter finishes the typing in the cell; the distances are read after it. The dialog stays
        // open, as the Escape that follows still has it to close.
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
        EXPECT_EQ(property("Plate.Rows.dir1.distances"), "70;85");
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    });
    // Looked up after the dialog has closed, to show that the tab's own data agree with what the
    // drawing received during the edits.
    const MacroPatternProps& p = tab().patterns[0];
    EXPECT_EQ(p.directions[0].count, "5");
    EXPECT_EQ(p.directions[1].kind, -1) << "the mixed entry is stored as -1";
    EXPECT_EQ(p.directions[0].distances, (Kry_StringArray{"70", "85"}));
    EXPECT_EQ(property("Plate.Rows.dir2.kind"), "-1");
}

TEST_F(PatternDialog, AOneDirectionPatternKeepsItsSecondHalfAndItsOptions) {
    // Kept as a local because it is the yardstick further down: the stored direction 2 is compared
    // with the one that was loaded.
    MacroPatternProps p = twoDirectionPattern();
    p.layout = 1;
    // The second option is mixed, so its box must load as indeterminate and come back as -1 even
    // though the one-direction layout leaves it disabled.
    p.options = {1, -1, 0, 0};
    openWith(p);
    runDialog([&](ui::Window& w) {
        // These controls have no use with one direction and are greyed out. They are disabled
        // rather than emptied, which is why the stored values can outlive the OK.
        for (int id : {1361, 1280, 1281, 1360, 1267, 1268, 1269, 1273, 1274, 1276, 1277})
            EXPECT_FALSE(enabled(w, id)) << id;
        EXPECT_TRUE(enabled(w, 1358)) << "the right-hand distances stay editable";
        EXPECT_EQ(in<ui::Button>(w, 1274)->check(), ui::CheckState::indeterminate) << "loaded, only disabled";
        // A mixed count keeps its field enabled.
        ASSERT_TRUE(driver.check(*in<ui::Button>(w, 1356), ui::CheckState::indeterminate));
        EXPECT_TRUE(enabled(w, 1264));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    const MacroPatternProps& after = tab().patterns[0];
    EXPECT_EQ(after.directions[0].countOn, -1);
    // Compares the whole direction, so a default or a value read from the disabled controls would
    // show up, whichever member it landed in.
    EXPECT_EQ(after.directions[1], p.directions[1]) << "direction 2 is stored only for two directions";
    EXPECT_EQ(after.options[0], 1);
    EXPECT_EQ(after.options[1], -1);
    EXPECT_EQ(property("Plate.Rows.dir1.countOn"), "-1");
}

TEST_F(PatternDialog, ApplyAfterThePageHasGoneChangesNothing) {
    openWith(twoDirectionPattern());
    // This dialog is never run. The test fills the members by hand and calls apply() directly,
    // which lets it try a page and an index that no click could produce.
    DlgMacroPattern dialog;
    dialog.pageWindow = ui::WindowHandle();  // no page
    dialog.patternIndex = 0;
    dialog.pattern = twoDirectionPattern();
    dialog.initialised = true;
    // Opening the host may have written lines of its own; emptied here, the journal shows what
    // apply() does and nothing else.
    clearJournal();
    dialog.apply();
    EXPECT_TRUE(journalLines().empty());
    // An index outside the tab's patterns is no change either.
    dialog.pageWindow = page().handle();
    // The tab has one pattern, so 0 is its only valid index. The page is live again, which leaves
    // the index as the sole reason for the empty journal.
    dialog.patternIndex = 7;
    dialog.apply();
    EXPECT_TRUE(journalLines().empty());
}

// ---------------------------------------------------------------------------
// Bolt pattern advanced dialog
// ---------------------------------------------------------------------------

MacroTabData boltTab() {
    // A tab with one value in each state the dialog has to treat specially: a mixed flag, a part
    // the assembly lacks, an unset slot kind, and one slot that is active beside one that is not.
    MacroTabData t;
    t.kind = 1;
    t.moduleName = "Bolts";
    t.caption = "Bolts";
    MacroPatternProps p;
    p.name = "Rows";
    p.value = "70";
    p.count = "2";
    t.patterns.append(p);
    MacroBoltData& b = t.bolt;
    b.assembly() = "Hex bolt";
    b.diameter() = "M20";
    b.holeTolerance = "2";
    b.penetrationLength = "10";
    b.addedLength = "5";
    // 2 is the mixed state of the box, shown as indeterminate. It can be loaded, but a click moves
    // it on to 0 and then to 1, never back to 2.
    b.inWorkshop = 2;
    // -1 marks a part the assembly does not have. Its box is disabled and the value has to stay -1
    // through OK; reading the box as plain unchecked would turn it into 0.
    b.washer2 = -1;
    b.optionAvailable = 1;
    MacroSlottedHole first;
    first.active = 1;
    first.length = "30";
    first.radius = "11";
    // An unset kind. The combo shows its last entry, index 2, and the first apply stores that
    // index in place of -1.
    first.kind = -1;
    MacroSlottedHole second;
    // Being inactive, this slot may keep the length "0". The same slot made active is refused,
    // which the validation test uses by changing just this one member.
    second.active = 0;
    second.length = "0";
    t.bolt.slottedHoles.append(first);
    t.bolt.slottedHoles.append(second);
    b.holeColumnNames = Kry_StringArray{"A", "B"};
    // Runs parallel to the names: column A is in use, column B is not. The two lists need the same
    // length and order.
    b.holeColumnFlags = {true, false};
    return t;
}

class BoltAdvancedDialog : public SubDialogs {
protected:
    // boltTab() has no template, so the dialog is reached through the page's own advanced button.
    void runDialog(const std::function<void(ui::Window&)>& steps) { runFromPage(DlgMacroPatternPage::kAdvanced, DlgMacroBoltAdvanced::kTemplateId, steps); }
};

TEST_F(BoltAdvancedDialog, LoadsTheBoltAndAppliesEveryClick) {
    openHost({boltTab()});
    runDialog([&](ui::Window& w) {
        // The cast relies on the handler being registered for this dialog's template id; it is not
        // checked at run time.
        auto& d = static_cast<DlgMacroBoltAdvanced&>(w);
        EXPECT_EQ(in<ui::ComboBox>(w, 1091)->text(), "Hex bolt");
        EXPECT_EQ(in<ui::ComboBox>(w, 1092)->text(), "M20");
        EXPECT_EQ(d.itemText(1103), "10");
        EXPECT_EQ(in<ui::Button>(w, 1095)->check(), ui::CheckState::indeterminate);
        EXPECT_TRUE(enabled(w, 1343));
        EXPECT_EQ(d.itemText(1344), dialString(997).str());
        // The washer without a part is disabled; the first slot is shown with
        // its unset kind on the last entry.
        EXPECT_FALSE(d.partBoxes[3].button()->isEnabled());
        ASSERT_NE(d.slottedHoles, nullptr);
        EXPECT_EQ(d.slottedHoles->count(), 2);
        // The selector numbers the holes from 1 while the data count from 0, so item 1 reads "nr:
        // 2". The property keys slot1 and slot2 count the same way.
        EXPECT_EQ(d.slottedHoles->itemText(1), dialString(999).str() + " nr: 2");
        EXPECT_TRUE(d.slottedHoles->GetCheck(0));
        EXPECT_EQ(in<ui::ComboBox>(w, 1324)->curSel(), 2);
        EXPECT_EQ(d.itemText(1118), "30");
        expectTidyLayout(w, "bolt_pattern_advanced_dialog");
        // A click on the mixed box leaves two states only.
        ASSERT_TRUE(driver.click(*in<ui::Button>(w, 1095)));
        EXPECT_EQ(property("Bolts.bolt.inWorkshop"), "0");
        // The click was on another box, yet this value changed from -1 to 2: an apply reads all
        // the controls of the shown slot, not just the one that was touched.
        EXPECT_EQ(property("Bolts.bolt.slot1.kind"), "2");
        ASSERT_TRUE(driver.click(*in<ui::Button>(w, 1095)));
        EXPECT_EQ(property("Bolts.bolt.inWorkshop"), "1");
        // The label of nut 1 toggles its box.
        const bool nut1 = d.partBoxes[1].isChecked();
        ASSERT_TRUE(driver.click(*Driver::find(w, 8669)));
        EXPECT_EQ(d.partBoxes[1].isChecked(), !nut1);
        EXPECT_EQ(property("Bolts.bolt.nut1"), nut1 ? "0" : "1");
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_EQ(tab().bolt.inWorkshop, 1);
    EXPECT_EQ(tab().bolt.washer2, -1) << "a part the assembly lacks stays -1";
    EXPECT_EQ(tab().bolt.slottedHoles[0].kind, 2);
    // Closing the dialog records its size under its own key, and exactly one entry is expected for
    // it.
    EXPECT_EQ(readDlgSizeStore().sizes.count(DlgMacroBoltAdvanced::kSizeKey), 1u);
}

// Length "0" is allowed while a hole is inactive and refused once it is active or mixed. The
// refusal must hold back the entire apply, name the hole by its number, and leave the dialog open
// so that the value can be mended.
TEST_F(BoltAdvancedDialog, AnActiveSlotWithoutLengthIsRefusedWithItsNumber) {
    MacroTabData t = boltTab();
    t.bolt.slottedHoles[1].active = 2;  // mixed: validated as well
    openHost({t});
    std::string message;
    // Captures `message` by reference; it is compared after the key press. The handler answers the
    // box with OK, which sends the user back to the dialog.
    driver.onMessageBox("Ongeldige waarde", [&](const ui::MessageBoxRequest& r) {
        message = r.text;
        EXPECT_EQ(r.icon, ui::MessageBoxIcon::warning);
        return ui::id::ok;
    });
    runDialog([&](ui::Window& w) {
        auto& d = static_cast<DlgMacroBoltAdvanced&>(w);
        ASSERT_TRUE(driver.choose(*d.slottedHoles, 1));
        // The mixed hole can be mended: its fields are open.
        EXPECT_TRUE(enabled(w, 1118));
        EXPECT_TRUE(enabled(w, 1119));
        // Choosing the second hole may itself have written to the journal, so it is emptied right
        // before Enter. The empty journal further down then belongs to the refused apply alone.
        clearJournal();
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
        // The number is 2 for the hole at index 1, counted from 1 as in the selector.
        EXPECT_EQ(message, dialString(1000).str() + " 2 " + dialString(1001).str() + "\n\n" + dialString(888).str() + ".");
        EXPECT_TRUE(journalLines().empty()) << "a refused value reaches nothing";
        EXPECT_TRUE(w.isLive()) << "Enter does not close the dialog";
        // Mended, Enter applies and the dialog stays.
        retype(w, 1118, "25");
        retype(w, 1119, "9");
        // Emptied so that a second box would be noticed: if the message is still empty after the
        // next Enter, the mended values passed without a warning.
        message.clear();
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
        EXPECT_TRUE(message.empty());
        EXPECT_EQ(property("Bolts.bolt.slot2.length"), "25");
        EXPECT_FALSE(d.hasEnded());
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_EQ(tab().bolt.slottedHoles[1].radius, "9");
}

// The slotted-hole selector shows each hole's mark in its open list too; a
// click on a mark makes that hole active or not at once, the shown hole's
// box and fields following, and the list stays open for the next mark.
TEST_F(BoltAdvancedDialog, AMarkClickedInTheOpenSlotListSwitchesItsHole) {
    MacroTabData t = boltTab();
    // The second hole needs a length before it can be made active; with the "0" from boltTab() the
    // validation would refuse the switch and nothing would reach the drawing.
    t.bolt.slottedHoles[1].length = "20";
    t.bolt.slottedHoles[1].radius = "8";
    openHost({t});
    runDialog([&](ui::Window& w) {
        auto& d = static_cast<DlgMacroBoltAdvanced&>(w);
        ASSERT_TRUE(driver.click(*d.slottedHoles));
        // The open list is a window of its own, so the clicks on the marks go to it and not to the
        // selector. The cast gives null for any other kind of window, which the next line catches.
        auto* list = dynamic_cast<ui::ComboListWindow*>(d.slottedHoles->droppedList());
        ASSERT_NE(list, nullptr);
        // Rows are hit by their height: y = h / 2 is the middle of the first row and h + h / 2 the
        // middle of the second. The x of 6 keeps the click on the mark, since a click on the text
        // would select the hole instead of switching it.
        const int h = list->itemHeight();
        // The picture with the list open goes to the build folder.
        std::string bytes;
        ASSERT_TRUE(ui::encodePng(ui::renderWindowWithPopups(w), bytes));
        std::ofstream(std::string(ARDOVAN_BINARY_DIR) + "/bolt_pattern_advanced_slot_list.png", std::ios::binary) << bytes;
        // The shown first hole goes off: its box and fields follow.
        ASSERT_TRUE(driver.clickAt(*list, {6, h / 2}));
        EXPECT_TRUE(d.slottedHoles->isDroppedDown());
        EXPECT_EQ(in<ui::Button>(w, 1120)->check(), ui::CheckState::unchecked);
        EXPECT_FALSE(enabled(w, 1118));
        EXPECT_EQ(property("Bolts.bolt.slot1.active"), "0");
        // The second, not shown, goes on.
        ASSERT_TRUE(driver.clickAt(*list, {6, h + h / 2}));
        EXPECT_EQ(property("Bolts.bolt.slot2.active"), "1");
        EXPECT_EQ(d.currentSlot, 0) << "the shown hole stays";
        // This Escape is for the open list. The dialog has to survive it, as the OK button is
        // clicked next.
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_EQ(tab().bolt.slottedHoles[0].active, 0);
    EXPECT_EQ(tab().bolt.slottedHoles[1].active, 1);
}

TEST_F(BoltAdvancedDialog, HoleColumnNamesAreEditableOnlyWhileTheirBoxIsSet) {
    openHost({boltTab()});
    runDialog([&](ui::Window& w) {
        auto& d = static_cast<DlgMacroBoltAdvanced&>(w);
        // Column 1 holds the box that puts a hole column to use and column 2 its name, one row for
        // each name.
        Kry_Spread& g = d.holeColumns;
        EXPECT_EQ(g.rowCount(), 2);
        EXPECT_FALSE(g.ssGetLock(2, 1));
        EXPECT_TRUE(g.ssGetLock(2, 2)) << "column B is not used";
        // Column 1, row 2 is the box of column B. Setting it must unlock the name beside it at
        // once, without waiting for OK.
        ASSERT_TRUE(driver.clickAt(g, g.cellRect(1, 2).center()));
        EXPECT_FALSE(g.ssGetLock(2, 2));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_EQ(tab().bolt.holeColumnFlags, (std::vector<bool>{true, true}));
    // A set flag is written as "+" before the name, and both columns are now in use.
    EXPECT_EQ(property("Bolts.bolt.holeColumns"), "+A;+B");
}

TEST_F(BoltAdvancedDialog, ABoltWithoutSlottedHolesStoresNoSlot) {
    MacroTabData t = boltTab();
    t.bolt.slottedHoles.removeAll();
    openHost({t});
    runDialog([&](ui::Window& w) {
        auto& d = static_cast<DlgMacroBoltAdvanced&>(w);
        EXPECT_EQ(d.slottedHoles->count(), 0);
        // -1 means that no hole is shown. The dialog must not take it as an index when it applies
        // the fields.
        EXPECT_EQ(d.currentSlot, -1);
        // The field accepts text although there is no hole to hold it. Applying it must neither
        // add a slot nor reach into the empty array.
        retype(w, 1118, "40");
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_TRUE(tab().bolt.slottedHoles.isEmpty());
}

// ---------------------------------------------------------------------------
// Array dialog
// ---------------------------------------------------------------------------

DynArrayData listArray() {
    // A kind 2 array that also carries a kind 1 value, so that switching between the kinds shows
    // whether the hidden values survive.
    DynArrayData a;
    a.name = "Ribs";
    a.title = "Stiffeners";
    a.module = "Stiffener";
    a.layout = 2;
    // The properties count these from 1: changing values[1] from "100" to "120" arrives under
    // "Ribs.Ribs.2".
    a.values = {"4", "100", "0", "20", "30"};
    a.kindOneValue = "75";
    // Width and Length are the names of cells in the tab and of numbers on the instance, so the
    // dimension combos can select them. The third stays empty.
    a.dimNames = {"Width", "Length", ""};
    DynArrayEntry e(1, "40");
    e.action = 0;
    // The flag decides whether the entry's name can be edited: the first entry's name cell is
    // open, the second's, with the flag off, is locked.
    e.flag = true;
    e.name = "first";
    a.entries.append(e);
    DynArrayEntry f(2, "45");
    f.flag = false;
    f.name = "second";
    a.entries.append(f);
    return a;
}

// Opens the array dialog through a template button and prepares the drawing's instance with the
// values the dimension combos choose from.
class ArrayDialog : public SubDialogs {
protected:
    void openWith(const DynArrayData& a) {
        MacroTabData t;
        t.kind = 3;
        t.moduleName = "Ribs";
        t.caption = "Ribs";
        t.cells.append(cell("Width", "200", 1));
        t.cells.append(cell("Length", "300", 1));
        t.arrays.append(a);
        // The element's name equals the array's name from listArray(), which links the button to
        // that array.
        t.templateFile = putTemplate("Array", {{24, 0.1, 0.1, 0.4, 0.2, "Ribs", ""}});
        openHost({t});
        // The instance's numbers, as the core library keeps them.
        cad::drawing().setProperty(instance, "Ribs.Width", "200");
        cad::drawing().setProperty(instance, "Ribs.Length", "300");
        // "a5" is not a number. It is there to be left out: of the three properties the dimension
        // combos offer two.
        cad::drawing().setProperty(instance, "Ribs.Weld", "a5");
    }
    void runDialog(const std::function<void(ui::Window&)>& steps) { runFromPage(kFirst, DlgMacroArray::kTemplateId, steps); }
};

// Goes through the kinds in the order 2, 1, 3, 1. Each change shows and hides groups of controls,
// but a hidden group only leaves the screen; its data must still be there after OK.
TEST_F(ArrayDialog, KindsShowTheirGroupsAndAKindChangeKeepsTheEntries) {
    openWith(listArray());
    runDialog([&](ui::Window& w) {
        auto& d = static_cast<DlgMacroArray&>(w);
        EXPECT_EQ(d.text(), dialString(1056).str() + " (Stiffeners)");
        EXPECT_EQ(in<ui::ComboBox>(w, 1345)->text(), "Stiffener");
        // Kind 2: dimensions, entries; no kind-1 value.
        EXPECT_TRUE(shown(w, 1347));
        EXPECT_TRUE(shown(w, 1196));
        EXPECT_FALSE(shown(w, 1011));
        EXPECT_EQ(d.itemText(1131), dialString(1076).str());
        expectTidyLayout(w, "array_dialog");
        // The dimension combos offer the module's numbers only.
        auto* first = in<ui::ComboBox>(w, 1347);
        EXPECT_EQ(first->count(), 2);
        EXPECT_EQ(first->text(), "Width");
        // An entry whose flag is off cannot have its name edited.
        EXPECT_TRUE(d.entryGrid.ssGetLock(3, 2));
        EXPECT_FALSE(d.entryGrid.ssGetLock(3, 1));
        // For these entries the position in the list equals the kind, so item 1 is kind 1.
        ASSERT_TRUE(driver.choose(*in<ui::ComboBox>(w, 1005), 1));
        EXPECT_FALSE(shown(w, 1347));
        EXPECT_FALSE(shown(w, 1351));
        EXPECT_FALSE(shown(w, 1196));
        EXPECT_TRUE(shown(w, 1011));
        EXPECT_EQ(d.itemText(1011), "75") << "the kind-1 value survives the switch";
        expectTidyLayout(w, "array_dialog_kind1");
        ASSERT_TRUE(driver.choose(*in<ui::ComboBox>(w, 1005), 3));
        EXPECT_FALSE(shown(w, 1347));
        EXPECT_TRUE(shown(w, 1351));
        EXPECT_EQ(d.itemText(1131), dialString(1077).str());
        // Back to kind 1 before OK, which is why the stored layout is 1 although the array was
        // opened with 2.
        ASSERT_TRUE(driver.choose(*in<ui::ComboBox>(w, 1005), 1));
        retype(w, 1003, "120");
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    const DynArrayData& a = tab().arrays[0];
    EXPECT_EQ(a.layout, 1);
    EXPECT_EQ(a.kindOneValue, "75");
    EXPECT_EQ(a.values[1], "120");
    EXPECT_EQ(a.entries.length(), 2) << "hidden entries stay in the data";
    EXPECT_EQ(a.entries[0].name, "first");
    EXPECT_EQ(property("Ribs.Ribs.2"), "120");
    EXPECT_EQ(property("Ribs.Ribs.kind"), "1");
}

TEST_F(ArrayDialog, TheEntryActionOfTheActiveRowSurvivesOk) {
    DynArrayData a = listArray();
    // Leaves one entry, so the row clicked below is the first and also the last.
    a.entries.removeLast();
    openWith(a);
    runDialog([&](ui::Window& w) {
        auto& d = static_cast<DlgMacroArray&>(w);
        // Clicking a cell in row 1 makes that row the active one; the action button then works on
        // it and moves its action from 0 to 1. OK follows with the row still active and must not
        // overwrite the new action with the old.
        ASSERT_TRUE(driver.clickAt(d.entryGrid, d.entryGrid.cellRect(3, 1).center()));
        ASSERT_TRUE(driver.click(w, DlgMacroArray::kEntryAction));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_EQ(tab().arrays[0].entries[0].action, 1);
    EXPECT_EQ(property("Ribs.Ribs#1.action"), "1");
}

TEST_F(ArrayDialog, ASingleEntryKeepsItsLastAction) {
    DynArrayData a = listArray();
    a.entries.removeLast();
    // The action 2 is neither the 0 it had in listArray() nor the 1 a click on the button gives.
    // Opening the dialog and pressing OK must hand it back untouched.
    a.entries[0].action = 2;
    openWith(a);
    runDialog([&](ui::Window& w) { ASSERT_TRUE(driver.click(w, ui::id::ok)); });
    EXPECT_EQ(tab().arrays[0].entries[0].action, 2);
}

TEST_F(ArrayDialog, CancelAndEscapeLeaveTheArrayAndAMixedKindStaysMixed) {
    DynArrayData a = listArray();
    // A mixed kind has its own entry, index 4, after the kinds 0 to 3. It must be stored as -1
    // again, not as 4.
    a.layout = -1;
    a.option = -1;
    openWith(a);
    runDialog([&](ui::Window& w) {
        EXPECT_EQ(in<ui::ComboBox>(w, 1005)->curSel(), 4);
        EXPECT_EQ(in<ui::Button>(w, 1346)->check(), ui::CheckState::indeterminate);
        retype(w, 1002, "9");
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    });
    // Compares all values the array would write to the drawing, so the "9" typed before Escape
    // would be found wherever it had been stored.
    EXPECT_EQ(tab().arrays[0].drawingValues(), a.drawingValues());
    clearJournal();
    // The second opening goes through OK instead of Escape. Only this run proves that the mixed
    // kind and the mixed option survive being read back from their controls.
    runDialog([&](ui::Window& w) { ASSERT_TRUE(driver.click(w, ui::id::ok)); });
    EXPECT_EQ(tab().arrays[0].layout, -1);
    EXPECT_EQ(tab().arrays[0].option, -1);
}

// ---------------------------------------------------------------------------
// Segmented profile dialog
// ---------------------------------------------------------------------------

MacroProfSegmentedData segment(const char* name, double clearance, std::vector<std::pair<int, double>> points) {
    // Splits the pairs into two parallel arrays: the number and the value of a point share one
    // index, so the two arrays have the same length.
    MacroProfSegmentedData s;
    s.name = name;
    s.description = "along the ridge";
    s.clearance = clearance;
    for (const auto& [n, v] : points) {
        s.pointNumbers.append(n);
        s.pointValues.append(v);
    }
    return s;
}

// Fixture for the dialog behind the page's segments button. That button is offered only when the
// tab has segmented profiles, so an empty list needs the dialog to be run directly.
class SegmentedDialog : public SubDialogs {
protected:
    void openWith(const AcArray<MacroProfSegmentedData>& segments) {
        MacroTabData t;
        t.kind = 2;
        t.moduleName = "Purlins";
        MacroProfData p;
        p.group = "Main";
        p.memberId = AcDbObjectId::fromOldId(100);
        p.section = "IPE-200";
        t.profiles.append(p);
        t.segmentedProfiles = segments;
        openHost({t});
    }
    // Runs the dialog from the page's button; false when it did not open.
    bool runDialog(const std::function<void(DlgMacroProfSegmented&)>& steps) {
        // Returns a bool where the base helper asserts: wrapped in ASSERT_TRUE by the caller, a
        // dialog that did not open ends the whole test and not just the helper.
        bool opened = false;
        driver.onDialog(DlgMacroProfSegmented::kTemplateId, [&](ui::Window& w) {
            opened = true;
            steps(static_cast<DlgMacroProfSegmented&>(w));
        });
        auto* button = control<ui::Button>(DlgMacroProfPage::kSegments);
        if (!button || !driver.click(*button)) return false;
        return opened;
    }
};

TEST_F(SegmentedDialog, EditsOfTheFirstEntryAndOfAnotherSurviveOk) {
    AcArray<MacroProfSegmentedData> list;
    // The numbers are chosen for the display rule. 12.3456 and 0.125 do not fit into two decimals
    // and are shown in full; 2.5 does and reads "2.50". A fixed two decimals would turn 12.3456
    // into 12.35 on OK.
    list.append(segment("Ridge", 12.3456, {{1, 0.125}, {3, 2.5}}));
    list.append(segment("Eaves", 5, {{2, 1}}));
    openWith(list);
    ASSERT_TRUE(runDialog([&](DlgMacroProfSegmented& d) {
        auto* selector = in<ui::ComboBox>(d, DlgMacroProfSegmented::kSelector);
        ASSERT_EQ(selector->count(), 2);
        EXPECT_EQ(selector->itemText(0), "Ridge - along the ridge");
        EXPECT_EQ(d.current, 0) << "the first entry is the one shown";
        // Numbers show with two decimals unless that would change them.
        EXPECT_EQ(d.itemText(DlgMacroProfSegmented::kClearance), "12.3456");
        Kry_String cell;
        // Column 2 holds the point values and the row follows the order of the points, from 1.
        d.pointGrid.getCellText(2, 1, cell, 0);
        EXPECT_EQ(cell, "0.125");
        d.pointGrid.getCellText(2, 2, cell, 0);
        EXPECT_EQ(cell, "2.50");
        expectTidyLayout(d, "segmented_profile_dialog");
        retype(d, DlgMacroProfSegmented::kName, "Ridge 1");
        // Choosing another entry has to store the fields of the one being left. The name "Ridge 1"
        // typed just above would otherwise be lost when the fields are filled with Eaves.
        ASSERT_TRUE(driver.choose(*selector, 1));
        EXPECT_EQ(d.itemText(DlgMacroProfSegmented::kClearance), "5.00");
        retype(d, DlgMacroProfSegmented::kClearance, "not a number");
        // Eaves has the single point numbered 2, so the new one becomes 3: the number follows the
        // last point and not the count, which would also give 2.
        ASSERT_TRUE(driver.click(d, DlgMacroProfSegmented::kNewPoint));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    const auto& after = tab().segmentedProfiles;
    ASSERT_EQ(after.length(), 2);
    EXPECT_EQ(after[0].name, "Ridge 1") << "the first entry's edit is kept";
    EXPECT_EQ(after[0].clearance, 12.3456) << "an untouched value is not rounded";
    EXPECT_EQ(after[0].pointValues[0], 0.125);
    EXPECT_EQ(after[1].clearance, 0) << "text that is no number is 0";
    EXPECT_EQ(after[1].pointNumbers, (AcArray<int>{2, 3})) << "a new point numbered after the last";
    EXPECT_EQ(property("Purlins.segments.1.name"), "Ridge 1");
    EXPECT_EQ(property("Purlins.segments.1.clearance"), "12.3456");
}

TEST_F(SegmentedDialog, CancelChangesNothingAndRowsComeAndGo) {
    AcArray<MacroProfSegmentedData> list;
    list.append(segment("Ridge", 10, {{1, 1}, {2, 2}}));
    openWith(list);
    // Comes after the host is open, so the later check that the journal is empty covers the
    // cancelled dialog alone.
    clearJournal();
    ASSERT_TRUE(runDialog([&](DlgMacroProfSegmented& d) {
        retype(d, DlgMacroProfSegmented::kName, "changed");
        ASSERT_TRUE(driver.click(d, ui::id::cancel));
    }));
    EXPECT_EQ(tab().segmentedProfiles[0].name, "Ridge");
    EXPECT_TRUE(journalLines().empty());
    ASSERT_TRUE(runDialog([&](DlgMacroProfSegmented& d) {
        Kry_Spread& g = d.pointGrid;
        // Makes row 1 the active row, the one that the delete button removes.
        ASSERT_TRUE(driver.clickAt(g, g.cellRect(1, 1).center()));
        ASSERT_TRUE(driver.click(d, DlgMacroProfSegmented::kDeleteRow));
        EXPECT_EQ(g.rowCount(), 1);
        // The new row goes in above the remaining one. That is why point 2 is found at index 1
        // afterwards.
        ASSERT_TRUE(driver.click(d, DlgMacroProfSegmented::kInsertRow));
        EXPECT_EQ(g.rowCount(), 2);
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_EQ(tab().segmentedProfiles[0].pointNumbers.length(), 2);
    EXPECT_EQ(tab().segmentedProfiles[0].pointNumbers[1], 2) << "the second point moved up and kept its number";
    EXPECT_EQ(readDlgSizeStore().sizes.count(DlgMacroProfSegmented::kSizeKey), 1u);
}

TEST_F(SegmentedDialog, AnEmptyListDisablesTheDetails) {
    // The page offers its button only when there are segmented profiles:
    // the dialog itself, run on an empty list, shows nothing to edit.
    openWith({});
    // Built and run without the page's button, so the test opens the resource scope itself and
    // takes the result straight from doModal().
    DlgMacroProfSegmented dialog(&page());
    ModuleResourceScope scope;
    bool checked = false;
    driver.onDialog(DlgMacroProfSegmented::kTemplateId, [&](ui::Window& w) {
        for (int id : DlgMacroProfSegmented::kDetailIds) EXPECT_FALSE(enabled(w, id)) << id;
        EXPECT_EQ(in<ui::ComboBox>(w, DlgMacroProfSegmented::kSelector)->count(), 0);
        // Set inside the handler so that the test also fails when the dialog never reached the
        // screen; the checks in the handler would then simply not have run.
        checked = true;
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_EQ(dialog.doModal(&page()), ui::id::ok);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(dialog.entries.isEmpty());
}


// ---------------------------------------------------------------------------
// Profile advanced dialog
// ---------------------------------------------------------------------------

using Adv = DlgMacroProfAdvanced;

// Fixture for the advanced dialog of profiles. It adds the section tables on disk and scripted
// answers for point picking, and its tests reach the dialog in three ways: from the page, through
// the starter with a macro, and through the starter with a call-back.
class ProfAdvancedDialog : public SubDialogs {
protected:
    void SetUp() override {
        // The base comes first because the copy below goes into its temporary folder.
        SubDialogs::SetUp();
        namespace fs = std::filesystem;
        fs::copy(ARDOVAN_SOURCE_DIR "/examples/library/prof", temp + "/drives/c/lib/prof",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The tables are kept in a global that outlives a test. Cleared here, they are read from
        // the files just copied and not taken over from an earlier test.
        gSectionTables.clear();
    }
    void TearDown() override {
        // The scripted input is a local of the test body and is gone by now, so the global pointer
        // to it has to be dropped before anything can ask for input again.
        cad::setCommandInput(nullptr);
        SubDialogs::TearDown();
    }
    // Two profiles in "Main", one in "Brace"; no template, so the page shows
    // its own group controls and advanced button.
    static MacroTabData beamTab() {
        MacroTabData t;
        t.kind = 2;
        t.moduleName = "Beam";
        for (int i = 0; i < 3; ++i) {
            MacroProfData p;
            p.group = i < 2 ? "Main" : "Brace";
            p.memberId = AcDbObjectId::fromOldId(100 + i);
            p.section = "IPE-IPE100";
            // Has more decimals than the field shows ("12.346"), so a value rounded by being read
            // back can be told from an untouched one.
            p.xDisplacement = 12.3456;
            t.profiles.append(p);
        }
        return t;
    }
    // Hides the base's runFromPage, which takes the ids and asserts. This one returns false when
    // the button is missing, the click fails or the dialog did not open.
    bool runFromPage(const std::function<void(Adv&)>& steps) {
        bool opened = false;
        driver.onDialog(Adv::kTemplateId, [&](ui::Window& w) {
            opened = true;
            steps(static_cast<Adv&>(w));
        });
        auto* button = control<ui::Button>(DlgMacroProfPage::kAdvanced);
        if (!button || !driver.click(*button)) return false;
        return opened;
    }
    static bool isChecked(ui::Window& w, int id) {
        auto* b = in<ui::Button>(w, id);
        return b && b->check() == ui::CheckState::checked;
    }
    // The index of the checked insertion radio, -1 for none.
    static int insertion(ui::Window& w) {
        // Also reports a broken group: once a second checked radio is found the result becomes 99
        // and stays there. With radio 4 alone it is 4; with 4 and 7 it is 99, which matches no
        // expected index.
        int found = -1;
        for (int i = 0; i < 9; ++i)
            if (isChecked(w, Adv::kInsertionIds[i])) found = found < 0 ? i : 99;
        return found;
    }
    static std::vector<int> overPicture() { return {std::begin(Adv::kInsertionIds), std::end(Adv::kInsertionIds)}; }
};

TEST_F(ProfAdvancedDialog, FromThePageEachChangeReachesTheGroupAndTheDrawing) {
    openHost({beamTab()});
    test_support::ScriptedInput script;
    bool macroDialogHidden = false;
    // Runs when a point is asked for, which is the moment at which the macro dialog has to be out
    // of the way. After the click it is visible again, so the state must be noted here.
    script.onAsk = [&] { macroDialogHidden = !host().isVisible(); };
    cad::setCommandInput(&script);
    ASSERT_TRUE(runFromPage([&](Adv& d) {
        EXPECT_EQ(d.itemText(Adv::kGroup), "Main");
        EXPECT_TRUE(enabled(d, Adv::kGroup)) << "no object was handed over";
        EXPECT_FALSE(shown(d, Adv::kAsk));
        EXPECT_FALSE(shown(d, Adv::kSecondSection)) << "not morphed";
        EXPECT_EQ(in<ui::ComboBox>(d, Adv::kSection)->text(), "IPE 100");
        auto* offset = in<ui::ComboBox>(d, Adv::kOffset);
        ASSERT_EQ(offset->count(), 13);
        // List positions and radios are numbered differently: position 3 belongs to radio 4 and
        // position 9 to radio 0. The stored offset type is a third numbering, reached through
        // getProfOffsetType().
        EXPECT_EQ(offset->curSel(), 3) << "the centre";
        EXPECT_EQ(insertion(d), 4) << "the middle radio";
        EXPECT_FALSE(enabled(d, Adv::kX));
        EXPECT_EQ(d.itemText(Adv::kX), "12.346");
        EXPECT_TRUE(isChecked(d, Adv::kRot0));
        EXPECT_TRUE(isChecked(d, Adv::kPlaneWcs));
        EXPECT_FALSE(enabled(d, Adv::kSelect));
        EXPECT_FALSE(enabled(d, Adv::kPlaneNewCs)) << "no single selection";
        expectTidyLayout(d, "profile_advanced_dialog", overPicture(), Adv::kPicture);

        // A click applies; the rounded displacement is not read back.
        ASSERT_TRUE(driver.click(d, Adv::kRot90));
        EXPECT_EQ(tab().profiles[0].rotation, "90\xB0");
        EXPECT_EQ(tab().profiles[1].rotation, "90\xB0");
        EXPECT_EQ(tab().profiles[0].xDisplacement, 12.3456);
        EXPECT_EQ(property("Beam.profile.2.rotation"), "90\xB0");
        EXPECT_EQ(property("Beam.profile.1.x"), "12.3456");

        // The top-left radio is list position 9.
        ASSERT_TRUE(driver.click(d, Adv::kInsertionIds[0]));
        EXPECT_EQ(offset->curSel(), 9);
        EXPECT_EQ(tab().profiles[1].offsetType, getProfOffsetType(9));
        EXPECT_EQ(property("Beam.profile.1.offset"), std::to_string(getProfOffsetType(9)));
        // Position 4 has no radio; position 0 opens the displacement.
        ASSERT_TRUE(driver.choose(*offset, 4));
        EXPECT_EQ(insertion(d), -1);
        EXPECT_FALSE(enabled(d, Adv::kX));
        // With position 0 the displacement is entered by hand, so X and Y open. The edit of X
        // further down depends on this choice.
        ASSERT_TRUE(driver.choose(*offset, 0));
        EXPECT_EQ(insertion(d), -1);
        EXPECT_TRUE(enabled(d, Adv::kX));
        EXPECT_TRUE(enabled(d, Adv::kY));

        // A picked point: the macro dialog hides while the user picks.
        script.tokens = {"10,5"};
        ASSERT_TRUE(driver.click(d, Adv::kPickPoint));
        EXPECT_TRUE(macroDialogHidden);
        EXPECT_TRUE(host().isVisible());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(tab().profiles[0].pickedPoint);
        // In the section's own axes, turned back by the 90\xB0 rotation.
        EXPECT_NEAR(tab().profiles[0].pickedX, 5, 1e-9);
        EXPECT_NEAR(tab().profiles[0].pickedY, -10, 1e-9);

        retype(d, Adv::kX, "20.5");
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_EQ(tab().profiles[0].xDisplacement, 20.5) << "OK reads the edited field";
    EXPECT_EQ(tab().profiles[1].yDisplacement, 0);
    EXPECT_EQ(tab().profiles[0].offsetType, getProfOffsetType(0));
    EXPECT_EQ(tab().profiles[2].rotation, "0\xB0") << "another group";
    // Profile 3 is in "Brace". Nothing at all was written for it, not even its unchanged value.
    EXPECT_EQ(property("Beam.profile.3.rotation"), "<unset>");
    EXPECT_EQ(readDlgSizeStore().sizes.count(Adv::kSizeKey), 1u);
}

// A rotation of 45 without the degree sign, a custom offset and a section
// from a drawing, through the macro starter; a single selection erases its
// preselected object and the coordinate system made from the dialog.
TEST_F(ProfAdvancedDialog, TheMacroStarterKeepsADrawingSectionAndErasesWhatItMade) {
    // The macro is built by hand and passed to the starter, so no page is involved. The starter
    // has to bring both the drawing and this object up to date.
    MacroData m;
    m.objectIds.append(instance);
    // Stands for the object of a single selection. It must be gone from the drawing once the
    // dialog has closed.
    const AcDbObjectId preselected = cad::drawing().create("profile");
    m.singleSelect = true;
    m.singleIds.append(preselected);
    MacroTabData t = beamTab();
    // All three profiles get the same values, the one in "Brace" included, so the rotation of 45
    // it has at the end shows that it was left alone.
    for (auto& p : t.profiles) {
        p.rotation = "45";
        p.section = "Bracket-Knee.dwg";
        p.offsetType = -1;
    }
    m.tabs.append(t);
    clearJournal();
    bool opened = false;
    driver.onDialog(Adv::kTemplateId, [&](ui::Window& w) {
        opened = true;
        auto& d = static_cast<Adv&>(w);
        EXPECT_TRUE(enabled(d, Adv::kGroup));
        EXPECT_TRUE(isChecked(d, Adv::kRotFree));
        EXPECT_EQ(d.itemText(Adv::kAngle), "45");
        EXPECT_TRUE(enabled(d, Adv::kAngle));
        EXPECT_EQ(in<ui::ComboBox>(d, Adv::kOffset)->curSel(), -1) << "a custom offset has no named entry";
        EXPECT_EQ(insertion(d), -1);
        // Choosing a profile of the table does not replace the drawing's section.
        auto* section = in<ui::ComboBox>(d, Adv::kSection);
        ASSERT_GT(section->count(), 1);
        ASSERT_TRUE(driver.choose(*section, 0));
        EXPECT_EQ(d.profile.section, "Bracket-Knee.dwg");
        EXPECT_EQ(d.profile.rotation, "45") << "an angle read back unchanged keeps its text";
        // A named position ends the custom offset.
        ASSERT_TRUE(driver.click(d, Adv::kInsertionIds[4]));
        EXPECT_FALSE(d.profile.isCustomOffset());
        EXPECT_EQ(d.profile.offsetType, 0);
        // An edited free angle is stored as the page stores angles.
        retype(d, Adv::kAngle, "30");
        ASSERT_TRUE(enabled(d, Adv::kPlaneNewCs));
        ASSERT_TRUE(driver.click(d, Adv::kPlaneNewCs));
        EXPECT_FALSE(d.createdCs.isNull());
        EXPECT_EQ(d.profile.planeId, d.createdCs);
        EXPECT_EQ(d.profile.planeName, "zp");
        EXPECT_EQ(d.profile.rotation, "30\xB0");
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
    // Returns after the dialog has closed, so the handler has run and the cleanup is done when the
    // checks below start.
    StartDlgMacroProfAdv(m, "Beam", "Main", false);
    ASSERT_TRUE(opened);
    EXPECT_EQ(m.tabs[0].profiles[0].section, "Bracket-Knee.dwg") << "the caller's data follows the drawing";
    EXPECT_EQ(m.tabs[0].profiles[1].rotation, "30\xB0");
    EXPECT_EQ(m.tabs[0].profiles[2].rotation, "45") << "another group";
    EXPECT_EQ(property("Beam.profile.2.offset"), "0");
    EXPECT_EQ(property("Beam.profile.1.plane"), "zp");
    EXPECT_FALSE(cad::drawing().contains(preselected));
    const auto& lines = journalLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "erase #" + std::to_string(preselected.asOldId())), lines.end());
    // The dialog's object is gone and its id with it, so the check goes over all that remains in
    // the drawing and accepts no coordinate system.
    for (const auto& id : cad::drawing().ids())
        EXPECT_NE(cad::drawing().find(id)->kind, kCoordSysKind) << "the created coordinate system is erased";
}

// The object-list starter with the caller's own call-back.
std::vector<int> gModes;
// The call-backs are plain functions that cannot capture anything, so what they record and store
// is kept in globals. Each test that uses them has to clear or fill them first.
MacroProfData gStored;
bool recordingCallBack(VhMACallBackType mode, const VhMACallBackData& data, MacroProfData& profile) {
    // Noted before any decision, so a refused request is recorded too. An empty object list is
    // refused; otherwise Get hands out the stored profile and Set replaces it, while Hide and Show
    // merely report success.
    gModes.push_back(mode);
    if (data.objectIds.isEmpty()) return false;
    if (mode == kMACallBackGet) profile = gStored;
    if (mode == kMACallBackSet) gStored = profile;
    return true;
}

TEST_F(ProfAdvancedDialog, APickCallsBackHideShowSetAndACancelledPickChangesNothing) {
    gModes.clear();
    gStored = beamTab().profiles[0];
    gStored.rotation = "90\xB0";
    test_support::ScriptedInput script;
    bool hiddenWhilePicking = false;
    cad::setCommandInput(&script);
    AcArray<AcDbObjectId> ids{instance};
    bool ask = true;
    int runs = 0;
    driver.onDialog(Adv::kTemplateId, [&](ui::Window& w) {
        ++runs;
        auto& d = static_cast<Adv&>(w);
        script.onAsk = [&] { hiddenWhilePicking = !d.isVisible(); };
        // Opening the dialog fetches the profile once and stores nothing. The list is cleared
        // after this check so that each pick can be compared with a sequence of its own.
        EXPECT_EQ(gModes, std::vector<int>{kMACallBackGet});
        EXPECT_TRUE(shown(d, Adv::kAsk));
        EXPECT_FALSE(shown(d, Adv::kGroup));
        EXPECT_FALSE(shown(d, Adv::kGroupLabel));
        EXPECT_TRUE(isChecked(d, Adv::kAsk));
        EXPECT_TRUE(isChecked(d, Adv::kRot90));
        gModes.clear();
        script.tokens = {"10,5"};
        ASSERT_TRUE(driver.click(d, Adv::kPickPoint));
        EXPECT_TRUE(hiddenWhilePicking);
        // The order counts: the caller's windows are hidden before the pick, shown after it, and
        // the result is stored last.
        EXPECT_EQ(gModes, (std::vector<int>{kMACallBackHide, kMACallBackShow, kMACallBackSet}));
        EXPECT_TRUE(gStored.pickedPoint);
        // The pick is turned into the section's axes by the 90\xB0 rotation.
        EXPECT_NEAR(gStored.pickedX, 5, 1e-9);
        EXPECT_NEAR(gStored.pickedY, -10, 1e-9);
        const MacroProfData before = gStored;
        gModes.clear();
        // With no token left the pick is cancelled. Hide must still be followed by Show, or the
        // caller's dialog would stay hidden, and Set must not appear.
        script.tokens.clear();
        ASSERT_TRUE(driver.click(d, Adv::kPickPoint));
        EXPECT_EQ(gModes, (std::vector<int>{kMACallBackHide, kMACallBackShow}));
        EXPECT_EQ(gStored, before);
        EXPECT_TRUE(d.isVisible());
        // The ask box was loaded as checked from `ask`. This click clears it, and OK passes the
        // new state back through the reference.
        ASSERT_TRUE(driver.click(d, Adv::kAsk));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
    StartDlgMacroProfAdv(&ids, ask, recordingCallBack);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ask) << "the box was cleared";
    // No objects: nothing shows and `ask` stays.
    AcArray<AcDbObjectId> none;
    ask = true;
    // An empty list and a null pointer are both accepted and end before a dialog opens: the count
    // of runs stays at 1 and `ask` keeps the value it came in with.
    StartDlgMacroProfAdv(&none, ask, recordingCallBack);
    StartDlgMacroProfAdv(nullptr, ask, recordingCallBack);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ask);
}

TEST_F(ProfAdvancedDialog, AMorphedProfileShowsItsRowsAndTheStoredSizeDoesNotGrow) {
    // A morphed profile has a second section and needs additional rows, which make the dialog
    // higher by kMorphGrowth.
    MacroTabData t = beamTab();
    for (auto& p : t.profiles) {
        p.morph = 1;
        p.secondSection = "IPE-IPE120";
        p.morphValue1 = "0";
        p.morphValue2 = "100";
        p.morphKind = 2;
    }
    openHost({t});
    int heights[2] = {0, 0};
    // Two openings are needed: the first stores a size on closing, the second is opened from it.
    // If the stored height included the added rows, they would be added once more and the dialog
    // would grow at each opening.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(runFromPage([&](Adv& d) {
            heights[run] = d.rect().height();
            for (int id : {Adv::kSecondSection, Adv::kMorph1, Adv::kMorph2, Adv::kMorphKind, Adv::kChooseSecond})
                EXPECT_TRUE(shown(d, id)) << id;
            // The second run starts with the section chosen in the first, so it also proves that
            // the choice was stored.
            EXPECT_EQ(in<ui::ComboBox>(d, Adv::kSecondSection)->text(), run == 0 ? "IPE 120" : "IPE 80");
            EXPECT_EQ(d.itemText(Adv::kMorph2), "100");
            EXPECT_EQ(in<ui::ComboBox>(d, Adv::kMorphKind)->curSel(), 2);
            if (run == 0) {
                expectTidyLayout(d, "profile_advanced_dialog_morphed", overPicture(), Adv::kPicture);
                ASSERT_TRUE(driver.choose(*in<ui::ComboBox>(d, Adv::kSecondSection), "IPE 80"));
            }
            ASSERT_TRUE(driver.click(d, ui::id::ok));
        }));
    }
    EXPECT_EQ(tab().profiles[1].secondSection, "IPE-IPE80");
    EXPECT_EQ(property("Beam.profile.1.secondSection"), "IPE-IPE80");
    EXPECT_EQ(heights[1], heights[0]) << "the second opening is as high as the first";
    // The height is stored without the morph rows, which is what lets a profile with them and one
    // without share a single size entry.
    EXPECT_EQ(readDlgSizeStore().sizes.at(Adv::kSizeKey).height(), heights[0] - Adv::kMorphGrowth);
}


TEST_F(ProfAdvancedDialog, TheGroupButtonsAndTheHandedOverObject) {
    MacroTabData t = beamTab();
    // Makes "Brace" recognisable: the other group has a rotation of 0, so a checked 180 radio
    // means that the right group was loaded.
    t.profiles[2].rotation = "180\xB0";
    t.templateFile = putTemplate("ProfileAdvanced", {{17, 0.5, 0.1, 0.9, 0.2, "Brace", ""}});
    const AcDbObjectId handed = cad::drawing().create("profile");
    // The host keeps a pointer to this local, which is set before the host opens and stays valid
    // to the end of the test.
    host().handOver = &handed;
    openHost({t});
    // The page's own button: with a handed-over object the group is fixed,
    // and the object is erased afterwards.
    ASSERT_TRUE(runFromPage([&](Adv& d) {
        EXPECT_FALSE(enabled(d, Adv::kGroup));
        EXPECT_EQ(d.cbData.groupButton, 0);
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_FALSE(cad::drawing().contains(handed));
    // The template's button of a group opens that group, read-only.
    bool opened = false;
    // Registered anew because the handler from runFromPage refers to locals of a call that has
    // returned.
    driver.onDialog(Adv::kTemplateId, [&](ui::Window& w) {
        opened = true;
        auto& d = static_cast<Adv&>(w);
        EXPECT_EQ(d.cbData.groupName, "Brace");
        EXPECT_EQ(d.cbData.groupButton, 1);
        EXPECT_FALSE(enabled(d, Adv::kGroup));
        EXPECT_TRUE(isChecked(d, Adv::kRot180));
        ASSERT_TRUE(driver.click(d, Adv::kRot270));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    });
    ASSERT_TRUE(driver.click(*control<ui::Button>(kFirst)));
    EXPECT_TRUE(opened);
    EXPECT_EQ(tab().profiles[2].rotation, "270\xB0");
    EXPECT_EQ(tab().profiles[0].rotation, "0\xB0");
    EXPECT_EQ(property("Beam.profile.3.rotation"), "270\xB0");
}

TEST_F(ProfAdvancedDialog, TheSectionChooserAppliesItsChoiceAndCancelChangesNothing) {
    openHost({beamTab()});
    ASSERT_TRUE(runFromPage([&](Adv& d) {
        // Captured by reference, so that the one chooser handler serves both runs: it makes the
        // same choice each time and closes with Cancel first, then with OK.
        int answer = ui::id::cancel;
        // The chooser opens on top of the advanced dialog, so its handler is registered from
        // within the steps of the dialog that is still running.
        driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
            auto* tables = Driver::findAs<ui::ComboBox>(w, DlgSelectProf::tableListId);
            auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
            ASSERT_TRUE(tables && profiles);
            ASSERT_TRUE(driver.choose(*tables, "HEA"));
            ASSERT_TRUE(driver.choose(*profiles, 0));
            ASSERT_TRUE(driver.click(w, answer));
        });
        clearJournal();
        ASSERT_TRUE(driver.click(d, Adv::kChooseSection));
        EXPECT_EQ(tab().profiles[0].section, "IPE-IPE100");
        EXPECT_TRUE(journalLines().empty());
        answer = ui::id::ok;
        ASSERT_TRUE(driver.click(d, Adv::kChooseSection));
        EXPECT_EQ(tab().profiles[0].section, "HEA-HEA100");
        EXPECT_EQ(tab().profiles[1].section, "HEA-HEA100");
        // The stored section and the shown one are different texts: "HEA-HEA100" is table and
        // profile, while the combo shows the profile's designation.
        EXPECT_EQ(in<ui::ComboBox>(d, Adv::kSection)->text(), "HE 100 A");
        EXPECT_EQ(property("Beam.profile.1.section"), "HEA-HEA100");
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_EQ(tab().profiles[0].section, "HEA-HEA100");
}


// A call-back that has nothing to give (its page or macro is gone): nothing
// is shown, and no click asks it to store anything.
bool refusingCallBack(VhMACallBackType mode, const VhMACallBackData&, MacroProfData&) {
    // Records the request and then refuses it, so the list shows whether the dialog came back
    // after the first refusal.
    gModes.push_back(mode);
    return false;
}

TEST_F(ProfAdvancedDialog, ACallBackWithoutDataGetsNoChange) {
    gModes.clear();
    AcArray<AcDbObjectId> ids{instance};
    bool ask = false;
    bool opened = false;
    driver.onDialog(Adv::kTemplateId, [&](ui::Window& w) {
        opened = true;
        EXPECT_EQ(in<ui::ComboBox>(w, Adv::kSection)->count(), 0);
        EXPECT_EQ(insertion(w), -1);
        EXPECT_TRUE(shown(w, Adv::kGroup)) << "no ask box without ask";
        // Three actions that would each store something with data at hand. After the refused Get
        // none of them may lead to a Set, so the list of modes still has its single entry at the
        // end.
        ASSERT_TRUE(driver.click(w, Adv::kRot90));
        ASSERT_TRUE(driver.click(w, Adv::kInsertionIds[0]));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    StartDlgMacroProfAdv(&ids, ask, refusingCallBack);
    EXPECT_TRUE(opened);
    EXPECT_EQ(gModes, std::vector<int>{kMACallBackGet});
    EXPECT_FALSE(ask);
}


// The call-back data owns its macro: copies are deep, a second
// initDataClass keeps the first copy.
TEST(VhMACallBackDataTest, OwnsItsMacroCopy) {
    MacroData first;
    first.macroName = "First";
    MacroData second;
    second.macroName = "Second";
    VhMACallBackData data;
    EXPECT_EQ(data.macro, nullptr);
    data.initDataClass(first);
    // The second call must not replace the macro that is already there, as the name "First" shows.
    data.initDataClass(second);
    ASSERT_NE(data.macro, nullptr);
    EXPECT_EQ(data.macro->macroName, "First");
    data.groupName = "Main";
    data.objectIds.append(AcDbObjectId::fromOldId(7));
    VhMACallBackData copy(data);
    ASSERT_NE(copy.macro, nullptr);
    // Different addresses show that the copy has a macro of its own; changing the name in one
    // below would otherwise show in the other.
    EXPECT_NE(copy.macro.get(), data.macro.get());
    copy.macro->macroName = "Changed";
    EXPECT_EQ(data.macro->macroName, "First");
    EXPECT_EQ(copy.groupName, "Main");
    EXPECT_EQ(copy.objectIds.length(), 1);
    VhMACallBackData assigned;
    assigned = copy;
    EXPECT_EQ(assigned.macro->macroName, "Changed");
    // Assigning an empty object has to release the macro held so far and clear the group name,
    // leaving nothing of the earlier contents.
    assigned = VhMACallBackData();
    EXPECT_EQ(assigned.macro, nullptr);
    EXPECT_TRUE(assigned.groupName.isEmpty());
}

}  // namespace
