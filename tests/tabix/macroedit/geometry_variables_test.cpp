// The macro editor's geometry flexibility page (8135) and variables and
// equations page (8099), driven in the real editor on a macro definition
// placed from its file, against the core library's journal and drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keldra/macro/macro_equations.h"
#include "tabix/frame/launchers.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "tabix/macroedit/dlg_edit_macro_geometry_page.h"
#include "tabix/macroedit/dlg_edit_macro_variables_page.h"
#include "tests/tabix/macroedit/macroedit_fixture.h"

namespace {

using G = DlgEditMacroGeometryPage;
using V = DlgEditMacroVariablesPage;

std::string text(int n) { return dialString(n).str(); }
std::string num(AcDbObjectId id) { return std::to_string(id.asOldId()); }

// Two modules; the plate's objects cover every kind of row (no box, box
// off, box on), its variables a value with more digits than are shown,
// and the stiffener has no objects at all.
constexpr char kDefinition[] =
    "macro.definition name=\"Gusset Plate\"\n"
    "macro.module name=Plate\n"
    "macro.module name=Stiffener\n"
    "macro.module name=Weld\n"
    "macro.object module=Plate key=1 name=\"Plate outline\" type=Polyline flex=0 constrGeom=-1\n"
    "macro.object module=Plate key=2 name=\"Top edge\" type=Line flex=1 constrGeom=0\n"
    "macro.object module=Plate key=3 name=\"Left edge\" type=Line flex=1 constrGeom=1\n"
    "macro.object module=Plate key=4 name=\"Hole 1\" type=Circle flex=2 constrGeom=-1\n"
    "macro.object module=Stiffener key=10 name=Stiffener type=Polyline flex=0 constrGeom=-1\n"
    "macro.object module=Stiffener key=11 name=\"Stiffener edge\" type=Line flex=1 constrGeom=0\n"
    "macro.variable module=Plate name=Width value=200 kind=0\n"
    "macro.variable module=Plate name=Gap value=12.3456 kind=3\n"
    "macro.variable module=Plate name=HoleDia value=22 kind=7\n"
    "macro.variable module=Stiffener name=Slope value=45 kind=4\n"
    "macro.equation module=Plate text=\"HoleRadius = HoleDia / 2\"\n"
    "macro.equation module=Plate text=\"EdgeDist = Width / 4\"\n"
    "macro.dimension module=Plate name=Length value=400\n"
    "macro.dimension module=Plate name=Height value=300\n";

class GeometryVariablesTest : public MacroEditFixture {
protected:
    void SetUp() override {
        MacroEditFixture::SetUp();
        ASSERT_TRUE(openDefinition("Gusset Plate.dwg", kDefinition, data));
        ASSERT_EQ(data.moduleName, "Plate");
        clearJournal();
    }

    // Runs the modal editor with `steps`; the editor is closed with OK
    // afterwards unless the steps closed it.
    void runEditor(const std::function<void(DlgEditMacro&)>& steps) {
        bool opened = false;
        driver.onDialog(DlgEditMacro::kTemplate, [&](ui::Window& w) {
            opened = true;
            auto& editor = static_cast<DlgEditMacro&>(w);
            steps(editor);
            if (editor.isLive() && !editor.hasEnded()) driver.click(w, ui::id::ok);
        });
        StartDlgEditConstrModal(data);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(driver.failures().empty());
    }
    void showTab(DlgEditMacro& e, int tab) {
        ASSERT_TRUE(driver.choose(in<ui::TabControl>(e, DlgEditMacro::kTabs), e.tabPosition(tab)));
        ASSERT_EQ(e.activeTab, tab);
    }
    // Choosing the variables tab stores the page before it is redrawn.
    void storeByChoosingTheTabAgain(DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kGeometryTab);
        showTab(e, DlgEditMacro::kVariablesTab);
    }
    static G& geometry(DlgEditMacro& e) { return *dynamic_cast<G*>(e.page(DlgEditMacro::kGeometryTab)); }
    static V& variables(DlgEditMacro& e) { return *dynamic_cast<V*>(e.page(DlgEditMacro::kVariablesTab)); }

