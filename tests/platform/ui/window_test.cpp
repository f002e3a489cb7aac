// Windows: the tree, handles that outlive their windows, geometry and
// screen conversion, z-order and hit testing, destruction of a tree.
#include <gtest/gtest.h>

#include "ui/testing/driver.h"
#include "ui/testing/message_log.h"

namespace {

using ui::testing::Driver;
using ui::testing::MessageLog;
using ui::testing::matchesSequence;

TEST(UiWindow, TreeLookupAndHandlesThatOutliveTheWindow) {
    Driver driver;
    ui::Window top;
    // Rectangles are given as left, top, right, bottom, so this window is 200 by 200.
    ASSERT_TRUE(top.create(nullptr, 0, "top", {100, 50, 300, 250}, ui::style::visible));
    auto* a = top.addChild(std::make_unique<ui::Window>(), 1, "a", {0, 0, 50, 50}, ui::style::visible);
    auto* b = top.addChild(std::make_unique<ui::Window>(), 2, "b", {10, 10, 60, 60}, ui::style::visible);
    auto* c = b->addChild(std::make_unique<ui::Window>(), 3, "c", {1, 1, 5, 5}, ui::style::visible);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(top.child(2), b);
    EXPECT_EQ(top.child(3), nullptr) << "child() looks one level down only";
    EXPECT_EQ(top.findDescendant(3), c);
    EXPECT_EQ(c->topLevel(), &top);
    // Handles are taken while both windows live; after the destroy the checks go through them and
    // never through `b` or `c`.
    ui::WindowHandle hb = b->handle(), hc = c->handle();
    // Only `b` is destroyed by name. `c` must go as its child, while the sibling `a` stays in the
    // tree.
    b->destroy();
    EXPECT_FALSE(ui::isWindow(hb));
    EXPECT_FALSE(ui::isWindow(hc));
    EXPECT_EQ(top.findDescendant(3), nullptr);
    EXPECT_EQ(top.children(), (std::vector<ui::Window*>{a}));
    EXPECT_FALSE(top.addChild(std::make_unique<ui::Window>(), 4, "", {}, 0) == nullptr);
}

TEST(UiWindow, ScreenConversionThroughFramesAndParents) {
    // A top-level window with caption at (100, 50): frame 3, caption 20.
    // A child at (10, 20) of its client area with a one-pixel border.
    Driver driver;
    ui::Window top;
    ASSERT_TRUE(top.create(nullptr, 0, "top", {100, 50, 400, 350}, ui::style::visible | ui::style::caption));
    auto* child = top.addChild(std::make_unique<ui::Window>(), 1, "", {10, 20, 110, 70},
                               ui::style::visible | ui::style::border);
    // Top-level origin: 100 + 3 = 103 across, 50 + 3 + 20 = 73 down. The child's corner lies 10
    // and 20 further, at (113, 93), and its border moves the client origin to (114, 94).
    struct Case {
        const char* what;
        ui::Window* window;
        ui::Point client;
        ui::Point screen;
    } cases[] = {
        {"top-level client origin", &top, {0, 0}, {103, 73}},
        {"top-level point", &top, {5, 7}, {108, 80}},
        {"child client origin is inside its border", child, {0, 0}, {114, 94}},
        {"child point", child, {3, 4}, {117, 98}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pair is checked in both directions, so the two conversions must be exact inverses.
        EXPECT_EQ(c.window->clientToScreen(c.client), c.screen);
        EXPECT_EQ(c.window->screenToClient(c.screen), c.client);
    }
    // The window is 300 by 300. The frame takes 3 on each side, leaving 294 across, and the
    // caption another 20, leaving 274 down. A client rectangle starts at its own origin.
    EXPECT_EQ(top.clientRect(), (ui::Rect{0, 0, 294, 274}));
    // This one is in screen coordinates and includes the border, so it starts one pixel before the
    // child's client origin.
    EXPECT_EQ(child->windowRect(), (ui::Rect{113, 93, 213, 143}));
}

TEST(UiWindow, HitTestingFollowsZOrderAndSkipsHiddenAndTransparentWindows) {
    Driver driver;
    ui::Window top;
    ASSERT_TRUE(top.create(nullptr, 0, "top", {0, 0, 200, 200}, ui::style::visible));
    auto* under = top.addChild(std::make_unique<ui::Window>(), 1, "", {10, 10, 100, 100}, ui::style::visible);
    auto* over = top.addChild(std::make_unique<ui::Window>(), 2, "", {50, 50, 150, 150}, ui::style::visible);
    // The point lies in both children, which overlap from 50 to 100 on either axis, so only the
    // z-order decides between them.
    ui::Point both = top.clientToScreen(ui::Point{60, 60});
    EXPECT_EQ(ui::desktop().windowAt(both), under) << "the first child is on top";
    over->bringToTop();
    EXPECT_EQ(ui::desktop().windowAt(both), over);
    over->setVisible(false);
    EXPECT_EQ(ui::desktop().windowAt(both), under);
    // In the client area of `under` the point is (50, 50), well inside this label. Getting `under`
    // back therefore means the label was passed over, not missed.
    auto* label = under->addChild(std::make_unique<ui::Static>(), 3, "label", {0, 0, 80, 80}, ui::style::visible);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(ui::desktop().windowAt(both), under) << "plain static text lets the mouse through";
    EXPECT_EQ(ui::desktop().windowAt({500, 500}), nullptr);
}

TEST(UiWindow, DestroyingATreeTellsEveryWindowParentFirst) {
    Driver driver;
    auto top = std::make_unique<ui::Window>();
    ASSERT_TRUE(top->create(nullptr, 0, "top", {0, 0, 100, 100}, ui::style::visible));
    auto* a = top->addChild(std::make_unique<ui::Window>(), 1, "", {0, 0, 10, 10}, ui::style::visible);
    auto* b = a->addChild(std::make_unique<ui::Window>(), 2, "", {0, 0, 5, 5}, ui::style::visible);
    // The object belongs to the test, not to the tree, so it can still be asked whether it is live
    // after its owner has been destroyed.
    ui::Window owned;
    ASSERT_TRUE(owned.create(top.get(), 0, "owned", {0, 0, 10, 10}, ui::style::visible));
    MessageLog log;
    log.watch(*top, "top");
    log.watch(*a, "a");
    log.watch(*b, "b");
    log.watch(owned, "owned");
    top->destroy();
    // Windows owned by `top` hear of it before `top` itself; then the tree follows from parent to
    // child.
    EXPECT_TRUE(matchesSequence(log.lines(), {"owned destroy", "top destroy", "a destroy", "b destroy"}));
    EXPECT_FALSE(owned.isLive()) << "a window owned by a destroyed one goes with it";
}

// A button that destroys its whole dialog when clicked.
struct SelfDestroyingDialog : ui::Dialog {
    SelfDestroyingDialog() : ui::Dialog(200) {}
    void onCommand(int id, int code, ui::Window* source) override {
        if (id == 201) {
            destroy();
            // The dialog is no longer live here, so the command must not go on to the base class's
            // handler.
            return;
        }
        ui::Dialog::onCommand(id, code, source);
    }
};

TEST(UiWindow, AWindowMayDestroyItsTreeFromInsideAHandler) {
    Driver driver;
    SelfDestroyingDialog d;
    ASSERT_TRUE(d.createModeless());
    // Fetched before the click, because the button is destroyed while its own click is still being
    // handled.
    ui::WindowHandle button = d.item(201)->handle();
    // The click must still report success although its target disappears halfway through.
    ASSERT_TRUE(driver.click(d, 201));
    EXPECT_FALSE(d.isLive());
    EXPECT_FALSE(button.isWindow());
}

TEST(UiWindow, MessagesPostedAreDeliveredInOrderAndOnlyToLiveWindows) {
    struct Recorder : ui::Window {
        // Nothing is filtered or passed to the base class, so the exact comparison at the end also
        // rules out stray messages.
        int64_t onMessage(const ui::Message& m) override {
            got.push_back(m.code);
            return 0;
        }
        std::vector<uint32_t> got;
    };
    Driver driver;
    Recorder r;
    ASSERT_TRUE(r.create(nullptr, 0, "r", {}, 0));
    auto gone = std::make_unique<Recorder>();
    ASSERT_TRUE(gone->create(nullptr, 0, "gone", {}, 0));
    r.post(0x502);
    // Posted between the two messages for `r`, so dropping it must not disturb the order of its
    // neighbours.
    gone->post(0x503);
    r.post(0x517, 1, 2);
    // A send is delivered before it returns, so 0x509 is recorded first although 0x502 was posted
    // earlier.
    EXPECT_EQ(r.send(0x509), 0);
    // The window is deleted with its message still queued; the pump has to pass over that message
    // and not deliver it to freed memory.
    gone.reset();
    EXPECT_TRUE(ui::desktop().pumpPending());
    EXPECT_EQ(r.got, (std::vector<uint32_t>{0x509, 0x502, 0x517}));
    EXPECT_FALSE(ui::desktop().pumpPending()) << "nothing left";
}

// A window that hands itself to the deferred delete from inside its own
// handler: destroyed at once (with its own onDestroy, not only the base
// class's), still whole while the handler runs on, freed after the
// delivery. Asking to free early inside a delivery changes nothing.
TEST(UiWindow, DeleteLaterDestroysAtOnceAndFreesAfterTheOutermostDelivery) {
    struct Events {
        int destroyed = 0;
        int freed = 0;
        bool freeRefused = false;
        bool wholeAfterwards = false;
    } events;
    struct Doomed : ui::Window {
        explicit Doomed(Events& e) : events(e) {}
        // The counters live outside the window and are held by reference, so they can still be
        // read after the object is freed.
        ~Doomed() override { ++events.freed; }
        // This override can only be reached while the derived object is whole. Called from the
        // base class's destructor, the base version would run and the count would stay at 0.
        void onDestroy() override { ++events.destroyed; }
        int64_t onMessage(const ui::Message& m) override {
            if (m.code != 0x600) return 0;
            // Ownership starts here: the test creates this window with a plain `new` and keeps no
            // owning pointer. A second owner would free it twice.
            std::unique_ptr<ui::Window> self(this);
            ui::desktop().deleteLater(std::move(self));
            // False means that nothing may be freed yet, because this handler is itself running
            // inside a delivery.
            events.freeRefused = !ui::desktop().freeDeferredWindows();
            // Still in this handler: the object must be whole.
            events.wholeAfterwards = events.freed == 0 && !isLive() && tag == 0x5A5A;
            return 1;
        }
        Events& events;
        int tag = 0x5A5A;
    };
    Driver driver;
    auto* doomed = new Doomed(events);
    ASSERT_TRUE(doomed->create(nullptr, 0, "doomed", {}, 0));
    ui::WindowHandle handle = doomed->handle();
    // This send is the outermost delivery, so the object is freed by the time it returns. From
    // here on `doomed` dangles, and the checks use `events` and `handle`.
    EXPECT_EQ(doomed->send(0x600), 1);
    EXPECT_EQ(events.destroyed, 1) << "the derived onDestroy ran";
    EXPECT_TRUE(events.freeRefused);
    EXPECT_TRUE(events.wholeAfterwards);
    EXPECT_EQ(events.freed, 1) << "freed once the delivery was over";
    EXPECT_FALSE(handle.isWindow());
    EXPECT_EQ(ui::desktop().deferredWindowCount(), 0u);

    // Outside any delivery the window waits until asked, or until the
    // next delivery.
    Events later;
    auto waiting = std::make_unique<Doomed>(later);
    ASSERT_TRUE(waiting->create(nullptr, 0, "waiting", {}, 0));
    // No delivery is running, so the destroy happens at once but the object stays in the deferred
    // list, counted as one.
    ui::desktop().deleteLater(std::move(waiting));
    EXPECT_EQ(later.destroyed, 1);
    EXPECT_EQ(later.freed, 0);
    EXPECT_EQ(ui::desktop().deferredWindowCount(), 1u);
    // Outside a delivery the same call is granted: it returns true and frees the waiting window.
    EXPECT_TRUE(ui::desktop().freeDeferredWindows());
    EXPECT_EQ(later.freed, 1);
}

// A destroy handler that asks for the destroy again changes nothing: the
// window is told once.
TEST(UiWindow, DestroyFromInsideTheDestroyHandlerTellsTheWindowOnce) {
    struct Again : ui::Window {
        void onDestroy() override {
            // Counted before the nested destroy, so a second call of this handler would show as 2
            // or more.
            ++told;
            destroy();
        }
        int told = 0;
    };
    Driver driver;
    Again w;
    ASSERT_TRUE(w.create(nullptr, 0, "again", {}, 0));
    w.destroy();
    EXPECT_EQ(w.told, 1);
    // The window is a local object that destroy() does not free, so it can still be questioned
    // here.
    EXPECT_FALSE(w.isLive());
}

}  // namespace

