// The profile features dialog as the host's PROFFEATURES command opens it on
// a record of the library: rows shown or hidden by their labels, row 3 as a
// field or a choice list, the check box that swaps row 3, and the record
// that comes back.
#include "tests/tabix/drawing/drawing_host.h"

#include <filesystem>

namespace {

using drawing_test::DrawingHost;
using drawing_test::HostRun;
using drawing_test::after;

// Opens PROFFEATURES on a sample or on a record the test writes, works the controls and reads the
// fields printed after OK. Row 3 has two labels and two values, one pair for each state of box
// 1018. The dialog shows the pair of the current state, and OK puts the shown value into that
// state's field while the other field keeps its own. A record with an empty value3Checked is the
// exception: both states use value3.
class ProfFeaturesHost : public DrawingHost {
protected:
    // A record of the library, written as the core library keeps them.
    void record(const std::string& name, const std::string& lines) {
        // The header line must come first, and lines end in CRLF. Callers pass the rest as "s
        // name=text" or "i name=number" lines, and have to write the record before the run that
        // opens it by its name without .kpr.
        folder.write("lib/Profile Features/" + name + ".kpr", "KRYPROPS 1\r\n" + lines);
    }
    static std::string type(int id, const std::string& text) {
        return "CLICK " + std::to_string(id) + "\nKEY ctrl+A\nTYPE \"" + text + "\"\n";
    }
    static std::string choose(int list, int steps) {
        std::string s = "CLICK " + std::to_string(list) + "\n";
        for (int i = 0; i < steps; ++i) s += "KEY DOWN\n";
        return s + "KEY ENTER\n";
    }
    // In a script with two runs this text starts at the first OK and also holds the whole second
    // run, so such tests cut it again at the next PROFFEATURES command.
    static std::string back(const HostRun& r) { return after(r.output, "Profile features dialog ended with OK."); }
};

TEST_F(ProfFeaturesHost, EverySampleRecordOpensAndComesBackWhole) {
    // A directory is iterated in no fixed order, so the loop checks just what holds for every
    // sample, and the three pictures are compared when all runs are done.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ARDOVAN_SOURCE_DIR) / "examples" / "library" / "Profile Features")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const HostRun r = run("PROFFEATURES \"" + name + "\"\n" + render() + "CONTROL 1250\nCLICK 1\n");
        EXPECT_EQ(r.status, 0) << r.output;
        // The sample's profile is in the sample tables and shown selected.
        EXPECT_TRUE(has(r.output, "Control 1250 \"")) << r.output;
        EXPECT_FALSE(has(r.output, "selection -1")) << r.output;
        EXPECT_TRUE(has(back(r), "  title=")) << r.output;
        EXPECT_TRUE(has(back(r), "  profileName=")) << r.output;
    }
    expectPicture("Stiffener.png");
    expectPicture("Notch.png");
    expectPicture("Holes_in_the_web.png");
}

TEST_F(ProfFeaturesHost, OnlyRowTwoShownChangesOnlyItsValueAndTheProfile) {
    const HostRun r = run("PROFFEATURES Notch\nCONTROL 1252\nCONTROL 1299\nCONTROL 1304\nCONTROL 1253\nCONTROL 1306\n"
                          "CONTROL 1018\nCONTROL 1301\n" + type(1302, "55") + choose(1250, 1) + "CLICK 1\n");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* hidden : {"Control 1252 \"\" enabled hidden", "Control 1299 \"\" enabled hidden",
                               "Control 1304 \"\" enabled hidden", "Control 1253 \"\" enabled hidden",
                               "Control 1306 \"\" enabled hidden", "Control 1018 \"\" enabled hidden"})
        EXPECT_TRUE(has(r.output, hidden)) << hidden << "\n" << r.output;
    EXPECT_TRUE(has(r.output, "Control 1301 \"Depth\" enabled shown")) << r.output;
    const std::string b = back(r);
    EXPECT_TRUE(has(b, "  value2=55\n")) << r.output;
    EXPECT_TRUE(has(b, "  profileName=HEA-HEA220\n")) << "the next profile of the table\n" << r.output;
    // The line break right after the equals sign shows that value1 is empty; without it a filled
    // value would match as well.
    EXPECT_TRUE(has(b, "  value1=\n  label2=")) << r.output;
    EXPECT_TRUE(has(b, "  value3=\n  value3Checked=\n")) << r.output;
    EXPECT_TRUE(has(b, "  checkState=0\n")) << r.output;
}