    void clickCell(Kry_Spread& grid, int col, int row) {
        ASSERT_TRUE(driver.clickAt(grid, grid.cellRect(col, row).center()));
    }
    void typeIntoCell(Kry_Spread& grid, int col, int row, const std::string& value) {
        clickCell(grid, col, row);
        ASSERT_TRUE(driver.type(value));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    }
    // Picks entry `position` (from 0) of a drop-down cell as the user does.
    void chooseInCell(Kry_Spread& grid, int col, int row, int position) {
        clickCell(grid, col, row);
        driver.onPopupMenu([position](const ui::PopupMenu&) { return position + 1; });
        ASSERT_TRUE(grid.dropDownCombo());
    }
    static std::vector<std::string> column(const Kry_Spread& grid, int col, int kind = 0) {
        std::vector<std::string> out;
        for (int r = 1; r <= grid.rowCount(); ++r) {
            Kry_String t;
            grid.getCellText(col, r, t, kind);
            out.push_back(t.str());
        }
        return out;
    }
    // The journal lines that start with `start`, in order.
    static std::vector<std::string> journalWith(const std::string& start) {
        std::vector<std::string> out;
        for (const std::string& line : journalLines())
            if (line.rfind(start, 0) == 0) out.push_back(line);
        return out;
    }
    static std::vector<std::string> highlights() {
        std::vector<std::string> out;
        for (const std::string& line : journalLines())
            if (line.rfind("highlight #", 0) == 0 || line.rfind("unhighlight #", 0) == 0) out.push_back(line);
        return out;
    }
    // The object ids of the plate's rows, in row order.
    std::vector<AcDbObjectId> plateObjects() const {
        std::vector<AcDbObjectId> ids;
        for (int i = 0; i < data.objectIds.length(); ++i) ids.push_back(data.objectIds[i]);
        return ids;
    }

    EditConstrData data;
};

// ---------------------------------------------------------------------------
// Geometry flexibility
// ---------------------------------------------------------------------------

TEST_F(GeometryVariablesTest, TheGeometryPageListsTheModulesObjectsWithLevelsAndBoxes) {
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kGeometryTab);
        G& g = geometry(e);
        ASSERT_EQ(g.grid.colCount(), 4);
        ASSERT_EQ(g.grid.rowCount(), 4);
        Kry_StringArray headers;
        g.grid.getColumnHeaders(headers);
        EXPECT_EQ(headers, (Kry_StringArray{dialString(889), dialString(890), dialString(891), dialString(892)}));
        EXPECT_EQ(column(g.grid, 1), (std::vector<std::string>{"Plate outline", "Top edge", "Left edge", "Hole 1"}));
        EXPECT_EQ(column(g.grid, 2), (std::vector<std::string>{"Polyline", "Line", "Line", "Circle"}));
        EXPECT_EQ(column(g.grid, 3, 3), (std::vector<std::string>{"0", "1", "1", "2"}));
        EXPECT_EQ(g.grid.sheet().cellType(3, 1).items, (std::vector<std::string>{text(893), text(894), text(895)}));
        EXPECT_FALSE(g.grid.sheet().cellType(3, 1).isComboEditable());
        for (int r = 1; r <= 4; ++r) {
            EXPECT_TRUE(g.grid.ssGetLock(1, r));
            EXPECT_TRUE(g.grid.ssGetLock(2, r));
            EXPECT_FALSE(g.grid.ssGetLock(3, r));
        }
        // Boxes only where the object has one: rows 2 (off) and 3 (on).
        const int box = Kry_Spread::kCheckBoxCode;
        EXPECT_NE(g.grid.ssGetCellTypeCode(4, 1), box);
        EXPECT_EQ(g.grid.ssGetCellTypeCode(4, 2), box);
        EXPECT_EQ(g.grid.ssGetCellTypeCode(4, 3), box);
        EXPECT_NE(g.grid.ssGetCellTypeCode(4, 4), box);
        EXPECT_EQ(column(g.grid, 4), (std::vector<std::string>{"", "0", "1", ""}));
        EXPECT_GE(g.grid.ssGetColWidthInPixels(4), G::kConstrGeomWidth);
        EXPECT_GE(g.grid.ssGetColWidthInPixels(4),
                  spread::Sheet::colUnitsToPixels(g.grid.cellTextWidth(4, Kry_Spread::kHeader)))
            << "its title fits";
        EXPECT_LT(g.grid.ssGetColWidthInPixels(4), g.grid.ssGetColWidthInPixels(1));
        expectTidyLayout(g, "macro_editor_geometry");
        EXPECT_EQ(g.grid.rect(), ui::Rect::fromSize(0, 0, g.clientRect().width(), g.clientRect().height())
                                     .intersect(g.grid.rect()));
        savePicture(e, "macro_editor_geometry");
    });
}

