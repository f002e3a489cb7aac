// The live instance of a template: child windows, values by child-window id,
// focus along the tab order, flex/fix buttons and painting.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_lists.h"
#include "keldra/kry_settings.h"
#include "tabix/designer/design_surface.h"
#include "tabix/designer/designer_data.h"
#include "tabix/designer/designer_values.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/resources.h"

namespace {

// A factor times the picture size as a whole pixel, kept in the range a
// window rectangle can take whatever the file said (infinities, NaN).
int toPixel(double pixels) {
    double r = ObjectExportRoundTo(pixels, 1.0);
    // NaN is the one value that differs from itself. It has to be caught first, because both range
    // tests below are false for it and converting it to int is undefined. An infinity is caught by
    // the range tests and becomes 30000 or -30000.
    if (!(r == r)) return 0;
    if (r > 30000.0) return 30000;
    if (r < -30000.0) return -30000;
    return int(r);
}

}  // namespace

// --- Life ----------------------------------------------------------------------------

Kry_DlgDesignerData::Kry_DlgDesignerData() = default;

// Takes nothing from the source: members start from their defaults, so a copy shares no windows,
// controls or picture with it.
Kry_DlgDesignerData::Kry_DlgDesignerData(const Kry_DlgDesignerData&) {}

// Leaves the target as it is. To carry a template over, its controls have to be appended or the
// file read again.
Kry_DlgDesignerData& Kry_DlgDesignerData::operator=(const Kry_DlgDesignerData&) { return *this; }

// In design mode the windows are destroyed while the surface still exists, because each rectangle
// is taken off the surface first. The surface goes last.
Kry_DlgDesignerData::~Kry_DlgDesignerData() {
    removeAllDrawnCtrls();
    // In run mode the windows belong to the dialog and end with it.
    drawnControls.clear();
    surface.reset();
}

// Ties the template to its dialog and sets the id range that readFromFile and append draw from, so
// it has to run before either of them for their ids to fall into that range. A null dialog gives
// false and changes nothing.
bool Kry_DlgDesignerData::initialize(ui::Window* dialog, int first, int last, int typeCombo, int contentsLabel,
                                     int contentsEdit, int extLabel, int extEdit, bool design) {
    if (!dialog) return false;
    dialogWindow = dialog->handle();
    firstResourceId = first;
    lastResourceId = last;
    initialized = true;
    designMode = design;
    if (!designMode) return true;
    // Made in this design branch and nowhere else here. An instance that was only ever run live
    // has none, and its mouse handlers then do nothing.
    if (!surface) surface = std::make_unique<DesignSurface>(dialog);
    typeComboId = typeCombo;
    contentsLabelId = contentsLabel;
    contentsEditId = contentsEdit;
    extLabelId = extLabel;
    extEditId = extEdit;
    Kry_StringArray names;
    // Names are collected in type order, so the entry at position 0 belongs to kFirstControlType
    // and the one at position k to kFirstControlType + k.
    for (int t = kFirstControlType; t <= kLastControlType; ++t) names.append(controlTypeName(t));
    FillCombo(dynamic_cast<ui::ComboBox*>(dialog->findDescendant(typeComboId)), names);
    updatePropsOfCurSel();
    return true;
}

// Null before initialize; the callers here test the result or pass it on to the control's own
// look-up.
ui::Window* Kry_DlgDesignerData::getDlgPtr() const { return initialized ? dialogWindow.get() : nullptr; }

// --- Drawing ----------------------------------------------------------------------------

