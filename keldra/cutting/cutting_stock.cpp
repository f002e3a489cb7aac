// Contents:
//   the problem in whole units    (Problem, fromJob)
//   bars and their groups         (BarGroup, trimming, first-fit decreasing)
//   the master program            (Master: GLPK's relaxation and integer program)
//   column generation             (generateColumns)
//   the plan                      (toPlan, repair, bounds, listing all patterns,
//                                  integer plans, residual rounding)
//   the public calls              (validate, firstFitDecreasing, optimise)
#include "keldra/cutting/cutting_stock.h"

#include "keldra/cutting/knapsack.h"

#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <time.h>

namespace cutting {

namespace {

// The budget of a run counts the processor time of its thread, so that a
// busy machine gives the same plans, only later.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept {
        timespec ts{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};
using Clock = ThreadClock;
using WallClock = std::chrono::steady_clock;

// Patterns are listed in full, rather than priced, up to this many.
constexpr std::size_t kEnumerationLimit = 5000;
// Rounds of pricing for each step of residual rounding.
constexpr int kRoundsPerStep = 50;

// Lengths are solved in thousandths of a millimetre, so that fitting pieces
// into a bar is exact.
constexpr double kUnitsPerMm = 1000.0;

std::int64_t toUnits(double mm) { return std::int64_t(std::llround(mm * kUnitsPerMm)); }
double toMm(std::int64_t units) { return double(units) / kUnitsPerMm; }


// ===================================================================
// The problem in whole units
// ===================================================================

// Members of equal length are one item: the cuts do not tell them apart.
struct Problem {
    std::vector<std::int64_t> length;      // per item
    std::vector<std::int64_t> weight;      // length + kerf
    std::vector<long long> demand;
    std::vector<std::vector<int>> members; // member rows per item, in row order
    std::vector<std::int64_t> capacity;    // per stock row: length + kerf
    std::vector<std::int64_t> stockLength;
    std::vector<double> cost;
    std::vector<long long> available;      // kUnlimited or a count
    std::int64_t kerf = 0;
    std::int64_t minOffcut = 0;

