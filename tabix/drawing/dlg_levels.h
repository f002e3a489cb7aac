// DlgLevels (dialog resource 243): walks through the named levels of the
// model, edits a level's value, adds levels and deletes them. The levels and
// every rule about them belong to the core library's VhLevelsDlgData; the
// dialog holds a working copy and talks to it only through its operations.
#pragma once

#include "keldra/drawing/levels.h"
#include "keldra/widgets/button_st.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"

namespace ui {
class ComboBox;
}

class DlgLevels : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 243;
    enum : int {
        kReferenceList = 1382, kLevelList = 1381, kAdd = 1088, kDelete = 1089, kGroup = 1081,
        kNameLabel = 1123, kReferenceLabel = 1124, kValueLabel = 1227, kSecondValueLabel = 1126,
        kName = 1000, kValue = 1001, kSecondValue = 1002,
        kAddIcon = 212, kDeleteIcon = 206,
    };
    // How often a refused name is asked for again before Add gives up.
    static constexpr int kNameAttempts = 20;

    explicit DlgLevels(ui::Window* parent = nullptr);

    ui::ComboBox* referenceList = nullptr;  // 1382, while the window lives
    ui::ComboBox* levelList = nullptr;      // 1381, while the window lives
    CButtonST addButton;                    // 1088
    CButtonST deleteButton;                 // 1089
    VhLevelsDlgData data;
    int currentLevel = -1;
    bool newLevel = false;
    // The value text as showLevel put it into 1001: a level only looked at
    // keeps its exact value.
    Kry_String shownValue;

    bool onInitDialog() override;
    void onOK() override;

    void showLevel(int index);
    void enableFields(bool forNewLevel);
    void commitLevel(int index);

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;

private:
    void fillLevelList();
    void onSelChangeLevelList();
    void onClickedAdd();
    void onClickedDelete();
};

// Runs the dialog on a copy of `data`. On OK the copy goes back into `data`
// and the answer is true; on Cancel `data` stays as it was.
TABIX_EXPORT bool StartDlgLevels(VhLevelsDlgData& data);
