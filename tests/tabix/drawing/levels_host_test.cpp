// The levels dialog as the host's LEVELS command opens it on the drawing's
// levels: the shown level, values read as typed, names refused, added and
// deleted levels, and what reaches the drawing on OK.
#include "tests/tabix/drawing/drawing_host.h"

namespace {

using drawing_test::DrawingHost;
using drawing_test::HostRun;
using drawing_test::after;

// Each test joins host commands into one script, one per line, runs it in a single go and then
// reads the printed output, so no step can react to what an earlier one showed. CONTROL prints a
// control's state at that moment, ECHO marks and the dialog's closing line cut the output into
// parts, and the JOURNAL after the dialog tells what reached the drawing.
class LevelsHost : public DrawingHost {
protected:
    // Ground 0 on wcs, First floor 3.5 on Ground, Roof 2.75 on First floor.
    static std::string threeLevels() {
        // The empty third argument puts Ground on wcs. The closing JOURNAL reports these additions
        // before the dialog opens; tests that expect no "add level" after the dialog rely on the
        // later JOURNAL not listing them again.
        return "LEVELADD Ground 0 \"\"\nLEVELADD \"First floor\" 3.5 Ground\nLEVELADD Roof 2.75 \"First floor\"\n"
               "JOURNAL\n";
    }
    // Chooses the entry `steps` places below the current one in a drop-down
    // list (above it for a negative number).
    static std::string choose(int list, int steps) {
        std::string s = "CLICK " + std::to_string(list) + "\n";
        // At most one of the two loops runs: 2 gives two KEY DOWN lines, -3 gives three KEY UP
        // lines. With 0 both are skipped and ENTER takes the entry as it stands.
        for (int i = 0; i < steps; ++i) s += "KEY DOWN\n";
        for (int i = 0; i > steps; --i) s += "KEY UP\n";
        return s + "KEY ENTER\n";
    }
    // ctrl+A selects the old value so that the typed text replaces it. The text belongs to the
    // level shown at that moment, so the level has to be chosen first.
    static std::string typeValue(const std::string& text) { return "CLICK 1001\nKEY ctrl+A\nTYPE \"" + text + "\"\n"; }
    // Add with the name typed into the name dialog.
    static std::string add(const std::string& name) {
        return "CLICK 1088\nKEY ctrl+A\nTYPE \"" + name + "\"\nKEY ENTER\n";
    }
};

TEST_F(LevelsHost, OpensOnLevelZeroWithOnlyTheValueAndTheLevelListToEdit) {
    const HostRun r = run(threeLevels() + "LEVELS\n" + render() +
                          "CONTROL 1381\nCONTROL 1000\nCONTROL 1382\nCONTROL 1001\nCONTROL 1002\n"
                          "ECHO @roof\n" + choose(1381, 2) + "CONTROL 1001\nCONTROL 1002\nCONTROL 1382\nCLICK 2\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string opened = between(r.output, "Command: LEVELS", "@roof");
    EXPECT_TRUE(has(opened, "Control 1381 \"Ground\" enabled shown entries 3, selection 0 \"Ground\"")) << r.output;
    EXPECT_TRUE(has(opened, "Control 1000 \"Ground\" disabled shown")) << r.output;
    // A level is not offered as its own reference, which leaves two of the three. Ground stands on
    // wcs, which is no entry, so nothing is selected.
    EXPECT_TRUE(has(opened, "Control 1382 \"\" disabled shown entries 2, selection -1")) << r.output;
    EXPECT_TRUE(has(opened, "Control 1001 \"0.000\" enabled shown")) << r.output;
    EXPECT_TRUE(has(opened, "Control 1002 \"0.000\" disabled shown")) << r.output;
    // Values with 3 decimals; the height follows the references down.
    const std::string roof = after(r.output, "@roof");
    EXPECT_TRUE(has(roof, "Control 1001 \"2.750\" enabled")) << r.output;
    // Roof's 2.75, First floor's 3.5 and Ground's 0 add up to 6.25.
    EXPECT_TRUE(has(roof, "Control 1002 \"6.250\" disabled")) << r.output;
    EXPECT_TRUE(has(roof, "Control 1382 \"First floor\" disabled shown entries 2, selection 1 \"First floor\""))
        << r.output;
    expectPicture("Levels.png");
}

TEST_F(LevelsHost, TypedValuesAreReadByTheirLeadingNumberWhenTheLevelIsLeft) {
    // Each row: what is typed for First floor, and the value it gets.
    const std::pair<const char*, const char*> rows[] = {
        {"abc", "value=0,"}, {"4.25m", "value=4.25,"}, {"-1.5", "value=-1.5,"}, {"  7", "value=7,"}};
    for (const auto& [typed, stored] : rows) {
        SCOPED_TRACE(typed);
        // The first choice goes to First floor, the second moves on to Roof. That move makes the
        // dialog take over the typed text before OK is clicked.
        const HostRun r = run(threeLevels() + "LEVELS\n" + choose(1381, 1) + typeValue(typed) + choose(1381, 1) +
                              "CLICK 1\nJOURNAL\n");
        EXPECT_EQ(r.status, 0) << r.output;
        // The comma ends the expected number: "value=4.25," does not match a stored 4.256, nor
        // "value=0," a stored 0.5.
        EXPECT_TRUE(has(after(r.output, "Levels dialog ended with OK."),
                        std::string("update level #2 First floor: ") + stored))
            << r.output;
    }
}

TEST_F(LevelsHost, ALevelOnlyLookedAtKeepsItsExactValue) {
    const HostRun r = run("LEVELADD Ground 1.23456 \"\"\nLEVELADD Top 2 Ground\nJOURNAL\nLEVELS\n" + choose(1381, 1) +
                          choose(1381, -1) + "CONTROL 1001\nCLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1001 \"1.235\"")) << r.output;
    const std::string afterOk = after(r.output, "Levels dialog ended with OK.");
    EXPECT_TRUE(has(afterOk, "Level Ground: value 1.235 on wcs")) << r.output;
    // The listing prints 1.235 whether 1.23456 or its rounded form is stored, so the missing
    // update line is what proves that the exact value stayed.
    EXPECT_FALSE(has(afterOk, "update level")) << "nothing was typed, nothing changed\n" << r.output;
}

TEST_F(LevelsHost, NamesInUseAndWcsAreRefusedInAnyLetterCaseAndCancelAddsNothing) {
    for (const char* name : {"WCS", "ground", "FIRST FLOOR"}) {
        SCOPED_TRACE(name);
        // After the refusal the name dialog is open again: CONTROL 8003 reads its field and CLICK
        // 2 cancels it. The lines after that address the levels dialog, whose OK must bring no new
        // level.
        const HostRun r = run(threeLevels() + "LEVELS\n" + add(name) + "CONTROL 8003\nCLICK 2\nCONTROL 1381\nCLICK 1\nJOURNAL\n");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(has(r.output, "Message \"Name in use\": This name is already in use.\nPlease choose another name.")) << r.output;
        // The next attempt proposes the refused name.
        EXPECT_TRUE(has(r.output, std::string("Control 8003 \"") + name + "\"")) << r.output;
        EXPECT_TRUE(has(r.output, "Control 1381 \"Ground\" enabled shown entries 3")) << r.output;
        EXPECT_FALSE(has(after(r.output, "Levels dialog ended"), "add level")) << r.output;
    }
}

TEST_F(LevelsHost, TwentyRefusedNamesEndAddAsCancelWould) {
    std::string refusals;
    for (int i = 0; i < 20; ++i) refusals += "KEY ENTER\n";
    // The name is typed once; as a refused name is proposed again, each further ENTER submits wcs
    // anew. After the twentieth the name dialog is gone, so CONTROL 1381 reaches the levels dialog
    // without a Cancel in the script.
    const HostRun r = run(threeLevels() + "LEVELS\nCLICK 1088\nKEY ctrl+A\nTYPE wcs\n" + refusals +
                          "CONTROL 1381\nCLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    size_t refused = 0;
    for (size_t at = r.output.find("Message \"Name in use\""); at != std::string::npos; at = r.output.find("Message \"Name in use\"", at + 1))
        ++refused;
    EXPECT_EQ(refused, 20u) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1381 \"Ground\" enabled shown entries 3")) << r.output;
    EXPECT_FALSE(has(after(r.output, "Levels dialog ended"), "add level")) << r.output;
    EXPECT_FALSE(has(r.output, "Level wcs")) << r.output;
}

