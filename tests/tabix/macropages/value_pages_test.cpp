// The value pages driven as a person would: real template files and
// pictures in a temporary library folder, the real pages in a macro dialog,
// the core library's journal and the host's drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "page_host.h"
#include "platform/cad/command_line.h"
#include "platform/files/files.h"
#include "spread/control.h"
#include "tabix/grid/dlg_input_text.h"
#include "tabix/macrodlg/dlg_macro_pattern_page.h"
#include "ui/controls.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;
// Template controls get consecutive ids in the order they stand in the template file, so kFirst +
// 1 is the second control. A control removed for a failed binding leaves a gap: the ones after it
// keep their ids. Reordering the rows of a template in a test therefore changes the ids its checks
// must use.
constexpr int kFirst = DlgMacroPage::kFirstTemplateId;

class ValuePages : public PagesFolder {
protected:
    // Selects the whole text of a template edit and types over it.
    void retype(int id, const std::string& text, int pageIndex = 0) {
        auto* edit = control<ui::Edit>(id, pageIndex);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on with the old text. The id is streamed out to show which edit was meant.
        ASSERT_NE(edit, nullptr) << id;
        ASSERT_TRUE(driver.click(*edit));
        // With the whole text selected, the first typed character replaces it; without this step
        // the new text would be inserted into the old value. The focus stays in the edit
        // afterwards, so nothing is applied until the test presses a key that leaves or commits
        // it.
        edit->setSelection(0, int(edit->text().size()));
        ASSERT_TRUE(driver.type(text));
    }
    // Column comes before row, as in the grid's own calls. In the checks of these tests column 1
    // holds a value's name, column 2 a pattern's button, column 3 the value and column 4 a
    // pattern's count, with rows counted from 1.
    Kry_String gridText(int col, int row, int pageIndex = 0) {
        Kry_String text;
        page(pageIndex).grid().getCellText(col, row, text, 0);
        return text;
    }
    Driver driver;
};

// ---------------------------------------------------------------------------
// Building and binding
// ---------------------------------------------------------------------------

// One row per binding family: a template control of that type naming a value
// of the tab, and where the page must have recorded the control's id. The
// tab carries one value of each kind: cell "Width", pattern "Rows" (count 3),
// array "Stiffeners" (layout 1, entry 2), cut "Notch", a drawing choice, the
// bolt and the flex/fix group "Sides" with button "Left".
struct BindingCase {
    const char* what;
    int type;
    const char* contents;
    // The second string of a template control. Its meaning depends on the type: the cell behind a
    // check box, an array entry's number, the folder of a drawing chooser, or a list split by
    // semicolons for flex buttons and derived dimensions.
    const char* ext;
    // Reads the recorded id back from the tab data, because the page keeps a binding in the value
    // itself and each family has its own field for it. It must look at the live tab after the page
    // is built, not at the copy the test filled in.
    std::function<int(const MacroTabData&)> boundId;
    // Null skips the text check, as for the cut type, whose result is a selected list entry and is
    // checked in the next test.
    const char* shown;  // the window text after binding
};

MacroTabData everyKindTab() {
    MacroTabData t;
    t.kind = 1;
    t.moduleName = "Plate";
    t.caption = "Plate";
    t.cells.append(cell("Width", "200"));
    // The third argument is the value type and the fourth makes the cell read-only. Read-only
    // cells still bind to a control, which the multi-line case relies on.
    t.cells.append(cell("Mass", "12.5", 2, true));
    MacroPatternProps p;
    p.name = "Rows";
    p.value = "70 2*80";
    p.count = "3";
    t.patterns.append(p);
    t.bolt.assembly() = "Hex bolt";
    t.bolt.diameter() = "M20";
    // Index 2 is the third bolt field. Control type 7 binds field 0 and type 9 field 2, so the
    // type less 7 gives the index: 9 - 7 = 2.
    t.bolt.fields[2] = "60";
    DynArrayData a;
    a.name = "Stiffeners";
    a.layout = 1;
    // The array value types count up from 18 in the same way: type 18 shows values[0], here "4",
    // and type 20 shows values[2], here "50".
    a.values = {"4", "100", "50", "20", "30"};
    t.arrays.append(a);
    DynArrayData b;
    b.name = "Holes";
    b.layout = 0;
    // The entry is found by its number 2, which the template gives as its second string, and not
    // by its position: it is the only entry, so it sits at index 0 of the list.
    b.entries.append(DynArrayEntry{2, "45", 0});
    t.arrays.append(b);
    MacroCutData cut;
    cut.name = "Notch";
    // This number is the list index the cut's combo box must select, so changing it here means
    // changing the expected selection as well.
    cut.type = 3;
    t.cuts.append(cut);
    MacroFlexFixGroup g;
    g.name = "Sides";
    // The button starts fixed, which a flex button shows as checked. The click test depends on
    // this start, since its one click must end in the flex state.
    g.buttons.append(MacroFlexFixButton{"Left", true});
    t.flexFixGroups.append(g);
    t.drawingChoice = true;
    t.drawingName = "Cleat";
    return t;
}

TEST_F(ValuePages, EveryBindingFamilyRecordsItsControlAndShowsItsValue) {
    const std::vector<BindingCase> cases = {
        {"value cell", 2, "Width", "", [](const MacroTabData& t) { return t.cells[0].ctrlId; }, "200"},
        {"multi-line cell", 3, "Mass", "", [](const MacroTabData& t) { return t.cells[1].ctrlId; }, "12.5"},
        {"pattern value", 4, "Rows", "", [](const MacroTabData& t) { return t.patterns[0].valueCtrl; }, "70 2*80"},
        {"pattern count", 5, "Rows", "", [](const MacroTabData& t) { return t.patterns[0].countCtrl; }, "3"},
        {"bolt assembly", 7, "Rows", "", [](const MacroTabData& t) { return t.bolt.fieldCtrls[0]; }, "Hex bolt"},
        {"bolt third field", 9, "Rows", "", [](const MacroTabData& t) { return t.bolt.fieldCtrls[2]; }, "60"},
        {"array first value", 18, "Stiffeners", "", [](const MacroTabData& t) { return t.arrays[0].valueCtrls[0]; }, "4"},
        {"array third value (layout 1)", 20, "Stiffeners", "",
         [](const MacroTabData& t) { return t.arrays[0].valueCtrls[2]; }, "50"},
        {"array entry 2", 23, "Holes", "2", [](const MacroTabData& t) { return t.arrays[1].entries[0].ctrlId; }, "45"},
        {"array advanced", 24, "Stiffeners", "", [](const MacroTabData& t) { return t.arrays[0].advancedCtrl; },
         "Advanced..."},
        {"cut type", 28, "Notch", "", [](const MacroTabData& t) { return t.cuts[0].ctrlId; }, nullptr},
        {"check box", 29, "Use plate", "Width", [](const MacroTabData& t) { return t.cells[0].ctrlId; }, "Use plate"},
        {"drawing chooser", 27, "", "Blocks", [](const MacroTabData& t) { return t.drawingCtrl; }, "Cleat"},
    };
    // The chooser fills its list from the folder named in its second string, so the drawing must
    // exist before any page is built for "Cleat" to be there to select.
    putFile("C:\\lib\\Blocks\\Cleat.dwg", "cleat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new host, a new template under the same name and a new tab. Ids
        // recorded by the case before would otherwise still be in the data and could pass for a
        // binding that never took place.
        resetHost();
        const std::string path = putTemplate("Family", {{c.type, 0.1, 0.1, 0.9, 0.3, c.contents, c.ext}});
        MacroTabData t = everyKindTab();
        t.templateFile = path;
        openHost({t});
        // The template holds a single control, so a successful binding of any family must record
        // exactly the first template id.
        EXPECT_EQ(c.boundId(tab()), kFirst);
        ui::Window* w = page().findDescendant(kFirst);
        ASSERT_NE(w, nullptr);
        if (c.shown) {
            EXPECT_EQ(w->text(), c.shown);
        }
    }
}

