// A scroll bar as a piece of a control: geometry, hit testing, the thumb
// drag and its classic look. It is not a window; a control that scrolls
// holds one per direction, places it in its own coordinates, feeds it the
// mouse and applies the position it answers.
//
// The range is counted in the control's own steps (entries, lines, rows,
// pixels): `total` steps, of which `page` show at once; the position runs
// from 0 to total - page.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/geometry.h"

namespace ui {

class DeviceContext;

class ScrollBar {
public:
    static constexpr int kThickness = 16;
    // Shortest thumb, so that a long content keeps something to grab.
    static constexpr int kMinThumb = 8;
    enum class Orientation { vertical, horizontal };
    // What a press on the bar asks for.
    enum class Action { none, lineBack, lineForward, pageBack, pageForward, thumb };

    explicit ScrollBar(Orientation orientation = Orientation::vertical) : orientation_(orientation) {}

    // --- Geometry ---------------------------------------------------------------
    void setRect(const Rect& rect) { rect_ = rect; }
    const Rect& rect() const { return rect_; }
    Orientation orientation() const { return orientation_; }
    bool isVertical() const { return orientation_ == Orientation::vertical; }
    void setRange(int total, int page, int pos);
    int total() const { return total_; }
    int page() const { return page_; }
    int pos() const { return pos_; }
    int maxPos() const;
    bool canScroll() const { return total_ > page_ && !rect_.isEmpty(); }
    // The arrow buttons at both ends, the track between them and the thumb
    // on it (empty when there is nothing to scroll or no room for it).
    Rect backArrow() const;
    Rect forwardArrow() const;
    Rect track() const;
    Rect thumb() const;
    Action hitTest(Point p) const;

    // --- Mouse ------------------------------------------------------------------
    // A press on the bar: the action it asks for, none outside the bar. A
    // press on the thumb starts a drag, which `dragTo` follows until
    // `release`; the owner holds the mouse capture meanwhile.
    Action press(Point p);
    // The position that puts the thumb under the pointer as it was grabbed.
    int dragTo(Point p) const;
    void release();
    bool isDragging() const { return dragging_; }
    // The part held down (for the sunken arrow), none when released.
    Action pressed() const { return pressed_; }
    // A position moved by an action: a line is `line` steps, a page `page`
    // steps (at least one), clamped to the range.
    int stepped(Action action, int line, int page) const;

    // Held down on an arrow or the track, a press repeats: first after
    // kRepeatDelayMs, then every kRepeatMs. The owner runs a timer with
    // kRepeatTimerId from the press to the release, tells the bar where the
    // pointer moves, and on each tick applies `repeatAction`: the pressed
    // action while the pointer stays on the pressed part (on the track,
    // until the thumb reaches the pointer), else none.
    static constexpr int kRepeatTimerId = 0x5CB0;
    static constexpr uint64_t kRepeatDelayMs = 400;
    static constexpr uint64_t kRepeatMs = 50;
    void pointerAt(Point p) { pointer_ = p; }
    Action repeatAction() const;

private:
    int length() const { return isVertical() ? rect_.height() : rect_.width(); }
    int arrowLength() const;
    Orientation orientation_;
    Rect rect_{};
    int total_ = 0;
    int page_ = 0;
    int pos_ = 0;
    bool dragging_ = false;
    int grabOffset_ = 0;
    Point pointer_{};
    Action pressed_ = Action::none;
};

// The classic look of a scroll bar (look_classic.cpp): raised arrow buttons,
// a light track and a raised thumb; greyed arrows when disabled or when
// there is nothing to scroll.
void paintScrollBar(DeviceContext& dc, const ScrollBar& bar, bool enabled);

// A window's two bars held by the mouse, for controls that keep a vertical
// and a horizontal bar: `held` is 0 (none), 1 (the vertical) or 2. A press
// on either bar applies its action at once and starts the repeat timer (a
// thumb press starts a drag instead) and takes the mouse capture; each tick
// applies the held bar's repeat action; the release stops all of it.
class Window;
using BarAction = std::function<void(ScrollBar::Action)>;
bool pressEitherBar(Window& owner, ScrollBar& vertical, ScrollBar& horizontal, int& held, Point p,
                    const BarAction& apply);
// For msg::timer: false for another timer id.
bool repeatHeldBar(Window& owner, ScrollBar& vertical, ScrollBar& horizontal, int held, int timerId,
                   const BarAction& apply);
void releaseHeldBar(Window& owner, ScrollBar& vertical, ScrollBar& horizontal, int& held);
// The grey square where a vertical and a horizontal bar meet.
void paintScrollCorner(DeviceContext& dc, const Rect& corner);

}  // namespace ui
