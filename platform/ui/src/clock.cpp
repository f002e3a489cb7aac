/*
 * Gives monotonic milliseconds, unaffected by wall-clock changes, and sleeps until a given
 * reading.
 */
#include "ui/clock.h"

#include <chrono>
#include <thread>

namespace ui {

uint64_t RealClock::nowMs() const {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::waitUntil(uint64_t ms) {
    uint64_t now = nowMs();
    // The test keeps the unsigned subtraction from wrapping round.
    if (ms > now) std::this_thread::sleep_for(std::chrono::milliseconds(ms - now));
}

}  // namespace ui