TEST_F(ValuePages, ACutTypeShowsItsEntryAndAFlexButtonItsState) {
    MacroTabData t = everyKindTab();
    // The two types name their value differently: the cut is named by the first string alone,
    // while the flex button's first string is the button and the first field of its second string
    // is the group.
    t.templateFile = putTemplate("Cut", {{28, 0.1, 0.1, 0.5, 0.2, "Notch", ""}, {30, 0.6, 0.1, 0.7, 0.2, "Left", "Sides;;;"}});
    openHost({t});
    auto* combo = control<ui::ComboBox>(kFirst);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->curSel(), 3);
    auto* flex = control<ui::Button>(kFirst + 1);
    ASSERT_NE(flex, nullptr);
    EXPECT_EQ(flex->check(), ui::CheckState::checked);
}

// A control naming a value the tab does not have is removed; the value it
// would have shown goes to the fallback grid instead.
TEST_F(ValuePages, AFailedBindingRemovesItsControlAndTheValueGoesToTheGrid) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("Width", "200"));
    t.cells.append(cell("Height", "300"));
    t.templateFile = putTemplate("Missing", {{2, 0.1, 0.1, 0.3, 0.2, "Widht", ""},   // a typing error
                                             {2, 0.1, 0.3, 0.3, 0.4, "Height", ""},
                                             {5, 0.1, 0.5, 0.3, 0.6, "NoSuchPattern", ""}});
    openHost({t});
    // Of the three controls only "Height" names a value the tab has, so one is left: the
    // misspelled cell and the unknown pattern both lose theirs.
    EXPECT_EQ(page().pageTemplate().getNrControls(), 1);
    EXPECT_EQ(page().findDescendant(kFirst), nullptr);
    // The first control is gone, yet "Height" keeps the id of its place in the file. Ids are not
    // closed up after a removal.
    EXPECT_EQ(tab().cells[1].ctrlId, kFirst + 1);
    // A negative id means the value sits in the fallback grid, and its absolute value is the row:
    // -1 is row 1. "Height" has a control and takes no row, so "Width" comes first although one of
    // the three controls failed.
    EXPECT_EQ(tab().cells[0].ctrlId, -1);
    EXPECT_EQ(gridText(1, 1), "Width");
    EXPECT_EQ(gridText(3, 1), "200");
    EXPECT_TRUE(page().grid().isVisible());
}

TEST_F(ValuePages, LabelsCaptionsAndDerivedDimensionsBindByTheirOwnRules) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("Width", "200"));
    t.cells.append(cell("Total", "500", 1, true));
    t.cells.append(cell("Free", "10", 1, false));
    t.arrays.append(DynArrayData{});
    t.arrays[0].name = "Ribs";
    t.templateFile = putTemplate("Labels", {
        {0, 0.0, 0.0, 0.5, 0.1, "Plate width", "Width"},   // names a cell: kept
        {0, 0.0, 0.1, 0.5, 0.2, "Gap", "NoCell"},          // names no cell: empty
        {24, 0.0, 0.2, 0.075, 0.3, "Ribs", ""},            // 30 pixels, under 3 per character: "..."
        {24, 0.5, 0.2, 1.0, 0.3, "Ribs", ""},              // 200 pixels: the caption
        {25, 0.0, 0.4, 0.2, 0.5, "", "Free;Width;;1"},     // bound cell not read-only: removed
        {26, 0.0, 0.6, 0.2, 0.7, "", "Total;Width;Free;"}, // read-only: bound
        {0, 0.5, 0.6, 0.9, 0.7, "Platex", ""},             // translated
    });
    // The translation must be in place before the host opens, because the captions are translated
    // while the page is built. Only the whole caption is looked up: "Plate width" contains the
    // word and still stays as it is.
    gMacroLangs.setTranslation("", "Plate", "Plaat");
    openHost({t});
    // The page already carries its texts by now, so reloading the languages does not disturb the
    // checks below, which read the controls and not the table.
    gMacroLangs.reload();
    // Translated with its trailing "x" kept aside: "Platex" reads "Plaatx".
    EXPECT_EQ(control<ui::Window>(kFirst + 6)->text(), "Plaatx");
    EXPECT_EQ(control<ui::Window>(kFirst)->text(), "Plate width");
    EXPECT_EQ(control<ui::Window>(kFirst + 1)->text(), "");
    // Guards the premise of the next check. The narrow button is 0.075 x 400 = 30 pixels wide, so
    // its caption needs more than 10 characters at 3 pixels each to be shortened. With a shorter
    // caption in the string table the "..." check would fail for a reason that has nothing to do
    // with the page.
    ASSERT_GT(3 * dialString(968).length(), 30);
    EXPECT_EQ(control<ui::Window>(kFirst + 2)->text(), "...");
    EXPECT_EQ(control<ui::Window>(kFirst + 3)->text(), dialString(968).str());
    // A derived dimension may only show a cell the user cannot edit. "Free" is editable, so the
    // control is removed, while the one on the read-only "Total" stays and is recorded in that
    // cell.
    EXPECT_EQ(control<ui::Window>(kFirst + 4), nullptr);
    EXPECT_EQ(tab().cells[1].ctrlId, kFirst + 5);
}

// ---------------------------------------------------------------------------
// The fallback grid
// ---------------------------------------------------------------------------

TEST_F(ValuePages, WithoutATemplateEveryValueIsARowOfTheGrid) {
    MacroTabData t;
    t.kind = 1;
    t.moduleName = "Bolts";
    t.cells.append(cell("Edge", "35", 1));
    t.cells.append(cell("Grade", "8.8", 3));
    t.cells.append(cell("Note", "x", 4));
    t.cells.append(cell("Washers", "1", 5));
    t.cells.append(cell("Mass", "3", 2, true));
    MacroPatternProps good;
    good.name = "Rows";
    good.value = "70";
    good.count = "2";
    MacroPatternProps formula = good;
    formula.name = "Columns";
    // Only a plain number counts as a count. "n+1" keeps its row but gets no count cell of its
    // own, so the two patterns cover both row layouts in one grid.
    formula.count = "n+1";  // not a count: value and count cells joined
    t.patterns.append(good);
    t.patterns.append(formula);
    t.arrays.append(DynArrayData{});
    t.arrays[0].name = "Ribs";
    t.arrays[0].values[0] = "3";
    openHost({t});
    Kry_Spread& g = page().grid();
    // Five cells, two patterns and one array make eight rows. This is an ASSERT because the checks
    // below read fixed rows and would make no sense with another number.
    ASSERT_EQ(g.rowCount(), 8);
    // Rows follow the tab: cells, patterns, arrays; each value knows its row.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(tab().cells[r - 1].ctrlId, -r);
    // Where the row number is kept depends on the kind of row: a pattern with a valid count uses
    // the field of its value, one without a count the field of its button, and an array the field
    // of its advanced button. Code that looks for a row has to ask the right one.
    EXPECT_EQ(tab().patterns[0].valueCtrl, -6);
    EXPECT_EQ(tab().patterns[1].buttonCtrl, -7);
    EXPECT_EQ(tab().arrays[0].advancedCtrl, -8);
    EXPECT_EQ(gridText(1, 2), "Grade");
    // Cell types by value type; labels and read-only values locked.
    EXPECT_EQ(g.ssGetCellTypeCode(3, 1), g.ssGetCellTypeCode(3, 5));
    // Types 1 and 2 share one kind of grid cell, type 3 has another, and type 5 becomes a check
    // box. The codes are compared with each other where only the difference matters.
    EXPECT_NE(g.ssGetCellTypeCode(3, 2), g.ssGetCellTypeCode(3, 1));
    EXPECT_EQ(g.ssGetCellTypeCode(3, 4), Kry_Spread::kCheckBoxCode);
    EXPECT_TRUE(g.ssGetLock(1, 1));
    EXPECT_TRUE(g.ssGetLock(3, 5));
    EXPECT_FALSE(g.ssGetLock(3, 1));
    spread::Span span;
    // A plain value needs no count, so its cell in column 3 also covers column 4.
    ASSERT_TRUE(g.ssGetCellSpan(3, 1, span));
    EXPECT_EQ(span.numCols, 2);
    // A pattern with a count has its own count cell; one without a count joins them.
    EXPECT_EQ(gridText(4, 6), "2");
    // Both halves are needed: the call may find no span, or find one that is not two columns wide,
    // and either result leaves column 4 free for the count.
    EXPECT_FALSE(g.ssGetCellSpan(3, 6, span) && span.numCols == 2);
    ASSERT_TRUE(g.ssGetCellSpan(3, 7, span));
    EXPECT_EQ(span.numCols, 2);
    const spread::CellType& button = g.sheet().cellType(2, 6);
    EXPECT_EQ(button.kind, spread::CellKind::Button);
    EXPECT_EQ(button.text, dialString(1324).str());
    EXPECT_EQ(g.sheet().cellType(2, 7).kind, spread::CellKind::Button);
}

