/*
 * Lets a test operate a user interface with nobody at the screen: while a Driver lives, it is the
 * desktop's input source and common dialog handler and supplies its clock. Questions the program
 * raises (modal windows, message boxes, file dialogs, pop-up menus) are answered by callbacks,
 * which must be registered before the action that raises the question. In the other direction,
 * mouse and key calls are checked, turned into screen positions or key events and fed to the
 * desktop. Unexpected questions and unusable targets go through fail, after which the code carries
 * on with a fallback answer or returns false.
 */
#include "ui/testing/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../src/io.h"

namespace ui::testing {

namespace {

std::string describe(Window& w) {
    std::string out;
    if (auto* d = dynamic_cast<Dialog*>(&w)) out = "dialog " + std::to_string(d->templateId());
    else out = "window of class " + w.className();
    return out + " \"" + w.text() + "\"";
}

// The character a key makes when typed, or 0.
char32_t characterOf(Key key, Modifiers m) {
    // Letter and digit keys have the code of their capital letter or digit, which is what lets the
    // range tests below work on the number.
    int k = int(key);
    // Tested before the switch, so Enter or Space with Ctrl or Alt held makes no character either.
    if (m.ctrl || m.alt) return 0;
    switch (key) {
    case Key::enter: return '\r';
    case Key::tab: return '\t';
    case Key::escape: return 0x1B;
    case Key::backspace: return 0x08;
    case Key::space: return ' ';
    default: break;
    }
    // Without Shift, key 'A' gives 65 - 65 + 97 = 97, which is 'a'.
    if (k >= 'A' && k <= 'Z') return char32_t(m.shift ? k : k - 'A' + 'a');
    if (k >= '0' && k <= '9') return char32_t(k);
    return 0;
}

// Only a dot after the last separator counts: in "/out.d/report" the dot is at 4 and the slash at
// 6, so there is no extension. Both kinds of slash are separators.
bool hasExtension(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

Driver::Driver() {
    Desktop& d = desktop();
    // Runs before the settings below are read, so the values kept for the destructor are those of
    // a desktop already reset.
    d.reset();
    previousInput_ = d.inputSource();
    d.setInputSource(this);
    CommonDialogHandler* current = commonDialogHandler();
    // A HeadlessAnswerer is not remembered by pointer; the destructor then passes null to
    // setCommonDialogHandler, just as when no handler was set.
    previousHandler_ = dynamic_cast<HeadlessAnswerer*>(current) ? nullptr : current;
    setCommonDialogHandler(this);
    // The desktop gets the address of a member, so the destructor has to take it back before the
    // driver is gone.
    d.setClock(&clock_);
    // The constructor saves the blink time and screen size without changing them, so that a test
    // may change them freely and the next one still starts from the old values.
    previousCaretBlinkMs_ = d.caretBlinkMs();
    previousScreenSize_ = d.screenSize();
}

Driver::~Driver() {
    Desktop& d = desktop();
    // Windows left by the test go now, while the clock and handlers exist.
    d.reset();
    d.setClock(nullptr);
    d.setCaretBlinkMs(previousCaretBlinkMs_);
    d.setScreenSize(previousScreenSize_);
    d.setInputSource(previousInput_);
    setCommonDialogHandler(previousHandler_);
}

// --- Handlers -----------------------------------------------------------------

void Driver::onDialog(int templateId, WindowHandler handler) {
    for (auto& [id, h] : dialogHandlers_) {
        if (id == templateId) {
            h = std::move(handler);
            return;
        }
    }
    dialogHandlers_.emplace_back(templateId, std::move(handler));
}

void Driver::onWindowClass(std::string className, WindowHandler handler) {
    classHandlers_.push_back({std::move(className), std::move(handler)});
}

void Driver::onCaption(std::string caption, WindowHandler handler) {
    captionHandlers_.push_back({std::move(caption), std::move(handler)});
}

void Driver::onMessageBox(std::string caption, std::function<int(const MessageBoxRequest&)> answer) {
    boxHandlers_.emplace_back(std::move(caption), std::move(answer));
}

void Driver::onFileDialog(std::string title, std::function<bool(FileDialogRequest&)> answer) {
    fileHandlers_.emplace_back(std::move(title), std::move(answer));
}

// There is one menu callback for all menus, and a new one replaces the old.
void Driver::onPopupMenu(std::function<int(const PopupMenu&)> answer) { menuHandler_ = std::move(answer); }

// ADD_FAILURE marks the test as failed but does not stop it, so callers must return or choose a
// fallback themselves. The text is streamed before it is moved into the list.
void Driver::fail(std::string what) {
    ADD_FAILURE() << what;
    failures_.push_back(std::move(what));
}

// The most specific key wins: template id, then caption, then class. A dialog with template 5 and
// the caption "Print" gets the handler for 5 even if one for "Print" was registered later. The
// result points into one of the vectors and may dangle after the next registration.
Driver::WindowHandler* Driver::handlerFor(Window& window) {
    if (auto* d = dynamic_cast<Dialog*>(&window)) {
        for (auto it = dialogHandlers_.rbegin(); it != dialogHandlers_.rend(); ++it)
            if (it->first == d->templateId()) return &it->second;
    }
    for (auto it = captionHandlers_.rbegin(); it != captionHandlers_.rend(); ++it)
        if (it->key == window.text()) return &it->handler;
    for (auto it = classHandlers_.rbegin(); it != classHandlers_.rend(); ++it)
        if (it->key == window.className()) return &it->handler;
    return nullptr;
}

// --- Modal runs --------------------------------------------------------------------

void Driver::modalStarted(Window& window) {
    WindowHandler* found = handlerFor(window);
    if (!found) {
        fail("unexpected modal " + describe(window) + "; it was closed");
        return;  // waitForInput ends the run
    }
    // A registration can reallocate the vector or overwrite the entry being run, so the call is
    // made on a local copy.
    WindowHandler handler = *found;  // the handler may register others
    handler(window);
}

bool Driver::waitForInput(Window& modalWindow) {
    // Nothing more will come: the handler has done all it will do. A run
    // that is still open was not closed by its handler.
    bool expected = handlerFor(modalWindow) != nullptr;
    // Reported only if a handler exists; without one, modalStarted has already recorded the
    // failure, and a second message would say nothing new.
    if (expected) fail("modal " + describe(modalWindow) + " was still open after its handler returned");
    return false;
}

int Driver::messageBox(const MessageBoxRequest& request) {
    for (auto it = boxHandlers_.rbegin(); it != boxHandlers_.rend(); ++it) {
        if (it->first != request.caption) continue;
        // Copied for the same reason as in modalStarted: the answer may register further boxes
        // while it runs.
        auto answer = it->second;
        int result = answer(request);
        // An answer must be one of the box's own buttons. Replying yes to a box that lacks that
        // button records a failure, and the program receives the default result instead of a value
        // it cannot expect.
        if (!request.offers(result)) {
            fail("message box \"" + request.caption + "\" answered with " + std::to_string(result) +
                 ", which it does not offer");
            return request.defaultResult();
        }
        return result;
    }
    fail("unexpected message box \"" + request.caption + "\": " + request.text);
    // An unexpected box gets the most declining answer it offers: cancel if present, otherwise no,
    // and the default only when neither exists.
    if (request.offers(id::cancel)) return id::cancel;
    if (request.offers(id::no)) return id::no;
    return request.defaultResult();
}

bool Driver::fileDialog(FileDialogRequest& request) {
    for (auto it = fileHandlers_.rbegin(); it != fileHandlers_.rend(); ++it) {
        if (it->first != request.title) continue;
        auto answer = it->second;
        // False from the callback stands for a cancelled dialog and is no failure.
        if (!answer(request)) return false;
        // Done before the existence checks, so they look at the final name. With the default
        // "txt", "report" becomes "report.txt", while "v1.2" stays as it is because its dot counts
        // as an extension.
        if (!request.defaultExtension.empty() && !hasExtension(request.fileName))
            request.fileName += "." + request.defaultExtension;
        bool exists = detail::systemFileExists(request.fileName);
        if (request.mode == FileDialogMode::open && request.fileMustExist && !exists) {
            fail("file dialog \"" + request.title + "\" answered with a missing file: " + request.fileName);
            return false;
        }
        if (request.mode == FileDialogMode::save && request.overwritePrompt && exists) {
            // The question a real dialog asks, answered by the test like any box.
            int replace = ui::messageBox(request.owner, request.fileName + " already exists.\nDo you want to replace it?",
                                         request.title, MessageBoxButtons::yesNo, MessageBoxIcon::warning, 1);
            // Any answer but yes ends the dialog as if cancelled. The box has the dialog's title
            // as its caption, so a test answers it with onMessageBox under that title.
            if (replace != id::yes) return false;
        }
        return true;
    }
    fail("unexpected file dialog \"" + request.title + "\"");
    return false;
}

int Driver::popupMenu(const PopupMenu& menu, Window*, Point) {
    if (!menuHandler_) {
        std::string items;
        // Lists the item texts without separators, for example "Cut, Copy", so the failure shows
        // which menu came up.
        for (const auto& i : menu.items())
            if (!i.isSeparator()) items += (items.empty() ? "" : ", ") + i.text;
        fail("unexpected pop-up menu: " + items);
        return 0;
    }
    auto answer = menuHandler_;
    // The number is passed on as given; unlike in messageBox, it is not compared with what the
    // menu offers.
    return answer(menu);
}

// --- Input ---------------------------------------------------------------------------

bool Driver::usable(Window& window, std::string_view verb) {
    std::string what = std::string(verb) + " " + window.className() + " " + std::to_string(window.id());
    if (!window.isLive()) {
        fail(what + ": the window is gone");
        return false;
    }
    if (!window.isVisible()) {
        fail(what + ": the window is hidden");
        return false;
    }
    if (!window.isEnabled() || !window.topLevel()->isEnabled()) {
        fail(what + ": the window is disabled");
        return false;
    }
    return true;
}

// Takes client coordinates and makes no checks of its own; callers run usable first.
bool Driver::mouse(Window& window, MouseAction action, MouseButton button, Point client, Modifiers m) {
    Point screen = window.clientToScreen(client);
    return desktop().mouseInput(action, button, screen, m);
}

bool Driver::clickAt(Window& window, Point client, MouseButton button, Modifiers m) {
    if (!usable(window, "click")) return false;
    // Worked out before the press, because the press may move or destroy the window. The release
    // goes to this same point without touching the window again.
    Point screen = window.clientToScreen(client);
    Window* hit = desktop().windowAt(screen);
    // The window found at the point may be inside the target or contain it. Anything else means
    // that another window covers the spot and would receive the click.
    if (!hit || (!hit->isSelfOrDescendantOf(&window) && !window.isSelfOrDescendantOf(hit))) {
        fail("click on " + window.className() + " " + std::to_string(window.id()) + " lands on " +
             (hit ? hit->className() + " " + std::to_string(hit->id()) : std::string("nothing")));
        return false;
    }
    if (!mouse(window, MouseAction::down, button, client, m)) return false;
    desktop().mouseInput(MouseAction::up, button, screen, m);
    return true;
}

bool Driver::click(Window& window) { return clickAt(window, window.clientRect().center()); }

bool Driver::click(Window& root, int controlId) {
    Window* w = find(root, controlId);
    if (!w) {
        fail("click: no control " + std::to_string(controlId) + " in " + describe(root));
        return false;
    }
    return click(*w);
}

bool Driver::doubleClick(Window& window) {
    if (!usable(window, "double click")) return false;
    Point c = window.clientRect().center();
    // The first click may destroy the window, and the handle can still be asked about it
    // afterwards. In that case the call ends early and counts as a success.
    WindowHandle h = window.handle();
    if (!mouse(window, MouseAction::down, MouseButton::left, c, noModifiers)) return false;
    Point screen = window.clientToScreen(c);
    desktop().mouseInput(MouseAction::up, MouseButton::left, screen, noModifiers);
    if (!h.isWindow()) return true;
    // The second press is sent as a doubleClick action in place of a down, so the sequence is
    // down, up, doubleClick, up.
    desktop().mouseInput(MouseAction::doubleClick, MouseButton::left, screen, noModifiers);
    desktop().mouseInput(MouseAction::up, MouseButton::left, screen, noModifiers);
    return true;
}

bool Driver::wheel(Window& window, int notches) {
    if (!usable(window, "turn the wheel over")) return false;
    if (!desktop().wheelInput(window.clientToScreen(window.clientRect().center()), notches, noModifiers)) {
        fail("wheel over " + describe(window) + ": dropped");
        return false;
    }
    return true;
}

bool Driver::hover(Window& window) {
    if (!usable(window, "hover over")) return false;
    return mouse(window, MouseAction::move, MouseButton::left, window.clientRect().center(), noModifiers);
}

bool Driver::rightClick(Window& window) { return clickAt(window, window.clientRect().center(), MouseButton::right); }

bool Driver::drag(Window& window, Point from, Point to, Modifiers m) {
    if (!usable(window, "drag")) return false;
    // Both ends are fixed in screen coordinates before the press, so the path stays the same even
    // if the window moves during the drag.
    Point a = window.clientToScreen(from), b = window.clientToScreen(to);
    if (!desktop().mouseInput(MouseAction::down, MouseButton::left, a, m)) return false;
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the end: from x 10 to 20
        // the moves go to 12, 15, 17 and 20.
        Point p{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps};
        desktop().mouseInput(MouseAction::move, MouseButton::left, p, m);
    }
    desktop().mouseInput(MouseAction::up, MouseButton::left, b, m);
    return true;
}

// Sends only the down half and makes no character; pair it with keyUp to hold a key across other
// input.
bool Driver::keyDown(Key key, Modifiers m) {
    if (desktop().keyInput(key, KeyAction::down, m) == KeyRoute::dropped) {
        fail("key down: no window to take it");
        return false;
    }
    return true;
}

bool Driver::keyUp(Key key, Modifiers m) {
    if (desktop().keyInput(key, KeyAction::up, m) == KeyRoute::dropped) {
        fail("key up: no window to take it");
        return false;
    }
    return true;
}

bool Driver::pressKey(Key key, Modifiers m) {
    KeyRoute route = desktop().keyInput(key, KeyAction::down, m);
    if (route == KeyRoute::dropped) {
        fail("press key: no window to take it");
        return false;
    }
    // A key the dialog manager took makes no character.
    char32_t ch = characterOf(key, m);
    if (route == KeyRoute::delivered && ch) desktop().charInput(ch, m);
    // The release is sent whatever the route was, and its own route is ignored, since the press
    // may have closed the window that had the focus.
    desktop().keyInput(key, KeyAction::up, m);
    return true;
}

bool Driver::type(std::string_view text) {
    if (!desktop().focus()) {
        fail("type \"" + std::string(text) + "\": no window has the focus");
        return false;
    }
    for (char byte : text) {
        // Each byte is one character. The cast through unsigned char keeps byte 0xE9 at 233 where
        // plain char is signed, instead of turning it into a huge value.
        char32_t ch = static_cast<unsigned char>(byte);
        // Line feeds and tabs are sent as key presses, so the dialog manager can take them just as
        // it can with pressKey.
        if (ch == '\n') {
            pressKey(Key::enter);
            continue;
        }
        if (ch == '\t') {
            pressKey(Key::tab);
            continue;
        }
        bool upper = ch >= 'A' && ch <= 'Z';
        bool lowerCase = ch >= 'a' && ch <= 'z';
        bool digit = ch >= '0' && ch <= '9';
        if (upper || lowerCase || digit || ch == ' ') {
            // Key codes use the capital letter, so 'a' becomes 97 - 97 + 65 = 65, the key 'A'.
            Key key = ch == ' ' ? Key::space : Key(int(lowerCase ? ch - 'a' + 'A' : ch));
            Modifiers m{upper, false};
            if (desktop().keyInput(key, KeyAction::down, m) == KeyRoute::delivered) desktop().charInput(ch, m);
            desktop().keyInput(key, KeyAction::up, m);
        } else {
            // Other characters, such as '!', arrive with no key down or up around them, so code
            // that watches keys does not notice them.
            desktop().charInput(ch, noModifiers);
        }
    }
    return true;
}

bool Driver::canChoose(Window& window, int index, int count, std::string_view kind) {
    if (!usable(window, "choose in")) return false;
    // With a count of 3 the indexes 0 to 2 pass; -1 and 3 are recorded as failures.
    if (index >= 0 && index < count) return true;
    fail("choose: " + std::string(kind) + " " + std::to_string(window.id()) + " has no entry " + std::to_string(index));
    return false;
}

bool Driver::choose(ComboBox& combo, int index) {
    // The && keeps an index that failed the check from reaching the control.
    return canChoose(combo, index, combo.count(), "combo box") && combo.choose(index);
}

bool Driver::choose(ComboBox& combo, std::string_view itemText) {
    int index = combo.findStringExact(itemText);
    if (index < 0) {
        fail("choose: combo box " + std::to_string(combo.id()) + " has no entry \"" + std::string(itemText) + "\"");
        return false;
    }
    return choose(combo, index);
}

bool Driver::choose(ListBox& list, int index) {
    return canChoose(list, index, list.count(), "list box") && list.choose(index);
}

bool Driver::choose(TabControl& tabs, int index) {
    // A tab is chosen by a mouse click on the middle of its label, whereas combo and list boxes
    // are told directly through their own choose.
    return canChoose(tabs, index, tabs.count(), "tab control") && clickAt(tabs, tabs.itemRect(index).center());
}

bool Driver::check(Button& box, CheckState state) {
    // No click is made if the state is already right, and three are enough to go round all the
    // states of a three-state box. The isLive test comes before check because a click may destroy
    // the button.
    for (int i = 0; i < 3 && box.isLive() && box.check() != state; ++i)
        if (!click(box)) return false;
    if (!box.isLive() || box.check() != state) {
        fail("check: button " + std::to_string(box.id()) + " does not reach the state " + std::to_string(int(state)));
        return false;
    }
    return true;
}

bool Driver::dragFrame(Window& window, FramePart part, Point delta) {
    if (!usable(window, "drag the frame of")) return false;
    if (window.parent()) {
        fail("drag the frame: window " + std::to_string(window.id()) + " is a child");
        return false;
    }
    // A point in the middle of that part of the frame.
    Rect r = window.windowRect();
    Rect in = window.nonClientInsets();
    int cx = r.left + r.width() / 2, cy = r.top + r.height() / 2;
    Point at{cx, cy};
    switch (part) {
    // Edge points lie just inside the frame: with left 100 and right 300, the left part is taken
    // at x 101 and the right at 298.
    case FramePart::left: at = {r.left + 1, cy}; break;
    case FramePart::right: at = {r.right - 2, cy}; break;
    case FramePart::top: at = {cx, r.top + 1}; break;
    case FramePart::bottom: at = {cx, r.bottom - 2}; break;
    case FramePart::topLeft: at = {r.left + 1, r.top + 1}; break;
    case FramePart::topRight: at = {r.right - 2, r.top + 1}; break;
    case FramePart::bottomLeft: at = {r.left + 1, r.bottom - 2}; break;
    case FramePart::bottomRight: at = {r.right - 2, r.bottom - 2}; break;
    // Aims at the middle of the caption's height, between the border and the client area. With
    // insets of 4 at the left and 24 at the top, the point is 12 across and 14 down.
    case FramePart::caption: at = {r.left + in.left + 8, r.top + (in.top + in.left) / 2}; break;
    default:
        fail("drag the frame: that part cannot be dragged");
        return false;
    }
    Desktop& d = desktop();
    // The window must be on top at that point and must itself report the wanted part there;
    // otherwise the drag would act on another window or another part.
    if (d.windowAt(at) != &window || window.framePartAt(at) != part) {
        fail("drag the frame of " + describe(window) + ": the point for that part is not on it");
        return false;
    }
    // A move to the grip comes first, so the press does not arrive at a place the pointer never
    // visited.
    d.mouseInput(MouseAction::move, MouseButton::left, at, noModifiers);
    d.mouseInput(MouseAction::down, MouseButton::left, at, noModifiers);
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i)
        d.mouseInput(MouseAction::move, MouseButton::left, {at.x + delta.x * i / steps, at.y + delta.y * i / steps},
                     noModifiers);
    d.mouseInput(MouseAction::up, MouseButton::left, {at.x + delta.x, at.y + delta.y}, noModifiers);
    return true;
}

// Sets the size directly instead of dragging a border. A size outside the tracking limits is
// brought within them without a failure, so the result may differ from what was asked for.
bool Driver::resize(Window& window, Size size) {
    if (!usable(window, "resize")) return false;
    if (window.parent()) {
        fail("resize: window " + std::to_string(window.id()) + " is a child; only frames are dragged");
        return false;
    }
    MinMaxInfo limits = window.minMaxInfo();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a minimum of 200 and a maximum of 100, the width becomes 200.
    size.width = std::clamp(size.width, limits.minTrackSize.width, std::max(limits.minTrackSize.width, limits.maxTrackSize.width));
    size.height = std::clamp(size.height, limits.minTrackSize.height, std::max(limits.minTrackSize.height, limits.maxTrackSize.height));
    window.resize(size);
    return true;
}

void Driver::advanceClock(uint64_t ms) {
    Desktop& d = desktop();
    uint64_t target = clock_.nowMs() + ms;
    // Step from one due time to the next so every timer sees its own time.
    for (int guard = 0; guard < 1000000; ++guard) {
        uint64_t due = 0;
        if (!d.nextTimerDue(due) || due > target) break;
        clock_.set(due);
        d.pumpPending();
    }
    clock_.set(target);
    // Handles what is pending at the target time, even when no timer was due on the way.
    d.pumpPending();
}

// --- Finding -------------------------------------------------------------------------------

Window* Driver::find(Window& root, int controlId) {
    // The root counts as a match only when it is itself a child; the id of a window without a
    // parent is not treated as a control id.
    if (root.id() == controlId && root.parent()) return &root;
    return root.findDescendant(controlId);
}

namespace {
// Searches depth first, each child before its own children, and does not count the root. The
// counter is shared by reference through the recursion and drops only on a class match: with nth
// 1, the first match lowers it to 0 and the second is returned.
Window* findClass(Window& root, std::string_view className, int& nth) {
    for (Window* c : root.children()) {
        if (c->className() == className && nth-- == 0) return c;
        if (Window* d = findClass(*c, className, nth)) return d;
    }
    return nullptr;
}
}  // namespace

Window* Driver::findByClass(Window& root, std::string_view className, int nth) {
    return findClass(root, className, nth);
}

// Needs the exact caption and returns the first match in the desktop's order, or null without
// recording a failure.
Window* Driver::findTopLevel(std::string_view caption) {
    for (Window* w : desktop().topLevels())
        if (w->text() == caption) return w;
    return nullptr;
}

}  // namespace ui::testing

// Fontconfig, pango and glib keep caches for the life of the process that
// the leak checker of sanitizer builds reports at exit. They are not ours
// and not leaks of the program; every test program with the driver says so.
extern "C" const char* __lsan_default_suppressions();
// The leak checker's runtime finds this function by its unmangled name, hence the C linkage. Each
// line of the string is one pattern, and leaks whose stack passes through a matching library are
// left out of the report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}
