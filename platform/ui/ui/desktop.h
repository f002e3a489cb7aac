// The desktop: every live window, keyboard focus, activation, mouse capture,
// the post queue, timers, the clock, the clipboard and the modal loop. One
// instance per process, reached through `desktop()`.
//
// Input arrives through `mouseInput`, `keyInput` and `charInput`, fed by the
// test driver or by a display back-end; both go down the same paths.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/clock.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace ui {

// Where the input of a modal run comes from. The headless default waits for
// due timers only; the test driver answers with the test's handlers; a
// display back-end reads real events.
class InputSource {
public:
    virtual ~InputSource() = default;
    // A modal run has started on `window`: it is shown and has the focus.
    virtual void modalStarted(Window& window) = 0;
    // Waits until input arrives or a timer is due and feeds it in. False when
    // nothing can ever arrive; the run then ends with id::cancel.
    virtual bool waitForInput(Window& modalWindow) = 0;
};

// The system clipboard of a display, which other programs on it share. It
// speaks UTF-8 with LF line ends; a display back-end provides it.
class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    virtual bool setText(const std::string& utf8) = 0;
    // False when it holds no text.
    virtual bool text(std::string& utf8) = 0;
};

// Called with every message as it is delivered (sent or posted), before the
// target handles it. For message logs in tests.
using MessageSpy = std::function<void(Window& target, const Message& message)>;
using TimerRoutine = std::function<void(int timerId)>;

enum class MouseAction { down, up, doubleClick, move };
enum class KeyAction { down, up };
// What became of a key: taken by a pre-translate step (the dialog manager
// among them), or delivered to the focused window.
enum class KeyRoute { translated, delivered, dropped };

class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // --- Windows ------------------------------------------------------------
    Window* fromHandle(WindowHandle handle) const;
    // Top-level windows, the top one first.
    const std::vector<Window*>& topLevels() const { return topLevels_; }
    // The deepest visible window under a screen point, or null.
    Window* windowAt(Point screen) const;
    // Destroys every top-level window and forgets posted messages and
    // timers: a clean desktop for the next test.
    void reset();
    // The area windows are placed in: 1024 by 768 pixels until a display
    // back-end says how large its window is.
    Size screenSize() const { return screenSize_; }
    void setScreenSize(Size size);
    // Where a top-level window of `size` opens when nothing else says: in
    // the middle of `owner`'s top-level window, or of the screen, and
    // always inside the screen.
    Point centredPosition(Size size, const Window* owner) const;
    // The one way to free a window that its own handlers, or a handler
    // waiting in a nested loop, may still be running in: destroys it now
    // (while it is still whole, so that its own onDestroy runs) and frees it
    // once the outermost message delivery has returned.
    void deleteLater(std::unique_ptr<Window> window);
    // Frees what deleteLater holds, unless a delivery is running. For a
    // module that goes away and must leave none of its windows behind.
    // Answers whether nothing is left waiting.
    bool freeDeferredWindows();
    // Windows destroyed and waiting to be freed.
    size_t deferredWindowCount() const { return graveyard_.size(); }

    // --- Focus, activation, capture ----------------------------------------
    Window* focus() const { return focus_.get(); }
    // Order of a real system: msg::killFocus to the old window (an edit then
    // tells its parent) before the focus moves, then msg::setFocus to the
    // new one. Null removes the focus. False for a hidden or disabled window.
    bool setFocus(Window* window);
    Window* activeWindow() const { return active_.get(); }
    // Puts a top-level window on top and makes it the active window.
    void setForeground(Window* window);
    Window* capture() const { return capture_.get(); }
    void setCapture(Window* window);
    void releaseCapture();
    Cursor cursor() const { return cursor_; }
    void setCursor(Cursor cursor) { cursor_ = cursor; }

    // --- Input ------------------------------------------------------------
    // A mouse event at a screen point: goes to the capturing window, or to
    // the window under the point when it and its top-level window are
    // enabled; moves send msg::setCursor first. False when dropped.
    // A left press on the frame of an enabled top-level window is the
    // frame's: the title bar moves the window, its close box sends
    // msg::close, a sizing border or corner resizes the window within its
    // tracking limits until the button is released.
    bool mouseInput(MouseAction action, MouseButton button, Point screen, Modifiers modifiers);
    // The wheel turned `notches` (positive away from the user) with the
    // pointer at a screen point: msg::mouseWheel to the window there, or to
    // the capturing window. False when dropped.
    bool wheelInput(Point screen, int notches, Modifiers modifiers);
    // A key: an open pop-up window first (Window::popupKey), then every
    // pre-translate step from the focused window up to its top-level
    // window, then the focused window.
    KeyRoute keyInput(Key key, KeyAction action, Modifiers modifiers);
    // A character for the focused window (after a key that was delivered).
    bool charInput(char32_t ch, Modifiers modifiers);
    // The Shift and Ctrl state of the key or mouse message being handled.
    Modifiers modifiers() const { return modifiers_; }
    // The key whose key-down is being routed now, or Key::none: tells a
    // control that gets the focus whether a key (Tab) brought it there.
    Key keyBeingRouted() const { return keyBeingRouted_; }
    // The frame drag running now (FramePart::none when none).
    FramePart framePartTracked() const { return tracking_.get() ? trackPart_ : FramePart::none; }

    // --- Caret ------------------------------------------------------------
    // The caret of the focused control blinks on the desktop clock: shown
    // for one interval, hidden for the next, shown again at once whenever
    // restarted (typing, moving the caret, a focus change). An interval of
    // 0 keeps it steady, which is the headless default so that pictures do
    // not depend on the moment they are taken; a display turns it on.
    void setCaretBlinkMs(uint64_t intervalMs) { caretBlinkMs_ = intervalMs; }
    uint64_t caretBlinkMs() const { return caretBlinkMs_; }
    void restartCaretBlink();
    bool caretShown() const;

    // --- Messages ---------------------------------------------------------
    int64_t send(Window& target, const Message& message);
    void post(Window& target, const Message& message);
    // Delivers every posted message, then fires timers that are due. True
    // when anything was done.
    bool pumpPending();
    void setMessageSpy(MessageSpy spy) { spy_ = std::move(spy); }
    // Routines run whenever a modal loop has nothing left to deliver, before
    // it waits for input (the place to refresh button states and the like).
    int addIdleRoutine(std::function<void()> routine);
    bool removeIdleRoutine(int id);
    void runIdle();

    // --- Modal runs ---------------------------------------------------------
    // Runs a nested loop until `ended()` answers true. The window's owner's
    // top-level window is disabled for the time of the run.
    void runModalLoop(Window& window, const std::function<bool()>& ended,
                      const std::function<void()>& endWithCancel);
    int modalDepth() const { return modalDepth_; }
    void setInputSource(InputSource* source) { input_ = source; }
    InputSource* inputSource() const { return input_; }

    // --- Timers -------------------------------------------------------------
    void setTimer(Window& window, int timerId, uint64_t intervalMs);
    bool killTimer(Window& window, int timerId);
    // A timer without a window; answers its id (never 0).
    int setTimer(uint64_t intervalMs, TimerRoutine routine);
    bool killTimer(int timerId);
    // Time of the next due timer, or false when there is none.
    bool nextTimerDue(uint64_t& dueMs) const;
    // Fires the due timers in the order of their due time, each with the
    // clock showing its due time.
    bool fireDueTimers();

    // --- Clock ------------------------------------------------------------
    Clock& clock() { return *clock_; }
    // Null returns to the real clock. The clock must outlive its use.
    void setClock(Clock* clock);

    // --- Clipboard --------------------------------------------------------
    // Text in the suite's Windows-1252 bytes with CR LF line ends. With a
    // system clipboard it is converted on the way there and back (this is the
    // one place); headless it stays in the process.
    void setClipboardText(std::string_view text);
    std::string clipboardText() const;
    // Null goes back to the in-process clipboard. Must outlive its use.
    void setSystemClipboard(SystemClipboard* clipboard) { system_ = clipboard; }
    SystemClipboard* systemClipboard() const { return system_; }