TEST_F(ValuePages, APatternBoundWithoutAValidCountGetsNoRow) {
    MacroTabData t;
    t.kind = 1;
    t.moduleName = "Bolts";
    MacroPatternProps p;
    p.name = "Rows";
    p.value = "70";
    // The mixed-value text is not a number, so this pattern has no valid count. Its value and its
    // button are both bound in the template, and the missing count alone must not bring up a grid
    // row.
    p.count = "*VARIES*";
    t.patterns.append(p);
    t.templateFile = putTemplate("Rows", {{4, 0.1, 0.1, 0.4, 0.2, "Rows", ""}, {6, 0.5, 0.1, 0.6, 0.2, "Rows", ""}});
    openHost({t});
    // No row means no grid at all: an empty grid is hidden, so the page does not keep room for it.
    EXPECT_EQ(page().grid().rowCount(), 0);
    EXPECT_FALSE(page().grid().isVisible());
    EXPECT_EQ(tab().patterns[0].buttonCtrl, kFirst + 1);
    EXPECT_EQ(control<ui::Window>(kFirst + 1)->text(), "...");
}

TEST_F(ValuePages, AnInvalidCountInTheGridIsNeverStored) {
    MacroTabData t;
    t.kind = 1;
    t.moduleName = "Bolts";
    MacroPatternProps p;
    p.name = "Rows";
    p.value = "70";
    p.count = "n+1";
    t.patterns.append(p);
    openHost({t});
    // Writes straight into the cell instead of typing, so only store() stands between this text
    // and the pattern. Column 4 lies under the joined value cell of a pattern without a count, and
    // store() must leave it alone while it still takes the new value from column 3.
    page().grid().ssSetData(4, 1, "5");
    page().grid().ssSetData(3, 1, "80");
    page().store();
    EXPECT_EQ(tab().patterns[0].count, "n+1");
    EXPECT_EQ(tab().patterns[0].value, "80");
}

// ---------------------------------------------------------------------------
// The road of one edit
// ---------------------------------------------------------------------------

TEST_F(ValuePages, AValueTypedAndLeftReachesTheDrawingAndThePromptComesBack) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("Thickness", "10"));
    t.cells.append(cell("Width", "200"));
    t.templateFile = putTemplate("Road", {{2, 0.1, 0.1, 0.4, 0.2, "Thickness", ""}, {2, 0.1, 0.3, 0.4, 0.4, "Width", ""}});
    openHost({t});
    retype(kFirst, "12");
    EXPECT_TRUE(journalLines().empty()) << "nothing is applied while the user types";
    // Leaving the edit is what commits it. The one key press must store the value, tell the host,
    // send the update and move the focus on, and the checks below follow that path in this order.
    ASSERT_TRUE(driver.pressKey(ui::Key::tab));
    EXPECT_EQ(tab().cells[0].value, "12");
    ASSERT_EQ(host().changedNames.size(), 1u);
    // The host is told once, with a list holding only the name that changed. "Width" is on the
    // same page and must not be sent along.
    EXPECT_EQ(host().changedNames[0], (Kry_StringArray{"Thickness"}));
    ASSERT_EQ(journalLines().size(), 1u);
    EXPECT_EQ(journalLines()[0], "update module Plate #" + std::to_string(instance.asOldId()) + ": Thickness=12");
    EXPECT_EQ(property("Plate.Thickness"), "12");
    EXPECT_NE(cad::transcriptText().find("<prompt>"), std::string::npos);
    // Applying a value must not disturb the key's own work: the focus still goes to the next
    // control after the update has run.
    EXPECT_EQ(ui::desktop().focus(), control<ui::Window>(kFirst + 1));
    // Leaving a value unchanged sends nothing.
    ASSERT_TRUE(driver.pressKey(ui::Key::tab, ui::withShift));
    // This time the edit left is "Width", still at 200. The page compares before it sends, so the
    // journal keeps its single line.
    EXPECT_EQ(journalLines().size(), 1u);
}

TEST_F(ValuePages, AValueChangedInTheGridReachesTheDrawingAsANumberWithTwoDecimals) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("Edge", "35", 1));
    openHost({t});
    Kry_Spread& g = page().grid();
    ASSERT_TRUE(driver.click(g));
    // The click only gives the grid the keyboard. The cell is then chosen by call, so the test
    // does not depend on where the click lands: row 1 is the only row and column 3 its value.
    g.ssSetActiveCell(3, 1);
    ASSERT_TRUE(driver.type("40"));
    ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    // A value of type 1 is rewritten as a number with two decimals when it is stored, so "40"
    // becomes "40.00" in both the tab and the drawing. The edits in the other tests keep their
    // text as typed.
    EXPECT_EQ(tab().cells[0].value, "40.00");
    EXPECT_EQ(property("Plate.Edge"), "40.00");
}

TEST_F(ValuePages, EnterAppliesAndNeverClosesTheMacroDialog) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("Thickness", "10"));
    t.templateFile = putTemplate("Enter", {{2, 0.1, 0.1, 0.4, 0.2, "Thickness", ""}});
    openHost({t});
    retype(kFirst, "15");
    ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    EXPECT_EQ(property("Plate.Thickness"), "15");
    // Enter in a dialog would usually press its default button. The page takes the key for itself,
    // so no close is requested, while Escape below still gets through to the host and asks for
    // exactly one.
    EXPECT_EQ(host().closeRequests, 0);
    ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    EXPECT_EQ(host().closeRequests, 1);
}

// The page's own designer message applies; the others it knows are answered
// with 0 and change nothing.
TEST_F(ValuePages, PrivateMessagesApplyOrAreIgnored) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("Thickness", "10"));
    t.templateFile = putTemplate("Msg", {{2, 0.1, 0.1, 0.4, 0.2, "Thickness", ""}});
    openHost({t});
    // Setting the text by call changes the edit without any key or focus change. Nothing has
    // triggered an apply yet, so the value can only reach the drawing through one of the messages
    // sent below.
    control<ui::Edit>(kFirst)->setText("11");
    for (uint32_t code : kMacroPageIgnored) {
        ui::Message m;
        m.code = code;
        EXPECT_EQ(page().send(m), 0);
    }
    // The changed text is still waiting in the edit, so an ignored message that applied after all
    // would have left a line here.
    EXPECT_TRUE(journalLines().empty());
    ui::Message apply;
    apply.code = DlgMacroPage::kMsgApply;
    page().send(apply);
    EXPECT_EQ(property("Plate.Thickness"), "11");
}

TEST_F(ValuePages, SpaceOnACountAndAFlexButtonClickApply) {
    MacroTabData t = everyKindTab();
    t.templateFile = putTemplate("Space", {{5, 0.1, 0.1, 0.4, 0.2, "Rows", ""}, {30, 0.6, 0.1, 0.7, 0.2, "Left", "Sides;;;"}});
    openHost({t});
    retype(kFirst, "4");
    ASSERT_TRUE(driver.keyDown(ui::Key::space));
    ASSERT_TRUE(driver.keyUp(ui::Key::space));
    // A property reads "<unset>" until something has been sent for it, so this checks that the
    // space key made the count reach the drawing, without fixing the text that was sent.
    EXPECT_NE(property("Plate.Rows.count"), "<unset>");
    ASSERT_TRUE(driver.click(*control<ui::Button>(kFirst + 1)));
    // The button began as fixed, so one click turns it to flex and the drawing gets the word for
    // the new state. A second click in this test would undo what is checked.
    EXPECT_FALSE(tab().flexFixGroups[0].buttons[0].fixed);
    EXPECT_EQ(property("Plate.Sides.Left"), "flex");
}

// ---------------------------------------------------------------------------
// Keyboard and focus
// ---------------------------------------------------------------------------

