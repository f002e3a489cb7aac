// The macro settings dialog (resource 8141) with its five pages, run from
// the macro editor's settings button on a macro definition placed from its
// file, and the core library's settings record on its own.
#include "tabix/macroedit/dlg_macro_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "keldra/macro/macro_settings.h"
#include "keldra/widgets/combos.h"
#include "tabix/frame/launchers.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "tests/tabix/macroedit/macroedit_fixture.h"

namespace {

using D = DlgMacroSettings;
using A = DlgMacroSettingsAnglePage;
using B = DlgMacroSettingsSizePage;
using C = DlgMacroSettingsEntriesPage;
using V = DlgMacroSettingsValuesPage;
using E = DlgMacroSettingsTablePage;

std::string text(int n) { return dialString(n).str(); }

// Settings as a macro of the library holds them, with what a literal
// read-back would lose: values with more than 2 decimals, a section pair
// list with rows of zeros and an odd last value, axis mode 2, an option
// outside its list, a default row beyond the table.
MacroSettingsData sampleSettings() {
    MacroSettingsData s;
    s.angleFiltersOn = true;
    s.axisFilterNames = {"Beam to column", "Rafter"};
    s.axisFilterOn = {true, false};
    s.axisFilterMode = {0, 2};
    s.axisFilterValue1 = {85, 12.3456};
    s.axisFilterValue2 = {95, 170};
    s.sectionFilterNames = {"Web upright", "Flange"};
    s.sectionFilterOn = {true, true};
    s.sectionFilterPairs = {{0, 0, 10, 0, 0, 0}, {12.3456, 45, 7}};
    s.sizeFiltersOn = true;
    s.pathFilterNames = {"Short connection"};
    s.pathFilterOn = {true};
    s.pathFilterValue1 = {0};
    s.pathFilterValue2 = {1500.1265};
    s.sizeFilterNames = {"Heavy", "Light"};
    s.sizeFilterOn = {false, true};
    s.sizeFilterValue1 = {300, 100};
    s.sizeFilterValue2 = {600, 200.1265};
    s.sizeFilterValue3 = {150, 50};
    s.sizeFilterValue4 = {300, 100};
    s.entryNames = {"Flush", "Extended"};
    s.entryTexts = {{"M20", "M24"}, {"M24", "M27", "M30"}};
    s.entryImages = {"Macros\\End Plate", "Macros\\End Plate Bolts"};
    s.valueOption1 = 1;
    s.valueOption2 = 5;
    s.valueOption3 = 2;
    s.valueNames = {"Gap", "Edge distance"};
    s.valueValues = {12.3456, 40};
    s.tableText1 = "IPE 200;IPE 240;IPE 270";
    s.tableText2 = "P10;P12;P15";
    s.tableColumn1 = {"IPE 200", "IPE 240", "IPE 270"};
    s.tableColumn2 = {"P10", "P12", "P15"};
    s.tableColumn3 = {0, 2, 7};
    return s;
}

constexpr char kDefinition[] =
    "macro.definition name=\"End Plate\"\n"
    "macro.module name=Plate\n"
    "macro.object module=Plate key=1 name=\"Plate 1\" type=Plate flex=0 constrGeom=-1\n";

class MacroSettingsTest : public MacroEditFixture {
protected:
    void SetUp() override {
        MacroEditFixture::SetUp();
        ASSERT_TRUE(openDefinition("End Plate.dwg", kDefinition, editor));
        ASSERT_TRUE(SetMacroSettings(editor.macroId, sampleSettings()));
        clearJournal();
    }

    MacroSettingsData stored() const {
        MacroSettingsData s;
        EXPECT_TRUE(GetMacroSettings(editor.macroId, s));
        return s;
    }

    // Opens the editor on the definition, presses its settings button and
    // runs `steps` in the settings dialog; the editor is closed afterwards.
    void runFromEditor(const std::function<void(D&)>& steps) {
        bool opened = false;
        driver.onDialog(DlgEditMacro::kTemplate, [&](ui::Window& w) {
            ASSERT_TRUE(driver.click(w, DlgEditMacro::kSettings));
            driver.click(w, ui::id::ok);
        });
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
            opened = true;
            steps(static_cast<D&>(w));
        });
        StartDlgEditConstrModal(editor);
        EXPECT_TRUE(opened) << "the settings dialog was opened";
        EXPECT_TRUE(driver.failures().empty());
    }

    // Runs the dialog on `settings` directly, as the editor does: the
    // answer is whether it ended with OK, and only then `settings` takes
    // the dialog's record. `after` gets the dialog's record in any case.
    bool runDialog(MacroSettingsData& settings, const std::function<void(D&)>& steps,
                   MacroSettingsData* after = nullptr) {
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) { steps(static_cast<D&>(w)); });
        D dialog;
        dialog.settings = settings;
        const bool ok = dialog.doModal() == ui::id::ok;
        if (ok) settings = dialog.settings;
        if (after) *after = dialog.settings;
        EXPECT_TRUE(driver.failures().empty());
        return ok;
    }

    void showTab(D& d, int tab) { ASSERT_TRUE(driver.choose(in<ui::TabControl>(d, D::kTabs), tab)); }

    void typeIntoCell(Kry_Spread& grid, int col, int row, const std::string& value) {
        ASSERT_TRUE(driver.clickAt(grid, grid.cellRect(col, row).center()));
        ASSERT_TRUE(driver.type(value));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    }
    static std::vector<std::string> column(const Kry_Spread& grid, int col) {
        Kry_StringArray texts;
        grid.getColumnTexts(col, texts, 0);
        std::vector<std::string> out;
        for (const auto& t : texts) out.push_back(t.str());
        return out;
    }
    static std::vector<std::string> entries(ui::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.count(); ++i) out.push_back(c.itemText(i));
        return out;
    }
    static std::vector<bool> marks(CCheckComboBox& c) {
        std::vector<bool> out;
        for (int i = 0; i < c.count(); ++i) out.push_back(c.GetCheck(i));
        return out;
    }

    EditConstrData editor;
};

