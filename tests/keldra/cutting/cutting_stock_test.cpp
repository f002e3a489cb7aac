#include "keldra/cutting/cutting_stock.h"
#include "keldra/cutting/knapsack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>

using namespace cutting;

namespace {

Job makeJob(std::vector<Member> members, std::vector<Stock> stock, double kerf = 0, double minOffcut = 0) {
    Job job;
    job.members = std::move(members);
    job.stock = std::move(stock);
    job.settings.kerf = kerf;
    job.settings.minOffcut = minOffcut;
    return job;
}

Plan solved(const Job& job) {
    Plan plan;
    std::string error;
    EXPECT_TRUE(optimise(job, plan, error)) << error;
    return plan;
}

// Every plan must cut exactly the demand, fit every bar and keep to the stock.
void expectSound(const Job& job, const Plan& plan) {
    std::vector<long long> cut(job.members.size(), 0);
    std::vector<long long> used(job.stock.size(), 0);
    double cost = 0;
    for (const Pattern& pattern : plan.patterns) {
        ASSERT_GE(pattern.stock, 0);
        ASSERT_LT(std::size_t(pattern.stock), job.stock.size());
        const Stock& stock = job.stock[std::size_t(pattern.stock)];
        double length = 0;
        long long pieces = 0;
        for (const Cut& c : pattern.cuts) {
            length += c.length * double(c.pieces);
            pieces += c.pieces;
            long long left = c.pieces * pattern.bars;
            for (std::size_t r = 0; r < job.members.size() && left > 0; ++r)
                if (job.members[r].length == c.length) {
                    const long long here = std::min(left, job.members[r].count - cut[r]);
                    cut[r] += here;
                    left -= here;
                }
            EXPECT_EQ(left, 0) << "more pieces of " << c.length << " than asked";
        }
        EXPECT_LE(length + double(pieces) * job.settings.kerf, stock.length + job.settings.kerf + 1e-6);
        EXPECT_NEAR(pattern.remainder + pattern.kerfLoss + length, stock.length, 1e-6);
        used[std::size_t(pattern.stock)] += pattern.bars;
        cost += double(pattern.bars) * (stock.cost < 0 ? stock.length : stock.cost);
    }
    for (std::size_t s = 0; s < job.stock.size(); ++s) {
        EXPECT_EQ(used[s], plan.stockUsed[s]);
        if (job.stock[s].count != kUnlimited) {
            EXPECT_LE(used[s], job.stock[s].count) << "stock row " << s;
        }
    }
    for (std::size_t r = 0; r < job.members.size(); ++r)
        EXPECT_EQ(cut[r] + plan.missing[r], job.members[r].count) << "member row " << r;
    EXPECT_NEAR(plan.cost, cost, 1e-6 * std::max(1.0, cost));
    if (plan.complete()) {
        EXPECT_LE(plan.lowerBound, plan.cost * (1 + 1e-9) + 1e-9);
    }
}

// The cheapest plan by trying every way to put the pieces (longest first)
// into open bars or a new bar of each stock row; infinity when the stock
// cannot cover them.
double exhaustiveOptimum(const Job& job) {
    std::vector<double> pieces;
    for (const Member& m : job.members)
        for (long long i = 0; i < m.count; ++i) pieces.push_back(m.length);
    std::sort(pieces.rbegin(), pieces.rend());
    const double kerf = job.settings.kerf;
    std::vector<double> room;  // per open bar
    std::vector<long long> left;
    for (const Stock& s : job.stock) left.push_back(s.count == kUnlimited ? 1000 : s.count);
    double best = INFINITY;
    std::function<void(std::size_t, double)> place = [&](std::size_t k, double cost) {
        if (cost >= best) return;
        if (k == pieces.size()) {
            best = cost;
            return;
        }
        const double need = pieces[k] + kerf;
        for (std::size_t b = 0; b < room.size(); ++b)
            if (room[b] + 1e-9 >= need) {
                room[b] -= need;
                place(k + 1, cost);
                room[b] += need;
            }
        for (std::size_t s = 0; s < job.stock.size(); ++s) {
            const Stock& st = job.stock[s];
            if (left[s] == 0 || st.length + kerf + 1e-9 < need) continue;
            --left[s];
            room.push_back(st.length + kerf - need);
            place(k + 1, cost + (st.cost < 0 ? st.length : st.cost));
            room.pop_back();
            ++left[s];
        }
    };
    place(0, 0);
    return best;
}

}  // namespace

