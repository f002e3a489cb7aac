/*
 * Lets the user lay out controls on a template picture and keep the result as a text file below
 * the designer root. The dialog looks after the window, the buttons and the files, while
 * templateData holds, draws and changes the controls; onCommand and the mouse handlers pass the
 * input on to it. After a step that may change the selection, updatePropsOfCurSel must run so that
 * the type and text fields show the selected control. The modified flag decides whether askToSave
 * puts its question before another template is opened or the window is closed.
 */
#include "tabix/designer/dlg_designer.h"

#include "keldra/dialogs/dlg_files.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/corelib/module_resources.h"
#include "platform/cad/command_line.h"
#include "tabix/designer/design_surface.h"
#include "tabix/designer/template_paths.h"
#include "tabix/grid/dialog_buttons.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"

namespace {

struct IconButton {
    int id;
    int icon;
};
// Entry k belongs to buttons[k], so the 8 here, the array in the class and the loop in
// onInitDialog must change together. The same table gives these buttons their resize rule.
constexpr IconButton kIconButtons[8] = {
    {DlgDesigner::kOpen, 232}, {DlgDesigner::kSave, 233},  {DlgDesigner::kAdd, 212},
    {DlgDesigner::kRemove, 206}, {DlgDesigner::kWidth, 235}, {DlgDesigner::kHeight, 236},
    {DlgDesigner::kCopy, 223}, {DlgDesigner::kPicture, 231},
};

// The rectangle of a child in its dialog's client coordinates.
ui::Rect rectOf(ui::Window* w) { return w ? w->rect() : ui::Rect{}; }

}  // namespace

DlgDesigner::DlgDesigner() : ui::Dialog(kTemplateId) {}

bool DlgDesigner::onInitDialog() {
    templateData.initialize(this, 33000, 33099, kTypeCombo, kContentsFrame, kContentsEdit, kExtFrame, kExtEdit, true);
    // The window's own icon, big and small.
    ui::Icon icon;
    if (ui::loadIconResource(kWindowIconId, icon)) {
        setWindowIcon(icon, IconSize::big);
        setWindowIcon(icon, IconSize::small);
    }
    for (int k = 0; k < 8; ++k) setIconButton(this, &buttons[k], kIconButtons[k].id, kIconButtons[k].icon, "");
    updateTitle();
    setItemText(kTypeFrame, dialString(836).str());
    setItemText(ui::id::ok, dialString(285).str());

    // Taken before ChangeDlgSize below, so the smallest size allowed is that of the fresh dialog
    // and not one stored earlier.
    getDlgSize(this, minWidth, minHeight, true);
    resizer.init(this);
    const CResizer::Rule bottomLeft = CResizer::moveDown();
    for (const IconButton& b : kIconButtons) resizer.add(b.id, bottomLeft);
    for (int id : {kAlignBottoms, kPlaceRight, kTypeFrame, kTypeCombo}) resizer.add(id, bottomLeft);
    const CResizer::Rule ext{CResizer::proportional(), CResizer::keepSize(), CResizer::far(), CResizer::far()};
    resizer.add(kExtFrame, ext);
    // This frame ends at the left edge of kExtFrame, which moves in proportion, so the two share
    // the width of the window.
    resizer.add(kContentsFrame, {CResizer::near(), CResizer::keepSize(),
                                 CResizer::edgeOf(kExtFrame, CResizer::Side::left), CResizer::far()});
    resizer.add(ui::id::ok, CResizer::moveRightDown());
    // The two fields keep their margins inside their frames (placeFields).
    ui::Rect cf = rectOf(item(kContentsFrame)), ce = rectOf(item(kContentsEdit));
    ui::Rect xf = rectOf(item(kExtFrame)), xe = rectOf(item(kExtEdit));
    // Each inset is the distance from a frame edge inwards: a frame from 10 to 200 with its field
    // from 16 to 192 gives 6 on the left and 8 on the right.
    contentsInset_ = {ce.left - cf.left, ce.top - cf.top, cf.right - ce.right, cf.bottom - ce.bottom};
    extInset_ = {xe.left - xf.left, xe.top - xf.top, xf.right - xe.right, xf.bottom - xe.bottom};
    // Comes after the rules and insets, because a size change leads to onSize and placeFields;
    // with insets still zero the fields would cover their frames.
    ChangeDlgSize(this, kSizeKey, false);

    // Last, since opening needs the initialized templateData. With an empty path or no such file
    // the designer simply starts without a template.
    if (!startPath.isEmpty() && files::isFile(startPath.str())) openFile(startPath);
    return true;
}

// Must be called again whenever the template's name may have changed; without a name only the
// plain title is shown.
void DlgDesigner::updateTitle() {
    Kry_String title = dialString(843);
    if (!templateData.name.isEmpty()) title += " - <" + templateData.name + ">";
    setText(title.str());
}

