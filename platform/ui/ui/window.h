// Windows: identity, style, text, geometry, state, font, children, messages.
//
// A window is a C++ object that becomes live with `create` and stops being
// live with `destroy`. Objects made with `addChild` belong to their parent
// and are freed after the tree is destroyed; any other window (a dialog on
// the stack, a modeless dialog held by a registry) belongs to whoever made
// it, and only its subtree is freed on destroy. A `WindowHandle` outlives the
// object and answers whether the window still exists.
//
// Every message goes through `handleMessage`, which unpacks it once and calls
// exactly one named handler. Codes without a handler reach `onMessage`, whose
// default answer is 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/bitmap.h"
#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/messages.h"

namespace ui {

class DeviceContext;

// Style bits. The upper 32 bits are common to every window, the lower 32
// bits mean something per class.
namespace style {
inline constexpr uint64_t visible = 1ull << 32;
inline constexpr uint64_t disabled = 1ull << 33;
inline constexpr uint64_t tabStop = 1ull << 34;
inline constexpr uint64_t group = 1ull << 35;
inline constexpr uint64_t border = 1ull << 36;
inline constexpr uint64_t caption = 1ull << 37;     // title bar; implies a frame
inline constexpr uint64_t child = 1ull << 38;
inline constexpr uint64_t controlParent = 1ull << 39;  // Tab moves into its children
inline constexpr uint64_t sysMenu = 1ull << 40;
inline constexpr uint64_t thickFrame = 1ull << 41;  // resizable
inline constexpr uint64_t hscroll = 1ull << 42;
inline constexpr uint64_t vscroll = 1ull << 43;
inline constexpr uint64_t clientEdge = 1ull << 44;
// A small palette or splash window: a thin title bar, not in a task list.
inline constexpr uint64_t toolWindow = 1ull << 45;
// The window leaves its background alone, so what lies below shows through
// (static text over a picture).
inline constexpr uint64_t transparent = 1ull << 46;
// A pop-up window (drop-down list, tooltip, menu): never activated, and
// mouse presses outside it close it.
inline constexpr uint64_t popup = 1ull << 47;
inline constexpr uint64_t classMask = 0xFFFFFFFFull;

namespace button {
inline constexpr uint64_t kindMask = 0x0F;
inline constexpr uint64_t pushButton = 0x00;
inline constexpr uint64_t defPushButton = 0x01;
inline constexpr uint64_t checkBox = 0x02;
inline constexpr uint64_t autoCheckBox = 0x03;
inline constexpr uint64_t radioButton = 0x04;
inline constexpr uint64_t threeState = 0x05;
inline constexpr uint64_t autoThreeState = 0x06;
inline constexpr uint64_t groupBox = 0x07;
inline constexpr uint64_t autoRadioButton = 0x09;
inline constexpr uint64_t leftText = 0x20;
inline constexpr uint64_t icon = 0x40;
inline constexpr uint64_t bitmap = 0x80;
inline constexpr uint64_t pushLike = 0x1000;
inline constexpr uint64_t notify = 0x4000;
inline constexpr uint64_t flat = 0x8000;
}  // namespace button

namespace edit {
inline constexpr uint64_t center = 0x01;
inline constexpr uint64_t right = 0x02;
inline constexpr uint64_t multiLine = 0x04;
inline constexpr uint64_t password = 0x20;
inline constexpr uint64_t autoVScroll = 0x40;
inline constexpr uint64_t autoHScroll = 0x80;
inline constexpr uint64_t readOnly = 0x800;
inline constexpr uint64_t wantReturn = 0x1000;
inline constexpr uint64_t number = 0x2000;
}  // namespace edit

namespace combo {
inline constexpr uint64_t kindMask = 0x03;
inline constexpr uint64_t simple = 0x01;
inline constexpr uint64_t dropDown = 0x02;
inline constexpr uint64_t dropDownList = 0x03;
inline constexpr uint64_t autoHScroll = 0x40;
inline constexpr uint64_t sort = 0x100;
}  // namespace combo

namespace list {
inline constexpr uint64_t notify = 0x01;
inline constexpr uint64_t sort = 0x02;
inline constexpr uint64_t multipleSel = 0x08;   // a click toggles an entry
// Shift extends from the anchor, Ctrl toggles one entry, a plain click or
// arrow selects one entry alone.
inline constexpr uint64_t extendedSel = 0x800;
}  // namespace list

namespace stat {
inline constexpr uint64_t kindMask = 0x1F;
inline constexpr uint64_t left = 0x00;
inline constexpr uint64_t center = 0x01;
inline constexpr uint64_t right = 0x02;
inline constexpr uint64_t icon = 0x03;
inline constexpr uint64_t blackFrame = 0x07;
inline constexpr uint64_t bitmap = 0x0E;
inline constexpr uint64_t etchedFrame = 0x12;
inline constexpr uint64_t notify = 0x100;
inline constexpr uint64_t centerImage = 0x200;
inline constexpr uint64_t sunken = 0x1000;
}  // namespace stat
}  // namespace style

// Which keys a control handles itself instead of leaving them to the dialog
// manager (Tab, Enter, Escape and arrow navigation).
enum DialogKeys : unsigned {
    wantNone = 0,
    wantArrows = 1,
    wantTab = 2,
    wantEnter = 4,
    wantChars = 8,
    wantEscape = 16,
};

// Whether a state change tells the parent, as the user's action would.
enum class Notify { no, yes };

// Mouse pointer shapes a window may ask for in onSetCursor.
enum class Cursor { arrow, ibeam, wait, cross, sizeAll, sizeWE, sizeNS, hand, no, sizeNWSE, sizeNESW };

// Where a screen point lies on a top-level window: its client area, the
// title bar and its close box, or a sizing border or corner (windows with
// style::thickFrame only).
enum class FramePart {
    none, client, caption, closeBox, left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight,
};
bool isSizingBorder(FramePart part);
// The cursor that shows over a part of the frame.
Cursor cursorOf(FramePart part);

class Window;

// Stays valid after the window is gone; `get` then answers null.
class WindowHandle {
public:
    WindowHandle() = default;
    explicit WindowHandle(uint64_t serial) : serial_(serial) {}
    uint64_t serial() const { return serial_; }
    Window* get() const;
    bool isWindow() const { return get() != nullptr; }
    explicit operator bool() const { return serial_ != 0; }
    friend bool operator==(const WindowHandle&, const WindowHandle&) = default;

private:
    uint64_t serial_ = 0;
};

class Window {
public:
    explicit Window(std::string className = "Window");
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- Life -------------------------------------------------------------
    // Makes the window live as a child of `parent` when `style` has
    // style::child, otherwise as a top-level window owned by `parent` (which
    // may be null). Sends msg::create. False when already live or when the
    // parent of a child window is not live.
    bool create(Window* parent, int id, std::string_view text, const Rect& rect, uint64_t style);
    // Creates `child` as a child of this window and hands it over; the
    // pointer stays usable until the tree is destroyed and must never be
    // deleted by the caller. Null on failure.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int id, std::string_view text, const Rect& rect,
                uint64_t style) {
        T* raw = child.get();
        return adopt(std::move(child), id, text, rect, style) ? raw : nullptr;
    }
    // Destroys this window and its whole subtree: msg::destroy to this
    // window, then to the children; timers, focus and capture on them are
    // dropped. Safe to call from inside the window's own handlers.
    void destroy();
    bool isLive() const { return live_; }
    WindowHandle handle() const { return handle_; }

