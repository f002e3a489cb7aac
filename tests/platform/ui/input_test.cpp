// Mouse input as the driver gives it: drags with capture, right clicks that
// open a pop-up menu, the cursor each window asks for, frame resizing within
// the tracking limits, and which window comes to the front.
#include <gtest/gtest.h>

#include "ui/testing/driver.h"
#include "ui/testing/message_log.h"

namespace {

using ui::testing::Driver;
using ui::testing::MessageLog;
using ui::testing::matchesSequence;

// Records the mouse and keeps it captured between press and release.
struct Canvas : ui::Window {
    void onMouseDown(ui::MouseButton b, ui::Point p, ui::Modifiers m) override {
        if (b == ui::MouseButton::right) {
            ui::PopupMenu menu;
            menu.append(31, "Delete");
            menu.appendSeparator();
            menu.append(32, "Snap", ui::MenuItemState::checked);
            chosen = menu.track(this, clientToScreen(p));
            return;
        }
        ui::desktop().setCapture(this);
        events.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y) + (m.shift ? " shift" : ""));
    }
    void onMouseMove(ui::Point p, ui::Modifiers) override {
        if (ui::desktop().capture() == this) events.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void onMouseUp(ui::MouseButton b, ui::Point p, ui::Modifiers) override {
        if (b != ui::MouseButton::left) return;
        ui::desktop().releaseCapture();
        events.push_back("up " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    bool onSetCursor(ui::Window*) override {
        requestCursor(ui::Cursor::cross);
        return true;
    }
    std::vector<std::string> events;
    int chosen = -1;
};

TEST(UiInput, DragKeepsTheMouseWithThePressedWindowEvenOutsideIt) {
    Driver driver;
    ui::Window top;
    ASSERT_TRUE(top.create(nullptr, 0, "top", {0, 0, 300, 200}, ui::style::visible));
    auto* canvas = top.addChild(std::make_unique<Canvas>(), 5, "", {10, 10, 110, 110}, ui::style::visible);
    ASSERT_TRUE(driver.drag(*canvas, {10, 10}, {150, 50}, ui::withShift));
    EXPECT_EQ(canvas->events, (std::vector<std::string>{"down 10,10 shift", "move 45,20", "move 80,30", "move 115,40",
                                                        "move 150,50", "up 150,50"}))
        << "moves past the canvas's right edge still reach it";
    EXPECT_EQ(ui::desktop().capture(), nullptr);
    EXPECT_EQ(ui::desktop().cursor(), ui::Cursor::cross);
}

TEST(UiInput, RightClickOpensAPopupMenuThatReportsTheChoice) {
    Driver driver;
    ui::Window top;
    ASSERT_TRUE(top.create(nullptr, 0, "top", {0, 0, 300, 200}, ui::style::visible));
    auto* canvas = top.addChild(std::make_unique<Canvas>(), 5, "", {10, 10, 110, 110}, ui::style::visible);
    driver.onPopupMenu([](const ui::PopupMenu& m) {
        EXPECT_EQ(m.find(32)->state, ui::MenuItemState::checked);
        return 32;
    });
    ASSERT_TRUE(driver.rightClick(*canvas));
    EXPECT_EQ(canvas->chosen, 32);
    EXPECT_TRUE(canvas->events.empty());
}

TEST(UiInput, EachWindowAsksForItsCursor) {
    // An edit shows the text cursor, a window that does not ask gets the arrow.
    Driver driver;
    ui::Dialog d(100);
    ASSERT_TRUE(d.createModeless());
    struct Case {
        int id;
        ui::Cursor cursor;
    } cases[] = {{1001, ui::Cursor::ibeam}, {1, ui::Cursor::arrow}, {1002, ui::Cursor::ibeam}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ui::Window* w = d.item(c.id);
        ASSERT_TRUE(ui::desktop().mouseInput(ui::MouseAction::move, ui::MouseButton::left,
                                             w->clientToScreen(w->clientRect().center()), ui::noModifiers));
        EXPECT_EQ(ui::desktop().cursor(), c.cursor);
    }
}

// A resizable dialog with tracking limits and a record of its sizes.
struct SizedDialog : ui::Dialog {
    SizedDialog() : ui::Dialog(410) {}
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override {
        info.minTrackSize = {280, 300};
        info.maxTrackSize = {800, 600};
    }
    void onSize(ui::Size client) override { sizes.push_back(client); }
    std::vector<ui::Size> sizes;
};

TEST(UiInput, ResizingAFrameStaysWithinItsTrackingLimits) {
    // Sizes below the minimum or above the maximum are held at the limit;
    // the dialog hears the new client size (frame 3, caption 20 taken off).
    struct Case {
        ui::Size asked;
        ui::Size window;
    } cases[] = {{{100, 100}, {280, 300}}, {{500, 400}, {500, 400}}, {{2000, 2000}, {800, 600}}};
    Driver driver;
    SizedDialog d;
    ASSERT_TRUE(d.createModeless());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.width);
        d.sizes.clear();
        ASSERT_TRUE(driver.resize(d, c.asked));
        EXPECT_EQ(d.rect().size(), c.window);
        ASSERT_EQ(d.sizes.size(), 1u);
        EXPECT_EQ(d.sizes[0], (ui::Size{c.window.width - 6, c.window.height - 26}));
    }
}