    int items() const { return int(length.size()); }
    int stocks() const { return int(capacity.size()); }
    long long pieces() const {
        long long sum = 0;
        for (long long d : demand) sum += d;
        return sum;
    }
};

Problem fromJob(const Job& job) {
    Problem p;
    p.kerf = toUnits(job.settings.kerf);
    p.minOffcut = toUnits(job.settings.minOffcut);
    std::map<std::int64_t, int, std::greater<>> byLength;
    for (const Member& m : job.members) byLength.emplace(toUnits(m.length), 0);
    for (auto& [length, item] : byLength) {
        item = int(p.length.size());
        p.length.push_back(length);
        p.weight.push_back(length + p.kerf);
        p.demand.push_back(0);
        p.members.emplace_back();
    }
    for (int r = 0; r < int(job.members.size()); ++r) {
        const int item = byLength[toUnits(job.members[r].length)];
        p.demand[item] += job.members[r].count;
        p.members[item].push_back(r);
    }
    for (const Stock& s : job.stock) {
        p.stockLength.push_back(toUnits(s.length));
        p.capacity.push_back(toUnits(s.length) + p.kerf);
        p.cost.push_back(s.cost < 0 ? s.length : s.cost);
        p.available.push_back(s.count);
    }
    return p;
}

// ===================================================================
// Bars and their groups
// ===================================================================

// Pieces per item, sparse and ordered by item (longest first).
using Contents = std::vector<std::pair<int, long long>>;

// `bars` bars of one stock row cut alike.
struct BarGroup {
    int stock = 0;
    long long bars = 0;
    Contents contents;
};

std::int64_t usedWeight(const Problem& p, const Contents& contents) {
    std::int64_t used = 0;
    for (auto [item, n] : contents) used += p.weight[item] * n;
    return used;
}

void addPiece(Contents& contents, int item, long long n) {
    auto at = std::lower_bound(contents.begin(), contents.end(), std::make_pair(item, 0LL),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    if (at != contents.end() && at->first == item) at->second += n;
    else contents.insert(at, {item, n});
}

long long piecesOf(const Contents& contents, int item) {
    for (auto [i, n] : contents)
        if (i == item) return n;
    return 0;
}

// Counts what the groups cut of each item.
std::vector<long long> produced(const Problem& p, const std::vector<BarGroup>& groups) {
    std::vector<long long> made(p.items(), 0);
    for (const BarGroup& g : groups)
        for (auto [item, n] : g.contents) made[item] += n * g.bars;
    return made;
}

// Removes pieces cut beyond the demand (a covering plan may cut more), one
// piece per bar from as few groups as needed, then drops empty bars and
// merges groups that are cut alike.
void trimSurplus(const Problem& p, std::vector<BarGroup>& groups) {
    std::vector<long long> surplus = produced(p, groups);
    for (int i = 0; i < p.items(); ++i) surplus[i] -= p.demand[i];
    for (int item = 0; item < p.items(); ++item) {
        for (std::size_t g = 0; g < groups.size() && surplus[item] > 0; ++g) {
            while (surplus[item] > 0 && piecesOf(groups[g].contents, item) > 0) {
                BarGroup& group = groups[g];
                const long long each = piecesOf(group.contents, item);
                if (surplus[item] >= group.bars * each) {
                    surplus[item] -= group.bars * each;
                    group.contents.erase(std::find_if(group.contents.begin(), group.contents.end(),
                                                      [&](const auto& c) { return c.first == item; }));
                    break;
                }
                // Fewer than the group holds: one piece less in `take` bars.
                const long long take = std::min(group.bars, surplus[item]);
                BarGroup changed = group;
                changed.bars = take;
                addPiece(changed.contents, item, -1);
                if (piecesOf(changed.contents, item) == 0)
                    changed.contents.erase(std::find_if(changed.contents.begin(), changed.contents.end(),
                                                        [&](const auto& c) { return c.first == item; }));
                group.bars -= take;
                surplus[item] -= take;
                const bool emptied = group.bars == 0;
                groups.push_back(changed);  // `group` is not to be used after this
                if (emptied) break;
            }
        }
    }
    std::map<std::pair<int, Contents>, long long> merged;
    std::vector<std::pair<int, Contents>> order;
    for (const BarGroup& g : groups) {
        if (g.bars <= 0 || g.contents.empty()) continue;
        auto key = std::make_pair(g.stock, g.contents);
        if (merged.find(key) == merged.end()) order.push_back(key);
        merged[key] += g.bars;
    }
    groups.clear();
    for (const auto& key : order) groups.push_back({key.first, merged[key], key.second});
}

// First-fit decreasing over groups of alike bars, so that millions of
// pieces take no more steps than the distinct ways the bars are filled.
// `demand` and `available` are what is left to cut and to take; the pieces
// that found no bar stay in `demand`.
struct OpenGroup {
    BarGroup group;
    std::int64_t room = 0;  // per bar
};

void packFirstFit(const Problem& p, std::vector<long long>& demand, std::vector<long long>& available,
                  std::vector<OpenGroup>& open) {
    std::vector<int> longestFirst(p.stocks());
    for (int s = 0; s < p.stocks(); ++s) longestFirst[s] = s;
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [&](int a, int b) { return p.capacity[a] > p.capacity[b]; });
    for (int item = 0; item < p.items(); ++item) {
        const std::int64_t w = p.weight[item];
        for (std::size_t g = 0; g < open.size() && demand[item] > 0; ++g) {
            const long long fit = open[g].room / w;
            if (fit == 0) continue;
            OpenGroup& at = open[g];
            if (demand[item] >= at.group.bars * fit) {
                demand[item] -= at.group.bars * fit;
                addPiece(at.group.contents, item, fit);
                at.room -= fit * w;
                continue;
            }
            // The pieces run out inside this group: full bars, one part-filled
            // bar, and the rest of the group unchanged, in that order.
            const long long full = demand[item] / fit, part = demand[item] % fit;
            std::vector<OpenGroup> split;
            if (full > 0) {
                OpenGroup a = at;
                a.group.bars = full;
                addPiece(a.group.contents, item, fit);
                a.room -= fit * w;
                split.push_back(a);
            }
            if (part > 0) {
                OpenGroup b = at;
                b.group.bars = 1;
                addPiece(b.group.contents, item, part);
                b.room -= part * w;
                split.push_back(b);
            }
            OpenGroup rest = at;
            rest.group.bars -= full + (part > 0 ? 1 : 0);
            if (rest.group.bars > 0) split.push_back(rest);
            demand[item] = 0;
            open.erase(open.begin() + long(g));
            open.insert(open.begin() + long(g), split.begin(), split.end());
        }
        for (int s : longestFirst) {
            if (demand[item] == 0) break;
            const long long fit = std::min<long long>(p.capacity[s] / w, demand[item]);
            if (fit == 0 || available[s] == 0) continue;
            long long bars = (demand[item] + fit - 1) / fit;
            if (available[s] != kUnlimited) bars = std::min(bars, available[s]);
            const long long full = std::min(bars, demand[item] / fit);
            if (full > 0) {
                OpenGroup a{{s, full, {{item, fit}}}, p.capacity[s] - fit * w};
                open.push_back(a);
                demand[item] -= full * fit;
            }
            if (bars > full && demand[item] > 0) {
                const long long part = std::min(demand[item], fit);
                open.push_back(OpenGroup{{s, 1, {{item, part}}}, p.capacity[s] - part * w});
                demand[item] -= part;
            }
            if (available[s] != kUnlimited) available[s] -= bars;
        }
    }
}

// Each group is taken from the cheapest stock row that holds its pieces and
// has bars left, longest groups first; when that cannot place every group,
// the groups keep their stock.
void cheapestStock(const Problem& p, std::vector<BarGroup>& groups) {
    std::vector<long long> available = p.available;
    std::vector<std::size_t> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return usedWeight(p, groups[a].contents) > usedWeight(p, groups[b].contents);
    });
    std::vector<int> byCost(p.stocks());
    for (int s = 0; s < p.stocks(); ++s) byCost[s] = s;
    std::stable_sort(byCost.begin(), byCost.end(), [&](int a, int b) {
        return p.cost[a] != p.cost[b] ? p.cost[a] < p.cost[b] : p.capacity[a] < p.capacity[b];
    });
    std::vector<BarGroup> moved;
    for (std::size_t i : order) {
        const std::int64_t used = usedWeight(p, groups[i].contents);
        long long left = groups[i].bars;
        for (int s : byCost) {
            if (left == 0) break;
            if (p.capacity[s] < used || available[s] == 0) continue;
            const long long take = available[s] == kUnlimited ? left : std::min(left, available[s]);
            moved.push_back({s, take, groups[i].contents});
            if (available[s] != kUnlimited) available[s] -= take;
            left -= take;
        }
        if (left > 0) return;
    }
    groups = moved;
}

std::vector<BarGroup> groupsOf(const std::vector<OpenGroup>& open) {
    std::vector<BarGroup> groups;
    for (const OpenGroup& g : open) groups.push_back(g.group);
    return groups;
}

double costOf(const Problem& p, const std::vector<BarGroup>& groups) {
    double cost = 0;
    for (const BarGroup& g : groups) cost += p.cost[g.stock] * double(g.bars);
    return cost;
}

