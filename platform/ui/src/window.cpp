/*
 * Implements the base window: its parent, child and owner links, its coordinates and frame, and
 * the switch that turns a message code into a call of the matching handler. Setters store the new
 * state first and then send a message through the desktop, so a handler already sees the new
 * value; the text is the exception, stored by its handler. A window is live from create() to
 * destroy(), and messages about changes go out only in that span. Handlers run in the middle of
 * these methods and may destroy the window, which is why liveness is read again after a send.
 */
#include "ui/window.h"

#include <algorithm>
#include <cstdio>

#include "ui/desktop.h"
#include "ui/paint.h"

namespace ui {

namespace {
// Frame and title bar of top-level windows, in pixels.
constexpr int kFrame = 3;
constexpr int kCaption = 20;
constexpr int kToolCaption = 15;
// The sizing border takes the mouse a pixel inside the frame; a corner
// reaches this far along either edge.
constexpr int kSizingGrip = kFrame + 1;
constexpr int kCornerReach = 14;
}  // namespace

// Works by exclusion: a value added to FramePart counts as a sizing border until it is listed
// here.
bool isSizingBorder(FramePart part) {
    return part != FramePart::none && part != FramePart::client && part != FramePart::caption &&
           part != FramePart::closeBox;
}

Cursor cursorOf(FramePart part) {
    switch (part) {
    case FramePart::left:
    case FramePart::right: return Cursor::sizeWE;
    case FramePart::top:
    case FramePart::bottom: return Cursor::sizeNS;
    case FramePart::topLeft:
    case FramePart::bottomRight: return Cursor::sizeNWSE;
    case FramePart::topRight:
    case FramePart::bottomLeft: return Cursor::sizeNESW;
    default: return Cursor::arrow;
    }
}

// A zero serial means no window and is answered without asking the desktop. Other handles are
// looked up at each call, so a caller should test the result for null.
Window* WindowHandle::get() const { return serial_ ? desktop().fromHandle(*this) : nullptr; }

Window::Window(std::string className) : className_(std::move(className)) {}

// Derived parts are gone by now, so a destroy message sent from here cannot reach a derived
// class's override. A class that needs its own onDestroy must be destroyed earlier; this call then
// returns at once.
Window::~Window() { destroy(); }

// Fails on a window that is already live, and on a child style without a live parent. With the
// child style, `parent` becomes the real parent; without it, `parent` only supplies the owner.
// Either way the font is inherited from that window.
bool Window::create(Window* parent, int id, std::string_view text, const Rect& rect, uint64_t style) {
    if (live_) return false;
    Desktop& d = desktop();
    if (style & style::child) {
        if (!parent || !parent->live_) return false;
        parent_ = parent;
        parent->children_.push_back(this);
        font_ = parent->font_;
    } else {
        // The owner is a top-level window even if the caller passes one of its controls; a parent
        // that is not live leaves the window without an owner.
        owner_ = parent && parent->live_ ? parent->topLevel() : nullptr;
        if (owner_) font_ = owner_->font_;
        d.addTopLevel(*this);
    }
    id_ = id;
    text_ = std::string(text);
    rect_ = rect;
    style_ = style;
    // The handle and live_ must be set before the create message, because its handler may add
    // children, and create() refuses a child whose parent is not live.
    handle_ = d.registerWindow(*this);
    live_ = true;
    send(msg::create);
    // The create handler may have destroyed the window, so the flag is read again instead of
    // returning true.
    return live_;
}

bool Window::adopt(std::unique_ptr<Window> child, int id, std::string_view text, const Rect& rect,
                   uint64_t style) {
    if (!child || !live_) return false;
    Window* raw = child.get();
    // Ownership is taken before create() runs, so that a destroy() from within the create handler
    // finds the window in owned_ and can hand it to the deferred delete.
    owned_.push_back(std::move(child));
    if (raw->create(this, id, text, rect, style | style::child)) return true;
    // The entry is searched for, not popped: the create handler may have adopted further windows,
    // or destroy() may already have moved this one out.
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [raw](const std::unique_ptr<Window>& o) { return o.get() == raw; });
    if (it != owned_.end()) owned_.erase(it);
    return false;
}

