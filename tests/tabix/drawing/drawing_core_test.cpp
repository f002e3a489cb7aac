// The core library's side of the drawing tools: spacing texts and labels of
// grid axes, the rules of the levels, and the look-up's matching and order,
// on the host's drawing.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "keldra/drawing/grid_axes.h"
#include "keldra/drawing/levels.h"
#include "keldra/drawing/look_up.h"
#include "keldra/journal.h"
#include "platform/cad/drawing.h"

namespace {

// Calls the grid, level and look-up functions directly, with no dialog between, and checks what
// they return, what they leave in the drawing and what they write to the journal. The drawing and
// the journal are shared by the whole process, so both are emptied before a test; the expected ids
// and journal lines count from 1 and depend on that. The grid tests feed good and refused values,
// the level tests edit a list in memory and then pass it through the drawing, and the look-up test
// queries objects it creates itself.
class DrawingCore : public ::testing::Test {
protected:
    void SetUp() override {
        cad::drawing().clear();
        clearJournal();
    }
    void TearDown() override { cad::drawing().clear(); }
};

// The distances fill the gaps from the left and the last one repeats: "5000 6000" over 3 gaps
// gives 5000, 6000, 6000. More distances than gaps are refused, so the same text fails with 1 gap,
// and a count such as 1000000000 fails against 2 gaps.
TEST_F(DrawingCore, SpacingTextsGiveOneDistancePerGap) {
    // Each row: the text, the gaps, and the distances (empty: refused).
    struct Row {
        const char* text;
        int gaps;
        std::vector<double> distances;
    };
    const Row rows[] = {
        {"5000", 3, {5000, 5000, 5000}},
        {"5000 6000", 3, {5000, 6000, 6000}},
        {"3*4000; 2500", 4, {4000, 4000, 4000, 2500}},
        {" 1.5e3 ,\t250 ", 2, {1500, 250}},
        {"", 0, {}},
        {"anything", 0, {}},
        {"5000 6000", 1, {}},
        {"1000000000*5", 2, {}},
        {"0", 1, {}},
        {"-5", 1, {}},
        {"5000m", 1, {}},
        {"*5", 1, {}},
        {"0*5", 1, {}},
        {"nan", 1, {}},
        {"inf", 1, {}},
        {"", 2, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::vector<double> distances;
        Kry_String error;
        const bool ok = parseGridSpacing(row.text, row.gaps, distances, error);
        // Text without gaps needs no distance and is never read.
        const bool expected = !row.distances.empty() || row.gaps == 0;
        EXPECT_EQ(ok, expected);
        // For a refused row this also checks that no partly read distances are left behind, since
        // the expected list is empty.
        EXPECT_EQ(distances, row.distances);
        EXPECT_EQ(error.isEmpty(), ok) << error.str();
    }
}

// Letters count like spreadsheet columns: Z is 26, and 26 more is 52, which is AZ. Digits keep
// their width, so 01 becomes 02, and a label ending in neither gets a number from 2 on. In a very
// long run only the tail counts: the last nine of the twenty nines turn into 1000000000 behind the
// eleven that stay.
TEST_F(DrawingCore, LabelsCountOnFromTheFirst) {
    // Each row: the first label, the steps, the label reached.
    const std::tuple<const char*, int, const char*> rows[] = {
        {"A", 0, "A"},   {"A", 25, "Z"},    {"A", 26, "AA"},   {"Z", 26, "AZ"},     {"a", 1, "b"},
        {"1", 9, "10"},  {"01", 1, "02"},   {"A1", 2, "A3"},   {"09", 1, "10"},     {"X-", 1, "X-2"},
        {"", 3, ""},     {"99999999999999999999", 1, "999999999991000000000"}, {"ZZZZZZZZZZZZZZZ", 1, "ZZZZZZZZZAAAAAAA"},
    };
    for (const auto& [first, steps, label] : rows) EXPECT_EQ(gridLabel(first, steps), label) << first << " + " << steps;
}

TEST_F(DrawingCore, GridAxesAreBuiltOnlyFromGoodValues) {
    Kry_String error;
    // One line above the limit of 500; the next two calls have no line at all, and a second
    // direction whose spacing cannot be read.
    EXPECT_FALSE(buildGridAxes({501, "5000", "A"}, {1, "", "1"}, false, error));
    EXPECT_FALSE(buildGridAxes({0, "5000", "A"}, {0, "5000", "1"}, false, error));
    EXPECT_FALSE(buildGridAxes({2, "5000", "A"}, {2, "x", "1"}, false, error));
    // The third grid has a valid first direction, so this holds only if both directions are
    // checked before an axis is created.
    EXPECT_TRUE(cad::drawing().ids().empty()) << "a refused grid changes nothing";
    // A single line has no gap, so its empty spacing text is accepted.
    EXPECT_TRUE(buildGridAxes({1, "", "A"}, {0, "", "1"}, false, error)) << error.str();
    ASSERT_EQ(cad::drawing().ids().size(), 1u);
    // With no extent across it, the axis is just the overhang of 1000 to each side of 0. Its
    // number 1 shows that the refused grids used up no id.
    EXPECT_EQ(journalText(), "add grid axis #1 A from 0,-1000 to 0,1000\n");
}

TEST_F(DrawingCore, LevelsKeepTheirRulesAndHeights) {
    VhLevelsDlgData levels;
    int index = -1;
    ASSERT_TRUE(levels.addLevel("Ground", index));
    ASSERT_TRUE(levels.addLevel("  Floor ", index));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(levels.addLevel("Roof", index));
    // Names are compared trimmed and without regard to case, so "floor" collides with the level
    // added as "  Floor ", and three spaces count as empty.
    for (const char* refused : {"", "   ", "WCS", "ground", "floor"}) {
        // A value no call here would return, to show that a refusal leaves the caller's index
        // alone.
        int kept = 7;
        EXPECT_FALSE(levels.addLevel(refused, kept)) << refused;
        EXPECT_EQ(kept, 7);
    }
    EXPECT_TRUE(levels.updateLevel(1, 3.0));
    EXPECT_TRUE(levels.updateLevel(2, 2.5));
    // The argument type picks the overload: a number sets the level's value, a Kry_String the name
    // of the level it stands on.
    EXPECT_TRUE(levels.updateLevel(1, Kry_String("GROUND")));
    EXPECT_TRUE(levels.updateLevel(2, Kry_String("Floor")));
    // No level stands on itself, nor on a level above it.
    EXPECT_FALSE(levels.updateLevel(0, Kry_String("Roof")));
    // Index 2 is Roof itself. The call before it would close a loop, as Roof stands on Floor and
    // Floor on Ground.
    EXPECT_FALSE(levels.updateLevel(2, Kry_String("Roof")));
    EXPECT_FALSE(levels.updateLevel(2, Kry_String("Cellar")));
    EXPECT_FALSE(levels.updateLevel(-1, 1.0));
    EXPECT_FALSE(levels.updateLevel(3, Kry_String("")));
    Kry_String name, reference;
    double value = 0, height = 0;
    ASSERT_TRUE(levels.getLevelData(2, name, reference, value, height));
    EXPECT_EQ(reference, "Floor");
    // A height adds up the values along the references: 2.5 for Roof, 3.0 for Floor and 0 for
    // Ground.
    EXPECT_DOUBLE_EQ(height, 5.5);
    ASSERT_TRUE(levels.getLevelData(1, name, reference, value, height));
    EXPECT_EQ(name, "Floor");
    EXPECT_EQ(reference, "Ground") << "kept as the level spells it";
    // Deleting the floor keeps the roof's height.
    EXPECT_TRUE(levels.deleteLevel(1));
    // Two levels remain and Roof has moved down to index 1, so 2 is out of range.
    EXPECT_FALSE(levels.deleteLevel(2));
    ASSERT_TRUE(levels.getLevelData(1, name, reference, value, height));
    EXPECT_EQ(reference, "Ground");
    // Roof takes over Floor's reference and adds Floor's 3.0 to its own 2.5.
    EXPECT_DOUBLE_EQ(value, 5.5);
    EXPECT_DOUBLE_EQ(height, 5.5);
}

TEST_F(DrawingCore, LevelsRoundTripThroughTheDrawingWithTheirExactValues) {
    VhLevelsDlgData levels;
    int index = -1;
    levels.addLevel("Ground", index);
    // This sum is not exactly 0.3, so a value stored with too few digits would come back
    // different.
    levels.updateLevel(index, 0.1 + 0.2);
    levels.addLevel("Top", index);
    levels.updateLevel(index, Kry_String("Ground"));
    EXPECT_EQ(levels.writeToDrawing(), 2);
    VhLevelsDlgData again;
    again.readFromDrawing();
    // The return value counts the levels changed in the drawing, so a list just read must give 0.
    EXPECT_EQ(again.writeToDrawing(), 0) << "nothing changed";
    Kry_String name, reference;
    double value = 0, height = 0;
    ASSERT_TRUE(again.getLevelData(0, name, reference, value, height));
    // Compared exactly on purpose; EXPECT_DOUBLE_EQ would let a slightly rounded value pass.
    EXPECT_EQ(value, 0.1 + 0.2);
    again.deleteLevel(0);
    // One deletion and one update: Top loses the level it stood on, so its value and reference
    // change too.
    EXPECT_EQ(again.writeToDrawing(), 2);
    const std::vector<std::string>& lines = journalLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "delete level #1 Ground");
    EXPECT_EQ(lines.back(), "update level #2 Top: value=0.30000000000000004, reference=wcs");
}

TEST_F(DrawingCore, ALoopOfReferencesInTheDrawingStillGivesAHeight) {
    for (const char* pair : {"A|B", "B|A"}) {
        const AcDbObjectId id = cad::drawing().create("level");
        // The name is the first character of the pair and the reference the third. The properties
        // are set directly because updateLevel refuses such a loop.
        cad::drawing().setProperty(id, "name", std::string(1, pair[0]));
        cad::drawing().setProperty(id, "reference", std::string(1, pair[2]));
        cad::drawing().setProperty(id, "value", "1");
    }
    VhLevelsDlgData levels;
    levels.readFromDrawing();
    Kry_String name, reference;
    double value = 0, height = 0;
    ASSERT_TRUE(levels.getLevelData(0, name, reference, value, height));
    // A's own 1 plus two steps along the loop, to B and back to A, makes 3.
    EXPECT_DOUBLE_EQ(height, 3.0) << "the chain ends after as many steps as there are levels";
}

TEST_F(DrawingCore, LookUpMatchesIgnoringCaseAndSortsNumbersBeforeTexts) {
    const char* values[] = {"10", "9", "abc", "-1", "Abd"};
    for (const char* v : values) {
        const AcDbObjectId id = cad::drawing().create("plate");
        cad::drawing().setProperty(id, "mark", v);
        cad::drawing().setProperty(id, "name", std::string("P") + v);
    }
    // The sixth object is of another kind and has no mark; the kind filter must keep it out of the
    // sorted results.
    cad::drawing().create("bolt");
    auto ids = [](const LookUpCriteria& c) {
        std::vector<int64_t> out;
        for (AcDbObjectId id : lookUpObjects(c)) out.push_back(id.asOldId());
        return out;
    };
    LookUpCriteria c;
    c.sortKey = "MARK";
    c.kind = "PLATE";
    // By value -1, 9, 10, then abc and Abd. Sorting as text would put 10 before 9, and minding
    // case would put Abd before abc.
    EXPECT_EQ(ids(c), (std::vector<int64_t>{4, 2, 1, 3, 5}));
    c.order = LookUpCriteria::descending;
    EXPECT_EQ(ids(c), (std::vector<int64_t>{5, 3, 1, 2, 4}));
    c.order = LookUpCriteria::unsorted;
    c.searchKey = "mark";
    c.value = "AB";
    c.valueMatch = LookUpCriteria::startsWith;
    EXPECT_EQ(ids(c), (std::vector<int64_t>{3, 5}));
    c.valueMatch = LookUpCriteria::equalTo;
    c.value = "abd";
    EXPECT_EQ(ids(c), (std::vector<int64_t>{5}));
    LookUpCriteria byName;
    byName.name = "p9";
    EXPECT_EQ(ids(byName), (std::vector<int64_t>{2}));
    // With this set the name no longer filters, so the five plates and the bolt are all found.
    byName.all = true;
    EXPECT_EQ(ids(byName).size(), 6u);
}

}  // namespace
