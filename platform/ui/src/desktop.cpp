/*
 * Keeps the state that windows share: handles, stacking order, focus, capture, timers, posted
 * messages and the clipboard. Mouse and key input is turned into messages and delivered
 * synchronously through deliver(), while posted messages and due timers wait for pumpPending(),
 * which runModalLoop() calls until its window ends. Handlers may destroy windows in the middle of
 * a call, so handles are kept across calls and looked up again. Deleted windows go to graveyard_,
 * which is emptied once no delivery is under way, except in reset().
 */
#include "ui/desktop.h"

#include <algorithm>
#include <cstdio>

#include "platform/files/cp1252.h"
#include "ui/controls.h"

namespace ui {

namespace {

// Timers fire no more often than this, as with the classic system.
constexpr uint64_t kMinTimerMs = 10;
// A headless modal run waits for timers at most this long before it gives up.
constexpr uint64_t kHeadlessWaitLimitMs = 10 * 60 * 1000;

// Input of a modal run when nobody else supplies any: only timers can
// happen, so wait for the next one, up to a limit.
class HeadlessInput : public InputSource {
public:
    void modalStarted(Window&) override { starts_.push_back(desktop().clock().nowMs()); }
    bool waitForInput(Window& modalWindow) override {
        uint64_t start = starts_.empty() ? 0 : starts_.back();
        uint64_t due = 0;
        // The limit counts from the start of the run, not from the last timer. With a start of
        // 5000, a timer due at 605000 is still waited for and one due at 605001 is not.
        if (desktop().nextTimerDue(due) && due <= start + kHeadlessWaitLimitMs) {
            desktop().clock().waitUntil(due);
            return true;
        }
        std::fprintf(stderr, "%s: no input can arrive; closed\n", modalWindow.text().c_str());
        if (!starts_.empty()) starts_.pop_back();
        return false;
    }

private:
    std::vector<uint64_t> starts_;
};

HeadlessInput& headlessInput() {
    static HeadlessInput input;
    return input;
}

}  // namespace

Desktop& desktop() {
    // Never destroyed: windows held by other static objects may outlive
    // every other static.
    static Desktop* instance = new Desktop;
    return *instance;
}

Desktop::Desktop() : realClock_(std::make_unique<RealClock>()), clock_(realClock_.get()) {}

Desktop::~Desktop() = default;

// A handle whose window is gone gives null, which is how callers notice a destroyed window.
Window* Desktop::fromHandle(WindowHandle handle) const {
    auto it = windows_.find(handle.serial());
    return it == windows_.end() ? nullptr : it->second;
}

WindowHandle Desktop::registerWindow(Window& window) {
    // Serials only count up, even across reset(), so an old handle does not come to mean a newer
    // window.
    WindowHandle h(nextSerial_++);
    windows_[h.serial()] = &window;
    return h;
}

void Desktop::unregisterWindow(Window& window) {
    // Everything that refers to the window by handle is dropped with it. A frame drag is not
    // cleared here; frameInput() finds the dead handle at the next mouse input.
    WindowHandle h = window.handle();
    windows_.erase(h.serial());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.window == h; }),
                  timers_.end());
    if (focus_ == h) focus_ = {};
    if (active_ == h) active_ = {};
    if (capture_ == h) capture_ = {};
}

// The front of topLevels_ is the top of the stacking order, and hit tests walk it from there.
void Desktop::addTopLevel(Window& window) { topLevels_.insert(topLevels_.begin(), &window); }

void Desktop::removeTopLevel(Window& window) {
    topLevels_.erase(std::remove(topLevels_.begin(), topLevels_.end(), &window), topLevels_.end());
}

void Desktop::raiseTopLevel(Window& window) {
    removeTopLevel(window);
    topLevels_.insert(topLevels_.begin(), &window);
}

void Desktop::deferDelete(std::unique_ptr<Window> window) { graveyard_.push_back(std::move(window)); }

// The window is destroyed at once but its memory is kept, because one of its own handlers may
// still be on the call stack.
void Desktop::deleteLater(std::unique_ptr<Window> window) {
    if (!window) return;
    window->destroy();
    graveyard_.push_back(std::move(window));
}

// Returns whether nothing is left to free; during a delivery it frees nothing and only reports.
bool Desktop::freeDeferredWindows() {
    if (deliverDepth_ == 0) collectGarbage();
    return graveyard_.empty();
}

