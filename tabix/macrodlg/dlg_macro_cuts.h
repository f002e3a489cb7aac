// DlgMacroCuts (dialog resource 223): defines or edits one constraint cut of
// a macro: its kind (a picture each), its name, the module it goes into, the
// options of its kind and the variables that drive it. The caller's record
// changes only on OK, which first checks the module, the name and the
// variable names.
#pragma once

#include "keldra/macro/macro_cuts.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"
#include "tabix/grid/control_layout.h"
#include "tabix/grid/kry_spread.h"

class CBitmapPickerCombo;

class DlgMacroCuts : public CAcUiTabMainDialog {
public:
    static constexpr int kTemplateId = 223;
    enum : int {
        kName = 1000, kExtraValue = 1001, kExtraLabel = 1124, kNameLabel = 1123,
        kSelectMacro = 1079, kWhereGroup = 1280, kSideLabel = 1281, kModule = 1282, kSide = 1283, kKind = 1284,
        kThisMacro = 1285, kOtherMacro = 1286, kRadio1 = 1288, kRadio2 = 1289, kRadio3 = 1290,
        kOption1323 = 1323, kOption1325 = 1325, kOption1326 = 1326, kGridFrame = 1196,
        kKindLabel = 1291, kOptionsGroup = 1292,
    };
    // The kind controls, shown or hidden by kind.
    static constexpr int kKindControls[] = {kRadio1, kRadio2, kRadio3, kSideLabel, kSide, kOption1323,
                                            kOption1325, kOption1326, kExtraLabel, kExtraValue};
    // Shown only for a new cut.
    static constexpr int kWhereControls[] = {kThisMacro, kOtherMacro, kSelectMacro, kWhereGroup, kModule};
    static constexpr char kSizeKey[] = "DLG_MACRO_CUTS";

    explicit DlgMacroCuts(ui::Window* parent = nullptr);
    // Destroyed while still whole, so that onDestroy stores the size.
    ~DlgMacroCuts() override { destroy(); }

    DlgMacroCutsData data;
    Kry_Spread grid;
    ControlLayout layout;
    bool escaped = false;
    // The variable names the grid was filled with last; its rows stand for
    // them.
    Kry_StringArray gridNames;
    int minWidth = 50, minHeight = 50;

    bool onInitDialog() override;
    void onOK() override;
    bool preTranslateMessage(const ui::Message& message) override;

    void load();
    void store();
    void fillGrid(const Kry_StringArray& names, const Kry_StringArray& values, const std::vector<bool>& flags);
    // Shows the controls of the selected kind.
    void arrangeKindControls();
    // The selected kind, 1 to 6; 0 when none is selected.
    int selectedKind() const;
    // The checked option radio, 1 to 3; 0 when none is.
    int optionRadio() const;
    void setOptionRadio(int number);

    // How the grid describes a variable.
    static Kry_String describe(const Kry_String& name);

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;
    void onSize(ui::Size size) override;
    void onDestroy() override;

private:
    CBitmapPickerCombo* kindCombo() const;
    void fillModules(AcDbObjectId macroId);
    void enableDependents();
    void onKindChanged();
    void onSelectMacro();
};

// Runs the dialog on a copy of `data`. `escaped` tells whether it was left
// with the Escape key. On OK the copy goes back into `data` and the answer
// is true; otherwise `data` stays as it was.
TABIX_EXPORT bool StartDlgMacroCuts(DlgMacroCutsData& data, bool& escaped);
