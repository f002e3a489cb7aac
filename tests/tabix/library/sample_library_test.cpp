// The sample library's profile tables and the installation's section
// pictures, read as the dialogs read them.
#include "library_fixture.h"

#include "keldra/kry_files.h"
#include "keldra/library/section_library.h"
#include "platform/cad/drawing_file.h"
#include "tabix/library/section_pictures.h"
#include "ui/bitmap.h"

#include <set>

namespace {

// Checks the shipped sample data through the same functions that read a library in use: tables,
// pictures, drawings and display names. SetUp copies the samples over the temporary library
// folder, replacing files of the same name, so a test may save a table without changing the
// examples. The tables lead to the rest: the shape text of a table and one of its active names
// give the pictures, and that shape must itself be a known one.
class SampleLibraryTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        std::string source = ARDOVAN_SOURCE_DIR;
        std::filesystem::copy(source + "/examples/library/prof", native("lib/prof"),
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        std::filesystem::copy(source + "/examples/library/User Sections", native("lib/User Sections"),
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        std::filesystem::copy(source + "/examples/installation/icons", native("kry/icons"),
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    }
};

TEST_F(SampleLibraryTest, EveryTableIsWholeAndHasItsPictures) {
    // Each sample table: its shape, its dimension columns and a few dozen
    // rows (the user-drawn bracket fewer).
    struct Case {
        const char* table;
        const char* shape;
        // Counts only the dimensions, after the six leading columns: system name, flag and four
        // languages. IPE has 5, so 11 columns in all.
        int valueColumns;
        int minRows;
    };
    const Case cases[] = {
        {"IPE", "1", 5, 18}, {"HEA", "1", 5, 24}, {"RHS", "10", 4, 30}, {"L", "14", 3, 30}, {"Bracket", "Bracket.dwg", 3, 6},
    };
    Kry_StringArray files;
    ASSERT_TRUE(ObjectExportFindFiles(gSettings.libDir() + "prof\\", "*.pr", files));
    // Works against the loop below: that one finds a case without a table, this one a table
    // without a case.
    EXPECT_EQ(files.length(), int(std::size(cases))) << "a sample table without a case here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Kry_ProfValuesTable t;
        ASSERT_TRUE(t.readFromFile(Kry_String(c.table) + ".pr"));
        EXPECT_EQ(t.headerText, c.shape);
        EXPECT_EQ(t.columns.length(), 6 + c.valueColumns);
        EXPECT_EQ(t.getColumnIdx("English"), 3);
        EXPECT_GE(t.rows.length(), c.minRows);
        std::set<std::string> seen;
        for (int r = 0; r < t.rows.length(); ++r) {
            const Kry_StringArray& fields = t.rows[r];
            EXPECT_EQ(fields.length(), t.columns.length()) << "row " << r;
            // Other flags would be treated unevenly: the filter takes only "1", while the removal
            // of inactive rows drops only "0".
            EXPECT_TRUE(fields[1] == "1" || fields[1] == "0") << "row " << r;
            // Names are compared in lower case because the search for an unused name ignores case
            // too; "ipe200" beside "IPE200" counts as repeated.
            EXPECT_TRUE(seen.insert(fields[0].toLower().str()).second) << "repeated name " << fields[0].str();
            for (int f = 6; f < fields.length(); ++f) {
                double value = 0;
                EXPECT_TRUE(fields[f].toDouble(value) && value > 0) << "row " << r << " field " << f;
            }
        }
        Kry_StringArray active;
        t.getFilteredSysNames(active);
        EXPECT_FALSE(active.isEmpty());
        for (bool big : {true, false}) {
            // The name is tested before the file is loaded, since the "Unknown" fallback is a
            // picture that loads as well and would hide a missing one.
            Kry_String picture = sectionPictureFile(t.headerText, active[0], big);
            EXPECT_FALSE(picture.startsWith("Unknown")) << picture.str();
            ui::Bitmap bitmap;
            EXPECT_TRUE(ui::loadBitmapFile((gSettings.kryDir() + "icons\\" + picture).str(), bitmap));
            EXPECT_EQ(bitmap.width(), big ? 120 : 32);
        }
    }
    ui::Bitmap fallback;
    EXPECT_TRUE(ui::loadBitmapFile((gSettings.kryDir() + "icons\\Unknown-big.bmp").str(), fallback));
}

TEST_F(SampleLibraryTest, InsertedRowOfTheSampleIpeTableSurvivesSaving) {
    Kry_ProfValuesTable t;
    ASSERT_TRUE(t.readFromFile("IPE.pr"));
    int row = -1;
    ASSERT_TRUE(t.findSysName("IPE200", row));
    ASSERT_TRUE(t.insertRow(row));
    // The copy goes directly below its source. IPE201 is the next name after IPE200, and the
    // display name is "IPE 200" cut before its first digit, "IPE ", followed by the new name.
    EXPECT_EQ(t.rows[row + 1][0], "IPE201");
    EXPECT_EQ(t.rows[row + 1][3], "IPE IPE201");
    ASSERT_TRUE(t.writeToFile("IPE.pr"));
    // Empties the shared tables, so the display names below have to come from the saved file and
    // not from a table loaded earlier.
    gSectionTables.clear();
    EXPECT_EQ(sectionDisplayName("IPE-IPE201"), "IPE IPE201");
    EXPECT_EQ(sectionDisplayName("IPE-IPE200"), "IPE 200");
}

TEST_F(SampleLibraryTest, UserSectionsAreDrawingsWithTheirPicturesAndTheTablesThatNameThem) {
    DlgEditLibData data;
    ASSERT_TRUE(data.GetAvailableFiles());
    EXPECT_EQ(data.userSectionNames, (Kry_StringArray{"Bracket.dwg"}));
    // Table names come without their extension, user sections with it, which is why the loops
    // below add ".pr" to one and remove the extension from the other.
    EXPECT_EQ(data.tableNames, (Kry_StringArray{"Bracket", "HEA", "IPE", "L", "RHS"}));
    for (const Kry_String& name : data.userSectionNames) {
        SCOPED_TRACE(name.str());
        cad::DrawingFile drawing;
        std::string why;
        ASSERT_TRUE(cad::readDrawingFile((gSettings.libDir() + "User Sections\\" + name).str(), drawing, &why)) << why;
        EXPECT_NE(drawing.first("polyline"), nullptr);
        // Its own picture, copied for the dialogs.
        Kry_String copy;
        // Takes the section name without extension, "Bracket", and returns in copy the file name
        // to look for in the icons folder.
        ASSERT_TRUE(refreshUserSectionPicture(removeExtension(name), copy));
        ui::Bitmap bitmap;
        EXPECT_TRUE(ui::loadBitmapFile((gSettings.kryDir() + "icons\\" + copy).str(), bitmap));
    }
    // Every table's shape is a built-in one or a user section there is.
    for (const Kry_String& table : data.tableNames) {
        Kry_ProfValuesTable t;
        ASSERT_TRUE(t.readFromFile(table + ".pr"));
        int shape = 0;
        // "Bracket.dwg" passes as a user section; "10" is not one, but reads as a number from 1 to
        // 17. The range is tested only after toInt has succeeded, so shape holds the number by
        // then.
        EXPECT_TRUE(data.userSectionNames.contains(t.headerText) || (t.headerText.toInt(shape) && shape >= 1 && shape <= 17))
            << table.str() << ": " << t.headerText.str();
    }
}

}  // namespace
