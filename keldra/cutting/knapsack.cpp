/*
 * Finds the most valuable filling of one bar by depth-first branch and bound. solveKnapsack drops
 * items that cannot contribute, sorts the rest by value per weight and hands them to Search, which
 * tries the largest count of each item first and cuts branches whose fractional bound cannot beat
 * the best choice so far. The counts are then mapped back through `order` to the caller's item
 * order. Both the bound and the early break in the search are right only for sorted items.
 */
#include "keldra/cutting/knapsack.h"

#include <algorithm>
#include <numeric>

namespace cutting {

namespace {

// Works on sorted items of positive weight; its counts are in that sorted order. Nodes and best
// choice carry over between calls, so an object serves for one run.
class Search {
public:
    Search(std::vector<KnapsackItem> items, long long nodeLimit) : items_(std::move(items)), nodeLimit_(nodeLimit) {
        current_.assign(items_.size(), 0);
        best_.assign(items_.size(), 0);
    }

    // The fractional bound of items k.. in a bar with `capacity` left: whole
    // items by value per weight, then a part of the next.
    double bound(std::size_t k, std::int64_t capacity) const {
        // Example: capacity 10, items of weight 4, value 8, bound 1 and weight 5, value 5, bound
        // 3. One of each gives 13 and leaves 1, and a fifth of the next piece makes the bound 14.
        double value = 0;
        for (; k < items_.size() && capacity > 0; ++k) {
            const KnapsackItem& item = items_[k];
            const long long whole = std::min<long long>(item.bound, capacity / item.weight);
            value += double(whole) * item.value;
            capacity -= whole * item.weight;
            if (whole < item.bound) return value + item.value * double(capacity) / double(item.weight);
        }
        return value;
    }

    void run(std::int64_t capacity) { search(0, capacity, 0); }

    bool stopped() const { return stopped_; }
    double bestValue() const { return bestValue_; }
    const std::vector<long long>& best() const { return best_; }
    const std::vector<std::vector<long long>>& incumbents() const { return incumbents_; }
    static constexpr std::size_t kKept = 6;

private:
    void search(std::size_t k, std::int64_t capacity, double value) {
        // Once set, `stopped_` ends the loops on all levels above; `best_` still holds a choice
        // that fits.
        if (++nodes_ > nodeLimit_) {
            stopped_ = true;
            return;
        }
        // Each node is a choice that fits, with the items from k on at zero, so it can be recorded
        // before the last item is reached. Of equal values the first found stays.
        if (value > bestValue_) {
            bestValue_ = value;
            best_ = current_;
            incumbents_.push_back(current_);
            if (incumbents_.size() > kKept) incumbents_.erase(incumbents_.begin());
        }
        if (k == items_.size()) return;
        const KnapsackItem& item = items_[k];
        const long long most = std::min<long long>(item.bound, capacity / item.weight);
        // The items are in order of value per weight, so a bound that fails
        // for t pieces of this item fails for every smaller t as well.
        for (long long t = most; t >= 0; --t) {
            const std::int64_t left = capacity - t * item.weight;
            const double taken = value + double(t) * item.value;
            // The small tolerance also cuts branches that would gain no more than rounding error.
            if (taken + bound(k + 1, left) <= bestValue_ * (1 + 1e-12) + 1e-12) break;
            current_[k] = t;
            search(k + 1, left, taken);
            if (stopped_) break;
        }
        // Nodes visited later copy `current_` whole, so a count left here would put pieces into a
        // choice that did not take them.
        current_[k] = 0;
    }

    std::vector<KnapsackItem> items_;
    long long nodeLimit_;
    long long nodes_ = 0;
    bool stopped_ = false;
    std::vector<long long> current_, best_;
    std::vector<std::vector<long long>> incumbents_;
    double bestValue_ = 0;
};

}  // namespace

KnapsackResult solveKnapsack(const std::vector<KnapsackItem>& items, std::int64_t capacity, long long nodeLimit) {
    KnapsackResult result;
    result.take.assign(items.size(), 0);
    // Holds for the early return as well: when no item can be taken, taking nothing is the
    // optimum.
    result.exact = true;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].value > 0 && items[i].bound > 0 && items[i].weight > 0 && items[i].weight <= capacity)
            order.push_back(i);
    if (order.empty() || capacity <= 0) return result;
    // Cross-multiplying compares value per weight without a division; the stable sort keeps the
    // caller's order for equal ratios.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return items[a].value * double(items[b].weight) > items[b].value * double(items[a].weight);
    });
    std::vector<KnapsackItem> sorted;
    for (std::size_t i : order) {
        KnapsackItem item = items[i];
        // Capping the count tightens the bound: with capacity 10 and weight 4, a bound of 5
        // becomes 2, and the 2 left over are then valued at the next item's lower ratio, not as
        // half a piece of this one.
        item.bound = std::min<long long>(item.bound, capacity / item.weight);
        sorted.push_back(item);
    }
    Search search(sorted, nodeLimit);
    const double rootBound = search.bound(0, capacity);
    search.run(capacity);
    for (std::size_t j = 0; j < order.size(); ++j) result.take[order[j]] = search.best()[j];
    result.value = 0;
    // Summed again in the caller's order, so the last digits may differ from the search's own sum;
    // the upper bound below therefore takes the larger of the two.
    for (std::size_t i = 0; i < items.size(); ++i) result.value += double(result.take[i]) * items[i].value;
    for (auto it = search.incumbents().rbegin(); it != search.incumbents().rend(); ++it) {
        if (it == search.incumbents().rbegin()) continue;  // that is `take`
        std::vector<long long> take(items.size(), 0);
        for (std::size_t j = 0; j < order.size(); ++j) take[order[j]] = (*it)[j];
        result.runnersUp.push_back(take);
    }
    result.exact = !search.stopped();
    result.upperBound = result.exact ? std::max(result.value, search.bestValue()) : rootBound;
    return result;
}

}  // namespace cutting
