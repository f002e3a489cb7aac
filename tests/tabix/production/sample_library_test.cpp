// The sample library's cutting-stock lists and DSTV point groups, read as
// the dialogs read them.
#include <string>

#include "keldra/dstv/dstv_points.h"
#include "keldra/kry_files.h"
#include "production_fixture.h"
#include "tabix/production/dlg_csp2.h"

namespace {

// Copies the example folders into the test's own library before each test, then runs the program's
// readers over the copies. One test walks the cutting-stock files and checks row shape, positive
// numbers and how many files there are of each kind. The other reads each DSTV point group, checks
// its fields and writes it back for a byte comparison. The expected names and counts are fixed
// here, so they must change together with the examples.
class ProductionSampleLibraryTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        const std::string source = std::string(ARDOVAN_SOURCE_DIR) + "/examples/library/";
        // The recursive option brings the subfolders along; without it only files directly inside
        // each folder are copied. A missing source folder throws, which fails the test before its
        // body runs.
        for (const char* folder : {"Cutting Stock", "DSTV Points"})
            std::filesystem::copy(source + folder, lib(folder), std::filesystem::copy_options::recursive);
    }
};

TEST_F(ProductionSampleLibraryTest, EveryCuttingStockListReadsAsRowsOfThreeTexts) {
    Kry_StringArray files;
    ASSERT_TRUE(ObjectExportFindFilesRecursive(gSettings.libDir() + "Cutting Stock\\", "*.*", files));
    int stock = 0, purchase = 0, members = 0;
    for (const Kry_String& file : files) {
        SCOPED_TRACE(file.str());
        Kry_StringArray lines;
        ASSERT_TRUE(ObjectExportReadFile(file, lines));
        Kry_Array<Kry_StringArray> rows;
        arrToArrArr(lines, rows, kListSeparator);
        ASSERT_GE(rows.length(), 1);
        for (int r = 0; r < rows.length(); ++r) {
            ASSERT_EQ(rows[r].length(), 3);
            int length = 0, count = 0;
            // The column order depends on the file: members.lst holds length then count in its
            // second and third texts, the others length then count in their first two. So {"x",
            // "6000", "4"} in members.lst and {"6000", "4", "x"} elsewhere both give length 6000
            // and count 4.
            EXPECT_TRUE(rows[r][1].toInt(file.endsWith("members.lst") ? length : count));
            EXPECT_TRUE(rows[r][file.endsWith("members.lst") ? 2 : 0].toInt(file.endsWith("members.lst") ? count : length));
            EXPECT_GT(length, 0);
            EXPECT_GT(count, 0);
        }
        stock += getExtension(file) == "shp";
        purchase += getExtension(file) == "buy";
        members += getFileName(file) == "members.lst";
    }
    EXPECT_EQ(members, 3);
    EXPECT_EQ(stock, 3);
    EXPECT_EQ(purchase, 2);
    Kry_String folder;
    ASSERT_TRUE(DlgCSP2::groupFolder("IPE 200", folder));
    EXPECT_EQ(DlgCSP2::highestStockNumber(folder, "shp"), 2);
}

TEST_F(ProductionSampleLibraryTest, TheDstvPointGroupsReadWithTheirStandardGroup) {
    DlgDstvPoints groups;
    Kry_StringArray names;
    groups.getAllDstvPointsFiles(names);
    EXPECT_EQ(names, (Kry_StringArray{"Markings", "Welds"}));
    EXPECT_EQ(groups.getStandardDstvPointsFile(), "Welds.dat");
    for (const Kry_String& name : names) {
        SCOPED_TRACE(name.str());
        Kry_Array<Kry_DstvPointInfo> points;
        ASSERT_TRUE(groups.readFromFile(name, points));
        ASSERT_EQ(points.length(), 2);
        for (int i = 0; i < points.length(); ++i) {
            EXPECT_FALSE(points[i].name().isEmpty());
            // Integer division groups the sides in twos: 2 and 3 both give 1 and fail, while 1 and
            // 2 give 0 and 1 and pass.
            EXPECT_NE(points[i].sideSelection1() / 2, points[i].sideSelection2() / 2) << "sides of different pairs";
            EXPECT_GE(points[i].plateSelection(), 0);
            EXPECT_LT(points[i].plateSelection(), kDstvPlateSelectionCount);
        }
        // Written again, a group reads back to the same bytes.
        std::string text;
        ASSERT_TRUE(dstvPointsToText(points, text));
        EXPECT_EQ(text, slurp("DSTV Points/" + name.str() + ".dat"));
    }
}

}  // namespace