// The classic instance of the textbook column generation: bars of 100,
// widths 45, 36, 31 and 14 wanted 97, 610, 395 and 211 times. The
// relaxation needs 452.25 bars, the best whole plan 453.
TEST(CuttingStock, ClassicInstanceReachesTheRoundedUpBound) {
    const Job job = makeJob({{"", "", 45, 97}, {"", "", 36, 610}, {"", "", 31, 395}, {"", "", 14, 211}}, {{100, kUnlimited, 1}});
    const Plan plan = solved(job);
    expectSound(job, plan);
    EXPECT_TRUE(plan.boundProven);
    EXPECT_TRUE(plan.boundIsBars);
    // The relaxation's optimum is 452.25; pricing may stop once the bound
    // rounds up to 453.
    EXPECT_GT(plan.lowerBound, 452);
    EXPECT_LE(plan.lowerBound, 452.25 + 1e-6);
    EXPECT_EQ(plan.bars, 453);
}

// Seeded small instances, each checked against the exhaustive optimum: one
// to three stock rows of differing cost and count, with and without kerf.
TEST(CuttingStock, SmallInstancesMatchTheExhaustiveOptimum) {
    std::mt19937 random(20261218);
    int compared = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<Member> members;
        const int kinds = 1 + int(random() % 4);
        long long pieces = 0;
        for (int k = 0; k < kinds && pieces < 8; ++k) {
            const long long count = 1 + long(random() % std::min<long long>(3, 8 - pieces));
            members.push_back({"P" + std::to_string(k), "", double(200 + random() % 2800), count});
            pieces += count;
        }
        std::vector<Stock> stock;
        const int rows = 1 + int(random() % 3);
        for (int s = 0; s < rows; ++s) {
            Stock st;
            st.length = double(3000 + 1000 * (random() % 4));
            st.count = random() % 3 == 0 ? kUnlimited : 1 + long(random() % 4);
            st.cost = random() % 2 ? -1 : double(1 + random() % 9);
            stock.push_back(st);
        }
        stock.back().count = kUnlimited;
        stock.back().length = 6000;  // every member fits
        const Job job = makeJob(members, stock, round % 2 ? 0 : double(random() % 10));
        const double optimum = exhaustiveOptimum(job);
        ASSERT_TRUE(std::isfinite(optimum));
        const Plan plan = solved(job);
        SCOPED_TRACE("round " + std::to_string(round));
        expectSound(job, plan);
        EXPECT_TRUE(plan.complete());
        EXPECT_NEAR(plan.cost, optimum, 1e-6 * optimum);
        EXPECT_LE(plan.lowerBound, optimum + 1e-6);
        ++compared;
    }
    EXPECT_EQ(compared, 150);
}