TEST_F(ProfFeaturesHost, ClickingTheBoxSwapsRowThreeAndOkStoresTheCheckedValue) {
    const HostRun r = run("PROFFEATURES Stiffener\nCONTROL 1303\nCONTROL 1304\n" + type(1304, "typed") +
                          "CLICK 1018\nECHO @checked\nCONTROL 1303\nCONTROL 1304\n" + type(1304, "25 x 25") + "CLICK 1\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1303 \"Chamfer\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1304 \"15\"")) << r.output;
    // What was typed before the click is replaced by the stored other value.
    const std::string checked = after(r.output, "@checked");
    EXPECT_TRUE(has(checked, "Control 1303 \"Clip\"")) << r.output;
    EXPECT_TRUE(has(checked, "Control 1304 \"20 x 20\"")) << r.output;
    const std::string b = back(r);
    // The click discarded "typed", so value3 is still the record's 15. Only the state shown at OK
    // takes the text of the field.
    EXPECT_TRUE(has(b, "  value3=15\n")) << r.output;
    EXPECT_TRUE(has(b, "  value3Checked=25 x 25\n")) << r.output;
    EXPECT_TRUE(has(b, "  checkState=1\n")) << r.output;
    EXPECT_TRUE(has(b, "  value1=Both\n")) << r.output;
}

TEST_F(ProfFeaturesHost, RowThreeAsAChoiceListSelectsTheValueOfTheBoxState) {
    // Web Holes comes checked: the list shows value3Checked, and the box
    // selects the other value's entry when clicked.
    const HostRun r = run("PROFFEATURES \"Web Holes\"\nCONTROL 1253\nCONTROL 1304\nCONTROL 1303\nCLICK 1018\n"
                          "CONTROL 1253\nCONTROL 1303\nCLICK 1018\n" + choose(1253, 1) + "CLICK 1\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1253 \"M16\" enabled shown entries 5, selection 0 \"M16\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1304 \"\" enabled hidden")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1303 \"Bolt in slotted hole\"")) << r.output;
    // The first click clears the box and moves the list to value3, M20 at entry 1. The second
    // click checks it again and returns to M16 at entry 0, from where the choice goes one down.
    EXPECT_TRUE(has(r.output, "Control 1253 \"M20\" enabled shown entries 5, selection 1 \"M20\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1303 \"Bolt\"")) << r.output;
    const std::string b = back(r);
    // The two M20 have different sources: value3 is the record's own, value3Checked is the new
    // choice.
    EXPECT_TRUE(has(b, "  value3=M20\n  value3Checked=M20\n")) << "checked again, M16 then one down\n" << r.output;
    EXPECT_TRUE(has(b, "  checkState=1\n")) << r.output;
}

TEST_F(ProfFeaturesHost, WithoutACheckBoxTheStateComesBackAsItCame) {
    // The record has both labels and both values but no checkText, and its box is hidden.
    // checkState=1 still decides which pair is shown, so the field opens on b and not on a.
    record("Hidden Box",
           "s title=Hidden box\r\ns profileName=IPE-IPE200\r\ns label3=Plain\r\ns label3Checked=Marked\r\n"
           "s value3=a\r\ns value3Checked=b\r\ni checkState=1\r\n");
    const HostRun r = run("PROFFEATURES \"Hidden Box\"\nCONTROL 1018\nCONTROL 1303\nCONTROL 1304\n" + type(1304, "c") +
                          "CLICK 1\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1018 \"\" enabled hidden")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1303 \"Marked\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1304 \"b\"")) << r.output;
    const std::string b = back(r);
    // The typed c replaces b because state 1 holds; a is handed back untouched.
    EXPECT_TRUE(has(b, "  value3=a\n  value3Checked=c\n")) << r.output;
    EXPECT_TRUE(has(b, "  checkState=1\n")) << r.output;
}

TEST_F(ProfFeaturesHost, WithoutACheckedValueRowThreeAlwaysStandsForItsValue) {
    // The box swaps the label only; checked or not, the field shows and
    // takes value3, and value3Checked stays empty.
    record("Label Only", "s title=Label only\r\ns profileName=IPE-IPE200\r\ns label3=Gap\r\ns label3Checked=Gap, welded\r\n"
                         "s value3=12\r\ns checkText=Welded\r\ni checkState=1\r\n");
    // The first click clears the box and the second checks it again, so OK comes in state 1 and
    // the typed 14 must still land in value3.
    const HostRun r = run("PROFFEATURES \"Label Only\"\nCONTROL 1303\nCONTROL 1304\n" + type(1304, "14") +
                          "CLICK 1018\nCONTROL 1303\nCONTROL 1304\nCLICK 1018\nCLICK 1\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1303 \"Gap, welded\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1304 \"12\"")) << r.output;
    // The closing quote right after Gap keeps this from matching the checked label "Gap, welded".
    EXPECT_TRUE(has(r.output, "Control 1303 \"Gap\"")) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1304 \"14\"")) << "the click leaves the typed value\n" << r.output;
    const std::string b = back(r);
    EXPECT_TRUE(has(b, "  value3=14\n  value3Checked=\n")) << r.output;
    EXPECT_TRUE(has(b, "  checkState=1\n")) << r.output;
}

