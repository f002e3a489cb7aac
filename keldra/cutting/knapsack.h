// The bounded knapsack that prices new cutting patterns: the most valuable
// choice of pieces that fits into one bar.
#pragma once

#include <cstdint>
#include <vector>

namespace cutting {

struct KnapsackItem {
    std::int64_t weight = 0;  // > 0
    double value = 0;         // items of value <= 0 are never taken
    long long bound = 0;      // at most this many
};

struct KnapsackResult {
    std::vector<long long> take;  // per item
    double value = 0;             // of `take`
    // No choice is worth more than this; equals `value` when the search
    // ended, is the relaxation's bound when the node limit stopped it.
    double upperBound = 0;
    bool exact = false;
    // The choices that were the best so far during the search, the last
    // (best) one first: good patterns too, which the caller may add at once.
    std::vector<std::vector<long long>> runnersUp;
};

// Depth-first branch and bound over the items in order of value per weight,
// each level bounded by the fractional (Dantzig) bound of the rest. At most
// `nodeLimit` nodes are visited, so that a hostile instance cannot hang the
// caller; the best choice found so far is answered then.
KnapsackResult solveKnapsack(const std::vector<KnapsackItem>& items, std::int64_t capacity,
                             long long nodeLimit = 200000);

}  // namespace cutting
