// The DSTV point records and their group files: the text format read back
// exactly, damaged texts refused, and the group files kept in the points
// folder and replaced whole.
#include "keldra/dstv/dstv_points.h"

#include "keldra/kry_settings.h"
#include "temp_drive.h"
#include "tests/support/failing_write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The first line of a group's text, format number included: the same line with a 2 is refused
// below. Writing ends lines with "\r\n", so comparisons against this text are byte for byte.
const std::string kHeader = "ARDOVAN-DSTV-POINTS 1\r\n";

// Builds one point record with its keys in the order the format demands. The default arguments
// give the values of a default-constructed point, which the read-back test relies on. Distance and
// radius are strings so that a test can also put in text that is no number.
std::string pointText(const std::string& name, const std::string& distance = "50", const std::string& radius = "16") {
    return "point\r\nname=" + name +
           "\r\nselectGeomExtent=1\r\nsideSelection1=0\r\nsideSelection2=2\r\nselectIntersGeom=0\r\n"
           "selectIntersMid=1\r\nintersStartDir=0\r\nplateSelection=0\r\nminPlateSideDist=" +
           distance + "\r\ndrillFullHole=0\r\nradiusThicknessBased=0\r\ndrillRadius=" + radius + "\r\n";
}

TEST(DstvGroupText, AGroupReadsBackExactly) {
    Kry_Array<Kry_DstvPointInfo> points;
    points.append(Kry_DstvPointInfo());
    // The name holds an "=", a byte beyond ASCII, quotes and trailing blanks. It survives only if
    // the line is split at its first "=" and the value is not trimmed.
    Kry_DstvPointInfo odd("a=b \xC4 ;\"x\"  ");
    odd.setSelectGeomExtent(false, kDstvSideRight, kDstvSideBottom);
    odd.setSelectIntersGeom(true, false, kDstvSideLeft);
    // -32768 here and 32767 below are the ends of the 16-bit range; 32768 is refused in the next
    // test. 0.1 has no exact binary form, so the text must hold enough digits to give back the
    // same double.
    odd.setPlateSelection(-32768, 0.1);
    odd.setDrillFullHole(true, true, 1e-300);
    points.append(odd);
    Kry_DstvPointInfo big("");
    big.setPlateSelection(32767, -12.3456789012345678);
    big.setDrillFullHole(false, false, std::numeric_limits<double>::max());
    points.append(big);
    std::string text;
    ASSERT_TRUE(dstvPointsToText(points, text));
    Kry_Array<Kry_DstvPointInfo> back;
    ASSERT_TRUE(dstvPointsFromText(text, back));
    ASSERT_EQ(back.length(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] == points[i]) << i;
    // The new point's defaults as written, and the shortest numbers.
    EXPECT_EQ(text.substr(0, kHeader.size() + pointText("").size()), kHeader + pointText(""));
    EXPECT_NE(text.find("minPlateSideDist=0.1\r\n"), std::string::npos);
    EXPECT_NE(text.find("drillRadius=1e-300\r\n"), std::string::npos);
    // An empty group is the first line alone; "\n" line ends read as well.
    ASSERT_TRUE(dstvPointsToText({}, text));
    EXPECT_EQ(text, kHeader);
    // The list still holds the three points from above, so a length of 1 shows that reading
    // replaces the list instead of adding to it.
    ASSERT_TRUE(dstvPointsFromText("ARDOVAN-DSTV-POINTS 1\n" + pointText("n"), back));
    EXPECT_EQ(back.length(), 1);
}

TEST(DstvGroupText, DamagedTextsAreRefusedAndChangeNothing) {
    // Each text breaks one rule of the format.
    struct Case {
        const char* why;
        std::string text;
    };
    // Only the key changes and its value stays valid, so the refusal can come from nothing but the
    // key.
    std::string swapped = kHeader + pointText("a");
    swapped.replace(swapped.find("sideSelection1"), 14, "sideSelection9");
    // The cases built on a point start from a valid record and spoil one place. The cut at 60
    // characters falls inside the third key: the lines before it take 7 + 8 + 20 + 18 = 53, which
    // leaves "sideSel".
    const Case cases[] = {
        {"empty", ""},
        {"another version", "ARDOVAN-DSTV-POINTS 2\r\n"},
        {"no header", pointText("a")},
        {"a point cut short", kHeader + pointText("a").substr(0, 60)},
        {"text after the last point", kHeader + pointText("a") + "x\r\n"},
        {"an unknown key", swapped},
        {"side out of range", kHeader + pointText("a").replace(pointText("a").find("sideSelection2=2"), 16, "sideSelection2=4")},
        {"bool out of range", kHeader + pointText("a").replace(pointText("a").find("drillFullHole=0"), 15, "drillFullHole=2")},
        {"plate beyond 16 bits", kHeader + pointText("a").replace(pointText("a").find("plateSelection=0"), 16, "plateSelection=32768")},
        {"a number that is none", kHeader + pointText("a", "12,5")},
        {"a number with a tail", kHeader + pointText("a", "12.5mm")},
        {"no number", kHeader + pointText("a", "")},
        {"infinite", kHeader + pointText("a", "inf")},
        {"not a number", kHeader + pointText("a", "16", "nan")},
        {"a sign alone", kHeader + pointText("a", "-")},
        {"blank before a value", kHeader + pointText("a", " 5")},
        {"a carriage return inside a name", kHeader + pointText("a\rb")},
    };
    for (const Case& c : cases) {
        Kry_Array<Kry_DstvPointInfo> points;
        // A point already in the list exposes a reader that clears or fills it before the whole
        // text has proved good.
        points.append(Kry_DstvPointInfo("kept"));
        EXPECT_FALSE(dstvPointsFromText(c.text, points)) << c.why;
        ASSERT_EQ(points.length(), 1) << c.why;
        EXPECT_EQ(points[0].name(), "kept") << c.why;
    }
}