// Takes the window down in a fixed order: owned top-level windows, the destroy message, the
// children, then the links to desktop and parent. The object itself is not freed here: one held by
// its parent goes to the deferred delete, and one with another owner, such as a local variable,
// stays with that owner. A second call does nothing.
void Window::destroy() {
    // A handler of the destroy message that asks for it again changes nothing.
    if (!live_ || destroying_) return;
    destroying_ = true;
    Desktop& d = desktop();
    // Windows handed to the deferred delete meanwhile (by onDestroy, say)
    // wait until this destroy is over, whatever depth it was called at.
    d.holdDeferredDeletes();
    // The destructor releases the hold on each way out of the function, the early return included.
    struct Release {
        Desktop& desktop;
        ~Release() { desktop.releaseDeferredDeletes(); }
    } release{d};
    // Owned top-level windows go first, as they would with a real system.
    std::vector<Window*> owned;
    // Collected first, because destroying a top-level window removes it from topLevels_ and would
    // upset this loop.
    for (Window* w : d.topLevels_)
        if (w->owner_ == this) owned.push_back(w);
    for (Window* w : owned) {
        WindowHandle h = w->handle();
        if (h.isWindow()) w->destroy();
    }
    // Sent while the window is still live and its children exist, so the handler can still read
    // its controls.
    send(msg::destroy);
    destroying_ = false;
    if (!live_) return;
    live_ = false;
    // A copy, because each child erases itself from children_ as it is destroyed.
    std::vector<Window*> kids = children_;
    for (Window* k : kids) k->destroy();
    d.unregisterWindow(*this);
    if (parent_) {
        Window* p = parent_;
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        auto it = std::find_if(p->owned_.begin(), p->owned_.end(),
                               [this](const std::unique_ptr<Window>& o) { return o.get() == this; });
        parent_ = nullptr;
        if (it != p->owned_.end()) {
            // Freed later: this may be running inside one of its own handlers.
            std::unique_ptr<Window> self = std::move(*it);
            // The pointer has been moved out, so erasing the empty slot frees nothing and `this`
            // stays valid.
            p->owned_.erase(it);
            d.deferDelete(std::move(self));
        }
    } else {
        d.removeTopLevel(*this);
    }
    owner_ = nullptr;
}

// Bits are removed before they are added, so a bit named in both ends up set. No message is sent;
// setVisible() and setEnabled() do that themselves.
void Window::modifyStyle(uint64_t remove, uint64_t add) { style_ = (style_ & ~remove) | add; }

// Does not touch text_ itself: the handler stores it, so a class that overrides onSetText must
// call the base or keep the text on its own.
void Window::setText(std::string_view text) {
    Message m;
    m.code = msg::setText;
    m.text = text;
    send(m);
}

void Window::onSetText(std::string_view text) { text_ = std::string(text); }

void Window::setWindowIcon(const Icon& icon, IconSize size) {
    (size == IconSize::big ? bigIcon_ : smallIcon_) = icon;
}

// Falls back to the other size when the wanted one is missing; with neither set, the result is a
// null icon.
const Icon& Window::windowIcon(IconSize size) const {
    const Icon& wanted = size == IconSize::big ? bigIcon_ : smallIcon_;
    return wanted.isNull() ? (size == IconSize::big ? smallIcon_ : bigIcon_) : wanted;
}

// The Rect holds four thicknesses, not a position. A captioned window gets 3 + 20 = 23 pixels on
// top, a tool window 3 + 15 = 18, and a sizing frame without a caption 3.
Rect Window::nonClientInsets() const {
    if (hasStyle(style::caption) || hasStyle(style::thickFrame))
        return {kFrame,
                kFrame + (hasStyle(style::caption) ? (hasStyle(style::toolWindow) ? kToolCaption : kCaption) : 0),
                kFrame, kFrame};
    if (hasStyle(style::border) || hasStyle(style::clientEdge)) return {1, 1, 1, 1};
    return {};
}

