// DlgMacroBoltAdvanced (dialog resource 8140): every property of the bolts of
// one bolt tab: assembly and diameter, lengths and hole tolerance, four
// yes/no/mixed options, the nuts and washers, the slotted holes and the hole
// columns. It works live: each change is validated and pushed through the
// pattern page to the drawing at once, so there is no cancel; OK applies once
// more and closes.
#pragma once

#include <array>
#include <vector>

#include "keldra/macro/macro_data.h"
#include "keldra/widgets/button_st.h"
#include "keldra/widgets/combos.h"
#include "platform/cad/adui.h"
#include "tabix/grid/kry_spread.h"

class DlgMacroPatternPage;

class DlgMacroBoltAdvanced : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 8140;
    enum : int {
        kDiameter = 1092, kAssembly = 1091, kSlotKind = 1324, kSlottedHoles = 1108, kPicture = 1178,
        kHoleTolerance = 1104, kPenetrationLength = 1103, kAddedLength = 1102,
        kInWorkshop = 1095, kCountersunk = 1115, kFlipOrientation = 1116, kTapped = 1110,
        kOption = 1343, kOptionLabel = 1344, kSlotActive = 1120,
        kSlotValue = 1125, kSlotLength = 1118, kSlotRadius = 1119, kSlotAngle = 1022,
        kNut2 = 8714, kNut1 = 8713, kWashers = 8712, kWasher2 = 8711, kWasher1 = 8710,
        kNut1Label = 8669, kHoleColumnFrame = 1196,
    };
    // Icons of the assembly parts' picture check boxes.
    enum : int { kNutIcon = 8720, kWasherIcon = 8721, kWashersIcon = 8722 };
    // The controls enabled with the current slotted hole.
    static constexpr int kSlotControls[] = {1117, 1119, 1113, 1118, 1114, 1022, 1124, 1125, 1122, 1324};
    static constexpr char kSizeKey[] = "DLG_MACRO_BOLTADVANCED";

    explicit DlgMacroBoltAdvanced(ui::Window* parent = nullptr);
    // Destroyed while still whole, so that onDestroy runs.
    ~DlgMacroBoltAdvanced() override { destroy(); }

    CCheckComboBox* slottedHoles = nullptr;  // 1108, while the window lives
    // The picture check boxes, in the order nut 2, nut 1, washers, washer 2, washer 1.
    std::array<CButtonST, 5> partBoxes;
    CButtonST picture;
    int currentSlot = -1;
    Kry_StringArray diameters;
    MacroBoltData boltData;
    Kry_Spread holeColumns;
    // The page that opened the dialog; none, or a page that has gone,
    // applies nothing.
    ui::WindowHandle page;

    bool onInitDialog() override;
    void onOK() override;
    bool preTranslateMessage(const ui::Message& message) override;

    void load();
    // The whole bolt data, the current slotted hole included.
    void store();
    void storeCurrentSlot();
    void showSlot(int index);
    void enableSlotControls();
    // Stores, validates and hands the data to the page; false (nothing
    // applied) when a slotted hole has no usable radius or length.
    bool apply();

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;

private:
    int* partValue(size_t box);
    void onTriStateClicked(int id);
    void onActiveClicked();
    void onSlotSelected();
    void onSlotMarkChanged();
};

// Runs the dialog for the bolt tab of `page` on a copy of `bolt` with the
// macro's `diameters`, under the module's resources. True when it ended with
// OK; `bolt` then holds the data as applied last.
bool RunBoltPatternAdvancedDlg(DlgMacroPatternPage& page, MacroBoltData& bolt, const Kry_StringArray& diameters);
