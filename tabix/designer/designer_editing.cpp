// The designer's editing operations: selection, adding, copying, removing,
// sizing and aligning controls, and the property fields of the selection.
// Geometry is refreshed from the windows before it is read: between edits
// the mouse moves only the windows.
#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "tabix/designer/design_surface.h"
#include "tabix/designer/designer_data.h"
#include "tabix/designer/designer_values.h"
#include "tabix/grid/dlg_input_text.h"
#include "ui/controls.h"

AcArray<int> Kry_DlgDesignerData::selectedIds() const { return surface ? surface->selectedIds() : AcArray<int>(); }

// The index is looked up by id on every call, because removing a control shifts the indexes behind
// it.
int Kry_DlgDesignerData::getCurSel() const {
    if (!surface || surface->selection().size() != 1) return -1;
    int index = -1;
    return findCtrlFromResource(surface->selection().front()->resourceId(), index) ? index : -1;
}

// Takes ids, not rectangles, so that callers can restore a selection after a redraw. The order of
// the ids becomes the selection order; an id without a drawn rectangle is skipped.
void Kry_DlgDesignerData::selectCtrls(const AcArray<int>& resourceIds) {
    if (!surface) return;
    surface->clearSelection();
    for (int k = 0; k < resourceIds.length(); ++k) {
        int index = -1;
        CControlRect* rect = nullptr;
        if (findDrawnCtrlFromResource(resourceIds[k], index, rect)) surface->select(rect);
    }
}

bool Kry_DlgDesignerData::addNewControl(Kry_ControlType type) {
    if (!surface) return false;
    Kry_DesignerControl c;
    c.type = type;
    c.contents = dialString(171);
    c.topLeftX = 0.2;
    c.topLeftY = 0.2;
    // On a picture 300 pixels wide the right edge becomes 0.2 + 30/300 = 0.3. Without a picture
    // the added factor is 0 and the control has no extent.
    c.bottomRightX = 0.2 + pixelsToFactor(true, 30);
    c.bottomRightY = 0.2 + pixelsToFactor(false, 18);
    append(c);
    // Draws the appended element, not `c`: only the stored copy carries the new resource id.
    drawControl(controls.back());
    return true;
}

void Kry_DlgDesignerData::copyCurCtrls() {
    AcArray<int> ids = selectedIds();
    if (ids.isEmpty()) return;
    getSizeFromAllControls();
    AcArray<int> copies;
    for (int k = 0; k < ids.length(); ++k) {
        const Kry_DesignerControl* source = getControlFromRes(ids[k]);
        if (!source) continue;
        // Copied by value before append, which may reallocate `controls` and leave `source`
        // dangling.
        Kry_DesignerControl c = *source;
        // Both corners shift by the same 20 pixels, so the size stays and the copy does not cover
        // its source exactly. At a width of 400 a left edge of 0.2 becomes 0.25.
        setTopLeftX(c, getTopLeftX(c) + 20);
        setTopLeftY(c, getTopLeftY(c) + 20);
        setBottomRightX(c, getBottomRightX(c) + 20);
        setBottomRightY(c, getBottomRightY(c) + 20);
        copies.append(append(c));
        drawControl(controls.back());
    }
    redrawAllControls();
    // Comes last because the redraw clears the selection; the copies end up selected in place of
    // their sources.
    selectCtrls(copies);
}

bool Kry_DlgDesignerData::removeCurControls() {
    if (!surface) return false;
    // This list is a copy and outlasts the selection, which DesignSurface::remove clears.
    AcArray<int> ids = selectedIds();
    for (int k = 0; k < ids.length(); ++k) {
        removeDrawnCtrlOnly(ids[k]);
        int index = -1;
        // Looked up anew for each id, since every removal moves the later controls down by one.
        if (findCtrlFromResource(ids[k], index)) removeControl(index);
    }
    return true;
}

