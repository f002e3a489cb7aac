// The look-up dialog as the host's LOOKUP command opens it: the criteria
// shown and handed back, its three ways of ending, and the look-up over the
// drawing's objects that the core library makes of them.
#include "tests/tabix/drawing/drawing_host.h"

namespace {

using drawing_test::DrawingHost;
using drawing_test::HostRun;
using drawing_test::after;

// Scripts the LOOKUP command and checks the controls as the dialog opens, the Criteria line it
// hands back, and the objects found with their select lines in the journal. The criteria outlive a
// run: a second LOOKUP in the same script opens on what the last OK or Show all left, so tests
// with several runs depend on their order.
class LookUpHost : public DrawingHost {
protected:
    // Four levels, so that the drawing has names, kinds and values.
    static std::string drawing() {
        // The order sets the numbers the tests expect: Ground #1, First floor #2, Roof #3,
        // Basement #4. JOURNAL reports these additions before the dialog runs.
        return "LEVELADD Ground 0 \"\"\nLEVELADD \"First floor\" 3.5 Ground\nLEVELADD Roof 2.75 \"First floor\"\n"
               "LEVELADD Basement -3 Ground\nJOURNAL\n";
    }
    static std::string type(int id, const std::string& text) {
        // No ctrl+A is sent, so the runs that check a typed text start from an empty field.
        return "CLICK " + std::to_string(id) + "\nKEY F4\nTYPE \"" + text + "\"\n";
    }
    static std::string choose(int list, int steps, bool down = true) {
        // With 0 steps the click and ENTER keep the current entry. The direction comes from the
        // flag, not from the sign of the count.
        std::string s = "CLICK " + std::to_string(list) + "\n";
        for (int i = 0; i < steps; ++i) s += down ? "KEY DOWN\n" : "KEY UP\n";
        return s + "KEY ENTER\n";
    }
};

TEST_F(LookUpHost, ADefaultObjectOpensEmptyOnItsDefaultChoices) {
    const HostRun r = run(drawing() + "LOOKUP\n" + render() +
                          "CONTROL 1384\nCONTROL 1398\nCONTROL 1393\nCONTROL 1396\nCONTROL 1397\nCONTROL 1394\n"
                          "CONTROL 1389\nCLICK 2\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1384 \"\" enabled shown entries 4, selection -1")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1398 \"Starts with\" enabled shown entries 3, selection 2 \"Starts with\""))
        << "the two empty texts make no entries\n" << r.output;
    EXPECT_TRUE(has(r.output, "Control 1393 \"Ascending\" enabled shown entries 3, selection 0 \"Ascending\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1396 \"Select the objects found\" enabled shown checked")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1397 \"List the objects found\" enabled shown unchecked")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1394 \"Add to the current selection\" enabled shown unchecked")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1389 \"\" enabled shown entries 1, selection -1")) << "the kind \"level\"\n"
                                                                                            << r.output;
    EXPECT_TRUE(has(r.output, "Look-up dialog ended with Cancel, close action 0.")) << r.output;
    expectPicture("Look_up.png");
}

TEST_F(LookUpHost, OkHandsBackTheCriteriaAndTheCoreLibrarySelectsWhatMeetsThem) {
    // Kind "level", a value starting with "Ground" in the reference,
    // sorted by value descending.
    const HostRun r = run(drawing() + "LOOKUP\n" + type(1389, "LEVEL") + type(1386, "reference") + type(1387, "value") +
                          choose(1398, 0) + type(1391, "Ground") + choose(1393, 1) + "CLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Look-up dialog ended with OK, close action 0.")) << r.output;
    // LEVEL comes back in capitals as typed and still finds the kind "level". Value match 2 is the
    // entry index of "Starts with", and order 1 is one down from "Ascending".
    EXPECT_TRUE(has(r.output, "Criteria: \"\" \"reference\" \"value\" \"LEVEL\", value match 2 \"Ground\", order 1, "
                              "mode 0, option 0."))
        << r.output;
    // First floor and Basement refer to Ground; Roof refers to First floor and Ground to wcs.
    // Descending puts 3.5 before -3, while ascending would list #4 first.
    EXPECT_TRUE(has(r.output, "Look-up found 2 object(s):\n  #2 level First floor\n  #4 level Basement\n")) << r.output;
    const std::string journal = after(r.output, "Look-up found");
    EXPECT_TRUE(has(journal, "select #2\nselect #4\n")) << r.output;
    EXPECT_FALSE(has(journal, "select #1")) << r.output;
}

TEST_F(LookUpHost, ATypedTextNotAmongTheChoicesComesBackAsTyped) {
    const HostRun r = run(drawing() + "LOOKUP\n" + type(1384, "Mezzanine") + "CLICK 1\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Criteria: \"Mezzanine\" \"\" \"\" \"\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Look-up found 0 object(s):")) << r.output;
}

