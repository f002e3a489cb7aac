/*
 * Checks the basic pieces that platform/cad offers: object ids, the array, the command-line
 * transcript and two status codes. Array edits report a bad index by returning false, while
 * element access treats it as a programming fault, which behaves differently in debug and release
 * builds. The transcript and its sink are shared by the whole process, so the tests that use them
 * clear the transcript before and after.
 */
#include "platform/cad/acarray.h"
#include "platform/cad/acad_status.h"
#include "platform/cad/acdb.h"
#include "platform/cad/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

TEST(CadObjectId, NullIdCompareAndHash) {
    AcDbObjectId none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none, AcDbObjectId::kNull);
    AcDbObjectId a = AcDbObjectId::fromOldId(5), b = AcDbObjectId::fromOldId(7);
    EXPECT_FALSE(a.isNull());
    EXPECT_EQ(a.asOldId(), 5);
    EXPECT_LT(a, b);
    EXPECT_NE(a, b);
    // The third id is built separately but equals a, so the set keeps two entries: hashing and
    // equality go by the value, not the object.
    std::unordered_set<AcDbObjectId> set{a, b, AcDbObjectId::fromOldId(5)};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.count(AcDbObjectId::fromOldId(7)));
    a.setNull();
    EXPECT_EQ(a, none);
}

TEST(CadArray, EditsInsideTheRangeAndRefusesOutside) {
    AcArray<int> array{1, 2, 3};
    // An index equal to the length is allowed and appends, so the array becomes {1, 2, 3, 4}.
    EXPECT_TRUE(array.insertAt(3, 4));   // at the end
    EXPECT_TRUE(array.insertAt(0, 0));
    EXPECT_FALSE(array.insertAt(6, 9));  // past the end
    EXPECT_FALSE(array.insertAt(-1, 9));
    // With five elements, index 5 would do for an insertion but names no element to remove.
    EXPECT_FALSE(array.removeAt(5));
    EXPECT_FALSE(array.setAt(-1, 9));
    EXPECT_EQ(array, (AcArray<int>{0, 1, 2, 3, 4}));
    int at = -1;
    EXPECT_TRUE(array.find(3, at));
    EXPECT_EQ(at, 3);
    // The third argument is the index to start from; from 4 on there is only the value 4.
    EXPECT_FALSE(array.find(3, at, 4));
    // Takes out the 2 and leaves {0, 1, 3, 4}; removeAt(0) then drops the 0.
    EXPECT_TRUE(array.remove(2));
    EXPECT_TRUE(array.removeAt(0));
    EXPECT_EQ(array, (AcArray<int>{1, 3, 4}));
    // A negative length counts as zero.
    array.setLogicalLength(-3);
    EXPECT_TRUE(array.isEmpty());
}

// An index fault stops a debug build where it is made; a release build goes
// on with a default value, and a write there is lost.
TEST(CadArray, OutOfRangeElementAccessStopsDebugBuildsAndIsForgivingInRelease) {
    AcArray<int> array{1, 2, 3};
    const AcArray<int>& constant = array;
    // In a debug build the faulty statements run in a child process that dies, so these variables
    // keep -1 here and go unchecked. In a release build the statements run in place, and -1 shows
    // whether a default was really read.
    [[maybe_unused]] int read = -1, readConst = -1, last = -1;
    EXPECT_DEBUG_DEATH(read = array[9], "element index out of range");
    EXPECT_DEBUG_DEATH(readConst = constant[-1], "element index out of range");
    EXPECT_DEBUG_DEATH(array[3] = 42, "element index out of range");
    EXPECT_DEBUG_DEATH(last = AcArray<int>().last(), "element index out of range");
#ifdef NDEBUG
    EXPECT_EQ(read, 0);
    EXPECT_EQ(readConst, 0);
    EXPECT_EQ(last, 0);
#endif
    EXPECT_EQ(array, (AcArray<int>{1, 2, 3}));
    EXPECT_EQ(array[2], 3) << "indices inside the range stay quiet";
}