bool Kry_DlgDesignerData::drawControl(Kry_DesignerControl& control) {
    ui::Window* dialog = getDlgPtr();
    if (!dialog) return false;
    // Picture pixels serve directly as dialog coordinates because OnEraseBkgnd draws the picture
    // at 0, 0.
    ui::Rect r{toPixel(imageWidth * control.topLeftX), toPixel(imageHeight * control.topLeftY),
               toPixel(imageWidth * control.bottomRightX), toPixel(imageHeight * control.bottomRightY)};
    const WindowClass cls = controlWindowClass(control.type);
    // The height of the opened list.
    if (!designMode && cls == WindowClass::combo && r.height() < 200) r.bottom = r.top + 200;
    auto rect = std::make_unique<CControlRect>();
    if (!rect->create(dialog, controlWindowKind(control.type), control.resourceId, control.contents, r, designMode))
        return false;
    ui::Window* w = rect->window();
    // Disabled in the designer so that nothing but the designer reacts to
    // the mouse; static text looks the same either way.
    if (control.readOnly || (designMode && controlWindowKind(control.type) != WindowKind::staticText))
        w->setEnabled(false);
    // Fetched before the move, which leaves rect empty. drawnControls owns the rectangle and the
    // surface gets a plain pointer, so the surface must be told before the rectangle is deleted.
    CControlRect* raw = rect.get();
    drawnControls.push_back(std::move(rect));
    if (designMode && surface) surface->add(raw);
    // The list is filled before the value is set, because the value of a type 28 control is an
    // index that can select something only once the entries are there.
    if (cls == WindowClass::combo) FillDesCombo(dialog, control);
    if (control.type == 28) setComboValue(control, control.contents);
    if (control.type == 29) setCheckValue(control, control.secondText);
    if (control.type == 30) setBtnIcon(control, kFlexIconId);
    return true;
}

// In design mode the old windows are removed and made anew from the factors. A live dialog gets
// its tab order renewed on each call but its windows just once.
void Kry_DlgDesignerData::redrawAllControls() {
    if (!designMode) {
        sortAllControls();
        // A run-time dialog draws once; its windows cannot be removed, so a
        // second call must not draw them twice.
        if (!drawnControls.empty()) return;
    } else if (surface) {
        // The selection is dropped before the rectangles it may refer to are destroyed below.
        surface->clearSelection();
    }
    removeAllDrawnCtrls();
    for (Kry_DesignerControl& c : controls) drawControl(c);
}

// Does nothing in run mode. In design mode it goes through the controls by id first and then
// clears whatever is left in drawnControls, last one first.
void Kry_DlgDesignerData::removeAllDrawnCtrls() {
    if (!designMode || !surface) return;
    for (const Kry_DesignerControl& c : controls) removeDrawnCtrlOnly(c.resourceId);
    // Rectangles whose control went without them.
    while (!drawnControls.empty()) {
        CControlRect* r = drawnControls.back().get();
        surface->remove(r);
        r->destroyWindow();
        drawnControls.pop_back();
    }
}

// Removes the window and leaves the control in the model. The order counts: off the surface, then
// the window, then the erase, which deletes the rectangle that rect points to.
bool Kry_DlgDesignerData::removeDrawnCtrlOnly(int resourceId) {
    if (!designMode || !surface) return false;
    int index = -1;
    CControlRect* rect = nullptr;
    if (!findDrawnCtrlFromResource(resourceId, index, rect)) return false;
    surface->remove(rect);
    rect->destroyWindow();
    drawnControls.erase(drawnControls.begin() + index);
    return true;
}

// Searches the windows, not the model, so a control that has not been drawn is not found. The
// index refers to drawnControls. Entries without a window are passed over, and on false neither
// output is changed.
bool Kry_DlgDesignerData::findDrawnCtrlFromResource(int resourceId, int& index, CControlRect*& rect) const {
    if (resourceId < 1) return false;
    for (size_t i = 0; i < drawnControls.size(); ++i) {
        ui::Window* w = drawnControls[i]->window();
        if (w && w->id() == resourceId) {
            index = int(i);
            rect = drawnControls[i].get();
            return true;
        }
    }
    return false;
}

// Here index counts in drawnControls, and window is null whenever the answer is false.
bool Kry_DlgDesignerData::getCtrlPtr(int index, ui::Window*& window) const {
    window = nullptr;
    if (index < 0 || size_t(index) >= drawnControls.size()) return false;
    window = drawnControls[size_t(index)]->window();
    return window != nullptr;
}

bool Kry_DlgDesignerData::isADynControl(int resourceId) const {
    int index = -1;
    CControlRect* rect = nullptr;
    return findDrawnCtrlFromResource(resourceId, index, rect);
}