// Input that cannot be planned is refused before anything is solved, with
// a message naming what is wrong.
TEST(CuttingStock, BadInputIsRefusedWithAClearAnswer) {
    const Member ok{"B1", "", 2000, 3};
    const Stock bar{12000, kUnlimited, -1};
    struct Case {
        const char* what;
        Job job;
        const char* message;
    };
    Job negativeKerf = makeJob({ok}, {bar}, -1);
    Job hugeTime = makeJob({ok}, {bar});
    hugeTime.settings.timeLimit = 1e9;
    const Case cases[] = {
        {"no members", makeJob({}, {bar}), "no members"},
        {"no stock", makeJob({ok}, {}), "no stock lengths"},
        {"member longer than every stock", makeJob({ok, {"C7", "", 14000, 1}}, {bar, {6000, 4, -1}}),
         "Member row 2: the member (14000 mm C7) is longer than every stock length (the longest is 12000 mm)."},
        {"zero length", makeJob({{"B2", "", 0, 1}}, {bar}), "Member row 1: the length must be more than 0"},
        {"negative length", makeJob({{"B2", "", -5, 1}}, {bar}), "Member row 1: the length"},
        {"not a number", makeJob({{"B2", "", NAN, 1}}, {bar}), "Member row 1: the length"},
        {"zero count", makeJob({{"B2", "", 100, 0}}, {bar}), "Member row 1: the count must be from 1"},
        {"count beyond the limit", makeJob({{"B2", "", 100, kMaxCount + 1}}, {bar}), "the count must be from 1 to"},
        {"pieces beyond the limit",
         makeJob(std::vector<Member>(11, Member{"B", "", 100, kMaxCount}), {bar}), "at most 100000000"},
        {"stock of zero length", makeJob({ok}, {{0, 1, -1}}), "Stock row 1: the length"},
        {"negative stock count", makeJob({ok}, {{12000, -7, -1}}), "Stock row 1: the count"},
        {"no bars available", makeJob({ok}, {{12000, 0, -1}}), "No stock row has any bars available."},
        {"negative kerf", negativeKerf, "saw kerf"},
        {"time limit out of range", hugeTime, "time limit"},
    };
    for (const Case& c : cases) {
        Plan plan;
        plan.bars = 42;
        std::string error;
        EXPECT_FALSE(optimise(c.job, plan, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(plan.bars, 42) << c.what << ": the plan is untouched";
    }
}

// Short stock is no error: the plan cuts what it can and says what is left.
TEST(CuttingStock, NotEnoughStockCutsWhatItCanAndNamesTheRest) {
    const Job job = makeJob({{"B1", "", 4000, 3}, {"B2", "", 1500, 2}}, {{6000, 2, -1}});
    const Plan plan = solved(job);
    expectSound(job, plan);
    EXPECT_FALSE(plan.complete());
    EXPECT_EQ(plan.stockUsed[0], 2);
    // Two bars hold two 4000s and both 1500s; one 4000 is left.
    EXPECT_EQ(plan.missing, (std::vector<long long>{1, 0}));
    EXPECT_EQ(describeMissing(job, plan), "Not enough stock: 1 x 4000 mm (B1) cannot be cut, 4000 mm of members.");
}

// The kerf takes length from every cut but the one at the bar's end, and a
// rest is an offcut only from the minimum offcut length on.
TEST(CuttingStock, KerfAndMinimumOffcutChangeThePlan) {
    struct Case {
        const char* what;
        double piece, kerf, minOffcut;
        long long bars;
        double remainder, kerfLoss;
        bool offcut;
    };
    const Case cases[] = {
        {"two halves fill a bar without kerf", 500, 0, 0, 1, 0, 0, false},
        {"one kerf between two halves does not fit", 500, 5, 0, 2, 495, 5, false},
        {"the last piece ends at the bar's end", 497.5, 5, 0, 1, 0, 5, false},
        {"a kerf also cuts the rest off", 495, 5, 0, 1, 0, 10, false},
        {"a long rest is kept", 400, 3, 150, 1, 194, 6, true},
        {"a short rest is waste", 400, 3, 250, 1, 194, 6, false},
    };
    for (const Case& c : cases) {
        const Job job = makeJob({{"", "", c.piece, 2}}, {{1000, kUnlimited, 1}}, c.kerf, c.minOffcut);
        const Plan plan = solved(job);
        SCOPED_TRACE(c.what);
        expectSound(job, plan);
        EXPECT_EQ(plan.bars, c.bars);
        if (c.bars == 1) {
            ASSERT_EQ(plan.patterns.size(), 1u);
            EXPECT_NEAR(plan.patterns[0].remainder, c.remainder, 1e-9);
            EXPECT_NEAR(plan.patterns[0].kerfLoss, c.kerfLoss, 1e-9);
            EXPECT_EQ(plan.patterns[0].offcut, c.offcut);
            EXPECT_NEAR(plan.offcutLength, c.offcut ? c.remainder : 0, 1e-9);
            EXPECT_NEAR(plan.wasteLength, c.offcut ? 0 : c.remainder, 1e-9);
        }
    }
}

// The cheapest stock is taken as long as it lasts; then the next.
TEST(CuttingStock, LimitedStockAndCostDecideWhichBarsAreTaken) {
    const std::vector<Member> members{{"", "", 2900, 8}};
    // 6 m bars hold two pieces and cost 50; 12 m bars hold four and cost 90.
    const Stock sixes{6000, kUnlimited, 50}, twelves{12000, kUnlimited, 90};
    {
        const Job job = makeJob(members, {sixes, twelves});
        const Plan plan = solved(job);
        expectSound(job, plan);
        EXPECT_EQ(plan.stockUsed, (std::vector<long long>{0, 2})) << "12 m bars cost less per piece";
        EXPECT_DOUBLE_EQ(plan.cost, 180);
    }
    {
        Stock fewTwelves = twelves;
        fewTwelves.count = 1;
        const Job job = makeJob(members, {sixes, fewTwelves});
        const Plan plan = solved(job);
        expectSound(job, plan);
        EXPECT_EQ(plan.stockUsed, (std::vector<long long>{2, 1}));
        EXPECT_DOUBLE_EQ(plan.cost, 190);
        EXPECT_DOUBLE_EQ(plan.lowerBound, 190);
    }
    {
        // Without costs the bars cost their length: the least material.
        const Job job = makeJob({{"", "", 5000, 1}, {"", "", 1000, 1}}, {{6000, kUnlimited, -1}, {12000, kUnlimited, -1}});
        const Plan plan = solved(job);
        expectSound(job, plan);
        EXPECT_EQ(plan.stockUsed, (std::vector<long long>{1, 0}));
        EXPECT_FALSE(plan.boundIsBars);
    }
}

// Millions of pieces plan as fast as a few: the plan is kept as patterns
// with counts, never bar by bar.
TEST(CuttingStock, MillionsOfPiecesArePlannedQuickly) {
    const Job job = makeJob({{"", "", 2950, 3000000}, {"", "", 1400, 1000001}}, {{12000, kUnlimited, 1}}, 3);
    Plan plan = solved(job);
    expectSound(job, plan);
    EXPECT_TRUE(plan.complete());
    EXPECT_LT(plan.seconds, 10 * job.settings.timeLimit + 2);
    EXPECT_LE(plan.bars, (long long)std::ceil(plan.lowerBound - 1e-6) + 1);
    Plan ffd;
    std::string error;
    ASSERT_TRUE(firstFitDecreasing(job, ffd, error));
    expectSound(job, ffd);
    EXPECT_LE(plan.bars, ffd.bars);
}

// However tight the limits, a run ends in time with a sound plan.
TEST(CuttingStock, TimeAndIterationLimitsEndTheRunWithAPlan) {
    Job job;
    for (int i = 0; i < 400; ++i) job.members.push_back({"", "", 300.0 + 23.0 * i, 1 + i % 5});
    job.stock = {{12000, kUnlimited, 1}, {9000, 40, 0.8}};
    job.settings.kerf = 3;
    for (double limit : {0.05, 0.3}) {
        job.settings.timeLimit = limit;
        job.settings.iterationLimit = limit < 0.1 ? 2 : 2000;
        const auto start = std::chrono::steady_clock::now();
        const Plan plan = solved(job);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        expectSound(job, plan);
        EXPECT_TRUE(plan.complete());
        // The limit counts processor time; a busy machine may stretch it.
        EXPECT_LT(seconds, 10 * limit + 2) << "limit " << limit;
        if (limit < 0.1) {
            EXPECT_TRUE(plan.limitReached);
        }
    }
}

// The knapsack that prices patterns against an exhaustive search.
TEST(CuttingStock, KnapsackFindsTheBestChoice) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<KnapsackItem> items;
        const int n = 1 + int(random() % 5);
        for (int i = 0; i < n; ++i)
            items.push_back({std::int64_t(1 + random() % 40), double(random() % 100) / 10 - 1, 1 + long(random() % 3)});
        const std::int64_t capacity = 20 + std::int64_t(random() % 60);
        double best = 0;
        std::function<void(int, std::int64_t, double)> all = [&](int i, std::int64_t room, double value) {
            if (i == n) {
                best = std::max(best, value);
                return;
            }
            for (long long t = 0; t <= items[std::size_t(i)].bound && t * items[std::size_t(i)].weight <= room; ++t)
                all(i + 1, room - t * items[std::size_t(i)].weight, value + double(t) * items[std::size_t(i)].value);
        };
        all(0, capacity, 0);
        const KnapsackResult result = solveKnapsack(items, capacity);
        EXPECT_TRUE(result.exact);
        EXPECT_NEAR(result.value, best, 1e-9) << "round " << round;
        std::int64_t used = 0;
        for (int i = 0; i < n; ++i) {
            EXPECT_LE(result.take[std::size_t(i)], items[std::size_t(i)].bound);
            used += result.take[std::size_t(i)] * items[std::size_t(i)].weight;
        }
        EXPECT_LE(used, capacity);
    }
    // A node limit stops the search with a valid choice and an upper bound.
    std::vector<KnapsackItem> many;
    for (int i = 0; i < 60; ++i) many.push_back({1000 + 7 * i, 1000.0 + 7 * i + (i % 3), 3});
    const KnapsackResult stopped = solveKnapsack(many, 100000, 50);
    EXPECT_FALSE(stopped.exact);
    EXPECT_GE(stopped.upperBound, stopped.value);
}