TEST(UiInput, ForegroundAndClicksBringATopLevelWindowToTheFront) {
    Driver driver;
    ui::Dialog a(300), b(300);
    ASSERT_TRUE(a.createModeless());
    ASSERT_TRUE(b.createModeless());
    EXPECT_EQ(ui::desktop().activeWindow(), &b) << "the newest modeless dialog is in front";
    MessageLog log;
    log.watch(a, "a");
    log.watch(b, "b");
    a.setForeground();
    EXPECT_EQ(ui::desktop().topLevels().front(), &a);
    EXPECT_EQ(ui::desktop().activeWindow(), &a);
    EXPECT_TRUE(matchesSequence(log.lines(), {"b activate off", "a activate on"}));
    b.moveTo({400, 300});
    ASSERT_TRUE(driver.click(b, 301));
    EXPECT_EQ(ui::desktop().activeWindow(), &b) << "a click activates the window it lands in";
    EXPECT_EQ(ui::desktop().topLevels().front(), &b);
}

}  // namespace

namespace {

// Records the Shift and Ctrl state each key message carries.
struct KeyRecorder : ui::Window {
    bool acceptsFocus() const override { return true; }
    void onKeyDown(ui::Key key, ui::Modifiers m) override { keys.push_back({key, m}); }
    std::vector<std::pair<ui::Key, ui::Modifiers>> keys;
};

TEST(UiInput, KeyMessagesCarryTheModifiersOfTheirTime) {
    // A key posted while Shift was down still says Shift when it is handled
    // after Ctrl alone was pressed.
    ui::testing::Driver driver;
    ui::Window top;
    ASSERT_TRUE(top.create(nullptr, 0, "top", {0, 0, 100, 100}, ui::style::visible));
    auto* keys = top.addChild(std::make_unique<KeyRecorder>(), 1, "", {0, 0, 50, 50}, ui::style::visible);
    ASSERT_TRUE(keys->setFocus());
    ui::Message posted;
    posted.code = ui::msg::keyDown;
    posted.wParam = uint64_t(ui::Key::f2);
    posted.modifiers = ui::withShift;
    keys->post(posted);
    ASSERT_TRUE(driver.keyDown(ui::Key('S'), ui::withCtrl));
    EXPECT_EQ(ui::desktop().modifiers(), ui::withCtrl);
    ui::desktop().pumpPending();
    ASSERT_EQ(keys->keys.size(), 2u);
    EXPECT_EQ(keys->keys[0].first, ui::Key('S'));
    EXPECT_EQ(keys->keys[0].second, ui::withCtrl);
    EXPECT_EQ(keys->keys[1].first, ui::Key::f2);
    EXPECT_EQ(keys->keys[1].second, ui::withShift);
}

}  // namespace
