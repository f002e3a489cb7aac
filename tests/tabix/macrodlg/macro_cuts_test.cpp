// The macro cuts dialog through its launcher StartDlgMacroCuts, driven on
// resource 223 against the host's drawing, with the kind pictures of a real
// installation folder; and the core library's cut record on its own.
#include "tabix/macrodlg/dlg_macro_cuts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "keldra/dialogs/dlg_size.h"
#include "keldra/journal.h"
#include "keldra/kry_settings.h"
#include "keldra/widgets/combos.h"
#include "platform/cad/command_line.h"
#include "platform/cad/drawing.h"
#include "platform/cad/editor.h"
#include "platform/files/files.h"
#include "tests/support/scripted_input.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tidy_layout.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;
using D = DlgMacroCuts;

// The id as the tests type it into the scripted pick and expect it in the journal, where the line
// reads "select macro #" and this number.
std::string num(AcDbObjectId id) { return std::to_string(id.asOldId()); }
// Expected captions and labels are looked up by number in the same text table, so most tests hold
// whatever the wording is.
std::string text(int n) { return dialString(n).str(); }

// SetUp builds an installation folder, a drawing with two placed macros and a filled cut record. A
// test alters the record, passes its user actions to run, and then looks at data, escaped and
// boxes. Since run works on the member record, a second run in the same test starts from what the
// first one stored.
class MacroCutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test_support::makeTempFolder("macro_cuts_test");
        ASSERT_FALSE(root.empty());
        std::filesystem::create_directories(root + "/kry/icons");
        std::filesystem::create_directories(root + "/config");
        for (const char* picture : {"CutProfvsPlate.bmp", "CutProfvsProf.bmp", "CutProfinProf.bmp",
                                    "CutProfvsProf3Segments.bmp", "CutChamfer.bmp", "CutFillet.bmp"})
            std::filesystem::copy_file(std::string(ARDOVAN_SOURCE_DIR) + "/examples/installation/icons/" + picture,
                                       root + "/kry/icons/" + picture);
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the settings are pointed at it on the next line.
        std::ofstream(root + "/kryv6.cfg") << "krydir=" << root << "/kry\nworkLanguage=EN\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        cad::drawing().clear();
        clearJournal();
        // Only the address of the member is handed over, so TearDown must take it back before the
        // fixture is destroyed.
        cad::setCommandInput(&picks);
        beam = placedMacro({{"Beam.Length", "3000"}, {"Beam.Notch", "1"}, {"Plate.Thickness", "10"}});
        // The part of a key before the dot is the module, the rest the variable. This macro
        // therefore has the modules Column and Base, and the name "Web cut" is already taken in
        // Base, which the checks of OK rely on.
        column = placedMacro({{"Column.Height", "4000"}, {"Base.Web cut", "2"}, {"Base.Width", "300"}});
        data.name = "Web cut";
        data.kind = kCutProfVsPlate;
        data.varNames = Kry_StringArray{"Offset", "LengthOffset", "Radius", "Depth"};
        // Deliberately shorter than the four names: the dialog has to fill up the missing values
        // and flags, and OK hands back lists of full length.
        data.varValues = Kry_StringArray{"5", "12.5"};
        data.varFlags = {false, true};
        data.kindOption1 = true;
        data.sideIndex = 2;
        data.option1325 = false;
        data.option1326 = false;
        // With this option on, the dialog opens with the boxes 1325 and 1326 disabled, the
        // starting point for the test that frees them one after the other.
        data.option1323 = true;
        data.where.mode = 1;
        data.where.macroId = beam;
        data.where.moduleName = "Beam";
    }
    void TearDown() override {
        // The input is withdrawn first because picks belongs to the fixture; the settings path is
        // cleared before the folder that holds its file is removed.
        cad::setCommandInput(nullptr);
        ui::desktop().reset();
        gSettings.setConfigPath("");
        ::unsetenv("XDG_CONFIG_HOME");
        test_support::removeFolder(root);
    }
    // Values with a dotted key become variables of a module. The caption has no dot and does not
    // turn up among the macro's modules.
    static AcDbObjectId placedMacro(std::initializer_list<std::pair<const char*, const char*>> values) {
        const AcDbObjectId id = cad::drawing().create("macro");
        cad::drawing().setProperty(id, "caption", "Connection");
        for (const auto& [key, value] : values) cad::drawing().setProperty(id, key, value);
        return id;
    }

    // Runs the launcher with `steps` in the dialog; answers every message
    // box and records its caption and text.
    bool run(const std::function<void(D&)>& steps) {
        // Without this flag a launcher that never opened the dialog would skip all the checks in
        // steps and could still let the test pass.
        bool opened = false;
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
            opened = true;
            // The cast rests on the template id the handler is registered for: the window that
            // opens with it must be a DlgMacroCuts.
            steps(static_cast<D&>(w));
        });
        // The captions of the three refusals of OK: no module, a name in use, and bad variable
        // names. The caption is captured by value because the handler runs later, when the loop
        // variable is gone.
        for (int caption : {1091, 1094, 1098})
            driver.onMessageBox(text(caption), [this, caption](const ui::MessageBoxRequest& r) {
                boxes.push_back(text(caption) + "|" + r.text);
                return ui::id::ok;
            });
        // The dialog is modal, so steps and the message box answers all run inside this call. A
        // fatal assertion in steps leaves only that lambda, which is why the tests end their steps
        // with OK, Cancel or Escape.
        const bool ok = StartDlgMacroCuts(data, escaped);
        EXPECT_TRUE(opened);
        return ok;
    }

    template <class T>
    static T& in(D& d, int id) {
        T* c = Driver::findAs<T>(d, id);
        if (!c) ADD_FAILURE() << "no control " << id;
        return *c;
    }
    // A control that does not exist counts as not shown, and in the same way as not enabled below.
    static bool shown(D& d, int id) { return d.item(id) && d.item(id)->isVisible(); }
    static bool enabled(D& d, int id) { return d.item(id) && d.item(id)->isEnabled(); }
    static bool isChecked(D& d, int id) { return in<ui::Button>(d, id).check() == ui::CheckState::checked; }
    // The kind controls shown, in the order of D::kKindControls.
    static std::vector<int> shownKindControls(D& d) {
        // The result follows the order of kKindControls, not the position on screen, so expected
        // lists must be written in that order.
        std::vector<int> out;
        for (int id : D::kKindControls)
            if (shown(d, id)) out.push_back(id);
        return out;
    }
    static std::vector<std::string> cells(D& d, int col) {
        Kry_StringArray texts;
        d.grid.getColumnTexts(col, texts, 0);
        std::vector<std::string> out;
        for (const auto& t : texts) out.push_back(t.str());
        return out;
    }
    static std::vector<std::string> entries(ui::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.count(); ++i) out.push_back(c.itemText(i));
        return out;
    }
    void retype(D& d, int id, const std::string& value) {
        auto& edit = in<ui::Edit>(d, id);
        ASSERT_TRUE(driver.click(edit));
        // Selects the whole text, so that what is typed replaces the old value instead of being
        // inserted into it.
        edit.setSelection(0, -1);
        ASSERT_TRUE(driver.type(value));
    }
    void typeIntoCell(D& d, int col, int row, const std::string& value) {
        // Rows count from 1, in the order of the variable names. Column 1 holds the description,
        // column 2 the flag and column 3 the value, so column 3 with row 2 is the second
        // variable's value.
        ASSERT_TRUE(driver.clickAt(d.grid, d.grid.cellRect(col, row).center()));
        ASSERT_TRUE(driver.type(value));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    }
    static void expectTidyLayout(ui::Window& w, const std::string& name) { test_support::expectTidyLayout(w, name); }

    std::string root;
    Driver driver;
    test_support::ScriptedInput picks;
    DlgMacroCutsData data;
    // Starts as true so that a test expecting false proves that the launcher really wrote it.
    bool escaped = true;
    // Grows over all runs of a test and is not cleared by run, so expected lists hold the earlier
    // boxes too.
    std::vector<std::string> boxes;
    AcDbObjectId beam, column;
};