// Reads a window's rectangle back into factors. The two lists must be equally long, since the same
// index is used in both.
bool Kry_DlgDesignerData::getSizeFromControl(int index) {
    if (!getDlgPtr() || controls.size() != drawnControls.size() || index < 0 || index >= getNrControls())
        return false;
    ui::Window* w = nullptr;
    if (!getCtrlPtr(index, w)) return false;
    const ui::Rect r = w->rect();
    Kry_DesignerControl& c = controls[size_t(index)];
    // Factors take on whole pixels this way: on a picture 100 wide, 0.3333 was drawn at pixel 33
    // and comes back as 0.33.
    c.topLeftX = pixelsToFactor(true, r.left);
    c.topLeftY = pixelsToFactor(false, r.top);
    c.bottomRightX = pixelsToFactor(true, r.right);
    c.bottomRightY = pixelsToFactor(false, r.bottom);
    return true;
}

// Refusals are passed over, so controls without windows keep the factors they have.
void Kry_DlgDesignerData::getSizeFromAllControls() {
    for (int i = 0; i < getNrControls(); ++i) getSizeFromControl(i);
}

// Fills the list of a drawn combo, found by its id. A control whose window is no combo box gives
// false; one without items gives true with nothing filled in.
bool Kry_DlgDesignerData::FillDesCombo(ui::Window* dialog, const Kry_DesignerControl& control) {
    if (!dialog || control.resourceId < 1) return false;
    auto* combo = dynamic_cast<ui::ComboBox*>(dialog->findDescendant(control.resourceId));
    if (!combo) return false;
    if (control.type == 28) {
        // The order of these five texts is part of the stored data, because getSetComboValue reads
        // and writes the position in the list and not the text.
        FillCombo(combo, {dialString(1395), dialString(1396), dialString(1397), dialString(1398), dialString(695)});
        return true;
    }
    Kry_StringArray items = control.comboItems;
    // Items already held by the control come first; the file is asked when there are none.
    if (items.isEmpty()) control.getComboItemsFromFile(items);
    if (items.isEmpty()) return true;
    FillCombo(combo, items);
    // Contents that match an entry select it. Other contents are put in as text, so a value
    // missing from the list is still passed to the combo.
    int match = combo->findStringExact(control.contents.str());
    if (match >= 0)
        combo->setCurSel(match);
    else
        combo->setText(control.contents.str());
    return true;
}

// The icon argument is not used. The picture is loaded when the first button needs it and kept in
// flexIcon for the later ones.
bool Kry_DlgDesignerData::setBtnIcon(const Kry_DesignerControl& control, int /*icon*/) {
    ui::Button* button = control.getButtonPtr(getDlgPtr());
    if (!button) return false;
    if (flexIcon.isNull()) ui::loadIconResource(kFlexIconId, flexIcon);
    button->setIcon(flexIcon);
    return true;
}

// --- Values -------------------------------------------------------------------------------

bool Kry_DlgDesignerData::getCtrlValue(int resourceId, Kry_String& value) {
    int index = -1;
    CControlRect* rect = nullptr;
    if (!findDrawnCtrlFromResource(resourceId, index, rect) || index >= getNrControls()) return false;
    const Kry_DesignerControl& c = controls[size_t(index)];
    if (c.type == 29) return getCheckValue(c, value);
    if (c.type == 28) return getComboValue(c, value);
    value = Kry_String(rect->window()->text());
    return true;
}

bool Kry_DlgDesignerData::setCtrlValue(int resourceId, const Kry_String& value) {
    int index = -1;
    CControlRect* rect = nullptr;
    if (!findDrawnCtrlFromResource(resourceId, index, rect) || index >= getNrControls()) return false;
    const Kry_DesignerControl& c = controls[size_t(index)];
    // These two types accept a value and ignore it: the caller gets true and the window text
    // stays.
    if (c.type == 25 || c.type == 26) return true;
    if (c.type == 29) return setCheckValue(c, value);
    if (c.type == 28) return setComboValue(c, value);
    rect->window()->setText(value.str());
    return true;
}

// Works on the window of a type 2 or 3 control. The control's readOnly flag is not changed, so tab
// order and containsEditableCtrls still go by the template.
bool Kry_DlgDesignerData::setCtrlReadOnly(int resourceId, bool readOnly) {
    int index = -1;
    if (!findCtrlFromResource(resourceId, index)) return false;
    const Kry_DesignerControl& c = controls[size_t(index)];
    if (c.type != 2 && c.type != 3) return false;
    ui::Window* w = nullptr;
    if (!c.getCtrlPtr(getDlgPtr(), w)) return false;
    // The two flags are opposites when the window is already right. Equal flags call for a switch:
    // enabled and readOnly both true means that it must be disabled.
    if (w->isEnabled() == readOnly) w->setEnabled(!readOnly);
    return true;
}

