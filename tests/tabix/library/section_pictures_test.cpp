// Section pictures, display names, profile lists and the no-value tests.
#include "library_fixture.h"

#include "keldra/kry_settings.h"
#include "tabix/library/section_pictures.h"
#include "ui/controls.h"
#include "ui/desktop.h"

#include <memory>

namespace {

// The text of the entry that stands for no value; it closes each profile list, and the comparisons
// below ignore its letter case.
const Kry_String kVaries = dialString(695);

class SectionPicturesTest : public LibraryFixture {};

// --- Picture files ---------------------------------------------------------------

TEST_F(SectionPicturesTest, PictureFileByShape) {
    // Present in the icons folder: the big rectangle, both pictures of a
    // user drawing and, as a trap, a file named after an empty base.
    for (const char* file : {"ProfSectionRect-big.bmp", "Bracket-big.bmp", "Bracket-small.bmp", "-big.bmp",
                             "ProfSectionCuttedI-small.bmp", "Plate-small.bmp"})
        put(std::string("kry/icons/") + file, "BM");
    struct Case {
        const char* what;
        Kry_String shape;
        Kry_String profile;
        bool big;
        const char* expected;
    };
    // A number from 1 to 17 has a picture name, to which -big.bmp or -small.bmp is added; if that
    // file is missing, the Unknown picture is given. Shapes 0 and 18 have no name, and adding the
    // ending to nothing would give -big.bmp, which exists here, so they show that an empty name is
    // never looked up.
    const Case cases[] = {
        {"shape 8, big picture present", "8", "RECT-100x10", true, "ProfSectionRect-big.bmp"},
        {"shape 8, small picture missing", "8", "RECT-100x10", false, "Unknown-small.bmp"},
        {"shape 17 is the last built-in one", "17", "", false, "ProfSectionCuttedI-small.bmp"},
        {"shape 1 without its files", "1", "IPE-IPE200", true, "Unknown-big.bmp"},
        {"shape 0 has no picture name", "0", "", true, "Unknown-big.bmp"},
        {"shape 18 has no picture name", "18", "", true, "Unknown-big.bmp"},
        {"a shape that is no number", "I-beam", "", true, "Unknown-big.bmp"},
        {"a drawing shape gives its own name", "Bracket.dwg", "X-1", false, "Bracket-small.bmp"},
        {"the drawing extension in capitals", "Bracket.DWG", "X-1", true, "Bracket-big.bmp"},
        {"empty shape: the user section's name", "", "User Sections\\Plate.dwg", false, "Plate-small.bmp"},
        {"empty shape, big picture missing", "", "User Sections\\Plate.dwg", true, "Unknown-big.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The profile matters just when the shape is empty: X-1 beside Bracket.dwg has no
        // influence on the result.
        EXPECT_EQ(sectionPictureFile(c.shape, c.profile, c.big), c.expected);
    }
    EXPECT_FALSE(exists("kry/icons/Plate-automated.bmp")) << "no library picture, so nothing is copied";
}

TEST_F(SectionPicturesTest, SmallPictureOfAUserSectionFallsBackToItsLibraryPicture) {
    // The icons folder has no Gusset picture at all, so any result other than Unknown must come
    // from this file.
    put("lib/User Sections/Gusset.bmp", "BM library picture");
    // Only the small picture is made from the library picture.
    EXPECT_EQ(sectionPictureFile("", "User Sections\\Gusset.dwg", true), "Unknown-big.bmp");
    EXPECT_FALSE(exists("kry/icons/Gusset-automated.bmp"));
    // The call does more than return a name: it copies the library picture into the icons folder
    // under the name it gives back.
    EXPECT_EQ(sectionPictureFile("", "User Sections\\Gusset.dwg", false), "Gusset-automated.bmp");
    EXPECT_EQ(slurp("kry/icons/Gusset-automated.bmp"), "BM library picture");
    // A drawing shape is no user section by this rule: no copy for it.
    std::filesystem::remove(native("kry/icons/Gusset-automated.bmp"));
    // The library picture still exists, but the name now arrives as the shape and not as a profile
    // under User Sections, so it is not used.
    EXPECT_EQ(sectionPictureFile("Gusset.dwg", "", false), "Unknown-small.bmp");
    EXPECT_FALSE(exists("kry/icons/Gusset-automated.bmp"));
}

TEST_F(SectionPicturesTest, UserSectionPictureIsCopiedOnceAndAgainOnlyWhenNewer) {
    put("lib/User Sections/Plate.bmp", "version 1");
    // The times are set by hand because files written in quick succession may carry the same time,
    // and the result depends on which one is newer.
    setTime("lib/User Sections/Plate.bmp", 100);
    Kry_String picture;
    ASSERT_TRUE(refreshUserSectionPicture("Plate", picture));
    EXPECT_EQ(picture, "Plate-automated.bmp");
    ASSERT_EQ(slurp("kry/icons/Plate-automated.bmp"), "version 1");

    // The copy is as new as the library picture: a second call leaves it,
    // which the changed bytes of the copy show.
    put("kry/icons/Plate-automated.bmp", "copy kept");
    setTime("kry/icons/Plate-automated.bmp", 100);
    put("lib/User Sections/Plate.bmp", "version 2");
    // Writing the file gives it a new time, so the time is set after put. Both files are at 100
    // again: equal times mean no copy, although the contents differ.
    setTime("lib/User Sections/Plate.bmp", 100);
    ASSERT_TRUE(refreshUserSectionPicture("Plate", picture));
    EXPECT_EQ(slurp("kry/icons/Plate-automated.bmp"), "copy kept");

    // A copy newer than the library picture stays as well.
    setTime("kry/icons/Plate-automated.bmp", 200);
    ASSERT_TRUE(refreshUserSectionPicture("Plate", picture));
    EXPECT_EQ(slurp("kry/icons/Plate-automated.bmp"), "copy kept");

    // The library picture becomes newer: copied again.
    setTime("lib/User Sections/Plate.bmp", 300);
    ASSERT_TRUE(refreshUserSectionPicture("Plate", picture));
    EXPECT_EQ(slurp("kry/icons/Plate-automated.bmp"), "version 2");
}

TEST_F(SectionPicturesTest, RefreshWithoutLibraryPictureOrWithoutIconsFolder) {
    // The marker shows that a failing call leaves the caller's variable alone.
    Kry_String picture = "untouched";
    EXPECT_FALSE(refreshUserSectionPicture("Missing", picture));
    EXPECT_FALSE(refreshUserSectionPicture("", picture));
    EXPECT_EQ(picture, "untouched");
    put("lib/User Sections/Plate.bmp", "BM");
    std::filesystem::remove_all(native("kry/icons"));
    EXPECT_FALSE(refreshUserSectionPicture("Plate", picture)) << "the copy cannot be written";
    EXPECT_EQ(picture, "untouched");
}

// A user section's name comes from a table: one that names another folder
// finds no picture there and copies nothing out of the icons folder.
TEST_F(SectionPicturesTest, UserSectionNamesThatLeaveTheirFolderFindNoPicture) {
    // These two files lie where the names below would lead: one folder above User Sections and one
    // above the icons folder. Without them a missing file would give the Unknown picture anyway,
    // and the test would show nothing.
    put("lib/Outside.bmp", "BM");
    put("kry/Outside-small.bmp", "BM");
    // The names try one and two steps up, a drive letter, the parent folder alone, and steps up
    // written with forward slashes.
    for (const char* name : {"User Sections\\..\\Outside", "User Sections\\..\\..\\kry\\Outside",
                             "User Sections\\C:Outside", "User Sections\\..", "User Sections\\sub/../../Outside"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sectionPictureFile("", name, false), "Unknown-small.bmp");
        EXPECT_EQ(sectionPictureFile("", name, true), "Unknown-big.bmp");
    }
    Kry_String picture = "untouched";
    // The function is also called directly, so the rule has to hold in it and not just in
    // sectionPictureFile.
    EXPECT_FALSE(refreshUserSectionPicture("..\\Outside", picture));
    EXPECT_EQ(picture, "untouched");
    // From the icons folder, ..\Outside-automated.bmp would end up here, so this is where a
    // wrongly written copy would show.
    EXPECT_FALSE(std::filesystem::exists(native("kry/Outside-automated.bmp")));
    EXPECT_FALSE(std::filesystem::exists(native("Outside-automated.bmp")));
}

// --- Display names and profile lists ----------------------------------------------

class ProfileListTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        // The rows cover the cases of the lists: 120x60x6 has I/O 0 and is inactive, 150x100x8 has
        // no English name, and the other two are active and named.
        put("lib/prof/RHS.pr",
            "10\r\n"
            "SysName;I/O;Dutch;English;French;German;h;b;t\r\n"
            "100x50x5;1;KK 100x50x5;RHS 100x50x5;TRC 100x50x5;MSH 100x50x5;100;50;5\r\n"
            "120x60x6;0;KK 120x60x6;RHS 120x60x6;TRC 120x60x6;MSH 120x60x6;120;60;6\r\n"
            "150x100x8;1;KK 150x100x8;;TRC 150x100x8;MSH 150x100x8;150;100;8\r\n"
            "200x100x10;1;KK 200x100x10;RHS 200x100x10;TRC;MSH;200;100;10\r\n");
    }
};

