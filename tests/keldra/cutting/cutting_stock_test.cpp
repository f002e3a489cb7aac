#include "keldra/cutting/cutting_stock.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    const Job job = makeJob({{"", 45, 97}, {"", 36, 610}, {"", 31, 395}, {"", 14, 211}}, {{100, kUnlimited, 1}});
    const Plan plan = solved(job);
    expectSound(job, plan);
    EXPECT_TRUE(plan.boundProven);
    EXPECT_TRUE(plan.boundIsBars);
    EXPECT_NEAR(plan.lowerBound, 452.25, 1e-6);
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
            members.push_back({"P" + std::to_string(k), double(200 + random() % 2800), count});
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