    // --- Identity and style ---------------------------------------------
    int id() const { return id_; }
    void setId(int id) { id_ = id; }
    const std::string& className() const { return className_; }
    uint64_t style() const { return style_; }
    bool hasStyle(uint64_t bits) const { return (style_ & bits) == bits; }
    void modifyStyle(uint64_t remove, uint64_t add);

    // --- Text -------------------------------------------------------------
    const std::string& text() const { return text_; }
    // Goes through msg::setText, so an edit reports the change to its parent.
    void setText(std::string_view text);

    // --- Icons ------------------------------------------------------------
    // A window's own icons: the big one (32 x 32) where windows are shown by
    // their icon (the display's window), the small one (16 x 16) at the left
    // of its title bar. Each stands in for the other while only one is set;
    // a null icon removes it.
    enum class IconSize { big, small };
    void setWindowIcon(const Icon& icon, IconSize size);
    const Icon& windowIcon(IconSize size) const;

    // --- Geometry ---------------------------------------------------------
    // In the parent's client coordinates; in screen coordinates for a
    // top-level window.
    Rect rect() const { return rect_; }
    Rect windowRect() const;   // screen coordinates
    Rect clientRect() const;   // origin (0, 0)
    Point clientToScreen(Point p) const;
    Point screenToClient(Point p) const;
    Rect clientToScreen(const Rect& r) const;
    Rect screenToClient(const Rect& r) const;
    // Moves and sizes; sends msg::move and msg::size when they changed.
    void setRect(const Rect& rect);
    void moveTo(Point topLeft);
    void resize(Size size);
    // The frame around the client area: caption and border styles.
    virtual Rect nonClientInsets() const;
    // Asks the window for its tracking limits (msg::getMinMaxInfo).
    MinMaxInfo minMaxInfo();
    // The part of this top-level window's frame at a screen point.
    FramePart framePartAt(Point screen) const;
    // The close box of the title bar in screen coordinates; empty without
    // style::sysMenu or a caption.
    Rect closeBoxRect() const;
    // The window rectangle after dragging `part` of the frame by `delta`
    // from `start`, clamped to the tracking limits; the opposite edges stay.
    Rect trackedRect(FramePart part, const Rect& start, Point delta);