TEST_F(ValuePages, TabWalksTemplateGridAndFixedControlsAndRound) {
    MacroTabData t;
    t.kind = 1;
    t.moduleName = "Bolts";
    t.cells.append(cell("A", "1"));
    t.cells.append(cell("B", "2"));
    // Without a control of its own this cell opens the grid, which makes the grid a stop in the
    // tab order. If it were bound like the other two, the expected list would be one step too
    // long.
    t.cells.append(cell("C", "3"));  // no control: in the grid
    t.bolt.assembly() = "Hex bolt";
    t.bolt.diameter() = "M20";
    t.templateFile = putTemplate("Order", {{2, 0.1, 0.1, 0.4, 0.2, "A", ""}, {2, 0.1, 0.3, 0.4, 0.4, "B", ""}});
    openHost({t});
    auto* a = control<ui::Window>(kFirst);
    ASSERT_EQ(ui::desktop().focus(), a) << "the first show focuses the first template control";
    // Forward: A, B, the grid, then the fixed controls in their list order, then A again.
    std::vector<ui::Window*> expected = {control<ui::Window>(kFirst + 1), &page().grid(),
                                         control<ui::Window>(DlgMacroPatternPage::kAssembly),
                                         control<ui::Window>(DlgMacroPatternPage::kDiameter),
                                         control<ui::Window>(DlgMacroPatternPage::kAdvanced), a};
    // Six steps: B, the grid, three fixed controls and A again. The grid counts as a single stop,
    // so Tab leaves it at once instead of moving from cell to cell. The last step ends on A, where
    // the backward check starts.
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(driver.pressKey(ui::Key::tab));
        EXPECT_EQ(ui::desktop().focus(), expected[i]) << "step " << i;
    }
    // Backward from A: the last fixed control.
    ASSERT_TRUE(driver.pressKey(ui::Key::tab, ui::withShift));
    EXPECT_EQ(ui::desktop().focus(), control<ui::Window>(DlgMacroPatternPage::kAdvanced));
}

TEST_F(ValuePages, TheFocusComesBackWhereItWasLeft) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("A", "12345"));
    t.cells.append(cell("B", "2"));
    t.templateFile = putTemplate("Focus", {{2, 0.1, 0.1, 0.4, 0.2, "A", ""}, {2, 0.1, 0.3, 0.4, 0.4, "B", ""}});
    openHost({t});
    auto* b = control<ui::Edit>(kFirst + 1);
    auto* a = control<ui::Edit>(kFirst);
    ui::desktop().setFocus(a);
    // The value has five characters so that the selection from 1 to 3 differs from no selection,
    // from the whole text and from a caret at either end. Only a page that really restores the
    // selection passes.
    a->setSelection(1, 3);
    page().rememberFocus();
    // The remembered place is kept by the host under the module's name, not in the page, so it can
    // outlast the page that wrote it.
    const MacroPageFocus::Entry* e = host().focus.find("Plate");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->where, MacroPageFocus::Where::templateEdit);
    // Moves the focus away first; otherwise showAgain() could do nothing and the check would still
    // pass.
    ui::desktop().setFocus(b);
    page().showAgain();
    EXPECT_EQ(ui::desktop().focus(), a);
    int s = 0, en = 0;
    a->selection(s, en);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(en, 3);
}

// ---------------------------------------------------------------------------
// Bolt tab
// ---------------------------------------------------------------------------

TEST_F(ValuePages, TheFixedAssemblyWinsOverATemplateAssemblyWhenStoring) {
    MacroTabData t = everyKindTab();
    t.templateFile = putTemplate("Bolt", {{7, 0.1, 0.1, 0.5, 0.2, "Rows", ""}});
    openHost({t});
    auto* assembly = control<ui::ComboBox>(DlgMacroPatternPage::kAssembly);
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(assembly->text(), "Hex bolt");
    // Gives the template's assembly control a text that differs from the fixed one. It is set by
    // call and applies nothing, so both texts meet in the store that the next line starts, and the
    // fixed selector must win.
    control<ui::Window>(kFirst)->setText("Typed assembly");
    ASSERT_TRUE(driver.choose(*assembly, "Anchor"));
    EXPECT_EQ(tab().bolt.assembly(), "Anchor");
    // The diameters follow the assembly and keep the chosen one when it is offered.
    auto* diameter = control<ui::ComboBox>(DlgMacroPatternPage::kDiameter);
    EXPECT_EQ(diameter->count(), 3);
    // The new assembly offers three diameters and "M20" is one of them, so refilling the list must
    // not lose the diameter the user had chosen.
    EXPECT_EQ(diameter->text(), "M20");
    // The drawing numbers the bolt fields from 1, so this is the field that index 0 holds in the
    // tab: the assembly.
    EXPECT_NE(property("Plate.bolt.1"), "<unset>");
}

TEST_F(ValuePages, FixedBoltControlsAreHiddenOnOtherTabs) {
    MacroTabData t;
    t.kind = 0;
    t.moduleName = "Plate";
    t.cells.append(cell("A", "1"));
    openHost({t});
    // The fixed bolt controls exist on a value tab too and are only hidden, so each can be found
    // by its id and asked whether it shows.
    for (int id : {1091, 1092, 1109, 1110, 1114}) EXPECT_FALSE(control<ui::Window>(id)->isVisible()) << id;
}

// ---------------------------------------------------------------------------
// Derived dimensions
// ---------------------------------------------------------------------------

TEST_F(ValuePages, ADerivedDimensionWithAFactorSplitsTheTypedTotal) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("Total", "100", 1, true));
    t.cells.append(cell("Left", "20"));
    t.cells.append(cell("Right", "30"));
    // The second string lists base;A;B;factor. The control shows the base cell, which has to be
    // read-only for the binding to hold, and a new total is written into A and B.
    t.templateFile = putTemplate("Derived", {{25, 0.1, 0.1, 0.3, 0.2, "", "Total;Left;Right;0.5"},
                                             {2, 0.1, 0.3, 0.3, 0.4, "Left", ""},
                                             {2, 0.1, 0.5, 0.3, 0.6, "Right", ""}});
    openHost({t});
    std::string proposed;
    // The handler has to be in place before the click, since the click opens the input dialog and
    // the test gets no other chance to answer it. It reads the proposed total first, because its
    // own text overwrites it.
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        auto* edit = Driver::findAs<ui::Edit>(w, DlgInputText::editId);
        ASSERT_NE(edit, nullptr);
        proposed = edit->text();
        edit->setText("160");
        driver.click(w, ui::id::ok);
    });
    ASSERT_TRUE(driver.click(*control<ui::Button>(kFirst)));
    // 100 + 20 + 30 = 150, written with five decimals.
    EXPECT_EQ(proposed, "150.00000");  // base + a + b
    // (160 - 100) x 0.5 into both A and B.
    EXPECT_EQ(tab().cells[1].value, "30.00000");
    // A and B are replaced, not increased: B becomes 60 x 0.5 = 30 and its old 30 plays no part.
    // That result happens to equal B's old number, and only the five decimals show that it was
    // written.
    EXPECT_EQ(tab().cells[2].value, "30.00000");
    EXPECT_EQ(property("Plate.Left"), "30.00000");
    EXPECT_EQ(tab().cells[0].value, "100") << "the derived cell is the core library's";
}

TEST_F(ValuePages, ADerivedDimensionDoesNothingOnAMixedBaseOrAReadOnlyA) {
    struct Case {
        const char* what;
        const char* base;
        bool aReadOnly;
    };
    // Either condition alone is enough to stop the dimension, so each case sets just one. Neither
    // control is removed, because the base is read-only in both cases.
    const Case cases[] = {{"mixed base", "*VARIES*", false}, {"read-only A", "100", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetHost();
        MacroTabData t;
        t.moduleName = "Plate";
        t.cells.append(cell("Total", c.base, 1, true));
        t.cells.append(cell("Left", "20", 2, c.aReadOnly));
        t.cells.append(cell("Right", "30"));
        t.templateFile = putTemplate("Derived", {{26, 0.1, 0.1, 0.3, 0.2, "", "Total;Left;Right;"},
                                                 {2, 0.1, 0.3, 0.3, 0.4, "Left", ""},
                                                 {2, 0.1, 0.5, 0.3, 0.6, "Right", ""}});
        openHost({t});
        bool asked = false;
        // The dialog must not open at all. Should it open, the handler notes it and cancels, so
        // the test fails on its check instead of waiting in a dialog nobody answers.
        driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
            asked = true;
            driver.click(w, ui::id::cancel);
        });
        ASSERT_TRUE(driver.click(*control<ui::Button>(kFirst)));
        EXPECT_FALSE(asked);
    }
}

