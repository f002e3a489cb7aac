/*
 * Lets the user pick, type or delete a file name, with the lists and the folder supplied by the
 * caller. shownNames() decides which list is on view and also turns a list box index back into a
 * name, so the box has to be refilled whenever the check box or the lists change. A picked line is
 * copied to the name field, and onOK takes its result from that field alone. In save mode mayWrite
 * has to agree before the dialog closes.
 */
#include "tabix/macrodlg/dlg_open_save_filtered.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_files.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/grid/dialog_buttons.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"

DlgOpenSaveFiltered::DlgOpenSaveFiltered(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

const Kry_StringArray& DlgOpenSaveFiltered::shownNames() const {
    // Without the check box the answer is `names`. The result refers to a member, so it changes
    // along with that list.
    auto* box = itemAs<ui::Button>(kShowAlt);
    return box && box->check() == ui::CheckState::checked ? altNames : names;
}

bool DlgOpenSaveFiltered::onInitDialog() {
    list = itemAs<ui::ListBox>(kList);
    setIconButton(this, &deleteButton, kDelete, kDeleteIcon, "Selectie verwijderen...");
    getDlgSize(this, minWidth, minHeight, true);
    // The resizer is set up before ChangeDlgSize, so that the controls follow when the size
    // changes.
    resizer.init(this);
    resizer.add(kList, CResizer::stretchBoth());
    resizer.add(kDelete, CResizer::moveRight());
    resizer.add(kName, CResizer::stretchWidthAtBottom());
    resizer.add(kShowAlt, CResizer::stretchWidthAtBottom());
    resizer.add(ui::id::ok, CResizer::moveRightDown());
    resizer.add(ui::id::cancel, CResizer::moveRightDown());
    fillList();
    // When opening, the name can come only from the list, since the field takes no typing.
    if (mode == kOpen) EnDisCtrl(this, kName, false);
    setText(dialString(mode == kOpen ? 1126 : 1127).str());
    setItemText(ui::id::ok, dialString(mode == kOpen ? 841 : 842).str());
    setItemText(ui::id::cancel, dialString(2).str());
    setItemText(kShowAlt, dialString(1498).str());
    ChangeDlgSize(this, kSizeKey, false);
    // A name typed at once goes into the name field, replacing what it holds.
    if (mode == kSave) {
        if (ui::Window* name = item(kName)) {
            gotoItem(name);
            // False tells the dialog start that the focus has been set already; true would move it
            // to the first control.
            return false;
        }
    }
    return true;
}

void DlgOpenSaveFiltered::fillList() { FillList(list, shownNames()); }

void DlgOpenSaveFiltered::onCommand(int id, int code, ui::Window* source) {
    if (id == kShowAlt && code == ui::notify::buttonClicked) {
        fillList();
    } else if (id == kList && code == ui::notify::listSelChange) {
        onSelChangeList();
    } else if (id == kList && code == ui::notify::listDoubleClick) {
        // Fills the name field again, so that onOK reads the line that was double-clicked.
        onSelChangeList();
        onOK();
    } else if (id == kDelete && code == ui::notify::buttonClicked) {
        onClickedDelete();
    } else {
        CAcUiDialog::onCommand(id, code, source);
    }
}

void DlgOpenSaveFiltered::onSelChangeList() {
    const int index = list ? list->curSel() : -1;
    const Kry_StringArray& shown = shownNames();
    // Without a selection the field keeps what was typed.
    if (shown.isValid(index)) setItemText(kName, shown[index].str());
}

void DlgOpenSaveFiltered::onClickedDelete() {
    const int index = list ? list->curSel() : -1;
    const Kry_StringArray& shown = shownNames();
    if (!shown.isValid(index)) return;
    // A copy, because `shown` refers to one of the two lists that removeAll shortens below.
    const Kry_String name = shown[index];
    if (name.isEmpty()) return;
    // The names come from the caller's lists; one that holds a separator or
    // is "." or ".." would reach outside the folder, so it is never deleted
    // (not even offered): like a failed delete, nothing changes.
    if (checkFileName(name) != FileNameFault::ok) return;
    const Kry_String text = dialString(1132) + " \"" + name + "\" " + dialString(1133) + "\n" +
                            dialString(1134) + "\n";
    if (ui::messageBox(this, text.str(), dialString(1135).str(), ui::MessageBoxButtons::yesNo,
                       ui::MessageBoxIcon::warning) != ui::id::yes)
        return;
    if (!deleteFile(fullPath(name))) return;
    // The name leaves both lists, so it does not come back when the check box is switched.
    removeAll(names, name);
    removeAll(altNames, name);
    fillList();
}

bool DlgOpenSaveFiltered::mayWrite() {
    // warnInvalidFileName shows its own warning.
    if (warnInvalidFileName(chosenName, this)) return false;
    // A name that is still free is written without a question.
    if (!files::isFile(fullPath(chosenName).str())) return true;
    Kry_String text = dialString(1128) + "\n";
    // The system's file names ignore case, so a listed name in other case is
    // the same file and needs no word about the filter.
    if (!names.contains(chosenName, false)) text += dialString(1129) + "\n";
    text += "\n" + dialString(1130) + "\n";
    return ui::messageBox(this, text.str(), dialString(1131).str(), ui::MessageBoxButtons::yesNoCancel,
                          ui::MessageBoxIcon::warning) == ui::id::yes;
}

void DlgOpenSaveFiltered::onOK() {
    // Set before the checks, because mayWrite reads chosenName. An empty or refused name leaves
    // the dialog open.
    chosenName = Kry_String(itemText(kName));
    if (chosenName.isEmpty()) return;
    if (mode == kSave && !mayWrite()) return;
    endDialog(ui::id::ok);
}

void DlgOpenSaveFiltered::onDestroy() {
    WriteDlgSize(this, kSizeKey);
    list = nullptr;
    CAcUiDialog::onDestroy();
}

void DlgOpenSaveFiltered::onSize(ui::Size) {
    // A size message can arrive before onInitDialog has set up the resizer.
    if (resizer.window()) resizer.resize();
}

void DlgOpenSaveFiltered::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = {minWidth, minHeight}; }
