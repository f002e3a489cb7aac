/*
 * Shows the values of a building grid and hands them back when the user agrees. The caller's data
 * is copied into the dialog, onInitDialog fills the controls from that copy, onOK reads them back,
 * and StartDlgGrid returns the copy only after OK.
 */
#include "tabix/drawing/dlg_grid.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "keldra/kry_settings.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/corelib/module_resources.h"
#include "ui/controls.h"

DlgGrid::DlgGrid(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

// strtol already stops at the limits of long, so the tests below matter only where long is wider
// than int. "12 m" gives 12.
int DlgGrid::leadingInt(const std::string& text) {
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // A count beyond an int reads as the nearest one, never as a wrapped one.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool DlgGrid::onInitDialog() {
    setText(dialString(1463).str());
    // The two directions share their label texts: 1366 and 1373 both show text 1466.
    static constexpr std::pair<int, int> texts[] = {
        {kGroup1, 1464}, {kGroup2, 1465}, {1366, 1466}, {1373, 1466}, {1368, 1467}, {1376, 1467},
        {1370, 1468},    {1378, 1468},    {kOption, 1469}, {ui::id::ok, 1}, {ui::id::cancel, 2}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    setItemText(kLineCount1, std::to_string(data.lineCount1));
    setItemText(kSpacing1, data.spacing1.str());
    setItemText(kFirstLabel1, data.firstLabel1.str());
    setItemText(kLineCount2, std::to_string(data.lineCount2));
    setItemText(kSpacing2, data.spacing2.str());
    setItemText(kFirstLabel2, data.firstLabel2.str());
    if (auto* box = itemAs<ui::Button>(kOption))
        box->setCheck(data.optionChecked ? ui::CheckState::checked : ui::CheckState::unchecked);
    return true;
}

// The only place where the controls are read; it must happen before the base class ends the
// dialog.
void DlgGrid::onOK() {
    data.lineCount1 = leadingInt(itemText(kLineCount1));
    data.spacing1 = Kry_String(itemText(kSpacing1));
    data.firstLabel1 = Kry_String(itemText(kFirstLabel1));
    data.lineCount2 = leadingInt(itemText(kLineCount2));
    data.spacing2 = Kry_String(itemText(kSpacing2));
    data.firstLabel2 = Kry_String(itemText(kFirstLabel2));
    auto* box = itemAs<ui::Button>(kOption);
    // A missing check box counts as unchecked.
    data.optionChecked = box && box->check() == ui::CheckState::checked;
    CAcUiDialog::onOK();
}

bool StartDlgGrid(VhGridDlgData& data) {
    ModuleResourceScope scope;
    DlgGrid dialog(nullptr);
    // Set before doModal, since onInitDialog already shows these values.
    dialog.data = data;
    if (dialog.doModal(tabix::modalOwner()) != ui::id::ok) return false;
    data = dialog.data;
    return true;
}