// Keeps the left or top edge and moves the opposite one, unlike setHeight, which keeps the bottom.
// On a picture 600 pixels wide, 30 pixels from a left edge of 0.2 put the right edge at 0.25. Only
// the model changes; the caller redraws.
void Kry_DlgDesignerData::changeCtrlSize(int index, bool horizontal, double pixels) {
    Kry_DesignerControl* c = getControlWrite(index);
    if (!c) return;
    if (horizontal)
        c->bottomRightX = c->topLeftX + pixelsToFactor(true, pixels);
    else
        c->bottomRightY = c->topLeftY + pixelsToFactor(false, pixels);
}

void Kry_DlgDesignerData::changeCtrlSize(bool horizontal) {
    AcArray<int> ids = selectedIds();
    if (ids.isEmpty()) return;
    getSizeFromAllControls();
    DlgInputText input;
    input.title = dialString(horizontal ? 90 : 744);
    input.labelText = dialString(horizontal ? 825 : 826);
    input.editText = horizontal ? "30" : "18";
    input.okText = dialString(1);
    input.cancelText = dialString(2);
    // Cancelling changes no size, though the model has already taken over the geometry on screen.
    if (input.doModal(getDlgPtr()) != ui::id::ok || !input.accepted) return;
    const double size = leadingDouble(input.editText);
    for (int k = 0; k < ids.length(); ++k) {
        int index = -1;
        if (findCtrlFromResource(ids[k], index)) changeCtrlSize(index, horizontal, size);
    }
    redrawAllControls();
    selectCtrls(ids);
}

// The comparison is strict, so of equal left edges the one first in `resourceIds` wins: 40, 12, 12
// gives the second. When nothing is found `index` stays untouched.
bool Kry_DlgDesignerData::findMostLeftCtrl(const AcArray<int>& resourceIds, int& index) {
    double best = 100000.0;
    bool found = false;
    for (int k = 0; k < resourceIds.length(); ++k) {
        int i = -1;
        if (!findCtrlFromResource(resourceIds[k], i)) continue;
        double left = getTopLeftX(controls[size_t(i)]);
        if (left < best) {
            best = left;
            index = i;
            found = true;
        }
    }
    return found;
}

bool Kry_DlgDesignerData::outlineCurCtrls() {
    AcArray<int> ids = selectedIds();
    if (ids.isEmpty()) return false;
    getSizeFromAllControls();
    int reference = -1;
    if (!findMostLeftCtrl(ids, reference)) return false;
    const double bottom = getBottomRightY(controls[size_t(reference)]);
    for (int k = 0; k < ids.length(); ++k) {
        int i = -1;
        if (!findCtrlFromResource(ids[k], i) || i == reference) continue;
        Kry_DesignerControl& c = controls[size_t(i)];
        // The height is read before the bottom moves, since setBottomRightY alone would stretch
        // the control. With edges 10 to 28 and a reference bottom of 50, the bottom goes to 50 and
        // setHeight(18) then brings the top to 32.
        const double height = getHeight(c);
        setBottomRightY(c, bottom);
        setHeight(c, height);
    }
    redrawAllControls();
    selectCtrls(ids);
    return true;
}

bool Kry_DlgDesignerData::stickRightCurCtrls() {
    AcArray<int> ids = selectedIds();
    if (ids.length() != 2) return false;
    getSizeFromAllControls();
    int reference = -1, other = -1;
    if (!findMostLeftCtrl(ids, reference)) return false;
    for (int k = 0; k < 2; ++k) {
        int i = -1;
        if (findCtrlFromResource(ids[k], i) && i != reference) other = i;
    }
    // Still -1 when the second id has no control any more.
    if (other < 0) return false;
    const Kry_DesignerControl& ref = controls[size_t(reference)];
    Kry_DesignerControl& c = controls[size_t(other)];
    // Read before the left edge moves; setWidth then measures from the new left edge. With the
    // reference at 10 to 40 and this control at 100 to 130, it ends at 40 to 70. Top and bottom
    // are taken from the reference, so its own height is lost.
    const double width = getWidth(c);
    c.topLeftX = ref.bottomRightX;
    c.topLeftY = ref.topLeftY;
    c.bottomRightY = ref.bottomRightY;
    setWidth(c, width);
    redrawAllControls();
    selectCtrls(ids);
    return true;
}

// --- Property fields ---------------------------------------------------------------------