bool Kry_DlgDesignerData::getComboValue(const Kry_DesignerControl& c, Kry_String& value) {
    return getSetComboValue(c, true, value);
}

bool Kry_DlgDesignerData::setComboValue(const Kry_DesignerControl& c, const Kry_String& value) {
    // The shared function takes its value by non-const reference because it also reads; the copy
    // keeps the caller's string out of its reach.
    Kry_String v = value;
    return getSetComboValue(c, false, v);
}

// The value of a type 28 control is the position in its list as a number, so reading gives "2"
// when the third entry is selected.
bool Kry_DlgDesignerData::getSetComboValue(const Kry_DesignerControl& c, bool get, Kry_String& value) {
    if (c.type != 28 || c.resourceId < 1 || !getDlgPtr()) return false;
    auto* combo = dynamic_cast<ui::ComboBox*>(getDlgPtr()->findDescendant(c.resourceId));
    if (!combo) return false;
    if (get) {
        value = Kry_String(combo->curSel());
        return true;
    }
    int index = leadingInt(value);
    // An index outside the list selects nothing, as the classic list does.
    if (!combo->setCurSel(index)) combo->setCurSel(-1);
    return true;
}

bool Kry_DlgDesignerData::getCheckValue(const Kry_DesignerControl& c, Kry_String& value) {
    return getSetCheckValue(c, true, value);
}

bool Kry_DlgDesignerData::setCheckValue(const Kry_DesignerControl& c, const Kry_String& value) {
    Kry_String v = value;
    return getSetCheckValue(c, false, v);
}

// Turns the three states of a check box into text and back: "0" for unchecked, "1" for checked and
// the text of dialString(695) for the state in between.
bool Kry_DlgDesignerData::getSetCheckValue(const Kry_DesignerControl& c, bool get, Kry_String& value) {
    if (c.type != 29 && c.type != 30) return false;
    ui::Button* box = c.getButtonPtr(getDlgPtr());
    if (!box) return false;
    namespace b = ui::style::button;
    if (get) {
        switch (box->check()) {
        case ui::CheckState::unchecked: value = "0"; break;
        case ui::CheckState::checked: value = "1"; break;
        default: value = dialString(695); break;
        }
        return true;
    }
    if (value.equal(dialString(695), false)) {
        // The button kind is changed before the state, because a two-state check box has no state
        // in between.
        box->modifyStyle(b::kindMask, b::autoThreeState);
        box->setCheck(ui::CheckState::indeterminate);
    } else {
        box->modifyStyle(b::kindMask, b::autoCheckBox);
        // Numbers above 0 check the box, so "1" and "5" do the same and "0" clears it.
        box->setCheck(leadingInt(value) > 0 ? ui::CheckState::checked : ui::CheckState::unchecked);
    }
    return true;
}

// --- Focus ---------------------------------------------------------------------------------

bool Kry_DlgDesignerData::containsEditableCtrls() const {
    for (const Kry_DesignerControl& c : controls)
        if (!c.readOnly) return true;
    return false;
}

bool Kry_DlgDesignerData::findCtrlWithTabOrder(int tabOrder, int& index) const {
    for (int i = 0; i < getNrControls(); ++i)
        if (controls[size_t(i)].tabOrder == tabOrder) {
            index = i;
            return true;
        }
    return false;
}

// The id of the focused window itself is looked up, so a window nested inside a control counts
// only if it carries a control's id. The id is written before the look-up and may be set even when
// the answer is false.
bool Kry_DlgDesignerData::getFocusedDynControl(int& resourceId) const {
    ui::Window* focus = ui::desktop().focus();
    ui::Window* dialog = getDlgPtr();
    if (!focus || !dialog || !focus->isSelfOrDescendantOf(dialog)) return false;
    resourceId = focus->id();
    int index = -1;
    return findCtrlFromResource(resourceId, index);
}