// The length of the members left uncut.
double missingOf(const Problem& p, const std::vector<BarGroup>& groups) {
    const std::vector<long long> made = produced(p, groups);
    double missing = 0;
    for (int i = 0; i < p.items(); ++i) missing += double(std::max(0LL, p.demand[i] - made[i])) * double(p.length[i]);
    return missing;
}

std::int64_t wasteOf(const Problem& p, const std::vector<BarGroup>& groups) {
    std::int64_t waste = 0;
    for (const BarGroup& g : groups) {
        const std::int64_t rest = std::max<std::int64_t>(0, p.capacity[g.stock] - usedWeight(p, g.contents) - p.kerf);
        if (p.minOffcut <= 0 || rest < p.minOffcut) waste += rest * g.bars;
    }
    return waste;
}

// The better of two plans: less length of members left uncut, then lower
// cost, then less waste (so more of the rest is kept as offcuts).
bool better(const Problem& p, const std::vector<BarGroup>& a, const std::vector<BarGroup>& b) {
    const double ma = missingOf(p, a), mb = missingOf(p, b);
    if (ma != mb) return ma < mb;
    const double ca = costOf(p, a), cb = costOf(p, b);
    const double tolerance = 1e-9 * std::max(1.0, std::max(std::fabs(ca), std::fabs(cb)));
    if (std::fabs(ca - cb) > tolerance) return ca < cb;
    return wasteOf(p, a) < wasteOf(p, b);
}

std::vector<BarGroup> firstFit(const Problem& p) {
    std::vector<long long> demand = p.demand, available = p.available;
    std::vector<OpenGroup> open;
    packFirstFit(p, demand, available, open);
    std::vector<BarGroup> groups = groupsOf(open);
    cheapestStock(p, groups);
    return groups;
}

// ===================================================================
// The master program
// ===================================================================

struct Column {
    int stock = 0;
    Contents contents;
};

// The restricted master over the columns found so far: for every item
// "pieces cut >= demand", for every stock row of limited count "bars taken
// <= available". Every item also has an artificial column that covers one
// piece at a cost far above any bar's, so that the program stays feasible
// when the stock is short; those pieces are the missing ones. That cost
// grows with the piece's length, so that short stock leaves the least
// length of members uncut.
class Master {
public:
    Master(const Problem& problem, const std::vector<long long>& demand, const std::vector<long long>& available)
        : p_(problem), demand_(demand), available_(available) {
        lp_ = glp_create_prob();
        glp_set_obj_dir(lp_, GLP_MIN);
        glp_add_rows(lp_, p_.items());
        for (int i = 0; i < p_.items(); ++i) glp_set_row_bnds(lp_, i + 1, GLP_LO, double(demand_[i]), 0);
        stockRow_.assign(p_.stocks(), 0);
        for (int s = 0; s < p_.stocks(); ++s) {
            if (available_[s] == kUnlimited) continue;
            stockRow_[s] = glp_add_rows(lp_, 1);
            glp_set_row_bnds(lp_, stockRow_[s], GLP_UP, 0, double(available_[s]));
        }
        double dearest = 0;
        for (double c : p_.cost) dearest = std::max(dearest, c);
        dearest = std::max(dearest, 1e-9);
        std::int64_t longest = 1;
        for (std::int64_t w : p_.weight) longest = std::max(longest, w);
        glp_add_cols(lp_, p_.items());
        for (int i = 0; i < p_.items(); ++i) {
            const int index[2] = {0, i + 1};
            const double value[2] = {0, 1};
            glp_set_mat_col(lp_, i + 1, 1, index, value);
            glp_set_col_bnds(lp_, i + 1, GLP_LO, 0, 0);
            glp_set_obj_coef(lp_, i + 1, dearest * std::max(2.0, 1000.0 * double(p_.weight[i]) / double(longest)));
        }
    }
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;
    ~Master() { glp_delete_prob(lp_); }

    // False when the column is there already.
    bool add(const Column& column) {
        if (!known_.insert({column.stock, column.contents}).second) return false;
        std::vector<int> index{0};
        std::vector<double> value{0};
        for (auto [item, n] : column.contents) {
            index.push_back(item + 1);
            value.push_back(double(n));
        }
        if (stockRow_[column.stock]) {
            index.push_back(stockRow_[column.stock]);
            value.push_back(1);
        }
        const int j = glp_add_cols(lp_, 1);
        glp_set_mat_col(lp_, j, int(index.size()) - 1, index.data(), value.data());
        glp_set_col_bnds(lp_, j, GLP_LO, 0, 0);
        glp_set_obj_coef(lp_, j, p_.cost[column.stock]);
        columns_.push_back(column);
        return true;
    }

    // Solves the relaxation within `milliseconds`; false when no optimum came.
    bool solve(int milliseconds) {
        glp_smcp parm;
        glp_init_smcp(&parm);
        parm.msg_lev = GLP_MSG_OFF;
        parm.tm_lim = std::max(1, milliseconds);
        parm.it_lim = 1000000;
        // New right-hand sides leave the basis dual feasible: the dual
        // simplex goes on from there; new columns leave it primal feasible.
        if (demandChanged_) parm.meth = GLP_DUALP;
        demandChanged_ = false;
        int status = glp_simplex(lp_, &parm);
        if (status == GLP_EFAIL || status == GLP_ESING || status == GLP_ECOND) {
            // A basis gone bad after many added columns: start afresh.
            glp_adv_basis(lp_, 0);
            status = glp_simplex(lp_, &parm);
        }
        return status == 0 && glp_get_status(lp_) == GLP_OPT;
    }

