/*
 * Draws picture buttons by taking over the paint routine of the class "Button" and looking up each
 * painted window in a table keyed by window serial. attachTo enters the object there, and forget
 * takes it out on destruction or before a move to another button. Windows not in the table go to
 * the routine that was installed before. The object holds only a handle, so methods that touch the
 * window ask button() each time and cope with null. The look switches are merely stored, and paint
 * reads them at the next drawing.
 */
#include "keldra/widgets/button_st.h"

#include <algorithm>

#include "ui/controls.h"
#include "ui/paint.h"
#include "ui/resources.h"

#include <map>

namespace {

// Attached buttons by window serial. The look for "Button" asks here first.
std::map<uint64_t, const CButtonST*>& attached() {
    // The table does not own the objects, so each must leave it through forget before it dies.
    static std::map<uint64_t, const CButtonST*> table;
    return table;
}

// Null until installLook stores a routine; paintButtonST then draws nothing for a button that is
// not attached.
ui::PaintRoutine& replacedLook() {
    static ui::PaintRoutine routine = nullptr;
    return routine;
}

void paintButtonST(ui::DeviceContext& dc, const ui::Window& window) {
    auto it = attached().find(window.handle().serial());
    if (it != attached().end()) {
        it->second->paint(dc);
        return;
    }
    if (ui::PaintRoutine other = replacedLook()) other(dc, window);
}

// Installed on first use, after the window layer has set up its looks, and
// again should another look module have replaced it since.
void installLook() {
    ui::PaintRoutine current = ui::paintRoutine("Button");
    // Without this test the routine would be saved as its own predecessor, and painting an
    // unattached button would call itself without end.
    if (current == &paintButtonST) return;
    replacedLook() = current;
    ui::setPaintRoutine("Button", &paintButtonST);
}

// The weighted brightness is halved and raised by 128, so tones run from 128 to 255: black gives
// 128, pure red 128 + 76 / 2 = 166, white 255. Alpha is kept, and the copy has the picture's size,
// so the same mask fits.
ui::Bitmap greyed(const ui::Bitmap& picture) {
    ui::Bitmap out = picture;
    for (uint32_t& p : out.pixels()) {
        ui::Color c = ui::Color::fromArgb(p);
        // Light grey tones keep the picture readable on the button face.
        uint8_t y = uint8_t(128 + (c.r * 30 + c.g * 59 + c.b * 11) / 100 / 2);
        p = ui::Color{y, y, y, c.a}.argb();
    }
    return out;
}

}  // namespace

CButtonST::CButtonST() = default;

CButtonST::~CButtonST() {
    forget();
    dropTooltip();
}

void CButtonST::forget() {
    // Another object may have been attached to the same button since.
    auto it = attached().find(button_.serial());
    if (it != attached().end() && it->second == this) attached().erase(it);
}

