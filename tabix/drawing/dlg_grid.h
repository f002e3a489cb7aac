// DlgGrid (dialog resource 242): the axis lines of a building grid in two
// directions, each with its line count, spacing text and first label, and
// one option. The dialog neither checks nor interprets the values; the core
// library builds what they describe.
#pragma once

#include "platform/cad/adui.h"
#include "tabix/drawing/vh_grid_dlg_data.h"
#include "tabix/frame/tabix_export.h"

class DlgGrid : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 242;
    enum : int {
        kLineCount1 = 1367, kSpacing1 = 1369, kFirstLabel1 = 1371,
        kLineCount2 = 1374, kSpacing2 = 1377, kFirstLabel2 = 1379,
        kOption = 1380, kGroup1 = 1372, kGroup2 = 1375,
    };

    explicit DlgGrid(ui::Window* parent = nullptr);

    VhGridDlgData data;

    bool onInitDialog() override;
    void onOK() override;

    // The leading decimal integer of `text` (blanks and a sign before it
    // allowed); 0 without digits.
    static int leadingInt(const std::string& text);
};

// Runs the dialog on a copy of `data`; on OK the copy goes back and the
// answer is true, on Cancel `data` stays as it was.
TABIX_EXPORT bool StartDlgGrid(VhGridDlgData& data);