// The second entry of a level hands level 2 to the core library, and the
// row shows what the drawing now holds; a box click switches the object's
// constraint geometry; a click where an object has no box does nothing.
TEST_F(GeometryVariablesTest, LevelsAndBoxesAreAppliedAtOnce) {
    const std::vector<AcDbObjectId> ids = plateObjects();
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kGeometryTab);
        G& g = geometry(e);
        chooseInCell(g.grid, 3, 1, 1);
        EXPECT_EQ(journalWith("update object"),
                  (std::vector<std::string>{"update object #" + num(ids[0]) + " flexibility 2"}));
        EXPECT_EQ(column(g.grid, 3, 3)[0], "1");
        EXPECT_EQ(e.data.flexibility[0], 1);
        chooseInCell(g.grid, 3, 4, 0);
        EXPECT_EQ(journalWith("update object").back(), "update object #" + num(ids[3]) + " flexibility 1");
        clearJournal();
        clickCell(g.grid, 4, 2);
        EXPECT_EQ(journalWith("update object"),
                  (std::vector<std::string>{"update object #" + num(ids[1]) + " constraint geometry on"}));
        EXPECT_EQ(column(g.grid, 4)[1], "1");
        clickCell(g.grid, 4, 3);
        EXPECT_EQ(journalWith("update object").back(), "update object #" + num(ids[2]) + " constraint geometry off");
        clearJournal();
        clickCell(g.grid, 4, 1);
        clickCell(g.grid, 4, 4);
        EXPECT_TRUE(journalWith("update object").empty());
        EXPECT_EQ(column(g.grid, 4), (std::vector<std::string>{"", "1", "0", ""}));
    });
    // Kept with the macro: the definition file holds the new states.
    const std::string file = definitionFile("Gusset Plate.dwg");
    EXPECT_NE(file.find("constrGeom=-1 flex=1 key=1 module=Plate"), std::string::npos) << file;
    EXPECT_NE(file.find("constrGeom=1 flex=1 key=2 module=Plate"), std::string::npos) << file;
    EXPECT_NE(file.find("constrGeom=0 flex=1 key=3 module=Plate"), std::string::npos) << file;
}

// A selected row highlights its object; another row moves the highlight;
// leaving the tab removes it and choosing the tab again brings it back.
TEST_F(GeometryVariablesTest, TheSelectedRowsObjectIsHighlightedAgainWhenTheTabReturns) {
    const std::vector<AcDbObjectId> ids = plateObjects();
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kGeometryTab);
        G& g = geometry(e);
        EXPECT_TRUE(highlights().empty()) << "nothing selected yet";
        clickCell(g.grid, 1, 2);
        clickCell(g.grid, 2, 2);
        clickCell(g.grid, 1, 3);
        EXPECT_EQ(g.current, 2);
        showTab(e, DlgEditMacro::kVariablesTab);
        showTab(e, DlgEditMacro::kGeometryTab);
        EXPECT_EQ(g.current, 2);
    });
    EXPECT_EQ(highlights(), (std::vector<std::string>{
                                "highlight #" + num(ids[1]), "unhighlight #" + num(ids[1]),
                                "highlight #" + num(ids[2]), "unhighlight #" + num(ids[2]),
                                "highlight #" + num(ids[2]), "unhighlight #" + num(ids[2])}))
        << "the last line: the editor closed with the tab shown";
}

