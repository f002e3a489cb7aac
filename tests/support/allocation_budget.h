// Counts what the running thread allocates while an AllocationBudget lives,
// and stops work that allocates past it: the allocation that exceeds the
// budget throws std::bad_alloc. The program must link allocation_budget.cpp,
// which replaces the global operator new and delete.
#pragma once

#include <cstddef>

namespace test_support {

class AllocationBudget {
public:
    // At most `allocations` allocations, none larger than `largestBytes`.
    AllocationBudget(std::size_t allocations, std::size_t largestBytes);
    ~AllocationBudget();
    AllocationBudget(const AllocationBudget&) = delete;
    AllocationBudget& operator=(const AllocationBudget&) = delete;

    std::size_t allocations() const { return allocations_; }
    std::size_t largest() const { return largest_; }
    // True once an allocation was refused.
    bool exceeded() const { return exceeded_; }

    // Called by operator new: counts the allocation, false to refuse it.
    bool take(std::size_t bytes);

private:
    std::size_t maxAllocations_, maxBytes_;
    std::size_t allocations_ = 0, largest_ = 0;
    bool exceeded_ = false;
    AllocationBudget* previous_ = nullptr;
};

}  // namespace test_support