// Template names are relative to the designer root, so the root goes in front; without a name the
// path is made from the root alone.
Kry_String DlgDesigner::currentFolder() const {
    return getPath(getDesignerRootFolder() + templateData.name);
}

// Clears the modified flag without asking, so a caller must have settled unsaved changes first, as
// onCommandOpen does with askToSave.
void DlgDesigner::openFile(const Kry_String& path) {
    templateData.removeAllDrawnCtrls();
    if (!templateData.readFromFile(path, true))
        acutPrintf("*Error* The template %s could not be read; the designer keeps the one it had.\n", path.c_str());
    // Runs after a failed read too: the drawn controls were removed above, and whatever
    // templateData now holds has to be shown again.
    templateData.redrawAllControls();
    templateData.updatePropsOfCurSel();
    modified = false;
    updateTitle();
}

// True means that the caller may go on, which includes the answer No: the changes are then given
// up without being written.
bool DlgDesigner::askToSave() {
    if (!modified) return true;
    Kry_String text = dialString(838) + "\n<" + templateData.name + ">";
    int answer = ui::messageBox(this, text.str(), dialString(837).str(), ui::MessageBoxButtons::yesNoCancel,
                                ui::MessageBoxIcon::question);
    if (answer == ui::id::cancel) return false;
    if (answer == ui::id::yes) {
        // A template without a name has no file to go to yet: it is saved
        // under a name, and not choosing one counts as Cancel.
        if (templateData.name.isEmpty()) return onCommandSaveAs();
        // The name carries no extension: "plan" is written to "plan.txt" below the root.
        templateData.writeToFile(getDesignerRootFolder() + templateData.name + ".txt");
    }
    return true;
}

// Cancelling either the question or the file dialog leaves the current template in place.
void DlgDesigner::onCommandOpen() {
    if (!askToSave()) return;
    Kry_String path = currentFolder();
    if (!DlgOpenSave(true, "txt", dialString(840) + " (*.txt)", dialString(841), path, this)) return;
    openFile(path);
}

// The path goes into the file dialog as the folder to start in and comes back as the chosen file.
bool DlgDesigner::onCommandSaveAs() {
    Kry_String path = currentFolder();
    if (!DlgOpenSave(false, "txt", dialString(840) + " (*.txt)", dialString(842), path, this)) return false;
    templateData.writeToFile(path);
    modified = false;
    updateTitle();
    return true;
}

void DlgDesigner::onCommandAdd() {
    templateData.addNewControl(2);
    modified = true;
}

// The removed controls were the selected ones, so the fields are refreshed to stop showing them.
void DlgDesigner::onCommandRemove() {
    templateData.removeCurControls();
    templateData.updatePropsOfCurSel();
    modified = true;
}

// The picture is kept beside the template under the same name, "plan.bmp" for "plan". A template
// without a name must therefore be saved first, and cancelling that leaves everything as it was.
void DlgDesigner::onCommandPicture() {
    Kry_String chosen = getDesignerRootFolder();
    if (!DlgOpenSave(true, "bmp", dialString(839) + " (*.bmp)", dialString(841), chosen, this)) return;
    if (templateData.name.isEmpty() && !onCommandSaveAs()) return;
    Kry_String target = getDesignerRootFolder() + templateData.name + ".bmp";
    // The copy goes only where the template lives: never through a link
    // out of the root.
    if (!templatePathInsideRoot(target, getDesignerRootFolder())) return;
    // Choosing the picture already in place needs no copy. The final paths are compared, so the
    // same file reached by another spelling or through a link is recognized and not copied onto
    // itself.
    if (!files::toNative(chosen.str()).empty() && files::finalPath(chosen.str()) != files::finalPath(target.str()))
        files::copyFile(chosen.str(), target.str());
    templateData.attachBitmap(target);
    modified = true;
}

// The fields go into the selected control first and are filled again afterwards; the other way
// round, the old type would replace the one just chosen.
void DlgDesigner::onSelChangeType() {
    templateData.propsOfCurSelUpdated();
    templateData.updatePropsOfCurSel();
}

// Unlike after a change of type, the fields are not filled again, as the user is still typing in
// one of them.
void DlgDesigner::onChangeProperty() { templateData.propsOfCurSelUpdated(); }

