// DlgEditMacroGeometryPage (dialog resource 8135): the macro editor's tab of
// the current module's drawing objects with their flexibility level and,
// where it applies, their constraint-geometry switch. A change is applied
// at once through the core library and the list is redrawn; the object of
// the selected row is highlighted in the drawing.
#pragma once

#include "keldra/macro/edit_constr_data.h"
#include "tabix/grid/control_layout.h"
#include "tabix/grid/kry_spread.h"
#include "tabix/macroedit/dlg_edit_macro_page.h"

class DlgEditMacroGeometryPage : public DlgEditMacroPage {
public:
    static constexpr int kTemplateId = 8135;
    enum : int { kGridFrame = 1196 };
    enum Column : int { kNameColumn = 1, kTypeColumn = 2, kLevelColumn = 3, kConstrGeomColumn = 4 };
    static constexpr int kConstrGeomWidth = 20;

    DlgEditMacroGeometryPage() : DlgEditMacroPage(kTemplateId) {}
    ~DlgEditMacroGeometryPage() override { destroy(); }

    Kry_Spread grid;
    bool ready = false;
    // The row whose object is highlighted, -1 for none.
    int current = -1;
    ControlLayout resizer;

    void refresh(bool reset) override;
    // GetGeomFlexibility, redraw, and the object of `current` highlighted again.
    void activate() override;
    void unhighlight() override;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code, ui::Window* source) override;
    void onSize(ui::Size size) override;
    void onDestroy() override;

private:
    void onLevelChanged(int row);
    void onCheckBoxClicked(int col, int row);
    void onRowSelected(int row);
    void highlightCurrent();
    void layoutColumns();

    // The object `current` stands for: rows follow the core library's lists,
    // which change with the module, so the row is found again by its object.
    AcDbObjectId currentObject_;
    // Whether currentObject_ is highlighted in the drawing now.
    bool highlighted_ = false;
};