    double objective() const { return glp_get_obj_val(lp_); }
    double itemDual(int item) const { return std::max(0.0, glp_get_row_dual(lp_, item + 1)); }
    double stockDual(int s) const { return stockRow_[s] ? std::min(0.0, glp_get_row_dual(lp_, stockRow_[s])) : 0; }
    double value(std::size_t column) const { return glp_get_col_prim(lp_, artificials() + int(column) + 1); }

    // The integer program over the columns, started from the plan `start`
    // (groups whose columns are added when new); false when no integer
    // solution came within `milliseconds`. The answer is bars per column.
    bool solveInteger(const std::vector<BarGroup>& start, double target, int milliseconds,
                      std::vector<long long>& bars, bool& optimal) {
        target_ = target;
        if (milliseconds <= 0) return false;
        for (const BarGroup& g : start) add({g.stock, g.contents});
        if (!solve(milliseconds)) return false;
        const int n = glp_get_num_cols(lp_);
        for (int j = 1; j <= n; ++j) glp_set_col_kind(lp_, j, GLP_IV);
        heuristic_.assign(std::size_t(n) + 1, 0.0);
        std::vector<long long> covered(p_.items(), 0);
        for (const BarGroup& g : start) {
            const auto at = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) {
                return c.stock == g.stock && c.contents == g.contents;
            });
            heuristic_[std::size_t(artificials() + (at - columns_.begin()) + 1)] += double(g.bars);
            for (auto [item, k] : g.contents) covered[item] += k * g.bars;
        }
        for (int i = 0; i < p_.items(); ++i)
            heuristic_[std::size_t(i + 1)] = double(std::max(0LL, demand_[i] - covered[i]));
        glp_iocp parm;
        glp_init_iocp(&parm);
        parm.msg_lev = GLP_MSG_OFF;
        parm.tm_lim = std::max(1, milliseconds);
        parm.cb_func = &Master::callback;
        parm.cb_info = this;
        const int status = glp_intopt(lp_, &parm);
        const int found = glp_mip_status(lp_);
        if ((status != 0 && status != GLP_ETMLIM && status != GLP_ESTOP) || (found != GLP_OPT && found != GLP_FEAS)) return false;
        optimal = found == GLP_OPT || glp_mip_obj_val(lp_) <= target_ + 1e-6;
        bars.assign(columns_.size(), 0);
        for (std::size_t c = 0; c < columns_.size(); ++c)
            bars[c] = std::llround(glp_mip_col_val(lp_, artificials() + int(c) + 1));
        return true;
    }

    // Drops the columns out of the basis that hold an item no longer wanted,
    // so that the program shrinks as the plan fills; the basis stays valid.
    void dropFinished(const std::vector<long long>& demand) {
        std::vector<int> drop{0};
        std::vector<Column> keep;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const int j = artificials() + int(c) + 1;
            bool finished = false;
            for (auto [item, n] : columns_[c].contents) finished = finished || demand[std::size_t(item)] == 0;
            if (finished && glp_get_col_stat(lp_, j) != GLP_BS) {
                drop.push_back(j);
                known_.erase({columns_[c].stock, columns_[c].contents});
            } else {
                keep.push_back(columns_[c]);
            }
        }
        if (drop.size() > 1) glp_del_cols(lp_, int(drop.size()) - 1, drop.data());
        columns_ = std::move(keep);
    }

    // New right-hand sides: what is left to cut and to take.
    void setDemand(const std::vector<long long>& demand, const std::vector<long long>& available) {
        demand_ = demand;
        available_ = available;
        demandChanged_ = true;
        for (int i = 0; i < p_.items(); ++i) glp_set_row_bnds(lp_, i + 1, GLP_LO, double(demand[std::size_t(i)]), 0);
        for (int s = 0; s < p_.stocks(); ++s)
            if (stockRow_[s]) glp_set_row_bnds(lp_, stockRow_[s], GLP_UP, 0, double(available[std::size_t(s)]));
    }

    const std::vector<Column>& columns() const { return columns_; }

private:
    int artificials() const { return p_.items(); }

    static void callback(glp_tree* tree, void* info) {
        auto* self = static_cast<Master*>(info);
        if (glp_ios_reason(tree) == GLP_IHEUR && !self->heuristicGiven_) {
            self->heuristicGiven_ = true;
            glp_ios_heur_sol(tree, self->heuristic_.data());
        }
        // A plan at the bound cannot be bettered: the search ends there.
        if (glp_mip_status(self->lp_) == GLP_FEAS && glp_mip_obj_val(self->lp_) <= self->target_ + 1e-6)
            glp_ios_terminate(tree);
    }

    const Problem& p_;
    std::vector<long long> demand_, available_;
    glp_prob* lp_ = nullptr;
    std::vector<int> stockRow_;
    std::vector<Column> columns_;
    std::set<std::pair<int, Contents>> known_;
    std::vector<double> heuristic_;
    bool heuristicGiven_ = false;
    double target_ = 0;
    bool demandChanged_ = false;
};

// ===================================================================
// Column generation
// ===================================================================

struct Budget {
    Clock::time_point deadline;
    int iterations = 0;
    int milliseconds() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return int(std::max<long long>(0, left));
    }
    bool over() const { return Clock::now() >= deadline || iterations <= 0; }
};

bool integralCosts(const Problem& p);

struct Relaxation {
    double bound = 0;      // no covering of the demand costs less
    bool converged = false;
    bool solved = false;
};

