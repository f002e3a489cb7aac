// CControlRect and DesignSurface: the drawn controls of a live template and
// the designer's selection, moving and sizing on top of them.
//
// The child windows of a design-mode template let the mouse pass through to
// the dialog, so that every click on a control reaches the surface. A drag
// runs from OnLButtonDown to OnLButtonUp with the mouse captured by the
// dialog; Escape (cancelDrag) puts everything back.
#pragma once

#include <vector>

#include "platform/cad/acarray.h"
#include "tabix/designer/control_type.h"
#include "ui/geometry.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace ui {
class DeviceContext;
}

// Where a point lies on a control rectangle.
enum class RectHit {
    none,
    topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left,  // the eight handles
    body,
};

class CControlRect {
public:
    static constexpr int kHandleSize = 5;

    // Creates the child window of `kind` on `dialog` at `rect` (client
    // pixels). `designMode` lets the mouse through to the dialog.
    bool create(ui::Window* dialog, WindowKind kind, int resourceId, const Kry_String& text, const ui::Rect& rect,
                bool designMode);
    void destroyWindow();
    ui::Window* window() const { return window_.get(); }
    int resourceId() const;

    // The window's rectangle in the dialog's client pixels (the truth
    // between edits); the stored one when the window is gone.
    ui::Rect rect() const;
    void setRect(const ui::Rect& rect);

    // Handles lie outside the rectangle; `selected` decides whether they count.
    RectHit hitTest(ui::Point point) const;
    ui::Rect handleRect(RectHit handle) const;
    void drawFrame(ui::DeviceContext& dc) const;

    bool selected = false;

private:
    ui::WindowHandle window_;
    ui::Rect rect_{};
};

class DesignSurface {
public:
    explicit DesignSurface(ui::Window* dialog);

    void add(CControlRect* rect);
    // Forgets the rectangle and clears the selection.
    void remove(CControlRect* rect);
    const std::vector<CControlRect*>& rects() const { return rects_; }
    const std::vector<CControlRect*>& selection() const { return selected_; }

    void clearSelection();
    void select(CControlRect* rect);
    void toggle(CControlRect* rect);
    bool isSelected(const CControlRect* rect) const;
    AcArray<int> selectedIds() const;

    // The selection rules of a click; starts a drag where they say so.
    void onLButtonDown(ui::Point point, ui::Modifiers modifiers, bool rubberBandAllowed);
    void onMouseMove(ui::Point point);
    void onLButtonUp(ui::Point point);
    bool cancelDrag();
    bool isDragging() const { return mode_ != Mode::none; }
    // The rubber band while one is dragged (for painting).
    bool rubberBand(ui::Rect& band) const;

    // Frames and handles of the selected rectangles, and the rubber band.
    void paint(ui::DeviceContext& dc) const;
    // Non-zero when the point lies on a frame or handle; sets the cursor.
    int setCursor(ui::Point point) const;

private:
    enum class Mode { none, move, resize, band };
    void applyDrag(ui::Point point);
    void endDrag();

    ui::WindowHandle dialog_;
    std::vector<CControlRect*> rects_;
    std::vector<CControlRect*> selected_;
    Mode mode_ = Mode::none;
    RectHit handle_ = RectHit::none;
    ui::Point start_{};
    ui::Point current_{};
    std::vector<CControlRect*> moving_;  // what the drag moves or sizes
    std::vector<ui::Rect> before_;       // their rectangles when it began
};
