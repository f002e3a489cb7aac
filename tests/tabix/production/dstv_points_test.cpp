// The DSTV point groups dialog through its launcher StartDSTVPointsDlg and
// the points dialog it opens, driven on resources 234 and 233 against group
// files in a temporary library folder.
#include "tabix/production/dlg_dstv_points.h"

#include <functional>
#include <string>
#include <vector>

#include "keldra/widgets/combos.h"
#include "production_fixture.h"
#include "tabix/grid/dlg_input_text.h"

namespace {

using G = DstvGroupsDialog;
using P = DstvPointsEditDialog;

// A group without points is this header line alone. The "+" test compares the whole file with it,
// so the version number and the CRLF count too.
const std::string kEmptyGroup = "ARDOVAN-DSTV-POINTS 1\r\n";

// A test writes its group files first, registers names with typeNames if a command will ask for
// one, then calls run; editPoints belongs inside the steps of run because it needs the open groups
// dialog. What the dialogs said is left in `boxes` and `prompts`, and the results are read back
// from the library folder.
class DstvPointsTest : public ProductionFixture {
protected:
    // Runs the launcher with `steps` in the groups dialog, then closes it.
    void run(const std::function<void(G&)>& steps) {
        // The expectations of a test sit mostly inside `steps`. If the launcher opened nothing
        // they would be skipped in silence, so the flag is checked after the launcher returns.
        bool opened = false;
        driver.onDialog(G::kTemplateId, [&](ui::Window& w) {
            opened = true;
            steps(static_cast<G&>(w));
            // The steps may have closed the dialog themselves; OK is clicked only on one that is
            // still open.
            if (w.isLive() && w.isVisible()) {
                EXPECT_TRUE(driver.click(w, ui::id::ok));
            }
        });
        // The captions the tests expect: 856 for a name in use, 863 and 844 for the titles of the
        // two dialogs, 1900 for a name that is no file name. Answering OK lets the modal box
        // return, and the recorded text is compared by the test afterwards.
        for (int caption : {856, 863, 844, 1900})
            driver.onMessageBox(text(caption), [this, caption](const ui::MessageBoxRequest& r) {
                boxes.push_back(text(caption) + "|" + r.text);
                return ui::id::ok;
            });
        // The launcher is modal and returns once the groups dialog has closed, so the handlers
        // must be registered before it, and the references they hold to `steps` and `opened` stay
        // valid while it runs.
        StartDSTVPointsDlg();
        EXPECT_TRUE(opened);
    }
    // The text input dialog answers with each of `names` in turn.
    void typeNames(std::vector<std::string> names) {
        // Each opening of the input dialog takes one name, so give as many names as there will be
        // openings, refused ones included. A new call starts again at the first name.
        typed = std::move(names);
        next = 0;
        driver.onDialog(DlgInputText::templateId, [this](ui::Window& w) {
            EXPECT_EQ(w.text(), text(87));
            EXPECT_EQ(static_cast<ui::Dialog&>(w).itemText(DlgInputText::editId), text(171));
            // The label tells which command asked: text 864 for a new group, 855 for a new point.
            prompts.push_back(static_cast<ui::Dialog&>(w).itemText(DlgInputText::labelId));
            auto& edit = in<ui::Edit>(w, DlgInputText::editId);
            // A fatal assertion inside a handler leaves that handler and not the whole test.
            ASSERT_TRUE(driver.click(edit));
            edit.setSelection(0, -1);
            ASSERT_TRUE(driver.type(typed[next++]));
            ASSERT_TRUE(driver.click(w, ui::id::ok));
        });
    }
    // Opens the points dialog of the selected group with `steps`, which end it.
    void editPoints(G& g, const std::function<void(P&)>& steps) {
        // The handler refers to `steps` and `opened` of this call, so every call registers its own
        // before it clicks. The click returns after the points dialog has ended, which is why the
        // steps must finish with OK or Cancel.
        bool opened = false;
        driver.onDialog(P::kTemplateId, [&](ui::Window& w) {
            opened = true;
            steps(static_cast<P&>(w));
        });
        ASSERT_TRUE(driver.click(g, G::kEditPoints));
        EXPECT_TRUE(opened);
    }
    // The check mark stands for the standard group, so the tests expect one name here; which entry
    // is selected is a separate matter.
    static std::vector<std::string> checks(G& g) {
        auto& list = in<CCheckComboBox>(g, G::kGroupList);
        std::vector<std::string> out;
        for (int i : list.checkedIndexes()) out.push_back(list.itemText(i));
        return out;
    }
    static bool isChecked(ui::Window& w, int id) { return in<ui::Button>(w, id).check() == ui::CheckState::checked; }
    void choose(ui::Window& w, int id, int index) { ASSERT_TRUE(driver.choose(in<ui::ComboBox>(w, id), index)); }
    // Selecting from 0 to -1 covers the whole text, so typing replaces the old value instead of
    // adding to it.
    void retype(ui::Window& w, int id, const std::string& value) {
        auto& edit = in<ui::Edit>(w, id);
        ASSERT_TRUE(driver.click(edit));
        edit.setSelection(0, -1);
        ASSERT_TRUE(driver.type(value));
    }
    // Reads the group back from its file with a fresh object, so a test sees what was stored and
    // not what a dialog holds. A failed read is recorded but the array is still returned, so check
    // its length before indexing.
    static Kry_Array<Kry_DstvPointInfo> group(const std::string& name) {
        Kry_Array<Kry_DstvPointInfo> points;
        EXPECT_TRUE(DlgDstvPoints().readFromFile(Kry_String(name), points)) << name;
        return points;
    }
    // Takes the group name without extension: "Welds" becomes DSTV Points/Welds.dat. An empty list
    // makes a group with no points.
    static void write(const std::string& name, const std::vector<Kry_DstvPointInfo>& points) {
        Kry_Array<Kry_DstvPointInfo> array;
        for (const auto& p : points) array.append(p);
        ASSERT_TRUE(DlgDstvPoints().writeToFile(Kry_String(name), array));
    }
    // The distance has four decimals while the dialog shows three. A dialog that stored its shown
    // text without an edit would turn 12.3456 into 12.346 and fail the exact comparison.
    static Kry_DstvPointInfo weldStart() {
        Kry_DstvPointInfo p("Weld start");
        p.setSelectGeomExtent(true, kDstvSideBottom, kDstvSideRight);
        p.setPlateSelection(3, 12.3456);
        p.setDrillFullHole(true, false, 0.1);
        return p;
    }