void Desktop::collectGarbage() {
    // Freeing one window may destroy others and add to the list.
    while (!graveyard_.empty()) {
        // The list is moved out first, so destructors can add to graveyard_ while these windows
        // are being freed. The loop then takes the additions.
        std::vector<std::unique_ptr<Window>> dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

void Desktop::reset() {
    // Handles are collected first, because destroying one window changes topLevels_ and may take
    // other windows with it.
    std::vector<WindowHandle> tops;
    for (Window* w : topLevels_) tops.push_back(w->handle());
    for (WindowHandle h : tops)
        if (Window* w = h.get()) w->destroy();
    posted_.clear();
    timers_.clear();
    focus_ = active_ = capture_ = tracking_ = {};
    trackPart_ = FramePart::none;
    keyBeingRouted_ = Key::none;
    cursor_ = Cursor::arrow;
    modifiers_ = {};
    clipboard_.clear();
    spy_ = nullptr;
    idle_.clear();
    // Frees without looking at deliverDepth_, so reset() must be called from outside any message
    // handler.
    collectGarbage();
}

void Desktop::setScreenSize(Size size) {
    // At least 64 by 64, whatever is asked for.
    screenSize_ = {std::max(size.width, 64), std::max(size.height, 64)};
}

// Centres on the owner's top-level window, or on the screen if there is no usable owner. On an 800
// by 600 screen, a 300 by 200 window over an owner at (600, 500) sized 200 by 100 comes to (550,
// 450) and is then clamped to (500, 400).
Point Desktop::centredPosition(Size size, const Window* owner) const {
    Rect screen{0, 0, screenSize_.width, screenSize_.height};
    Rect around = screen;
    if (owner && owner->isLive()) {
        const Window* top = owner;
        while (top->parent()) top = top->parent();
        // An owner off the screen or hidden is no guide.
        if (top->isVisible() && !top->windowRect().intersect(screen).isEmpty()) around = top->windowRect();
    }
    int x = around.left + (around.width() - size.width) / 2;
    int y = around.top + (around.height() - size.height) / 2;
    // The top-left corner stays on the screen even when the window is larger.
    x = std::clamp(x, 0, std::max(0, screen.width() - size.width));
    y = std::clamp(y, 0, std::max(0, screen.height() - size.height));
    return {x, y};
}

Window* Desktop::topLevelAt(Point screen) const {
    for (Window* top : topLevels_) {
        // A tooltip lies over the tool it explains without taking its mouse.
        if (top->isVisible() && !top->hitTransparent() && top->windowRect().contains(screen)) return top;
    }
    return nullptr;
}

Window* Desktop::windowAt(Point screen) const {
    const Window* found = topLevelAt(screen);
    if (!found) return nullptr;
    // Descend to the deepest child under the point, skipping windows that
    // let the mouse pass through to those below them.
    for (;;) {
        const Window* next = nullptr;
        // Backdrops (tab controls) only where no other sibling is.
        for (int pass = 0; pass < 2 && !next; ++pass) {
            // The first match among the children wins, so their order decides which of two
            // overlapping siblings gets the mouse.
            for (Window* c : found->children()) {
                if (c->isBackdrop() != (pass == 1)) continue;
                // The parent has already passed its own test, so the child's own visible style is
                // enough here.
                if (c->hasStyle(style::visible) && !c->hitTransparent() && c->windowRect().contains(screen)) {
                    next = c;
                    break;
                }
            }
        }
        if (!next) break;
        found = next;
    }
    return const_cast<Window*>(found);
}

// Null takes the focus away from every window. Returns false if the window cannot take the focus
// or is destroyed on the way; focusing the window that already has it succeeds without messages.
bool Desktop::setFocus(Window* window) {
    if (window && (!window->isLive() || !window->isVisible() || !window->isEnabled())) return false;
    Window* old = focus();
    if (old == window) return true;
    // Kept as a handle because activation and killFocus run handlers that may destroy the window.
    WindowHandle target = window ? window->handle() : WindowHandle{};
    if (window) {
        Window* top = window->topLevel();
        if (top != activeWindow()) setForeground(top);
    }
    if (old) {
        // The old window hears of the move before anything else happens.
        Message m;
        m.code = msg::killFocus;
        m.source = window;
        // Cleared before the message, so a handler that asks for the focus finds none rather than
        // the window losing it.
        focus_ = {};
        send(*old, m);
    }
    Window* now = target.get();
    if (window && !now) return false;  // destroyed while the old one lost the focus
    focus_ = target;
    restartCaretBlink();
    if (now) {
        Message m;
        m.code = msg::setFocus;
        // The old window may have been destroyed in its killFocus handler, in which case no source
        // is named.
        m.source = old && old->isLive() ? old : nullptr;
        send(*now, m);
    }
    return true;
}

void Desktop::setForeground(Window* window) {
    if (!window) return;
    Window* top = window->topLevel();
    // Raised before the test for a change, so a window that is already active still comes to the
    // top.
    raiseTopLevel(*top);
    Window* old = activeWindow();
    if (old == top) return;
    // Set before the messages, so both handlers see the new active window.
    active_ = top->handle();
    if (old) old->send(msg::activate, 0);
    top->send(msg::activate, 1);
}

void Desktop::setCapture(Window* window) { capture_ = window ? window->handle() : WindowHandle{}; }

void Desktop::releaseCapture() { capture_ = {}; }

// Handles the frame of a top-level window: caption, borders and close box. Returns true when the
// input is used up, and false to let mouseInput() look for a target in the client area.
bool Desktop::frameInput(MouseAction action, MouseButton button, Point screen) {
    if (Window* w = tracking_.get()) {
        if (action == MouseAction::move) {
            // Measured from the press, not from the last move, so rounding and size limits do not
            // add up. Pressed at (100, 50) with the window at (80, 40), a move to (130, 70) puts
            // it at (110, 60).
            Point delta{screen.x - trackFrom_.x, screen.y - trackFrom_.y};
            if (trackPart_ == FramePart::caption) w->moveTo({trackStart_.left + delta.x, trackStart_.top + delta.y});
            else w->setRect(w->trackedRect(trackPart_, trackStart_, delta));
            cursor_ = cursorOf(trackPart_);
        } else if (action == MouseAction::up && button == MouseButton::left) {
            tracking_ = {};
            trackPart_ = FramePart::none;
        }
        // During a drag all mouse input is swallowed, other buttons included, until the left
        // button goes up.
        return true;
    }
    // Drops a handle left behind by a window that was destroyed while being dragged.
    tracking_ = {};
    // A window with the capture gets input even over a frame.
    if (capture()) return false;
    Window* top = topLevelAt(screen);
    if (!top || top->hasStyle(style::popup)) return false;
    FramePart part = top->framePartAt(screen);
    if (part == FramePart::client || part == FramePart::none) return false;
    if (!top->isEnabled()) return false;  // a window under a modal one stays put
    if (action == MouseAction::move) {
        ToolTip::mouseAt(top, screen, false);
        cursor_ = cursorOf(part);
        return true;
    }
    // Other buttons and releases on a frame do nothing, but are used up so that no window takes
    // them for client input.
    if (button != MouseButton::left || action == MouseAction::up) return true;
    ToolTip::mouseAt(top, screen, true);
    WindowHandle h = top->handle();
    if (top != activeWindow()) setForeground(top);
    // Activation runs handlers, and one of them may have destroyed the window.
    if (!h.isWindow()) return true;
    if (part == FramePart::closeBox) {
        top->send(msg::close);
        return true;
    }
    tracking_ = h;
    trackPart_ = part;
    trackFrom_ = screen;
    // Taken after activation, so the drag starts from wherever the handlers left the window.
    trackStart_ = top->rect();
    cursor_ = cursorOf(part);
    return true;
}

bool Desktop::mouseInput(MouseAction action, MouseButton button, Point screen, Modifiers modifiers) {
    // A click inside a modal run that a key started is no key's doing.
    Key outerKey = keyBeingRouted_;
    keyBeingRouted_ = Key::none;
    // Puts the key back on every way out, including the early returns below.
    struct Restore {
        Key& slot;
        Key value;
        ~Restore() { slot = value; }
    } restore{keyBeingRouted_, outerKey};
    if (frameInput(action, button, screen)) return true;
    Window* target = capture();
    if (!target) {
        target = windowAt(screen);
        // A window under the mouse must be enabled together with its top-level window, which keeps
        // input out of windows below a modal one. A captured target skips this test.
        if (!target || !target->isEnabled() || !target->topLevel()->isEnabled()) return false;
    }
    modifiers_ = modifiers;
    WindowHandle h = target->handle();
    ToolTip::mouseAt(target, screen, action != MouseAction::move);
    if (!h.isWindow()) return true;
    Message m;
    // Client coordinates are worked out before any handler runs and could move the window.
    m.point = target->screenToClient(screen);
    m.modifiers = modifiers;
    bool left = button == MouseButton::left;
    switch (action) {
    case MouseAction::move: {
        Message c;
        c.code = msg::setCursor;
        c.source = target;
        // The window is asked before it hears of the move; an answer of 0 means it set no cursor
        // and gets the arrow.
        if (send(*target, c) == 0) cursor_ = Cursor::arrow;
        if (!h.isWindow()) return true;
        m.code = msg::mouseMove;
        break;
    }
    case MouseAction::down:
        // Pop-up windows take the press without being activated.
        if (target->topLevel() != activeWindow() && !target->topLevel()->hasStyle(style::popup))
            setForeground(target->topLevel());
        // Setting the cursor or activating may have destroyed the target, so the handle is checked
        // before the message goes out.
        if (!h.isWindow()) return true;
        m.code = left ? msg::leftDown : msg::rightDown;
        break;
    case MouseAction::up: m.code = left ? msg::leftUp : msg::rightUp; break;
    case MouseAction::doubleClick: m.code = left ? msg::leftDoubleClick : msg::rightDoubleClick; break;
    }
    send(*target, m);
    return true;
}

bool Desktop::wheelInput(Point screen, int notches, Modifiers modifiers) {
    Window* target = capture();
    if (!target) {
        target = windowAt(screen);
        if (!target || !target->isEnabled() || !target->topLevel()->isEnabled()) return false;
    }
    modifiers_ = modifiers;
    Message m;
    m.code = msg::mouseWheel;
    // The notches travel in lParam, signed as they came in.
    m.lParam = notches;
    m.point = target->screenToClient(screen);
    m.modifiers = modifiers;
    send(*target, m);
    return true;
}

// Offers the key to open pop-ups, then to preTranslateMessage() from the target up to its
// top-level window, and last to the target itself. The result tells whether it was taken on the
// way, delivered, or had no window to go to.
KeyRoute Desktop::routeKeyboard(const Message& m) {
    modifiers_ = m.modifiers;
    // An open pop-up has the first word: Escape in a drop-down list closes
    // the list, not the dialog below it.
    std::vector<WindowHandle> popups;
    for (Window* w : topLevels_)
        if (w->hasStyle(style::popup) && w->isVisible()) popups.push_back(w->handle());
    for (WindowHandle h : popups)
        if (Window* w = h.get(); w && w->isVisible() && w->popupKey(m)) return KeyRoute::translated;
    // Without a focused window the active one gets the keys, so its shortcuts still work.
    Window* target = focus() ? focus() : activeWindow();
    if (!target) return KeyRoute::dropped;
    // The caret stays solid while someone types, instead of vanishing in mid-word.
    if (m.code == msg::keyDown || m.code == msg::character) restartCaretBlink();
    // Every window from the target up to its top-level window may take the
    // message first; any of them may destroy windows of the chain meanwhile,
    // so none is freed before the key is through.
    ++deliverDepth_;
    // Ends the hold on every way out, and frees the waiting windows if this was the outermost
    // delivery.
    struct Release {
        Desktop& desktop;
        ~Release() {
            if (--desktop.deliverDepth_ == 0) desktop.collectGarbage();
        }
    } release{*this};
    std::vector<WindowHandle> chain;
    for (Window* w = target; w; w = w->parent()) chain.push_back(w->handle());
    WindowHandle targetHandle = target->handle();
    for (WindowHandle h : chain) {
        Window* w = h.get();
        if (!w) continue;
        // Stops as soon as the target is gone, even if no one claimed the key, since nothing is
        // left to deliver it to.
        if (w->preTranslateMessage(m) || !targetHandle.isWindow()) return KeyRoute::translated;
    }
    send(*target, m);
    return KeyRoute::delivered;
}

KeyRoute Desktop::keyInput(Key key, KeyAction action, Modifiers modifiers) {
    Message m;
    m.code = action == KeyAction::down ? msg::keyDown : msg::keyUp;
    m.wParam = uint64_t(int(key));
    m.modifiers = modifiers;
    // Saved because a handler may run a modal loop that routes further keys before this one is
    // through.
    Key outer = keyBeingRouted_;
    keyBeingRouted_ = action == KeyAction::down ? key : Key::none;
    KeyRoute route = routeKeyboard(m);
    keyBeingRouted_ = outer;
    return route;
}

void Desktop::restartCaretBlink() { caretRestartMs_ = clock().nowMs(); }

bool Desktop::caretShown() const {
    if (caretBlinkMs_ == 0) return true;
    uint64_t now = clock_->nowMs();
    // A clock set back, or exchanged for another, counts as no time passed instead of wrapping to
    // a huge value.
    uint64_t since = now >= caretRestartMs_ ? now - caretRestartMs_ : 0;
    // Even periods show the caret and odd ones hide it. With a period of 500, 700 ms after the
    // restart gives 1, hidden, and 1200 ms gives 2, shown.
    return (since / caretBlinkMs_) % 2 == 0;
}

bool Desktop::charInput(char32_t ch, Modifiers modifiers) {
    Message m;
    m.code = msg::character;
    m.wParam = uint64_t(ch);
    m.modifiers = modifiers;
    return routeKeyboard(m) != KeyRoute::dropped;
}

// Each message passes through here, and the depth counts nested deliveries. Once the outermost one
// returns, the target itself may have been freed, so callers that go on using it must hold a
// handle.
int64_t Desktop::deliver(Window& target, const Message& message) {
    ++deliverDepth_;
    if (spy_) spy_(target, message);
    int64_t result = target.handleMessage(message);
    --deliverDepth_;
    if (deliverDepth_ == 0) collectGarbage();
    return result;
}

int64_t Desktop::send(Window& target, const Message& message) { return deliver(target, message); }

void Desktop::post(Window& target, const Message& message) {
    // Queued by handle: if the window is gone by the time of the pump, the message is dropped.
    if (target.isLive()) posted_.push_back({target.handle(), message});
}

// Returns whether a message was delivered or a timer was due, which tells the modal loop to go
// round again before it idles.
bool Desktop::pumpPending() {
    bool did = false;
    // Messages posted while these are handled wait for the next round, so a
    // window that posts to itself cannot starve the loop.
    std::deque<Posted> batch;
    batch.swap(posted_);
    for (Posted& p : batch) {
        if (Window* w = p.target.get()) {
            deliver(*w, p.message);
            did = true;
        }
    }
    if (fireDueTimers()) did = true;
    if (deliverDepth_ == 0) collectGarbage();
    return did;
}

// Ids start at 1, so 0 can report that an empty routine was refused.
int Desktop::addIdleRoutine(std::function<void()> routine) {
    if (!routine) return 0;
    idle_.emplace_back(++nextIdleId_, std::move(routine));
    return nextIdleId_;
}

bool Desktop::removeIdleRoutine(int id) {
    auto it = std::find_if(idle_.begin(), idle_.end(), [id](const auto& r) { return r.first == id; });
    if (it == idle_.end()) return false;
    idle_.erase(it);
    return true;
}

void Desktop::runIdle() {
    // A routine may add or remove routines; run the ones there were.
    auto routines = idle_;
    for (auto& [id, routine] : routines) {
        (void)id;
        routine();
    }
}

// Runs until the window is gone or ended() holds, asking both again after each step that may run
// handlers. Idle routines run only when nothing was pending, and input is waited for only after
// them. If this is entered from a handler, deliverDepth_ stays above zero, so windows deleted
// inside are freed only after that handler returns.
void Desktop::runModalLoop(Window& window, const std::function<bool()>& ended,
                           const std::function<void()>& endWithCancel) {
    ++modalDepth_;
    InputSource* source = input_ ? input_ : &headlessInput();
    WindowHandle h = window.handle();
    source->modalStarted(window);
    while (h.isWindow() && !ended()) {
        if (pumpPending()) continue;
        if (!h.isWindow() || ended()) break;
        runIdle();
        if (!h.isWindow() || ended()) break;
        if (!source->waitForInput(window)) {
            // No more input can come, so the run is cancelled, unless the wait itself has already
            // ended it.
            if (h.isWindow() && !ended()) endWithCancel();
            break;
        }
    }
    --modalDepth_;
}

void Desktop::setTimer(Window& window, int timerId, uint64_t intervalMs) {
    if (!window.isLive()) return;
    intervalMs = std::max(intervalMs, kMinTimerMs);
    // Setting a timer that exists restarts it with the new interval. The new serial also keeps a
    // round that is already firing from running it under its old due time.
    for (Timer& t : timers_) {
        if (t.window == window.handle() && t.id == timerId) {
            t.intervalMs = intervalMs;
            t.dueMs = clock().nowMs() + intervalMs;
            t.serial = ++timerSerial_;
            return;
        }
    }
    timers_.push_back({timerId, window.handle(), intervalMs, clock().nowMs() + intervalMs, nullptr,
                       ++timerSerial_});
}

bool Desktop::killTimer(Window& window, int timerId) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.window == window.handle() && t.id == timerId;
    });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