// ---------------------------------------------------------------------------
// Drawing chooser
// ---------------------------------------------------------------------------

TEST_F(ValuePages, ChoosingADrawingSwapsTheModulesBlocks) {
    putFile("C:\\lib\\Blocks\\Cleat.dwg", "cleat");
    putFile("C:\\lib\\Blocks\\Angle.dwg", "angle");
    MacroTabData t = everyKindTab();
    t.templateFile = putTemplate("Drawing", {{27, 0.1, 0.1, 0.5, 0.2, "", "Blocks"}});
    openHost({t});
    auto* combo = control<ui::ComboBox>(kFirst);
    ASSERT_NE(combo, nullptr);
    // The two drawings in the folder and the mixed entry make three. The mixed entry stands after
    // the drawings, at index 2.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), dialString(695).str());
    ASSERT_TRUE(driver.choose(*combo, "Angle"));
    // The tab keeps the bare name as the list shows it, while the drawing gets the full path with
    // folder and extension. The swap of the blocks must be the last thing the journal records for
    // this choice.
    EXPECT_EQ(tab().drawingName, "Angle");
    EXPECT_EQ(property("Plate.drawing"), "C:\\lib\\Blocks\\Angle.dwg");
    EXPECT_EQ(journalLines().back(), "swap blocks Plate C:\\lib\\Blocks\\Angle.dwg");
}

// ---------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------

// The page asks for the picture's width less 20 (at least 310) and its
// height, plus 130 with the grid, plus the fixed controls' height less 20.
TEST_F(ValuePages, RequiredSizeFollowsPictureGridAndTabKind) {
    struct Case {
        const char* what;
        int kind;
        int pictureWidth;
        bool withGridValue;
        int width, height;
    };
    const Case cases[] = {
        {"value tab, wide picture, no grid", 0, 500, false, 480, 200 - 20},
        {"value tab, narrow picture", 0, 200, false, 310, 200 - 20},
        {"value tab with grid", 0, 500, true, 480, 200 + 130 - 20},
        {"bolt tab", 1, 500, false, 480, 200 + 47 - 20},
        {"bolt tab with grid", 1, 500, true, 480, 200 + 130 + 47 - 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetHost();
        MacroTabData t;
        t.kind = c.kind;
        t.moduleName = "Plate";
        t.cells.append(cell("A", "1"));
        // "B" has no control in the template, so it is this one cell that brings up the grid and
        // its extra height.
        if (c.withGridValue) t.cells.append(cell("B", "2"));
        // Worked through for the bolt tab with a grid: width 500 - 20 = 480, height 200 + 130 + 47
        // - 20 = 357. The narrow picture gives 200 - 20 = 180, which is under the least width, so
        // 310 is used.
        t.templateFile = putTemplate("Size", {{2, 0.1, 0.1, 0.3, 0.2, "A", ""}}, c.pictureWidth, 200);
        // The same tab twice: the second page is not shown and must ask for
        // the same size as the first.
        openHost({t, t});
        ASSERT_TRUE(page(0).isVisible());
        ASSERT_FALSE(page(1).isVisible());
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "shown" : "not shown");
            int w = 0, h = 0;
            // Both pages are asked, because the grid of a page that is not on show may not count
            // as visible either. The size has to come from whether the grid has rows to show.
            page(i).requiredSize(w, h);
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST_F(ValuePages, TheGridLiesUnderThePicture) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("B", "2"));
    t.templateFile = putTemplate("Grid", {{0, 0.1, 0.1, 0.3, 0.2, "Label", ""}}, 400, 120);
    openHost({t});
    page().placePage({0, 0, 420, 400});
    const ui::Rect r = page().grid().rect();
    EXPECT_EQ(r.left, 3);
    // The picture is 120 high, so the grid starts 2 pixels below it. It keeps 3 pixels free at
    // each side and 4 at the bottom, and takes all the height left over, since no fixed control
    // stands under it on this tab.
    EXPECT_EQ(r.top, 122);
    EXPECT_EQ(r.width(), 420 - 6);
    EXPECT_EQ(r.bottom, 400 - 4);
}

// ---------------------------------------------------------------------------
// Profile page
// ---------------------------------------------------------------------------

MacroProfSegmentedData namedSegment(const char* name) {
    MacroProfSegmentedData s;
    s.name = name;
    return s;
}

// Three profiles in two groups: the first two form "Main", the third is "Brace". The two in "Main"
// differ only in rotation, 0 and 90 degrees, so their merged data is mixed in that one value. The
// object ids run from 100 to 102 in list order.
MacroTabData profileTab() {
    MacroTabData t;
    t.kind = 2;
    t.moduleName = "Beam";
    for (int i = 0; i < 3; ++i) {
        MacroProfData p;
        p.group = i < 2 ? "Main" : "Brace";
        p.memberId = AcDbObjectId::fromOldId(100 + i);
        p.section = "IPE-200";
        // The degree sign is written as the single byte B0. A hex escape takes in every hex digit
        // that follows it, so a text going on with a digit or a letter from a to f would have to
        // be split into two literals.
        p.rotation = i == 1 ? "90\xB0" : "0\xB0";
        t.profiles.append(p);
    }
    return t;
}

// The fixed controls of a page stay inside the height the page asks for
// them, under the grid: a bolt tab's selectors, a profile tab's group box
// and segmented-profile button, and that button alone when every group has
// its own advanced button in the template. Each page is placed at the size
// it asks for.
TEST_F(ValuePages, FixedControlsStayUnderTheGridAtTheRequiredSize) {
    struct Case {
        const char* what;
        int kind;
        bool advancedInTemplate;
        std::vector<int> fixed;  // the fixed controls that must show
    };
    const Case cases[] = {
        {"bolt tab", 1, false,
         {DlgMacroPatternPage::kAssemblyLabel, DlgMacroPatternPage::kAssembly, DlgMacroPatternPage::kDiameterLabel,
          DlgMacroPatternPage::kDiameter, DlgMacroPatternPage::kAdvanced}},
        {"profile tab", 2, false, {DlgMacroProfPage::kFrame, DlgMacroProfPage::kPlaneLabel, DlgMacroProfPage::kBasePlane,
                                   DlgMacroProfPage::kPickPlane, DlgMacroProfPage::kSegments}},
        {"profile tab, advanced buttons in the template", 2, true, {DlgMacroProfPage::kSegments}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetHost();
        // A profile tab starts from the three sample profiles and any other kind from an empty
        // tab. The kind and the module name are set afterwards for all cases, replacing the "Beam"
        // of the sample.
        MacroTabData t = c.kind == 2 ? profileTab() : MacroTabData();
        t.kind = c.kind;
        t.moduleName = "Part";
        t.cells.append(cell("Gap", "5"));
        t.cells.append(cell("Weld", "a4"));
        // The button for segmented profiles is expected to show in both profile cases, so the tab
        // needs a segmented profile for it to open.
        if (c.kind == 2) t.segmentedProfiles.append(namedSegment("IPE-200"));
        std::vector<FileControl> controls{{0, 0.1, 0.1, 0.3, 0.2, "Label", ""}};
        // Both groups must get a button. If only "Main" had one, "Brace" would still need the
        // fixed controls and the case would not reduce the page to the segments button.
        if (c.advancedInTemplate) {
            controls.push_back({17, 0.1, 0.3, 0.4, 0.4, "Main", ""});
            controls.push_back({17, 0.1, 0.5, 0.4, 0.6, "Brace", ""});
        }
        t.templateFile = putTemplate("Fixed", controls, 360, 200);
        openHost({t});
        int w = 0, h = 0;
        page().requiredSize(w, h);
        // The page is given exactly what it asked for and no more, so a required height that is
        // too small shows up as controls lying over the grid or beyond the lower edge.
        page().placePage(ui::Rect::fromSize(0, 0, w, h));
        const ui::Rect grid = page().grid().rect();
        ASSERT_TRUE(page().grid().isVisible());
        EXPECT_GE(grid.height(), 2 * 20) << "both grid rows in view";
        for (int id : c.fixed) {
            SCOPED_TRACE(id);
            ui::Window* fixed = page().item(id);
            ASSERT_NE(fixed, nullptr);
            EXPECT_TRUE(fixed->isVisible());
            EXPECT_GE(fixed->rect().top, grid.bottom) << "over the grid";
            EXPECT_LE(fixed->rect().bottom, h) << "below the page";
        }
        // The picture's number is the case's index, found from its address in the array. The loop
        // must therefore take the case by reference: a copy would not lie in the array and the
        // subtraction would have no meaning.
        ui::saveWindowPng(page(), files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/macro_fixed_" +
                                                  std::to_string(&c - cases) + ".png"));
    }
}

