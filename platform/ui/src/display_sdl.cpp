// The display back-end on SDL2: one window showing the whole desktop, real
// input fed into the desktop's input paths, redrawn when something changed.
//
// Sections: key mapping; the display (painting, events, title-bar drags);
// the public calls.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/cp1252.h"
#include "ui/desktop.h"
#include "ui/display.h"
#include "ui/paint.h"
#include "ui/windowed_dialogs.h"

namespace ui {

namespace {

// --- Key mapping ----------------------------------------------------------------------

Key keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int('0' + (k - SDLK_0)));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::f1) + int(k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE: return Key::backspace;
    case SDLK_TAB: return Key::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::enter;
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_SPACE: return Key::space;
    case SDLK_PAGEUP: return Key::pageUp;
    case SDLK_PAGEDOWN: return Key::pageDown;
    case SDLK_END: return Key::end;
    case SDLK_HOME: return Key::home;
    case SDLK_LEFT: return Key::left;
    case SDLK_UP: return Key::up;
    case SDLK_RIGHT: return Key::right;
    case SDLK_DOWN: return Key::down;
    case SDLK_INSERT: return Key::insert;
    case SDLK_DELETE: return Key::del;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::control;
    case SDLK_LALT:
    case SDLK_RALT: return Key::alt;
    default: return Key::none;
    }
}

// The right Alt key is AltGr on many keyboards, which makes characters;
// only the left one gives access keys.
Modifiers modifiersOf(Uint16 mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_LALT) != 0};
}

// Keys that make a control character; the printable ones come as text.
char32_t controlCharacterOf(Key key) {
    switch (key) {
    case Key::enter: return '\r';
    case Key::tab: return '\t';
    case Key::escape: return 0x1B;
    case Key::backspace: return 0x08;
    default: return 0;
    }
}