TEST_F(LevelsHost, AnAddedLevelTakesItsReferenceOnceAndThenShowsItFixed) {
    // The new level's reference list has nothing selected, so two downs go from -1 to entry 1,
    // First floor. Three ups lead from the new level, entry 3, to Ground, and three downs lead
    // back.
    const HostRun r = run(threeLevels() + "LEVELS\n" + add("Second floor") +
                          "ECHO @added\nCONTROL 1381\nCONTROL 1000\nCONTROL 1382\n" + choose(1382, 2) +
                          typeValue("3") + choose(1381, -3) + "ECHO @back\n" + choose(1381, 3) + "CONTROL 1382\nCONTROL 1002\n"
                          "CLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string added = between(r.output, "@added", "@back");
    EXPECT_TRUE(has(added, "Control 1381 \"Second floor\" enabled shown entries 4, selection 3 \"Second floor\""))
        << r.output;
    EXPECT_TRUE(has(added, "Control 1000 \"Second floor\" disabled")) << r.output;
    // Every other level to stand on, none chosen yet.
    EXPECT_TRUE(has(added, "Control 1382 \"\" enabled shown entries 3, selection -1")) << r.output;
    // The reference was stored when the level was left, and is fixed now.
    const std::string back = after(r.output, "@back");
    EXPECT_TRUE(has(back, "Control 1382 \"First floor\" disabled shown entries 3, selection 1 \"First floor\""))
        << r.output;
    EXPECT_TRUE(has(back, "Control 1002 \"6.500\"")) << r.output;
    EXPECT_TRUE(has(after(r.output, "Levels dialog ended with OK."),
                    "add level #4 Second floor: value=3, reference=First floor"))
        << r.output;
}

TEST_F(LevelsHost, ReferenceChosenForANewLevelIsStoredByOk) {
    // One down from no selection picks Ground. The level is not left before OK, so OK itself has
    // to store the reference. No value is typed, so it stays 0 and the height is 0 + 0.
    const HostRun r = run(threeLevels() + "LEVELS\n" + add("Basement") + choose(1382, 1) + "CLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Level Basement: value 0 on Ground, height 0")) << r.output;
    EXPECT_TRUE(has(r.output, "add level #4 Basement: value=0, reference=Ground")) << r.output;
}