    std::vector<std::string> typed, prompts;
    size_t next = 0;
};

// ---------------------------------------------------------------------------
// The groups
// ---------------------------------------------------------------------------

TEST_F(DstvPointsTest, TheGroupsShowInOrderWithTheStandardOneCheckedWhateverItsLetterCase) {
    write("Welds", {});
    write("Markings", {});
    write("\xC4ra", {});
    // Differs from the group name in the case of the umlaut (E4 against C4) and of the extension,
    // so a match that folds ASCII letters alone would not find it.
    put("DSTV Points/standard.cfg", "\xE4RA.DAT\r\n");
    run([&](G& g) {
        EXPECT_EQ(g.text(), text(863));
        EXPECT_EQ(g.itemText(G::kUseAsStandard), text(861));
        EXPECT_EQ(g.itemText(G::kEditPoints), text(862));
        EXPECT_EQ(g.itemText(ui::id::ok), text(285));
        EXPECT_FALSE(shown(g, ui::id::cancel));
        auto& list = in<CCheckComboBox>(g, G::kGroupList);
        // Written as Welds, Markings, \xC4ra, but listed in sorted order with the umlaut after W.
        EXPECT_EQ(entries(list), (std::vector<std::string>{"Markings", "Welds", "\xC4ra"}));
        // The selection starts at the first entry, although the check mark is on the third.
        EXPECT_EQ(list.curSel(), 0);
        EXPECT_EQ(checks(g), (std::vector<std::string>{"\xC4ra"}));
        expectTidyLayout(g, "dstv_point_groups");
    });
}

TEST_F(DstvPointsTest, PlusWritesAnEmptyGroupAndRefusesNamesInUseOrThatAreNoFileNames) {
    write("Welds", {});
    write("\xE4ra", {});
    // This lies in the library folder, exactly where "..\outside" would lead from the points
    // folder; it must come through unchanged.
    put("outside.dat", "not a group\r\n");
    // The first two differ from existing groups in letter case alone and give the "in use" box,
    // the next two are refused as file names with texts 1902 and 1904, and the last one is
    // created.
    typeNames({"WELDS", "\xC4RA", "..\\outside", "a*b", "Studs"});
    run([&](G& g) {
        // Index 1 is \xE4ra at first. Once Studs is sorted in at the front, index 1 is Welds: the
        // position stays, not the group.
        choose(g, G::kGroupList, 1);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(driver.click(g, G::kAddGroup));
        EXPECT_EQ(entries(in<CCheckComboBox>(g, G::kGroupList)), (std::vector<std::string>{"Studs", "Welds", "\xE4ra"}));
        EXPECT_EQ(in<CCheckComboBox>(g, G::kGroupList).curSel(), 1) << "the position is kept";
    });
    const std::string inUse = text(856) + "|" + text(857) + ".\n" + text(858) + ".";
    EXPECT_EQ(boxes, (std::vector<std::string>{inUse, inUse, text(1900) + "|" + text(1902),
                                               text(1900) + "|" + text(1904)}));
    EXPECT_EQ(prompts[0], text(864));
    EXPECT_EQ(slurp("DSTV Points/Studs.dat"), kEmptyGroup);
    EXPECT_EQ(slurp("outside.dat"), "not a group\r\n");
    // File names on disk are UTF-8, so the single byte E4 of the dialog's text appears here as C3
    // A4. None of the refused names left a file.
    EXPECT_EQ(test_support::namesIn(lib("DSTV Points")),
              (std::set<std::string>{"Studs.dat", "Welds.dat", "\xC3\xA4ra.dat"}));
}

TEST_F(DstvPointsTest, AGroupThatCannotBeCreatedIsSaid) {
    // With a plain file under the folder's name the folder cannot be made, so writing the group
    // fails whatever rights the test runs with.
    put("DSTV Points", "a file where the folder would be\r\n");
    typeNames({"Studs"});
    run([&](G& g) {
        ASSERT_TRUE(driver.click(g, G::kAddGroup));
        EXPECT_EQ(in<CCheckComboBox>(g, G::kGroupList).count(), 0);
    });
    // The message names the file in the system form of the path, with backslashes.
    EXPECT_EQ(boxes, (std::vector<std::string>{text(863) + "|" + text(646) + "\n" +
                                               files::toSystem(lib("DSTV Points")) + "\\Studs.dat"}));
    EXPECT_EQ(slurp("DSTV Points"), "a file where the folder would be\r\n");
}

TEST_F(DstvPointsTest, MinusDeletesTheSelectedGroupAndWithoutSelectionTheCommandsDoNothing) {
    write("A", {});
    write("B", {});
    // A file with an empty group name. It is not listed, and a delete that built its path from an
    // empty selection would hit it.
    put("DSTV Points/.dat", "kept\r\n");
    run([&](G& g) {
        // Selects B. After its removal index 1 is past the end, so the selection falls back to 0,
        // which is A; removing A leaves -1.
        choose(g, G::kGroupList, 1);
        ASSERT_TRUE(driver.click(g, G::kRemoveGroup));
        auto& list = in<CCheckComboBox>(g, G::kGroupList);
        EXPECT_EQ(entries(list), (std::vector<std::string>{"A"}));
        EXPECT_EQ(list.curSel(), 0) << "the last entry went: the one before it is selected";
        ASSERT_TRUE(driver.click(g, G::kRemoveGroup));
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(list.curSel(), -1);
        // No selection: "-", standard and edit act on nothing (a points
        // dialog would fail the test).
        ASSERT_TRUE(driver.click(g, G::kRemoveGroup));
        ASSERT_TRUE(driver.click(g, G::kUseAsStandard));
        ASSERT_TRUE(driver.click(g, G::kEditPoints));
    });
    EXPECT_EQ(test_support::namesIn(lib("DSTV Points")), (std::set<std::string>{".dat"}));
    // "Use as standard" without a selection must not even create the settings file.
    EXPECT_FALSE(exists("DSTV Points/standard.cfg"));
}

TEST_F(DstvPointsTest, UseAsStandardMovesTheCheckMark) {
    write("Markings", {});
    write("Welds", {});
    put("DSTV Points/standard.cfg", "Welds.dat\r\n");
    run([&](G& g) {
        EXPECT_EQ(checks(g), (std::vector<std::string>{"Welds"}));
        // The selection is still at its start, Markings, so the mark moves there from Welds.
        ASSERT_TRUE(driver.click(g, G::kUseAsStandard));
        EXPECT_EQ(checks(g), (std::vector<std::string>{"Markings"}));
        EXPECT_EQ(in<CCheckComboBox>(g, G::kGroupList).curSel(), 0);
    });
    // The standard is kept as a file name with its extension, not as the bare group name.
    EXPECT_EQ(DlgDstvPoints().getStandardDstvPointsFile(), "Markings.dat");
}

// ---------------------------------------------------------------------------
// The points
// ---------------------------------------------------------------------------

TEST_F(DstvPointsTest, EditPointsShowsTheFirstPointAndOkWritesOnlyWhatChanged) {
    // Differs from the first point in its selection mode, start direction and radius, so switching
    // points has to refill both radios and fields.
    Kry_DstvPointInfo second("Weld end");
    second.setSelectIntersGeom(true, false, kDstvSideLeft);
    second.setSelectGeomExtent(false, kDstvSideTop, kDstvSideLeft);
    second.setDrillFullHole(true, true, 0.5);
    write("Welds", {weldStart(), second});
    run([&](G& g) {
        editPoints(g, [&](P& p) {
            EXPECT_EQ(p.text(), text(844));
            EXPECT_EQ(entries(in<ui::ComboBox>(p, P::kPointChooser)), (std::vector<std::string>{"Weld start", "Weld end"}));
            EXPECT_EQ(p.current, 0);
            EXPECT_EQ(p.itemText(P::kName), "Weld start");
            EXPECT_TRUE(isChecked(p, P::kByExtent));
            EXPECT_FALSE(isChecked(p, P::kByIntersection));
            // Bottom is entry 1 and right is entry 3 in the list of sides; 12.3456 below is
            // rounded to 12.346 for display.
            EXPECT_EQ(in<ui::ComboBox>(p, P::kSide1).curSel(), 1);
            EXPECT_EQ(in<ui::ComboBox>(p, P::kSide2).curSel(), 3);
            EXPECT_EQ(in<ui::ComboBox>(p, P::kPlate).curSel(), 3);
            EXPECT_EQ(p.itemText(P::kDistance), "12.346");
            EXPECT_EQ(p.itemText(P::kRadius), "0.100");
            EXPECT_EQ(entries(in<ui::ComboBox>(p, P::kSide1)),
                      (std::vector<std::string>{string(10046).str(), string(10047).str(), string(10048).str(),
                                                string(10049).str()}));
            const std::string plate = string(10157).str();
            // Entry 0 is the text for no particular plate number, so from there on the list index
            // equals the plate number: index 3 is plate 3, the one with the addition in brackets.
            EXPECT_EQ(entries(in<ui::ComboBox>(p, P::kPlate)),
                      (std::vector<std::string>{text(854), plate + "1", plate + "2",
                                                plate + "3 (" + text(1496) + ")", plate + "4"}));
            expectTidyLayout(p, "dstv_points");
            // The second point: its name and radius edited, then back.
            choose(p, P::kPointChooser, 1);
            EXPECT_EQ(p.current, 1);
            EXPECT_TRUE(isChecked(p, P::kByIntersection));
            EXPECT_EQ(in<ui::ComboBox>(p, P::kStartDirection).curSel(), 2);
            // These edits are followed by a change of point, not by OK. They reach the file only
            // if leaving a point stores its fields, since at OK the first point is on show.
            retype(p, P::kName, "Weld stop");
            retype(p, P::kRadius, "7.25");
            choose(p, P::kPointChooser, 0);
            EXPECT_EQ(entries(in<ui::ComboBox>(p, P::kPointChooser))[1], "Weld end") << "names refresh on a refill";
            ASSERT_TRUE(driver.click(p, ui::id::ok));
        });
    });
    const Kry_Array<Kry_DstvPointInfo> points = group("Welds");
    ASSERT_EQ(points.length(), 2);
    // Exact equality: the first point was shown twice and never edited, so its distance must still
    // be 12.3456 and not 12.346.
    EXPECT_TRUE(points[0] == weldStart()) << "shown with 3 decimals, kept exact";
    EXPECT_EQ(points[1].name(), "Weld stop");
    EXPECT_EQ(points[1].drillRadius(), 7.25);
    EXPECT_EQ(points[1].intersStartDir(), kDstvSideLeft);
}

TEST_F(DstvPointsTest, CancelWritesNothing) {
    write("Welds", {weldStart()});
    // Compared byte by byte at the end, after both an edited name and a removed point were given
    // up with Cancel.
    const std::string before = slurp("DSTV Points/Welds.dat");
    run([&](G& g) {
        editPoints(g, [&](P& p) {
            retype(p, P::kName, "changed");
            ASSERT_TRUE(driver.click(p, P::kRemovePoint));
            ASSERT_TRUE(driver.click(p, ui::id::cancel));
        });
    });
    EXPECT_EQ(slurp("DSTV Points/Welds.dat"), before);
}

TEST_F(DstvPointsTest, AnEmptyGroupShowsNoPointAndPlusMakesTheFirstWithTheDefaults) {
    write("Studs", {});
    typeNames({"Stud 1"});
    run([&](G& g) {
        editPoints(g, [&](P& p) {
            // -1 means no current point; the fields are then empty.
            EXPECT_EQ(p.current, -1);
            EXPECT_EQ(in<ui::ComboBox>(p, P::kPointChooser).count(), 0);
            EXPECT_EQ(p.itemText(P::kName), "");
            ASSERT_TRUE(driver.click(p, P::kAddPoint));
            EXPECT_EQ(p.current, 0);
            EXPECT_EQ(in<ui::ComboBox>(p, P::kPointChooser).curSel(), 0);
            EXPECT_EQ(p.itemText(P::kName), "Stud 1");
            // From here on the fields show the defaults of a newly constructed point: by extent,
            // sides 0 and 2, distance 50, no hole, radius 16. The comparison at the end ties them
            // to the constructor.
            EXPECT_TRUE(isChecked(p, P::kByExtent));
            EXPECT_EQ(in<ui::ComboBox>(p, P::kSide1).curSel(), 0);
            EXPECT_EQ(in<ui::ComboBox>(p, P::kSide2).curSel(), 2);
            EXPECT_TRUE(isChecked(p, P::kFromMiddle));
            EXPECT_EQ(in<ui::ComboBox>(p, P::kStartDirection).curSel(), 0);
            EXPECT_EQ(in<ui::ComboBox>(p, P::kPlate).curSel(), 0);
            EXPECT_EQ(p.itemText(P::kDistance), "50.000");
            EXPECT_FALSE(isChecked(p, P::kFullHole));
            EXPECT_EQ(p.itemText(P::kRadius), "16.000");
            ASSERT_TRUE(driver.click(p, ui::id::ok));
        });
    });
    EXPECT_EQ(prompts, (std::vector<std::string>{text(855)}));
    const Kry_Array<Kry_DstvPointInfo> points = group("Studs");
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0] == Kry_DstvPointInfo("Stud 1"));
}