// The argument type selects the overload: setFocusToCtrl(1) goes to the window at index 1,
// setFocusToCtrl(true) to the first control in tab order.
bool Kry_DlgDesignerData::setFocusToCtrl(int index) {
    ui::Window* w = nullptr;
    if (!getCtrlPtr(index, w)) return false;
    w->setFocus();
    // From 0 to -1 selects the whole text, so that typing replaces it.
    if (auto* edit = dynamic_cast<ui::Edit*>(w)) edit->setSelection(0, -1);
    return true;
}

bool Kry_DlgDesignerData::setFocusToCtrl(bool first) {
    if (!containsEditableCtrls()) return false;
    int index = -1;
    if (first) {
        if (!findCtrlWithTabOrder(1, index)) return false;
    } else {
        // Starting at 0 leaves out controls without a positive number. If none has one, because
        // sortAllControls has not run or found no candidates, index stays -1 and the call gives
        // false.
        int highest = 0;
        for (int i = 0; i < getNrControls(); ++i)
            if (controls[size_t(i)].tabOrder > highest) {
                highest = controls[size_t(i)].tabOrder;
                index = i;
            }
        if (index < 0) return false;
    }
    setFocusToCtrl(index);
    return true;
}

// Moves the focus one step along the tab order. False means that the key is none of this
// template's business; at either end the answer is true, the focus stays and result tells the
// caller which end was reached.
bool Kry_DlgDesignerData::handleTabKey(int key, Kry_TabMsgHandle& result) {
    result = kTabNotHandled;
    if (key != int(ui::Key::tab) || !initialized) return false;
    if (!containsEditableCtrls()) return false;
    const bool backward = ui::desktop().modifiers().shift;
    int resourceId = 0, index = -1;
    if (!getFocusedDynControl(resourceId) || !findCtrlFromResource(resourceId, index)) return false;
    const int t = controls[size_t(index)].tabOrder;
    int next = -1;
    if (backward) {
        // With orders 1 to 3, going back from 1 gives kTabBeforeFirst. The test also catches a
        // focused control numbered 0 and keeps the look-up from searching for 0 or less.
        if (t < 2 || !findCtrlWithTabOrder(t - 1, next)) {
            result = kTabBeforeFirst;
            return true;
        }
    } else if (!findCtrlWithTabOrder(t + 1, next)) {
        result = kTabPastLast;
        return true;
    }
    setFocusToCtrl(next);
    result = kTabMoved;
    return true;
}

// --- Flex/fix buttons ----------------------------------------------------------------------

void Kry_DlgDesignerData::getFlexBtnsGroups(Kry_StringArray& groups) const {
    groups.setLogicalLength(0);
    // The first flex text of a type 30 control names its group. Each group is listed once, in the
    // order of its first button.
    for (const Kry_DesignerControl& c : controls)
        if (c.type == 30 && !groups.contains(c.flexTexts[0], false)) groups.append(c.flexTexts[0]);
}

// Delivers indices into controls, valid until a control is added or removed. The second list is
// the part of the first whose third flex text is filled. An empty group name gives two empty lists
// and still true.
bool Kry_DlgDesignerData::getFlexBtnsInGroup(const Kry_String& group, AcArray<int>& all,
                                             AcArray<int>& withThirdText) const {
    all.setLogicalLength(0);
    withThirdText.setLogicalLength(0);
    if (group.isEmpty()) return true;
    for (int i = 0; i < getNrControls(); ++i) {
        const Kry_DesignerControl& c = controls[size_t(i)];
        if (c.type != 30 || !c.flexTexts[0].equal(group, false)) continue;
        all.append(i);
        if (!c.flexTexts[2].isEmpty()) withThirdText.append(i);
    }
    return true;
}

// The button name is matched against contents within one group, so different groups may use the
// same name. The first match counts, and index is untouched when there is none.
bool Kry_DlgDesignerData::findFlexButton(const Kry_String& group, const Kry_String& btnName, int& index) const {
    AcArray<int> all, third;
    getFlexBtnsInGroup(group, all, third);
    for (int k = 0; k < all.length(); ++k)
        if (controls[size_t(all[k])].contents.equal(btnName, false)) {
            index = all[k];
            return true;
        }
    return false;
}

