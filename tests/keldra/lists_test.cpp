/*
 * Checks the helpers for rounding, ordering, sorting, free names and removal on values in memory,
 * without files or a shared fixture. The order that `naturalCompare` defines, with digit runs
 * taken as numbers and letter case ignored at first, is also the one expected of sorted names and
 * of insertion into a sorted list.
 */
#include "keldra/kry_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Example: 7.3 is 14.6 steps of 0.5, the nearest whole count is 15, and 15 steps give 7.5. The
// value just below a half guards against rounding by adding 0.5 and cutting off, because that sum
// already rounds to 1.0 in a double.
TEST(KryLists, RoundToSteps) {
    // value, step, expected
    struct { double value, step, rounded; } cases[] = {
        {12.4, 1.0, 12}, {12.5, 1.0, 13}, {-2.5, 1.0, -3},   // halves away from zero
        {0.49999999999999994, 1.0, 0},                       // just below a half
        {7.3, 0.5, 7.5}, {7.2, 0.5, 7.0}, {-7.3, 0.5, -7.5},
        {1234, 100, 1200}, {1250, 100, 1300},
        {3.7, 0, 3.7}, {3.7, -1, 3.7},                       // no positive step: unchanged
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ObjectExportRoundTo(c.value, c.step), c.rounded) << c.value << " by " << c.step;
    EXPECT_TRUE(std::isnan(ObjectExportRoundTo(std::nan(""), 1.0)));
    EXPECT_EQ(ObjectExportRoundTo(5.0, std::numeric_limits<double>::infinity()), 5.0);
    // The count of steps, 1e308 / 1e-308, is beyond the largest double, about 1.8e308.
    EXPECT_EQ(ObjectExportRoundTo(1e308, 1e-308), 1e308);  // would overflow: unchanged
}

TEST(KryLists, NaturalOrderOfSystemNames) {
    // Each pair: a sorts strictly before b.
    struct { const char* a; const char* b; } cases[] = {
        {"IPE80", "IPE100"},
        {"100x100x8", "100x100x10"},
        {"HEA100", "heb100"},            // letters without case
        {"a", "a1"},                     // shorter first
        {"a01", "a1"},                   // equal numbers: decided by the bytes
        {"A1", "a1"},
        {"x9", "x10y"},
        {"99999999999999999999", "100000000000000000000"},  // no overflow
    };
    // Both directions are checked because sorting relies on a comparison whose sign flips when its
    // arguments are swapped.
    for (const auto& c : cases) {
        EXPECT_LT(naturalCompare(c.a, c.b), 0) << c.a << " < " << c.b;
        EXPECT_GT(naturalCompare(c.b, c.a), 0) << c.b << " > " << c.a;
    }
    EXPECT_EQ(naturalCompare("IPE200", "IPE200"), 0);
}

TEST(KryLists, SortAndSortedInsertion) {
    Kry_StringArray names{"IPE200", "IPE80", "HEA100", "ipe100"};
    ObjectExportSort(names);
    EXPECT_EQ(names, (Kry_StringArray{"HEA100", "IPE80", "ipe100", "IPE200"}));
    Kry_StringArray sorted{"100x100x5", "100x100x10", "120x120x8"};
    EXPECT_EQ(ObjectExportAddToSorted(sorted, "100x100x8"), 1);
    EXPECT_EQ(ObjectExportAddToSorted(sorted, "90x90x9"), 0);
    // Two insertions have made the list five long, so a place at the end is index 5.
    EXPECT_EQ(ObjectExportAddToSorted(sorted, "200x200x20"), 5);
    EXPECT_EQ(ObjectExportAddToSorted(sorted, "100x100x8"), 3);  // after its equal
    EXPECT_EQ(sorted, (Kry_StringArray{"90x90x9", "100x100x5", "100x100x8", "100x100x8", "100x100x10",
                                       "120x120x8", "200x200x20"}));
    Kry_StringArray empty;
    EXPECT_EQ(ObjectExportAddToSorted(empty, "x"), 0);

    // Keys sorted with their items; equal keys keep the order given.
    AcArray<double> lefts{200, 50, 50, 10};
    AcArray<int> controls{0, 1, 2, 3};
    // `controls` starts as 0 to 3, so afterwards it shows where each key came from: 10 was at 3,
    // and the two 50s keep 1 before 2.
    ASSERT_TRUE(ObjectExportSort(lefts, controls));
    EXPECT_EQ(lefts, (AcArray<double>{10, 50, 50, 200}));
    EXPECT_EQ(controls, (AcArray<int>{3, 1, 2, 0}));
    AcArray<int> shorter{1};
    EXPECT_FALSE(ObjectExportSort(lefts, shorter));
    EXPECT_EQ(shorter, AcArray<int>{1});
    // NaN is neither less nor greater than any number, so a plain < gives no valid sorting order;
    // the test expects it last.
    AcArray<double> withNan{3, std::nan(""), 1};
    ObjectExportSort(withNan);
    EXPECT_EQ(withNan[0], 1);
    EXPECT_EQ(withNan[1], 3);
    EXPECT_TRUE(std::isnan(withNan[2]));
    AcArray<int> ints{3, -1, 2};
    ObjectExportSort(ints);
    EXPECT_EQ(ints, (AcArray<int>{-1, 2, 3}));
}

TEST(KryLists, NonExistingStringsAndRemoveAll) {
    Kry_StringArray names{"IPE200", "ipe201", "Table", "Table1", "Z9", "Z10"};
    struct { const char* seed; const char* result; } cases[] = {
        {"IPE300", "IPE300"},   // free: the seed itself
        {"IPE200", "IPE202"},   // 201 is taken, letter case ignored
        {"table", "table2"},    // no number: 1, 2, ...
        {"Z9", "Z11"},          // 10 taken
        {"", ""},
    };
    // A free seed comes back unchanged. Otherwise its final number counts up until a name is free:
    // Z9 skips the taken Z10 and gives Z11.
    for (const auto& c : cases) EXPECT_EQ(findNonExistingString(names, c.seed), c.result) << c.seed;
    Kry_StringArray nines{"A99", "A100"};
    EXPECT_EQ(findNonExistingString(nines, "A99"), "A101");
    Kry_StringArray big{"N99999999999999999999"};
    // The number has 20 digits, more than 64 bits can hold, and the carry must still add a digit.
    EXPECT_EQ(findNonExistingString(big, "N99999999999999999999"), "N100000000000000000000");
    Kry_StringArray blank{""};
    EXPECT_EQ(findNonExistingString(blank, ""), "1");

    AcArray<int> changed{-12, 3, -12, -12, 5};
    // The result is the number of entries removed; the ones left keep their order.
    EXPECT_EQ(removeAll(changed, -12), 3);
    EXPECT_EQ(changed, (AcArray<int>{3, 5}));
    EXPECT_EQ(removeAll(changed, 7), 0);
}

}  // namespace
