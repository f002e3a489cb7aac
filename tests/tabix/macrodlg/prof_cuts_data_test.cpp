// The core library's profile cuts record on the host's drawing, and the
// journal it writes, without a dialog.
#include "keldra/profcuts/prof_cuts_data.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cad/drawing.h"
#include "platform/cad/editor.h"
#include "keldra/journal.h"
#include "keldra/kry_settings.h"
#include "tests/support/scripted_input.h"

namespace {

// The decimal text of an object's number. The "profile" and "cut" properties refer to objects in
// this form, and journal lines put it after "#".
std::string num(AcDbObjectId id) { return std::to_string(id.asOldId()); }

class ProfCutsDataTest : public ::testing::Test {
protected:
    // The beam is created before its cuts because they store its number. Creating them through the
    // drawing writes no journal line, so each test starts with an empty journal.
    void SetUp() override {
        cad::drawing().clear();
        clearJournal();
        beam = cad::drawing().create("profile");
        a = cut(beam, "A", "3");
        b = cut(beam, "B", "9");  // a type without text
        // The macro carries the beam's number just as a cut does, so a listing that went by the
        // "profile" property without checking the kind would include it.
        stray = cad::drawing().create("macro");
        cad::drawing().setProperty(stray, "profile", num(beam));
    }
    // SelectOtherProf registers input objects that are local to its loop. Clearing the pointer
    // keeps a later test from reading through one that no longer exists.
    void TearDown() override { cad::setCommandInput(nullptr); }
    static AcDbObjectId cut(AcDbObjectId on, const char* name, const char* type) {
        const AcDbObjectId id = cad::drawing().create("cut");
        cad::drawing().setProperty(id, "profile", num(on));
        cad::drawing().setProperty(id, "name", name);
        cad::drawing().setProperty(id, "type", type);
        return id;
    }
    // Counts by scanning the whole drawing, so it also finds previews drawn by another record. The
    // kind is tested first because at("cut") throws for an object without that property.
    static int previewsOf(AcDbObjectId c) {
        int n = 0;
        for (AcDbObjectId id : cad::drawing().ids()) {
            const cad::DrawingObject* o = cad::drawing().find(id);
            if (o->kind == "cut preview" && o->properties.at("cut") == num(c)) ++n;
        }
        return n;
    }
    AcDbObjectId beam, a, b, stray;
};

TEST_F(ProfCutsDataTest, DescriptionsListOnlyTheProfilesCuts) {
    DlgProfCutsData data(beam);
    Kry_StringArray texts;
    ASSERT_TRUE(data.getCutDescs(texts));
    // Type 3 has text 1397, which goes in parentheses after the name. Type 9 has none, so B stands
    // alone without empty parentheses.
    EXPECT_EQ(texts, (Kry_StringArray{"A (" + dialString(1397) + ")", "B"}));
    EXPECT_EQ(data.cutIds, (std::vector<AcDbObjectId>{a, b}));

    // Not a profile, or gone: false and both lists empty.
    for (AcDbObjectId wrong : {a, AcDbObjectId::fromOldId(999), AcDbObjectId::kNull}) {
        DlgProfCutsData other(wrong);
        // Both lists are filled beforehand, so finding them empty proves that the failed call
        // cleared them.
        other.cutIds = {a};
        Kry_StringArray out{"old"};
        EXPECT_FALSE(other.getCutDescs(out));
        EXPECT_TRUE(out.isEmpty());
        EXPECT_TRUE(other.cutIds.empty());
    }
}

TEST_F(ProfCutsDataTest, PreviewsAreDrawnOnceAndRemovedWithTheirCut) {
    DlgProfCutsData data(beam);
    Kry_StringArray texts;
    data.getCutDescs(texts);
    EXPECT_TRUE(data.drawCutPreview(0));
    // True means the preview is there, not that it was just made: the second call adds neither an
    // object nor a journal line.
    EXPECT_TRUE(data.drawCutPreview(0));
    EXPECT_EQ(previewsOf(a), 1);
    EXPECT_EQ(journalLines().size(), 1u);
    EXPECT_TRUE(data.drawCutPreview(1));
    EXPECT_TRUE(data.removeCutPreview(1));
    EXPECT_FALSE(data.removeCutPreview(1)) << "no preview left";
    EXPECT_EQ(previewsOf(b), 0);

    // Cut 0 still has its preview here. Removing it moves b from index 1 to index 0, so indexes
    // held from before the call no longer fit.
    ASSERT_TRUE(data.removeCut(0));
    EXPECT_FALSE(cad::drawing().contains(a));
    EXPECT_EQ(previewsOf(a), 0) << "a removed cut takes its preview along";
    EXPECT_EQ(data.cutIds, (std::vector<AcDbObjectId>{b}));
    const std::string last = journalLines().back();
    EXPECT_EQ(last, "remove cut #" + num(a) + " of profile #" + num(beam));
}

// Indexes outside the list, and cuts that left the drawing or the profile
// since the list was made, change nothing.
TEST_F(ProfCutsDataTest, StaleAndBadIndexesChangeNothing) {
    DlgProfCutsData data(beam);
    Kry_StringArray texts;
    data.getCutDescs(texts);
    cad::drawing().erase(a);
    // The list still holds both ids, so indexes 0 and 1 are in range but stale: one cut is erased,
    // the other belongs to profile 12345. The remaining indexes tried are out of range.
    cad::drawing().setProperty(b, "profile", "12345");
    const std::string listing = cad::drawing().listing();
    for (int index : {-1, 0, 1, 2, 1 << 30}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(data.drawCutPreview(index));
        EXPECT_FALSE(data.removeCutPreview(index));
        EXPECT_FALSE(data.removeCut(index));
    }
    EXPECT_EQ(cad::drawing().listing(), listing);
    EXPECT_TRUE(journalLines().empty());
}

TEST_F(ProfCutsDataTest, RemoveAllTakesEveryPreviewOfTheProfileAlsoFromAnotherRecord) {
    // The second record draws nothing itself, so it can succeed only by searching the drawing for
    // previews, not by remembering its own.
    DlgProfCutsData first(beam), second(beam);
    Kry_StringArray texts;
    first.getCutDescs(texts);
    second.getCutDescs(texts);
    first.drawCutPreview(0);
    first.drawCutPreview(1);
    EXPECT_TRUE(second.removeAllCutPreviews());
    EXPECT_EQ(previewsOf(a) + previewsOf(b), 0);
    // With no preview left to remove the answer is false, as for a single preview.
    EXPECT_FALSE(second.removeAllCutPreviews());
}

using Tokens = test_support::ScriptedInput;

// Each row: what the user answers, and whether the profile becomes `other`.
TEST_F(ProfCutsDataTest, SelectOtherProfTakesOnlyAPickedProfile) {
    const AcDbObjectId other = cad::drawing().create("profile");
    const struct {
        std::vector<std::string> answers;
        bool taken;
    } rows[] = {
        {{"#" + num(other)}, true},
        {{num(other)}, true},
        {{"#" + num(a)}, false},     // a cut, not a profile
        {{"#999"}, false},           // no such object
        {{"beam"}, false},           // not an object number
        {{}, false},                 // the input ended
    };
    for (const auto& row : rows) {
        DlgProfCutsData data(beam);
        // An id from the old profile shows the difference: a taken pick must drop it, a refused
        // one must leave it.
        data.cutIds = {a};
        Tokens input;
        input.tokens = row.answers;
        cad::setCommandInput(&input);
        EXPECT_EQ(data.selectOtherProf(), row.taken);
        EXPECT_EQ(data.profile, row.taken ? other : beam);
        EXPECT_EQ(data.cutIds.empty(), row.taken);
    }
}

TEST(Journal, KeepsOneLinePerOperationAndStaysBounded) {
    clearJournal();
    // Each line break character becomes one blank, so the trailing "\r" leaves the blank before
    // the newline that journalText adds.
    journalWrite("first\nsecond\r");
    EXPECT_EQ(journalText(), "first second \n");
    // Together with the line already there this writes one more than the limit, which pushes out
    // the oldest line.
    for (size_t i = 0; i < kJournalMaxLines; ++i) journalWrite("line " + std::to_string(i));
    EXPECT_LE(journalLines().size(), kJournalMaxLines);
    EXPECT_EQ(journalLines().back(), "line " + std::to_string(kJournalMaxLines - 1));
    EXPECT_NE(journalLines().front(), "first second ");
    clearJournal();
    EXPECT_TRUE(journalLines().empty());
}

}  // namespace