// Every field of two records, one by one, so that a difference names the field.
void expectSameSettings(const MacroSettingsData& a, const MacroSettingsData& b) {
    EXPECT_EQ(a.angleFiltersOn, b.angleFiltersOn);
    EXPECT_EQ(a.axisFilterNames, b.axisFilterNames);
    EXPECT_EQ(a.axisFilterOn, b.axisFilterOn);
    EXPECT_EQ(a.axisFilterMode, b.axisFilterMode);
    EXPECT_EQ(a.axisFilterValue1, b.axisFilterValue1);
    EXPECT_EQ(a.axisFilterValue2, b.axisFilterValue2);
    EXPECT_EQ(a.sectionFilterNames, b.sectionFilterNames);
    EXPECT_EQ(a.sectionFilterOn, b.sectionFilterOn);
    EXPECT_EQ(a.sectionFilterPairs, b.sectionFilterPairs);
    EXPECT_EQ(a.sizeFiltersOn, b.sizeFiltersOn);
    EXPECT_EQ(a.pathFilterNames, b.pathFilterNames);
    EXPECT_EQ(a.pathFilterOn, b.pathFilterOn);
    EXPECT_EQ(a.pathFilterValue1, b.pathFilterValue1);
    EXPECT_EQ(a.pathFilterValue2, b.pathFilterValue2);
    EXPECT_EQ(a.sizeFilterNames, b.sizeFilterNames);
    EXPECT_EQ(a.sizeFilterOn, b.sizeFilterOn);
    EXPECT_EQ(a.sizeFilterValue1, b.sizeFilterValue1);
    EXPECT_EQ(a.sizeFilterValue2, b.sizeFilterValue2);
    EXPECT_EQ(a.sizeFilterValue3, b.sizeFilterValue3);
    EXPECT_EQ(a.sizeFilterValue4, b.sizeFilterValue4);
    EXPECT_EQ(a.entryNames, b.entryNames);
    EXPECT_EQ(a.entryTexts, b.entryTexts);
    EXPECT_EQ(a.entryImages, b.entryImages);
    EXPECT_EQ(a.valueOption1, b.valueOption1);
    EXPECT_EQ(a.valueOption2, b.valueOption2);
    EXPECT_EQ(a.valueOption3, b.valueOption3);
    EXPECT_EQ(a.valueNames, b.valueNames);
    EXPECT_EQ(a.valueValues, b.valueValues);
    EXPECT_EQ(a.tableText1, b.tableText1);
    EXPECT_EQ(a.tableText2, b.tableText2);
    EXPECT_EQ(a.tableColumn1, b.tableColumn1);
    EXPECT_EQ(a.tableColumn2, b.tableColumn2);
    EXPECT_EQ(a.tableColumn3, b.tableColumn3);
    EXPECT_TRUE(a == b);
}

// ---------------------------------------------------------------------------
// Opening, the pages' content, the pictures
// ---------------------------------------------------------------------------