TEST_F(ProfileListTest, DisplayNamesComeFromTheCurrentLanguage) {
    struct Case {
        const char* what;
        Kry_String fullName;
        Kry_String expected;
    };
    // The part before the dash names the table and the rest its row. RHS-100x50x5 leads to the row
    // 100x50x5 of RHS.pr and there to the English column; if a step finds nothing, the full name
    // comes back unchanged.
    const Case cases[] = {
        {"an active row", "RHS-100x50x5", "RHS 100x50x5"},
        {"an inactive row has its name too", "RHS-120x60x6", "RHS 120x60x6"},
        {"an empty display name gives the system name", "RHS-150x100x8", "150x100x8"},
        {"an unknown row: the full name", "RHS-999", "RHS-999"},
        {"an unknown table: the full name", "HEB-HEB100", "HEB-HEB100"},
        {"no table part: the full name", "RHS", "RHS"},
        {"a user section: its short name", "User Sections\\Plate.dwg", "Plate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sectionDisplayName(c.fullName), c.expected);
    }
}

TEST_F(ProfileListTest, DisplayNamesFollowAChangedTableFile) {
    ASSERT_EQ(sectionDisplayName("RHS-100x50x5"), "RHS 100x50x5");
    // The same name is asked for again after the file changed, so a name remembered from the first
    // call would fail. The new table stops after the English column, which is enough to find the
    // name.
    put("lib/prof/RHS.pr", "10\r\nSysName;I/O;Dutch;English\r\n100x50x5;1;KK;Hollow 100x50x5\r\n");
    EXPECT_EQ(sectionDisplayName("RHS-100x50x5"), "Hollow 100x50x5");
    std::filesystem::remove(native("lib/prof/RHS.pr"));
    EXPECT_EQ(sectionDisplayName("RHS-100x50x5"), "RHS-100x50x5");
}

TEST_F(ProfileListTest, SectionsOfTableListTheActiveRowsAndEndWithVaries) {
    // The entry shows that display names are added behind what is there already; a caller who
    // wants a fresh list has to empty it first.
    Kry_StringArray displayNames{"kept"};
    Kry_StringArray fullNames = sectionsOfTable("RHS-120x60x6", displayNames);
    // The row 120x60x6 is left out because its I/O is 0.
    EXPECT_EQ(arrToStr(fullNames, '|'), "RHS-100x50x5|RHS-150x100x8|RHS-200x100x10");
    // Apart from the entry that was there before, the display names have one more element than the
    // full names, because the no-value text has no profile behind it.
    EXPECT_EQ(arrToStr(displayNames, '|'), "kept|RHS 100x50x5|150x100x8|RHS 200x100x10|" + kVaries.str());

    Kry_StringArray none;
    EXPECT_TRUE(sectionsOfTable("HEB-HEB100", none).isEmpty());
    EXPECT_EQ(none, row({kVaries}));
    // Without this the second call would add another no-value text behind the first.
    none.removeAll();
    EXPECT_TRUE(sectionsOfTable("", none).isEmpty());
    EXPECT_EQ(none, row({kVaries}));
}

class ComboTest : public ProfileListTest {
protected:
    void SetUp() override {
        ProfileListTest::SetUp();
        auto* made = new ui::ComboBox;
        combo.reset(made);
        ASSERT_TRUE(combo->create(nullptr, 1250, "", ui::Rect{0, 0, 120, 100},
                                  ui::style::visible | ui::style::combo::dropDownList));
    }
    void TearDown() override {
        // The combo box goes first, while the desktop it was created on is still in its old state.
        combo.reset();
        ui::desktop().reset();
        ProfileListTest::TearDown();
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i));
        return out;
    }
    std::unique_ptr<ui::ComboBox> combo;
};