// A child's rect_ is relative to its parent's client area, so this climbs the parent chain through
// clientToScreen(); a top-level rect_ is in screen pixels already.
Rect Window::windowRect() const { return parent_ ? parent_->clientToScreen(rect_) : rect_; }

Rect Window::clientRect() const {
    Rect in = nonClientInsets();
    // A window smaller than its own frame has an empty client area, not a negative one.
    return {0, 0, std::max(0, rect_.width() - in.left - in.right),
            std::max(0, rect_.height() - in.top - in.bottom)};
}

Point Window::clientToScreen(Point p) const {
    Rect w = windowRect();
    Rect in = nonClientInsets();
    // With a captioned window at (100, 50), client point (0, 0) lies at (103, 73) on the screen.
    return {p.x + w.left + in.left, p.y + w.top + in.top};
}

Point Window::screenToClient(Point p) const {
    Point origin = clientToScreen(Point{});
    return {p.x - origin.x, p.y - origin.y};
}

Rect Window::clientToScreen(const Rect& r) const {
    Point o = clientToScreen(Point{});
    return r.offset(o.x, o.y);
}

Rect Window::screenToClient(const Rect& r) const {
    Point o = clientToScreen(Point{});
    return r.offset(-o.x, -o.y);
}

// Moving and resizing are told apart, and an unchanged rectangle sends nothing. Before create()
// the rectangle is only stored.
void Window::setRect(const Rect& rect) {
    Rect old = rect_;
    rect_ = rect;
    if (!live_) return;
    if (old.topLeft() != rect.topLeft()) send(msg::move);
    if (old.size() != rect.size()) {
        // The size message carries the client size, not the outer size, and is measured after the
        // move handler has run.
        Size client = clientRect().size();
        send(msg::size, uint64_t(client.width), client.height);
    }
}

void Window::moveTo(Point topLeft) { setRect(Rect::fromSize(topLeft.x, topLeft.y, rect_.width(), rect_.height())); }

void Window::resize(Size size) { setRect(Rect::fromSize(rect_.left, rect_.top, size.width, size.height)); }

// Asks the window itself through a message; limits that the handler leaves alone keep the defaults
// of MinMaxInfo.
MinMaxInfo Window::minMaxInfo() {
    MinMaxInfo info;
    Message m;
    m.code = msg::getMinMaxInfo;
    m.minMax = &info;
    send(m);
    return info;
}

Rect Window::closeBoxRect() const {
    if (!hasStyle(style::caption) || !hasStyle(style::sysMenu)) return {};
    // The same box the look draws at the right end of the title bar.
    Rect r = windowRect();
    Rect in = nonClientInsets();
    Rect bar{r.left + in.left, r.top + in.left, r.right - in.right, r.top + in.top - 1};
    // With the normal caption the bar is 19 pixels high, which gives a box 15 high and 17 wide;
    // the tool caption gives 14, then 10 by 12. The numbers must stay in step with the drawing, or
    // clicks miss the visible box.
    int side = bar.height() - 4;
    if (side <= 4) return {};
    return Rect::fromSize(bar.right - 2 - (side + 2), bar.top + 2, side + 2, side);
}