SDL_SystemCursor systemCursorOf(Cursor c) {
    switch (c) {
    case Cursor::arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case Cursor::ibeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case Cursor::wait: return SDL_SYSTEM_CURSOR_WAIT;
    case Cursor::cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case Cursor::sizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case Cursor::sizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case Cursor::sizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case Cursor::hand: return SDL_SYSTEM_CURSOR_HAND;
    case Cursor::no: return SDL_SYSTEM_CURSOR_NO;
    case Cursor::sizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case Cursor::sizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// --- The system clipboard ----------------------------------------------------------------

// SDL's clipboard is the display's: X11's CLIPBOARD selection, served to
// other programs while the event loop runs.
class SdlClipboard : public SystemClipboard {
public:
    bool setText(const std::string& utf8) override {
        bool ok = SDL_SetClipboardText(utf8.c_str()) == 0;
        // Takes the text to the server at once (the events read meanwhile
        // stay queued), so a program that asks right after finds it.
        SDL_PumpEvents();
        return ok;
    }
    bool text(std::string& utf8) override {
        if (!SDL_HasClipboardText()) return false;
        char* t = SDL_GetClipboardText();
        if (!t) return false;
        utf8 = t;
        SDL_free(t);
        return true;
    }
};

// --- The display --------------------------------------------------------------------------

// The caret's half period, as the classic system blinks it.
constexpr uint64_t kCaretBlinkMs = 530;

class Display : public InputSource {
public:
    bool open();
    void close();
    bool closedByUser() const { return quit_; }

    void modalStarted(Window&) override { dirty_ = true; }
    bool waitForInput(Window& modalWindow) override;

private:
    void paint();
    void handle(const SDL_Event& e);
    void mouseButton(const SDL_MouseButtonEvent& b, bool down);
    void key(const SDL_KeyboardEvent& k);
    void text(const char* utf8);
    void updateCursor();
    // The display window took a new size: the desktop follows it.
    void resized(Size size);
    // The display's window shows the big icon of the active window, or of
    // the nearest of its owners that has one (a message box has none).
    void updateIcon();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<DeviceContext> canvas_;
    SDL_Cursor* cursors_[11] = {};
    Cursor shownCursor_ = Cursor::arrow;
    InputSource* previousInput_ = nullptr;
    CommonDialogHandler* previousDialogs_ = nullptr;
    SystemClipboard* previousClipboard_ = nullptr;
    WindowedDialogs dialogs_;
    SdlClipboard clipboard_;
    bool dirty_ = true;
    bool quit_ = false;
    bool lastKeyDelivered_ = false;
    bool caretShown_ = true;
    Point mouse_{};
    uint64_t lastPaintMs_ = 0;
    Icon shownIcon_;
};

// The size the display window starts at: ARDOVAN_DISPLAY_SIZE ("1280x800")
// when set, else the usable area of the screen (the screen less panels),
// else the desktop's own default.
Size startSize() {
    if (const char* fixed = std::getenv("ARDOVAN_DISPLAY_SIZE")) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(fixed, "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w >= 320 && h >= 240 &&
            w <= 16384 && h <= 16384)
            return {w, h};
        std::fprintf(stderr, "ARDOVAN_DISPLAY_SIZE \"%s\" is not WIDTHxHEIGHT (320x240 or more); ignored\n", fixed);
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 320 && usable.h >= 240) return {usable.w, usable.h};
    return desktop().screenSize();
}

void Display::updateIcon() {
    const Icon* icon = nullptr;
    for (Window* w = desktop().activeWindow(); w && !icon; w = w->owner())
        if (!w->windowIcon(Window::IconSize::big).isNull()) icon = &w->windowIcon(Window::IconSize::big);
    if (!icon || (icon->image == shownIcon_.image && icon->mask.opaque == shownIcon_.mask.opaque)) return;
    shownIcon_ = *icon;
    const Bitmap& b = icon->image;
    std::vector<uint32_t> pixels(b.pixels());
    // Straight alpha, the mask's transparent pixels fully clear.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (!icon->mask.opaque.empty() && !icon->mask.isOpaque(x, y)) pixels[size_t(y) * b.width() + x] = 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), b.width(), b.height(), 32, b.width() * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

bool Display::open() {
    // The window layer draws the whole picture; the display only copies its
    // pixels. X's own image path does that without loading a GL driver.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    Size s = startSize();
    window_ = SDL_CreateWindow("Ardovan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // A window manager may have given another size than asked for.
    SDL_GetWindowSize(window_, &s.width, &s.height);
    canvas_ = std::make_unique<DeviceContext>(s);
    resized(s);
    desktop().setCaretBlinkMs(kCaretBlinkMs);
    SDL_StartTextInput();
    previousInput_ = desktop().inputSource();
    previousDialogs_ = commonDialogHandler();
    desktop().setInputSource(this);
    desktop().setClock(nullptr);  // the real clock drives the timers
    previousClipboard_ = desktop().systemClipboard();
    desktop().setSystemClipboard(&clipboard_);
    setCommonDialogHandler(&dialogs_);
    quit_ = false;
    dirty_ = true;
    return true;
}

void Display::resized(Size size) {
    Size old = desktop().screenSize();
    desktop().setScreenSize(size);
    size = desktop().screenSize();
    if (!canvas_ || canvas_->size() != size) canvas_ = std::make_unique<DeviceContext>(size);
    if (old == size) return;
    Rect oldScreen{0, 0, old.width, old.height};
    std::vector<WindowHandle> filling, others;
    for (Window* w : desktop().topLevels()) {
        if (!w->isVisible() || w->hasStyle(style::popup)) continue;
        (w->rect() == oldScreen ? filling : others).push_back(w->handle());
    }
    // A window that filled the screen (a main window) goes on filling it.
    for (WindowHandle h : filling)
        if (Window* w = h.get()) w->setRect({0, 0, size.width, size.height});
    for (WindowHandle h : others) {
        Window* w = h.get();
        if (!w) continue;
        Rect r = w->rect();
        // A lone window (a splash, the only dialog) stays in the middle;
        // the others are kept where they are, but on the screen.
        Point at = others.size() == 1 ? desktop().centredPosition(r.size(), nullptr) : r.topLeft();
        at.x = std::clamp(at.x, 0, std::max(0, size.width - r.width()));
        at.y = std::clamp(at.y, 0, std::max(0, size.height - r.height()));
        if (at != r.topLeft()) w->moveTo(at);
    }
}

void Display::close() {
    if (!window_) return;
    desktop().setCaretBlinkMs(0);
    if (desktop().inputSource() == this) desktop().setInputSource(previousInput_);
    if (commonDialogHandler() == &dialogs_) setCommonDialogHandler(previousDialogs_);
    if (desktop().systemClipboard() == &clipboard_) desktop().setSystemClipboard(previousClipboard_);
    for (SDL_Cursor*& c : cursors_) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    canvas_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::paint() {
    if (!window_ || !canvas_) return;
    DeviceContext& dc = *canvas_;
    Size s = dc.size();
    dc.fillRect({0, 0, s.width, s.height}, Color::fromRgb(0x3A6EA5));
    const std::vector<Window*>& tops = desktop().topLevels();
    std::vector<WindowHandle> order;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) order.push_back((*it)->handle());
    std::string title = "Ardovan";
    for (WindowHandle h : order) {
        Window* w = h.get();
        if (!w || !w->isVisible()) continue;
        dc.save();
        dc.translate(w->rect().topLeft());
        paintWindowTree(dc, *w);
        dc.restore();
    }
    if (Window* active = desktop().activeWindow(); active && !active->text().empty()) title = active->text();
    // The system window's title is the outside world's UTF-8.
    title = cp1252::toUtf8(title);
    if (title != SDL_GetWindowTitle(window_)) SDL_SetWindowTitle(window_, title.c_str());
    updateIcon();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    int stride = 0;
    const uint8_t* pixels = dc.pixelData(stride);
    int w = std::min(surface->w, s.width), h = std::min(surface->h, s.height);
    if (SDL_LockSurface(surface) == 0) {
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels, stride, surface->format->format, surface->pixels,
                          surface->pitch);
        SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(window_);
    dirty_ = false;
    lastPaintMs_ = desktop().clock().nowMs();
}

void Display::mouseButton(const SDL_MouseButtonEvent& b, bool down) {
    if (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT) return;
    MouseButton button = b.button == SDL_BUTTON_LEFT ? MouseButton::left : MouseButton::right;
    Point p{b.x, b.y};
    mouse_ = p;
    Modifiers m = modifiersOf(SDL_GetModState());
    if (!down) {
        desktop().mouseInput(MouseAction::up, button, p, m);
        SDL_CaptureMouse(SDL_FALSE);
        updateCursor();
        return;
    }
    // Held while the button is down, so a drag of a frame or a thumb goes
    // on when the pointer leaves the display window.
    SDL_CaptureMouse(SDL_TRUE);
    bool twice = b.clicks >= 2 && b.clicks % 2 == 0;
    desktop().mouseInput(twice ? MouseAction::doubleClick : MouseAction::down, button, p, m);
}

void Display::key(const SDL_KeyboardEvent& k) {
    Key key = keyOf(k.keysym.sym);
    if (key == Key::none) {
        // A key with no virtual key here (an umlaut key on a German keyboard) still
        // types its text into the focused window.
        if (k.type == SDL_KEYDOWN) lastKeyDelivered_ = desktop().focus() != nullptr && !PopupMenuWindow::current();
        return;
    }
    Modifiers m = modifiersOf(k.keysym.mod);
    bool down = k.type == SDL_KEYDOWN;
    // The state that goes with Shift or Ctrl itself is the state after it.
    if (key == Key::shift) m.shift = down;
    if (key == Key::control) m.ctrl = down;
    if (key == Key::alt && k.keysym.sym == SDLK_LALT) m.alt = down;
    KeyRoute route = desktop().keyInput(key, down ? KeyAction::down : KeyAction::up, m);
    lastKeyDelivered_ = down && route == KeyRoute::delivered;
    // A key the dialog manager took makes no character, as with the driver;
    // neither does one with Ctrl or Alt.
    if (lastKeyDelivered_ && (m.ctrl || m.alt)) lastKeyDelivered_ = false;
    if (lastKeyDelivered_) {
        if (char32_t ch = controlCharacterOf(key)) desktop().charInput(ch, m);
    }
}

// Typed text arrives as UTF-8 and becomes the system's Windows-1252 here,
// the one place it changes encoding: each byte goes to the focused window as
// one character message, and a character the code page cannot hold becomes
// "?", as the platform's own conversion does.
void Display::text(const char* utf8) {
    if (PopupMenuWindow::current() || !lastKeyDelivered_) return;
    Modifiers m = modifiersOf(SDL_GetModState());
    for (char byte : cp1252::fromUtf8(utf8)) desktop().charInput(static_cast<unsigned char>(byte), m);
}

void Display::updateCursor() {
    Cursor c = desktop().cursor();
    if (c == shownCursor_) return;
    shownCursor_ = c;
    SDL_Cursor*& cursor = cursors_[int(c)];
    if (!cursor) cursor = SDL_CreateSystemCursor(systemCursorOf(c));
    if (cursor) SDL_SetCursor(cursor);
}

void Display::handle(const SDL_Event& e) {
    dirty_ = true;
    switch (e.type) {
    case SDL_QUIT: {
        quit_ = true;
        // Every window hears of the end, top first, as on a system shutdown.
        std::vector<WindowHandle> tops;
        for (Window* w : desktop().topLevels()) tops.push_back(w->handle());
        for (WindowHandle h : tops)
            if (Window* w = h.get(); w && w->isVisible()) w->send(msg::close);
        break;
    }
    case SDL_MOUSEMOTION: {
        Point p{e.motion.x, e.motion.y};
        mouse_ = p;
        desktop().mouseInput(MouseAction::move, MouseButton::left, p, modifiersOf(SDL_GetModState()));
        updateCursor();
        break;
    }
    case SDL_MOUSEBUTTONDOWN: mouseButton(e.button, true); break;
    case SDL_MOUSEBUTTONUP: mouseButton(e.button, false); break;
    case SDL_MOUSEWHEEL: {
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (notches) desktop().wheelInput(mouse_, notches, modifiersOf(SDL_GetModState()));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(e.key); break;
    case SDL_TEXTINPUT: text(e.text.text); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            resized({e.window.data1, e.window.data2});
        break;
    default: break;
    }
}

bool Display::waitForInput(Window&) {
    if (quit_ || !window_) return false;
    if (dirty_) paint();
    uint64_t now = desktop().clock().nowMs();
    uint64_t due = 0;
    int timeout = 100;
    if (desktop().nextTimerDue(due)) timeout = due <= now ? 0 : int(std::min<uint64_t>(100, due - now));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeout)) {
        handle(e);
        // Whatever else is queued goes in before the next paint, so a burst
        // of moves is drawn once.
        for (int n = 0; n < 256 && SDL_PollEvent(&e); ++n) handle(e);
    } else if (desktop().nextTimerDue(due) && due <= desktop().clock().nowMs()) {
        dirty_ = true;  // the timer about to fire may change what shows
    }
    if (desktop().caretShown() != caretShown_) {
        caretShown_ = !caretShown_;
        dirty_ = true;
    }
    return !quit_;
}

Display* display = nullptr;

}  // namespace

// --- The public calls -------------------------------------------------------------------------------

bool useDisplayIfAvailable() {
    if (display) return true;
    const char* headless = std::getenv("ARDOVAN_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0) return false;
    bool named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    if (!named) return false;
    auto d = std::make_unique<Display>();
    if (!d->open()) return false;
    display = d.release();
    return true;
}

bool displayActive() { return display != nullptr; }

bool displayClosed() { return display && display->closedByUser(); }

void closeDisplay() {
    if (!display) return;
    display->close();
    delete display;
    display = nullptr;
}

bool runMessageLoop(Window& main) {
    if (!display) return false;
    WindowHandle h = main.handle();
    while (h.isWindow() && !display->closedByUser()) {
        if (desktop().pumpPending()) continue;
        desktop().runIdle();
        if (!h.isWindow()) break;
        if (!display->waitForInput(main)) break;
    }
    return true;
}

}  // namespace ui
