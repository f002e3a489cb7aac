// Time for timers. Tests drive a virtual clock by hand; an interactive run
// uses the real one.
#pragma once

#include <cstdint>

namespace ui {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual uint64_t nowMs() const = 0;
    // Lets time pass until `ms` (used by a headless modal run that has
    // nothing to do but wait for a timer). A virtual clock jumps there.
    virtual void waitUntil(uint64_t ms) = 0;
};

class VirtualClock : public Clock {
public:
    uint64_t nowMs() const override { return now_; }
    void waitUntil(uint64_t ms) override { if (ms > now_) now_ = ms; }
    void set(uint64_t ms) { if (ms > now_) now_ = ms; }

private:
    uint64_t now_ = 0;
};

class RealClock : public Clock {
public:
    uint64_t nowMs() const override;
    void waitUntil(uint64_t ms) override;
};

}  // namespace ui
