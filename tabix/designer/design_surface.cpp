/*
 * Creates the child windows of a page template and lets the user select, move and resize them with
 * the mouse. A CControlRect ties a rectangle to a window through a handle and keeps the rectangle
 * when the window is gone. The DesignSurface works on pointers to such rectangles: a button press
 * picks the mode and records the starting rectangles, mouse moves recompute from those, and
 * release or cancel ends the drag. During a drag the dialog holds the mouse capture.
 */
#include "tabix/designer/design_surface.h"

#include <algorithm>
#include <memory>

#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/paint.h"

namespace {

// Child windows of a template. In design mode they let the mouse through to
// the dialog, which hands every click to the design surface.
template <class Base>
class TemplateChild : public Base {
public:
    explicit TemplateChild(bool passMouse) : passMouse_(passMouse) {}
    bool hitTransparent() const override { return passMouse_ || Base::hitTransparent(); }

private:
    bool passMouse_;
};

// Plain left- or right-aligned text leaves the picture visible behind it.
class TemplateStatic : public TemplateChild<ui::Static> {
public:
    using TemplateChild<ui::Static>::TemplateChild;

protected:
    // Returning true reports the background as handled although nothing was painted, which is what
    // keeps the picture behind visible. Other kinds, such as centred text, get the normal erase.
    bool onEraseBackground(ui::DeviceContext& dc) override {
        if (kind() == ui::style::stat::left || kind() == ui::style::stat::right) return true;
        return ui::Static::onEraseBackground(dc);
    }
};

using TemplateButton = TemplateChild<ui::Button>;
using TemplateEdit = TemplateChild<ui::Edit>;
using TemplateCombo = TemplateChild<ui::ComboBox>;

// A rubber band may be pulled in any direction: from (50, 40) to (10, 15) gives left 10, top 15,
// right 50, bottom 40.
ui::Rect normalized(ui::Point a, ui::Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

// --- CControlRect -------------------------------------------------------------------

bool CControlRect::create(ui::Window* dialog, WindowKind kind, int resourceId, const Kry_String& text,
                          const ui::Rect& rect, bool designMode) {
    namespace st = ui::style;
    // Checked before anything is stored, so a refused call leaves the old rectangle and handle as
    // they were.
    if (!dialog || !dialog->isLive()) return false;
    rect_ = rect;
    const uint64_t common = st::child | st::visible;
    ui::Window* w = nullptr;
    const std::string& t = text.str();
    // The dialog takes ownership of the new child in each case; w is just a borrowed pointer for
    // the steps below.
    switch (kind) {
    case WindowKind::staticText:
        w = dialog->addChild(std::make_unique<TemplateStatic>(designMode), resourceId, t, rect,
                             common | st::stat::left);
        break;
    case WindowKind::groupBox:
        w = dialog->addChild(std::make_unique<TemplateButton>(designMode), resourceId, t, rect,
                             common | st::button::groupBox);
        break;
    case WindowKind::edit:
        w = dialog->addChild(std::make_unique<TemplateEdit>(designMode), resourceId, t, rect,
                             common | st::tabStop | st::clientEdge | st::edit::autoHScroll);
        break;
    case WindowKind::multiLineEdit:
        w = dialog->addChild(std::make_unique<TemplateEdit>(designMode), resourceId, t, rect,
                             common | st::tabStop | st::clientEdge | st::vscroll | st::edit::multiLine |
                                 st::edit::autoVScroll);
        break;
    case WindowKind::pushButton:
    case WindowKind::checkBox:  // becomes a check box when its value is set
        w = dialog->addChild(std::make_unique<TemplateButton>(designMode), resourceId, t, rect,
                             common | st::tabStop | st::button::pushButton);
        break;
    case WindowKind::flexButton:
        w = dialog->addChild(std::make_unique<TemplateButton>(designMode), resourceId, t, rect,
                             common | st::tabStop | st::button::autoCheckBox | st::button::pushLike |
                                 st::button::icon);
        break;
    case WindowKind::dropDown:
        w = dialog->addChild(std::make_unique<TemplateCombo>(designMode), resourceId, t, rect,
                             common | st::tabStop | st::vscroll | st::combo::dropDown | st::combo::autoHScroll);
        break;
    case WindowKind::dropDownList:
    case WindowKind::fixedList:
        w = dialog->addChild(std::make_unique<TemplateCombo>(designMode), resourceId, t, rect,
                             common | st::tabStop | st::vscroll | st::combo::dropDownList);
        break;
    }
    if (!w) return false;
    w->setFont(dialog->font());
    // A combo box closes to one line; in the designer it keeps the size the
    // template gives, so that what is saved is what was drawn.
    if (designMode && dynamic_cast<ui::ComboBox*>(w)) w->setRect(rect);
    window_ = w->handle();
    return true;
}

// The rectangle is read back before the window goes, so rect() still answers the last position and
// a later create can use it. The id is not kept: resourceId() is 0 afterwards.
void CControlRect::destroyWindow() {
    if (ui::Window* w = window_.get()) {
        rect_ = w->rect();
        w->destroy();
    }
    window_ = {};
}

int CControlRect::resourceId() const {
    ui::Window* w = window_.get();
    return w ? w->id() : 0;
}

// A live window is the authority on its position; the stored copy serves while there is none.
ui::Rect CControlRect::rect() const {
    ui::Window* w = window_.get();
    return w ? w->rect() : rect_;
}

void CControlRect::setRect(const ui::Rect& rect) {
    rect_ = rect;
    if (ui::Window* w = window_.get()) w->setRect(rect);
}

// Handles lie outside the rectangle, touching its edges, so they don't cover the control. The
// middle ones are centred: with left 10, width 40 and a handle size of 6, cx is 10 + 20 - 3 = 27.
ui::Rect CControlRect::handleRect(RectHit handle) const {
    const ui::Rect r = rect();
    const int s = kHandleSize;
    const int cx = r.left + r.width() / 2 - s / 2, cy = r.top + r.height() / 2 - s / 2;
    switch (handle) {
    case RectHit::topLeft: return ui::Rect::fromSize(r.left - s, r.top - s, s, s);
    case RectHit::top: return ui::Rect::fromSize(cx, r.top - s, s, s);
    case RectHit::topRight: return ui::Rect::fromSize(r.right, r.top - s, s, s);
    case RectHit::right: return ui::Rect::fromSize(r.right, cy, s, s);
    case RectHit::bottomRight: return ui::Rect::fromSize(r.right, r.bottom, s, s);
    case RectHit::bottom: return ui::Rect::fromSize(cx, r.bottom, s, s);
    case RectHit::bottomLeft: return ui::Rect::fromSize(r.left - s, r.bottom, s, s);
    case RectHit::left: return ui::Rect::fromSize(r.left - s, cy, s, s);
    default: return {};
    }
}

// Handles count for a selected rectangle alone and are tried before the body, since the one-pixel
// frame around the body overlaps them.
RectHit CControlRect::hitTest(ui::Point point) const {
    if (selected) {
        for (RectHit h : {RectHit::topLeft, RectHit::top, RectHit::topRight, RectHit::right, RectHit::bottomRight,
                          RectHit::bottom, RectHit::bottomLeft, RectHit::left})
            if (handleRect(h).contains(point)) return h;
    }
    // The body with its one-pixel frame.
    return rect().inflate(1, 1).contains(point) ? RectHit::body : RectHit::none;
}

void CControlRect::drawFrame(ui::DeviceContext& dc) const {
    const ui::Color black = ui::Color::fromRgb(0x000000);
    dc.frameRect(rect().inflate(1, 1), black);
    for (RectHit h : {RectHit::topLeft, RectHit::top, RectHit::topRight, RectHit::right, RectHit::bottomRight,
                      RectHit::bottom, RectHit::bottomLeft, RectHit::left})
        dc.fillRect(handleRect(h), black);
}

// --- DesignSurface ------------------------------------------------------------------------

DesignSurface::DesignSurface(ui::Window* dialog) : dialog_(dialog ? dialog->handle() : ui::WindowHandle{}) {}

// Null and duplicates are ignored. The order of adding matters: hit tests take the first match.
// The surface keeps the bare pointer, so a rectangle must be removed before it is destroyed.
void DesignSurface::add(CControlRect* rect) {
    if (rect && std::find(rects_.begin(), rects_.end(), rect) == rects_.end()) rects_.push_back(rect);
}

// Drops the pointer from the drag, the selection and the list. A drag that includes it ends first,
// leaving the other controls where they were dragged to; the whole selection is cleared, not just
// this entry.
void DesignSurface::remove(CControlRect* rect) {
    if (std::find(moving_.begin(), moving_.end(), rect) != moving_.end()) endDrag();
    clearSelection();
    rects_.erase(std::remove(rects_.begin(), rects_.end(), rect), rects_.end());
}

// The flag in the rectangle and the list here must change together: hit tests and the cursor read
// the flag, while painting and isSelected read the list.
void DesignSurface::clearSelection() {
    for (CControlRect* r : selected_) r->selected = false;
    selected_.clear();
}

void DesignSurface::select(CControlRect* rect) {
    if (!rect || isSelected(rect)) return;
    rect->selected = true;
    selected_.push_back(rect);
}

void DesignSurface::toggle(CControlRect* rect) {
    if (!rect) return;
    if (isSelected(rect)) {
        rect->selected = false;
        selected_.erase(std::remove(selected_.begin(), selected_.end(), rect), selected_.end());
    } else {
        select(rect);
    }
}

bool DesignSurface::isSelected(const CControlRect* rect) const {
    return std::find(selected_.begin(), selected_.end(), rect) != selected_.end();
}

// Ids come in the order of selection, not of adding; a rectangle without a window contributes 0.
AcArray<int> DesignSurface::selectedIds() const {
    AcArray<int> ids;
    for (const CControlRect* r : selected_) ids.append(r->resourceId());
    return ids;
}

void DesignSurface::onLButtonDown(ui::Point point, ui::Modifiers modifiers, bool rubberBandAllowed) {
    // A press during a drag, for instance after a lost release, finishes the old drag where it
    // stands rather than undoing it.
    if (isDragging()) endDrag();
    CControlRect* hit = nullptr;
    RectHit where = RectHit::none;
    for (CControlRect* r : rects_) {
        where = r->hitTest(point);
        if (where != RectHit::none) {
            hit = r;
            break;
        }
    }
    if (!hit) {
        // With Shift or Ctrl held, a click on empty ground keeps the selection and starts no band.
        if (modifiers.shift || modifiers.ctrl) return;
        clearSelection();
        if (rubberBandAllowed) mode_ = Mode::band;
    } else if (modifiers.ctrl) {
        toggle(hit);
        return;
    } else if (modifiers.shift) {
        select(hit);
        return;
    } else {
        // Pressing on a control that is already selected keeps the others selected, so the group
        // can be moved together.
        if (!isSelected(hit)) clearSelection();
        select(hit);
        if (where == RectHit::body) {
            mode_ = Mode::move;
            moving_ = selected_;
        } else {
            mode_ = Mode::resize;
            handle_ = where;
            // Resizing affects the control whose handle was hit, even when several are selected.
            moving_ = {hit};
        }
    }
    // before_ runs parallel to moving_: entry k is the starting rectangle of moving_[k]. For a
    // band both stay empty.
    before_.clear();
    for (CControlRect* r : moving_) before_.push_back(r->rect());
    start_ = current_ = point;
    if (mode_ != Mode::none)
        if (ui::Window* d = dialog_.get()) ui::desktop().setCapture(d);
}

void DesignSurface::onMouseMove(ui::Point point) {
    if (!isDragging()) return;
    current_ = point;
    applyDrag(point);
}

void DesignSurface::onLButtonUp(ui::Point point) {
    if (!isDragging()) return;
    current_ = point;
    if (mode_ == Mode::band) {
        const ui::Rect band = normalized(start_, point);
        for (CControlRect* r : rects_) {
            ui::Rect c = r->rect();
            // A control must lie wholly inside the band, edges included. With a band from 10 to 50
            // across, one from 10 to 50 is taken and one from 12 to 51 is not.
            if (c.left >= band.left && c.top >= band.top && c.right <= band.right && c.bottom <= band.bottom) select(r);
        }
    } else {
        applyDrag(point);
    }
    endDrag();
}

// Puts the moved or resized controls back to their starting rectangles; a cancelled band selects
// nothing. The result tells the caller whether there was a drag to cancel.
bool DesignSurface::cancelDrag() {
    if (!isDragging()) return false;
    for (size_t k = 0; k < moving_.size() && k < before_.size(); ++k) moving_[k]->setRect(before_[k]);
    endDrag();
    return true;
}

bool DesignSurface::rubberBand(ui::Rect& band) const {
    if (mode_ != Mode::band) return false;
    band = normalized(start_, current_);
    return true;
}

// Works from the starting rectangles and the total distance, not from the last step, so repeated
// calls with the same point change nothing and no error adds up.
void DesignSurface::applyDrag(ui::Point point) {
    const int dx = point.x - start_.x, dy = point.y - start_.y;
    if (mode_ == Mode::move) {
        for (size_t k = 0; k < moving_.size(); ++k) moving_[k]->setRect(before_[k].offset(dx, dy));
    } else if (mode_ == Mode::resize && !moving_.empty()) {
        // A corner handle sets two of the four flags and so moves two edges. For left 10, right 50
        // and dx 60, the left edge stops at min(70, 49) = 49.
        ui::Rect r = before_[0];
        const bool left = handle_ == RectHit::topLeft || handle_ == RectHit::left || handle_ == RectHit::bottomLeft;
        const bool right =
            handle_ == RectHit::topRight || handle_ == RectHit::right || handle_ == RectHit::bottomRight;
        const bool top = handle_ == RectHit::topLeft || handle_ == RectHit::top || handle_ == RectHit::topRight;
        const bool bottom =
            handle_ == RectHit::bottomLeft || handle_ == RectHit::bottom || handle_ == RectHit::bottomRight;
        // An edge stops one pixel before the opposite one: a control never
        // turns inside out.
        if (left) r.left = std::min(r.left + dx, r.right - 1);
        if (right) r.right = std::max(r.right + dx, r.left + 1);
        if (top) r.top = std::min(r.top + dy, r.bottom - 1);
        if (bottom) r.bottom = std::max(r.bottom + dy, r.top + 1);
        moving_[0]->setRect(r);
    }
}

// Capture is released only if the dialog still holds it, so another window that has taken it since
// keeps it.
void DesignSurface::endDrag() {
    mode_ = Mode::none;
    handle_ = RectHit::none;
    moving_.clear();
    before_.clear();
    ui::Window* d = dialog_.get();
    if (d && ui::desktop().capture() == d) ui::desktop().releaseCapture();
}

void DesignSurface::paint(ui::DeviceContext& dc) const {
    for (const CControlRect* r : selected_) r->drawFrame(dc);
    ui::Rect band;
    if (rubberBand(band)) dc.frameRect(band, ui::Color::fromRgb(0x404040));
}

int DesignSurface::setCursor(ui::Point point) const {
    for (const CControlRect* r : rects_) {
        RectHit h = r->hitTest(point);
        // The body of an unselected control is passed over, and the search goes on to later
        // rectangles, so a selected one beneath it can still set the cursor.
        if (h == RectHit::none || (h == RectHit::body && !r->selected)) continue;
        ui::Cursor c = ui::Cursor::sizeAll;
        switch (h) {
        case RectHit::left:
        case RectHit::right: c = ui::Cursor::sizeWE; break;
        case RectHit::top:
        case RectHit::bottom: c = ui::Cursor::sizeNS; break;
        case RectHit::topLeft:
        case RectHit::topRight:
        case RectHit::bottomLeft:
        case RectHit::bottomRight: c = ui::Cursor::cross; break;
        default: break;
        }
        ui::desktop().setCursor(c);
        return 1;
    }
    // Zero means no cursor was set and the caller may choose its own.
    return 0;
}