TEST_F(MacroSettingsTest, TheEditorsButtonOpensTheFivePagesFilledFromTheMacrosSettings) {
    runFromEditor([&](D& d) {
        EXPECT_EQ(d.text(), text(916));
        EXPECT_EQ(d.itemText(ui::id::ok), text(1));
        EXPECT_EQ(d.itemText(ui::id::cancel), text(2));
        auto& tabs = in<ui::TabControl>(d, D::kTabs);
        ASSERT_EQ(tabs.count(), 5);
        const int captions[] = {917, 918, 919, 875, 755};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs.itemText(i), text(captions[i]));
        EXPECT_EQ(tabs.curSel(), 0);

        // Page A: the first filter of each list shown, marks from the on-flags.
        A& a = d.anglePage;
        EXPECT_TRUE(a.isVisible());
        for (DlgMacroSettingsPage* p : {static_cast<DlgMacroSettingsPage*>(&d.sizePage), static_cast<DlgMacroSettingsPage*>(&d.entriesPage)})
            EXPECT_FALSE(p->isVisible());
        EXPECT_TRUE(isChecked(a, A::kAnglesOn));
        EXPECT_EQ(a.itemText(A::kAnglesOn), text(922));
        auto& axes = in<CCheckComboBox>(a, A::kAxisCombo);
        EXPECT_EQ(entries(axes), (std::vector<std::string>{"Beam to column", "Rafter"}));
        EXPECT_EQ(marks(axes), (std::vector<bool>{true, false}));
        EXPECT_EQ(axes.curSel(), 0);
        EXPECT_TRUE(isChecked(a, A::kAxisOn));
        EXPECT_TRUE(isChecked(a, A::kModeAxes));
        EXPECT_FALSE(isChecked(a, A::kModePlane));
        EXPECT_EQ(a.itemText(A::kMinValue), "85.00");
        EXPECT_EQ(a.itemText(A::kMaxValue), "95.00");
        EXPECT_EQ(in<ui::Button>(a, A::kAddRow).text(), "") << "an icon button";
        EXPECT_FALSE(a.pictureAxes.button()->isEnabled()) << "illustrations are disabled buttons";
        // The first section filter: three rows of pairs, in 2 decimals.
        EXPECT_EQ(column(a.grid, 1), (std::vector<std::string>{"0.00", "10.00", "0.00"}));
        EXPECT_EQ(column(a.grid, 2), (std::vector<std::string>{"0.00", "0.00", "0.00"}));
        Kry_StringArray headers;
        a.grid.getColumnHeaders(headers);
        EXPECT_EQ(headers, (Kry_StringArray{dialString(931), dialString(932)}));
        expectTidyLayout(a, "macro_settings_angles");
        savePicture(d, "macro_settings_angles");

        showTab(d, 1);
        B& b = d.sizePage;
        EXPECT_TRUE(b.isVisible());
        EXPECT_FALSE(a.isVisible());
        EXPECT_TRUE(isChecked(b, B::kSizesOn));
        EXPECT_EQ(b.itemText(B::kPathMax), "1500.13");
        auto& sizes = in<CCheckComboBox>(b, B::kSizeCombo);
        EXPECT_EQ(marks(sizes), (std::vector<bool>{false, true}));
        // "Heavy" is off: its four values show, disabled.
        EXPECT_EQ(b.itemText(B::kSize2), "600.00");
        EXPECT_FALSE(enabled(b, B::kSize2));
        EXPECT_FALSE(enabled(b, B::kSizeLabel2));
        EXPECT_TRUE(enabled(b, B::kPathMax));
        expectTidyLayout(b, "macro_settings_sizes");
        savePicture(d, "macro_settings_sizes");

        showTab(d, 2);
        C& c = d.entriesPage;
        EXPECT_EQ(entries(in<ui::ComboBox>(c, C::kEntry)), (std::vector<std::string>{"Flush", "Extended"}));
        EXPECT_EQ(column(c.grid, 1), (std::vector<std::string>{"M20", "M24"}));
        EXPECT_EQ(c.itemText(C::kImage), "Macros\\End Plate");
        std::vector<std::string> images = entries(in<ui::ComboBox>(c, C::kImage));
        std::sort(images.begin(), images.end());
        EXPECT_EQ(images, (std::vector<std::string>{"Base Plate", "Flexible Plate", "Macros\\End Plate",
                                                    "Macros\\End Plate Bolts"}));
        expectTidyLayout(c, "macro_settings_entries");
        savePicture(d, "macro_settings_entries");

        showTab(d, 3);
        V& v = d.valuesPage;
        // stringArr drops the empty texts that fill its places: three and
        // four entries, no empty one.
        EXPECT_EQ(entries(in<ui::ComboBox>(v, V::kOption1)),
                  (std::vector<std::string>{text(1385), text(1386), text(1387)}));
        EXPECT_EQ(in<ui::ComboBox>(v, V::kOption2).count(), 3);
        EXPECT_EQ(entries(in<ui::ComboBox>(v, V::kOption3)), (std::vector<std::string>{"0", "1", "2", "3"}));
        EXPECT_EQ(in<ui::ComboBox>(v, V::kOption1).curSel(), 1);
        EXPECT_EQ(in<ui::ComboBox>(v, V::kOption2).curSel(), -1) << "position 5 is outside the list";
        EXPECT_EQ(v.itemText(V::kOption3), "2");
        EXPECT_EQ(v.itemText(V::kNote), text(942) + ".\n" + text(943) + ".");
        EXPECT_EQ(column(v.grid, 1), (std::vector<std::string>{"Gap", "Edge distance"}));
        EXPECT_EQ(column(v.grid, 2), (std::vector<std::string>{"12.35", "40.00"}));
        expectTidyLayout(v, "macro_settings_values");
        savePicture(d, "macro_settings_values");

        showTab(d, 4);
        E& e = d.tablePage;
        EXPECT_EQ(e.itemText(E::kText1), "IPE 200;IPE 240;IPE 270");
        EXPECT_EQ(e.itemText(E::kNote1),
                  text(947) + "\n" + text(948) + " " + string(10320).str() + ": \"" + text(949) + "\"");
        EXPECT_EQ(e.itemText(E::kNote3), text(953) + "\n" + text(954) + "\n" + text(955));
        EXPECT_EQ(column(e.grid, 1), (std::vector<std::string>{"IPE 200", "IPE 240", "IPE 270"}));
        EXPECT_TRUE(e.grid.ssGetLock(1, 2)) << "the first table's texts are locked";
        EXPECT_FALSE(e.grid.ssGetLock(2, 2));
        // Three rows: "none" and the three row numbers; row 3's default row
        // 7 lies outside them and shows as "none".
        const spread::CellType& type = e.grid.sheet().cellType(3, 1);
        EXPECT_EQ(type.items, (std::vector<std::string>{text(956), "1", "2", "3"}));
        std::vector<int> rows;
        e.grid.getColumnIndices(3, rows);
        EXPECT_EQ(rows, (std::vector<int>{0, 2, 0}));
        EXPECT_EQ(e.grid.ssGetColWidthInPixels(3), E::kRowColumnWidth);
        expectTidyLayout(e, "macro_settings_table");
        savePicture(d, "macro_settings_table");
        driver.click(d, ui::id::cancel);
    });
}

