// DlgEditMacro: the macro editor (dialog resource 8715, size
// key "DLG_EDIT_MACRO"): the module combo with Select, Add, Rename and Remove
// module, the four tabs with their pages, Zoom, the macro settings button and
// OK. The window holds no model logic: every change is a call of the core
// library (keldra/macro/macro_editor.h) on `data`, the editor's copy of the
// launcher's EditConstrData, after which the pages redraw from it.
//
// The pages (dlg_edit_macro_page.h says how they are hosted): tab 0 the
// constraints page, tab 1 the geometry flexibility page, tab 2 the
// variables and equations page, tab 3 the commands page. A
// tab whose page class is not built into the module gets no tab item; the
// tab numbers stay fixed (kConstraintsTab ... kCommandsTab).
#pragma once

#include <array>
#include <memory>

#include "keldra/macro/edit_constr_data.h"
#include "keldra/widgets/button_st.h"
#include "keldra/widgets/resizer.h"
#include "platform/cad/adui.h"
#include "tabix/corelib/corelib.h"

namespace ui {
class ComboBox;
class TabControl;
}  // namespace ui
class DlgEditMacroPage;
class DlgEditMacroConstraintsPage;

class DlgEditMacro : public CAcUiTabMainDialog {
public:
    static constexpr int kTemplate = 8715;
    // Controls of the template.
    static constexpr int kSelect = 1079;
    static constexpr int kAddModule = 1090;
    static constexpr int kRemoveModule = 1089;
    static constexpr int kZoom = 1320;
    static constexpr int kModules = 1088;
    static constexpr int kTabs = 8097;
    static constexpr int kRenameModule = 1183;
    static constexpr int kSettings = 1137;
    // The tabs, in their fixed order.
    static constexpr int kConstraintsTab = 0;
    static constexpr int kGeometryTab = 1;
    static constexpr int kVariablesTab = 2;
    static constexpr int kCommandsTab = 3;
    static constexpr int kTabCount = 4;
    // The command code of Add module (StartMacroCommand).
    static constexpr int kAddModuleCommand = 11;

    explicit DlgEditMacro(ui::Window* parent);
    ~DlgEditMacro() override;
    DlgEditMacro(const DlgEditMacro&) = delete;
    DlgEditMacro& operator=(const DlgEditMacro&) = delete;

    // --- State (in declared order) --------------------------------------
    CButtonST selectButton, addModuleButton, removeModuleButton, zoomButton;
    EditConstrData data;
    bool modeless = false;
    int activeTab = -1;
    int zoomBusy = 0;
    int minWidth = 50;
    int minHeight = 50;

    bool keepFocus() const override { return modeless; }

    // --- Pages -----------------------------------------------------------------------
    // The page of tab `tab` (kConstraintsTab ...), null when the module has
    // no page for it or it could not be made.
    DlgEditMacroPage* page(int tab) const;
    DlgEditMacroConstraintsPage* constraintsPage() const;
    // The tab item position of tab `tab`, -1 when it has no item; and back.
    int tabPosition(int tab) const;
    int tabAt(int position) const;
    // Selects tab `tab` and activates it, as a click on it does.
    void selectTab(int tab);

    // --- What the pages and commands call ----------------------------------------------
    // The editor's OK action: every way of closing ends here.
    void closeEditor(int result);
    // Commits every page (constraints row, then variables and equations).
    void commitPages();
    // Removes the highlight the active page left in the drawing.
    void unhighlightActive();
    // Redraws the constraints, geometry and variables pages.
    void refreshPages(bool reset = false);
    // Hides the editor around work in the drawing and shows it again; false
    // when the editor went away meanwhile (nothing of it may be touched then).
    bool beginDrawingWork();
    bool endDrawingWork();
    // Runs command `code` of the commands page or Add module (the
    // "Commands" steps).
    void runCommand(int code);

protected:
    bool onInitDialog() override;
    void onOK() override { closeEditor(ui::id::ok); }
    void onCancel() override { closeEditor(ui::id::cancel); }
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;
    void onSize(ui::Size size) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;

private:
    // The page class of tab `tab`; null for a tab without one.
    static std::unique_ptr<DlgEditMacroPage> makePage(int tab);
    void buildPages();
    void layoutPages();
    void onTabChanged();
    void activateTab(int tab);
    void fillModules(bool fromCore);
    // Selects the combo entry equal to `name` (none when it is missing).
    void selectModule(const Kry_String& name);
    // moduleName := the combo's selection, SetCurrentModule, redraw.
    void setCurrentModuleFromCombo();
    void onModuleChanged();
    void onSelect();
    void onRename();
    void onRemove();
    void onZoom();
    void onSettings();

    ui::ComboBox* modules_ = nullptr;
    ui::TabControl* tabs_ = nullptr;
    std::array<std::unique_ptr<DlgEditMacroPage>, kTabCount> pages_;
    std::array<int, kTabCount> positions_{-1, -1, -1, -1};
    CResizer resizer_;
    bool closing_ = false;
    bool destroyed_ = false;
};
