// CButtonST: the icon and bitmap buttons of the dialogs.
//
// The object is attached to a push button that a dialog template made and
// from then on sets that button up: its picture, the look switches and a
// tooltip. It does not own the window; it owns the tooltip window it makes,
// which lives as long as the object or the dialog, whichever ends first.
//
// Look switches (flat, flat focus rectangle, border, coloured disabled
// image) are kept here. Attaching installs a look for the class "Button"
// that draws attached buttons by these switches and leaves every other
// button to the look it replaced (see paintButtonST).
#pragma once

#include "keldra/kry_string.h"
#include "ui/bitmap.h"
#include "ui/window.h"

#include <memory>

namespace ui {
class Button;
class DeviceContext;
class ToolTip;
}

class CButtonST {
public:
    CButtonST();
    ~CButtonST();
    CButtonST(const CButtonST&) = delete;
    CButtonST& operator=(const CButtonST&) = delete;

    // --- Attaching ---------------------------------------------------------
    // Attaches to the push button `controlId` of `dialog` (found anywhere
    // below it) and makes it a picture button. False, and nothing attached,
    // when there is no such push button. Attaching again moves the object to
    // the new button (its tooltip is dropped).
    bool attach(ui::Window* dialog, int controlId);
    // The check-button variant: attaches like `attach` and makes the button a
    // push-like automatic check box showing icon `iconId` of the resources.
    bool CreateImageCheck(ui::Window* dialog, int controlId, int iconId);
    bool isAttached() const;
    // The attached button, null when none or when it is gone.
    ui::Button* button() const;

    // --- Look --------------------------------------------------------------
    // `repaint` is accepted for the callers' sake; the window is drawn from
    // its state whenever it is painted.
    void setFlat(bool flat, bool repaint = true);
    bool isFlat() const { return flat_; }
    void setFlatFocus(bool drawFlatFocus, bool repaint = false);
    bool drawsFlatFocus() const { return flatFocus_; }
    void setDrawBorder(bool drawBorder, bool repaint = true);
    bool drawsBorder() const { return border_; }
    void setColoredDisabled(bool colored);
    bool drawsColoredDisabled() const { return coloredDisabled_; }
    // A button with a picture and a caption shows the picture centred above
    // the caption (the caption's lines broken at words) instead of beside it.
    void setPictureAbove(bool above) { pictureAbove_ = above; }
    bool drawsPictureAbove() const { return pictureAbove_; }
    // While pressed or checked the face is lighter by `offset` in each of red,
    // green and blue (clamped at 255); 0 keeps the plain face.
    void setPressedColorOffset(int offset) { pressedOffset_ = offset; }
    int pressedColorOffset() const { return pressedOffset_; }

    // --- Pictures ------------------------------------------------------------
    // The icon resource `iconId` through the resource search order; false
    // when there is none (the button keeps what it had).
    bool setIcon(int iconId);
    // A bitmap whose pixels of `transparent` are left out.
    bool setBitmap(const ui::Bitmap& bitmap, ui::Color transparent);
    int iconId() const { return iconId_; }
    ui::Color transparentColor() const { return transparent_; }

    // --- Tooltip -------------------------------------------------------------
    // An empty text removes the tooltip.
    bool setTooltipText(const Kry_String& text);
    // "" when the button has no tooltip.
    Kry_String tooltipText() const;
    bool hasTooltip() const;

    // --- State ---------------------------------------------------------------
    // The check state of a CreateImageCheck button.
    bool isChecked() const;
    void setChecked(bool checked);
    void enable(bool enabled);

    // How an attached button is drawn: face; a raised (pressed: sunken)
    // border unless switched off, and for the flat look only while pressed
    // or checked; the picture centred, in grey when disabled unless the
    // coloured disabled image is on; the focus rectangle inside the border,
    // or along the edge with the flat focus rectangle.
    void paint(ui::DeviceContext& dc) const;

private:
    bool attachTo(ui::Window* dialog, int controlId, uint64_t kind);
    void dropTooltip();
    void forget();

    ui::WindowHandle button_;
    std::unique_ptr<ui::ToolTip> tooltip_;
    bool flat_ = true;
    bool flatFocus_ = true;
    bool border_ = true;
    bool coloredDisabled_ = false;
    bool pictureAbove_ = false;
    int pressedOffset_ = 0;
    int iconId_ = 0;
    ui::Color transparent_{};
};