// After a module change the row number of the old selection stands for
// another object: nothing is highlighted until a row of the new module is
// chosen. A module without objects gives a grid without columns.
TEST_F(GeometryVariablesTest, AModuleChangeForgetsTheSelectedRow) {
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kGeometryTab);
        G& g = geometry(e);
        clickCell(g.grid, 1, 2);
        auto& modules = in<ui::ComboBox>(e, DlgEditMacro::kModules);
        ASSERT_TRUE(driver.choose(modules, "Stiffener"));
        EXPECT_EQ(g.current, -1);
        EXPECT_EQ(column(g.grid, 1), (std::vector<std::string>{"Stiffener", "Stiffener edge"}));
        clearJournal();
        showTab(e, DlgEditMacro::kVariablesTab);
        showTab(e, DlgEditMacro::kGeometryTab);
        EXPECT_TRUE(highlights().empty()) << "the plate's object is not brought back";
        clickCell(g.grid, 1, 2);
        EXPECT_EQ(highlights(), (std::vector<std::string>{"highlight #" + num(e.data.objectIds[1])}));
        ASSERT_TRUE(driver.choose(modules, "Weld"));
        EXPECT_EQ(g.grid.colCount(), 0);
        EXPECT_EQ(g.grid.rowCount(), 0);
        clearJournal();
        showTab(e, DlgEditMacro::kVariablesTab);
        showTab(e, DlgEditMacro::kGeometryTab);
        EXPECT_TRUE(highlights().empty());
    });
}

// ---------------------------------------------------------------------------
// Variables and equations
// ---------------------------------------------------------------------------

TEST_F(GeometryVariablesTest, TheVariablesPageShowsVariablesDimensionsAndOneEquationPerLine) {
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kVariablesTab);
        V& v = variables(e);
        Kry_StringArray headers;
        v.variablesGrid.getColumnHeaders(headers);
        EXPECT_EQ(headers, (Kry_StringArray{dialString(87), dialString(86), dialString(101)}));
        EXPECT_EQ(column(v.variablesGrid, 1), (std::vector<std::string>{"Width", "Gap", "HoleDia"}));
        EXPECT_EQ(column(v.variablesGrid, 2), (std::vector<std::string>{"200.00", "12.35", "22.00"}));
        EXPECT_EQ(column(v.variablesGrid, 3, 3), (std::vector<std::string>{"0", "3", "7"}));
        std::vector<std::string> kinds;
        for (int t : {900, 895, 893, 901, 902, 1325, 1326, 1327}) kinds.push_back(text(t));
        EXPECT_EQ(v.variablesGrid.sheet().cellType(3, 2).items, kinds);
        EXPECT_FALSE(v.variablesGrid.sheet().cellType(3, 2).isComboEditable());
        EXPECT_EQ(column(v.dimensionsGrid, 1), (std::vector<std::string>{"Length", "Height"}));
        EXPECT_EQ(column(v.dimensionsGrid, 2), (std::vector<std::string>{"400", "300"}));
        for (auto [id, t] : {std::pair{V::kVariablesGroup, 875}, {V::kDimensionsGroup, 898}, {V::kEquationsGroup, 899}})
            EXPECT_EQ(v.itemText(id), text(t));
        // Each equation on its own line of the edit, nothing before it.
        ui::Edit& edit = *v.equationsText;
        ASSERT_GE(edit.lineCount(), 2);
        EXPECT_EQ(edit.lineStart(1), int(std::string("HoleRadius = HoleDia / 2\r\n").size()));
        EXPECT_EQ(V::equationsFromEdit(edit), (Kry_StringArray{"HoleRadius = HoleDia / 2", "EdgeDist = Width / 4"}));
        expectTidyLayout(v, "macro_editor_variables");
        savePicture(e, "macro_editor_variables");
    });
}

// Visiting the tab and closing the editor store the page twice; untouched,
// nothing reaches the core library and 12.3456 keeps its digits.
TEST_F(GeometryVariablesTest, AnUntouchedPageChangesNothing) {
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kVariablesTab);
        showTab(e, DlgEditMacro::kGeometryTab);
        showTab(e, DlgEditMacro::kVariablesTab);
    });
    EXPECT_TRUE(journalWith("update variables").empty());
    EXPECT_TRUE(journalWith("update equations").empty());
    EXPECT_NE(definitionFile("Gusset Plate.dwg").find("name=Gap value=12.3456 kind=3"), std::string::npos);
}