// The order of the tests decides. Points outside give none, a child is client throughout, and the
// sizing border is tried before the title bar, so the top 4 pixels of a sizable window resize it
// instead of moving it.
FramePart Window::framePartAt(Point screen) const {
    Rect r = windowRect();
    if (!r.contains(screen)) return FramePart::none;
    if (parent_) return FramePart::client;
    if (hasStyle(style::thickFrame)) {
        bool left = screen.x < r.left + kSizingGrip, right = screen.x >= r.right - kSizingGrip;
        bool top = screen.y < r.top + kSizingGrip, bottom = screen.y >= r.bottom - kSizingGrip;
        bool nearLeft = screen.x < r.left + kCornerReach, nearRight = screen.x >= r.right - kCornerReach;
        bool nearTop = screen.y < r.top + kCornerReach, nearBottom = screen.y >= r.bottom - kCornerReach;
        // A corner can be hit along either edge: a point 10 pixels from the left and 2 from the
        // top gives topLeft, and so does one 2 from the left and 10 from the top.
        if (top || (nearTop && (left || right))) {
            if (nearLeft) return FramePart::topLeft;
            if (nearRight) return FramePart::topRight;
            return FramePart::top;
        }
        if (bottom || (nearBottom && (left || right))) {
            if (nearLeft) return FramePart::bottomLeft;
            if (nearRight) return FramePart::bottomRight;
            return FramePart::bottom;
        }
        if (left) return FramePart::left;
        if (right) return FramePart::right;
    }
    Rect in = nonClientInsets();
    if (hasStyle(style::caption) && screen.y < r.top + in.top) {
        Rect close = closeBoxRect();
        return !close.isEmpty() && close.contains(screen) ? FramePart::closeBox : FramePart::caption;
    }
    // Frame pixels not claimed above, such as the lower edge of a window without a sizing border,
    // count as client too.
    return FramePart::client;
}

// `delta` is the whole way from the start of the drag, not the last step, so clamping does not
// build up errors. Dragging the left edge of a window from 100 to 300 by +150 with a minimum width
// of 120 asks for 50, gets 120 and puts the left edge at 180. A part that is not a sizing border
// returns `start` unchanged.
Rect Window::trackedRect(FramePart part, const Rect& start, Point delta) {
    MinMaxInfo limits = minMaxInfo();
    auto clampWidth = [&](int w) {
        // std::clamp needs its low bound not above its high one, so a maximum below the minimum is
        // raised to it.
        return std::clamp(w, limits.minTrackSize.width, std::max(limits.minTrackSize.width, limits.maxTrackSize.width));
    };
    auto clampHeight = [&](int h) {
        return std::clamp(h, limits.minTrackSize.height,
                          std::max(limits.minTrackSize.height, limits.maxTrackSize.height));
    };
    Rect r = start;
    bool moveLeft = part == FramePart::left || part == FramePart::topLeft || part == FramePart::bottomLeft;
    bool moveRight = part == FramePart::right || part == FramePart::topRight || part == FramePart::bottomRight;
    bool moveTop = part == FramePart::top || part == FramePart::topLeft || part == FramePart::topRight;
    bool moveBottom = part == FramePart::bottom || part == FramePart::bottomLeft || part == FramePart::bottomRight;
    // The edge that is not dragged stays where it was.
    if (moveLeft) r.left = start.right - clampWidth(start.width() - delta.x);
    if (moveRight) r.right = start.left + clampWidth(start.width() + delta.x);
    if (moveTop) r.top = start.bottom - clampHeight(start.height() - delta.y);
    if (moveBottom) r.bottom = start.top + clampHeight(start.height() + delta.y);
    return r;
}

// True only if this window and all its parents have the visible style. The owner of a top-level
// window is not asked.
bool Window::isVisible() const {
    for (const Window* w = this; w; w = w->parent_)
        if (!w->hasStyle(style::visible)) return false;
    return live_;
}

void Window::setVisible(bool visible) {
    // Compares the window's own style bit, not isVisible(), so a child can be shown or hidden
    // while its parent is hidden.
    if (hasStyle(style::visible) == visible) return;
    modifyStyle(style::visible, visible ? style::visible : 0);
    if (live_) send(msg::show, visible ? 1 : 0);
}

void Window::setEnabled(bool enabled) {
    if (isEnabled() == enabled) return;
    modifyStyle(style::disabled, enabled ? 0 : style::disabled);
    if (!live_) return;
    // A disabled window cannot keep the keyboard focus.
    Window* f = desktop().focus();
    // The focus may sit on a control deep inside, so descendants are checked as well. The style
    // has changed already, so handlers of the focus change see a disabled window.
    if (!enabled && f && f->isSelfOrDescendantOf(this)) desktop().setFocus(nullptr);
    send(msg::enable, enabled ? 1 : 0);
}

void Window::setFont(const Font& font) {
    font_ = font;
    if (live_) send(msg::setFont);
}