void CButtonST::paint(ui::DeviceContext& dc) const {
    ui::Button* b = button();
    if (!b) return;
    ui::Rect r = b->clientRect();
    // A push button is down only while pressed; a check button also stays down while checked.
    bool down = b->isPressed() || (!b->isPushButton() && b->check() == ui::CheckState::checked);
    ui::Color face = ui::systemColor(ui::SystemColor::buttonFace);
    if (down && pressedOffset_ != 0) {
        // The sum is made as an int and clamped before narrowing: 250 + 20 gives 255, where a byte
        // would wrap to 14. A negative offset darkens the face and stops at 0.
        auto lighter = [&](uint8_t c) { return uint8_t(std::clamp(int(c) + pressedOffset_, 0, 255)); };
        face = ui::Color{lighter(face.r), lighter(face.g), lighter(face.b), face.a};
    }
    dc.fillRect(r, face);
    if (border_ && (!flat_ || down)) {
        if (down)
            dc.draw3dRect(r, ui::systemColor(ui::SystemColor::buttonShadow), ui::systemColor(ui::SystemColor::buttonHighlight));
        else
            dc.draw3dRect(r, ui::systemColor(ui::SystemColor::buttonHighlight),
                          ui::systemColor(ui::SystemColor::buttonDarkShadow));
    }
    bool enabled = b->isEnabled();
    const ui::Bitmap* picture = nullptr;
    const ui::Mask* mask = nullptr;
    // The icon goes before the bitmap when the button has both, which is why setBitmap clears the
    // icon.
    if (!b->icon().isNull()) {
        picture = &b->icon().image;
        mask = &b->icon().mask;
    } else if (!b->bitmap().isNull()) {
        picture = &b->bitmap();
        mask = &b->bitmapMask();
    }
    // A button with a picture and a caption shows both.
    const bool grey = picture && !enabled && !coloredDisabled_;
    // Lives to the end of the function because `shown` may point to it.
    const ui::Bitmap greyPicture = grey ? greyed(*picture) : ui::Bitmap();
    const ui::Bitmap* shown = grey ? &greyPicture : picture;
    if (pictureAbove_ && shown && !shown->isNull() && !b->text().empty()) {
        // Picture and caption stacked, the pair centred.
        constexpr int kGap = 2;
        const ui::Rect inner = r.inflate(-3, -3);
        const int textHeight = ui::DeviceContext::wrappedTextHeight(b->text(), b->font(), inner.width());
        const int height = shown->height() + kGap + textHeight;
        // With an inner area 60 high from y = 3, a picture of 32 and a text of 14, the pair is 48
        // high and starts at 9, the text at 43. A pair taller than the area starts at its top, so
        // only the bottom runs short of room.
        const int top = inner.top + std::max(0, (inner.height() - height) / 2);
        dc.drawBitmap(*shown, {inner.left + (inner.width() - shown->width()) / 2, top}, mask);
        const ui::Rect below{inner.left, top + shown->height() + kGap, inner.right, inner.bottom};
        dc.drawWrappedText(below, b->text(), b->font(),
                           ui::systemColor(enabled ? ui::SystemColor::buttonText : ui::SystemColor::grayText),
                           ui::TextAlign::center);
    } else {
        ui::drawButtonContent(dc, r, shown, mask, b->text(), b->font(), enabled);
    }
    // Drawn last, so that the picture and caption do not cover the focus rectangle.
    if (b->hasFocus())
        dc.frameRect(flatFocus_ ? r : r.inflate(-3, -3), ui::systemColor(ui::SystemColor::windowFrame));
}

bool CButtonST::attachTo(ui::Window* dialog, int controlId, uint64_t kind) {
    if (!dialog || !dialog->isLive()) return false;
    // The new button is checked before anything is given up, so a failed call keeps the earlier
    // attachment and its tooltip.
    auto* b = dynamic_cast<ui::Button*>(dialog->findDescendant(controlId));
    if (!b || !(b->isPushButton() || b->isCheckKind())) return false;
    dropTooltip();
    // Must come before button_ changes, since forget finds the old table entry by that handle's
    // serial.
    forget();
    button_ = b->handle();
    installLook();
    // If another object was attached to this button, the entry now passes to this one, and the
    // other's forget will leave it alone.
    attached()[button_.serial()] = this;
    b->modifyStyle(ui::style::button::kindMask | ui::style::button::bitmap, kind | ui::style::button::icon);
    // Applies a flat switch that was set before attaching or kept from an earlier button.
    b->modifyStyle(flat_ ? 0 : ui::style::button::flat, flat_ ? ui::style::button::flat : 0);
    return true;
}

bool CButtonST::attach(ui::Window* dialog, int controlId) {
    // This lookup only reads the default state. When it finds nothing, attachTo repeats the search
    // and answers false.
    auto* b = dialog && dialog->isLive() ? dynamic_cast<ui::Button*>(dialog->findDescendant(controlId)) : nullptr;
    // A default push button stays the default one.
    uint64_t kind = b && b->isDefault() ? ui::style::button::defPushButton : ui::style::button::pushButton;
    return attachTo(dialog, controlId, kind);
}

