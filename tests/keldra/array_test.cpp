/*
 * Checks the owning array Kry_Array and its string counterpart Kry_StringArray: edits at valid and
 * invalid indices, copying, moving, searching and out-of-range access. The fixture starts each of
 * its tests with the elements 10, 20 and 30 and a live count of 3. Tests then compare up to three
 * things: the contents, the number of live elements, and the text printed to the command line.
 * That text accumulates, so it has to be cleared before a step whose output is checked.
 */
#include "keldra/kry_array.h"
#include "platform/cad/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts live instances, so that the tests see what the array deletes.
struct Tracked {
    // Shared by all tests in the process, hence the reset in the fixture.
    static int alive;
    int value = 0;
    Tracked() { ++alive; }
    explicit Tracked(int v) : value(v) { ++alive; }
    // Copies must be counted too: their destructors lower the count, which would otherwise drift
    // below the real number.
    Tracked(const Tracked& o) : value(o.value) { ++alive; }
    // Assignment creates no object, so the count stays as it is.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

std::vector<int> values(const Kry_Array<Tracked>& a) {
    std::vector<int> out;
    for (int i = 0; i < a.length(); ++i) out.push_back(a[i].value);
    return out;
}

class KryArray : public ::testing::Test {
protected:
    // The reset comes before the appends; done afterwards, it would hide the three elements and
    // their deletion would take the count to -3. The array takes ownership of each pointer.
    void SetUp() override {
        Tracked::alive = 0;
        cad::clearTranscript();
        for (int v : {10, 20, 30}) array.append(new Tracked(v));
    }
    Kry_Array<Tracked> array;
};

// Misused indices: what is printed, and the array stays as it was.
TEST_F(KryArray, BadIndicesPrintTheErrorLineAndChangeNothing) {
    const std::string insertLine = "*Error* Invalid index passed to insert.\n";
    const std::string removeLine = "*Error* Invalid index passed to remove.\n";
    // With three elements, insert accepts 0 to 3 but remove 0 to 2, so index 3 is refused for
    // remove alone. The lines are held by reference and need the two strings above to outlive the
    // table.
    struct { const char* what; bool insert; int index; const std::string& line; } cases[] = {
        {"insert before the start", true, -1, insertLine},
        {"insert past the end", true, 4, insertLine},
        {"remove before the start", false, -1, removeLine},
        {"remove at length", false, 3, removeLine},
        {"remove far out", false, 1000, removeLine},
    };
    for (const auto& c : cases) {
        cad::clearTranscript();
        // A refused insert still owns the new element and deletes it: the count goes from 3 to 4
        // and back to 3.
        bool done = c.insert ? array.insertAt(c.index, new Tracked(99)) : array.removeAt(c.index);
        EXPECT_FALSE(done) << c.what;
        EXPECT_EQ(cad::printedText(), c.line) << c.what;
        EXPECT_EQ(values(array), (std::vector<int>{10, 20, 30})) << c.what;
        EXPECT_EQ(Tracked::alive, 3) << c.what << ": a refused element must not leak";
    }
    cad::clearTranscript();
    EXPECT_FALSE(array.insertAt(7, Tracked(5)));  // the copying form says the same
    EXPECT_EQ(cad::printedText(), insertLine);
}

TEST_F(KryArray, ValidEditsAtTheEdges) {
    EXPECT_TRUE(array.insertAt(3, new Tracked(40)));  // at length: appends
    EXPECT_TRUE(array.insertAt(0, new Tracked(0)));
    EXPECT_EQ(values(array), (std::vector<int>{0, 10, 20, 30, 40}));
    // The last element goes first; after removing index 0 the length would be 4 and index 4
    // invalid.
    EXPECT_TRUE(array.removeAt(4));
    EXPECT_TRUE(array.removeAt(0));
    EXPECT_EQ(values(array), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Tracked::alive, 3);  // removed elements were deleted
    EXPECT_EQ(cad::printedText(), "");
    EXPECT_EQ(array.at(3), nullptr) << "the pointer query answers null, quietly";
    // Release takes the element out without deleting it, so the caller must. Two elements, 10 and
    // 30, stay in the array.
    Tracked* taken = array.release(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->value, 20);
    delete taken;
    int before = Tracked::alive;
    array.setLogicalLength(0);
    EXPECT_EQ(array.length(), 0);
    EXPECT_EQ(Tracked::alive, before - 2);  // both remaining elements deleted
}

TEST_F(KryArray, CopiesAreDeepAndDestructionDeletes) {
    {
        Kry_Array<Tracked> copy(array);
        copy[0].value = 11;
        EXPECT_EQ(array[0].value, 10);
        Kry_Array<Tracked> assigned;
        assigned.append(Tracked(1));
        assigned = copy;
        EXPECT_EQ(values(assigned), (std::vector<int>{11, 20, 30}));
        Kry_Array<Tracked>& same = assigned;
        assigned = same;  // self-assignment keeps the elements
        EXPECT_EQ(values(assigned), (std::vector<int>{11, 20, 30}));
        // Three each in the fixture's array, the copy and the assigned array. The element 1 that
        // the latter held before was deleted by the assignment.
        EXPECT_EQ(Tracked::alive, 9);
        Kry_Array<Tracked> moved(std::move(copy));
        EXPECT_EQ(values(moved), (std::vector<int>{11, 20, 30}));
        // Reading the moved-from array is deliberate: it must be left empty, its elements now
        // belonging to the other one.
        EXPECT_EQ(copy.length(), 0);
    }
    EXPECT_EQ(Tracked::alive, 3);
}

TEST(KryStringArray, CaseFlagsAndSafeIndices) {
    Kry_StringArray a{"IPE", "hea", "HEB"};
    EXPECT_TRUE(a.contains("HEA", false));
    EXPECT_FALSE(a.contains("HEA", true));
    int index = -1;
    EXPECT_TRUE(a.find("heb", index, false));
    EXPECT_EQ(index, 2);
    // Reset so that the failed search can be seen to leave the index untouched.
    index = -1;
    EXPECT_FALSE(a.find("heb", index, true));
    EXPECT_EQ(index, -1);
    // Starting at 1 skips the match at position 0.
    EXPECT_FALSE(a.find("IPE", index, true, 1));  // search from a start
    EXPECT_EQ(a.indexOf("ipe", false), 0);
    EXPECT_FALSE(a.insertAt(4, "x"));
    EXPECT_FALSE(a.removeAt(-1));
    // Append returns the position of the new element, whereas removeAll below returns how many it
    // removed: positions 0 and 3, so 2.
    EXPECT_EQ(a.append("IPE"), 3);
    EXPECT_EQ(removeAll(a, "ipe", false), 2);
    EXPECT_EQ(a, (Kry_StringArray{"hea", "HEB"}));
    a.setLogicalLength(4);
    EXPECT_EQ(a, (Kry_StringArray{"hea", "HEB", "", ""}));
    a.setLogicalLength(0);
    EXPECT_TRUE(a.isEmpty());
}

// An index fault stops a debug build where it is made; a release build goes
// on with a default element, and a write there is lost.
TEST_F(KryArray, OutOfRangeElementAccessStopsDebugBuildsAndIsForgivingInRelease) {
    // In a debug build the death check runs its statement in a child process, so this variable
    // keeps its -1 here. With NDEBUG the statement runs in place and the default element gives 0,
    // hence the conditional check below.
    [[maybe_unused]] int read = -1;
    EXPECT_DEBUG_DEATH(read = array[5].value, "element index out of range");
    EXPECT_DEBUG_DEATH(array[-1].value = 99, "element index out of range");
#ifdef NDEBUG
    EXPECT_EQ(read, 0);
#endif
    EXPECT_EQ(values(array), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(cad::printedText(), "") << "nothing is printed for an access";

    Kry_StringArray texts{"IPE", "hea", "HEB"};
    // The const reference selects the const index operator, which has to behave like the other
    // one.
    const Kry_StringArray& constant = texts;
    // The starting text differs from the empty default, so an empty result proves that the read
    // took place.
    [[maybe_unused]] std::string text = "untouched", textConst = "untouched";
    EXPECT_DEBUG_DEATH(text = texts[3].str(), "element index out of range");
    EXPECT_DEBUG_DEATH(textConst = constant[-1].str(), "element index out of range");
    EXPECT_DEBUG_DEATH(texts[3] = "lost", "element index out of range");
#ifdef NDEBUG
    EXPECT_EQ(text, "");
    EXPECT_EQ(textConst, "");
#endif
    EXPECT_EQ(texts, (Kry_StringArray{"IPE", "hea", "HEB"}));
}

}  // namespace