TEST_F(DstvPointsTest, TheTwoSidesStayInDifferentPairs) {
    // From sides (0, 2): the side chosen, the other side afterwards.
    struct Case {
        int combo, chosen, first, second;
    };
    // The sides form the pairs {0, 1} and {2, 3}, and the combo just used keeps its choice while
    // the other gives way. In the last case the second side goes from 2 to 3, still opposite 0, so
    // the first stays.
    const Case cases[] = {
        {P::kSide1, 1, 1, 2},  // {0, 1} against {2, 3}: kept
        {P::kSide1, 3, 3, 0},  // both in {2, 3}: the second moves to 0
        {P::kSide2, 0, 2, 0},  // both in {0, 1}: the first moves to 2
        {P::kSide2, 3, 0, 3},
    };
    write("Welds", {Kry_DstvPointInfo("p")});
    run([&](G& g) {
        for (const Case& c : cases) {
            // Opened anew for each case and left with Cancel, so every case starts from sides 0
            // and 2 as written to the file.
            editPoints(g, [&](P& p) {
                SCOPED_TRACE(std::to_string(c.combo) + " to " + std::to_string(c.chosen));
                choose(p, c.combo, c.chosen);
                EXPECT_EQ(in<ui::ComboBox>(p, P::kSide1).curSel(), c.first);
                EXPECT_EQ(in<ui::ComboBox>(p, P::kSide2).curSel(), c.second);
                ASSERT_TRUE(driver.click(p, ui::id::cancel));
            });
        }
    });
}

