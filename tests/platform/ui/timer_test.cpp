// Timers on the driver's virtual clock: they fire at their due times, in
// order, and never after they are killed or their window is gone.
#include <gtest/gtest.h>

#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;

// Records the clock at every timer message; kills timer 1 after `stopAfter` fires.
struct TimerWindow : ui::Window {
    // The entry goes in before the kill below, so the fire that ends timer 1 is still recorded.
    void onTimer(int id) override {
        fired.push_back({id, ui::desktop().clock().nowMs()});
        // The short circuit keeps `count` to the fires of timer 1. The kill happens inside the
        // timer's own handler, so the timer must stop without one more fire.
        if (id == 1 && ++count == stopAfter) killTimer(1);
    }
    std::vector<std::pair<int, uint64_t>> fired;
    int count = 0;
    int stopAfter = 1000;
};

TEST(UiTimer, WindowTimersFireAtTheirTimesInOrderUntilKilled) {
    Driver driver;
    TimerWindow w;
    ASSERT_TRUE(w.create(nullptr, 0, "timers", {0, 0, 10, 10}, ui::style::visible));
    w.stopAfter = 3;
    w.setTimer(1, 30);
    w.setTimer(2, 50);
    driver.advanceClock(200);
    // Timer 1 falls due at 30, 60 and 90 and kills itself on the third fire, so 120 is missing.
    // Timer 2 runs on, and its fire at 200 shows that the end of the advance counts.
    std::vector<std::pair<int, uint64_t>> expected{{1, 30}, {2, 50}, {1, 60}, {1, 90}, {2, 100}, {2, 150}, {2, 200}};
    EXPECT_EQ(w.fired, expected);
    EXPECT_TRUE(w.killTimer(2));
    EXPECT_FALSE(w.killTimer(2)) << "a killed timer is gone";
    w.fired.clear();
    driver.advanceClock(1000);
    EXPECT_TRUE(w.fired.empty());
}

TEST(UiTimer, SettingAnExistingTimerRestartsIt) {
    Driver driver;
    TimerWindow w;
    ASSERT_TRUE(w.create(nullptr, 0, "timers", {0, 0, 10, 10}, ui::style::visible));
    w.setTimer(1, 100);
    driver.advanceClock(80);
    // Set again at 80, the timer is due at 80 + 100 = 180. Without the restart it would also fire
    // once by then, but at 100, so the recorded time is what tells them apart.
    w.setTimer(1, 100);
    driver.advanceClock(100);
    ASSERT_EQ(w.fired.size(), 1u);
    EXPECT_EQ(w.fired[0].second, 180u);
}

TEST(UiTimer, WindowLessTimerRunsItsRoutineUntilItKillsItself) {
    Driver driver;
    std::vector<uint64_t> times;
    int id = 0;
    // `id` is captured by reference because the routine exists before setTimer returns. It holds
    // the result by the time the clock first moves.
    id = ui::desktop().setTimer(50, [&](int timerId) {
        EXPECT_EQ(timerId, id);
        times.push_back(ui::desktop().clock().nowMs());
        // Without this kill the 1049 ms would give 20 fires instead of three.
        if (times.size() == 3) ui::desktop().killTimer(timerId);
    });
    ASSERT_NE(id, 0);
    driver.advanceClock(49);
    EXPECT_TRUE(times.empty()) << "not before its time";
    driver.advanceClock(1000);
    EXPECT_EQ(times, (std::vector<uint64_t>{50, 100, 150}));
}

TEST(UiTimer, NoTimerFiresForADestroyedWindow) {
    Driver driver;
    auto parent = std::make_unique<ui::Window>();
    ASSERT_TRUE(parent->create(nullptr, 0, "parent", {0, 0, 50, 50}, ui::style::visible));
    auto* child = parent->addChild(std::make_unique<TimerWindow>(), 5, "", {0, 0, 5, 5}, ui::style::visible);
    ASSERT_NE(child, nullptr);
    child->setTimer(1, 10);
    // Taken before the destroy, so the child can be asked about afterwards without touching its
    // pointer.
    ui::WindowHandle h = child->handle();
    parent->destroy();
    EXPECT_FALSE(h.isWindow());
    uint64_t due = 0;
    EXPECT_FALSE(ui::desktop().nextTimerDue(due)) << "the child's timer went with it";
    driver.advanceClock(100);
}

}  // namespace