// Edits reach the core library when the page is stored (its tab chosen
// again): a typed value, a kind chosen, a row added and left empty (an
// empty name, value 0, kind 0; the core library drops it), text that is no
// number as 0, and blank lines between equations dropped (they are gone
// after the redraw).
TEST_F(GeometryVariablesTest, EditsAreStoredWhenThePageIsStored) {
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kVariablesTab);
        V& v = variables(e);
        typeIntoCell(v.variablesGrid, 2, 1, "250.5");
        chooseInCell(v.variablesGrid, 3, 1, 5);
        typeIntoCell(v.variablesGrid, 2, 3, "wide");
        clickCell(v.variablesGrid, 1, 3);
        ASSERT_TRUE(driver.click(in<ui::Button>(v, V::kAddVariable)));
        ASSERT_EQ(v.variablesGrid.rowCount(), 4);
        EXPECT_EQ(v.variablesGrid.sheet().cellType(3, 4).items.size(), size_t(V::kKindCount));
        retype(v, V::kEquations, "A = 1\r\r   \rB = A * 2\r\r");
        EXPECT_TRUE(journalWith("update variables").empty()) << "nothing before the store";
        storeByChoosingTheTabAgain(e);
        EXPECT_EQ(journalWith("update variables"),
                  (std::vector<std::string>{"update variables Plate: Width=250.5 (kind 5), Gap=12.3456 (kind 3), "
                                            "HoleDia=0 (kind 7), =0 (kind 0)"}));
        EXPECT_EQ(journalWith("update equations"), (std::vector<std::string>{"update equations Plate: 2 lines"}));
        EXPECT_EQ(e.data.equations, (Kry_StringArray{"A = 1", "B = A * 2"}));
        EXPECT_EQ(v.equationsText->text(), "A = 1\r\nB = A * 2\r\n");
        EXPECT_EQ(column(v.variablesGrid, 1), (std::vector<std::string>{"Width", "Gap", "HoleDia", ""}));
        EXPECT_EQ(column(v.variablesGrid, 2), (std::vector<std::string>{"250.50", "12.35", "0.00", "0.00"}));
        EXPECT_EQ(column(v.variablesGrid, 3, 3)[0], "5");
    });
    EXPECT_EQ(journalWith("update variables").size(), 1u) << "closing stores nothing new";
}

// Removing the only variable leaves an empty grid and stores empty lists;
// the module change commits the page before the other module is shown.
TEST_F(GeometryVariablesTest, RemovingTheOnlyVariableStoresEmptyLists) {
    runEditor([&](DlgEditMacro& e) {
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(e, DlgEditMacro::kModules), "Stiffener"));
        showTab(e, DlgEditMacro::kVariablesTab);
        V& v = variables(e);
        ASSERT_EQ(column(v.variablesGrid, 1), (std::vector<std::string>{"Slope"}));
        EXPECT_EQ(v.dimensionsGrid.rowCount(), 0);
        clickCell(v.variablesGrid, 1, 1);
        ASSERT_TRUE(driver.click(in<ui::Button>(v, V::kRemoveVariable)));
        EXPECT_EQ(v.variablesGrid.rowCount(), 0);
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(e, DlgEditMacro::kModules), "Plate"));
        EXPECT_EQ(column(v.variablesGrid, 1), (std::vector<std::string>{"Width", "Gap", "HoleDia"}));
    });
    EXPECT_EQ(journalWith("update variables"), (std::vector<std::string>{"update variables Stiffener: "}));
}

// An edited equation the core library cannot read is named by its line in
// a message; it is kept as written, with every other edit.
TEST_F(GeometryVariablesTest, AnUnreadableEquationIsNamedByLineAndKept) {
    std::vector<std::string> messages;
    driver.onMessageBox(text(899), [&](const ui::MessageBoxRequest& r) {
        messages.push_back(r.text);
        return ui::id::ok;
    });
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kVariablesTab);
        V& v = variables(e);
        typeIntoCell(v.variablesGrid, 2, 1, "300");
        retype(v, V::kEquations, "HoleRadius = HoleDia / 2\r\rEdgeDist = (Width / 4\rC = 3\r");
        storeByChoosingTheTabAgain(e);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], text(963) + " 3 " + text(964) + ":\n    EdgeDist = (Width / 4\n\n" + text(965) + "\n" +
                                   text(966));
        EXPECT_EQ(e.data.equations, (Kry_StringArray{"HoleRadius = HoleDia / 2", "EdgeDist = (Width / 4", "C = 3"}));
        EXPECT_EQ(e.data.variableValues[0], 300);
        EXPECT_EQ(V::equationsFromEdit(*v.equationsText), e.data.equations) << "still shown";
        // Stored again unchanged, it is not reported a second time.
        storeByChoosingTheTabAgain(e);
        EXPECT_EQ(messages.size(), 1u);
    });
    EXPECT_NE(definitionFile("Gusset Plate.dwg").find("text=\"EdgeDist = (Width / 4\""), std::string::npos);
}