private:
    friend class Window;
    struct Timer {
        int id = 0;
        WindowHandle window;  // empty for a window-less timer
        uint64_t intervalMs = 0;
        uint64_t dueMs = 0;
        TimerRoutine routine;
        uint64_t serial = 0;
    };
    struct Posted {
        WindowHandle target;
        Message message;
    };

    WindowHandle registerWindow(Window& window);
    void unregisterWindow(Window& window);
    void addTopLevel(Window& window);
    void removeTopLevel(Window& window);
    void raiseTopLevel(Window& window);
    void deferDelete(std::unique_ptr<Window> window);
    void collectGarbage();
    // Nothing deferred is freed between the two, as during a delivery.
    void holdDeferredDeletes() { ++deliverDepth_; }
    void releaseDeferredDeletes() { --deliverDepth_; }
    int64_t deliver(Window& target, const Message& message);
    KeyRoute routeKeyboard(const Message& message);

    bool frameInput(MouseAction action, MouseButton button, Point screen);
    Window* topLevelAt(Point screen) const;

    std::map<uint64_t, Window*> windows_;
    Size screenSize_{1024, 768};
    WindowHandle tracking_;
    FramePart trackPart_ = FramePart::none;
    Point trackFrom_{};
    Rect trackStart_{};
    Key keyBeingRouted_ = Key::none;
    uint64_t caretBlinkMs_ = 0;
    uint64_t caretRestartMs_ = 0;
    uint64_t nextSerial_ = 1;
    std::vector<Window*> topLevels_;
    WindowHandle focus_, active_, capture_;
    Cursor cursor_ = Cursor::arrow;
    Modifiers modifiers_{};
    std::deque<Posted> posted_;
    std::vector<Timer> timers_;
    int nextTimerId_ = 0x7F00;
    uint64_t timerSerial_ = 0;
    std::unique_ptr<RealClock> realClock_;
    Clock* clock_ = nullptr;
    InputSource* input_ = nullptr;
    MessageSpy spy_;
    std::string clipboard_;
    SystemClipboard* system_ = nullptr;
    std::vector<std::pair<int, std::function<void()>>> idle_;
    int nextIdleId_ = 0;
    int modalDepth_ = 0;
    int deliverDepth_ = 0;
    std::vector<std::unique_ptr<Window>> graveyard_;
};

Desktop& desktop();

// Whether the window behind a handle still exists.
inline bool isWindow(WindowHandle handle) { return handle.isWindow(); }

}  // namespace ui