// OK without a single edit stores the settings as they came, field by
// field: nothing shown rounded, no pair lost, mode 2 stays 2, the option
// outside its list and the default row beyond the table stay.
TEST_F(MacroSettingsTest, OkWithoutEditsStoresTheSettingsAsTheyCame) {
    runFromEditor([&](D& d) {
        for (int tab : {1, 2, 3, 4, 0}) showTab(d, tab);
        driver.click(d, ui::id::ok);
    });
    EXPECT_TRUE(journalHas("macro settings #")) << "OK stores";
    expectSameSettings(stored(), sampleSettings());
}

// Cancel, Escape in a page's control and Escape in a grid leave the macro's
// settings exactly as they were, after edits on every page.
TEST_F(MacroSettingsTest, CancelAndEscapeLeaveTheSettingsExactlyAsTheyWere) {
    const std::vector<std::function<void(D&)>> endings = {
        [&](D& d) { driver.click(d, ui::id::cancel); },
        [&](D& d) {
            retype(d.tablePage, E::kText2, "changed");
            driver.pressKey(ui::Key::escape);
        },
        [&](D& d) {
            showTab(d, 0);
            ASSERT_TRUE(driver.click(in<ui::Button>(d.anglePage, A::kAxisOn)));
            driver.pressKey(ui::Key::escape);
        },
    };
    for (size_t i = 0; i < endings.size(); ++i) {
        SCOPED_TRACE("ending " + std::to_string(i));
        const std::string fileBefore = definitionFile("End Plate.dwg");
        runFromEditor([&](D& d) {
            retype(d.anglePage, A::kMinValue, "1");
            ASSERT_TRUE(driver.click(in<ui::Button>(d.anglePage, A::kAnglesOn)));
            showTab(d, 3);
            retype(d.valuesPage, V::kOption3, "3");
            showTab(d, 4);
            retype(d.tablePage, E::kText1, "HEA 200");
            endings[i](d);
            EXPECT_TRUE(d.hasEnded()) << "the whole dialog ended";
        });
        EXPECT_FALSE(journalHas("macro settings")) << "nothing stored";
        expectSameSettings(stored(), sampleSettings());
        EXPECT_EQ(definitionFile("End Plate.dwg"), fileBefore);
    }
}

// Enter in a page's field does not end the dialog; it goes on with OK.
TEST_F(MacroSettingsTest, EnterInsideAPageDoesNothing) {
    MacroSettingsData s = sampleSettings();
    EXPECT_TRUE(runDialog(s, [&](D& d) {
        retype(d.anglePage, A::kMinValue, "80");
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
        EXPECT_FALSE(d.hasEnded());
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.axisFilterValue1[0], 80);
}

// ---------------------------------------------------------------------------
// Page A
// ---------------------------------------------------------------------------

// Switching a filter off disables its values and radios and keeps them;
// switching it on enables them again. The mark in the check combo follows
// the on-check; a mark flipped in the list goes back to the filter's state.
TEST_F(MacroSettingsTest, AnAxisFilterSwitchedOffKeepsItsValuesAndTheMarkMirrorsIt) {
    MacroSettingsData s = sampleSettings();
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        A& a = d.anglePage;
        auto& axes = in<CCheckComboBox>(a, A::kAxisCombo);
        retype(a, A::kMaxValue, "100");
        ASSERT_TRUE(driver.click(in<ui::Button>(a, A::kAxisOn)));
        for (int id : {A::kMinValue, A::kMaxValue, A::kMinLabel, A::kMaxLabel, A::kModeAxes, A::kModePlane})
            EXPECT_FALSE(enabled(a, id)) << id;
        EXPECT_EQ(marks(axes), (std::vector<bool>{false, false}));
        ASSERT_TRUE(driver.click(in<ui::Button>(a, A::kAxisOn)));
        for (int id : {A::kMinValue, A::kMaxValue, A::kModeAxes}) EXPECT_TRUE(enabled(a, id)) << id;
        EXPECT_EQ(a.itemText(A::kMaxValue), "100");
        EXPECT_EQ(marks(axes), (std::vector<bool>{true, false}));
        // A click on the mark of the second filter in the open list.
        axes.SetCheck(1, true);
        a.send(ui::msg::command, ui::commandParam(A::kAxisCombo, CCheckComboBox::checkChanged));
        EXPECT_EQ(marks(axes), (std::vector<bool>{true, false}));
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.axisFilterOn, (std::vector<bool>{true, false}));
    EXPECT_EQ(s.axisFilterValue1, (std::vector<double>{85, 12.3456}));
    EXPECT_EQ(s.axisFilterValue2, (std::vector<double>{100, 170}));
}

// Choosing another filter stores the one shown first; the second filter
// (mode 2, off) shows the plane radio and keeps mode 2 until a radio is
// picked.
TEST_F(MacroSettingsTest, ChoosingAnotherAxisFilterStoresTheShownOne) {
    MacroSettingsData s = sampleSettings();
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        A& a = d.anglePage;
        auto& axes = in<CCheckComboBox>(a, A::kAxisCombo);
        ASSERT_TRUE(driver.click(in<ui::Button>(a, A::kModePlane)));
        retype(a, A::kMinValue, "80.5");
        ASSERT_TRUE(driver.choose(axes, 1));
        EXPECT_FALSE(isChecked(a, A::kAxisOn));
        EXPECT_TRUE(isChecked(a, A::kModePlane));
        EXPECT_EQ(a.itemText(A::kMinValue), "12.35");
        EXPECT_FALSE(enabled(a, A::kMinValue));
        ASSERT_TRUE(driver.click(in<ui::Button>(a, A::kAxisOn)));
        EXPECT_TRUE(enabled(a, A::kMinValue));
        EXPECT_EQ(marks(axes), (std::vector<bool>{true, true}));
        ASSERT_TRUE(driver.choose(axes, 0));
        EXPECT_EQ(a.itemText(A::kMinValue), "80.50");
        EXPECT_TRUE(isChecked(a, A::kModePlane));
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.axisFilterMode, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.axisFilterOn, (std::vector<bool>{true, true}));
    EXPECT_EQ(s.axisFilterValue1, (std::vector<double>{80.5, 12.3456}));
}