class DstvGroupFiles : public TempDrive {
protected:
    void SetUp() override {
        TempDrive::SetUp();
        put("kryv6.cfg", "krylib=C:\\lib\r\n");
        gSettings.setConfigPath("C:\\kryv6.cfg");
    }
    // The settings object is global and outlives the test, so its path is reset before the drive
    // it points to goes.
    void TearDown() override {
        gSettings.setConfigPath("");
        TempDrive::TearDown();
    }
    DlgDstvPoints groups;
};

TEST_F(DstvGroupFiles, GroupsAreFilesOfThePointsFolderAndNamesStayInIt) {
    EXPECT_EQ(groups.getDstvPointsFolder(), "C:\\lib\\DSTV Points\\");
    Kry_Array<Kry_DstvPointInfo> points;
    points.append(Kry_DstvPointInfo("Weld"));
    ASSERT_TRUE(groups.writeToFile("Welds", points)) << "the folder is made";
    EXPECT_EQ(slurp("lib/DSTV Points/Welds.dat"), kHeader + pointText("Weld"));
    // The file name is UTF-8 on disk but listed with the single byte C4. A file with nothing
    // before ".dat" and one with another extension are not listed.
    put("lib/DSTV Points/\xC3\x84ra.dat", kHeader);
    put("lib/DSTV Points/.dat", kHeader);
    put("lib/DSTV Points/notes.txt", "x");
    Kry_StringArray names;
    groups.getAllDstvPointsFiles(names);
    EXPECT_EQ(names, (Kry_StringArray{"Welds", "\xC4ra"}));
    // Path separators, the parent folder, an empty name, a wildcard, a device name and a colon are
    // each refused by all three calls.
    for (const char* bad : {"..\\outside", "a/b", "", "..", "a*b", "CON", "x:y"}) {
        Kry_String path;
        EXPECT_FALSE(groups.groupFile(bad, path)) << bad;
        EXPECT_FALSE(groups.writeToFile(bad, points)) << bad;
        EXPECT_FALSE(groups.readFromFile(bad, points)) << bad;
    }
    // This is where "..\outside" would have landed, one level above the points folder.
    EXPECT_FALSE(std::filesystem::exists(root + "/c/lib/outside.dat"));
    // A missing group leaves the list as it was.
    ASSERT_FALSE(groups.readFromFile("Missing", points));
    EXPECT_EQ(points.length(), 1);
}

// No group file exists in this test, so a name can be made standard before its group is written.
// ".dat" is added only when the name lacks it in either case, and a second call replaces the first
// name.
TEST_F(DstvGroupFiles, TheStandardGroupIsKeptInItsOwnFile) {
    EXPECT_EQ(groups.getStandardDstvPointsFile(), "");
    ASSERT_TRUE(groups.setStandardDstvPointsFile("Welds"));
    EXPECT_EQ(groups.getStandardDstvPointsFile(), "Welds.dat");
    ASSERT_TRUE(groups.setStandardDstvPointsFile("Markings.DAT"));
    EXPECT_EQ(groups.getStandardDstvPointsFile(), "Markings.DAT");
    EXPECT_EQ(slurp("lib/DSTV Points/standard.cfg"), "Markings.DAT\r\n");
}

TEST_F(DstvGroupFiles, AWriteThatFailsOrANameWithALineBreakLeavesTheOldGroup) {
    Kry_Array<Kry_DstvPointInfo> points;
    // A name of 3000 characters pushes the text far past the limit of 200 set below, so the write
    // has to fail.
    points.append(Kry_DstvPointInfo(Kry_String(std::string(3000, 'n'))));
    put("lib/DSTV Points/Welds.dat", kHeader + pointText("old"));
    const auto run = test_support::writeUnderSizeLimit(root + "/c/lib/DSTV Points", 200,
                                                       [&] { return !groups.writeToFile("Welds", points); });
    ASSERT_TRUE(run.setUp);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.removed, run.created) << "the temporary file went again";
    EXPECT_EQ(slurp("lib/DSTV Points/Welds.dat"), kHeader + pointText("old"));
    // The format gives each key one line, so a line break in a name would split the record. This
    // write runs without the size limit, so the name alone causes the refusal.
    points[0].setName("two\nlines");
    EXPECT_FALSE(groups.writeToFile("Welds", points));
    EXPECT_EQ(slurp("lib/DSTV Points/Welds.dat"), kHeader + pointText("old"));
}

}  // namespace
