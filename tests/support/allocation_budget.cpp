/*
 * Charges plain, array and nothrow `new` to the calling thread's innermost living budget before
 * malloc serves them; all these forms funnel into the one plain operator new.
 */
#include "tests/support/allocation_budget.h"

#include <cstdlib>
#include <new>

namespace test_support {

namespace {
thread_local AllocationBudget* tCurrent = nullptr;
}

AllocationBudget::AllocationBudget(std::size_t allocations, std::size_t largestBytes)
    : maxAllocations_(allocations), maxBytes_(largestBytes), previous_(tCurrent) {
    tCurrent = this;
}

// Budgets nest as a stack, so destroy them in reverse order on the thread that made them; an outer
// one counts nothing meanwhile.
AllocationBudget::~AllocationBudget() { tCurrent = previous_; }

bool AllocationBudget::take(std::size_t bytes) {
    ++allocations_;
    if (bytes > largest_) largest_ = bytes;
    // Refusal sticks: with limits 2 and 100, a request for 101 bytes is refused, and so is a
    // following one for 8.
    if (allocations_ > maxAllocations_ || bytes > maxBytes_) exceeded_ = true;
    return !exceeded_;
}

}  // namespace test_support

void* operator new(std::size_t bytes) {
    if (test_support::AllocationBudget* budget = test_support::tCurrent; budget && !budget->take(bytes))
        throw std::bad_alloc();
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t bytes) { return ::operator new(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    // A refused budget also arrives as bad_alloc and must not leave a noexcept function.
    try {
        return ::operator new(bytes);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return ::operator new(bytes, std::nothrow); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
