// The core library's macro records and operations: counts, comparison,
// property files in a temporary folder, updates of the host's drawing and
// their journal lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "page_host.h"

namespace {

// What counts as a number of bolts: digits only, 1 to 1000.
TEST(MacroPatternCount, OnlyPlainWholeNumbersAreCounts) {
    // The pairs sit on both sides of each limit: 1000 is a count and 1001 is not, 3 is and 0 is
    // not. "+3" and " 3" are texts that the usual C number parsers accept, so they pin the
    // digits-only rule. The last text is too large even for 64 bits and must give -1 rather than a
    // wrapped number.
    const std::pair<const char*, int> cases[] = {
        {"3", 3},   {"1000", 1000}, {"1001", -1}, {"0", -1},    {"", -1},   {"-2", -1},
        {"+3", -1}, {" 3", -1},     {"3.0", -1},  {"n+1", -1},  {"*VARIES*", -1},
        {"99999999999999999999", -1},
    };
    for (const auto& [text, count] : cases) {
        MacroPatternProps p;
        p.count = text;
        EXPECT_EQ(p.getCount(), count) << '"' << text << '"';
    }
}

// One tab with an entry of each kind that the tests below change. Cell 0 (Width) can be written
// and cell 1 (Mass) is read-only, and the tests rely on these positions. Each call builds an
// equal, independent tab, so a test can alter one and compare it with a fresh one.
MacroTabData sampleTab() {
    MacroTabData t;
    t.kind = 1;
    t.moduleName = "Plate";
    t.cells.append(cell("Width", "200"));
    t.cells.append(cell("Mass", "3", 2, true));
    MacroPatternProps p;
    p.name = "Rows";
    p.value = "70";
    p.count = "2";
    t.patterns.append(p);
    DynArrayData a;
    a.name = "Ribs";
    a.entries.append(DynArrayEntry{4, "45", 0});
    t.arrays.append(a);
    MacroCutData c;
    c.name = "Notch";
    t.cuts.append(c);
    MacroFlexFixGroup g;
    g.name = "Sides";
    g.buttons.append(MacroFlexFixButton{"Left", false});
    t.flexFixGroups.append(g);
    return t;
}

// Each change of a value is named once, with its kind and index; control ids
// are no values.
TEST(MacroTabDifferences, NameEachChangedValueWithItsKind) {
    // `index` is the position within the changed kind and need not match the number in the name:
    // the bolt diameter is index 1 but is named "bolt.2", and the array entry at index 0 is named
    // "Ribs#4" after the 4 it was built with in sampleTab().
    struct Case {
        const char* what;
        std::function<void(MacroTabData&)> change;
        const char* name;
        int kind, index;
    };
    const Case cases[] = {
        {"cell", [](MacroTabData& t) { t.cells[0].value = "210"; }, "Width", kChangeCell, 0},
        {"pattern count", [](MacroTabData& t) { t.patterns[0].count = "3"; }, "Rows", kChangePattern, 0},
        {"bolt diameter", [](MacroTabData& t) { t.bolt.diameter() = "M24"; }, "bolt.2", kChangeBolt, 1},
        {"array entry", [](MacroTabData& t) { t.arrays[0].entries[0].value = "50"; }, "Ribs#4", kChangeArrayEntry, 0},
        {"cut", [](MacroTabData& t) { t.cuts[0].type = 2; }, "Notch", kChangeCut, 0},
        {"flex/fix", [](MacroTabData& t) { t.flexFixGroups[0].buttons[0].fixed = true; }, "Sides.Left", kChangeFlexFix, 0},
        {"drawing", [](MacroTabData& t) { t.drawingName = "Angle"; }, "drawing", kChangeDrawing, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MacroTabData before = sampleTab();
        MacroTabData after = before;
        c.change(after);
        after.cells[0].ctrlId = 33005;  // a page's bookkeeping, not a change
        Kry_StringArray names;
        AcArray<int> a, b;
        before.differences(after, names, a, b);
        // Names, kinds and indexes are parallel lists. This check stops the case before element 0
        // is read from an empty list, and it also fails if the control id set above were reported
        // as a second change.
        ASSERT_EQ(names.length(), 1);
        EXPECT_EQ(names[0], c.name);
        EXPECT_EQ(a[0], c.kind);
        EXPECT_EQ(b[0], c.index);
    }
}

// An id is set in a cell, a pattern, a bolt field, an array entry, a cut and the drawing,
// including a negative one and a bolt field that is not the first. Comparing with a fresh
// sampleTab() also shows that clearing the ids leaves the values alone.
TEST(MacroTabReferences, RemoveAllDlgReferencesClearsEveryId) {
    MacroTabData t = sampleTab();
    t.cells[0].ctrlId = -1;
    t.patterns[0].buttonCtrl = 33001;
    t.bolt.fieldCtrls[3] = 33002;
    t.arrays[0].entries[0].ctrlId = 33003;
    t.cuts[0].ctrlId = 33004;
    t.drawingCtrl = 33005;
    t.removeAllDlgReferences();
    EXPECT_EQ(t, sampleTab());
}

// Profiles 0 and 1 form the group Main with different sections but the same rotation; profile 2
// belongs to Brace. Merging therefore gives the mixed text for the section and the common value
// for the rotation. Writing the merged record back must change the rotation of profiles 0 and 1
// only, and must not put the mixed text into a section. The group is found whatever the case of
// its name.
TEST(MacroProfileGroups, MergedValuesShowTheMixedTextAndSetOnlyWhatIsCommon) {
    MacroTabData t;
    for (int i = 0; i < 3; ++i) {
        MacroProfData p;
        p.group = i < 2 ? "Main" : "Brace";
        p.section = i == 0 ? "IPE-200" : "IPE-240";
        p.rotation = "90\xB0";
        t.profiles.append(p);
    }
    MacroProfData merged;
    ASSERT_TRUE(t.getMergedPropsOfGroup("main", merged));
    EXPECT_EQ(merged.section, dialString(695));
    EXPECT_EQ(merged.rotation, "90\xB0");
    merged.rotation = "180\xB0";
    ASSERT_TRUE(t.setMergedPropsOfGroup("Main", merged));
    EXPECT_EQ(t.profiles[0].section, "IPE-200") << "the mixed text is not written";
    EXPECT_EQ(t.profiles[1].rotation, "180\xB0");
    EXPECT_EQ(t.profiles[2].rotation, "90\xB0") << "another group";
    EXPECT_FALSE(t.getMergedPropsOfGroup("None", merged));
}

// Gives these tests a suite of their own on PagesFolder: a temporary library seen as C:\lib, an
// empty journal, and one placed macro, `instance`, whose properties property() reads.
class MacroFiles : public PagesFolder {};

TEST_F(MacroFiles, APropertyFileRoundTripsAndCountsWhatItCannotPlace) {
    MacroData m;
    m.macroName = "End plate";
    m.tabs.append(sampleTab());
    Kry_StringArray allowed;
    ASSERT_TRUE(m.propListAllowed(allowed));
    Kry_String folder, extension;
    Kry_StringArray alt, names;
    // The first call supplies the folder, which is built from the macro's name, and the extension
    // for the path. The second call, after writing, must list the new file by its name without the
    // extension.
    ASSERT_TRUE(m.getPropFiles(folder, extension, alt, names));
    EXPECT_EQ(folder, "C:\\lib\\Macro Properties\\End plate\\");
    const Kry_String path = folder + "Light" + extension;
    m.tabs[0].cells[0].value = "250";
    m.tabs[0].patterns[0].count = "4";
    m.tabs[0].flexFixGroups[0].buttons[0].fixed = true;
    ASSERT_TRUE(m.writeToFile(path));
    ASSERT_TRUE(m.getPropFiles(folder, extension, alt, names));
    EXPECT_EQ(names, (Kry_StringArray{"Light"}));

    // Read into the original values, with two keys this macro does not have
    // and a read-only value that must stay the macro's.
    Kry_PropertiesList file;
    ASSERT_EQ(file.readFromFile(path), Acad::eOk);
    file.setProperty("Plate|Unknown", Kry_String("1"));
    file.setProperty("Other|Width", Kry_String("1"));
    file.setProperty("Plate|Mass", Kry_String("99"));
    ASSERT_EQ(file.writeToFile(path), Acad::eOk);
    MacroData fresh;
    fresh.macroName = "End plate";
    fresh.tabs.append(sampleTab());
    // Starts at -1 so that a correct count can only come from the call.
    int unknown = -1;
    ASSERT_TRUE(fresh.readFromFile(path, unknown));
    // Three keys were added but only two count as unknown. Plate|Mass names a cell the macro has,
    // so it is not counted, although its 99 is not taken over and the cell keeps 3.
    EXPECT_EQ(unknown, 2);
    EXPECT_EQ(fresh.tabs[0].cells[0].value, "250");
    EXPECT_EQ(fresh.tabs[0].patterns[0].count, "4");
    EXPECT_TRUE(fresh.tabs[0].flexFixGroups[0].buttons[0].fixed);
    EXPECT_EQ(fresh.tabs[0].cells[1].value, "3");

    EXPECT_FALSE(fresh.readFromFile(folder + "Missing.kpr", unknown));
    // A macro without a name may have no property files, so writing fails even though the path
    // itself is usable.
    MacroData unnamed;
    EXPECT_FALSE(unnamed.propListAllowed(allowed));
    EXPECT_FALSE(unnamed.writeToFile(path));
}

TEST_F(MacroFiles, UpdateModuleWritesEveryInstanceAndSetAllSkipsReadOnly) {
    MacroData m;
    m.macroName = "End plate";
    m.objectIds.append(instance);
    const AcDbObjectId second = cad::drawing().create("macro");
    m.objectIds.append(second);
    m.tabs.append(sampleTab());
    // A copy taken before the edits, for differences() to compare with. Width comes out as the
    // first change and Mass as the second, marked kChangeReadOnly, which is how setAllToMacro
    // knows to pass over it.
    MacroData before = m;
    m.tabs[0].cells[0].value = "300";
    m.tabs[0].cells[1].value = "9";  // read-only
    Kry_StringArray names;
    AcArray<int> a, b;
    m.differences(before, names, a, b);
    ASSERT_EQ(a.length(), 2);
    EXPECT_EQ(a[1], kChangeReadOnly);
    ASSERT_TRUE(setAllToMacro(m, a, b));
    EXPECT_EQ(property("Plate.Width"), "300");
    EXPECT_EQ(property("Plate.Mass"), "<unset>");
    // One line for each of the two instances. property() looks only at the first instance, so the
    // second line is what shows that the other one was updated too.
    ASSERT_EQ(journalLines().size(), 2u);
    EXPECT_EQ(journalLines()[1], "update module Plate #" + std::to_string(second.asOldId()) + ": Width=300");
    // Nothing to do, an unknown module, lists of unequal length.
    EXPECT_FALSE(UpdateModule("Plate", m, AcArray<int>(), AcArray<int>()));
    EXPECT_FALSE(UpdateModule("Nothing", m, AcArray<int>{1}, AcArray<int>{0}));
    EXPECT_FALSE(UpdateModule("Plate", m, AcArray<int>{1}, AcArray<int>{0, 1}));
    EXPECT_EQ(journalLines().size(), 2u);
}

// The profile advanced dialog's macro starter names all profiles at once
// ([-13] and no index): accepted, and only what differs from an instance is
// written and journalled.
TEST_F(MacroFiles, UpdateModuleTakesTheWholeProfilesKindWithoutAnIndex) {
    // The placed macro has no Beam properties yet, so the first update writes the section and also
    // the rotation, which was never set here and goes out as its default. However many properties
    // change, an instance gets one journal line. Property keys count profiles from 1, so profile 0
    // is written as profile.1.
    MacroData m;
    m.objectIds.append(instance);
    MacroTabData t;
    t.kind = 2;
    t.moduleName = "Beam";
    MacroProfData p;
    p.group = "Main";
    p.section = "IPE-IPE100";
    t.profiles.append(p);
    m.tabs.append(t);
    ASSERT_TRUE(UpdateModule("Beam", m, AcArray<int>{kChangeAllProfiles}, AcArray<int>()));
    EXPECT_EQ(property("Beam.profile.1.section"), "IPE-IPE100");
    EXPECT_EQ(property("Beam.profile.1.rotation"), "0\xB0");
    ASSERT_EQ(journalLines().size(), 1u);
    // Emptied so that the counts below see only the lines of the later updates.
    clearJournal();
    // Unchanged: the instance is left alone and no line is written.
    EXPECT_TRUE(UpdateModule("Beam", m, AcArray<int>{kChangeAllProfiles}, AcArray<int>()));
    EXPECT_TRUE(journalLines().empty());
    m.tabs[0].profiles[0].xDisplacement = 12.3456;
    ASSERT_TRUE(UpdateModule("Beam", m, AcArray<int>{kChangeAllProfiles}, AcArray<int>()));
    ASSERT_EQ(journalLines().size(), 1u);
    // Only x is named, because the section and rotation already match the instance.
    EXPECT_EQ(journalLines()[0], "update module Beam #" + std::to_string(instance.asOldId()) + ": profile.1.x=12.3456");
    // Mixed with indexed kinds, each indexed change still needs its index.
    EXPECT_TRUE(UpdateModule("Beam", m, AcArray<int>{kChangeAllProfiles, kChangeProfile}, AcArray<int>{0}));
    EXPECT_FALSE(UpdateModule("Beam", m, AcArray<int>{kChangeProfile}, AcArray<int>()));
    // The whole-profiles kind takes no index, so an index left over is refused just like a missing
    // one. In the mixed call above, the single 0 belongs to kChangeProfile.
    EXPECT_FALSE(UpdateModule("Beam", m, AcArray<int>{kChangeAllProfiles}, AcArray<int>{0}));
}

TEST_F(MacroFiles, TheClashCheckRunsOnlyWhenSwitchedOn) {
    AcArray<AcDbObjectId> ids{instance};
    // Starts as true so that the call has to write the false that is expected.
    bool on = true;
    clashSetStatus(false);
    clashGetStatus(on);
    EXPECT_FALSE(on);
    EXPECT_FALSE(clashcheck(0, ids));
    clashSetStatus(true);
    EXPECT_TRUE(clashcheck(0, ids));
    EXPECT_EQ(journalLines().back(), "clash check #" + std::to_string(instance.asOldId()));
    // The switch is global and the fixture does not reset it, so it is turned off again for the
    // tests that follow.
    clashSetStatus(false);
}

TEST_F(MacroFiles, BoltDiametersMergeOverTheMacrosBoltTabs) {
    MacroData m;
    MacroTabData a = sampleTab();
    a.moduleName = "A";
    a.bolt.assembly() = "Preloaded set";
    MacroTabData b = a;
    b.moduleName = "B";
    b.bolt.assembly() = "Anchor";
    MacroTabData plain;
    plain.moduleName = "C";
    m.tabs.append(a);
    m.tabs.append(b);
    m.tabs.append(plain);
    // One list serves all three calls, so each must replace what the last one left: the unknown
    // assembly has to empty a list that held four diameters. The expected diameters come from the
    // sample library's bolt lists that the fixture copies, and change with them. C, whose assembly
    // is never set, gets M30 in addition to the three listed for A.
    Kry_StringArray d;
    GetMergedDiameters(m, "A", d);
    EXPECT_EQ(d, (Kry_StringArray{"M16", "M20", "M24"}));
    GetMergedDiameters(m, "C", d);
    EXPECT_EQ(d, (Kry_StringArray{"M16", "M20", "M24", "M30"}));
    GetDiameters("No such assembly", d);
    EXPECT_TRUE(d.isEmpty());
}

// Answers command-line questions from a list, as a user at the prompt would.
struct Answers : test_support::ScriptedInput {
    explicit Answers(std::vector<std::string> list) {
        tokens = std::move(list);
        cad::setCommandInput(this);
    }
    // The command line holds a plain pointer to this object, so it must be withdrawn before the
    // object goes away.
    ~Answers() override { cad::setCommandInput(nullptr); }
};

TEST_F(MacroFiles, SelectingOtherMacrosTakesOnlyMacrosOfTheDrawing) {
    const AcDbObjectId other = cad::drawing().create("macro");
    const AcDbObjectId beam = cad::drawing().create("profile");
    MacroData m;
    m.objectIds.append(instance);
    cad::clearTranscript();
    {
        // Picks may be typed with or without the leading #. The first is a macro, the second a
        // profile, and 999 is no object of this small drawing. The block ends this input before
        // the next one is installed.
        Answers answers({"#" + std::to_string(other.asOldId()), std::to_string(beam.asOldId()), "#999", "done"});
        ASSERT_TRUE(SelectOtherMacros(m));
    }
    // Each pick that is no macro of the drawing is told and passed over.
    const std::string ask = "Select macros (done to end): ";
    const std::string beamNumber = std::to_string(beam.asOldId());
    EXPECT_EQ(cad::printedText(), ask + "#" + std::to_string(other.asOldId()) + "\n" +  //
                                      ask + beamNumber + "\n*Not a macro* " + beamNumber + "\n" +
                                      ask + "#999\n*Not a macro* #999\n" + ask + "done\n");
    // The picked macro replaces `instance` instead of joining it, and the instance keys are
    // rebuilt to match.
    EXPECT_EQ(m.objectIds, (AcArray<AcDbObjectId>{other}));
    EXPECT_EQ(m.instanceKeys, (Kry_StringArray{Kry_String("#" + std::to_string(other.asOldId()))}));
    EXPECT_EQ(journalLines().back(), "select macros #" + std::to_string(other.asOldId()));
    // Nothing usable picked: the macro stays as it was.
    Answers none({"done"});
    EXPECT_FALSE(SelectOtherMacros(m));
    EXPECT_EQ(m.objectIds, (AcArray<AcDbObjectId>{other}));
}

TEST_F(MacroFiles, ASelectorChangeTakesTheChosenInstancesAndTheirValues) {
    const AcDbObjectId a = cad::drawing().create("macro");
    const AcDbObjectId b = cad::drawing().create("macro");
    cad::drawing().setProperty(a, "group", "Left");
    cad::drawing().setProperty(b, "group", "Left");
    cad::drawing().setProperty(a, "Plate.Width", "240");
    MacroData m;
    m.objectIds.append(instance);
    // Index 1 chooses "Left", the group of a and b. `instance` has no group property and drops
    // out.
    m.groupKeys = {"Right", "Left"};
    m.groupIndex = 1;
    m.tabs.append(sampleTab());
    ASSERT_TRUE(UpdateAllFilterModified(m, true));
    EXPECT_EQ(m.objectIds, (AcArray<AcDbObjectId>{a, b}));
    EXPECT_EQ(m.instanceKeys.length(), 2);
    // The cell takes a's 240 in place of the sample's 200; b has no width of its own in the
    // drawing.
    EXPECT_EQ(m.tabs[0].cells[0].value, "240");
    // With false as the second argument, the instance choice decides instead of the group. Index 1
    // in the list a, b that the first call built leaves b alone.
    m.instanceIndex = 1;
    ASSERT_TRUE(UpdateAllFilterModified(m, false));
    EXPECT_EQ(m.objectIds, (AcArray<AcDbObjectId>{b}));
    // A choice out of range changes nothing.
    m.groupIndex = 7;
    EXPECT_FALSE(UpdateAllFilterModified(m, true));
    EXPECT_EQ(m.objectIds, (AcArray<AcDbObjectId>{b}));
}

TEST_F(MacroFiles, ViewsReApplySwapsAndErasesAreJournalled) {
    MacroData m;
    m.objectIds.append(instance);
    m.tabs.append(sampleTab());
    const std::string id = "#" + std::to_string(instance.asOldId());
    EXPECT_TRUE(m.changeView("Plate", kViewIso));
    // kViewIso appears in the journal by its number, 3. The next number, 4, is refused below.
    EXPECT_EQ(journalLines().back(), "view Plate 3 " + id);
    EXPECT_FALSE(m.changeView("Nothing", kViewIso));
    EXPECT_FALSE(m.changeView("Plate", 4));
    EXPECT_TRUE(m.reApply());
    EXPECT_EQ(journalLines().back(), "reapply " + id);
    EXPECT_FALSE(swapBlockRefs(m, "Plate", "C:\\lib\\Blocks\\Missing.dwg"));
    const AcDbObjectId plane = cad::drawing().create("plane");
    EXPECT_TRUE(EraseObject(plane));
    EXPECT_FALSE(cad::drawing().contains(plane));
    // The first call took the plane out of the drawing, so erasing it again finds nothing and must
    // answer false.
    EXPECT_FALSE(EraseObject(plane));
    EXPECT_EQ(journalLines().back(), "erase #" + std::to_string(plane.asOldId()));
}

}  // namespace
