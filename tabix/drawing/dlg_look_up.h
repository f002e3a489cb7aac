// DlgLookUp (dialog resource 244): a form of search criteria that the core
// library fills and reads back: five text criteria, each typed or picked
// from the known values, two fixed choice lists, two modes and an option of
// the first mode. OK and the second confirming button (id 3) both hand the
// criteria back; `closeAction` tells them apart.
#pragma once

#include "platform/cad/adui.h"
#include "tabix/drawing/vh_look_up_dlg_data.h"
#include "tabix/frame/tabix_export.h"

namespace ui {
class ComboBox;
}

class DlgLookUp : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 244;
    enum : int {
        kField1 = 1384, kField2 = 1386, kField3 = 1387, kField4 = 1389, kField5 = 1391,
        kField6 = 1393, kField5Kind = 1398, kGroup = 1395,
        kMode0 = 1396, kMode1 = 1397, kModeOption = 1394, kShowAll = 3,
    };
    static constexpr int kCloseByShowAll = 2;

    explicit DlgLookUp(ui::Window* parent = nullptr);

    // The drop-downs, while the window lives.
    ui::ComboBox* field1 = nullptr;
    ui::ComboBox* field2 = nullptr;
    ui::ComboBox* field3 = nullptr;
    ui::ComboBox* field4 = nullptr;
    ui::ComboBox* field5 = nullptr;
    ui::ComboBox* field6 = nullptr;
    ui::ComboBox* field5Kind = nullptr;
    VhLookUpDlgData data;

    bool onInitDialog() override;
    void onOK() override;

    void enableModeOption();
    void collect();

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;

private:
    void onClickedShowAll();
};

// Runs the dialog on a copy of `data`. When it ends with OK or with button
// 3 the copy goes back into `data` and the answer is true; on Cancel `data`
// stays as it was.
TABIX_EXPORT bool StartDlgLookUp(VhLookUpDlgData& data);