// ---------------------------------------------------------------------------
// Opening and OK
// ---------------------------------------------------------------------------

TEST_F(MacroCutsTest, ANewCutShowsItsKindPicturesVariablesAndModulesAndOkHandsTheEditsBack) {
    ASSERT_TRUE(run([&](D& d) {
        EXPECT_EQ(d.text(), text(1080));
        auto& kinds = in<CBitmapPickerCombo>(d, D::kKind);
        ASSERT_EQ(kinds.count(), 6);
        for (int i = 0; i < 6; ++i) {
            // The list index is one less than the kind: entry 0 is kind 1 with text 1084, entry 5
            // is kind 6 with text 1089. The tests choose a kind by the same subtraction.
            EXPECT_EQ(kinds.itemText(i), text(1084 + i));
            EXPECT_EQ(kinds.bitmapAt(i).width(), 48) << "the picture of kind " << i + 1;
        }
        EXPECT_EQ(kinds.curSel(), 0);
        EXPECT_TRUE(enabled(d, D::kKind));
        EXPECT_EQ(d.itemText(D::kName), "Web cut");
        // Two values for four names: the rest show "0"; descriptions by
        // name, an unknown name as itself.
        EXPECT_EQ(cells(d, 1), (std::vector<std::string>{text(1099), text(1100), "Radius", "Depth"}));
        // The flags false and true show as "0" and "1"; the two variables without a flag show "0".
        EXPECT_EQ(cells(d, 2), (std::vector<std::string>{"0", "1", "0", "0"}));
        EXPECT_EQ(cells(d, 3), (std::vector<std::string>{"5", "12.5", "0", "0"}));
        Kry_StringArray headers;
        d.grid.getColumnHeaders(headers);
        EXPECT_EQ(headers, (Kry_StringArray{dialString(87), dialString(881), dialString(1078)}));
        EXPECT_FALSE(d.grid.ssGetBool(4)) << "no header column";
        // Kind 1: its two radios (the second, for kindOption1), the side,
        // and its three boxes.
        EXPECT_EQ(shownKindControls(d), (std::vector<int>{D::kRadio1, D::kRadio2, D::kSideLabel, D::kSide,
                                                          D::kOption1323, D::kOption1325, D::kOption1326}));
        EXPECT_TRUE(isChecked(d, D::kRadio2));
        EXPECT_EQ(d.itemText(D::kRadio1), text(1105));
        EXPECT_EQ(entries(in<ui::ComboBox>(d, D::kSide)),
                  (std::vector<std::string>{text(1395), text(1396), text(1397), text(1398), ""}));
        EXPECT_EQ(in<ui::ComboBox>(d, D::kSide).curSel(), 2);
        // 1323 checked: 1325 and 1326 are off.
        EXPECT_TRUE(isChecked(d, D::kOption1323));
        EXPECT_FALSE(enabled(d, D::kOption1325));
        EXPECT_FALSE(enabled(d, D::kOption1326));
        // This macro: its modules, the shown one kept, no select button.
        EXPECT_TRUE(isChecked(d, D::kThisMacro));
        EXPECT_FALSE(enabled(d, D::kSelectMacro));
        EXPECT_EQ(entries(in<ui::ComboBox>(d, D::kModule)), (std::vector<std::string>{"Beam", "Plate"}));
        EXPECT_EQ(d.itemText(D::kModule), "Beam");
        expectTidyLayout(d, "macro_cuts_new_kind1");

        retype(d, D::kName, "Flange cut");
        // Row 3 is Radius, which had no value in the record and showed "0".
        typeIntoCell(d, 3, 3, "8");
        // A click on a flag cell toggles it: the flag of Offset goes from 0 to 1, which gives
        // true, true, false, false after OK.
        ASSERT_TRUE(driver.clickAt(d.grid, d.grid.cellRect(2, 1).center()));
        // The first radio stands for kindOption1 off and the second for on, so this click turns
        // the stored true into false.
        ASSERT_TRUE(driver.click(in<ui::Button>(d, D::kRadio1)));
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(d, D::kSide), 0));
        // Clearing 1323 frees 1325; checking 1325 frees 1326 and takes 1323.
        ASSERT_TRUE(driver.check(in<ui::Button>(d, D::kOption1323), ui::CheckState::unchecked));
        EXPECT_TRUE(enabled(d, D::kOption1325));
        EXPECT_FALSE(enabled(d, D::kOption1326));
        ASSERT_TRUE(driver.check(in<ui::Button>(d, D::kOption1325), ui::CheckState::checked));
        EXPECT_TRUE(enabled(d, D::kOption1326));
        EXPECT_FALSE(enabled(d, D::kOption1323));
        ASSERT_TRUE(driver.check(in<ui::Button>(d, D::kOption1326), ui::CheckState::checked));
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(d, D::kModule), "Plate"));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_FALSE(escaped);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(data.name, "Flange cut");
    EXPECT_EQ(data.kind, kCutProfVsPlate);
    EXPECT_EQ(data.varNames, (Kry_StringArray{"Offset", "LengthOffset", "Radius", "Depth"}));
    // The values come back in full length: "5" and "12.5" untouched, "8" as typed, and "0" for
    // Depth, which had no value before.
    EXPECT_EQ(data.varValues, (Kry_StringArray{"5", "12.5", "8", "0"}));
    EXPECT_EQ(data.varFlags, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(data.kindOption1);
    EXPECT_EQ(data.sideIndex, 0);
    EXPECT_TRUE(data.option1325);
    EXPECT_TRUE(data.option1326);
    EXPECT_FALSE(data.option1323);
    EXPECT_EQ(data.where.mode, 1);
    EXPECT_EQ(data.where.moduleName, "Plate");
}

