// The test driver: input as a person gives it, and answers to every modal
// window a test opens.
//
// While a Driver lives it is the desktop's input source and common-dialog
// handler and the desktop runs on its virtual clock. A modal dialog, message
// box, file dialog or pop-up menu is handled by the handler registered for it
// (by template number, class name or caption); one that nobody expects ends
// at once (cancel, or nothing chosen) and fails the running test with a
// message naming it. A handler that leaves its dialog open also fails the
// test, and the run ends: nothing here waits.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/clock.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace ui::testing {

class Driver : public InputSource, public CommonDialogHandler {
public:
    Driver();
    ~Driver() override;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // --- Handlers for modal windows ------------------------------------------
    using WindowHandler = std::function<void(Window& window)>;
    // Each handler answers every opening of its window until replaced.
    void onDialog(int templateId, WindowHandler handler);
    void onWindowClass(std::string className, WindowHandler handler);
    void onCaption(std::string caption, WindowHandler handler);
    // Message boxes by caption; the answer is a button id.
    void onMessageBox(std::string caption, std::function<int(const MessageBoxRequest&)> answer);
    // File dialogs by title; answer true with `fileName` set to choose a file.
    void onFileDialog(std::string title, std::function<bool(FileDialogRequest&)> answer);
    // Pop-up menus (any); the answer is the chosen id or 0.
    void onPopupMenu(std::function<int(const PopupMenu&)> answer);
    // Everything that went wrong, in order (each was also reported to the test).
    const std::vector<std::string>& failures() const { return failures_; }

    // --- Input --------------------------------------------------------------------
    // Each answers false (and says why in failures()) when the target is
    // missing, hidden or disabled, or the input was dropped.
    bool click(Window& window);                   // focus moves on the press, the click acts on release
    bool click(Window& root, int controlId);
    bool doubleClick(Window& window);
    bool rightClick(Window& window);
    bool clickAt(Window& window, Point client, MouseButton button = MouseButton::left,
                 Modifiers modifiers = noModifiers);
    bool drag(Window& window, Point fromClient, Point toClient, Modifiers modifiers = noModifiers);
    // Turns the mouse wheel over the window's centre; positive away from the user.
    bool wheel(Window& window, int notches);
    // Rests the mouse on the window's centre (moves there, nothing pressed).
    bool hover(Window& window);
    // Down, character (for keys that make one), up.
    bool pressKey(Key key, Modifiers modifiers = noModifiers);
    bool keyDown(Key key, Modifiers modifiers = noModifiers);
    bool keyUp(Key key, Modifiers modifiers = noModifiers);
    // Types text (Windows-1252, as the system holds it) into the focused
    // window, key by key: each byte is one character message.
    bool type(std::string_view text);
    // Chooses an entry as a user does; the selection-changed notification follows.
    bool choose(ComboBox& combo, int index);
    bool choose(ComboBox& combo, std::string_view itemText);
    bool choose(ListBox& list, int index);
    bool choose(TabControl& tabs, int index);
    // Clicks a check box until it shows `state` (at most three clicks).
    bool check(Button& box, CheckState state);
    // Drags the frame of a top-level window to `size`, which the window's
    // tracking limits (msg::getMinMaxInfo) clamp as they would for a user.
    bool resize(Window& window, Size size);
    // Presses the left button on a part of a top-level window's frame (a
    // border, a corner or the title bar), moves the mouse by `delta` and
    // releases it, as a user drags the frame.
    bool dragFrame(Window& window, FramePart part, Point delta);
    // Lets virtual time pass; timers fire at their due times.
    void advanceClock(uint64_t ms);
    VirtualClock& clock() { return clock_; }

    // --- Finding windows -------------------------------------------------------
    static Window* find(Window& root, int controlId);
    static Window* findByClass(Window& root, std::string_view className, int nth = 0);
    // The top-level window with that caption, or null.
    static Window* findTopLevel(std::string_view caption);
    template <class T>
    static T* findAs(Window& root, int controlId) { return dynamic_cast<T*>(find(root, controlId)); }

    // --- InputSource ---------------------------------------------------------------
    void modalStarted(Window& window) override;
    bool waitForInput(Window& modalWindow) override;
    // --- CommonDialogHandler ------------------------------------------------------
    int messageBox(const MessageBoxRequest& request) override;
    bool fileDialog(FileDialogRequest& request) override;
    int popupMenu(const PopupMenu& menu, Window* owner, Point screen) override;

private:
    void fail(std::string what);
    bool usable(Window& window, std::string_view verb);
    bool canChoose(Window& window, int index, int count, std::string_view kind);
    WindowHandler* handlerFor(Window& window);
    bool mouse(Window& window, MouseAction action, MouseButton button, Point client, Modifiers m);

    struct Keyed {
        std::string key;
        WindowHandler handler;
    };
    VirtualClock clock_;
    std::vector<std::pair<int, WindowHandler>> dialogHandlers_;
    std::vector<Keyed> classHandlers_;
    std::vector<Keyed> captionHandlers_;
    std::vector<std::pair<std::string, std::function<int(const MessageBoxRequest&)>>> boxHandlers_;
    std::vector<std::pair<std::string, std::function<bool(FileDialogRequest&)>>> fileHandlers_;
    std::function<int(const PopupMenu&)> menuHandler_;
    std::vector<std::string> failures_;
    InputSource* previousInput_ = nullptr;
    CommonDialogHandler* previousHandler_ = nullptr;
    // Desktop settings a test may change, put back when the driver goes.
    uint64_t previousCaretBlinkMs_ = 0;
    Size previousScreenSize_{};
};

}  // namespace ui::testing
