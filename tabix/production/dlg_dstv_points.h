// The DSTV points dialogs. DstvGroupsDialog (dialog resource 234) lists the
// point groups of the points folder with a check mark on the standard one,
// adds and removes groups, makes one the standard and opens
// DstvPointsEditDialog (dialog resource 233) on the points of a group.
#pragma once

#include <functional>

#include "keldra/dstv/dstv_points.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"

class DstvPointsEditDialog : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 233;
    enum : int {
        kPointChooser = 1325, kPointLabel = 1326, kAddPoint = 1327, kRemovePoint = 1328, kPositionGroup = 1175,
        kNameLabel = 1123, kName = 1000, kByExtent = 1355, kSide1 = 1330, kSide2 = 1338, kByIntersection = 1356,
        kStartDirection = 1332, kFromMiddle = 1333, kPlateLabel = 1335, kPlate = 1334, kDistanceLabel = 1124,
        kDistance = 1001, kFullHole = 1336, kThicknessBased = 1337, kHoleLabel = 1125, kRadius = 1002,
    };

    explicit DstvPointsEditDialog(ui::Window* parent = nullptr);
    ~DstvPointsEditDialog() override { destroy(); }

    Kry_Array<Kry_DstvPointInfo> points;
    // The point shown in the fields, -1 for none.
    int current = -1;
    // Called at OK with the points; when it answers false the dialog says
    // so and stays open with its data.
    std::function<bool(const Kry_Array<Kry_DstvPointInfo>&)> save;

    bool onInitDialog() override;
    void onOK() override;

    void showPoint(int index);
    void storeCurrent();
    void fillLists(int index);
    void updateEnabling();
    void updateHoleLabel();

protected:
    void onCommand(int id, int code, ui::Window* source) override;

private:
    void onPointChosen();
    void onAddPoint();
    void onRemovePoint();
    // Keeps the two sides in different pairs after `changed` changed.
    void pairSides(int changed, int other);
    // The texts of the number fields as shown, so that a field left as it
    // was keeps the point's exact value.
    Kry_String shownDistance, shownRadius;
};

class DstvGroupsDialog : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 234;
    enum : int {
        kGroupList = 1336, kAddGroup = 1337, kRemoveGroup = 1338, kUseAsStandard = 1335, kEditPoints = 1334,
    };

    explicit DstvGroupsDialog(ui::Window* parent = nullptr);
    ~DstvGroupsDialog() override { destroy(); }

    DlgDstvPoints groups;

    bool onInitDialog() override;
    // Fills the list with every group, the standard one checked, and
    // selects entry `position` (the last when it is beyond the list).
    void fillList(int position);
    // The selected group's name, false when none is selected.
    bool selectedName(Kry_String& name) const;

protected:
    void onCommand(int id, int code, ui::Window* source) override;

private:
    int selectedPosition() const;
    void onAddGroup();
    void onRemoveGroup();
    void onUseAsStandard();
    void onEditPoints();
    void warn(const Kry_String& text);
};

// Opens the groups dialog modally.
TABIX_EXPORT void StartDSTVPointsDlg();