// Each label of the profile page names the selector beside it, and each
// button what it does.
TEST_F(ValuePages, TheProfilePageNamesEachControlByItsRole) {
    MacroTabData t = profileTab();
    // Gives the segments button something to open, since the table below expects that button to be
    // visible along with the others.
    t.segmentedProfiles.append(namedSegment("IPE-200"));
    openHost({t});
    const struct {
        int id;
        const char* role;
        const char* text;
    } roles[] = {
        {DlgMacroProfPage::kFrame, "frame of the group's controls", "Group"},
        {DlgMacroProfPage::kSectionLabel, "label of the section selector", "Section"},
        {DlgMacroProfPage::kChooseSection, "the section chooser", "Section..."},
        {DlgMacroProfPage::kOffsetLabel, "label of the offset type selector", "Offset"},
        {DlgMacroProfPage::kRotationLabel, "label of the rotation selector", "Rotation (\xB0):"},
        {DlgMacroProfPage::kPlaneLabel, "label of the base plane selector", "Base plane"},
        {DlgMacroProfPage::kAdvanced, "the profile advanced dialog", "Advanced..."},
        {DlgMacroProfPage::kPickPlane, "picking the base plane", "Pick..."},
        {DlgMacroProfPage::kSegments, "the segmented profile dialog", "Segments..."},
    };
    for (const auto& r : roles) {
        SCOPED_TRACE(r.role);
        ASSERT_NE(control<ui::Window>(r.id), nullptr);
        EXPECT_TRUE(control<ui::Window>(r.id)->isVisible());
        EXPECT_EQ(control<ui::Window>(r.id)->text(), r.text);
    }
    // Entry 0 stands for the whole group, so the members themselves start at entry 1. The other
    // profile tests count on this offset when they choose a member.
    EXPECT_EQ(control<ui::ComboBox>(DlgMacroProfPage::kMember)->itemText(0), "All members");
    page().placePage({0, 0, 530, 380});
    ui::saveWindowPng(page(), files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/macro_profile_page.png"));
}

TEST_F(ValuePages, TheProfilePageListsGroupsMembersAndTheMergedValues) {
    openHost({profileTab()});
    auto* group = control<ui::ComboBox>(DlgMacroProfPage::kGroup);
    auto* member = control<ui::ComboBox>(DlgMacroProfPage::kMember);
    auto* rotation = control<ui::ComboBox>(DlgMacroProfPage::kRotation);
    auto* plane = control<ui::ComboBox>(DlgMacroProfPage::kBasePlane);
    ASSERT_TRUE(group && member && rotation && plane);
    EXPECT_EQ(group->count(), 2);
    EXPECT_EQ(group->text(), "Main");
    // "All members" and the two profiles of "Main" make three; the member of "Brace" is not listed
    // here.
    ASSERT_EQ(member->count(), 3);
    EXPECT_EQ(member->itemText(0), dialString(1010).str());
    EXPECT_EQ(member->curSel(), 0);
    // The two members differ in rotation: the merged data shows the mixed text.
    EXPECT_EQ(rotation->text(), dialString(695).str());
    EXPECT_EQ(plane->curSel(), 1) << "no plane name and no plane object";
    // The second member alone.
    ASSERT_TRUE(driver.choose(*member, 2));
    EXPECT_EQ(rotation->text(), "90\xB0");
    // A changed rotation of one member is written to that member only.
    ASSERT_TRUE(driver.choose(*rotation, "180\xB0"));
    // Entry 2 of the member list is profile index 1, as entry 0 is the whole group. The drawing
    // counts profiles from 1, so the same member is "profile.2" there.
    EXPECT_EQ(tab().profiles[1].rotation, "180\xB0");
    EXPECT_EQ(tab().profiles[0].rotation, "0\xB0");
    EXPECT_EQ(property("Beam.profile.2.rotation"), "180\xB0");
    // The full height of the group controls. It falls to 20 when the template has an advanced
    // button for every group and only the segments button is left.
    EXPECT_EQ(page().extraHeight(), 162);
}

TEST_F(ValuePages, AHandedOverObjectIsTheStartMember) {
    const AcDbObjectId picked = AcDbObjectId::fromOldId(101);
    // Set before the host opens, because the start member is chosen while the page is built. The
    // host holds only a pointer, so the id has to live as long as the host may read it.
    host().handOver = &picked;
    openHost({profileTab()});
    // Object 101 is the second profile of "Main", so it stands at entry 2, after the entry for all
    // members and the first profile.
    EXPECT_EQ(control<ui::ComboBox>(DlgMacroProfPage::kMember)->curSel(), 2);
}

TEST_F(ValuePages, PickingAPlaneNeedsAPickEntry) {
    openHost({profileTab()});
    const AcDbObjectId plane = cad::drawing().create("plane");
    test_support::ScriptedInput script;
    // One scripted answer, written as "#" and the plane's number. A token is taken out when it is
    // read, so the number left tells whether the page asked for a pick at all.
    script.tokens = {"#" + std::to_string(plane.asOldId())};
    cad::setCommandInput(&script);
    auto* entries = control<ui::ComboBox>(DlgMacroProfPage::kBasePlane);
    // Entry 1 (none) offers no pick.
    ASSERT_TRUE(driver.click(*control<ui::Button>(DlgMacroProfPage::kPickPlane)));
    EXPECT_EQ(script.tokens.size(), 1u);
    // Selecting by call changes the entry without the notice a user's choice would send, so only
    // the pick itself can write a plane into the profiles.
    entries->setCurSel(0);
    ASSERT_TRUE(driver.click(*control<ui::Button>(DlgMacroProfPage::kPickPlane)));
    // The script is a local object, so the command line must let go of it before the test ends.
    cad::setCommandInput(nullptr);
    EXPECT_TRUE(script.tokens.empty());
    // No single member was chosen, so the plane goes to the whole current group: both profiles of
    // "Main" get it and the one in "Brace" keeps its null id.
    EXPECT_EQ(tab().profiles[0].planeId, plane);
    EXPECT_EQ(tab().profiles[1].planeId, plane);
    EXPECT_EQ(tab().profiles[2].planeId, AcDbObjectId()) << "another group";
    EXPECT_TRUE(host().isVisible()) << "the dialog shows again after the pick";
}

TEST_F(ValuePages, ProfileTemplateControlsBindToTheGroupsFirstProfile) {
    MacroTabData t = profileTab();
    t.profiles[2].rotation = "45\xB0";
    t.profiles[2].planeName = dialString(695);
    MacroProfSegmentedData segment;
    segment.name = "IPE-200";
    t.segmentedProfiles.append(segment);
    // Types 14 to 17 name a group by their first string, and each records its id in a slot of that
    // group's first profile. "Main" gets all four, "Brace" only its advanced button, and the last
    // control names a group that does not exist.
    t.templateFile = putTemplate("Profile", {{14, 0.1, 0.1, 0.4, 0.2, "Main", ""},
                                             {15, 0.1, 0.3, 0.4, 0.4, "Main", ""},
                                             {16, 0.1, 0.5, 0.4, 0.6, "Main", ""},
                                             {17, 0.5, 0.1, 0.9, 0.2, "Main", ""},
                                             {17, 0.5, 0.3, 0.9, 0.4, "Brace", ""},
                                             {13, 0.5, 0.5, 0.9, 0.6, "Nothing", ""}});
    openHost({t});
    EXPECT_EQ(tab().profiles[0].ctrls[MacroProfData::kChooserSlot], kFirst);
    EXPECT_EQ(tab().profiles[0].ctrls[MacroProfData::kOffsetSlot], kFirst + 1);
    EXPECT_EQ(tab().profiles[0].ctrls[MacroProfData::kRotationSlot], kFirst + 2);
    EXPECT_EQ(tab().profiles[0].ctrls[MacroProfData::kAdvancedSlot], kFirst + 3);
    // An unbound profile slot holds 0. That differs from a cell's negative grid row, as profiles
    // have no rows in the grid.
    EXPECT_EQ(tab().profiles[1].ctrls[MacroProfData::kAdvancedSlot], 0) << "only the first of the group";
    EXPECT_EQ(tab().profiles[2].ctrls[MacroProfData::kAdvancedSlot], kFirst + 4);
    EXPECT_EQ(control<ui::Window>(kFirst + 5), nullptr) << "a group the tab does not have";
    EXPECT_EQ(control<ui::Window>(kFirst)->text(), dialString(969).str());
    // The two members of "Main" have different rotations, so a template control shows the mixed
    // text just as the fixed selector does.
    EXPECT_EQ(control<ui::ComboBox>(kFirst + 2)->text(), dialString(695).str());
    // Every group has its advanced button: the fixed group controls give way,
    // and the segmented profiles keep their button.
    for (int id : {DlgMacroProfPage::kGroup, DlgMacroProfPage::kSection, DlgMacroProfPage::kPickPlane})
        EXPECT_FALSE(control<ui::Window>(id)->isVisible()) << id;
    EXPECT_TRUE(control<ui::Window>(DlgMacroProfPage::kSegments)->isVisible());
    EXPECT_EQ(page().extraHeight(), 20);
}

TEST_F(ValuePages, AnotherGroupShowsItsOwnRotationAndPlane) {
    MacroTabData t = profileTab();
    t.profiles[2].rotation = "45\xB0";
    t.profiles[2].planeName = dialString(695);
    openHost({t});
    // A rotation outside the list stands in the edit field, a mixed plane
    // name selects the mixed entry, and the member list starts again.
    ASSERT_TRUE(driver.choose(*control<ui::ComboBox>(DlgMacroProfPage::kMember), 1));
    // Leaving "Main" with its first member selected makes the next check count: the selection has
    // to go back to entry 0 and not carry over to a member of the other group.
    ASSERT_TRUE(driver.choose(*control<ui::ComboBox>(DlgMacroProfPage::kGroup), "Brace"));
    EXPECT_EQ(control<ui::ComboBox>(DlgMacroProfPage::kMember)->curSel(), 0);
    EXPECT_EQ(control<ui::ComboBox>(DlgMacroProfPage::kMember)->count(), 2);
    EXPECT_EQ(control<ui::ComboBox>(DlgMacroProfPage::kRotation)->text(), "45\xB0");
    // 45 degrees is none of the offered rotations. The text still has to show, so it stands in the
    // edit field with no entry selected.
    EXPECT_EQ(control<ui::ComboBox>(DlgMacroProfPage::kRotation)->curSel(), -1);
    EXPECT_EQ(control<ui::ComboBox>(DlgMacroProfPage::kBasePlane)->curSel(), 3);
    EXPECT_TRUE(journalLines().empty()) << "choosing what to look at changes nothing";
}

// A template rotation or offset control writes its group; the fixed offset
// selector writes the current data (here the merged group).
TEST_F(ValuePages, ProfileChoicesInTemplateAndFixedControlsReachTheGroup) {
    MacroTabData t = profileTab();
    t.templateFile = putTemplate("ProfileEdit", {{16, 0.1, 0.1, 0.4, 0.2, "Main", ""}});
    openHost({t});
    ASSERT_TRUE(driver.choose(*control<ui::ComboBox>(kFirst), "270\xB0"));
    EXPECT_EQ(tab().profiles[0].rotation, "270\xB0");
    // The template control belongs to the group and not to a member, so one choice writes both
    // profiles of "Main". They had different rotations before and now agree, while "Brace" keeps
    // its own.
    EXPECT_EQ(tab().profiles[1].rotation, "270\xB0");
    EXPECT_EQ(tab().profiles[2].rotation, "0\xB0");
    EXPECT_EQ(property("Beam.profile.2.rotation"), "270\xB0");
    ASSERT_TRUE(driver.choose(*control<ui::ComboBox>(DlgMacroProfPage::kOffset), "Bottom"));
    EXPECT_EQ(tab().profiles[0].offsetType, 2);
    EXPECT_EQ(tab().profiles[1].offsetType, 2);
    // The fixed selectors write their whole current data into the group. Had the page not reloaded
    // them after the template's change, this store would have put the old mixed rotation back.
    EXPECT_EQ(tab().profiles[0].rotation, "270\xB0") << "the fixed store keeps the template's change";
    EXPECT_EQ(property("Beam.profile.1.offset"), "2");
    // A change made elsewhere shows in the template control on the next load.
    tab().profiles[0].rotation = tab().profiles[1].rotation = "90\xB0";
    // The line above writes to the tab behind the page's back, so the control still shows 270
    // degrees until the page loads its data again.
    page().refresh();
    EXPECT_EQ(control<ui::ComboBox>(kFirst)->text(), "90\xB0");
}

// The operations the bolt dialogs call back with their results.
TEST_F(ValuePages, BoltAndPatternResultsComeBackThroughThePage) {
    MacroTabData t = everyKindTab();
    t.templateFile = putTemplate("Back", {{4, 0.1, 0.1, 0.4, 0.2, "Rows", ""}, {8, 0.1, 0.3, 0.4, 0.4, "Rows", ""}});
    openHost({t});
    MacroPatternProps pattern = tab().patterns[0];
    pattern.value = "60 3*75";
    page().setPattern(0, pattern);
    EXPECT_EQ(control<ui::Window>(kFirst)->text(), "60 3*75") << "the page shows the result";
    EXPECT_EQ(property("Plate.Rows"), "60 3*75");
    // The cast holds because the tab has kind 1, for which the host builds the bolt page.
    auto& boltPage = static_cast<DlgMacroPatternPage&>(page());
    MacroBoltData bolt = tab().bolt;
    bolt.diameter() = "M24";
    // Stands for a dialog that hands back its data without the page's control ids. Storing it as
    // it is would cut the template's diameter control off from its value.
    bolt.fieldCtrls.fill(0);
    boltPage.setBoltData(bolt);
    EXPECT_EQ(property("Plate.bolt.2"), "M24");
    EXPECT_EQ(tab().bolt.fieldCtrls[1], kFirst + 1) << "the page keeps its bindings";
    // The argument is written to as well as read: the page puts its own control ids into the
    // caller's data, so the dialog goes on with the same data the tab now holds.
    EXPECT_EQ(bolt.fieldCtrls[1], kFirst + 1) << "the dialog gets the bolt data as stored";
    EXPECT_EQ(control<ui::ComboBox>(DlgMacroPatternPage::kDiameter)->text(), "M24");
}

TEST_F(ValuePages, ACheckBoxClickApplies) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("Washers", "0", 5));
    // For a check box the first string is the caption and the second names the cell, the reverse
    // of the edits, whose first string is the name. A ticked box is stored as "1" and a cleared
    // one as "0".
    t.templateFile = putTemplate("Check", {{29, 0.1, 0.1, 0.5, 0.2, "With washers", "Washers"}});
    openHost({t});
    auto* box = control<ui::Button>(kFirst);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "With washers");
    ASSERT_TRUE(driver.click(*box));
    EXPECT_EQ(tab().cells[0].value, "1");
    EXPECT_EQ(property("Plate.Washers"), "1");
}

