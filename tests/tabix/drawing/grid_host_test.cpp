// The grid dialog as the host's GRID command opens it: the values shown and
// read back as typed, and the axis lines the core library builds from them
// on OK.
#include "tests/tabix/drawing/drawing_host.h"

namespace {

using drawing_test::DrawingHost;
using drawing_test::HostRun;
using drawing_test::after;

// Runs the host with a script that opens the grid dialog, works its controls and ends it with OK
// or Cancel, then checks the exit status and the printed output. The output shows both halves of
// the path: the "Grid:" line gives the values the dialog handed back, and the journal or the list
// gives what was built from them. Journal checks look only at the text from the JOURNAL command
// on. Commands of one script share a drawing and the dialog's remembered values, while a separate
// run starts from the defaults.
class GridHost : public DrawingHost {
protected:
    // The click gives the control the focus, and selecting and deleting everything first means the
    // default text never mixes with the new one. That also lets an empty text leave the field
    // empty. The text goes between quotes as it is, so it must contain none itself.
    static std::string type(int id, const std::string& text) {
        return "CLICK " + std::to_string(id) + "\nKEY ctrl+A\nKEY DELETE\nTYPE \"" + text + "\"\n";
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(GridHost, DefaultsShowAndComeBackUnchangedAndBuildTheirGrid) {
    // The picture and the CONTROL queries come before CLICK 1, because that click is OK and closes
    // the dialog.
    const HostRun r = run("GRID\n" + render() +
                          "CONTROL 1367\nCONTROL 1369\nCONTROL 1371\nCONTROL 1374\nCONTROL 1377\nCONTROL 1379\n"
                          "CONTROL 1380\nCLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* shown : {"Control 1367 \"4\"", "Control 1369 \"5000\"", "Control 1371 \"A\"", "Control 1374 \"3\"",
                              "Control 1377 \"5000\"", "Control 1379 \"1\"", "Control 1380 \"Replace the existing grid\" enabled shown unchecked"})
        EXPECT_TRUE(has(r.output, shown)) << shown << "\n" << r.output;
    EXPECT_TRUE(has(r.output, "Grid: 4 lines spaced \"5000\" from \"A\", 3 lines spaced \"5000\" from \"1\", option 0."))
        << r.output;
    const std::string journal = after(r.output, "Command: JOURNAL");
    EXPECT_TRUE(has(journal, "add grid axis #1 A from 0,-1000 to 0,11000")) << r.output;
    EXPECT_TRUE(has(journal, "add grid axis #4 D from 15000,-1000 to 15000,11000")) << r.output;
    EXPECT_TRUE(has(journal, "add grid axis #7 3 from -1000,10000 to 16000,10000")) << r.output;
    // Four lines of the first direction, numbered 1 to 4, and three of the second, 5 to 7.
    EXPECT_EQ(count(journal, "add grid axis"), 7) << r.output;
    expectPicture("Grid.png");
}

TEST_F(GridHost, LineCountsAreReadAsTheirLeadingInteger) {
    // Each row: the text typed as the first direction's count, the count
    // read, and how many axis lines that builds with the three of direction 2.
    struct Row {
        const char* typed;
        const char* read;
        int lines;
    };
    // Text without a leading number reads as 0, which is still a valid count as long as the other
    // direction has lines: 0 + 3 gives 3.
    const Row rows[] = {{"12abc", "12 lines spaced", 15}, {"abc", "0 lines spaced", 3}, {" +2", "2 lines spaced", 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        const HostRun r = run("GRID\n" + type(1367, row.typed) + "CLICK 1\nJOURNAL\n");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(has(r.output, std::string("Grid: ") + row.read)) << r.output;
        EXPECT_EQ(count(after(r.output, "Command: JOURNAL"), "add grid axis"), row.lines) << r.output;
    }
}

TEST_F(GridHost, ANegativeCountComesBackAndTheCoreLibraryRefusesIt) {
    // LIST runs after the refusal to show that the four valid lines of the first direction were
    // not built either.
    const HostRun r = run("GRID\n" + type(1374, "-2") + "CLICK 1\nJOURNAL\nLIST\n");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(has(r.output, ", -2 lines spaced \"5000\" from \"1\"")) << r.output;
    EXPECT_TRUE(has(r.output, "*Error* A direction has 0 to 500 grid lines")) << r.output;
    EXPECT_TRUE(has(r.output, "The drawing is empty.")) << r.output;
}

TEST_F(GridHost, SpacingTextsComeBackAsTypedAndLayOutTheLines) {
    // Four lines have three gaps, so 5000 6000 puts them at 0, 5000, 11000 and 17000; 2*4000 puts
    // the other three at 0, 4000 and 8000. The overhang of 1000 makes the ends 18000 and 9000.
    const HostRun r = run("GRID\n" + type(1369, "5000 6000") + type(1377, "2*4000") + type(1371, "Y") +
                          "CLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Grid: 4 lines spaced \"5000 6000\" from \"Y\", 3 lines spaced \"2*4000\" from \"1\", option 0."))
        << r.output;
    // The last distance repeats; labels count on past Z.
    for (const char* line : {"Y from 0,-1000 to 0,9000", "Z from 5000,", "AA from 11000,", "AB from 17000,",
                             "3 from -1000,8000 to 18000,8000"})
        EXPECT_TRUE(has(after(r.output, "Command: JOURNAL"), line)) << line << "\n" << r.output;
}

TEST_F(GridHost, AFaultySpacingIsNamedAndBuildsNothing) {
    // Each row: the spacing typed and the words of the error.
    const std::pair<const char*, const char*> rows[] = {
        {"5000 x", "The spacing cannot be read at \"x\""},
        {"0", "The spacing cannot be read at \"0\""},
        {"", "The spacing cannot be read at \"\""},
        {"1000 1000 1000 1000", "more distances than there are gaps"},
    };
    for (const auto& [typed, words] : rows) {
        SCOPED_TRACE(typed);
        const HostRun r = run("GRID\n" + type(1369, typed) + "CLICK 1\nLIST\n");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(has(r.output, words)) << r.output;
        EXPECT_TRUE(has(r.output, "The drawing is empty.")) << r.output;
    }
}

TEST_F(GridHost, CancelAfterChangesKeepsTheValuesOfTheLastOk) {
    // All three dialogs belong to one script, since the values of the last OK must carry over from
    // one to the next. The echoed mark separates the third dialog's output from that of the first
    // two.
    const HostRun r = run("GRID\n" + type(1367, "6") + "CLICK 1380\nCLICK 1\n" + "GRID\n" + type(1367, "9") +
                          type(1379, "Q") + "CLICK 2\nECHO @next\nGRID\nCONTROL 1367\nCONTROL 1379\nCONTROL 1380\nCLICK 2\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Grid dialog ended with Cancel.")) << r.output;
    const std::string next = after(r.output, "@next");
    // 6 comes from the accepted dialog; the 9 and the Q typed before Cancel are gone.
    EXPECT_TRUE(has(next, "Control 1367 \"6\"")) << r.output;
    EXPECT_TRUE(has(next, "Control 1379 \"1\"")) << r.output;
    EXPECT_TRUE(has(next, "Control 1380 \"Replace the existing grid\" enabled shown checked")) << r.output;
}

TEST_F(GridHost, TheOptionReplacesTheGridThatIsThere) {
    // The option is unticked by default, so a single click on 1380 turns it on for the second
    // grid.
    const HostRun r = run("GRID\nCLICK 1\nGRID\n" + type(1367, "2") + type(1374, "1") + "CLICK 1380\nCLICK 1\nJOURNAL\nLIST\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string journal = after(r.output, "Command: JOURNAL");
    // The first grid's 4 + 3 lines go, and the 2 + 1 lines of the second are the only ones listed
    // afterwards.
    EXPECT_EQ(count(journal, "erase grid axis"), 7) << r.output;
    EXPECT_EQ(count(after(r.output, "Command: LIST"), " grid axis "), 3) << r.output;
}

}  // namespace