// The rows (0, 0), (10, 0) and (0, 0) are stored as the one pair 10, 0
// once the table was edited; an added row takes two numbers, text that is
// no number reads 0, and the odd last value of the second filter stays.
TEST_F(MacroSettingsTest, SectionPairsDropRowsOfZerosOnceTheTableWasEdited) {
    MacroSettingsData s = sampleSettings();
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        A& a = d.anglePage;
        typeIntoCell(a.grid, 2, 3, "abc");
        ASSERT_TRUE(driver.choose(in<CCheckComboBox>(a, A::kSectionCombo), 1));
        EXPECT_EQ(column(a.grid, 1), (std::vector<std::string>{"12.35"})) << "the odd last value is not shown";
        // A new row below the active one.
        ASSERT_TRUE(driver.clickAt(a.grid, a.grid.cellRect(1, 1).center()));
        ASSERT_TRUE(driver.click(in<ui::Button>(a, A::kAddRow)));
        ASSERT_EQ(a.grid.rowCount(), 2);
        EXPECT_EQ(a.grid.ssGetCellTypeCode(2, 2), a.grid.ssGetCellTypeCode(2, 1)) << "edit cells";
        typeIntoCell(a.grid, 1, 2, "30");
        typeIntoCell(a.grid, 2, 2, "60.5");
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.sectionFilterPairs[0], (std::vector<double>{10, 0}));
    EXPECT_EQ(s.sectionFilterPairs[1], (std::vector<double>{12.3456, 45, 30, 60.5, 7}));
}

// A switched-off section filter disables its table and row buttons; Delete
// row on the only row of the list leaves no pair; a filter list that is
// empty disables its set.
TEST_F(MacroSettingsTest, SectionTableEnablingDeletingAndEmptyLists) {
    MacroSettingsData s = sampleSettings();
    s.axisFilterNames.removeAll();
    s.sectionFilterPairs[1] = {5, 6};
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        A& a = d.anglePage;
        for (int id : {A::kAxisCombo, A::kAxisOn, A::kAxisGroup, A::kMinValue, A::kModeAxes})
            EXPECT_FALSE(enabled(a, id)) << id;
        ASSERT_TRUE(driver.click(in<ui::Button>(a, A::kSectionOn)));
        EXPECT_FALSE(a.grid.isEnabled());
        EXPECT_FALSE(enabled(a, A::kAddRow));
        EXPECT_FALSE(enabled(a, A::kDeleteRow));
        ASSERT_TRUE(driver.choose(in<CCheckComboBox>(a, A::kSectionCombo), 1));
        EXPECT_TRUE(a.grid.isEnabled());
        ASSERT_TRUE(driver.clickAt(a.grid, a.grid.cellRect(1, 1).center()));
        ASSERT_TRUE(driver.click(in<ui::Button>(a, A::kDeleteRow)));
        EXPECT_EQ(a.grid.rowCount(), 0);
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.sectionFilterOn, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.sectionFilterPairs[0], (std::vector<double>{0, 0, 10, 0, 0, 0})) << "untouched";
    EXPECT_TRUE(s.sectionFilterPairs[1].empty());
}

// ---------------------------------------------------------------------------
// Page B
// ---------------------------------------------------------------------------

TEST_F(MacroSettingsTest, PathAndSizeFiltersStoreTheirValuesAndSwitches) {
    MacroSettingsData s = sampleSettings();
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        showTab(d, 1);
        B& b = d.sizePage;
        retype(b, B::kPathMin, "250");
        ASSERT_TRUE(driver.click(in<ui::Button>(b, B::kSizesOn)));
        ASSERT_TRUE(driver.click(in<ui::Button>(b, B::kSizeOn)));
        EXPECT_TRUE(enabled(b, B::kSize4));
        EXPECT_EQ(marks(in<CCheckComboBox>(b, B::kSizeCombo)), (std::vector<bool>{true, true}));
        retype(b, B::kSize4, "320.75");
        ASSERT_TRUE(driver.choose(in<CCheckComboBox>(b, B::kSizeCombo), 1));
        EXPECT_EQ(b.itemText(B::kSize2), "200.13");
        retype(b, B::kSize1, "90");
        driver.click(d, ui::id::ok);
    }));
    EXPECT_FALSE(s.sizeFiltersOn);
    EXPECT_EQ(s.pathFilterValue1, (std::vector<double>{250}));
    EXPECT_EQ(s.pathFilterValue2, (std::vector<double>{1500.1265}));
    EXPECT_EQ(s.sizeFilterOn, (std::vector<bool>{true, true}));
    EXPECT_EQ(s.sizeFilterValue4, (std::vector<double>{320.75, 100}));
    EXPECT_EQ(s.sizeFilterValue1, (std::vector<double>{300, 90}));
    EXPECT_EQ(s.sizeFilterValue2, (std::vector<double>{600, 200.1265}));
}