// The combo box and the two fields return early, so their other notifications go no further. For
// the rest only clicks count, and an id without a case, such as OK, goes to the base class.
void DlgDesigner::onCommand(int id, int code, ui::Window* source) {
    namespace n = ui::notify;
    if (id == kTypeCombo) {
        if (code == n::comboSelChange) onSelChangeType();
        return;
    }
    if (id == kContentsEdit || id == kExtEdit) {
        if (code == n::editChange) onChangeProperty();
        return;
    }
    if (code != n::buttonClicked) return;
    switch (id) {
    case kOpen: onCommandOpen(); break;
    case kSave: onCommandSaveAs(); break;
    case kAdd: onCommandAdd(); break;
    case kRemove: onCommandRemove(); break;
    case kPicture: onCommandPicture(); break;
    case kWidth: templateData.changeCtrlSize(true); break;
    case kHeight: templateData.changeCtrlSize(false); break;
    case kCopy: templateData.copyCurCtrls(); break;
    case kAlignBottoms: templateData.outlineCurCtrls(); break;
    case kPlaceRight: templateData.stickRightCurCtrls(); break;
    default: ui::Dialog::onCommand(id, code, source); break;
    }
}

void DlgDesigner::onOK() {
    if (askToSave()) endDialog(ui::id::ok);
}

// The hidden Cancel button ends without asking.
void DlgDesigner::onCancel() { endDialog(ui::id::cancel); }

// Asks as OK does but ends with cancel, so StartDlgDesigner returns false even when the template
// was saved here.
void DlgDesigner::onClose() {
    if (askToSave()) endDialog(ui::id::cancel);
}

bool DlgDesigner::preTranslateMessage(const ui::Message& message) {
    // Escape never closes the designer; it only ends a drag in progress.
    if (message.code == ui::msg::keyDown && ui::Key(int(message.wParam)) == ui::Key::escape) {
        templateData.cancelDrag();
        return true;
    }
    // The same key press can also arrive as the character 0x1B; it is swallowed too, so that the
    // base class never sees an Escape.
    if (message.code == ui::msg::character && message.wParam == 0x1B) return true;
    return ui::Dialog::preTranslateMessage(message);
}

void DlgDesigner::onDestroy() { WriteDlgSize(this, kSizeKey); }

void DlgDesigner::onSize(ui::Size) {
    // Sizes can arrive before onInitDialog has set up the resizer; there are no rules or insets to
    // apply yet.
    if (!resizer.window()) return;
    resizer.resize();
    placeFields();
}

// The fields have no rules in the resizer, so they are placed from their frames once those have
// moved. A frame from 100 to 400 with insets 6 and 8 puts its field from 106 to 392.
void DlgDesigner::placeFields() {
    auto inside = [this](int frameId, int editId, const ui::Rect& inset) {
        ui::Window* frame = item(frameId);
        ui::Window* edit = item(editId);
        if (!frame || !edit) return;
        ui::Rect f = frame->rect();
        edit->setRect({f.left + inset.left, f.top + inset.top, f.right - inset.right, f.bottom - inset.bottom});
    };
    inside(kContentsFrame, kContentsEdit, contentsInset_);
    inside(kExtFrame, kExtEdit, extInset_);
}

void DlgDesigner::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = {minWidth, minHeight}; }

void DlgDesigner::onMouseDown(ui::MouseButton button, ui::Point point, ui::Modifiers modifiers) {
    if (button != ui::MouseButton::left) return;
    templateData.OnLButtonDown(modifiers, point);
    // The press may have selected another control.
    templateData.updatePropsOfCurSel();
    modified = true;
}

void DlgDesigner::onMouseMove(ui::Point point, ui::Modifiers) {
    templateData.OnMouseMove(point);
    templateData.OnSetCursor(point, ui::msg::mouseMove);
}

void DlgDesigner::onMouseUp(ui::MouseButton button, ui::Point point, ui::Modifiers) {
    // A release without a drag, for instance one whose press was made elsewhere, changes nothing.
    if (button != ui::MouseButton::left || !templateData.isDragging()) return;
    templateData.OnLButtonUp(point);
    // A rubber band may have chosen a single control.
    templateData.updatePropsOfCurSel();
}

bool DlgDesigner::onEraseBackground(ui::DeviceContext& dc) {
    templateData.OnEraseBkgnd(dc);
    // True reports the background as done, so nothing else is erased over the picture.
    return true;
}

// The base class paints first, so that the template's own drawing ends up on top.
void DlgDesigner::onPaint(ui::DeviceContext& dc) {
    ui::Dialog::onPaint(dc);
    templateData.OnPaint(dc);
}

bool StartDlgDesigner(const Kry_String& path) {
    // Declared before the dialog and so destroyed after it: the module's resources stay selected
    // for the dialog's whole life.
    ModuleResourceScope scope;
    DlgDesigner dialog;
    dialog.startPath = path;
    // Under the active window (the page whose F12 opened it, say), which
    // can then be neither clicked nor closed while it waits.
    return dialog.doModal(tabix::modalOwner()) == ui::id::ok;
}