TEST_F(ValuePages, TheFocusInTheGridOrOnAFixedControlIsRemembered) {
    MacroTabData t;
    t.kind = 1;
    t.moduleName = "Bolts";
    t.cells.append(cell("A", "1"));
    t.cells.append(cell("B", "2"));
    openHost({t});
    ui::desktop().setFocus(&page().grid());
    // Row 2 is chosen because a grid that merely got the focus back could be on row 1 by itself;
    // only a restored cell gives row 2.
    page().grid().ssSetActiveCell(3, 2);
    page().rememberFocus();
    ui::desktop().setFocus(control<ui::Window>(DlgMacroPatternPage::kAdvanced));
    page().showAgain();
    EXPECT_EQ(ui::desktop().focus(), &page().grid());
    int col = 0, row = 0;
    page().grid().ssGetActiveCell(col, row);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 2);
    ui::desktop().setFocus(control<ui::Window>(DlgMacroPatternPage::kDiameter));
    page().rememberFocus();
    // A later remembered place replaces the earlier one for the same module, so the grid cell from
    // above no longer counts and the focus returns to the diameter selector.
    EXPECT_EQ(host().focus.find("Bolts")->where, MacroPageFocus::Where::fixedControl);
    ui::desktop().setFocus(&page().grid());
    page().showAgain();
    EXPECT_EQ(ui::desktop().focus(), control<ui::Window>(DlgMacroPatternPage::kDiameter));
}

