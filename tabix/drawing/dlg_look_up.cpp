/*
 * Moves search criteria from a data object into the controls and back again. StartDlgLookUp copies
 * the caller's data into the dialog, onInitDialog fills the controls from it, and collect reads
 * them back before the window closes. The caller's object is overwritten only after a confirmed
 * end, so cancelling discards the edits.
 */
#include "tabix/drawing/dlg_look_up.h"

#include <utility>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/corelib/module_resources.h"
#include "ui/controls.h"

namespace {

// A missing control, or one that is not a button, counts as unchecked.
bool isChecked(const ui::Dialog& dialog, int id) {
    auto* box = dynamic_cast<ui::Button*>(dialog.item(id));
    return box && box->check() == ui::CheckState::checked;
}

void setChecked(ui::Dialog& dialog, int id, bool on) {
    if (auto* box = dynamic_cast<ui::Button*>(dialog.item(id)))
        box->setCheck(on ? ui::CheckState::checked : ui::CheckState::unchecked);
}

}  // namespace

DlgLookUp::DlgLookUp(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

bool DlgLookUp::onInitDialog() {
    field1 = itemAs<ui::ComboBox>(kField1);
    field2 = itemAs<ui::ComboBox>(kField2);
    field3 = itemAs<ui::ComboBox>(kField3);
    field4 = itemAs<ui::ComboBox>(kField4);
    field5 = itemAs<ui::ComboBox>(kField5);
    field6 = itemAs<ui::ComboBox>(kField6);
    field5Kind = itemAs<ui::ComboBox>(kField5Kind);

    setText(dialString(1499).str());
    static constexpr std::pair<int, int> texts[] = {
        {ui::id::ok, 1}, {ui::id::cancel, 2}, {kGroup, 1500}, {1123, 87},       {1388, 95},  {1390, 96},
        {1392, 1501},    {kMode0, 1516},      {kMode1, 1517}, {kModeOption, 1502}, {kShowAll, 1503}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    setItemText(1385, string(2262).str());
    setItemText(1124, string(2263).str());

    // The lists are filled before any text or selection is set, because a stored index such as
    // field5Kind = 2 means the third row, dialString(1511).
    FillCombo(field1, data.fieldChoices1);
    FillCombo(field2, data.fieldChoices2);
    FillCombo(field3, data.fieldChoices3);
    FillCombo(field4, data.fieldChoices4);
    FillCombo(field5Kind, stringArr(dialString(88), dialString(89), dialString(1511), "", ""));
    FillCombo(field5, data.fieldChoices5);
    FillCombo(field6, stringArr(dialString(1504), dialString(1505), dialString(1506), "", ""));

    setItemText(kField1, data.fieldText1.str());
    setItemText(kField2, data.fieldText2.str());
    setItemText(kField3, data.fieldText3.str());
    setItemText(kField4, data.fieldText4.str());
    setItemText(kField5, data.fieldText5.str());

    if (field6) field6->setCurSel(data.field6Choice);
    if (field5Kind) field5Kind->setCurSel(data.field5Kind);

    // Any non-zero mode ticks kMode1, so a stored 5 comes back from collect as 1.
    setChecked(*this, kMode0, data.mode == 0);
    setChecked(*this, kMode1, data.mode != 0);
    setChecked(*this, kModeOption, data.modeOption);
    // Runs after the modes are ticked, since it reads kMode0 from the control and not from data.
    enableModeOption();
    return true;
}

void DlgLookUp::enableModeOption() { EnDisCtrl(this, kModeOption, isChecked(*this, kMode0)); }

// Needs the live window, so both confirming paths call it before the base onOK. A missing
// drop-down yields -1, and the option's tick is read whichever mode is chosen.
void DlgLookUp::collect() {
    data.fieldText1 = Kry_String(itemText(kField1));
    data.fieldText2 = Kry_String(itemText(kField2));
    data.fieldText3 = Kry_String(itemText(kField3));
    data.fieldText4 = Kry_String(itemText(kField4));
    data.fieldText5 = Kry_String(itemText(kField5));
    data.field6Choice = field6 ? field6->curSel() : -1;
    data.field5Kind = field5Kind ? field5Kind->curSel() : -1;
    data.mode = isChecked(*this, kMode0) ? 0 : 1;
    data.modeOption = isChecked(*this, kModeOption);
    data.closeAction = 0;
}

void DlgLookUp::onCommand(int id, int code, ui::Window* source) {
    if ((id == kMode0 || id == kMode1) && code == ui::notify::buttonClicked)
        enableModeOption();
    else if (id == kShowAll && code == ui::notify::buttonClicked)
        onClickedShowAll();
    else
        CAcUiDialog::onCommand(id, code, source);
}

void DlgLookUp::onOK() {
    collect();
    CAcUiDialog::onOK();
}

// closeAction is set after collect, which resets it to 0. The base onOK is called directly because
// this class's own onOK would collect again and lose the 2.
void DlgLookUp::onClickedShowAll() {
    collect();
    data.closeAction = kCloseByShowAll;
    CAcUiDialog::onOK();
}

void DlgLookUp::onDestroy() {
    // The pointers are cleared with the window, while data stays readable for StartDlgLookUp after
    // doModal returns.
    field1 = field2 = field3 = field4 = field5 = field6 = field5Kind = nullptr;
    CAcUiDialog::onDestroy();
}

bool StartDlgLookUp(VhLookUpDlgData& data) {
    ModuleResourceScope scope;
    DlgLookUp dialog(nullptr);
    dialog.data = data;
    if (dialog.doModal(tabix::modalOwner()) != ui::id::ok) return false;
    data = dialog.data;
    return true;
}