// Prices patterns for every stock row until none has a negative reduced
// cost or the budget is spent. The bound of each round is the Lagrangian
// one: the master's optimum plus, for every stock row, the most negative
// reduced cost (from the knapsack's upper bound) times the most bars that
// row can give; it is valid whether or not the pricing was finished.
Relaxation generateColumns(const Problem& p, Master& master, const std::vector<long long>& demand,
                           const std::vector<long long>& available, Budget& budget) {
    Relaxation result;
    const bool wholeCosts = integralCosts(p);
    long long pieces = 0;
    for (long long d : demand) pieces += d;
    while (true) {
        if (budget.over() || !master.solve(budget.milliseconds())) break;
        result.solved = true;
        double bound = master.objective();
        bool added = false;
        for (int s = 0; s < p.stocks(); ++s) {
            if (available[s] == 0) continue;
            std::vector<KnapsackItem> items(p.items());
            for (int i = 0; i < p.items(); ++i)
                items[i] = {p.weight[i], master.itemDual(i), std::min<long long>(demand[i], p.capacity[s] / p.weight[i])};
            const KnapsackResult best = solveKnapsack(items, p.capacity[s]);
            const double reduced = p.cost[s] - best.value - master.stockDual(s);
            const double reducedBound = p.cost[s] - best.upperBound - master.stockDual(s);
            const long long most = available[s] == kUnlimited ? pieces : std::min(available[s], pieces);
            if (reducedBound < 0) bound += reducedBound * double(most);
            if (reduced < -1e-7 * std::max(1.0, p.cost[s])) {
                auto addTake = [&](const std::vector<long long>& take) {
                    Column column{s, {}};
                    double value = 0;
                    for (int i = 0; i < p.items(); ++i)
                        if (take[i] > 0) {
                            column.contents.push_back({i, take[i]});
                            value += double(take[i]) * items[i].value;
                        }
                    if (p.cost[s] - value - master.stockDual(s) < -1e-7 * std::max(1.0, p.cost[s]))
                        added = master.add(column) || added;
                };
                addTake(best.take);
                // The search's earlier incumbents price out as well, and
                // taking them now saves rounds of the master.
                for (const std::vector<long long>& take : best.runnersUp) addTake(take);
            }
        }
        result.bound = std::max(result.bound, bound);
        --budget.iterations;
        if (!added) {
            result.converged = true;
            result.bound = std::max(result.bound, master.objective());
            break;
        }
        // With whole costs only the rounded-up bound counts: once the bound
        // and the master's optimum round up alike, further rounds would only
        // refine fractions (the long tail of column generation).
        const double slack = 1e-6 * std::max(1.0, result.bound);
        if (wholeCosts && std::ceil(result.bound - slack) >= std::ceil(master.objective() - slack)) {
            result.converged = true;
            break;
        }
    }
    return result;
}

// The columns every master starts from: for each item and stock row the bar
// of that item alone, as many as fit.
void addStartColumns(const Problem& p, Master& master, const std::vector<long long>& demand) {
    for (int i = 0; i < p.items(); ++i)
        for (int s = 0; s < p.stocks(); ++s) {
            const long long fit = std::min<long long>(p.capacity[s] / p.weight[i], demand[i]);
            if (fit > 0) master.add({s, {{i, fit}}});
        }
}

// ===================================================================
// The plan
// ===================================================================



void toPlan(const Job& job, const Problem& p, const std::vector<BarGroup>& groups, Plan& plan) {
    plan.patterns.clear();
    plan.stockUsed.assign(job.stock.size(), 0);
    plan.missing.assign(job.members.size(), 0);
    plan.bars = 0;
    plan.cost = plan.stockLength = plan.piecesLength = plan.kerfLength = plan.offcutLength = plan.wasteLength = 0;
    plan.offcuts = 0;
    for (const BarGroup& g : groups) {
        Pattern pattern;
        pattern.stock = g.stock;
        pattern.bars = g.bars;
        std::int64_t length = 0;
        long long pieces = 0;
        for (const auto& [item, n] : g.contents) {
            Cut cut;
            cut.length = toMm(p.length[item]);
            cut.pieces = n;
            const int rowsOf = item;  // a lambda cannot name a structured binding
            auto joined = [&](std::string Member::*field) {
                std::vector<std::string> texts;
                for (int r : p.members[rowsOf]) {
                    const std::string& text = job.members[std::size_t(r)].*field;
                    if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end())
                        texts.push_back(text);
                }
                std::string all;
                for (const std::string& text : texts) all += (all.empty() ? "" : ", ") + text;
                return all;
            };
            cut.positions = joined(&Member::position);
            cut.profile = joined(&Member::profile);
            pattern.cuts.push_back(cut);
            length += p.length[item] * n;
            pieces += n;
        }
        const std::int64_t bar = p.stockLength[g.stock];
        // The last piece needs no cut when it ends at the bar's end.
        const std::int64_t remainder = std::max<std::int64_t>(0, bar - length - pieces * p.kerf);
        pattern.remainder = toMm(remainder);
        pattern.kerfLoss = toMm(bar - length - remainder);
        pattern.offcut = p.minOffcut > 0 && remainder >= p.minOffcut;
        const double bars = double(g.bars);
        plan.stockUsed[std::size_t(g.stock)] += g.bars;
        plan.bars += g.bars;
        plan.cost += p.cost[g.stock] * bars;
        plan.stockLength += toMm(bar) * bars;
        plan.piecesLength += toMm(length) * bars;
        plan.kerfLength += pattern.kerfLoss * bars;
        if (pattern.offcut) {
            plan.offcutLength += pattern.remainder * bars;
            if (remainder > 0) plan.offcuts += g.bars;
        } else {
            plan.wasteLength += pattern.remainder * bars;
        }
        plan.patterns.push_back(pattern);
    }
    // Missing pieces are charged to the last member rows of their length.
    const std::vector<long long> made = produced(p, groups);
    for (int i = 0; i < p.items(); ++i) {
        long long missing = std::max(0LL, p.demand[i] - made[i]);
        for (auto r = p.members[i].rbegin(); r != p.members[i].rend() && missing > 0; ++r) {
            const long long here = std::min(missing, job.members[std::size_t(*r)].count);
            plan.missing[std::size_t(*r)] += here;
            missing -= here;
        }
    }
    std::stable_sort(plan.patterns.begin(), plan.patterns.end(), [](const Pattern& a, const Pattern& b) {
        return a.bars > b.bars;
    });
}

