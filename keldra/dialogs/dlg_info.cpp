#include "keldra/dialogs/dlg_info.h"

#include "keldra/kry_settings.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace {

class DlgInfo : public ui::Dialog {
public:
    explicit DlgInfo(const DlgInfoData& data) : ui::Dialog(kDlgInfoTemplate), data_(data) {}

    bool onInitDialog() override {
        if (!data_.title.isEmpty()) setText(data_.title.str());
        setItemText(ui::id::ok, data_.buttonText.isEmpty() ? dialString(285).str() : data_.buttonText.str());
        std::string text;
        for (int i = 0; i < data_.lines.length(); ++i) {
            if (i) text += "\n";
            text += data_.lines[i].str();
        }
        setItemText(kDlgInfoText, text);
        // The button has the focus, so that Enter closes the dialog at once and
        // the text is not selected by the focus arriving in it.
        if (ui::Window* ok = item(ui::id::ok)) ok->setFocus();
        return false;
    }

private:
    const DlgInfoData& data_;
};

}  // namespace

bool ExportStartDlgInfo(DlgInfoData& data, ui::Window* owner) {
    DlgInfo dialog(data);
    return dialog.doModal(owner ? owner : ui::desktop().activeWindow()) >= 0;
}