// The page paints its template's picture as its background, with the
// controls and the grid on it.
TEST_F(ValuePages, ThePagePaintsItsPictureUnderItsControls) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("Thickness", "10"));
    t.cells.append(cell("Gap", "5"));
    t.templateFile = putTemplate("Paint", {{2, 0.5, 0.4, 0.8, 0.5, "Thickness", ""}}, 400, 150);
    openHost({t});
    page().placePage({0, 0, 420, 330});
    const ui::Bitmap image = ui::renderWindow(page());
    EXPECT_EQ(image.pixel(10, 10).rgb(), 0xC00000u);
    // Both points lie in the picture and outside the edit, which starts at 0.5 x 400 = 200 pixels
    // across. The second must differ from the first, so a page filled with one flat colour does
    // not pass.
    EXPECT_NE(image.pixel(30, 30).rgb(), 0xC00000u);
    ui::saveWindowPng(host(), files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/macro_value_page.png"));
}

// A template file or its picture that cannot be read is named in one line
// on the command line; the page is built all the same, its values in the
// grid. A template that reads whole says nothing.
TEST_F(ValuePages, AnUnreadableTemplateOrPictureIsNamedOnTheCommandLine) {
    struct Case {
        const char* what;
        // Each string has three states: null keeps the good file, an empty string removes it, and
        // any other text overwrites it. The first three cases also remove the picture, so the
        // template is the only file the line can name.
        const char* templateBytes;  // null: a good template file
        const char* pictureBytes;   // null: a good picture; "": none
        const char* line;           // the file named, null for no line
    };
    const Case cases[] = {
        {"damaged template", "KRYPROPS 1\ni nrOfControls=1\nnot an entry\n", "", "T.txt"},
        {"template of another format", "<xml/>\n", "", "T.txt"},
        {"missing template", "", "", "T.txt"},
        {"damaged picture", nullptr, "BM not really", "T.bmp"},
        {"whole template and picture", nullptr, nullptr, nullptr},
        {"whole template without a picture", nullptr, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetHost();
        cad::clearTranscript();
        MacroTabData t;
        t.moduleName = "Plate";
        t.cells.append(cell("Thickness", "10"));
        // Always writes a whole template and picture first and then spoils them as the case asks,
        // so the path is the same in every case and only the contents differ.
        const std::string path = putTemplate("T", {{2, 0.1, 0.1, 0.4, 0.2, "Thickness", ""}});
        if (c.templateBytes && *c.templateBytes) putFile(path, c.templateBytes);
        if (c.templateBytes && !*c.templateBytes) std::filesystem::remove(files::toNative(path));
        const std::string picture = root + "T.bmp";
        if (c.pictureBytes && *c.pictureBytes) putFile(picture, c.pictureBytes);
        if (c.pictureBytes && !*c.pictureBytes) std::filesystem::remove(files::toNative(picture));
        t.templateFile = path;
        openHost({t});
        const std::string said = cad::transcriptText();
        if (c.line) {
            const std::string named = root + c.line;
            const std::string expected = std::string(std::string(c.line).ends_with(".bmp")
                                                         ? "The picture \"" + named + "\" of the page template"
                                                         : "The page template \"" + named + "\"") +
                                         " cannot be read.\n";
            EXPECT_NE(said.find(expected), std::string::npos) << said;
            // The first and the last match being the same place means the words occur exactly
            // once, so one bad file cannot be reported twice.
            EXPECT_EQ(said.find("cannot be read"), said.rfind("cannot be read")) << "one line: " << said;
        } else {
            EXPECT_EQ(said.find("cannot be read"), std::string::npos) << said;
        }
        // The page goes on: the value is shown, in the template or the grid.
        const MacroCell& thickness = tab().cells[0];
        // The sign of the id tells where the value went: below zero it is a grid row, above zero a
        // control of the template. Zero would mean that it was shown nowhere, and then neither
        // branch below could find it.
        ASSERT_NE(thickness.ctrlId, 0);
        if (thickness.ctrlId < 0) EXPECT_EQ(gridText(3, -thickness.ctrlId), "10");
        else EXPECT_EQ(control<ui::Edit>(thickness.ctrlId)->text(), "10");
    }
}

TEST_F(ValuePages, F12OpensTheDesignerOnThePagesTemplate) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("A", "1"));
    t.templateFile = putTemplate("Design", {{2, 0.1, 0.1, 0.4, 0.2, "A", ""}});
    openHost({t});
    int opened = 0;
    // The handler runs while the designer is open, which is the only time the owner and the
    // disabled host can be seen. It must end the dialog itself, or the key press that opened it
    // would not return.
    driver.onDialog(227, [&](ui::Window& w) {
        ++opened;
        EXPECT_NE(w.text().find("<Design>"), std::string::npos) << w.text();
        // The designer runs under the page's dialog, which waits disabled.
        EXPECT_EQ(w.owner(), &host());
        EXPECT_FALSE(host().isEnabled());
        static_cast<ui::Dialog&>(w).endDialog(ui::id::cancel);
    });
    ASSERT_TRUE(driver.pressKey(ui::Key::f12));
    EXPECT_EQ(opened, 1);
    // The key belongs to the page, so opening and cancelling the designer must not count as a wish
    // to close the macro dialog. The host has to take input again afterwards.
    EXPECT_EQ(host().closeRequests, 0);
    EXPECT_TRUE(host().isEnabled());
}

// Where the first show puts the focus: the first template control, else
// the grid, else the first fixed control.
TEST_F(ValuePages, TheFirstShowFocusesTheFirstLayerThatHasAControl) {
    struct Case {
        const char* what;
        bool withTemplate;
        bool withGridValue;
        int expectedId;
    };
    const Case cases[] = {
        {"template", true, true, kFirst},
        {"grid", false, true, DlgMacroPatternPage::kGridFrame},
        {"fixed", false, false, DlgMacroPatternPage::kAssembly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetHost();
        MacroTabData t;
        // A bolt tab, because its fixed controls are visible and can take the focus when the
        // template and the grid have none to offer.
        t.kind = 1;
        t.moduleName = "Bolts";
        t.cells.append(cell("A", "1"));
        // The cells decide which layers exist. With a template "A" is bound and "B" fills the
        // grid; without one both are grid rows; in the last case the cell is taken out again, so
        // the grid has no row and is skipped.
        if (c.withGridValue) t.cells.append(cell("B", "2"));
        if (c.withTemplate) t.templateFile = putTemplate("First", {{2, 0.1, 0.1, 0.4, 0.2, "A", ""}});
        else if (!c.withGridValue) t.cells.removeAll();
        openHost({t});
        ASSERT_NE(ui::desktop().focus(), nullptr);
        EXPECT_EQ(ui::desktop().focus()->id(), c.expectedId);
    }
}

TEST_F(ValuePages, ATabWithoutItsEntryDoesNothing) {
    MacroTabData t;
    t.moduleName = "Plate";
    t.cells.append(cell("A", "1"));
    openHost({t});
    // The host has one tab, so index 5 points past its data. Each call below has to notice this
    // before it reads the tab: nothing may be sent to the drawing, and no remembered place may be
    // added to the host.
    page().setPageIndex(5);
    page().store();
    page().refresh();
    page().apply();
    page().rememberFocus();
    EXPECT_TRUE(journalLines().empty());
    EXPECT_TRUE(host().focus.entries.empty());
}

}  // namespace
