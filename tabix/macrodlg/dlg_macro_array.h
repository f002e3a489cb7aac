// DlgMacroArray (dialog resource 236): one dynamic array of a macro: the
// module repeated, the kind with the dimensions that drive it, five values,
// a tri-state option and, for list kinds, the entries with an action, a flag
// and a name each. The caller's array changes only on OK.
#pragma once

#include "keldra/macro/macro_data.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"
#include "tabix/grid/kry_spread.h"

class DlgMacroArray : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 236;
    enum : int {
        kDimFirst = 1347, kDimSecond = 1350, kDimThird = 1351, kKind = 1005, kModule = 1345,
        kValue1 = 1002, kValue2 = 1003, kValue3 = 1004, kValue4 = 1009, kValue5 = 1010, kKindOneValue = 1011,
        kOption = 1346, kEntryFrame = 1196, kEntryAction = 1089, kThirdLabel = 1131,
    };
    // The five values' fields, in the order of DynArrayData::values.
    static constexpr int kValueIds[DynArrayData::kValueCount] = {kValue1, kValue2, kValue3, kValue4, kValue5};

    explicit DlgMacroArray(ui::Window* parent = nullptr);

    DynArrayData array;
    AcArray<AcDbObjectId> objectIds;
    Kry_String moduleName;
    Kry_Spread entryGrid;

    bool onInitDialog() override;
    void onOK() override;

    void load();
    void store();
    // Shows the control groups of the selected kind and refills the
    // dimension combos it uses.
    void arrangeByKind();

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    bool preTranslateMessage(const ui::Message& message) override;

private:
    int selectedKind() const;
    void refillDimensions(int kind, bool first, bool second, bool third);
    void onKindChanged();
    void onEntryAction();
};

// Runs the array dialog on a copy of `array`; on OK copies it back and
// answers true, otherwise leaves `array` as it was.
TABIX_EXPORT bool StartArrayDlg(DynArrayData& array, const AcArray<AcDbObjectId>& objectIds,
                                const Kry_String& moduleName);