    // --- State ------------------------------------------------------------
    // Visible when this window and every ancestor has style::visible.
    bool isVisible() const;
    bool isEnabled() const { return !hasStyle(style::disabled); }
    void setVisible(bool visible);  // sends msg::show on a change
    void setEnabled(bool enabled);  // sends msg::enable on a change
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    bool hasFocus() const;
    // Moves the keyboard focus here (see Desktop::setFocus).
    bool setFocus();
    // Whether a click or the dialog manager may give this window the focus.
    virtual bool acceptsFocus() const { return false; }
    virtual unsigned dialogKeys() const { return wantNone; }
    // Mouse input passes through to the windows below (static text, group boxes).
    virtual bool hitTransparent() const { return false; }
    // A frame that other controls of the same parent sit on (a tab control,
    // a group box): drawn before its siblings and hit by the mouse only
    // where none of them is, whatever the z-order says.
    virtual bool isBackdrop() const { return false; }
    // Whether the window shows something it was given to show: a text typed
    // or set, a list item, a filled cell, a picture. Labels and buttons show
    // the dialog's own texts and do not count.
    virtual bool showsContent() const { return false; }
    // The cursor last asked for while the mouse was over this window.
    void requestCursor(Cursor cursor);

    // --- Tree -------------------------------------------------------------
    Window* parent() const { return parent_; }
    Window* owner() const { return owner_; }
    // Children in z-order, the top one first; for dialogs this is also the
    // tab order.
    const std::vector<Window*>& children() const { return children_; }
    Window* child(int id) const;            // direct child with that id
    Window* findDescendant(int id) const;   // depth first, z-order
    Window* topLevel();                     // this window or its top-level ancestor
    bool isSelfOrDescendantOf(const Window* ancestor) const;
    // Puts the window on top of its siblings (or of the top-level windows).
    void bringToTop();