// Places the pieces that the plan misses into the rests of its bars and
// then into bars still available, first fit, longest pieces first.
void repair(const Problem& p, std::vector<BarGroup>& groups) {
    std::vector<long long> demand = p.demand;
    const std::vector<long long> made = produced(p, groups);
    bool missing = false;
    for (int i = 0; i < p.items(); ++i) {
        demand[i] = std::max(0LL, p.demand[i] - made[i]);
        missing = missing || demand[i] > 0;
    }
    if (!missing) return;
    std::vector<long long> available = p.available;
    std::vector<OpenGroup> open;
    for (const BarGroup& g : groups) {
        if (available[g.stock] != kUnlimited) available[g.stock] -= g.bars;
        open.push_back({g, p.capacity[g.stock] - usedWeight(p, g.contents)});
    }
    packFirstFit(p, demand, available, open);
    groups = groupsOf(open);
}

// The better of the relaxation's bound and the material bound: every bar
// holds at most its capacity of members and their kerfs.
double lowerBound(const Problem& p, double relaxation) {
    double cheapestPerUnit = 1e300;
    for (int s = 0; s < p.stocks(); ++s)
        if (p.available[s] != 0) cheapestPerUnit = std::min(cheapestPerUnit, p.cost[s] / double(p.capacity[s]));
    double material = 0;
    for (int i = 0; i < p.items(); ++i) material += double(p.weight[i]) * double(p.demand[i]);
    return cheapestPerUnit < 1e300 ? std::max(relaxation, material * cheapestPerUnit) : relaxation;
}

// Whole costs make every plan's cost whole, so the bound may be rounded up.
bool integralCosts(const Problem& p) {
    for (double c : p.cost)
        if (c != std::floor(c) || c > 1e12) return false;
    return true;
}

void setBound(const Problem& p, double bound, bool proven, Plan& plan) {
    plan.lowerBound = bound;
    plan.boundProven = proven;
    plan.boundIsBars = true;
    plan.barCost = p.stocks() ? p.cost[0] : 0;
    for (double c : p.cost) plan.boundIsBars = plan.boundIsBars && c == plan.barCost && c > 0;
}

// Every maximal pattern of every stock row (no further piece still wanted
// fits), when there are at most `limit` of them; false otherwise. A plan
// over maximal patterns loses nothing, since surplus pieces are trimmed.
bool enumeratePatterns(const Problem& p, const std::vector<long long>& demand, std::size_t limit,
                       std::vector<Column>& columns) {
    std::vector<Column> found;
    for (int s = 0; s < p.stocks(); ++s) {
        if (p.available[s] == 0) continue;
        Contents current;
        bool overflow = false;
        std::size_t nodes = 0;
        std::function<void(int, std::int64_t)> extend = [&](int item, std::int64_t room) {
            if (overflow) return;
            if (++nodes > 50 * limit) {
                overflow = true;
                return;
            }
            if (item == p.items()) {
                for (int i = 0; i < p.items(); ++i)
                    if (p.weight[i] <= room && demand[i] > piecesOf(current, i)) return;  // not maximal
                if (current.empty()) return;
                if (found.size() >= limit) {
                    overflow = true;
                    return;
                }
                found.push_back({s, current});
                return;
            }
            const long long most = std::min<long long>(demand[item], room / p.weight[item]);
            for (long long n = most; n >= 0 && !overflow; --n) {
                if (n > 0) current.push_back({item, n});
                extend(item + 1, room - n * p.weight[item]);
                if (n > 0) current.pop_back();
            }
        };
        extend(0, p.capacity[s]);
        if (overflow) return false;
    }
    columns.insert(columns.end(), found.begin(), found.end());
    return true;
}

// The plan in whole bars over `master`'s columns, started from `start`;
// the better of the two.
std::vector<BarGroup> planOf(const Problem& p, const Master& master, const std::vector<long long>& bars) {
    std::vector<BarGroup> plan;
    for (std::size_t c = 0; c < bars.size(); ++c)
        if (bars[c] > 0) plan.push_back({master.columns()[c].stock, bars[c], master.columns()[c].contents});
    trimSurplus(p, plan);
    repair(p, plan);
    return plan;
}

std::vector<BarGroup> integerPlan(const Problem& p, Master& master, const std::vector<BarGroup>& start,
                                  double target, int milliseconds, bool& optimal) {
    std::vector<long long> bars;
    optimal = false;
    if (!master.solveInteger(start, target, milliseconds, bars, optimal)) return start;
    const std::vector<BarGroup> solved = planOf(p, master, bars);
    return better(p, solved, start) ? solved : start;
}

