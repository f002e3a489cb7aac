/*
 * Implements one button class whose behaviour depends on the kind held in its style bits: push
 * button, check box, radio button or group box. Mouse and keyboard input both arm pressed_ on the
 * way down and end in click() on release, which updates the check state and then notifies the
 * parent. Losing the focus disarms the button, so a press counts only if it is completed there.
 */
#include <vector>

#include "ui/controls.h"
#include "ui/desktop.h"

namespace ui {

Button::Button() : Window("Button") {}

bool Button::isPushButton() const {
    return (kind() == style::button::pushButton || kind() == style::button::defPushButton);
}

bool Button::isCheckKind() const {
    uint64_t k = kind();
    return k == style::button::checkBox || k == style::button::autoCheckBox || k == style::button::threeState ||
           k == style::button::autoThreeState;
}

bool Button::isRadio() const {
    return kind() == style::button::radioButton || kind() == style::button::autoRadioButton;
}

void Button::setDefault(bool isDefault) {
    if (!isPushButton()) return;
    // Only the kind bits are replaced; the other style bits stay.
    modifyStyle(style::button::kindMask, isDefault ? style::button::defPushButton : style::button::pushButton);
}

// Sets this button alone, so checking a radio button here does not clear the others in its group.
// With Notify::yes the parent is told even if the state did not change.
void Button::setCheck(CheckState state, Notify notify) {
    bool threeStates = kind() == style::button::threeState || kind() == style::button::autoThreeState;
    // A two-state box shows the third state as checked.
    if (state == CheckState::indeterminate && !threeStates) state = CheckState::checked;
    check_ = state;
    if (notify == Notify::yes) notifyParent(notify::buttonClicked);
}

void Button::setBitmap(const Bitmap& bitmap, Color transparent) {
    bitmap_ = bitmap;
    bitmapMask_ = makeMask(bitmap, transparent);
}

namespace {
// The buttons of the group `button` belongs to: from the nearest sibling
// at or before it with style::group up to the next one.
std::vector<Button*> groupOf(Button& button) {
    std::vector<Button*> out;
    Window* parent = button.parent();
    if (!parent) return out;
    const auto& kids = parent->children();
    size_t at = 0;
    while (at < kids.size() && kids[at] != &button) ++at;
    // Without a group style at or before the button, the group starts at the first child.
    size_t start = at;
    while (start > 0 && !kids[start]->hasStyle(style::group)) --start;
    for (size_t i = start; i < kids.size(); ++i) {
        // The starting window has the group style itself, so it must not end the walk. With A and
        // D marked in A, B, C, D, the group of C is A, B, C.
        if (i > start && kids[i]->hasStyle(style::group)) break;
        if (auto* b = dynamic_cast<Button*>(kids[i])) out.push_back(b);
    }
    return out;
}
}  // namespace

void Button::click() {
    if (!isLive() || !isEnabled()) return;
    switch (kind()) {
    case style::button::autoCheckBox:
        // An indeterminate box becomes unchecked here, as only unchecked leads to checked.
        check_ = check_ == CheckState::unchecked ? CheckState::checked : CheckState::unchecked;
        break;
    case style::button::autoThreeState:
        check_ = check_ == CheckState::unchecked ? CheckState::checked
                 : check_ == CheckState::checked ? CheckState::indeterminate
                                                 : CheckState::unchecked;
        break;
    case style::button::autoRadioButton:
        // Siblings are changed directly and send no notification; the parent hears only of the
        // button clicked.
        for (Button* b : groupOf(*this))
            if (b != this && b->isRadio()) b->check_ = CheckState::unchecked;
        check_ = CheckState::checked;
        break;
    default: break;
    }
    // Comes last, so the parent's handler sees the new state. Kinds without automatic behaviour
    // arrive here with their check state unchanged.
    notifyParent(notify::buttonClicked);
}

bool Button::acceptsFocus() const { return kind() != style::button::groupBox; }

unsigned Button::dialogKeys() const { return wantNone; }

void Button::onMouseDown(MouseButton button, Point, Modifiers) {
    if (button != MouseButton::left || kind() == style::button::groupBox) return;
    WindowHandle self = handle();
    // The focus moves first, so the old control's lost-focus notification
    // comes before anything this click does.
    setFocus();
    // Handlers run by the focus change may have destroyed this button, so the handle is tested
    // before any member is touched.
    if (!self.isWindow()) return;
    pressed_ = true;
    desktop().setCapture(this);
}

void Button::onMouseUp(MouseButton button, Point p, Modifiers) {
    if (button != MouseButton::left || !pressed_) return;
    pressed_ = false;
    desktop().releaseCapture();
    // Releasing outside the button cancels the click.
    if (clientRect().contains(p)) click();
}

void Button::onDoubleClick(MouseButton button, Point p, Modifiers m) {
    if (button == MouseButton::left && (isRadio() || hasStyle(style::button::notify))) {
        // Returns without arming pressed_, so the release that follows does not click again. Other
        // buttons treat the second press as an ordinary one.
        notifyParent(notify::buttonDoubleClicked);
        return;
    }
    onMouseDown(button, p, m);
}

void Button::onKeyDown(Key key, Modifiers) {
    if (key == Key::space) pressed_ = true;
}

void Button::onKeyUp(Key key, Modifiers) {
    if (key != Key::space || !pressed_) return;
    pressed_ = false;
    click();
}

bool Button::onEraseBackground(DeviceContext& dc) {
    if (kind() == style::button::groupBox) return true;
    return Window::onEraseBackground(dc);
}

void Button::onSetFocus(Window*) {
    if (hasStyle(style::button::notify)) notifyParent(notify::buttonSetFocus);
}

void Button::onKillFocus(Window*) {
    // A space key released after the focus has moved away must not click.
    pressed_ = false;
    if (hasStyle(style::button::notify)) notifyParent(notify::buttonKillFocus);
}

}  // namespace ui
