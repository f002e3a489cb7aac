// DlgCSP2 (dialog resource 8122): prepares the input of the core library's
// cutting-stock optimisation. The groups of a DlgCSP2Data are chosen in a
// drop-down list; the three tables of the chosen group (required members,
// stock lengths, purchase lengths) are shown in three grids. Stock and
// purchase lists are saved to and loaded from list files ("*.shp", "*.buy")
// in the group's folder "<library>Cutting Stock\\<group>\\", and one button
// loads the newest lists of every group and reports what it found (or, when
// only the stock list is offered, saves the stock list of every group).
#pragma once

#include <ctime>

#include "keldra/cutting/csp2_data.h"
#include "keldra/widgets/button_st.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"
#include "tabix/grid/control_layout.h"
#include "tabix/grid/kry_spread.h"

class DlgCSP2 : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 8122;
    enum : int {
        kGroupLabel = 9035, kGroupList = 9036, kAddGroup = 8590, kRemoveGroup = 8591, kListsFrame = 9037,
        kFrame1 = 9038, kFrame2 = 9041, kFrame3 = 9043, kGrid1 = 1321, kGrid2 = 1322, kGrid3 = 1323,
        kAddRow1 = 8601, kDeleteRow1 = 8605, kAddRow2 = 8606, kDeleteRow2 = 8607, kAddRow3 = 8608,
        kDeleteRow3 = 8609, kOpenStock = 8600, kSaveStock = 8602, kOpenPurchase = 8603, kSavePurchase = 8604,
        kAllGroups = 8592, kAskFileName = 9074,
    };
    static constexpr char kSizeKey[] = "DLG_OPTIMIZECSP2";
    // The line that frames each group's part of the report.
    static constexpr int kReportRuleLength = 116;
    // Room the file dialogs give for a chosen path.
    static constexpr int kMaxPathLength = 2048;

    explicit DlgCSP2(ui::Window* parent = nullptr);
    ~DlgCSP2() override { destroy(); }

    CButtonST buttons[10];
    DlgCSP2Data data;
    Kry_Spread grids[3];
    ControlLayout layout;
    // The group whose rows the grids show, -1 for none.
    int currentGroupId = -1;
    int minWidth = 50, minHeight = 50;
    bool initialised = false;

    bool onInitDialog() override;
    void onOK() override;

    // Fills the three grids with the rows of group `id` (none for -1).
    void showGroup(int id);
    // Reads the three grids back as the rows of group `id`.
    void storeGroup(int id);
    // The file of `folder` matching `pattern` with the latest modification
    // time (of equal times the first found); "" when there is none.
    static Kry_String newestFile(const Kry_String& folder, const Kry_String& pattern, std::time_t* time = nullptr);
    // The largest n of the files "Stock<n>.<ext>" in `folder`, 0 for none.
    static int highestStockNumber(const Kry_String& folder, const Kry_String& ext);
    // Saves table 2 or 3 of the group at position `group` to a list file, or
    // loads it from one; with `ask` the file is chosen in the file dialog.
    // True when a file was written or read.
    bool openOrSaveList(int group, int table, bool isOpen, bool ask, const Kry_String& title,
                        const Kry_String& description, const Kry_String& ext);
    // The folder of a group: "<library>Cutting Stock\\<name>\\"; false for a
    // name that cannot be a folder name.
    static bool groupFolder(const Kry_String& name, Kry_String& folder);
    // The report of the all-groups button: the newest lists of every group
    // loaded into tables 2 and 3, one line on each.
    Kry_StringArray loadNewestLists();

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;
    void onSize(ui::Size size) override;
    void onDestroy() override;

private:
    DlgCSP2Table& table(int number);
    int selectedGroup() const;
    void onGroupChanged();
    void onAddGroup();
    void onRemoveGroup();
    void onAddRow(int grid);
    void onDeleteRow(int grid);
    void onAllGroups();
    void placeGrids();
    void warn(const Kry_String& text);
};

// Runs the dialog on a copy of `data`; on OK the copy goes back into `data`
// and the answer is true, otherwise `data` stays as it was.
TABIX_EXPORT bool StartDlgCSP2(DlgCSP2Data& data);