TEST_F(MacroCutsTest, RadiusIsDescribedByItsTextNotByItsNumber) {
    EXPECT_EQ(D::describe("Radius"), dialString(740));
    // The line before would hold for any wording of text 740; this one fixes the English wording,
    // so a number in its place would be noticed.
    EXPECT_EQ(D::describe("Radius"), "Radius");
    // Numbered offsets share one text, and the digit is added after a space.
    EXPECT_EQ(D::describe("Offset1"), dialString(1104) + " 1");
    EXPECT_EQ(D::describe("Offset2"), dialString(1104) + " 2");
    EXPECT_EQ(D::describe("PolyOffset"), dialString(1099));
    EXPECT_EQ(D::describe("CenterOffset"), dialString(1101));
    EXPECT_EQ(D::describe("InsideOffset"), dialString(1102));
    EXPECT_EQ(D::describe("OutsideOffset"), dialString(1103));
    EXPECT_EQ(D::describe("offset"), "offset") << "names are matched as written";
}

// ---------------------------------------------------------------------------
// Kinds
// ---------------------------------------------------------------------------

TEST_F(MacroCutsTest, EachKindShowsItsControlsAndItsDefaultVariables) {
    // One row for each kind: the controls it shows, in the order of kKindControls, and the
    // descriptions of its default variables as the grid's first column lists them.
    struct Case {
        int kind;
        std::vector<int> controls;
        std::vector<std::string> descriptions;
    };
    const std::vector<Case> cases = {
        {1,
         {D::kRadio1, D::kRadio2, D::kSideLabel, D::kSide, D::kOption1323, D::kOption1325, D::kOption1326},
         {text(1099), text(1100)}},
        {2, {}, {text(1099), text(1101)}},
        {3, {D::kOption1323}, {text(1102), text(1103)}},
        {4, {D::kRadio1, D::kRadio2, D::kRadio3, D::kExtraLabel, D::kExtraValue},
         {text(1104) + " 1", text(1104) + " 2", text(1099)}},
        {5, {}, {text(1104) + " 1", text(1104) + " 2"}},
        {6, {}, {text(740)}},
    };
    // The dialog opens on kind 6 so that choosing kind 1, the first case, is a real change and
    // fills the grid with defaults. The last case comes back to kind 6 from kind 5 and is a change
    // as well.
    data.kind = kCutFillet;
    data.varNames = Kry_StringArray{"Radius"};
    data.varValues = Kry_StringArray{"15"};
    data.varFlags = {false};
    run([&](D& d) {
        EXPECT_TRUE(shownKindControls(d).empty()) << "a fillet has no options";
        for (const Case& c : cases) {
            SCOPED_TRACE("kind " + std::to_string(c.kind));
            ASSERT_TRUE(driver.choose(in<CBitmapPickerCombo>(d, D::kKind), c.kind - 1));
            EXPECT_EQ(shownKindControls(d), c.controls);
            EXPECT_EQ(cells(d, 1), c.descriptions);
            Kry_StringArray names, values;
            std::vector<bool> flags;
            // The expected values are taken from the record's own defaults, so new default numbers
            // need no change here, while a new default variable needs one in the descriptions
            // above.
            ASSERT_TRUE(DlgMacroCutsData::GetDefaultValues(c.kind, names, values, flags));
            std::vector<std::string> shownValues;
            for (const auto& v : values) shownValues.push_back(v.str());
            EXPECT_EQ(cells(d, 3), shownValues);
        }
        ASSERT_TRUE(driver.click(d, ui::id::cancel));
    });
    EXPECT_FALSE(escaped);
}