TEST_F(ComboTest, FillProfileListSelectsTheCurrentProfile) {
    // Unlike sectionsOfTable, this call replaces the old names: the stale entry is gone
    // afterwards, so list positions and full names match.
    Kry_StringArray fullNames{"stale"};
    fillProfileList(combo.get(), fullNames, "RHS-200x100x10");
    EXPECT_EQ(entries(), (std::vector<std::string>{"RHS 100x50x5", "150x100x8", "RHS 200x100x10", kVaries.str()}));
    EXPECT_EQ(arrToStr(fullNames, '|'), "RHS-100x50x5|RHS-150x100x8|RHS-200x100x10");
    // The position is the same in the list and in the full names: entry 2 is RHS-200x100x10 in
    // both.
    EXPECT_EQ(combo->curSel(), 2);
    Kry_String chosen;
    ASSERT_TRUE(selectedEntry(combo.get(), fullNames, chosen));
    EXPECT_EQ(chosen, "RHS-200x100x10");

    // The last entry stands for no value: no full name behind it.
    combo->setCurSel(3);
    chosen = "untouched";
    EXPECT_FALSE(selectedEntry(combo.get(), fullNames, chosen));
    combo->setCurSel(-1);
    // With nothing selected the call fails in the same way, and `chosen` keeps its value.
    EXPECT_FALSE(selectedEntry(combo.get(), fullNames, chosen));
    EXPECT_EQ(chosen, "untouched");
}