// Residual rounding: the bars that the relaxation takes whole are kept,
// the demand they leave is priced and solved again, and when no column
// comes out at a whole bar any more the largest one is rounded up to one
// bar. Every round keeps at least one bar, so the rounds end; whatever the
// time leaves uncut goes to first-fit decreasing.
std::vector<BarGroup> residualRounding(const Problem& p, Master& master, Clock::time_point deadline, int iterations) {
    std::vector<BarGroup> kept;
    std::vector<long long> demand = p.demand, available = p.available;
    long long left = p.pieces();
    bool first = true;
    while (left > 0 && Clock::now() < deadline) {
        if (!first) {
            master.dropFinished(demand);
            master.setDemand(demand, available);
            // The columns found so far carry most of the rest: a few rounds
            // of pricing per step are enough.
            Budget budget{deadline, std::min(iterations, kRoundsPerStep)};
            if (!generateColumns(p, master, demand, available, budget).solved) break;
        }
        first = false;
        std::vector<std::pair<std::size_t, long long>> take;
        std::size_t largest = 0;
        double largestValue = 0;
        for (std::size_t c = 0; c < master.columns().size(); ++c) {
            const double x = master.value(c);
            const long long whole = std::llround(std::floor(x + 1e-7));
            if (whole > 0) take.push_back({c, whole});
            if (x > largestValue) {
                largestValue = x;
                largest = c;
            }
        }
        if (take.empty()) {
            if (largestValue <= 1e-7) break;
            take.push_back({largest, 1});
        }
        for (auto [c, bars] : take) {
            const Column& column = master.columns()[c];
            if (available[column.stock] != kUnlimited) {
                bars = std::min(bars, available[column.stock]);
                available[column.stock] -= bars;
            }
            if (bars <= 0) continue;
            // The pattern may hold more than is left: it is cut to the demand.
            Contents contents;
            for (auto [item, n] : column.contents) {
                const long long used = std::min(n * bars, demand[item]);
                if (used > 0) contents.push_back({item, n});
                demand[item] -= used;
                left -= used;
            }
            if (!contents.empty()) kept.push_back({column.stock, bars, contents});
        }
    }
    Problem rest = p;
    for (int i = 0; i < p.items(); ++i) rest.demand[i] = demand[i];
    rest.available = available;
    std::vector<BarGroup> tail = firstFit(rest);
    kept.insert(kept.end(), tail.begin(), tail.end());
    trimSurplus(p, kept);
    repair(p, kept);
    master.setDemand(p.demand, p.available);
    return kept;
}

}  // namespace

// ===================================================================
// The public calls
// ===================================================================

std::string formatLength(double mm) {
    std::ostringstream out;
    out.precision(12);
    out << std::round(mm * 100) / 100;
    return out.str();
}

bool Plan::complete() const { return missingPieces() == 0; }

long long Plan::missingPieces() const {
    long long sum = 0;
    for (long long m : missing) sum += m;
    return sum;
}

bool validate(const Job& job, std::string& error) {
    auto bad = [&](const std::string& text) {
        error = text;
        return false;
    };
    auto lengthOk = [](double v) { return std::isfinite(v) && v > 0 && v <= kMaxLength; };
    if (job.members.empty()) return bad("There are no members to cut.");
    if (job.stock.empty()) return bad("There are no stock lengths to cut from.");
    if (int(job.members.size()) > kMaxMembers)
        return bad("There are " + std::to_string(job.members.size()) + " member rows; at most " +
                   std::to_string(kMaxMembers) + " can be planned at once.");
    if (int(job.stock.size()) > kMaxStock)
        return bad("There are " + std::to_string(job.stock.size()) + " stock rows; at most " +
                   std::to_string(kMaxStock) + " can be planned at once.");
    const Settings& s = job.settings;
    if (!std::isfinite(s.kerf) || s.kerf < 0 || s.kerf > kMaxLength)
        return bad("The saw kerf must be a length from 0 to " + formatLength(kMaxLength) + " mm.");
    if (!std::isfinite(s.minOffcut) || s.minOffcut < 0 || s.minOffcut > kMaxLength)
        return bad("The minimum offcut must be a length from 0 to " + formatLength(kMaxLength) + " mm.");
    if (!std::isfinite(s.timeLimit) || s.timeLimit <= 0 || s.timeLimit > 3600)
        return bad("The time limit must be more than 0 and at most 3600 seconds.");
    if (s.iterationLimit <= 0) return bad("The iteration limit must be positive.");
    long long pieces = 0;
    std::int64_t longest = 0;
    for (std::size_t r = 0; r < job.stock.size(); ++r) {
        const Stock& st = job.stock[r];
        const std::string row = "Stock row " + std::to_string(r + 1) + ": ";
        if (!lengthOk(st.length))
            return bad(row + "the length must be more than 0 and at most " + formatLength(kMaxLength) + " mm.");
        if (st.count != kUnlimited && (st.count < 0 || st.count > kMaxCount))
            return bad(row + "the count must be from 0 to " + std::to_string(kMaxCount) + ", or empty for no limit.");
        if (!(std::isfinite(st.cost) && st.cost <= 1e12) || (st.cost < 0 && st.cost != -1))
            return bad(row + "the cost must be a number from 0 to 1000000000000, or empty.");
        if (st.count != 0) longest = std::max(longest, toUnits(st.length));
    }
    if (longest == 0) return bad("No stock row has any bars available.");
    for (std::size_t r = 0; r < job.members.size(); ++r) {
        const Member& m = job.members[r];
        const std::string row = "Member row " + std::to_string(r + 1) + ": ";
        if (!lengthOk(m.length))
            return bad(row + "the length must be more than 0 and at most " + formatLength(kMaxLength) + " mm.");
        if (m.count <= 0 || m.count > kMaxCount)
            return bad(row + "the count must be from 1 to " + std::to_string(kMaxCount) + ".");
        pieces += m.count;
        if (toUnits(m.length) > longest) {
            std::string name = formatLength(m.length) + " mm";
            if (!m.position.empty()) name += " " + m.position;
            else if (!m.profile.empty()) name += " " + m.profile;
            return bad(row + "the member (" + name + ") is longer than every stock length" +
                       (longest > 0 ? " (the longest is " + formatLength(toMm(longest)) + " mm)." : "."));
        }
    }
    if (pieces > kMaxPieces)
        return bad("The members add up to " + std::to_string(pieces) + " pieces; at most " +
                   std::to_string(kMaxPieces) + " can be planned at once.");
    return true;
}