bool CButtonST::CreateImageCheck(ui::Window* dialog, int controlId, int iconId) {
    if (!attachTo(dialog, controlId, ui::style::button::autoCheckBox)) return false;
    button()->modifyStyle(0, ui::style::button::pushLike);
    // The result of setIcon is not passed on: true means attached, even if the icon was not found.
    setIcon(iconId);
    return true;
}

bool CButtonST::isAttached() const { return button() != nullptr; }

ui::Button* CButtonST::button() const { return dynamic_cast<ui::Button*>(button_.get()); }

void CButtonST::setFlat(bool flat, bool /*repaint*/) {
    flat_ = flat;
    if (ui::Button* b = button())
        b->modifyStyle(flat ? 0 : ui::style::button::flat, flat ? ui::style::button::flat : 0);
}

void CButtonST::setFlatFocus(bool drawFlatFocus, bool /*repaint*/) { flatFocus_ = drawFlatFocus; }

void CButtonST::setDrawBorder(bool drawBorder, bool /*repaint*/) { border_ = drawBorder; }

void CButtonST::setColoredDisabled(bool colored) { coloredDisabled_ = colored; }

// Button and icon are both checked first, so a failure leaves style, picture and iconId_ as they
// were.
bool CButtonST::setIcon(int iconId) {
    ui::Button* b = button();
    ui::Icon icon;
    if (!b || !ui::loadIconResource(iconId, icon)) return false;
    b->modifyStyle(ui::style::button::bitmap, ui::style::button::icon);
    b->setIcon(icon);
    iconId_ = iconId;
    return true;
}

bool CButtonST::setBitmap(const ui::Bitmap& bitmap, ui::Color transparent) {
    ui::Button* b = button();
    if (!b || bitmap.isNull()) return false;
    b->modifyStyle(ui::style::button::icon, ui::style::button::bitmap);
    // paint would otherwise go on showing the old icon instead of the bitmap.
    b->setIcon({});
    b->setBitmap(bitmap, transparent);
    transparent_ = transparent;
    return true;
}

bool CButtonST::setTooltipText(const Kry_String& text) {
    ui::Button* b = button();
    if (!b) return false;
    if (text.isEmpty()) {
        dropTooltip();
        return true;
    }
    // The tooltip window can end with its dialog while this object lives on; a new one is then
    // made.
    if (!tooltip_ || !tooltip_->isLive()) {
        tooltip_ = std::make_unique<ui::ToolTip>();
        // A hidden top-level window owned by the dialog, as tooltips are:
        // not a child, so the dialog's layout never sees it.
        if (!tooltip_->create(b->topLevel(), 0, "", {}, 0)) {
            tooltip_.reset();
            return false;
        }
    }
    // Takes out the button's earlier entry, so that the new text replaces the old one.
    tooltip_->removeTool(*b);
    tooltip_->addTool(*b, text.str());
    return true;
}

Kry_String CButtonST::tooltipText() const {
    ui::Button* b = button();
    if (!b || !tooltip_ || !tooltip_->isLive()) return "";
    return Kry_String(tooltip_->toolText(*b));
}

bool CButtonST::hasTooltip() const { return !tooltipText().isEmpty(); }

// Reads as unchecked when no button is attached or it has gone.
bool CButtonST::isChecked() const {
    ui::Button* b = button();
    return b && b->check() == ui::CheckState::checked;
}

void CButtonST::setChecked(bool checked) {
    if (ui::Button* b = button()) b->setCheck(checked ? ui::CheckState::checked : ui::CheckState::unchecked);
}

void CButtonST::enable(bool enabled) {
    if (ui::Button* b = button()) b->setEnabled(enabled);
}

void CButtonST::dropTooltip() {
    // The window may already have ended with the dialog; only a live one is destroyed, and the
    // object is released either way.
    if (tooltip_ && tooltip_->isLive()) tooltip_->destroy();
    tooltip_.reset();
}
