// DlgDesigner: the window in which a page template is drawn (dialog 227).
//
// It shows the template's picture with the controls on it, opens and saves
// templates, chooses the picture, and edits the selected control. Closing
// with OK or the close box first offers to save a modified template; Escape
// never closes it.
#pragma once

#include "keldra/kry_string.h"
#include "keldra/widgets/button_st.h"
#include "keldra/widgets/resizer.h"
#include "tabix/designer/designer_data.h"
#include "tabix/designer/designer_export.h"
#include "ui/dialog.h"

class DlgDesigner : public ui::Dialog {
public:
    static constexpr int kTemplateId = 227;
    static constexpr int kWindowIconId = 148;
    static constexpr int kOpen = 1299, kSave = 1302, kAdd = 1300, kRemove = 1301, kPicture = 1303;
    static constexpr int kWidth = 1306, kHeight = 1307, kCopy = 1199, kAlignBottoms = 1200, kPlaceRight = 1201;
    static constexpr int kTypeFrame = 1015, kTypeCombo = 1005, kContentsFrame = 1016, kContentsEdit = 1304;
    static constexpr int kExtFrame = 1017, kExtEdit = 1305;
    static constexpr const char* kSizeKey = "DLG_DLGDESIGNER";

    DlgDesigner();
    // Destroyed while still whole, so that onDestroy runs.
    ~DlgDesigner() override { destroy(); }

    CButtonST buttons[8];
    Kry_String startPath;
    Kry_DlgDesignerData templateData;
    CResizer resizer;
    bool modified = false;
    int minWidth = 50;
    int minHeight = 50;

    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool preTranslateMessage(const ui::Message& message) override;

    // The events, one handler each.
    void onCommandOpen();
    // True when a file was chosen.
    bool onCommandSaveAs();
    void onCommandAdd();
    void onCommandRemove();
    void onCommandPicture();
    void onSelChangeType();
    void onChangeProperty();
    // False when the user cancelled: the asking action must stop.
    bool askToSave();
    void updateTitle();

protected:
    void onCommand(int id, int code, ui::Window* source) override;
    void onClose() override;
    void onDestroy() override;
    void onSize(ui::Size size) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;
    void onMouseDown(ui::MouseButton button, ui::Point point, ui::Modifiers modifiers) override;
    void onMouseMove(ui::Point point, ui::Modifiers modifiers) override;
    void onMouseUp(ui::MouseButton button, ui::Point point, ui::Modifiers modifiers) override;
    bool onEraseBackground(ui::DeviceContext& dc) override;
    void onPaint(ui::DeviceContext& dc) override;

private:
    void openFile(const Kry_String& path);
    Kry_String currentFolder() const;
    void placeFields();

    ui::Rect contentsInset_{};  // of 1304 within 1016, and of 1305 within 1017
    ui::Rect extInset_{};
};

// Runs the designer modally on the template `path` ("" for none); true when
// it was closed with OK.
TABIX_EXPORT bool StartDlgDesigner(const Kry_String& path);