TEST_F(LevelsHost, DeletingLevelZeroLeavesNoEntrySelectedAndTheFieldsAsTheyWere) {
    // The first CLICK 1089 deletes Ground and leaves the selection at -1; the second comes with
    // nothing selected.
    const HostRun r = run(threeLevels() + "LEVELS\nCLICK 1089\nCONTROL 1381\nCONTROL 1000\nCONTROL 1001\n"
                          "CLICK 1089\nCONTROL 1381\nCLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1381 \"\" enabled shown entries 2, selection -1")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1000 \"Ground\" disabled")) << r.output;
    // Delete with no level shown deletes nothing more.
    const std::string afterOk = after(r.output, "Levels dialog ended with OK.");
    EXPECT_TRUE(has(afterOk, "delete level #1 Ground")) << r.output;
    EXPECT_EQ(afterOk.find("delete level #2"), std::string::npos) << r.output;
    // The level that stood on Ground keeps its height.
    EXPECT_TRUE(has(afterOk, "Level First floor: value 3.5 on wcs, height 3.5")) << r.output;
    EXPECT_TRUE(has(afterOk, "Level Roof: value 2.75 on First floor, height 6.25")) << r.output;
}

TEST_F(LevelsHost, DeletingLevelThreeOfFiveShowsLevelTwo) {
    std::string five;
    for (int i = 0; i < 5; ++i) five += "LEVELADD L" + std::to_string(i) + " " + std::to_string(i) + " \"\"\n";
    const HostRun r = run(five + "LEVELS\n" + choose(1381, 3) + "CLICK 1089\nCONTROL 1381\nCONTROL 1000\nCONTROL 1001\nCLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    // Deleting shows the entry one above: 3 gives 2, just as 0 gives -1 in the test before. L3 was
    // the fourth level added, so the journal calls it #4.
    EXPECT_TRUE(has(r.output, "Control 1381 \"L2\" enabled shown entries 4, selection 2 \"L2\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1000 \"L2\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1001 \"2.000\"")) << r.output;
    EXPECT_TRUE(has(after(r.output, "Levels dialog ended with OK."), "delete level #4 L3")) << r.output;
}

TEST_F(LevelsHost, CancelLeavesTheDrawingAsItWas) {
    // Adding Attic makes it the shown level, so CLICK 1089 deletes Attic and not Ground. A typed
    // value, an addition and a deletion have all been made when Cancel comes.
    const HostRun r = run(threeLevels() + "LEVELS\n" + typeValue("9") + add("Attic") + "CLICK 1089\nCLICK 2\nJOURNAL\nLIST\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string afterCancel = after(r.output, "Levels dialog ended with Cancel.");
    // The absence check below would pass on an empty text, so the test stops here if the Cancel
    // line is missing.
    ASSERT_FALSE(afterCancel.empty()) << r.output;
    // The add, update and delete lines all contain " level #", so one check rules out all three.
    EXPECT_FALSE(has(afterCancel, " level #")) << r.output;
    EXPECT_TRUE(has(afterCancel, "#1 level name=Ground reference= value=0")) << r.output;
}

TEST_F(LevelsHost, ADrawingWithoutLevelsOpensEmptyAndTakesItsFirstLevel) {
    // CLICK 1089 comes while the list is still empty and must do nothing. No reference is chosen
    // for Ground, which therefore ends up on wcs.
    const HostRun r = run("LEVELS\nCONTROL 1381\nCLICK 1089\n" + add("Ground") + typeValue("0.5") + "CLICK 1\nJOURNAL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1381 \"\" enabled shown entries 0, selection -1")) << r.output;
    EXPECT_TRUE(has(r.output, "add level #1 Ground: value=0.5, reference=wcs")) << r.output;
}

}  // namespace
