// DlgProfFeatures (dialog resource 241): a small form that the core library
// configures completely through a DlgProfFeaturesData: a profile chosen from
// a list (or from the core library's profile selection dialog), up to four
// labelled feature rows and one check box. An empty label hides its row, an
// empty check-box caption the box.
#pragma once

#include "keldra/profiles/prof_features_data.h"
#include "platform/cad/adui.h"
#include "tabix/frame/tabix_export.h"

namespace ui {
class ComboBox;
}

class DlgProfFeatures : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 241;
    enum : int {
        kProfileLabel = 1188, kProfileList = 1250, kChooseProfile = 1251,
        kLabel1 = 1299, kChoiceList1 = 1252,
        kLabel2 = 1301, kValue2 = 1302,
        kLabel3 = 1303, kValue3 = 1304, kChoiceList3 = 1253,
        kLabel4 = 1305, kValue4 = 1306,
        kCheck = 1018,
    };

    explicit DlgProfFeatures(ui::Window* parent = nullptr);

    ui::ComboBox* profileList = nullptr;  // 1250, while the window lives
    ui::ComboBox* choiceList1 = nullptr;  // 1252
    ui::ComboBox* choiceList3 = nullptr;  // 1253
    DlgProfFeaturesData data;
    // The full system names behind the entries of profileList.
    Kry_StringArray profileNames;

    bool onInitDialog() override;
    void onOK() override;

    void showFeatureRow(const Kry_String& label, const Kry_String& value, int labelId, int valueId);
    void readFeatureRow(const Kry_String& label, Kry_String& value, int valueId);
    void applyCheckBox();

    // Row 3's current value field and its control.
    Kry_String& rowThreeValue();
    int rowThreeControl() const;
    // The box's state; the data's when the box is hidden.
    bool boxChecked() const;

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;

private:
    // Selects the entry of `list` equal to `value`, letter case ignored;
    // none when there is no such entry.
    void selectChoice(ui::ComboBox* list, const Kry_String& value);
    void onClickedChooseProfile();
};

// Runs the dialog on a copy of `data`. On OK the copy goes back into `data`
// and the answer is true; on Cancel `data` stays as it was.
TABIX_EXPORT bool StartDlgProfFeatures(DlgProfFeaturesData& data);
