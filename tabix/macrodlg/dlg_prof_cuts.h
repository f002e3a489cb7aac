// DlgProfCuts: the cuts that lie on one profile of the drawing (dialog
// resource 235). It draws a preview of the selected cut, deletes a cut and
// switches to another profile picked in the drawing; every change reaches
// the drawing at once through its DlgProfCutsData, and the dialog keeps no
// result. Its only lasting state is the module-wide remove-previews setting.
#pragma once

#include "platform/cad/adui.h"
#include "keldra/profcuts/prof_cuts_data.h"
#include "keldra/widgets/button_st.h"
#include "tabix/frame/tabix_export.h"

namespace ui {
class ComboBox;
}

class DlgProfCuts : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 235;
    static constexpr int kCuts = 1339;
    static constexpr int kKeepPreviews = 1340;
    static constexpr int kOtherProfile = 1341;
    static constexpr int kDelete = 1087;
    static constexpr int kOtherProfileIcon = 217;
    static constexpr int kDeleteIcon = 206;

    explicit DlgProfCuts(ui::Window* parent = nullptr);
    // Destroyed while still whole, so that onDestroy runs.
    ~DlgProfCuts() override { destroy(); }

    ui::ComboBox* cutCombo = nullptr;  // 1339, while the window lives
    CButtonST otherProfileButton;      // 1341
    CButtonST deleteButton;            // 1087
    DlgProfCutsData data;
    // Check box 1340 says the opposite: checked keeps the previews.
    bool removePreviews = true;
    // The combo entry whose preview is drawn; -1 for none.
    int current = -1;

    bool onInitDialog() override;

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    // Whichever way the window goes, previews are cleaned up here.
    void onDestroy() override;

private:
    void fillCuts();
    // Clamps `index` to the combo's entries, selects it and draws its
    // preview; with no entries nothing is selected and `current` is -1.
    void selectCut(int index);
    void onSelChangeCuts();
    void onClickedKeepPreviews();
    void onClickedDelete();
    void onClickedOtherProfile();
};

namespace tabix {
// What the last dialog closed with OK left in `removePreviews`, handed to
// the next one; true while no dialog has been closed with OK since the
// module was loaded.
bool& removePreviewsSetting();
}  // namespace tabix

// Runs DlgProfCuts modal on a copy of `data` with `removePreviews` from the
// module-wide setting. On OK the setting takes the dialog's value and the
// answer is true; otherwise false. `data` is never written back: the
// dialog's changes are in the drawing already.
TABIX_EXPORT bool StartEditProfCutsDlg(DlgProfCutsData& data);
