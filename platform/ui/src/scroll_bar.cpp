/*
 * Turns a total, a page and a position into the rectangles of a scroll bar, and pointer input into
 * actions and new positions. The geometry is computed afresh on each call from the bar's rectangle
 * and range, so hit testing and dragging agree. A bar only proposes positions: stepped and dragTo
 * return one, and setRange stores it. The free functions at the end run a pair of bars for one
 * window, with held as 0 for none, 1 for vertical and 2 for horizontal.
 */
#include "ui/scroll_bar.h"

#include <algorithm>

#include "ui/desktop.h"
#include "ui/window.h"

namespace ui {

void ScrollBar::setRange(int total, int page, int pos) {
    // Each line depends on the one before: the page is limited by the total, the position by both.
    // A total of 100, page 20 and position 95 give position 80.
    total_ = std::max(0, total);
    page_ = std::clamp(page, 0, total_);
    pos_ = std::clamp(pos, 0, maxPos());
}

int ScrollBar::maxPos() const { return std::max(0, total_ - page_); }

int ScrollBar::arrowLength() const {
    int across = isVertical() ? rect_.width() : rect_.height();
    // Half the length at most, so the two arrows of a very short bar do not overlap.
    return std::min(across, length() / 2);
}

Rect ScrollBar::backArrow() const {
    int a = arrowLength();
    return isVertical() ? Rect{rect_.left, rect_.top, rect_.right, rect_.top + a}
                        : Rect{rect_.left, rect_.top, rect_.left + a, rect_.bottom};
}

Rect ScrollBar::forwardArrow() const {
    int a = arrowLength();
    return isVertical() ? Rect{rect_.left, rect_.bottom - a, rect_.right, rect_.bottom}
                        : Rect{rect_.right - a, rect_.top, rect_.right, rect_.bottom};
}

Rect ScrollBar::track() const {
    int a = arrowLength();
    return isVertical() ? Rect{rect_.left, rect_.top + a, rect_.right, rect_.bottom - a}
                        : Rect{rect_.left + a, rect_.top, rect_.right - a, rect_.bottom};
}

Rect ScrollBar::thumb() const {
    Rect t = track();
    int room = isVertical() ? t.height() : t.width();
    // Also keeps the clamp below valid, which needs room to be at least kMinThumb.
    if (!canScroll() || room < kMinThumb) return {};
    int size = std::clamp(int(int64_t(room) * page_ / std::max(1, total_)), kMinThumb, room);
    // Spreads the positions over the room left beside the thumb. With room 200, total 100 and page
    // 20 the thumb is 40 long, if kMinThumb allows, and position 40 of 80 puts it at 160 * 40 / 80
    // = 80.
    int at = int(int64_t(room - size) * pos_ / std::max(1, maxPos()));
    return isVertical() ? Rect{t.left, t.top + at, t.right, t.top + at + size}
                        : Rect{t.left + at, t.top, t.left + at + size, t.bottom};
}

ScrollBar::Action ScrollBar::hitTest(Point p) const {
    if (!rect_.contains(p)) return Action::none;
    if (backArrow().contains(p)) return Action::lineBack;
    if (forwardArrow().contains(p)) return Action::lineForward;
    Rect th = thumb();
    if (th.isEmpty()) return Action::none;
    if (th.contains(p)) return Action::thumb;
    bool before = isVertical() ? p.y < th.top : p.x < th.left;
    return before ? Action::pageBack : Action::pageForward;
}

ScrollBar::Action ScrollBar::press(Point p) {
    Action a = hitTest(p);
    if (a == Action::none && !rect_.contains(p)) return a;
    pressed_ = a;
    pointer_ = p;
    if (a == Action::thumb) {
        Rect th = thumb();
        dragging_ = true;
        // Remembers where the thumb was gripped, so it does not jump to the pointer when dragging
        // starts.
        grabOffset_ = isVertical() ? p.y - th.top : p.x - th.left;
    }
    return a;
}

int ScrollBar::dragTo(Point p) const {
    if (!dragging_) return pos_;
    Rect t = track();
    Rect th = thumb();
    int room = isVertical() ? t.height() - th.height() : t.width() - th.width();
    if (room <= 0) return pos_;
    int start = (isVertical() ? p.y - t.top : p.x - t.left) - grabOffset_;
    start = std::clamp(start, 0, room);
    // Rounded to the nearest step, so the thumb lands where it was let go.
    return int((int64_t(start) * maxPos() + room / 2) / room);
}

void ScrollBar::release() {
    dragging_ = false;
    pressed_ = Action::none;
}

ScrollBar::Action ScrollBar::repeatAction() const {
    if (pressed_ == Action::none || pressed_ == Action::thumb) return Action::none;
    // Repeats only while pointer_ is over the part first pressed, so paging pauses once the thumb
    // arrives there.
    return hitTest(pointer_) == pressed_ ? pressed_ : Action::none;
}

int ScrollBar::stepped(Action action, int line, int page) const {
    page = std::max(1, page);
    int to = pos_;
    switch (action) {
    case Action::lineBack: to -= line; break;
    case Action::lineForward: to += line; break;
    case Action::pageBack: to -= page; break;
    case Action::pageForward: to += page; break;
    default: break;
    }
    return std::clamp(to, 0, maxPos());
}

// --- Held bars ------------------------------------------------------------------

bool pressEitherBar(Window& owner, ScrollBar& vertical, ScrollBar& horizontal, int& held, Point p,
                    const BarAction& apply) {
    for (ScrollBar* bar : {&vertical, &horizontal}) {
        if (!bar->rect().contains(p)) continue;
        ScrollBar::Action a = bar->press(p);
        held = bar == &vertical ? 1 : 2;
        if (a != ScrollBar::Action::thumb && a != ScrollBar::Action::none) {
            // Acts once at the press; the timer then waits kRepeatDelayMs before the first repeat
            // and kRepeatMs between later ones.
            apply(a);
            owner.setTimer(ScrollBar::kRepeatTimerId, ScrollBar::kRepeatDelayMs);
        }
        desktop().setCapture(&owner);
        return true;
    }
    return false;
}

bool repeatHeldBar(Window& owner, ScrollBar& vertical, ScrollBar& horizontal, int held, int timerId,
                   const BarAction& apply) {
    if (timerId != ScrollBar::kRepeatTimerId) return false;
    if (!held) {
        owner.killTimer(timerId);
        return true;
    }
    ScrollBar::Action a = (held == 1 ? vertical : horizontal).repeatAction();
    if (a != ScrollBar::Action::none) apply(a);
    owner.setTimer(timerId, ScrollBar::kRepeatMs);
    return true;
}

void releaseHeldBar(Window& owner, ScrollBar& vertical, ScrollBar& horizontal, int& held) {
    if (!held) return;
    owner.killTimer(ScrollBar::kRepeatTimerId);
    vertical.release();
    horizontal.release();
    // Cleared before the capture is released, so a nested call from there returns at once.
    held = 0;
    if (desktop().capture() == &owner) desktop().releaseCapture();
}

}  // namespace ui