// Filters whose parallel lists are shorter than their names show defaults;
// looking at them adds nothing, a value typed grows the list.
TEST_F(MacroSettingsTest, FiltersWithShortListsShowDefaultsAndGrowOnlyWhenEdited) {
    MacroSettingsData s = sampleSettings();
    s.sizeFilterOn = {true};
    s.sizeFilterValue1 = {300};
    s.sizeFilterValue3 = {};
    const MacroSettingsData before = s;
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        showTab(d, 1);
        B& b = d.sizePage;
        ASSERT_TRUE(driver.choose(in<CCheckComboBox>(b, B::kSizeCombo), 1));
        EXPECT_FALSE(isChecked(b, B::kSizeOn));
        EXPECT_EQ(b.itemText(B::kSize1), "0.00");
        ASSERT_TRUE(driver.choose(in<CCheckComboBox>(b, B::kSizeCombo), 0));
        driver.click(d, ui::id::ok);
    }));
    expectSameSettings(s, before);
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        showTab(d, 1);
        B& b = d.sizePage;
        ASSERT_TRUE(driver.choose(in<CCheckComboBox>(b, B::kSizeCombo), 1));
        ASSERT_TRUE(driver.click(in<ui::Button>(b, B::kSizeOn)));
        retype(b, B::kSize3, "45");
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.sizeFilterOn, (std::vector<bool>{true, true}));
    EXPECT_EQ(s.sizeFilterValue3, (std::vector<double>{0, 45}));
    EXPECT_EQ(s.sizeFilterValue1, (std::vector<double>{300})) << "untouched";
}

// ---------------------------------------------------------------------------
// Page C
// ---------------------------------------------------------------------------

// Texts and template of an entry are stored when another entry is chosen
// and at OK; rows are added below the current one and deleted; an entry
// without texts gets its first row from Add row.
TEST_F(MacroSettingsTest, EntriesKeepTheirTextsAndTemplateAcrossChoicesAndOk) {
    MacroSettingsData s = sampleSettings();
    s.entryTexts[1] = {};
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        showTab(d, 2);
        C& c = d.entriesPage;
        ASSERT_TRUE(driver.clickAt(c.grid, c.grid.cellRect(1, 1).center()));
        ASSERT_TRUE(driver.click(in<ui::Button>(c, C::kAddRow)));
        EXPECT_EQ(column(c.grid, 1), (std::vector<std::string>{"M20", "", "M24"}));
        typeIntoCell(c.grid, 1, 2, "M22");
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(c, C::kImage), "Base Plate"));
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(c, C::kEntry), 1));
        EXPECT_EQ(c.grid.rowCount(), 0);
        EXPECT_EQ(c.itemText(C::kImage), "Macros\\End Plate Bolts");
        ASSERT_TRUE(driver.click(in<ui::Button>(c, C::kAddRow)));
        ASSERT_EQ(c.grid.rowCount(), 1);
        typeIntoCell(c.grid, 1, 1, "M36");
        retype(c, C::kImage, "Own template");
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(c, C::kEntry), 0));
        EXPECT_EQ(column(c.grid, 1), (std::vector<std::string>{"M20", "M22", "M24"}));
        ASSERT_TRUE(driver.clickAt(c.grid, c.grid.cellRect(1, 3).center()));
        ASSERT_TRUE(driver.click(in<ui::Button>(c, C::kDeleteRow)));
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.entryTexts, (std::vector<Kry_StringArray>{{"M20", "M22"}, {"M36"}}));
    EXPECT_EQ(s.entryImages, (Kry_StringArray{"Base Plate", "Own template"}));
}

// Page C works on copies: Cancel keeps the entries; lists of unequal
// length are neither shown nor stored.
TEST_F(MacroSettingsTest, EntriesOfUnequalListsAreNotShownAndCancelKeepsThem) {
    MacroSettingsData s = sampleSettings();
    s.entryImages = {"Macros\\End Plate"};
    const MacroSettingsData before = s;
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        showTab(d, 2);
        C& c = d.entriesPage;
        EXPECT_EQ(c.grid.rowCount(), 0);
        EXPECT_EQ(c.itemText(C::kImage), "");
        ASSERT_TRUE(driver.click(in<ui::Button>(c, C::kAddRow)));
        typeIntoCell(c.grid, 1, 1, "lost");
        driver.click(d, ui::id::ok);
    }));
    expectSameSettings(s, before);
    // After Cancel the dialog's record holds what pages A, B, D and E wrote
    // as they went, but not page C's copies.
    s = sampleSettings();
    MacroSettingsData after;
    EXPECT_FALSE(runDialog(
        s,
        [&](D& d) {
            retype(d.anglePage, A::kMinValue, "1");
            showTab(d, 2);
            typeIntoCell(d.entriesPage.grid, 1, 1, "M16");
            driver.click(d, ui::id::cancel);
        },
        &after));
    EXPECT_EQ(after.axisFilterValue1[0], 1);
    EXPECT_EQ(after.entryTexts, sampleSettings().entryTexts);
}

