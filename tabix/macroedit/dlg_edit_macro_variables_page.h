// DlgEditMacroVariablesPage (dialog resource 8099): the macro editor's tab
// of the current module's variables (name, value, kind), the macro's
// dimension values for reference, and the equations as free text, one per
// line. Edits stay in the page until the editor commits it; store() then
// hands them to the core library with one UpdateVarsEqs.
#pragma once

#include <vector>

#include "keldra/macro/edit_constr_data.h"
#include "keldra/widgets/button_st.h"
#include "tabix/grid/control_layout.h"
#include "tabix/grid/kry_spread.h"
#include "tabix/macroedit/dlg_edit_macro_page.h"

namespace ui {
class Edit;
}

class DlgEditMacroVariablesPage : public DlgEditMacroPage {
public:
    static constexpr int kTemplateId = 8099;
    enum : int {
        kVariablesGroup = 1130, kVariablesFrame = 1127, kAddVariable = 1131, kRemoveVariable = 1132,
        kDimensionsGroup = 1133, kDimensionsFrame = 1128, kEquationsGroup = 1134, kEquations = 1129,
    };
    enum Column : int { kNameColumn = 1, kValueColumn = 2, kKindColumn = 3 };
    static constexpr int kKindCount = 8;

    DlgEditMacroVariablesPage() : DlgEditMacroPage(kTemplateId) {}
    ~DlgEditMacroVariablesPage() override { destroy(); }

    ui::Edit* equationsText = nullptr;  // 1129, while the window lives
    CButtonST addButton, removeButton;
    Kry_Spread variablesGrid, dimensionsGrid;
    ControlLayout resizer;
    bool ready = false;

    void refresh(bool reset) override;
    // Reads the grids and the equations back into the lists and calls
    // UpdateVarsEqs. Edited equations the core library cannot read are kept
    // as written and named by line in a message (on the command line while
    // the page is out of sight).
    void store();
    void commit() override { store(); }
    void activate() override;

    // The equations as the edit shows them: each on its own line.
    static Kry_String equationsForEdit(const Kry_StringArray& equations);
    // The edit's lines, blank ones left out.
    static Kry_StringArray equationsFromEdit(const ui::Edit& edit, std::vector<int>* lineNumbers = nullptr);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code, ui::Window* source) override;
    void onSize(ui::Size size) override;

private:
    void setVariableCellTypes(int firstRow, int lastRow);
    void onAddVariable();
    void reportUnreadable(const Kry_StringArray& equations, const std::vector<int>& lineNumbers);

    // The equations the page showed last: only edited ones are checked.
    Kry_StringArray shownEquations_;
};