bool Window::hasFocus() const { return live_ && desktop().focus() == this; }

bool Window::setFocus() { return desktop().setFocus(this); }

void Window::requestCursor(Cursor cursor) { desktop().setCursor(cursor); }

// Looks at direct children only. Where ids repeat, the first in children_ order wins, and
// bringToTop() can change that order.
Window* Window::child(int id) const {
    for (Window* c : children_)
        if (c->id_ == id) return c;
    return nullptr;
}

// Goes depth first: a child's whole subtree is searched before its next sibling.
Window* Window::findDescendant(int id) const {
    for (Window* c : children_) {
        if (c->id_ == id) return c;
        if (Window* d = c->findDescendant(id)) return d;
    }
    return nullptr;
}

Window* Window::topLevel() {
    Window* w = this;
    while (w->parent_) w = w->parent_;
    return w;
}

bool Window::isSelfOrDescendantOf(const Window* ancestor) const {
    for (const Window* w = this; w; w = w->parent_)
        if (w == ancestor) return true;
    return false;
}

void Window::bringToTop() {
    if (!live_) return;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        // The front of children_ is the top place; create() appends new children at the other end.
        sib.insert(sib.begin(), this);
    } else {
        desktop().raiseTopLevel(*this);
    }
}

int64_t Window::send(const Message& message) { return desktop().send(*this, message); }

int64_t Window::send(uint32_t code, uint64_t wParam, int64_t lParam) {
    Message m;
    m.code = code;
    m.wParam = wParam;
    m.lParam = lParam;
    return send(m);
}

void Window::post(const Message& message) { desktop().post(*this, message); }

void Window::post(uint32_t code, uint64_t wParam, int64_t lParam) {
    Message m;
    m.code = code;
    m.wParam = wParam;
    m.lParam = lParam;
    post(m);
}

// A child reports to its parent, a top-level window to its owner. The handler may destroy this
// window, so nothing of it is used after the send.
void Window::notifyParent(int code) {
    Window* target = parent_ ? parent_ : owner_;
    if (!target || !live_) return;
    Message m;
    m.code = msg::command;
    m.wParam = commandParam(id_, code);
    m.source = this;
    target->send(m);
}

void Window::setTimer(int timerId, uint64_t intervalMs) { desktop().setTimer(*this, timerId, intervalMs); }

bool Window::killTimer(int timerId) { return desktop().killTimer(*this, timerId); }

bool Window::preTranslateMessage(const Message&) { return false; }

// Erases first and paints second on the same device context; the answer to the erase message does
// not stop the painting.
void Window::paintSelf(DeviceContext& dc) {
    Message m;
    m.code = msg::eraseBackground;
    m.dc = &dc;
    send(m);
    m.code = msg::paint;
    send(m);
}

// Passes the question up the parent chain until a handler answers with nonzero. `over` stays the
// window that was first asked about, so a parent can tell which child the mouse is on.
bool Window::onSetCursor(Window* over) {
    if (!parent_) return false;
    Message m;
    m.code = msg::setCursor;
    m.source = over;
    return parent_->send(m) != 0;
}

bool Window::onEraseBackground(DeviceContext& dc) {
    // Reports the background as done without drawing, so what lies underneath shows through.
    if (hasStyle(style::transparent)) return true;
    dc.fillRect(clientRect(), dialogBackground());
    return true;
}

// The drawing is chosen by the class name given to the constructor, not by the C++ type.
void Window::onPaint(DeviceContext& dc) { paintRoutine(className_)(dc, *this); }