TEST_F(LookUpHost, ModeOneDisablesTheOptionWhichKeepsAndHandsBackItsState) {
    // The option is clicked while mode 0 still has it enabled; CLICK 1397 then disables it with
    // its check kept. In the second run CLICK 1396 goes back to mode 0, where the option must be
    // enabled again.
    const HostRun r = run(drawing() + "LOOKUP\nCLICK 1394\nCLICK 1397\nCONTROL 1394\nCLICK 1\nJOURNAL\n" +
                          "LOOKUP\nCONTROL 1397\nCONTROL 1394\nCLICK 1396\nCONTROL 1394\nCLICK 2\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1394 \"Add to the current selection\" disabled shown checked")) << r.output;
    EXPECT_TRUE(has(r.output, "mode 1, option 1.")) << r.output;
    // Mode 1 lists only: nothing is selected in the drawing.
    EXPECT_FALSE(has(r.output, "select #")) << r.output;
    const std::string second = after(r.output, "Look-up found");
    EXPECT_TRUE(has(second, "Control 1397 \"List the objects found\" enabled shown checked")) << r.output;
    EXPECT_TRUE(has(second, "Control 1394 \"Add to the current selection\" enabled shown checked")) << r.output;
}

TEST_F(LookUpHost, ShowAllAnswersWithCloseActionTwoAndOkOnTheNextRunWithZero) {
    const HostRun r = run(drawing() + "LOOKUP\n" + type(1384, "Roof") + "CLICK 3\nLOOKUP\nCONTROL 1384\nCLICK 1\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Look-up dialog ended with OK, close action 2.")) << r.output;
    // Show all: every object, whatever the criteria.
    EXPECT_TRUE(has(r.output, "Look-up found 4 object(s) (all shown):")) << r.output;
    // The part kept has to begin with the marker itself, since the next check looks for the same
    // words and the script reads 1384 just once.
    const std::string second = after(r.output, "Control 1384");
    EXPECT_TRUE(has(second, "Control 1384 \"Roof\"")) << r.output;
    EXPECT_TRUE(has(second, "Look-up dialog ended with OK, close action 0.")) << r.output;
    // Roof is still in the name field from the first run; OK applies it and finds #3 alone, where
    // Show all gave four objects.
    EXPECT_TRUE(has(second, "Look-up found 1 object(s):\n  #3 level Roof\n")) << r.output;
}

TEST_F(LookUpHost, CancelLeavesTheCriteriaOfTheLastRunAndItsCloseAction) {
    // The second run types x and switches to mode 1 before its Cancel; the third opens to show
    // that both changes were dropped.
    const HostRun r = run(drawing() + "LOOKUP\n" + type(1384, "Roof") + "CLICK 3\nLOOKUP\n" + type(1384, "x") +
                          "CLICK 1397\nCLICK 2\nLOOKUP\nCONTROL 1384\nCONTROL 1396\nCLICK 2\n");
    EXPECT_EQ(r.status, 0) << r.output;
    // The 2 is left from CLICK 3 in the first run, as Cancel sets no close action of its own.
    EXPECT_TRUE(has(r.output, "Look-up dialog ended with Cancel, close action 2.")) << r.output;
    const std::string third = after(r.output, "Look-up dialog ended with Cancel");
    EXPECT_TRUE(has(third, "Control 1384 \"Roof\"")) << r.output;
    EXPECT_TRUE(has(third, "Control 1396 \"Select the objects found\" enabled shown checked")) << r.output;
}

TEST_F(LookUpHost, AddingToTheSelectionKeepsWhatWasSelectedBefore) {
    // The option stays checked from run to run, so the click in the @add run switches it on and
    // the click in the @replace run switches it off.
    const HostRun r = run(drawing() + "LOOKUP\n" + type(1384, "Roof") + "CLICK 1\nJOURNAL\n" +
                          "ECHO @add\nLOOKUP\nCLICK 1394\nCLICK 3\nJOURNAL\n" +
                          "ECHO @replace\nLOOKUP\nCLICK 1394\nCLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(between(r.output, "Look-up found", "@add"), "select #3")) << r.output;
    const std::string added = between(r.output, "@add", "@replace");
    // #3 is already selected, so Show all adds the other three and the journal goes straight from
    // #2 to #4.
    EXPECT_TRUE(has(added, "select #1\nselect #2\nselect #4\n")) << r.output;
    EXPECT_FALSE(has(added, "deselect")) << r.output;
    const std::string replaced = after(r.output, "@replace");
    EXPECT_TRUE(has(replaced, "deselect #1\ndeselect #2\ndeselect #4\n")) << r.output;
    // "deselect #3" contains this text too, so #3 is neither selected anew nor deselected.
    EXPECT_FALSE(has(replaced, "select #3")) << "already selected\n" << r.output;
}

}  // namespace