int Desktop::setTimer(uint64_t intervalMs, TimerRoutine routine) {
    if (!routine) return 0;
    intervalMs = std::max(intervalMs, kMinTimerMs);
    int id = ++nextTimerId_;
    // Starts the ids over well before the counter could overflow.
    if (nextTimerId_ >= 0x7FFFFFF0) nextTimerId_ = 0x7F00;
    timers_.push_back({id, WindowHandle{}, intervalMs, clock().nowMs() + intervalMs, std::move(routine),
                       ++timerSerial_});
    return id;
}

bool Desktop::killTimer(int timerId) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return !t.window && t.id == timerId; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

// With no timers dueMs is left unchanged and the result is false.
bool Desktop::nextTimerDue(uint64_t& dueMs) const {
    if (timers_.empty()) return false;
    dueMs = timers_.front().dueMs;
    for (const Timer& t : timers_) dueMs = std::min(dueMs, t.dueMs);
    return true;
}

bool Desktop::fireDueTimers() {
    uint64_t now = clock().nowMs();
    std::vector<std::pair<uint64_t, uint64_t>> due;  // due time, serial
    for (const Timer& t : timers_)
        if (t.dueMs <= now) due.push_back({t.dueMs, t.serial});
    // Earliest due time first; timers due together fire in the order they were set, since serials
    // only grow.
    std::sort(due.begin(), due.end());
    for (auto [when, serial] : due) {
        (void)when;
        // Each timer fires once per round; a late periodic timer does not
        // fire again for the periods it missed.
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [serial = serial](const Timer& t) { return t.serial == serial; });
        if (it == timers_.end()) continue;  // killed by an earlier one
        // Rescheduled before the call, so a handler that kills or resets the timer has the last
        // word. With an interval of 100, a timer due at 1000 and noticed at 1350 fires once and is
        // next due at 1450.
        it->dueMs = now + it->intervalMs;
        // Copied because the call below may change timers_ and invalidate the iterator.
        int id = it->id;
        if (it->window) {
            if (Window* w = it->window.get()) w->send(msg::timer, uint64_t(id));
        } else {
            TimerRoutine routine = it->routine;  // the routine may kill its own timer
            routine(id);
        }
    }
    return !due.empty();
}