// Bools are kept one per cell, so element access hands out a real bool& and
// writes through it land; out of range it is as forgiving as for any type.
TEST(CadArray, BoolsAreAddressableAndOutOfRangeAccessIsSafe) {
    AcArray<bool> flags{true, false};
    // This would not compile if the array packed its bools into bits, as std::vector<bool> does.
    bool& second = flags[1];
    second = true;
    flags.append(false);
    EXPECT_TRUE(flags.insertAt(0, false));
    EXPECT_FALSE(flags.insertAt(9, true));
    EXPECT_EQ(flags, (AcArray<bool>{false, true, true, false}));
    int at = -1;
    // Starting at 1 skips the false at index 0, so the next one is found at 3.
    EXPECT_TRUE(flags.find(false, at, 1));
    EXPECT_EQ(at, 3);
    AcArray<bool> copy = flags;
    copy[0] = true;
    EXPECT_FALSE(flags[0]) << "a copy has values of its own";
    [[maybe_unused]] bool read = true;
    EXPECT_DEBUG_DEATH(read = flags[4], "element index out of range");
    EXPECT_DEBUG_DEATH(flags[-1] = true, "element index out of range");
#ifdef NDEBUG
    EXPECT_FALSE(read);
    // The true written to flags[-1] above must not show up in a later read out of range.
    EXPECT_FALSE(flags[7]) << "a write out of range is lost";
#endif
    EXPECT_EQ(flags.length(), 4);
    int on = 0;
    for (bool flag : flags) on += flag;
    EXPECT_EQ(on, 2);
}

TEST(CadCommandLine, TranscriptRecordsTextAndMarksInOrder) {
    cad::clearTranscript();
    std::vector<std::pair<cad::EntryKind, std::string>> seen;
    // The sink refers to the local list, so it must be taken off before the test ends.
    cad::setTranscriptSink([&](cad::EntryKind kind, std::string_view text) { seen.emplace_back(kind, text); });
    // The result is the number of characters printed: "done 50%" and the line break make 9.
    EXPECT_EQ(acutPrintf("%s %d%%\n", "done", 50), 9);
    acedPostCommandPrompt();
    acedUpdateDisplay();
    acutPrintf("%5.2f|%-3s|", 3.14159, "x");
    EXPECT_EQ(cad::transcriptText(), "done 50%\n<prompt>\n<update display>\n 3.14|x  |");
    // The printed text leaves out the marks for the prompt and the display update.
    EXPECT_EQ(cad::printedText(), "done 50%\n 3.14|x  |");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].first, cad::EntryKind::Prompt);
    EXPECT_EQ(seen[2].first, cad::EntryKind::UpdateDisplay);
    EXPECT_EQ(seen[3].second, " 3.14|x  |");
    cad::setTranscriptSink({});
    acutPrintf("after");
    EXPECT_EQ(seen.size(), 4u);
    cad::clearTranscript();
    EXPECT_EQ(cad::transcriptText(), "");
}

TEST(CadCommandLine, LongTextIsPrintedWholeAndOldTextDropped) {
    cad::clearTranscript();
    std::string big(3000, 'x');
    acutPrintf("%s", big.c_str());
    EXPECT_EQ(cad::printedText(), big);
    std::string chunk(1 << 20, 'y');
    // Six pieces of 1 MiB exceed the 4 MiB the transcript may hold, so the earliest entries have
    // to go.
    for (int i = 0; i < 6; ++i) acutPrintf("%s", chunk.c_str());
    std::string text = cad::transcriptText();
    EXPECT_LE(text.size(), size_t(4u << 20));
    EXPECT_EQ(text.find('x'), std::string::npos);  // the oldest entry went first
    cad::clearTranscript();
}

TEST(CadStatus, CodesCallersRelyOn) {
    // Fixes the numbers and not just the names, so a reordered enumeration would be noticed.
    EXPECT_EQ(Acad::eOk, 0);
    EXPECT_EQ(Acad::eInvalidInput, 3);
}

}  // namespace