TEST_F(DstvPointsTest, TheRadiosAndTheHoleSwitchEnableTheirFieldsAndTheHoleLabelFollowsTheThicknessSwitch) {
    write("Welds", {Kry_DstvPointInfo("p")});
    run([&](G& g) {
        editPoints(g, [&](P& p) {
            // The order is the two sides, start direction, from middle, hole label, radius,
            // thickness switch; the vectors below are read in that order.
            const auto state = [&] {
                std::vector<bool> on;
                for (int id : {P::kSide1, P::kSide2, P::kStartDirection, P::kFromMiddle, P::kHoleLabel, P::kRadius,
                               P::kThicknessBased})
                    on.push_back(enabled(p, id));
                return on;
            };
            // By extent and without a hole: the two sides are the only enabled controls of the
            // seven.
            EXPECT_EQ(state(), (std::vector<bool>{true, true, false, false, false, false, false}));
            EXPECT_EQ(p.itemText(P::kHoleLabel), text(860));
            ASSERT_TRUE(driver.click(p, P::kFullHole));
            // The hole enables its label and radius, but the thickness switch also needs selection
            // by intersection.
            EXPECT_EQ(state(), (std::vector<bool>{true, true, false, false, true, true, false}));
            ASSERT_TRUE(driver.click(p, P::kByIntersection));
            // The sides go off, start direction and "from middle" come on, and with the hole still
            // on the thickness switch becomes available.
            EXPECT_EQ(state(), (std::vector<bool>{false, false, true, true, true, true, true}));
            ASSERT_TRUE(driver.click(p, P::kThicknessBased));
            EXPECT_EQ(p.itemText(P::kHoleLabel), text(859));
            ASSERT_TRUE(driver.click(p, P::kFullHole));
            EXPECT_EQ(state(), (std::vector<bool>{false, false, true, true, false, false, false}));
            ASSERT_TRUE(driver.click(p, ui::id::ok));
        });
    });
    const Kry_Array<Kry_DstvPointInfo> points = group("Welds");
    ASSERT_EQ(points.length(), 1);
    EXPECT_FALSE(points[0].selectGeomExtent());
    EXPECT_TRUE(points[0].selectIntersGeom());
    EXPECT_FALSE(points[0].drillFullHole());
    // The switch was disabled again before OK, yet its check mark is stored: disabling a field
    // does not reset its value.
    EXPECT_TRUE(points[0].radiusThicknessBased());
}

