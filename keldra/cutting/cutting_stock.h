// One-dimensional cutting stock: the members of one group cut from stock
// lengths with as little cost as can be found in bounded time.
//
// The method is column generation: the linear relaxation over cutting
// patterns is solved by the simplex method (GLPK), new patterns are priced
// by a bounded knapsack of our own, and the relaxation's optimum (or, when
// pricing is cut short, its Lagrangian bound) is the plan's lower bound.
// The integer plan: when a group has at most a few thousand patterns, all
// of them go into GLPK's branch and bound (exact when it ends in time);
// otherwise residual rounding (keep the bars the relaxation takes whole,
// price and solve the rest again, round the largest column up when none
// is whole), and when that misses the rounded-up bound, the rest after
// rounding down as a small integer program. Every integer program starts
// from first-fit decreasing and stops as soon as it reaches the bound; a
// repair step places pieces left over. First-fit decreasing is also kept
// as the plan of last resort, so that a plan is never worse than it.
//
// Lengths are millimetres. A bar of length L holds pieces l1..ln when
// l1 + .. + ln + n * kerf <= L + kerf: every piece is sawn off with one
// kerf, except that the last piece needs no cut when it ends at the bar's
// end. What is left of a bar is an offcut when it is at least `minOffcut`
// long (and `minOffcut` is positive); otherwise it is waste.
//
// Every run is bounded: `timeLimit` seconds of processor time for the whole
// run, so that a busy machine gives the same plans (the first
// relaxation may take half of it, the integer plan the rest; GLPK gets the
// time left as its own limit), at most `iterationLimit` rounds of pricing,
// 200000 nodes in every knapsack and 250000 nodes when listing patterns.
// Input beyond the limits below is refused before anything is solved.
#pragma once

#include <string>
#include <vector>

namespace cutting {

// What the optimiser accepts; larger input is refused with an error.
inline constexpr double kMaxLength = 1000000.0;      // mm, for members, stock, kerf, offcut
inline constexpr long long kMaxCount = 10000000;     // pieces of one member, bars of one stock
inline constexpr long long kMaxPieces = 100000000;   // pieces of all members together
inline constexpr int kMaxMembers = 2000;             // member rows of one group
inline constexpr int kMaxStock = 200;                // stock rows of one group
inline constexpr long long kUnlimited = -1;          // a stock count without limit

struct Member {
    std::string position;  // the member's mark; carried into the plan
    std::string profile;   // carried into the plan, not used for the cuts
    double length = 0;
    long long count = 0;
};

struct Stock {
    double length = 0;
    long long count = kUnlimited;  // bars available, or kUnlimited
    // Cost of one bar; a negative cost means "not given": the bar then
    // costs its length, so that the plan uses the least material.
    double cost = -1;
};

struct Settings {
    double kerf = 0;
    double minOffcut = 0;
    double timeLimit = 2.0;    // seconds
    int iterationLimit = 2000; // rounds of pricing
};

struct Job {
    std::vector<Member> members;
    std::vector<Stock> stock;
    Settings settings;
};

// A piece length of a pattern and how many of it one bar gives.
struct Cut {
    double length = 0;
    std::string positions;  // of the members of that length, joined with ", "
    std::string profile;    // the same for their profiles
    long long pieces = 0;
};

struct Pattern {
    int stock = 0;             // index into Job::stock
    long long bars = 0;        // how many bars are cut so
    std::vector<Cut> cuts;     // longest first
    double kerfLoss = 0;       // per bar
    double remainder = 0;      // per bar
    bool offcut = false;       // the remainder is kept as an offcut
};

struct Plan {
    std::vector<Pattern> patterns;
    std::vector<long long> stockUsed;      // per stock row: bars taken
    std::vector<long long> missing;        // per member row: pieces not cut
    long long bars = 0;
    double cost = 0;
    double stockLength = 0;    // length of all bars taken
    double piecesLength = 0;
    double kerfLength = 0;
    double offcutLength = 0;
    long long offcuts = 0;
    double wasteLength = 0;    // remainders too short to keep
    // Cost that no plan can go below (the linear relaxation's bound); in
    // bars as well when every bar costs the same.
    double lowerBound = 0;
    bool boundIsBars = false;  // every stock row costs the same: costs count bars
    double barCost = 0;        // that common cost
    // The bound is final: the relaxation was solved to its end, or (with
    // whole costs) its rounded-up value could not rise any more.
    bool boundProven = false;
    bool limitReached = false; // a time or iteration limit cut the search short
    double seconds = 0;        // as the clock on the wall ran

    bool complete() const;
    long long missingPieces() const;
};

// Solves `job`. False with `error` set (and `plan` untouched) for input that
// cannot be planned: no members or stock, lengths or counts that are not
// positive or beyond the limits, a member longer than every stock length.
// Stock that cannot cover the demand is no error: the plan then cuts what it
// can and `missing` says which pieces are left (see describeMissing).
bool optimise(const Job& job, Plan& plan, std::string& error);

// The plan of first-fit decreasing: pieces longest first, each into the
// first bar it fits, a new bar (the longest stock left) when none; each bar
// is then taken from the cheapest stock that holds its pieces. No bound.
bool firstFitDecreasing(const Job& job, Plan& plan, std::string& error);

// Checks `job` against the limits above; the first fault in `error`.
bool validate(const Job& job, std::string& error);

// A length in mm as the plans write it: at most two decimals, no zeros
// after the point ("12000", "2437.5").
std::string formatLength(double mm);

// "Not enough stock: 3 x 5000 mm (HEA200) cannot be cut, 15000 mm of
// members." for a plan with missing pieces; empty for a complete plan.
std::string describeMissing(const Job& job, const Plan& plan);

}  // namespace cutting