TEST_F(MacroCutsTest, KindFourSwitchesTheExtraFieldByItsRadio) {
    data.kind = kCutProfVsProf3Segments;
    data.varNames = Kry_StringArray{"Offset1", "Offset2", "PolyOffset"};
    data.varValues = Kry_StringArray{"1", "2", "3"};
    data.varFlags = {false, false, false};
    // Two switches encode three radios: kind4Custom off is radio 3; with it on, kind4Second
    // chooses radio 2 when on and radio 1 when off. Both on must therefore open with radio 2
    // checked.
    data.kind4Custom = true;
    data.kind4Second = true;
    data.extraValue = "25";
    ASSERT_TRUE(run([&](D& d) {
        EXPECT_TRUE(isChecked(d, D::kRadio2));
        EXPECT_EQ(d.itemText(D::kRadio3), text(1112));
        EXPECT_TRUE(shown(d, D::kExtraValue));
        EXPECT_EQ(d.itemText(D::kExtraLabel), text(1114));
        EXPECT_EQ(d.itemText(D::kExtraValue), "25");
        expectTidyLayout(d, "macro_cuts_kind4");
        ASSERT_TRUE(driver.click(in<ui::Button>(d, D::kRadio1)));
        // The extra field serves both custom radios under different labels, text 1114 for radio 2
        // and text 1115 for radio 1; radio 3 hides field and label together.
        EXPECT_EQ(d.itemText(D::kExtraLabel), text(1115));
        EXPECT_TRUE(shown(d, D::kExtraLabel));
        ASSERT_TRUE(driver.click(in<ui::Button>(d, D::kRadio3)));
        EXPECT_FALSE(shown(d, D::kExtraValue));
        EXPECT_FALSE(shown(d, D::kExtraLabel));
        // Radio 2 has to be chosen again before typing, because radio 3 has just hidden the field.
        ASSERT_TRUE(driver.click(in<ui::Button>(d, D::kRadio2)));
        retype(d, D::kExtraValue, "30");
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_TRUE(data.kind4Custom);
    EXPECT_TRUE(data.kind4Second);
    EXPECT_EQ(data.extraValue, "30");

    // Radio 3 is the default end: not custom, the second switch kept.
    ASSERT_TRUE(run([&](D& d) {
        // This run starts from the record the first one stored, with both switches on, so the kept
        // second switch is seen as true below.
        ASSERT_TRUE(driver.click(in<ui::Button>(d, D::kRadio3)));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_FALSE(data.kind4Custom);
    EXPECT_TRUE(data.kind4Second);
}

TEST_F(MacroCutsTest, AKindWithoutOptionsRendersWithoutItsControls) {
    data.kind = kCutChamfer;
    data.varNames = Kry_StringArray{"Offset1", "Offset2"};
    data.varValues = Kry_StringArray{"10", "12"};
    data.varFlags = {false, false};
    run([&](D& d) {
        EXPECT_TRUE(shownKindControls(d).empty());
        expectTidyLayout(d, "macro_cuts_kind5");
        ASSERT_TRUE(driver.click(d, ui::id::cancel));
    });
}

// After a kind change the grid holds the new kind's variables, and OK hands
// back those names beside their values: the record's lists stay parallel.
TEST_F(MacroCutsTest, AKindChangeStoresTheNewKindsNamesWithItsValues) {
    data.kind = kCutFillet;
    data.varNames = Kry_StringArray{"Radius"};
    data.varValues = Kry_StringArray{"15"};
    // The flag starts as true so that the result shows the flags being replaced along with names
    // and values, not carried over to the new kind's first variable.
    data.varFlags = {true};
    ASSERT_TRUE(run([&](D& d) {
        ASSERT_TRUE(driver.choose(in<CBitmapPickerCombo>(d, D::kKind), kCutChamfer - 1));
        // Row 2 is Offset2. Offset1 keeps its default, so the record ends with "10" and "7".
        typeIntoCell(d, 3, 2, "7");
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_EQ(data.kind, kCutChamfer);
    EXPECT_EQ(data.varNames, (Kry_StringArray{"Offset1", "Offset2"}));
    EXPECT_EQ(data.varValues, (Kry_StringArray{"10", "7"}));
    EXPECT_EQ(data.varFlags, (std::vector<bool>{false, false}));
}

// A kind that sets no radio, changed to kind 1 or 4, checks the first radio,
// so that the option stored at OK is one the user saw.
TEST_F(MacroCutsTest, ChangingToAKindWithRadiosChecksTheFirst) {
    for (int kind : {kCutProfVsPlate, kCutProfVsProf3Segments}) {
        SCOPED_TRACE("to kind " + std::to_string(kind));
        data.kind = kCutProfVsProf;
        // Both switches start opposite to what the first radio stores, kindOption1 off and
        // kind4Custom on, so the checks after OK pass only if the radio was really stored.
        data.kindOption1 = true;
        data.kind4Custom = false;
        ASSERT_TRUE(run([&](D& d) {
            // Zero means that no radio is checked, as kind 2 has none.
            EXPECT_EQ(d.optionRadio(), 0);
            ASSERT_TRUE(driver.choose(in<CBitmapPickerCombo>(d, D::kKind), kind - 1));
            EXPECT_TRUE(isChecked(d, D::kRadio1));
            EXPECT_EQ(shown(d, D::kExtraValue), kind == kCutProfVsProf3Segments);
            ASSERT_TRUE(driver.click(d, ui::id::ok));
        }));
        EXPECT_EQ(data.kind, kind);
        if (kind == kCutProfVsPlate) EXPECT_FALSE(data.kindOption1);
        else EXPECT_TRUE(data.kind4Custom);
    }
    // Kind 1 has no third radio: coming from kind 4's third it takes the second.
    data.kind = kCutProfVsProf3Segments;
    // With kind4Custom off the dialog opens on the third radio, the one that kind 1 lacks.
    data.kind4Custom = false;
    ASSERT_TRUE(run([&](D& d) {
        EXPECT_TRUE(isChecked(d, D::kRadio3));
        ASSERT_TRUE(driver.choose(in<CBitmapPickerCombo>(d, D::kKind), kCutProfVsPlate - 1));
        EXPECT_TRUE(isChecked(d, D::kRadio2));
        EXPECT_FALSE(shown(d, D::kRadio3));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_TRUE(data.kindOption1);
}

// ---------------------------------------------------------------------------
// The checks of OK
// ---------------------------------------------------------------------------

TEST_F(MacroCutsTest, OkRefusesAMissingModuleANameInUseAndBadVariableNamesUntilMended) {
    // The record is set up to fail one check after another: no module, then a name taken in the
    // chosen module, then a variable name with the reserved beginning. The dialog must stay open
    // with its input after each refusal.
    data.where.mode = 2;
    data.where.macroId = column;
    data.where.moduleName = "";
    data.varNames = Kry_StringArray{"Offset", "gen_depth"};
    const DlgMacroCutsData before = data;
    // Caption and text are joined by a bar, the form in which run records a message box.
    const std::string moduleBox = text(1091) + "|" + text(1090);
    const std::string nameBox = text(1094) + "|" + text(1092) + "\n" + text(1093);
    const std::string varBox =
        text(1098) + "|" + text(1095) + "\n" + text(1096) + " " + text(1097) + " \"gen_\".\n";
    ASSERT_TRUE(run([&](D& d) {
        EXPECT_TRUE(isChecked(d, D::kOtherMacro));
        EXPECT_TRUE(enabled(d, D::kSelectMacro));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
        // The variable names are already bad at this point, yet only the module is reported: OK
        // stops at the first check that fails, in the order module, name, variable names.
        EXPECT_EQ(boxes, (std::vector<std::string>{moduleBox}));
        EXPECT_TRUE(d.isVisible());
        // "web CUT" is the column's "Web cut" in module Base.
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(d, D::kModule), "Base"));
        retype(d, D::kName, "web CUT");
        ASSERT_TRUE(driver.click(d, ui::id::ok));
        EXPECT_EQ(boxes, (std::vector<std::string>{moduleBox, nameBox}));
        // Another module of that macro has no such name; the variable names
        // do not pass yet.
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(d, D::kModule), "Column"));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
        EXPECT_EQ(boxes, (std::vector<std::string>{moduleBox, nameBox, varBox}));
        EXPECT_EQ(d.itemText(D::kName), "web CUT") << "the input stays";
        EXPECT_EQ(cells(d, 3), (std::vector<std::string>{"5", "12.5"}));
        // The kind's own variables replace the refused names.
        ASSERT_TRUE(driver.choose(in<CBitmapPickerCombo>(d, D::kKind), kCutProfVsProf - 1));
        typeIntoCell(d, 3, 2, "4");
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    // Still three, so the last OK raised no further box.
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(data.name, "web CUT");
    EXPECT_EQ(data.where.moduleName, "Column");
    EXPECT_EQ(data.where.macroId, column);
    EXPECT_EQ(data.kind, kCutProfVsProf);
    EXPECT_EQ(data.varNames, (Kry_StringArray{"Offset", "CenterOffset"}));
    // The first default, "0", is left as it was and "4" was typed into the second row; the values
    // "5" and "12.5" went with the refused names.
    EXPECT_EQ(data.varValues, (Kry_StringArray{"0", "4"}));
    EXPECT_NE(data, before);
}

TEST_F(MacroCutsTest, AnEditedCutKeepsNameKindAndPlaceAndCanBeConfirmed) {
    // The cut "Web cut" lives in module Base of the column; its where box is
    // hidden and its name taken by itself.
    data.editing = true;
    // The cut is already in the drawing as "Base.Web cut". For a new cut this name and module
    // would be refused as in use; an edited one must get past that check.
    data.where.mode = 2;
    data.where.macroId = column;
    data.where.moduleName = "Base";
    ASSERT_TRUE(run([&](D& d) {
        EXPECT_EQ(d.text(), text(1079));
        EXPECT_FALSE(enabled(d, D::kKind));
        EXPECT_FALSE(enabled(d, D::kName));
        for (int id : D::kWhereControls) EXPECT_FALSE(shown(d, id)) << id;
        EXPECT_FALSE(shown(d, D::kOption1325)) << "not while editing";
        EXPECT_TRUE(shown(d, D::kOption1326));
        expectTidyLayout(d, "macro_cuts_editing");
        // Clearing the hidden box changes nothing: the module is the cut's.
        d.setItemText(D::kModule, "");
        typeIntoCell(d, 3, 1, "6");
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(data.name, "Web cut");
    EXPECT_EQ(data.where.mode, 2);
    EXPECT_EQ(data.where.moduleName, "Base");
    EXPECT_EQ(data.varValues[0], "6");
}

// ---------------------------------------------------------------------------
// Cancel, Escape and the size
// ---------------------------------------------------------------------------

TEST_F(MacroCutsTest, CancelAndEscapeLeaveTheRecordAndOnlyEscapeIsReported) {
    const DlgMacroCutsData before = data;
    for (bool useEscape : {false, true}) {
        SCOPED_TRACE(useEscape ? "Escape" : "Cancel");
        // Set to the opposite of what is expected, so that the launcher has to write the flag on
        // both ways out.
        escaped = !useEscape;
        EXPECT_FALSE(run([&](D& d) {
            retype(d, D::kName, "Changed");
            ASSERT_TRUE(driver.choose(in<CBitmapPickerCombo>(d, D::kKind), kCutFillet - 1));
            if (useEscape) {
                // Moves the focus from the kind list to a plain edit field, so that Escape goes to
                // the dialog and is not taken by a list.
                ASSERT_TRUE(driver.click(in<ui::Edit>(d, D::kName)));
                ASSERT_TRUE(driver.pressKey(ui::Key::escape));
            } else {
                ASSERT_TRUE(driver.click(d, ui::id::cancel));
            }
        }));
        EXPECT_EQ(escaped, useEscape);
        EXPECT_EQ(data, before);
    }
}

TEST_F(MacroCutsTest, EscapeInAnOpenListClosesTheListFirst) {
    const DlgMacroCutsData before = data;
    EXPECT_FALSE(run([&](D& d) {
        auto& kinds = in<CBitmapPickerCombo>(d, D::kKind);
        ASSERT_TRUE(driver.click(kinds));
        ASSERT_TRUE(kinds.isDroppedDown());
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
        EXPECT_FALSE(kinds.isDroppedDown());
        EXPECT_TRUE(d.isVisible());
        // The flag may be set only by the Escape that closes the dialog, not by the one that the
        // open list uses up.
        EXPECT_FALSE(d.escaped);
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
    }));
    EXPECT_TRUE(escaped);
    EXPECT_EQ(data, before);
}

TEST_F(MacroCutsTest, TheSizeIsStoredAtCloseAndComesBackAtTheNextOpening) {
    // Declared outside the steps because the second run compares its sizes with those measured in
    // the first.
    ui::Size grown;
    ui::Rect gridBefore, gridAfter;
    run([&](D& d) {
        gridBefore = d.grid.rect();
        // The grid must take up the whole growth, 120 in width and 90 in height, as the two checks
        // after the run show.
        grown = {d.rect().width() + 120, d.rect().height() + 90};
        ASSERT_TRUE(driver.resize(d, grown));
        gridAfter = d.grid.rect();
        ASSERT_TRUE(driver.click(d, ui::id::cancel));
    });
    EXPECT_EQ(gridAfter.width(), gridBefore.width() + 120) << "the grid follows the size";
    EXPECT_EQ(gridAfter.height(), gridBefore.height() + 90);
    const DlgSizeStore store = readDlgSizeStore();
    ASSERT_EQ(store.sizes.count(D::kSizeKey), 1u);
    EXPECT_EQ(store.sizes.at(D::kSizeKey).width(), grown.width);
    EXPECT_EQ(store.sizes.at(D::kSizeKey).height(), grown.height);
    run([&](D& d) {
        EXPECT_EQ(d.rect().width(), grown.width);
        EXPECT_EQ(d.rect().height(), grown.height);
        EXPECT_EQ(d.grid.rect().width(), gridAfter.width());
        // It cannot be made smaller than its template.
        EXPECT_EQ(d.minMaxInfo().minTrackSize.width, d.minWidth);
        // Keeps the test meaningful: if the stored size were no larger than the minimum, a dialog
        // that ignored the store could come up with the same width.
        EXPECT_LT(d.minWidth, grown.width);
        ASSERT_TRUE(driver.click(d, ui::id::cancel));
    });
}

// ---------------------------------------------------------------------------
// Picking the other macro
// ---------------------------------------------------------------------------

TEST_F(MacroCutsTest, TheOtherMacroRadioPicksAMacroWithTheDialogHidden) {
    const AcDbObjectId stray = cad::drawing().create("profile");
    ASSERT_TRUE(run([&](D& d) {
        bool hiddenWhileAsked = false;
        // Called at the moment the pick asks for input, the only time when the hidden dialog can
        // be observed; after the click it is visible again.
        picks.onAsk = [&] { hiddenWhileAsked = !d.isVisible() && d.inEditorCommand(); };
        // The answer must be ready before the click, since choosing the radio starts the pick at
        // once and the click returns when it is over.
        picks.tokens = {num(column)};
        ASSERT_TRUE(driver.click(in<ui::Button>(d, D::kOtherMacro)));
        EXPECT_TRUE(hiddenWhileAsked);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.inEditorCommand());
        EXPECT_TRUE(enabled(d, D::kSelectMacro));
        EXPECT_EQ(entries(in<ui::ComboBox>(d, D::kModule)), (std::vector<std::string>{"Base", "Column"}));
        // The column has no module Beam, so the test has to choose one of its modules before it
        // presses OK.
        EXPECT_EQ(d.itemText(D::kModule), "Beam") << "the shown text stays";
        // A picked profile is no macro: the list stays the column's.
        hiddenWhileAsked = false;
        picks.tokens = {num(stray)};
        ASSERT_TRUE(driver.click(d, D::kSelectMacro));
        EXPECT_TRUE(hiddenWhileAsked);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(entries(in<ui::ComboBox>(d, D::kModule)), (std::vector<std::string>{"Base", "Column"}));
        // A cancelled pick changes nothing either.
        picks.tokens.clear();
        ASSERT_TRUE(driver.click(d, D::kSelectMacro));
        EXPECT_TRUE(d.isVisible());
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(d, D::kModule), "Column"));
        // Back to this macro: the select button goes off again.
        ASSERT_TRUE(driver.click(in<ui::Button>(d, D::kThisMacro)));
        EXPECT_FALSE(enabled(d, D::kSelectMacro));
        // No token is left, so no new macro can come from here: the column picked at first is the
        // one stored, and the chosen module text has outlived both switches.
        ASSERT_TRUE(driver.click(in<ui::Button>(d, D::kOtherMacro)));
        ASSERT_TRUE(driver.click(d, ui::id::ok));
    }));
    EXPECT_EQ(data.where.mode, 2);
    EXPECT_EQ(data.where.macroId, column);
    EXPECT_EQ(data.where.moduleName, "Column");
    // One line for three picks: neither the refused profile nor the cancelled pick is journalled.
    EXPECT_EQ(journalLines(), (std::vector<std::string>{"select macro #" + num(column)}));
}

// ---------------------------------------------------------------------------
// The core library's record
// ---------------------------------------------------------------------------

TEST_F(MacroCutsTest, ModulesOfAPlacedMacroAndNamesInUse) {
    // The old entry shows that the list is replaced, not added to. Base has two variables but
    // appears once, and it comes before Column although Column's value was set first.
    Kry_StringArray names{"stale"};
    EXPECT_TRUE(MacrosInDlgData::GetAllMods(column, names));
    EXPECT_EQ(names, (Kry_StringArray{"Base", "Column"}));
    const AcDbObjectId profile = cad::drawing().create("profile");
    cad::drawing().setProperty(profile, "Beam.Length", "1");
    // A dotted property alone does not make a macro: the object must be one. On failure the list
    // is emptied, so names of an earlier call cannot be mistaken for a result.
    EXPECT_FALSE(MacrosInDlgData::GetAllMods(profile, names));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(MacrosInDlgData::GetAllMods(AcDbObjectId::fromOldId(9999), names));

    struct Case {
        const char* module;
        const char* name;
        bool inUse;
    };
    // Module and name are compared whole and without regard to case, within one module. Any
    // variable counts as taken, such as Width, while "Web" as the mere beginning of "Web cut" does
    // not.
    for (const Case& c : {Case{"Base", "Web cut", true}, Case{"base", "WEB CUT", true}, Case{"Base", "Width", true},
                          Case{"Column", "Web cut", false}, Case{"Base", "Web", false}}) {
        // Starts as the wrong answer, so the call must write the flag to pass.
        bool inUse = !c.inUse;
        EXPECT_TRUE(DlgMacroCutsData::CutNameInUse(column, c.module, c.name, inUse));
        EXPECT_EQ(inUse, c.inUse) << c.module << "." << c.name;
    }
    bool inUse = true;
    // The return value tells whether the object could be examined, the flag whether the name is
    // taken. For an object that is no macro both are false, so a caller has to look at the return
    // value first.
    EXPECT_FALSE(DlgMacroCutsData::CutNameInUse(profile, "Beam", "Length", inUse));
    EXPECT_FALSE(inUse);
}

TEST_F(MacroCutsTest, VariableNamesAreCheckedWhereTheyNameAMacroVariable) {
    struct Case {
        std::vector<const char*> names, values;
        std::vector<bool> flags;
        bool valid;
    };
    // A name passes if it is not empty, starts with a letter or underscore, holds no blank, does
    // not begin with "gen_" in any case and is not repeated in any case. "generic" passes because
    // it lacks the underscore. All three lists must be of equal length, and three empty ones are
    // valid.
    const Case cases[] = {
        {{"Offset", "Depth_2"}, {"1", "gen_x"}, {false, true}, true},  // values are no names
        {{"_depth"}, {"1"}, {true}, true},
        {{"gen_x"}, {"1"}, {false}, false},
        {{"GEN_x"}, {"1"}, {false}, false},
        {{"Offset", "generic"}, {"1", "2"}, {false, false}, true},
        {{""}, {"1"}, {false}, false},
        {{"2nd"}, {"1"}, {false}, false},
        {{"a b"}, {"1"}, {false}, false},
        {{"Offset", "OFFSET"}, {"1", "2"}, {false, false}, false},  // twice
        {{"Offset", "Radius"}, {"1"}, {false, false}, false},       // lists out of step
        {{"Offset"}, {"1"}, {}, false},
        {{}, {}, {}, true},
    };
    for (const Case& c : cases) {
        DlgMacroCutsData d;
        for (const char* n : c.names) d.varNames.append(n);
        for (const char* v : c.values) d.varValues.append(v);
        d.varFlags = c.flags;
        EXPECT_EQ(d.AreVarNamesValid(), c.valid) << (c.names.empty() ? "" : c.names.back());
    }
    // Filled beforehand, so that the next loop shows an unknown kind clearing all three lists
    // instead of leaving old entries behind.
    Kry_StringArray names{"x"}, values{"y"};
    std::vector<bool> flags{true};
    // The numbers just outside the valid kinds, which run from 1 to 6.
    for (int kind : {0, 7}) {
        EXPECT_FALSE(DlgMacroCutsData::GetDefaultValues(kind, names, values, flags));
        EXPECT_TRUE(names.isEmpty() && values.isEmpty() && flags.empty());
    }
    // Guards the defaults themselves: a default name that OK would refuse, or lists of unequal
    // length, would leave the user with a new cut that cannot be confirmed.
    for (int kind = 1; kind <= kCutKindCount; ++kind) {
        ASSERT_TRUE(DlgMacroCutsData::GetDefaultValues(kind, names, values, flags));
        DlgMacroCutsData d;
        d.varNames = names;
        d.varValues = values;
        d.varFlags = flags;
        EXPECT_TRUE(d.AreVarNamesValid()) << "the defaults of kind " << kind;
    }
}

}  // namespace