// Unpacks the message fields into typed arguments. Most cases return 0; setText returns 1, while
// setCursor and eraseBackground return the handler's answer, which callers use. Messages that need
// a pointer do nothing when it is null.
int64_t Window::handleMessage(const Message& m) {
    switch (m.code) {
    case msg::create: onCreate(); return 0;
    case msg::destroy: onDestroy(); return 0;
    case msg::move: onMove(rect_.topLeft()); return 0;
    case msg::size: onSize({int(m.wParam), int(m.lParam)}); return 0;
    case msg::activate: onActivate(m.wParam != 0); return 0;
    case msg::setFocus: onSetFocus(m.source); return 0;
    case msg::killFocus: onKillFocus(m.source); return 0;
    case msg::enable: onEnable(m.wParam != 0); return 0;
    case msg::setText: onSetText(m.text); return 1;
    // The message carries no font: setFont() has stored it in font_ before sending.
    case msg::setFont: onSetFont(font_); return 0;
    case msg::show: onShow(m.wParam != 0); return 0;
    case msg::close: onClose(); return 0;
    case msg::setCursor: return onSetCursor(m.source) ? 1 : 0;
    case msg::getMinMaxInfo:
        if (m.minMax) onGetMinMaxInfo(*m.minMax);
        return 0;
    case msg::eraseBackground: return m.dc && onEraseBackground(*m.dc) ? 1 : 0;
    case msg::paint:
        if (m.dc) onPaint(*m.dc);
        return 0;
    case msg::keyDown: onKeyDown(Key(int(m.wParam)), m.modifiers); return 0;
    case msg::keyUp: onKeyUp(Key(int(m.wParam)), m.modifiers); return 0;
    case msg::character: onChar(char32_t(m.wParam), m.modifiers); return 0;
    case msg::command: onCommand(commandId(m.wParam), commandCode(m.wParam), m.source); return 0;
    case msg::timer: onTimer(int(m.wParam)); return 0;
    case msg::mouseMove: onMouseMove(m.point, m.modifiers); return 0;
    case msg::leftDown: onMouseDown(MouseButton::left, m.point, m.modifiers); return 0;
    case msg::leftUp: onMouseUp(MouseButton::left, m.point, m.modifiers); return 0;
    case msg::leftDoubleClick: onDoubleClick(MouseButton::left, m.point, m.modifiers); return 0;
    case msg::rightDown: onMouseDown(MouseButton::right, m.point, m.modifiers); return 0;
    case msg::rightUp: onMouseUp(MouseButton::right, m.point, m.modifiers); return 0;
    case msg::rightDoubleClick: onDoubleClick(MouseButton::right, m.point, m.modifiers); return 0;
    // Codes without a case here, initDialog and mouseWheel among them, reach the window through
    // onMessage.
    default: return onMessage(m);
    }
}

// Known codes return a string literal; an unknown one is written to `buffer`, so that result lives
// only as long as the caller's array. The longest, 0x and eight digits, takes 11 of the 16 bytes
// with its terminator.
const char* messageName(uint32_t code, char (&buffer)[16]) {
    switch (code) {
    case msg::create: return "create";
    case msg::destroy: return "destroy";
    case msg::move: return "move";
    case msg::size: return "size";
    case msg::activate: return "activate";
    case msg::setFocus: return "setFocus";
    case msg::killFocus: return "killFocus";
    case msg::enable: return "enable";
    case msg::setText: return "setText";
    case msg::paint: return "paint";
    case msg::close: return "close";
    case msg::eraseBackground: return "eraseBackground";
    case msg::show: return "show";
    case msg::setCursor: return "setCursor";
    case msg::getMinMaxInfo: return "getMinMaxInfo";
    case msg::setFont: return "setFont";
    case msg::keyDown: return "keyDown";
    case msg::keyUp: return "keyUp";
    case msg::character: return "char";
    case msg::initDialog: return "initDialog";
    case msg::command: return "command";
    case msg::timer: return "timer";
    case msg::mouseMove: return "mouseMove";
    case msg::leftDown: return "leftDown";
    case msg::leftUp: return "leftUp";
    case msg::leftDoubleClick: return "leftDoubleClick";
    case msg::rightDown: return "rightDown";
    case msg::rightUp: return "rightUp";
    case msg::rightDoubleClick: return "rightDoubleClick";
    case msg::mouseWheel: return "mouseWheel";
    default: std::snprintf(buffer, sizeof buffer, "0x%X", unsigned(code)); return buffer;
    }
}

}  // namespace ui