bool firstFitDecreasing(const Job& job, Plan& plan, std::string& error) {
    if (!validate(job, error)) return false;
    const auto started = WallClock::now();
    const Problem p = fromJob(job);
    Plan result;
    toPlan(job, p, firstFit(p), result);
    result.seconds = std::chrono::duration<double>(WallClock::now() - started).count();
    plan = result;
    return true;
}

bool optimise(const Job& job, Plan& plan, std::string& error) {
    if (!validate(job, error)) return false;
    const auto started = Clock::now();
    const auto wallStarted = WallClock::now();
    const Problem p = fromJob(job);
    const auto limit = std::chrono::microseconds(std::llround(job.settings.timeLimit * 1e6));
    // The relaxation of the whole demand may take half of the time, so that
    // the integer plan always has the other half.
    Budget budget{started + limit / 2, job.settings.iterationLimit};

    std::vector<BarGroup> best = firstFit(p);

    // The relaxation of the whole demand gives the bound and the patterns.
    Master master(p, p.demand, p.available);
    addStartColumns(p, master, p.demand);
    for (const BarGroup& g : best) master.add({g.stock, g.contents});
    const Relaxation whole = generateColumns(p, master, p.demand, p.available, budget);
    budget.deadline = started + limit;
    bool cutShort = !whole.converged;
    const double bound = lowerBound(p, whole.bound);
    const double target = integralCosts(p) ? std::ceil(bound - 1e-6 * std::max(1.0, bound)) : bound;
    auto atTarget = [&](const std::vector<BarGroup>& groups) {
        return missingOf(p, groups) == 0 && costOf(p, groups) <= target + 1e-6 * std::max(1.0, target);
    };

    std::vector<Column> all;
    if (enumeratePatterns(p, p.demand, kEnumerationLimit, all)) {
        // Few enough patterns to offer them all: the integer program over
        // them is the exact problem.
        for (const Column& column : all) master.add(column);
        bool optimal = false;
        best = integerPlan(p, master, best, target, budget.milliseconds(), optimal);
        cutShort = cutShort || !optimal;
    } else if (whole.solved) {
        // The relaxation's columns and values, before residual rounding
        // changes the master.
        std::vector<std::pair<Column, double>> relaxed;
        for (std::size_t c = 0; c < master.columns().size(); ++c)
            relaxed.push_back({master.columns()[c], master.value(c)});
        const std::vector<Column> found = master.columns();

        // Residual rounding in up to half of the time left.
        const std::vector<BarGroup> sequential =
            residualRounding(p, master, Clock::now() + (budget.deadline - Clock::now()) / 2, budget.iterations);
        if (better(p, sequential, best)) best = sequential;

        if (!atTarget(best)) {
            // What the relaxation cuts in whole bars is kept, and the rest is
            // a small program of its own: all its patterns when they are
            // few, else priced again; then solved in whole bars from
            // first-fit decreasing onwards.
            std::vector<BarGroup> rounded;
            std::vector<long long> demand = p.demand, available = p.available;
            for (const auto& [column, value] : relaxed) {
                const long long whole_bars = std::llround(std::floor(value + 1e-7));
                if (whole_bars <= 0) continue;
                rounded.push_back({column.stock, whole_bars, column.contents});
                if (available[column.stock] != kUnlimited) available[column.stock] -= whole_bars;
                for (auto [item, n] : column.contents) demand[item] = std::max(0LL, demand[item] - n * whole_bars);
            }
            long long left = 0;
            for (long long d : demand) left += d;
            if (left > 0) {
                Problem rest = p;
                rest.demand = demand;
                rest.available = available;
                Master residual(rest, demand, available);
                addStartColumns(rest, residual, demand);
                for (const Column& column : found) residual.add(column);
                std::vector<Column> restPatterns;
                if (enumeratePatterns(rest, demand, kEnumerationLimit, restPatterns))
                    for (const Column& column : restPatterns) residual.add(column);
                else
                    generateColumns(rest, residual, demand, available, budget);
                bool optimal = false;
                const std::vector<BarGroup> restPlan = integerPlan(rest, residual, firstFit(rest),
                                                                   target - costOf(p, rounded),
                                                                   budget.milliseconds(), optimal);
                rounded.insert(rounded.end(), restPlan.begin(), restPlan.end());
            }
            trimSurplus(p, rounded);
            repair(p, rounded);
            if (better(p, rounded, best)) best = rounded;
        }
        cutShort = cutShort || !atTarget(best);
    }

    Plan result;
    toPlan(job, p, best, result);
    setBound(p, bound, whole.converged, result);
    result.limitReached = !whole.converged || (cutShort && Clock::now() >= budget.deadline);
    result.seconds = std::chrono::duration<double>(WallClock::now() - wallStarted).count();
    plan = result;
    return true;
}

std::string describeMissing(const Job& job, const Plan& plan) {
    if (plan.complete()) return "";
    std::string text = "Not enough stock:";
    double length = 0;
    bool first = true;
    for (std::size_t r = 0; r < plan.missing.size() && r < job.members.size(); ++r) {
        if (plan.missing[r] == 0) continue;
        const Member& m = job.members[r];
        const std::string name = m.position.empty() ? m.profile : m.position;
        text += std::string(first ? " " : ", ") + std::to_string(plan.missing[r]) + " x " + formatLength(m.length) +
                " mm" + (name.empty() ? "" : " (" + name + ")");
        length += m.length * double(plan.missing[r]);
        first = false;
    }
    return text + " cannot be cut, " + formatLength(length) + " mm of members.";
}

}  // namespace cutting