// Closing the editor right after an edit still stores it; an unreadable
// equation is then reported on the command line, the editor being gone.
TEST_F(GeometryVariablesTest, ClosingAfterAnEditStoresItAndReportsOnTheCommandLine) {
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kVariablesTab);
        retype(variables(e), V::kEquations, "Width = = 3");
        driver.click(e, ui::id::ok);
    });
    EXPECT_EQ(journalWith("update equations"), (std::vector<std::string>{"update equations Plate: 1 lines"}));
    EXPECT_NE(cad::printedText().find(text(963) + " 1 " + text(964) + ":\n    Width = = 3"), std::string::npos)
        << cad::printedText();
}

// Escape in the page ends the editor as its OK does, and the edit is kept.
TEST_F(GeometryVariablesTest, EscapeInThePageEndsTheEditorAndKeepsTheEdit) {
    runEditor([&](DlgEditMacro& e) {
        showTab(e, DlgEditMacro::kVariablesTab);
        typeIntoCell(variables(e).variablesGrid, 2, 2, "7");
        ASSERT_TRUE(driver.click(*variables(e).equationsText));
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
        EXPECT_TRUE(e.hasEnded());
    });
    EXPECT_NE(definitionFile("Gusset Plate.dwg").find("kind=3 module=Plate name=Gap value=7\n"), std::string::npos)
        << definitionFile("Gusset Plate.dwg");
}

// ---------------------------------------------------------------------------
// The equation reader
// ---------------------------------------------------------------------------

// Each row: an equation, whether it reads, and the fault and position when not.
TEST(EquationReader, ReadsEquationsAndSaysWhereOthersFail) {
    const struct {
        const char* text;
        EquationFault fault;
        int position;
    } rows[] = {
        {"HoleRadius = HoleDia / 2", EquationFault::none, -1},
        {"  a=-b^2*(c+1.5e-3)/max(d, 2, sin(x))", EquationFault::none, -1},
        {"Plate.Width = .5 + 2.", EquationFault::none, -1},
        {"f = g()", EquationFault::none, -1},
        {"HoleDia / 2", EquationFault::noEquals, 8},
        {"a = b = c", EquationFault::noEquals, 6},
        {"2a = 3", EquationFault::badName, 0},
        {"= 3", EquationFault::badName, 0},
        {"a =", EquationFault::badExpression, 3},
        {"a = 3 +", EquationFault::badExpression, 7},
        {"a = 3 # 4", EquationFault::badExpression, 6},
        {"a = 1e", EquationFault::badExpression, 5},
        {"a = (b + 1", EquationFault::brackets, 10},
        {"a = b + 1)", EquationFault::brackets, 9},
        {"a = max(b, )", EquationFault::brackets, 11},
    };
    for (const auto& row : rows) {
        EquationFault fault = EquationFault::brackets;
        int position = -2;
        EXPECT_EQ(readEquation(row.text, fault, position), row.fault == EquationFault::none) << row.text;
        EXPECT_EQ(fault, row.fault) << row.text;
        EXPECT_EQ(position, row.position) << row.text;
    }
}

TEST(EquationReader, DeepNestingIsRefusedNotRecursedInto) {
    for (const char* unit : {"(", "-", "f("}) {
        std::string deep = "a = ";
        for (int i = 0; i < 100000; ++i) deep += unit;
        deep += "1";
        EquationFault fault = EquationFault::none;
        int position = 0;
        EXPECT_FALSE(readEquation(Kry_String(deep), fault, position)) << unit;
        EXPECT_EQ(fault, EquationFault::badExpression) << unit;
    }
    std::string fine = "a = ";
    for (int i = 0; i < 50; ++i) fine += "(";
    fine += "1";
    for (int i = 0; i < 50; ++i) fine += ")";
    EquationFault fault = EquationFault::badName;
    int position = 0;
    EXPECT_TRUE(readEquation(Kry_String(fine), fault, position));
}

}  // namespace
