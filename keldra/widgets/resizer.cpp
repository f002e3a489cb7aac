/*
 * Moves a window's controls by per-edge rules when the window changes size. init records the
 * window and its client size, add records each control's rectangle and rule, and resize applies
 * the rectangles that layout computes. Results derive from those recorded starting values, not
 * from current positions, so repeated calls do not accumulate rounding errors. The order of
 * entries_ matters, because an edge may follow only a control that was added earlier. VhResizer
 * adds names for showing and hiding groups of controls.
 */
#include "keldra/widgets/resizer.h"

namespace {

int edgeValue(const ui::Rect& r, CResizer::Side side) {
    switch (side) {
    case CResizer::Side::left: return r.left;
    case CResizer::Side::top: return r.top;
    case CResizer::Side::right: return r.right;
    case CResizer::Side::bottom: return r.bottom;
    }
    return 0;
}

}  // namespace

// Going through screen coordinates puts controls nested in frames or pages into the same
// coordinate system as direct children of the window.
ui::Rect CResizer::clientRectOf(const ui::Window& control) const {
    ui::Window* w = window_.get();
    if (!w) return control.rect();
    return w->screenToClient(control.windowRect());
}

int CResizer::indexOf(int controlId) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == controlId) return int(i);
    return -1;
}

bool CResizer::init(ui::Window* window) {
    // Earlier entries are dropped even if the new window is refused, so add fails until an init
    // succeeds.
    entries_.clear();
    window_ = {};
    if (!window || !window->isLive()) return false;
    window_ = window->handle();
    // Growth and scale are measured from this size, so controls are to be added while the window
    // still has it.
    startSize_ = window->clientRect().size();
    return true;
}

bool CResizer::add(int controlId, const Rule& rule) {
    ui::Window* w = window_.get();
    ui::Window* c = w ? w->findDescendant(controlId) : nullptr;
    if (!c) return false;
    int self = indexOf(controlId);
    // An entry being replaced keeps its position, so it may refer only to entries before that
    // position. This also rules out a reference to itself and any cycle.
    int limit = self >= 0 ? self : int(entries_.size());
    for (const Edge* e : {&rule.left, &rule.top, &rule.right, &rule.bottom}) {
        if (e->kind != Edge::Kind::edgeOf) continue;
        int other = indexOf(e->otherId);
        if (other < 0 || other >= limit) return false;
    }
    Entry entry{controlId, c->handle(), clientRectOf(*c), rule, {}};
    if (self >= 0) {
        // Replacing the rule keeps the group name given earlier.
        entry.name = entries_[size_t(self)].name;
        entries_[size_t(self)] = entry;
    } else {
        entries_.push_back(entry);
    }
    return true;
}

std::vector<ui::Rect> CResizer::layout() const {
    // One rectangle per entry, by index, even when the window is gone; they then stay
    // default-made.
    std::vector<ui::Rect> placed(entries_.size());
    ui::Window* w = window_.get();
    if (!w) return placed;
    ui::Size now = w->clientRect().size();
    // A starting size of 0 would mean a division by zero, so that axis keeps a scale of 1.
    double sx = startSize_.width > 0 ? double(now.width) / startSize_.width : 1.0;
    double sy = startSize_.height > 0 ? double(now.height) / startSize_.height : 1.0;
    int dx = now.width - startSize_.width;
    int dy = now.height - startSize_.height;

    // One edge from its rule; keepSize is settled after its partner.
    auto edge = [&](const Edge& e, int start, int grow, double scale, size_t index, bool& pending) {
        pending = false;
        switch (e.kind) {
        case Edge::Kind::near: return start;
        case Edge::Kind::far: return start + grow;
        // A start of 100 in a window that went from 400 to 600 wide lands at 150.
        case Edge::Kind::proportional: return int(start * scale);
        case Edge::Kind::keepSize: pending = true; return start;
        case Edge::Kind::edgeOf: {
            int other = indexOf(e.otherId);
            // placed is filled in order, so only rectangles before `index` are final.
            if (other < 0 || size_t(other) >= index) return start;
            return edgeValue(placed[size_t(other)], e.otherSide);
        }
        }
        return start;
    };
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& en = entries_[i];
        const ui::Rect& s = en.start;
        bool pl = false, pt = false, pr = false, pb = false;
        int l = edge(en.rule.left, s.left, dx, sx, i, pl);
        int t = edge(en.rule.top, s.top, dy, sy, i, pt);
        int r = edge(en.rule.right, s.right, dx, sx, i, pr);
        int b = edge(en.rule.bottom, s.bottom, dy, sy, i, pb);
        // The moving partner carries this edge along. With start 200 to 280, a far right edge and
        // 50 of growth, r is 330 and l becomes 250. If both edges keep the size, both stay at
        // their starts.
        if (pl && !pr) l = r - s.width();
        if (pr && !pl) r = l + s.width();
        if (pt && !pb) t = b - s.height();
        if (pb && !pt) b = t + s.height();
        placed[i] = {l, t, r, b};
    }
    return placed;
}

void CResizer::resize() {
    ui::Window* w = window_.get();
    if (!w) return;
    std::vector<ui::Rect> placed = layout();
    for (size_t i = 0; i < entries_.size(); ++i) {
        ui::Window* c = entries_[i].control.get();
        // A control that no longer exists is skipped, though its computed rectangle can still
        // guide others.
        if (!c) continue;
        // The place is in the window's client coordinates; a control inside a
        // frame or page has its own parent.
        ui::Rect r = placed[i];
        if (c->parent() && c->parent() != w)
            r = c->parent()->screenToClient(w->clientToScreen(r));
        c->setRect(r);
    }
}

bool CResizer::placeOf(int controlId, ui::Rect& rect) const {
    int i = indexOf(controlId);
    if (i < 0 || !window_.get()) return false;
    // Computes the place without moving anything; `rect` is left untouched when the result is
    // false.
    rect = layout()[size_t(i)];
    return true;
}

bool VhResizer::add(int controlId, const Rule& rule, const Kry_String& name) {
    if (!CResizer::add(controlId, rule)) return false;
    // The base has just stored the entry, so indexOf finds it. Adding the same control again
    // replaces its name.
    entries_[size_t(indexOf(controlId))].name = name.str();
    return true;
}

// The result counts the live controls with this name, including those already hidden.
int VhResizer::hideCtrlsWithName(const Kry_String& name) {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.name == name.str())
            if (ui::Window* c = e.control.get()) {
                c->setVisible(false);
                ++n;
            }
    return n;
}

int VhResizer::showCtrlsWithName(const Kry_String& name) {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.name == name.str())
            if (ui::Window* c = e.control.get()) {
                c->setVisible(true);
                ++n;
            }
    return n;
}

bool VhResizer::stretchWindow(int dx, int dy) {
    ui::Window* w = window_.get();
    if (!w) return false;
    ui::Rect r = w->rect();
    // setRect sends the size change; a dialog's handler may call resize()
    // itself, and placing the controls twice gives the same result.
    w->setRect({r.left, r.top, r.right + dx, r.bottom + dy});
    resize();
    return true;
}