bool Kry_DlgDesignerData::getAllFlexVarsOfGroup(const Kry_String& group, Kry_StringArray& names) const {
    AcArray<int> all, third;
    getFlexBtnsInGroup(group, all, third);
    names.setLogicalLength(0);
    for (int k = 0; k < all.length(); ++k) names.append(controls[size_t(all[k])].contents);
    return true;
}

// The way back from a window id to the pair of names that findFlexButton takes. A control that is
// not of type 30 gives false.
bool Kry_DlgDesignerData::getFlexBtnGroupName(int resourceId, Kry_String& group, Kry_String& btnName) const {
    int index = -1;
    if (!findCtrlFromResource(resourceId, index) || controls[size_t(index)].type != 30) return false;
    group = controls[size_t(index)].flexTexts[0];
    btnName = controls[size_t(index)].contents;
    return true;
}

bool Kry_DlgDesignerData::getSetFlexBtnStatus(bool set, int index, int& status) {
    if (index < 0 || index >= getNrControls() || controls[size_t(index)].type != 30) return false;
    ui::Button* button = controls[size_t(index)].getButtonPtr(getDlgPtr());
    if (!button) return false;
    if (set) {
        // Two states can be set, so 2 is turned into 0, also in the caller's variable. Values
        // other than 1 uncheck the button.
        if (status == 2) status = 0;
        button->setCheck(status == 1 ? ui::CheckState::checked : ui::CheckState::unchecked);
    } else {
        status = int(button->check());
    }
    return true;
}

bool Kry_DlgDesignerData::getFlexBtnStatus(int index, int& status) { return getSetFlexBtnStatus(false, index, status); }

bool Kry_DlgDesignerData::setFlexBtnStatus(const Kry_String& group, const Kry_String& btnName, int status) {
    int index = -1;
    // Status is this function's own copy, so the change from 2 to 0 does not reach the caller.
    return findFlexButton(group, btnName, index) && getSetFlexBtnStatus(true, index, status);
}

bool Kry_DlgDesignerData::hideAllFlexBtns(const Kry_String& group) {
    AcArray<int> all, third;
    getFlexBtnsInGroup(group, all, third);
    for (int k = 0; k < all.length(); ++k) {
        ui::Window* w = nullptr;
        // Buttons without a window are passed over. The controls stay in the template and are
        // still found by group and name.
        if (controls[size_t(all[k])].getCtrlPtr(getDlgPtr(), w)) w->setVisible(false);
    }
    return true;
}

// --- Painting and input -----------------------------------------------------------------------

int Kry_DlgDesignerData::OnEraseBkgnd(ui::DeviceContext& dc) {
    ui::Window* dialog = getDlgPtr();
    if (!dialog) return 0;
    // The fill comes before the picture so that it shows where the mask leaves the picture out. In
    // run mode the background is left alone and just the picture is drawn.
    if (designMode) dc.fillRect(dialog->clientRect(), ui::systemColor(ui::SystemColor::buttonFace));
    if (!picture.isNull()) dc.drawBitmap(picture, {0, 0}, &pictureMask);
    return 0;
}

void Kry_DlgDesignerData::OnPaint(ui::DeviceContext& dc) {
    if (surface) surface->paint(dc);
}

int Kry_DlgDesignerData::OnSetCursor(ui::Point point, uint32_t /*message*/) {
    return surface ? surface->setCursor(point) : 0;
}

void Kry_DlgDesignerData::OnLButtonDown(ui::Modifiers flags, ui::Point point) {
    // A drag or selection starts here, so this handler also asks for initialize; the ones that
    // follow the mouse afterwards need the surface alone.
    if (surface && initialized) surface->onLButtonDown(point, flags, true);
}

void Kry_DlgDesignerData::OnMouseMove(ui::Point point) {
    if (surface) surface->onMouseMove(point);
}

void Kry_DlgDesignerData::OnLButtonUp(ui::Point point) {
    if (surface) surface->onLButtonUp(point);
}

// False without a surface, so a live dialog can ask this at any time and then treat the key or
// event as its own.
bool Kry_DlgDesignerData::cancelDrag() { return surface && surface->cancelDrag(); }

bool Kry_DlgDesignerData::isDragging() const { return surface && surface->isDragging(); }
