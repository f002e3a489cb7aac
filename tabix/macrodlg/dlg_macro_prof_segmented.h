// DlgMacroProfSegmented (dialog resource 221): the segmented profiles of a
// profile tab, one entry at a time: its name, clearance, break option and
// the table of its polyline points. The page's tab changes only on OK.
#pragma once

#include "keldra/macro/macro_data.h"
#include "keldra/widgets/button_st.h"
#include "platform/cad/adui.h"
#include "tabix/grid/control_layout.h"
#include "tabix/grid/kry_spread.h"

class DlgMacroProfPage;

class DlgMacroProfSegmented : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 221;
    enum : int {
        kSelector = 1247, kInsertRow = 1088, kDeleteRow = 1089, kNewPoint = 1090, kPointFrame = 1196,
        kName = 1000, kClearance = 1232, kBreakAtPoints = 1249,
    };
    // The controls that show an entry, enabled only while one is shown.
    static constexpr int kDetailIds[] = {1196, 1123, 1000, 1124, 1232, 1249, 1088, 1089, 1090};
    static constexpr char kSizeKey[] = "DLG_MACRO_PROFSEGMENTED";

    explicit DlgMacroProfSegmented(ui::Window* parent = nullptr);
    // Destroyed here, while still whole, so that onDestroy stores the size.
    ~DlgMacroProfSegmented() override { destroy(); }

    CButtonST insertButton, deleteButton;
    AcArray<MacroProfSegmentedData> entries;
    Kry_Spread pointGrid;
    ControlLayout layout;
    // The entry shown; -1 while there is none.
    int current = -1;
    int minWidth = 50, minHeight = 50;

    bool onInitDialog() override;
    void onOK() override;

    void showEntry(int index);
    void storeEntry(int index);

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;
    void onSize(ui::Size size) override;
    void onDestroy() override;

private:
    void fillSelector();
    void onSelectorChanged();
    void onNewPoint();
};

// Runs the dialog on a copy of the page's segmented profiles under the
// module's resources; on OK `segments` gets the dialog's list and the answer
// is true.
bool RunSegmentedProfilesDlg(DlgMacroProfPage& page, AcArray<MacroProfSegmentedData>& segments);