TEST_F(DstvPointsTest, MinusOnTheLastPointLeavesNoneSelectedAndPlusThenAppends) {
    write("Welds", {Kry_DstvPointInfo("a"), Kry_DstvPointInfo("b")});
    typeNames({"c"});
    run([&](G& g) {
        editPoints(g, [&](P& p) {
            choose(p, P::kPointChooser, 1);
            ASSERT_TRUE(driver.click(p, P::kRemovePoint));
            // Unlike the groups dialog, which selects the entry before the removed last one, the
            // points dialog is left with no selection.
            EXPECT_EQ(in<ui::ComboBox>(p, P::kPointChooser).curSel(), -1);
            EXPECT_EQ(entries(in<ui::ComboBox>(p, P::kPointChooser)), (std::vector<std::string>{"a"}));
            // The fields still show "b"; nothing stores them into "a".
            retype(p, P::kName, "not stored");
            // Empties the command line output so that the comparison below sees the second
            // removal's message alone.
            cad::clearTranscript();
            ASSERT_TRUE(driver.click(p, P::kRemovePoint));
            // With nothing selected the removal is turned down by the array with this message, and
            // "a" stays in the list.
            EXPECT_EQ(cad::printedText(), "*Error* Invalid index passed to remove.\n");
            // Adding works without a selection: "c" goes to the end and is selected at index 1.
            ASSERT_TRUE(driver.click(p, P::kAddPoint));
            EXPECT_EQ(entries(in<ui::ComboBox>(p, P::kPointChooser)), (std::vector<std::string>{"a", "c"}));
            EXPECT_EQ(in<ui::ComboBox>(p, P::kPointChooser).curSel(), 1);
            ASSERT_TRUE(driver.click(p, ui::id::ok));
        });
    });
    const Kry_Array<Kry_DstvPointInfo> points = group("Welds");
    ASSERT_EQ(points.length(), 2);
    EXPECT_EQ(points[0].name(), "a");
    EXPECT_EQ(points[1].name(), "c");
}