// ---------------------------------------------------------------------------
// Page D
// ---------------------------------------------------------------------------

// 7 typed into the editable list is stored as 7; the two options store
// their positions; the table stores names and numbers, text that is no
// number as 0, and drops a row left without name and value.
TEST_F(MacroSettingsTest, NamedValuesStoreOptionsTypedCountsAndTheirTable) {
    MacroSettingsData s = sampleSettings();
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        showTab(d, 3);
        V& v = d.valuesPage;
        retype(v, V::kOption3, "7");
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(v, V::kOption1), 2));
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(v, V::kOption2), 0));
        ASSERT_TRUE(driver.clickAt(v.grid, v.grid.cellRect(1, 2).center()));
        ASSERT_TRUE(driver.click(in<ui::Button>(v, V::kAddRow)));
        ASSERT_EQ(v.grid.rowCount(), 3);
        EXPECT_EQ(v.grid.ssGetCellTypeCode(2, 3), v.grid.ssGetCellTypeCode(2, 1)) << "an edit cell";
        ASSERT_TRUE(driver.click(in<ui::Button>(v, V::kAddRow)));
        typeIntoCell(v.grid, 1, 3, "Pitch");
        typeIntoCell(v.grid, 2, 3, "x");
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.valueOption3, 7);
    EXPECT_EQ(s.valueOption1, 2);
    EXPECT_EQ(s.valueOption2, 0);
    EXPECT_EQ(s.valueNames, (Kry_StringArray{"Gap", "Edge distance", "Pitch"}));
    EXPECT_EQ(s.valueValues, (std::vector<double>{12.3456, 40, 0})) << "the untouched value keeps its digits";
}

// An empty table shows one row; OK does not turn it into a value, with or
// without an edit elsewhere in the table.
TEST_F(MacroSettingsTest, AnEmptyValueTableStaysEmpty) {
    MacroSettingsData s = sampleSettings();
    s.valueNames.removeAll();
    s.valueValues.clear();
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        showTab(d, 3);
        V& v = d.valuesPage;
        EXPECT_EQ(v.grid.rowCount(), 1);
        ASSERT_TRUE(driver.click(in<ui::Button>(v, V::kAddRow)));
        typeIntoCell(v.grid, 2, 2, "5");
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.valueNames, (Kry_StringArray{""}));
    EXPECT_EQ(s.valueValues, (std::vector<double>{5}));
}

// ---------------------------------------------------------------------------
// Page E
// ---------------------------------------------------------------------------

TEST_F(MacroSettingsTest, TheTablePageStoresItsTextsSecondColumnAndDefaultRows) {
    MacroSettingsData s = sampleSettings();
    ASSERT_TRUE(runDialog(s, [&](D& d) {
        showTab(d, 4);
        E& e = d.tablePage;
        retype(e, E::kText2, "P10;P12;P20");
        typeIntoCell(e.grid, 2, 3, "P20");
        e.grid.ssSetValue(3, 1, "3");
        driver.click(d, ui::id::ok);
    }));
    EXPECT_EQ(s.tableText2, "P10;P12;P20");
    EXPECT_EQ(s.tableText1, "IPE 200;IPE 240;IPE 270");
    EXPECT_EQ(s.tableColumn1, (Kry_StringArray{"IPE 200", "IPE 240", "IPE 270"}));
    EXPECT_EQ(s.tableColumn2, (Kry_StringArray{"P10", "P12", "P20"}));
    EXPECT_EQ(s.tableColumn3, (std::vector<int>{3, 2, 0}));
}

// ---------------------------------------------------------------------------
// The core library's record
// ---------------------------------------------------------------------------

// The settings travel with the definition: stored, saved to its file, and
// read back from that file into a fresh drawing, field by field.
TEST_F(MacroSettingsTest, SettingsAreSavedWithTheDefinitionAndReadBackFromItsFile) {
    MacroSettingsData s = sampleSettings();
    s.tableText2 = "line 1\r\nline 2\t100%";
    s.entryTexts[0].append("a \"quoted\" text; 50%");
    ASSERT_TRUE(SetMacroSettings(editor.macroId, s));
    EXPECT_EQ(journalLines().back(), "macro settings #" + std::to_string(editor.macroId.asOldId()));
    cad::drawing().clear();
    EditConstrData reopened;
    ASSERT_TRUE(OpenMacroDefinition(Kry_String(files::toSystem(root + "/End Plate.dwg")), reopened));
    MacroSettingsData back;
    ASSERT_TRUE(GetMacroSettings(reopened.macroId, back));
    expectSameSettings(back, s);
}