    // --- Messages ---------------------------------------------------------
    int64_t send(const Message& message);
    int64_t send(uint32_t code, uint64_t wParam = 0, int64_t lParam = 0);
    void post(const Message& message);
    void post(uint32_t code, uint64_t wParam = 0, int64_t lParam = 0);
    // Sends msg::command with this window's id and `code` to the parent (or
    // the owner of a top-level window).
    void notifyParent(int code);

    // --- Timers -----------------------------------------------------------
    // msg::timer with `timerId` every `intervalMs` of the desktop clock;
    // setting an existing id restarts it.
    void setTimer(int timerId, uint64_t intervalMs);
    bool killTimer(int timerId);

    // Sees every message sent to a window below this one's top-level window
    // before it reaches the target (for keys: before the focused control).
    // Answer true to consume it.
    virtual bool preTranslateMessage(const Message& message);
    // An open pop-up window (style::popup, visible) sees every key before
    // the focused window and every pre-translate step: a drop-down list
    // takes Escape and Enter, a menu every key. Answer true to take it.
    virtual bool popupKey(const Message&) { return false; }

    // Unpacks a message and calls one named handler.
    virtual int64_t handleMessage(const Message& message);

    // Paints this window's client area (not its children) into `dc`, whose
    // origin is the client area's top-left corner: msg::eraseBackground,
    // then msg::paint.
    void paintSelf(DeviceContext& dc);
    // Paints what the window itself keeps in its frame (scroll bars of its
    // own) into `dc`, whose origin is the window's top-left corner; called
    // before the client area is painted. Default: nothing.
    virtual void paintNonClient(DeviceContext&) {}

protected:
    // --- Named handlers -----------------------------------------------------
    virtual void onCreate() {}
    virtual void onDestroy() {}
    virtual void onMove(Point) {}
    virtual void onSize(Size) {}
    virtual void onShow(bool) {}
    virtual void onEnable(bool) {}
    virtual void onSetText(std::string_view text);
    virtual void onSetFont(const Font&) {}
    virtual void onSetFocus(Window* /*previous*/) {}
    virtual void onKillFocus(Window* /*next*/) {}
    virtual void onKeyDown(Key, Modifiers) {}
    virtual void onKeyUp(Key, Modifiers) {}
    virtual void onChar(char32_t, Modifiers) {}
    virtual void onMouseDown(MouseButton, Point, Modifiers) {}
    virtual void onMouseUp(MouseButton, Point, Modifiers) {}
    virtual void onMouseMove(Point, Modifiers) {}
    // Default: treated as a second press, as for windows without double-click handling.
    virtual void onDoubleClick(MouseButton button, Point p, Modifiers m) { onMouseDown(button, p, m); }
    // Answer true when the cursor was set; the default asks the parent first.
    virtual bool onSetCursor(Window* over);
    virtual void onTimer(int) {}
    virtual void onCommand(int /*id*/, int /*code*/, Window* /*source*/) {}
    virtual void onGetMinMaxInfo(MinMaxInfo&) {}
    // Default: fills the client area with the dialog background colour.
    virtual bool onEraseBackground(DeviceContext& dc);
    // Default: the paint routine registered for the class (see paint.h).
    virtual void onPaint(DeviceContext& dc);
    // Default: destroys the window.
    virtual void onClose() { destroy(); }
    virtual void onActivate(bool) {}
    // Codes without a named handler, private ones included. Default 0.
    virtual int64_t onMessage(const Message&) { return 0; }

private:
    friend class Desktop;
    bool adopt(std::unique_ptr<Window> child, int id, std::string_view text, const Rect& rect,
               uint64_t style);
    void destroyTree();

    std::string className_;
    std::string text_;
    int id_ = 0;
    uint64_t style_ = 0;
    Rect rect_{};
    Font font_{};
    Icon bigIcon_, smallIcon_;
    bool live_ = false;
    bool destroying_ = false;
    WindowHandle handle_{};
    Window* parent_ = nullptr;
    Window* owner_ = nullptr;
    std::vector<Window*> children_;
    std::vector<std::unique_ptr<Window>> owned_;
};

}  // namespace ui
