// The sample library's macros read through the reader the host's core-library
// module uses, with what the bolt, pattern and array dialogs show.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/modules/sample_macro.h"
#include "platform/files/files.h"

namespace {

// The trailing slash matters, since file names are appended straight to this string.
const std::string kMacros = ARDOVAN_SOURCE_DIR "/examples/library/Macros/";

// The check here is not fatal: after a failed read the caller still gets the macro, perhaps
// without tabs. That is why the tests assert a list's length before they index into it.
MacroData read(const std::string& name) {
    MacroData macro;
    EXPECT_TRUE(sample::readSampleMacro(Kry_String(files::toSystem(kMacros + name + ".mac")), macro)) << name;
    return macro;
}

TEST(SampleMacros, EveryFileReads) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kMacros)) {
        // A fresh macro for each file, so that tabs read from one file cannot satisfy the check on
        // the next.
        MacroData macro;
        EXPECT_TRUE(sample::readSampleMacro(Kry_String(files::toSystem(entry.path().string())), macro))
            << entry.path();
        EXPECT_FALSE(macro.tabs.isEmpty()) << entry.path();
        ++files;
    }
    // Without this count an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(files, 3);
}

TEST(SampleMacros, TheSpliceCarriesTwoDirectionPatternsAndSlottedHoles) {
    const MacroData macro = read("Splice Plate");
    ASSERT_GE(macro.tabs.length(), 1);
    const MacroTabData& bolts = macro.tabs[0];
    ASSERT_EQ(bolts.patterns.length(), 2);
    const MacroPatternProps& vertical = bolts.patterns[0];
    EXPECT_TRUE(vertical.twoDirections());
    // Distances are compared as texts, so a reader that reformats "60" to "60.0" fails here.
    EXPECT_EQ(vertical.directions[0].distances, (Kry_StringArray{"60", "75", "75"}));
    EXPECT_EQ(vertical.directions[1].kind, 1);
    EXPECT_EQ(vertical.options[1], 1);
    EXPECT_FALSE(bolts.patterns[1].twoDirections());
    const MacroBoltData& bolt = bolts.bolt;
    EXPECT_EQ(bolt.assembly(), "Hex bolt");
    EXPECT_EQ(bolt.washers, -1);
    EXPECT_EQ(bolt.holeColumnNames, (Kry_StringArray{"A", "B", "C"}));
    // The flags run parallel to the column names above: A and B are set, C is not.
    EXPECT_EQ(bolt.holeColumnFlags, (std::vector<bool>{true, true, false}));
    ASSERT_EQ(bolt.slottedHoles.length(), 2);
    EXPECT_EQ(bolt.slottedHoles[0].kind, 1);
    EXPECT_EQ(bolt.slottedHoles[1].kind, -1);
}

TEST(SampleMacros, TheStiffenedPlateArrayHasEntries) {
    const MacroData macro = read("Stiffened Plate");
    ASSERT_GE(macro.tabs.length(), 1);
    ASSERT_EQ(macro.tabs[0].arrays.length(), 1);
    const DynArrayData& array = macro.tabs[0].arrays[0];
    EXPECT_EQ(array.module, "Stiffener Array");
    ASSERT_EQ(array.entries.length(), 3);
    EXPECT_EQ(array.entries[1].action, 1);
    EXPECT_EQ(array.entries[2].name, "Far edge");
    EXPECT_FALSE(array.entries[2].flag);
}

TEST(SampleMacros, TheRoofPurlinsHaveGroupsAndSegmentedProfiles) {
    const MacroData macro = read("Roof Purlins");
    ASSERT_EQ(macro.tabs.length(), 1);
    const MacroTabData& tab = macro.tabs[0];
    Kry_StringArray groups;
    tab.getProfGroups(groups);
    EXPECT_EQ(groups, (Kry_StringArray{"Purlin", "Rafter", "Haunch"}));
    const MacroProfData& rafter = tab.profiles[2];
    EXPECT_EQ(rafter.memberId, AcDbObjectId::fromOldId(203));
    EXPECT_EQ(rafter.offsetType, 5);
    // Both displacements are compared exactly, without a tolerance, so the reader may not round
    // 12.3456 on its way in.
    EXPECT_EQ(rafter.xDisplacement, 12.3456);
    EXPECT_EQ(rafter.yDisplacement, -40);
    EXPECT_EQ(rafter.rotation, "90");
    EXPECT_TRUE(rafter.onSegment);
    EXPECT_EQ(rafter.segmentNumber, 2);
    // The escape is the single byte B0, the degree sign in Latin-1, not the two bytes of UTF-8.
    // The rotations "90" and "45" of the other profiles carry no such sign.
    EXPECT_EQ(tab.profiles[0].rotation, "0\xB0") << "the default rotation";
    MacroProfData haunch;
    // Fatal on failure, because the checks below would otherwise judge a default-made profile.
    ASSERT_TRUE(tab.getMergedPropsOfGroup("Haunch", haunch));
    EXPECT_NE(haunch.morph, 0);
    EXPECT_EQ(haunch.secondSection, "IPE-IPE160");
    EXPECT_EQ(haunch.morphValue2, "1500");
    EXPECT_EQ(haunch.morphKind, 1);
    EXPECT_EQ(haunch.rotation, "45");
    ASSERT_EQ(tab.segmentedProfiles.length(), 2);
    const MacroProfSegmentedData& ridge = tab.segmentedProfiles[0];
    EXPECT_EQ(ridge.clearance, 12.5);
    EXPECT_TRUE(ridge.breakAtPoints);
    EXPECT_EQ(ridge.pointNumbers, (AcArray<int>{1, 2, 4}));
    EXPECT_EQ(ridge.pointValues[1], 2400.5);
}

TEST(SampleMacros, AProfilePlacementAStoredProfileCannotHaveIsRefused) {
    for (const char* key : {"profSegment0_0", "profMorphKind0_0"}) {
        // A new list for each key, so that a refusal can come from that one value and not from the
        // one set in the round before. The rest of the list is one tab with one profile.
        Kry_PropertiesList list;
        list.setProperty("nrOfTabs", 1);
        list.setProperty("kind0", 2);
        list.setProperty("nrOfProfiles0", 1);
        list.setProperty(key, -1);
        MacroData macro;
        EXPECT_FALSE(sample::readSampleMacro(list, macro)) << key;
    }
    // The rotation is given as text rather than the -1 of the loop, so it gets a list of its own
    // with the same single profile.
    Kry_PropertiesList list;
    list.setProperty("nrOfTabs", 1);
    list.setProperty("kind0", 2);
    list.setProperty("nrOfProfiles0", 1);
    list.setProperty("profRotation0_0", dialString(695));
    MacroData macro;
    EXPECT_FALSE(sample::readSampleMacro(list, macro));
}

TEST(SampleMacros, ADamagedPointListIsRefused) {
    Kry_PropertiesList list;
    list.setProperty("nrOfTabs", 1);
    list.setProperty("kind0", 2);
    list.setProperty("nrOfSegments0", 1);
    // The first pair, 1=0, has numbers on both sides; the second has x where the point number
    // belongs. One bad pair is enough to refuse the whole macro.
    list.setProperty("segPoints0_0", Kry_String("1=0;x=2"));
    MacroData macro;
    EXPECT_FALSE(sample::readSampleMacro(list, macro));
}

}  // namespace