TEST_F(ProfFeaturesHost, ARowOneValueNotAmongTheChoicesSelectsNothingAndComesBackEmpty) {
    record("Odd", "s title=Odd\r\ns profileName=IPE-IPE200\r\ns label1=Side\r\ns value1=Middle\r\n"
                  "i nrOfChoices=2\r\ns choice0=Left\r\ns choice1=Right\r\n");
    // With nothing selected, one down reaches the first entry, so the second run picks Left.
    const HostRun r = run("PROFFEATURES Odd\nCONTROL 1252\nCLICK 1\nPROFFEATURES Odd\n" + choose(1252, 1) + "CLICK 1\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Control 1252 \"\" enabled shown entries 2, selection -1")) << r.output;
    EXPECT_TRUE(has(back(r), "  value1=\n")) << r.output;
    EXPECT_TRUE(has(after(back(r), "Command: PROFFEATURES"), "  value1=Left\n")) << r.output;
}

TEST_F(ProfFeaturesHost, TheSectionButtonChoosesAProfileInTheSelectionDialog) {
    // The selection dialog opens on the first table; the second is HEA.
    const HostRun r = run("PROFFEATURES Stiffener\nCLICK 1251\n" + choose(8897, 1) +
                          "CLICK 8899\nKEY DOWN\nKEY DOWN\nCONTROL 8899\nCLICK 1\nCONTROL 1250\nCLICK 1\n"
                          "PROFFEATURES Stiffener\nCLICK 1251\n" + choose(8897, 1) + "CLICK 8899\nCLICK 2\nCONTROL 1250\nCLICK 1\n");
    EXPECT_EQ(r.status, 0) << r.output;
    // The first CLICK 1 ends the selection dialog and the next one the features dialog; the
    // CONTROL between them reads the refilled list.
    EXPECT_TRUE(has(r.output, "Control 1250 \"HE 260 A\" enabled shown entries 25, selection 8 \"HE 260 A\""))
        << "the list is refilled with the chosen profile's table\n" << r.output;
    EXPECT_TRUE(has(back(r), "  profileName=HEA-HEA260\n")) << r.output;
    // Cancel in the selection dialog leaves the list and the profile.
    const std::string second = after(back(r), "Command: PROFFEATURES");
    // The second run goes to another table before its Cancel, and the list must still show the
    // record's own profile.
    EXPECT_TRUE(has(second, "Control 1250 \"IPE 200\"")) << r.output;
    EXPECT_TRUE(has(second, "  profileName=IPE-IPE200\n")) << r.output;
}

TEST_F(ProfFeaturesHost, CancelHandsNothingBack) {
    const HostRun r = run("PROFFEATURES Stiffener\n" + type(1302, "99") + "CLICK 1018\nCLICK 2\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Profile features dialog ended with Cancel.")) << r.output;
    // A record handed back is printed with its value2 line, so the absence of that line shows that
    // neither the typed 99 nor anything else of the record came back.
    EXPECT_FALSE(has(r.output, "  value2=")) << r.output;
}

TEST_F(ProfFeaturesHost, RecordsOutsideTheFolderOrMissingOpenNothing) {
    // The header is right, but the line has no equals sign and so gives title no value.
    record("Broken", "s title\r\n");
    // The first name would lead out of the features folder by way of "..", the second has no file,
    // and the third is the malformed record written above.
    for (const char* name : {"..\\prof\\IPE", "No such record", "Broken"}) {
        SCOPED_TRACE(name);
        const HostRun r = run(std::string("PROFFEATURES \"") + name + "\"\nWINDOWS\n");
        // Here the run has to end with status 1, where the other tests expect 0. The missing
        // closing line shows that no dialog ran before the error.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(has(r.output, "*Error* ")) << r.output;
        EXPECT_FALSE(has(r.output, "Profile features dialog ended")) << r.output;
    }
}

}  // namespace