TEST_F(DstvPointsTest, AFailedWriteAtOkIsSaidAndTheDialogKeepsItsEdits) {
    write("Welds", {Kry_DstvPointInfo("a")});
    run([&](G& g) {
        editPoints(g, [&](P& p) {
            retype(p, P::kName, "edited");
            // The points folder becomes a file: the group cannot be written.
            test_support::removeFolder(lib("DSTV Points"));
            put("DSTV Points", "in the way\r\n");
            ASSERT_TRUE(driver.click(p, ui::id::ok));
            EXPECT_TRUE(p.isVisible()) << "still open";
            EXPECT_EQ(p.itemText(P::kName), "edited");
            // Checked while the dialog is still open: the failed write gives one box and leaves
            // the edited name in its field.
            EXPECT_EQ(boxes, (std::vector<std::string>{text(844) + "|" + text(644)}));
            // With the obstacle gone, the same OK must succeed, making the folder again and
            // writing the edit that was kept.
            std::filesystem::remove(lib("DSTV Points"));
            ASSERT_TRUE(driver.click(p, ui::id::ok));
        });
    });
    const Kry_Array<Kry_DstvPointInfo> points = group("Welds");
    ASSERT_EQ(points.length(), 1);
    EXPECT_EQ(points[0].name(), "edited");
}

TEST_F(DstvPointsTest, ADamagedGroupFileIsNotOpenedAndStaysAsItIs) {
    // The header carries version 2 where a written group has 1, and the point line has no data.
    put("DSTV Points/Welds.dat", "ARDOVAN-DSTV-POINTS 2\r\npoint\r\n");
    // No handler is registered for the points dialog, so the test also relies on it staying
    // closed.
    run([&](G& g) { ASSERT_TRUE(driver.click(g, G::kEditPoints)); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], text(863) + "|" + text(645) + "\n" + files::toSystem(lib("DSTV Points/Welds.dat")));
    EXPECT_EQ(slurp("DSTV Points/Welds.dat"), "ARDOVAN-DSTV-POINTS 2\r\npoint\r\n");
}

}  // namespace