void Kry_DlgDesignerData::updatePropsOfCurSel() {
    // While this is set propsOfCurSelUpdated returns at once. Otherwise a change reported during
    // the filling would read half-filled fields back into the control.
    updatingProps = true;
    const int current = getCurSel();
    const int id = current >= 0 ? controls[size_t(current)].resourceId : 0;
    updateProps(current);
    // Only a single selection is restored: a multiple one stays as it is.
    if (id > 0) selectCtrls(AcArray<int>{id});
    updatingProps = false;
}

// An index without a control, such as the -1 of getCurSel for none or several selected, blanks and
// disables the fields.
void Kry_DlgDesignerData::updateProps(int index) {
    ui::Window* dialog = getDlgPtr();
    if (!dialog) return;
    auto field = [&](int id, const Kry_String& text, bool enabled) {
        // An id of 0 means that the dialog has no such field; a missing child is passed over as
        // well.
        ui::Window* w = id ? dialog->findDescendant(id) : nullptr;
        if (!w) return;
        w->setText(text.str());
        w->setEnabled(enabled);
    };
    auto* typeCombo = dynamic_cast<ui::ComboBox*>(typeComboId ? dialog->findDescendant(typeComboId) : nullptr);
    const Kry_DesignerControl* c = getControl(index);
    if (!c) {
        if (typeCombo) {
            typeCombo->setCurSel(-1);
            typeCombo->setEnabled(false);
        }
        field(contentsLabelId, "", false);
        field(contentsEditId, "", false);
        field(extLabelId, "", false);
        field(extEditId, "", false);
        return;
    }
    if (typeCombo) {
        // The position in the combo is the type number itself, and readProps relies on that when
        // it reads the choice back. A type outside the valid ones shows no entry.
        typeCombo->setCurSel(isValidControlType(c->type) ? c->type : -1);
        typeCombo->setEnabled(true);
    }
    field(contentsLabelId, controlContentsLabel(c->type), true);
    field(contentsEditId, c->contents, true);
    if (controlHasExtension(c->type)) {
        field(extLabelId, controlExtensionLabel(c->type), true);
        field(extEditId, c->getMergedExtComboList(), true);
    } else {
        field(extLabelId, "", false);
        field(extEditId, "", false);
    }
}

void Kry_DlgDesignerData::readProps(int index) {
    ui::Window* dialog = getDlgPtr();
    Kry_DesignerControl* c = getControlWrite(index);
    if (!dialog || !c) return;
    // With no entry chosen (-1) the type stays, so editing only the texts cannot change a type the
    // combo could not show.
    if (auto* typeCombo = dynamic_cast<ui::ComboBox*>(typeComboId ? dialog->findDescendant(typeComboId) : nullptr))
        if (typeCombo->curSel() >= 0) c->type = typeCombo->curSel();
    if (ui::Window* w = contentsEditId ? dialog->findDescendant(contentsEditId) : nullptr)
        c->contents = Kry_String(w->text());
    // After the type: the new type decides how the list splits.
    if (ui::Window* w = extEditId ? dialog->findDescendant(extEditId) : nullptr)
        c->setSplitExtComboList(Kry_String(w->text()));
}

void Kry_DlgDesignerData::propsOfCurSelUpdated() {
    if (updatingProps) return;
    const int current = getCurSel();
    if (current < 0) return;
    // A copy, not a reference: readProps overwrites this very element, and the comparisons below
    // need the old values.
    const Kry_DesignerControl before = controls[size_t(current)];
    readProps(current);
    const Kry_DesignerControl& after = controls[size_t(current)];
    if (after.contents != before.contents) {
        ui::Window* w = nullptr;
        // New contents go straight into the existing window, so no redraw is needed for them.
        if (getCtrlPtr(current, w)) w->setText(after.contents.str());
    }
    // Another type may need another kind of window, so everything is drawn anew. The geometry is
    // fetched first, or controls moved with the mouse would return to their old places. The id,
    // noted beforehand, restores the selection that the redraw clears.
    if (after.type != before.type) {
        const int id = after.resourceId;
        getSizeFromAllControls();
        redrawAllControls();
        selectCtrls(AcArray<int>{id});
    }
}