TEST_F(ComboTest, FillProfileListWithAnInactiveOrUnknownCurrentProfile) {
    // The inactive current profile is not offered, so nothing is selected;
    // an unknown table leaves only the no-value entry.
    Kry_StringArray fullNames;
    fillProfileList(combo.get(), fullNames, "RHS-120x60x6");
    // The list still offers the three active rows and the no-value entry, although the current
    // profile is not among them.
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->curSel(), -1);
    fillProfileList(combo.get(), fullNames, "HEB-HEB100");
    EXPECT_EQ(entries(), std::vector<std::string>{kVaries.str()});
    EXPECT_TRUE(fullNames.isEmpty());
    EXPECT_EQ(combo->curSel(), -1);
    // The mixed value of a multi-selection selects the no-value entry.
    fillProfileList(combo.get(), fullNames, kVaries);
    EXPECT_EQ(combo->curSel(), 0);
}

TEST_F(ComboTest, FillProfileListForAUserSection) {
    Kry_StringArray fullNames;
    // A user section belongs to no table, so its list is the section itself and the no-value
    // entry. The space in the name is kept.
    fillProfileList(combo.get(), fullNames, "User Sections\\Bracket v2.dwg");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Bracket v2", kVaries.str()}));
    EXPECT_EQ(fullNames, row({"User Sections\\Bracket v2.dwg"}));
    EXPECT_EQ(combo->curSel(), 0);
    // A null list still hands back the names.
    fullNames.removeAll();
    // The three active rows come back, so the names do not depend on a control being there to show
    // them.
    fillProfileList(nullptr, fullNames, "RHS-100x50x5");
    EXPECT_EQ(fullNames.length(), 3);
}

// --- The no-value entry -----------------------------------------------------------

TEST(NoValueTextTest, ComparesWithoutCase) {
    // Text 695 in any letter case is the no-value entry; other texts are not.
    const std::string varies = kVaries.str();
    const std::string lower = kVaries.toLower().str();
    // If the text had no letters to fold, the lower-case row would repeat the first one and prove
    // nothing.
    ASSERT_NE(varies, lower) << "text 695 should have letters to fold";
    struct Case {
        std::string text;
        bool noValue;
    };
    // Only letter case is ignored: a trailing space makes it another text, and an empty text is
    // not the no-value entry.
    const Case cases[] = {{varies, true}, {lower, true}, {"", false}, {varies + " ", false}, {"IPE 200", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isNoValueText(Kry_String(c.text)), c.noValue) << c.text;
        EXPECT_EQ(isNoValueSelection(c.text), c.noValue) << c.text;
    }
}

TEST(NoValueTextTest, NewChoiceIsNeitherNoValueNorThePrevious) {
    struct Case {
        const char* what;
        std::string listText;
        Kry_String previous;
        bool isNew;
    };
    // A choice is new when it differs from the previous value by more than letter case and is not
    // the no-value entry. That entry is rejected even after an empty previous value, where any
    // profile would count as new.
    const Case cases[] = {
        {"another profile", "IPE 220", "IPE 200", true},
        {"the same profile", "IPE 200", "IPE 200", false},
        {"the same in other letter case", "ipe 200", "IPE 200", false},
        {"the no-value entry", kVaries.str(), "IPE 200", false},
        {"the no-value entry in small letters", kVaries.toLower().str(), "", false},
        {"anything after an empty previous value", "IPE 200", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(isNewChoice(c.listText, c.previous), c.isNew) << c.what;
}

}  // namespace