// The clock is not owned, and null goes back to the real one. Due times are stored as absolute
// readings, so a clock is best exchanged while no timers are running.
void Desktop::setClock(Clock* clock) { clock_ = clock ? clock : realClock_.get(); }

// --- Clipboard ---------------------------------------------------------------------

namespace {

// CR LF inside, LF outside, as the programs on either side expect; a lone
// CR or LF coming in becomes CR LF too.
std::string toOutsideLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is left out, so "a\r\nb\rc" becomes "a\nb\rc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

std::string toInsideLines(std::string_view text) {
    std::string out;
    // Leaves some room for the added line ends; longer results simply grow.
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            // Skips the LF of a pair already written, so CR LF does not turn into two line ends.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void Desktop::setClipboardText(std::string_view text) {
    // The text is also kept as given, so without a system clipboard it comes back byte for byte.
    clipboard_ = text;
    if (system_) system_->setText(cp1252::toUtf8(toOutsideLines(text)));
}

std::string Desktop::clipboardText() const {
    std::string utf8;
    if (!system_) return clipboard_;
    // A system clipboard that has no text gives an empty string, not the copy kept here, which
    // other programs may have made out of date.
    if (!system_->text(utf8)) return {};
    return toInsideLines(cp1252::fromUtf8(utf8));
}

}  // namespace ui