// The sample library's definition carries settings as a user's macro
// does; read through the definition's reader, every page shows them.
TEST_F(MacroSettingsTest, TheSampleDefinitionsSettingsAreReadAndShown) {
    const std::string sample =
        test_support::readFile(std::string(ARDOVAN_SOURCE_DIR) + "/examples/library/Macro Definitions/Gusset Plate.dwg");
    ASSERT_FALSE(sample.empty());
    test_support::writeFile(root + "/sample/Gusset Plate.dwg", sample);
    cad::drawing().clear();
    ASSERT_TRUE(OpenMacroDefinition(Kry_String(files::toSystem(root + "/sample/Gusset Plate.dwg")), editor));
    MacroSettingsData s;
    ASSERT_TRUE(GetMacroSettings(editor.macroId, s));
    EXPECT_TRUE(s.angleFiltersOn);
    EXPECT_EQ(s.axisFilterNames, (Kry_StringArray{"Brace to beam", "Brace to column"}));
    EXPECT_EQ(s.axisFilterMode, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.sectionFilterPairs, (std::vector<std::vector<double>>{{0, 10, 80, 90}}));
    EXPECT_EQ(s.sizeFilterValue2, (std::vector<double>{300}));
    EXPECT_EQ(s.entryTexts, (std::vector<Kry_StringArray>{{"P10", "P12"}, {"2xP8", "2xP10"}}));
    EXPECT_EQ(s.entryImages, (Kry_StringArray{"Flexible Plate", "Base Plate"}));
    EXPECT_EQ(s.valueOption2, 2);
    EXPECT_EQ(s.tableColumn3, (std::vector<int>{1, 0}));
    runFromEditor([&](D& d) {
        EXPECT_EQ(d.anglePage.itemText(A::kMaxValue), "60.00");
        EXPECT_EQ(column(d.anglePage.grid, 1), (std::vector<std::string>{"0.00", "80.00"}));
        const char* names[] = {"sample_settings_angles", "sample_settings_sizes", "sample_settings_entries",
                               "sample_settings_values", "sample_settings_table"};
        for (int tab = 0; tab < D::kPageCount; ++tab) {
            showTab(d, tab);
            expectTidyLayout(*d.pages()[size_t(tab)], names[tab]);
            savePicture(d, names[tab]);
        }
        driver.click(d, ui::id::ok);
    });
    expectSameSettings(stored(), s);
}

// What is no macro definition, and a damaged value, give a new record and
// false; a definition without settings gives a new record and true.
TEST_F(MacroSettingsTest, UnknownMacrosAndDamagedSettingsGiveANewRecord) {
    const AcDbObjectId other = cad::drawing().create("macro");
    const AcDbObjectId bare = cad::drawing().create("macro.definition");
    const AcDbObjectId damaged = cad::drawing().create("macro.definition");
    cad::drawing().setProperty(damaged, "settings", "KRYPROPS 1%0D%0Ai angleFiltersOn=1%0");
    const AcDbObjectId broken = cad::drawing().create("macro.definition");
    cad::drawing().setProperty(broken, "settings", "not a list");
    const struct {
        AcDbObjectId id;
        bool ok;
    } rows[] = {{AcDbObjectId(), false}, {other, false}, {bare, true}, {damaged, false}, {broken, false}};
    for (const auto& row : rows) {
        MacroSettingsData s = sampleSettings();
        EXPECT_EQ(GetMacroSettings(row.id, s), row.ok) << row.id.asOldId();
        EXPECT_TRUE(s == MacroSettingsData()) << row.id.asOldId();
    }
    EXPECT_FALSE(SetMacroSettings(other, sampleSettings()));
    EXPECT_FALSE(cad::drawing().find(other)->properties.count("settings"));
}

// A definition whose file cannot be written keeps the settings in the
// drawing, says so on the command line, and answers false.
TEST_F(MacroSettingsTest, AnUnwritableDefinitionFileIsReported) {
    cad::drawing().setProperty(editor.macroId, "file", files::toSystem(root + "/no folder/End Plate.dwg"));
    cad::clearTranscript();
    MacroSettingsData s = sampleSettings();
    s.valueOption3 = 3;
    EXPECT_FALSE(SetMacroSettings(editor.macroId, s));
    EXPECT_NE(cad::printedText().find("cannot be saved"), std::string::npos) << cad::printedText();
    EXPECT_EQ(stored().valueOption3, 3);
}

// Lists end at their first missing index; a count beyond the keys there
// makes no longer list.
TEST(MacroSettingsRecord, DamagedListsAreCutShortNeverMadeLonger) {
    Kry_PropertiesList list;
    list.setProperty("axisFilterNames.0", "a");
    list.setProperty("axisFilterNames.2", "c");
    list.setProperty("entryTexts.0", 1000000000);
    list.setProperty("entryTexts.0.0", "x");
    list.setProperty("sectionFilterPairs.0", 3);
    list.setProperty("sectionFilterPairs.0.0", 1.5);
    list.setProperty("sectionFilterPairs.0.1", "no number");
    list.setProperty("valueOption3", "7");
    MacroSettingsData s;
    s.setFromPropList(list);
    EXPECT_EQ(s.axisFilterNames, (Kry_StringArray{"a"}));
    EXPECT_EQ(s.entryTexts, (std::vector<Kry_StringArray>{{"x"}}));
    EXPECT_EQ(s.sectionFilterPairs, (std::vector<std::vector<double>>{{1.5}}));
    EXPECT_EQ(s.valueOption3, 7);
}

TEST(MacroSettingsRecord, TheStoredTextHoldsNoControlBytesAndDecodesBack) {
    const std::string text = std::string("a\r\nb\tc%d\x7F") + char(0) + "\xE9";
    const std::string value = encodeSettingsText(text);
    for (char c : value) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << value;
    std::string back;
    ASSERT_TRUE(decodeSettingsText(value, back));
    EXPECT_EQ(back, text);
    for (const char* bad : {"%", "%4", "%G1", "a%zz"}) EXPECT_FALSE(decodeSettingsText(bad, back)) << bad;
}

}  // namespace
