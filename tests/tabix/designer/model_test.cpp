// The template model against real template files and pictures in a
// temporary library folder.
#include "designer_fixture.h"

#include <chrono>
#include <filesystem>
#include <new>

#include "tests/support/allocation_budget.h"

#include "tabix/designer/designer_data.h"

namespace {

using Model = DesignerFolder;

// Extension lists go by type. Each row: the type, the list as the file holds
// it, the fields it must give, and the list written back.
//  - type 30 keeps four parts and drops a fifth;
//  - type 3 (and every type without parts) keeps the whole text, ";" included;
//  - type 25 with only its first and fifth part set writes every empty part;
//  - type 26 splits like 25;
//  - a type-0 label keeps a condition cell with ";" whole.
struct ExtCase {
    int type;
    std::string fileList;
    std::string texts[4];  // flexTexts for 30, dimTexts for 25/26
    std::string secondText;
    std::string writtenBack;
};
// Worked split for type 25: "A;;;;F" has five parts, of which the first four ("A" and three empty
// ones) go to dimTexts and the fifth, "F", to secondText. A short list is filled up, not refused:
// "OnlyGroup" gives a first part and three empty ones, and is written back with all three
// separators.
const ExtCase kExtCases[] = {
    {30, "G;a;b;c;d", {"G", "a", "b", "c"}, "", "G;a;b;c"},
    {3, "x;y", {}, "x;y", "x;y"},
    {25, "A;;;;F", {"A", "", "", ""}, "F", "A;;;;F"},
    {26, "Len;-B;C;;Z", {"Len", "-B", "C", ""}, "Z", "Len;-B;C;;Z"},
    {0, "cond;with;semicolons", {}, "cond;with;semicolons", "cond;with;semicolons"},
    {30, "OnlyGroup", {"OnlyGroup", "", "", ""}, "", "OnlyGroup;;;"},
};

// Each row makes the full trip: a one-control template is put on disk, the model reads it, the
// fields are compared, and the model saves to a second file. The separate file keeps the source
// text from passing for the model's own output.
TEST_F(Model, ExtensionListsRoundTripThroughTheFileByType) {
    for (const ExtCase& c : kExtCases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " list " + c.fileList);
        const std::string a = root + "ext.txt", b = root + "ext_back.txt";
        putTemplate(a, {{c.type, 0.1, 0.2, 0.3, 0.4, "Name", c.fileList}});
        Kry_DlgDesignerData data;
        ASSERT_TRUE(data.readFromFile(a, false));
        ASSERT_EQ(data.getNrControls(), 1);
        const Kry_DesignerControl& ctl = *data.getControl(0);
        // For a type without parts this compares dimTexts with four empty texts, so a list like
        // "x;y" that was split there by mistake would show even when secondText is right.
        const Kry_String* parts = c.type == 30 ? ctl.flexTexts : ctl.dimTexts;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(parts[k].str(), c.texts[k]) << "part " << k;
        EXPECT_EQ(ctl.secondText.str(), c.secondText);
        data.writeToFile(b);
        // The saved list is read as plain properties and not through the model, because a model
        // that reads and writes the same wrong form would agree with itself.
        Kry_PropertiesList back;
        ASSERT_EQ(back.readFromFile(b), Acad::eOk);
        Kry_String written;
        ASSERT_EQ(back.getProperty("comboList0", written), Acad::eOk);
        EXPECT_EQ(written.str(), c.writtenBack);
    }
}

// The file is checked twice. The raw pass sees missing, extra or misplaced keys; the second pass,
// through the model, sees whether the values behind those keys come back.
TEST_F(Model, WritingSetsSevenKeysPerControlInOrderAndReadsBackEveryField) {
    Kry_DlgDesignerData data;
    Kry_DesignerControl a;
    a.type = 2;
    // Eighths and quarters are exact in binary, so writing them as text and reading them again
    // leaves no rounding to argue about.
    a.topLeftX = 0.125;
    a.topLeftY = 0.25;
    a.bottomRightX = 0.5;
    a.bottomRightY = 0.75;
    a.contents = "Length";
    a.readOnly = true;  // run-time state: not stored
    // Tab order and combo entries get values that differ from the defaults, so the 0 and the empty
    // list found after the read prove that neither went through the file.
    a.tabOrder = 7;
    a.comboItems = {"never", "stored"};
    Kry_DesignerControl b;
    b.type = 29;
    b.contents = "Galvanised";
    b.secondText = "GALV";
    data.append(a);
    data.append(b);
    data.writeToFile(root + "sub\\pair.txt");

    Kry_PropertiesList file;
    ASSERT_EQ(file.readFromFile(root + "sub\\pair.txt"), Acad::eOk);
    const char* expected[] = {"nrOfControls", "type0",        "topLeftX0",  "topLeftY0", "bottomRightX0",
                              "bottomRightY0", "contents0",   "comboList0", "type1",     "topLeftX1",
                              "topLeftY1",     "bottomRightX1", "bottomRightY1", "contents1", "comboList1"};
    // One count key plus seven for each of the two controls: 1 + 2 * 7 = 15. It is asserted before
    // the loop, which asks for keys 0 to 14 by position.
    ASSERT_EQ(file.length(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(file.keyAt(i).str(), expected[i]) << "key " << i;

    Kry_DlgDesignerData back;
    ASSERT_TRUE(back.readFromFile(root + "sub\\pair.txt", false));
    EXPECT_EQ(back.name.str(), "sub\\pair");
    ASSERT_EQ(back.getNrControls(), 2);
    const Kry_DesignerControl& r = *back.getControl(0);
    EXPECT_EQ(r.type, 2);
    EXPECT_DOUBLE_EQ(r.topLeftX, 0.125);
    EXPECT_DOUBLE_EQ(r.topLeftY, 0.25);
    EXPECT_DOUBLE_EQ(r.bottomRightX, 0.5);
    EXPECT_DOUBLE_EQ(r.bottomRightY, 0.75);
    EXPECT_EQ(r.contents.str(), "Length");
    EXPECT_FALSE(r.readOnly);
    EXPECT_EQ(r.tabOrder, 0);
    EXPECT_TRUE(r.comboItems.isEmpty());
    EXPECT_EQ(back.getControl(1)->secondText.str(), "GALV");
}

TEST_F(Model, ResourceIdsComeFromTheRangeAndFreedIdsAreReused) {
    putTemplate(root + "three.txt", {{2, 0, 0, 0.1, 0.1, "a", ""}, {2, 0, 0, 0.1, 0.1, "b", ""},
                                     {2, 0, 0, 0.1, 0.1, "c", ""}});
    Kry_DlgDesignerData data;
    // The range has to be set before the read, since the ids are handed out while the controls are
    // built. Both ends belong to it, so 33000 to 33099 gives 100 ids.
    data.firstResourceId = 33000;
    data.lastResourceId = 33099;
    ASSERT_TRUE(data.readFromFile(root + "three.txt", false));
    EXPECT_EQ(data.getControl(0)->resourceId, 33000);
    EXPECT_EQ(data.getControl(1)->resourceId, 33001);
    EXPECT_EQ(data.getControl(2)->resourceId, 33002);
    data.removeControl(1);
    // Removing index 1 freed 33001, and the append takes that gap instead of going on with 33003.
    // From here on ids no longer follow the index: the list now runs 33000, 33002, 33001.
    EXPECT_EQ(data.append(Kry_DesignerControl()), 33001);
    while (data.getNrControls() < 100) data.append(Kry_DesignerControl());
    // Three controls were left, so 97 appends filled the list up with 33003 to 33099, and the last
    // index carries the last id of the range.
    EXPECT_EQ(data.getControl(99)->resourceId, 33099);
    // With the whole range in use append answers 0. That value therefore means "no id", which is
    // why a look-up for 0 must fail.
    EXPECT_EQ(data.append(Kry_DesignerControl()), 0) << "the 101st control";
    int index = -1;
    EXPECT_FALSE(data.findCtrlFromResource(0, index)) << "id 0 is never found";
    // Control "c" moved down to index 1 when its neighbour was removed but is still found under
    // 33002. Working the index out from the id, 33002 - 33000 = 2, would give the wrong control.
    ASSERT_TRUE(data.findCtrlFromResource(33002, index));
    EXPECT_EQ(data.getControlFromRes(33002)->contents.str(), "c");
}

// Paths that are not below the root, after "." and ".." are resolved:
// climbing out with "..", a folder whose name merely starts like the root's,
// another folder of the library, and the root folder itself.
TEST_F(Model, NothingOutsideTheRootIsReadOrWritten) {
    const std::string design2 = "C:\\lib\\Dialog Templates\\Dialog Design2\\";
    // The last row looks as if it started below the root: "sub\.." leads back to the root, the
    // next ".." leaves it, and the path ends in the same file as the second row. A comparison of
    // the unresolved text would let it through.
    const std::string outside[] = {
        root + "..\\..\\x.txt",
        design2 + "t.txt",
        "C:\\lib\\other.txt",
        root + "sub\\..\\..\\Dialog Design2\\t.txt",
    };
    putTemplate(root + "inside.txt", {{2, 0, 0, 0.5, 0.5, "Kept", ""}});
    for (const std::string& path : outside) {
        SCOPED_TRACE(path);
        // The foreign file exists and is well formed, so a false answer comes from where it lies
        // and not from a failed read.
        putTemplate(path, {{2, 0, 0, 1, 1, "Foreign", ""}});
        Kry_DlgDesignerData data;
        // A good template is loaded first, so that the refused read, and later the refused save,
        // can be seen to leave its name and its control alone.
        ASSERT_TRUE(data.readFromFile(root + "inside.txt", false));
        EXPECT_FALSE(data.readFromFile(path, false));
        EXPECT_EQ(data.name.str(), "inside");
        ASSERT_EQ(data.getNrControls(), 1);
        EXPECT_EQ(data.getControl(0)->contents.str(), "Kept");
        // The output text gets a known value, because a refused path must not touch it; a caller
        // may still be holding the old name there.
        Kry_String n = "untouched";
        EXPECT_FALSE(data.getNameFromFile(path, n));
        EXPECT_EQ(n.str(), "untouched");

        // The foreign file is taken away before the save, so if it exists afterwards only
        // writeToFile can have made it.
        files::removeFile(path);
        data.writeToFile(path);
        EXPECT_FALSE(exists(path)) << "written outside the root";
        EXPECT_EQ(data.name.str(), "inside");
    }
    Kry_DlgDesignerData data;
    Kry_String n;
    // The root folder is not below itself: nothing of the path is left that could serve as a name.
    EXPECT_FALSE(data.getNameFromFile(root, n));
}

// A link below the root counts where it leads: a folder or file link that
// points out of the root is neither read, nor written through, nor a source
// or target of the picture copy; links that stay inside work as files do.
TEST_F(Model, LinksThatLeadOutOfTheRootAreRefused) {
    namespace fs = std::filesystem;
    const std::string outside = "C:\\outside\\";
    putTemplate(outside + "t.txt", {{2, 0, 0, 1, 1, "Foreign", ""}});
    putPicture(outside + "t.bmp", 30, 20);
    putTemplate(root + "inside.txt", {{2, 0, 0, 0.5, 0.5, "Kept", ""}});
    putPicture(root + "inside.bmp", 40, 10);
    // Three links lead out (a folder, a template and a picture) and one stays inside. By their
    // text all four paths lie below the root, so only following the link tells them apart.
    fs::create_directory_symlink(native(outside), native(root + "away"));
    fs::create_symlink(native(outside + "t.txt"), native(root + "link.txt"));
    fs::create_symlink(native(outside + "t.bmp"), native(root + "inside2.bmp"));
    fs::create_symlink(native(root + "inside.txt"), native(root + "alias.txt"));

    // The first path goes through a linked folder and the second is itself a link. Both have to be
    // resolved, so checking just the last part of the path would miss the first.
    for (const std::string& path : {root + "away\\t.txt", root + "link.txt"}) {
        SCOPED_TRACE(path);
        Kry_DlgDesignerData data;
        ASSERT_TRUE(data.readFromFile(root + "inside.txt", true));
        EXPECT_FALSE(data.readFromFile(path, false));
        EXPECT_EQ(data.name.str(), "inside");
        ASSERT_EQ(data.getNrControls(), 1);
        EXPECT_EQ(data.getControl(0)->contents.str(), "Kept");
    }
    // The whole text is kept for a byte-by-byte comparison, since a file written through the link
    // would still exist under the same name.
    const std::string foreign = slurp(outside + "t.txt");
    {
        Kry_DlgDesignerData data;
        ASSERT_TRUE(data.readFromFile(root + "inside.txt", true));
        data.writeToFile(root + "away\\t.txt");
        // Here "new" does not exist yet, so the path cannot be resolved as a whole. The link
        // further up must still count, and it must do so before any folder is made for the save.
        data.writeToFile(root + "away\\new\\n.txt");
        EXPECT_EQ(slurp(outside + "t.txt"), foreign) << "written through a folder link";
        EXPECT_FALSE(files::exists(outside + "new")) << "a folder made through a link";
        EXPECT_EQ(data.name.str(), "inside");
    }
    {
        // A picture link out of the root is not attached, no copy reads it,
        // and none writes over a link that leads out.
        Kry_DlgDesignerData data;
        // The template itself is an ordinary file inside the root; only the picture of the same
        // name, inside2.bmp, is a link that leads out. The read therefore succeeds, but without a
        // picture.
        putTemplate(root + "inside2.txt", {{2, 0, 0, 0.5, 0.5, "Two", ""}});
        ASSERT_TRUE(data.readFromFile(root + "inside2.txt", true));
        EXPECT_TRUE(data.picture.isNull());
        EXPECT_EQ(data.imageWidth, 0);
        // The save still works for the template. Only the picture is left out, so the missing
        // third.bmp is not the sign of a failed save.
        data.writeToFile(root + "third.txt");
        EXPECT_TRUE(exists(root + "third.txt"));
        EXPECT_FALSE(exists(root + "third.bmp")) << "copied from outside the root";

        const std::string picture = slurp(outside + "t.bmp");
        // Now the link is the target of the copy. The picture beside inside.txt is a real one, and
        // saving as "fourth" would carry it to fourth.bmp, through the link and over the foreign
        // picture.
        fs::create_symlink(native(outside + "t.bmp"), native(root + "fourth.bmp"));
        ASSERT_TRUE(data.readFromFile(root + "inside.txt", true));
        data.writeToFile(root + "fourth.txt");
        EXPECT_EQ(slurp(outside + "t.bmp"), picture);
        // The link must not be replaced by a real file either; the copy leaves the target as it
        // found it.
        EXPECT_TRUE(fs::is_symlink(native(root + "fourth.bmp")));
    }
    {
        // A link that stays inside reads as the file.
        Kry_DlgDesignerData data;
        ASSERT_TRUE(data.readFromFile(root + "alias.txt", true));
        // The name follows the path that was asked for and not the file the link leads to, so it
        // is "alias" although the controls come from inside.txt.
        EXPECT_EQ(data.name.str(), "alias");
        ASSERT_EQ(data.getNrControls(), 1);
        EXPECT_EQ(data.getControl(0)->contents.str(), "Kept");
    }
}

// The system drops trailing dots and blanks of every name: a chosen name
// "y3.txt." or "y4.txt " is the file y3.txt or y4.txt, and the save that
// follows goes to the same file.
TEST_F(Model, TrailingDotsAndBlanksOfNamesAreDropped) {
    // The third row mixes dots and blanks, so dropping one kind and then the other once is not
    // enough. The last row has them at the end of a folder name, which shows that each part of the
    // path is trimmed and not just its end.
    const struct {
        std::string chosen, name, file;
    } cases[] = {
        {"y3.txt.", "y3", "y3.txt"},
        {"y4.txt ", "y4", "y4.txt"},
        {"y5.txt. .", "y5", "y5.txt"},
        {"sub. \\y6.txt", "sub\\y6", "sub\\y6.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        Kry_DlgDesignerData data;
        Kry_DesignerControl one;
        one.contents = "One";
        data.append(one);
        data.writeToFile(root + c.chosen);
        EXPECT_EQ(data.name.str(), c.name);
        ASSERT_TRUE(exists(root + c.file));
        // The whole root is searched, sub-folders included, because on a system that keeps such
        // endings the file could have been made under its literal name beside the expected one.
        for (const std::string& f : files::findFiles(root, "*", true)) {
            const char last = f.back();
            EXPECT_TRUE(last != '.' && last != ' ') << "a file named with its trailing dot or blank: " << f;
        }
        // The save prompt writes root + name + ".txt": the same file.
        data.getControlWrite(0)->contents = "Two";
        // For "y3.txt." the name is "y3", so this path is root + "y3.txt", spelled differently
        // from the first save.
        data.writeToFile(root + data.name.str() + ".txt");
        Kry_DlgDesignerData back;
        // Reading under the chosen spelling must give "Two". Had the second save gone to another
        // file, the "One" of the first would still be here.
        ASSERT_TRUE(back.readFromFile(root + c.chosen, false));
        EXPECT_EQ(back.name.str(), c.name);
        EXPECT_EQ(back.getControl(0)->contents.str(), "Two");
    }
}

// Names below the root: sub-folders kept, "." and ".." resolved, and the
// root compared without letter case, as the suite's file names are.
TEST_F(Model, NamesAreRelativeToTheRootWithoutExtension) {
    struct Case {
        std::string path, name;
    };
    // Traced for the third row: "." adds nothing, "b" is entered and left again by "..", and "a\c"
    // remains. In the fourth row only the root is compared without case; "Low" keeps the letters
    // it was given.
    const Case cases[] = {
        {root + "Beam.txt", "Beam"},
        {root + "Plates\\Base.txt", "Plates\\Base"},
        {root + "a\\.\\b\\..\\c.txt", "a\\c"},
        {"c:\\LIB\\dialog templates\\DIALOG DESIGN\\Low.txt", "Low"},
    };
    for (const Case& c : cases) {
        Kry_DlgDesignerData data;
        Kry_String n;
        // None of these files is created, so the name has to come from the path alone.
        ASSERT_TRUE(data.getNameFromFile(c.path, n)) << c.path;
        EXPECT_EQ(n.str(), c.name) << c.path;
    }
}

TEST_F(Model, MissingFileAnswersFalseAndChangesNothing) {
    Kry_DlgDesignerData data;
    data.name = "before";
    data.append(Kry_DesignerControl());
    // A missing file is refused before anything is cleared. This differs from a file that exists
    // but cannot be understood, which replaces the template by an empty one.
    EXPECT_FALSE(data.readFromFile(root + "nothing.txt", true));
    EXPECT_EQ(data.name.str(), "before");
    EXPECT_EQ(data.getNrControls(), 1);
}

TEST_F(Model, DamagedFileGivesATemplateWithoutControls) {
    putText(root + "damaged.txt", "this is not a properties list\n");
    Kry_DlgDesignerData data;
    // The control added here must be gone afterwards; without it, the count of 0 would only show
    // that the model started empty.
    data.append(Kry_DesignerControl());
    EXPECT_TRUE(data.readFromFile(root + "damaged.txt", false));
    EXPECT_EQ(data.name.str(), "damaged");
    EXPECT_EQ(data.getNrControls(), 0);
}

// The file's count says how many controls the template has: a control with
// no key of its own is a control with its defaults, at its own index, and
// the next save writes the same count again.
TEST_F(Model, EveryCountedControlIsBuiltAtItsIndexEvenWithoutKeys) {
    // Only controls 0 and 2 have keys here; 1 and 3 to 7 exist through the count alone. Each line
    // gives the kind of value by a letter, then the key with the control's index at its end.
    putText(root + "gaps.txt",
            "KRYPROPS 1\r\ni nrOfControls=8\r\ni type0=2\r\ns contents0=Width\r\n"
            "i type2=3\r\ns contents2=Gap\r\nd topLeftX2=0.5\r\n");
    Kry_DlgDesignerData data;
    data.firstResourceId = 33000;
    data.lastResourceId = 33099;
    ASSERT_TRUE(data.readFromFile(root + "gaps.txt", false));
    ASSERT_EQ(data.getNrControls(), 8);
    EXPECT_EQ(data.getControl(0)->contents.str(), "Width");
    // Index 1 has to hold a default control. If it were skipped, "Gap" would move down to index 1,
    // and the next save would write it as contents1.
    EXPECT_EQ(data.getControl(1)->type, 0);
    EXPECT_TRUE(data.getControl(1)->contents.isEmpty());
    EXPECT_EQ(data.getControl(2)->contents.str(), "Gap");
    EXPECT_EQ(data.getControl(2)->type, 3);
    EXPECT_EQ(data.getControl(2)->topLeftX, 0.5);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(data.getControl(i)->resourceId, 33000 + i) << i;
    EXPECT_EQ(data.append(Kry_DesignerControl()), 33008);

    // The ninth control served only to show the next free id. It goes again so that the saved
    // count can be compared with the eight that were read.
    data.removeControl(8);
    data.writeToFile(root + "gaps.txt");
    Kry_PropertiesList back;
    ASSERT_EQ(back.readFromFile(root + "gaps.txt"), Acad::eOk);
    int count = 0;
    ASSERT_EQ(back.getProperty("nrOfControls", count), Acad::eOk);
    EXPECT_EQ(count, 8);
    Kry_String contents;
    ASSERT_EQ(back.getProperty("contents2", contents), Acad::eOk);
    EXPECT_EQ(contents.str(), "Gap");
}

// Counts up to the limit are built in full; a larger one (or one that
// cannot be a count) refuses the file and leaves the template as it was.
TEST_F(Model, ACountAboveTheLimitRefusesTheFile) {
    // A negative count is read as zero, and the limit itself is still accepted. For the refused
    // rows the expected number is 1, the control that was in the model before the read.
    const struct {
        long long count;
        bool read;
        int controls;
    } cases[] = {
        {-3, true, 0},
        {0, true, 0},
        {kMaxTemplateControls, true, kMaxTemplateControls},
        {kMaxTemplateControls + 1, false, 1},
        {2000000000, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        putText(root + "counted.txt", "KRYPROPS 1\r\ni nrOfControls=" + std::to_string(c.count) +
                                          "\r\ni type0=2\r\ns contents0=Width\r\n");
        Kry_DlgDesignerData data;
        data.name = "before";
        Kry_DesignerControl kept;
        kept.contents = "Kept";
        data.append(kept);
        if (c.read) {
            EXPECT_TRUE(data.readFromFile(root + "counted.txt", false));
        } else {
            // Refused before anything is built for the count: a handful of
            // small allocations, never one per counted control.
            bool read = true, exceeded = false;
            {
                // The budget lives in a block of its own, so that the test's checks and their
                // messages are not counted against it. An allocation failure caught here leaves
                // read at true, and the check for a refusal below then fails too.
                test_support::AllocationBudget budget(2000, 1u << 20);
                try {
                    read = data.readFromFile(root + "counted.txt", false);
                } catch (const std::bad_alloc&) {
                }
                // This is asked while the budget is still in force; the object ends with the
                // block.
                exceeded = budget.exceeded();
            }
            EXPECT_FALSE(exceeded) << "the read allocated more than 2000 times or more than 1 MiB at once";
            EXPECT_FALSE(read);
        }
        EXPECT_EQ(data.name.str(), c.read ? "counted" : "before");
        ASSERT_EQ(data.getNrControls(), c.controls);
        // The rows for -3 and 0 leave no control, so there is no index 0 to look at.
        if (c.controls > 0) {
            EXPECT_EQ(data.getControl(0)->contents.str(), c.read ? "Width" : "Kept");
        }
    }
}

TEST_F(Model, PictureBesideTheTemplateIsLoadedWithWhiteTransparent) {
    putTemplate(root + "A.txt", {{2, 0.1, 0.1, 0.2, 0.2, "x", ""}});
    putPicture(root + "A.bmp", 60, 40);
    putTemplate(root + "B.txt", {{2, 0.1, 0.1, 0.2, 0.2, "y", ""}});
    Kry_DlgDesignerData data;
    ASSERT_TRUE(data.readFromFile(root + "A.txt", true));
    EXPECT_EQ(data.imageWidth, 60);
    EXPECT_EQ(data.imageHeight, 40);
    // The test picture is red at its top left corner and white at the opposite one; (59, 39) is
    // the last pixel of a 60 x 40 picture.
    EXPECT_TRUE(data.pictureMask.isOpaque(0, 0)) << "the red block";
    EXPECT_FALSE(data.pictureMask.isOpaque(59, 39)) << "white is transparent";
    EXPECT_EQ(data.picture.pixel(59, 39).rgb(), 0x000000u) << "blacked out under the mask";
    EXPECT_EQ(data.picture.pixel(0, 0).rgb(), 0xC00000u);

    // B has no picture: A's picture and size stay.
    ASSERT_TRUE(data.readFromFile(root + "B.txt", true));
    EXPECT_EQ(data.imageWidth, 60);
    EXPECT_EQ(data.imageHeight, 40);
    EXPECT_FALSE(data.picture.isNull());
}

TEST_F(Model, APictureThatCannotBeLoadedLeavesNone) {
    putTemplate(root + "A.txt", {});
    putPicture(root + "A.bmp", 60, 40);
    putTemplate(root + "broken.txt", {{2, 0.1, 0.1, 0.2, 0.2, "x", ""}});
    // The text starts with "BM", as a bitmap file does, so a look at the first two bytes is not
    // enough to find it broken.
    putText(root + "broken.bmp", "BM this is no bitmap at all");
    Kry_DlgDesignerData data;
    // A good picture is loaded first. The zero size below then shows that the broken one cleared
    // it, whereas a template with no picture file at all keeps the earlier one.
    ASSERT_TRUE(data.readFromFile(root + "A.txt", true));
    ASSERT_TRUE(data.readFromFile(root + "broken.txt", true));
    EXPECT_EQ(data.imageWidth, 0);
    EXPECT_EQ(data.imageHeight, 0);
    EXPECT_TRUE(data.picture.isNull());
    EXPECT_EQ(data.getNrControls(), 1) << "the controls are read all the same";
}

TEST_F(Model, SavingUnderANewNameCarriesThePictureAlong) {
    putTemplate(root + "orig.txt", {{2, 0.1, 0.1, 0.2, 0.2, "x", ""}});
    putPicture(root + "orig.bmp", 30, 20);
    Kry_DlgDesignerData data;
    ASSERT_TRUE(data.readFromFile(root + "orig.txt", true));
    // The save is given only the new path. The picture it copies is the one beside the template
    // that was read before, and it goes to the new folder under the new name.
    data.writeToFile(root + "copies\\second.txt");
    EXPECT_EQ(data.name.str(), "copies\\second");
    EXPECT_EQ(slurp(root + "copies\\second.bmp"), slurp(root + "orig.bmp"));
    ASSERT_TRUE(exists(root + "copies\\second.txt"));
}

TEST_F(Model, LookUpsByContentsTypeAndId) {
    Kry_DlgDesignerData data;
    data.firstResourceId = 100;
    data.lastResourceId = 199;
    // Returns the id that append gave. With the range starting at 100 the five controls get 100 to
    // 104, so id and index differ by 100 in the checks below.
    auto add = [&](int type, const char* contents) {
        Kry_DesignerControl c;
        c.type = type;
        c.contents = contents;
        return data.append(c);
    };
    add(0, "Length");
    int bolt = add(4, "P1");
    add(2, "Length");
    add(3, "Width");
    add(2, "Height");
    int index = -1;
    // "Length" stands at index 0 as type 0 and at index 2 as type 2. The search ignores case and
    // passes over the first. It accepts types 2 and 3, but not type 4, as the look-up of "P1"
    // shows.
    ASSERT_TRUE(data.findEditCtrlWithContents("LENGTH", index));
    EXPECT_EQ(index, 2) << "a label of the same name is no edit";
    ASSERT_TRUE(data.findEditCtrlWithContents("width", index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(data.findEditCtrlWithContents("P1", index));
    EXPECT_TRUE(data.isTypeBoltCount(bolt));
    EXPECT_FALSE(data.isTypeBoltCount(100));
    Kry_ControlType t = -1;
    ASSERT_TRUE(data.getDynControlType(103, t));
    EXPECT_EQ(t, 3);
    EXPECT_FALSE(data.getDynControlType(555, t));
    // The old entry shows that the list is emptied first. Only type 2 counts here: the label
    // "Length" and the type-3 "Width" are left out, although the search above finds "width".
    Kry_StringArray names{"stale"};
    data.getAllCtrlNames(names);
    EXPECT_EQ(names, (Kry_StringArray{"Length", "Height"}));
    // The valid indexes are 0 to 4; one past the end and a negative one both answer null.
    EXPECT_EQ(data.getControl(5), nullptr);
    EXPECT_EQ(data.getControlWrite(-1), nullptr);
}

// Tab order. Tops 10, 12, 40, bottoms 30, 35, 60 and lefts 200, 50, 10 give
// 2, 1, 3: the first two form one row, ordered by left edge. A read-only
// control, a label and a group box get none.
TEST_F(Model, TabOrderReadsRowsTopToBottomAndEachRowLeftToRight) {
    Kry_DlgDesignerData data;
    // Tops and bottoms are given in hundredths and lefts in thousandths, which keeps the numbers
    // below readable. No picture is loaded, so the order comes from the stored factors alone.
    auto add = [&](int type, double top, double bottom, double left, bool readOnly = false) {
        Kry_DesignerControl c;
        c.type = type;
        c.topLeftY = top / 100;
        c.bottomRightY = bottom / 100;
        c.topLeftX = left / 1000;
        c.bottomRightX = (left + 20) / 1000;
        c.readOnly = readOnly;
        data.append(c);
    };
    // Control 1 starts at 12, before control 0 ends at 30, so they share a row and left edge 50
    // goes before 200. Control 2 starts at 40, below both, and comes last although its left edge
    // is the smallest.
    add(2, 10, 30, 200);
    add(2, 12, 35, 50);
    add(2, 40, 60, 10);
    // The three controls without an order lie at the very top left, where they would come first if
    // they were counted. The group box also reaches from 0 to 90 and would join all the rows into
    // one.
    add(2, 0, 5, 0, true);
    add(1, 0, 90, 0);
    add(0, 0, 5, 0);
    data.sortAllControls();
    const int expected[] = {2, 1, 3, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(data.getControl(i)->tabOrder, expected[i]) << "control " << i;
}

TEST_F(Model, PixelAccessorsKeepTheLeftEdgeForWidthAndTheBottomEdgeForHeight) {
    Kry_DlgDesignerData data;
    data.imageWidth = 600;
    data.imageHeight = 400;
    Kry_DesignerControl c;
    // The control does not belong to the model; the model only lends its picture size. 120 / 600
    // gives 0.2 and 98 / 400 gives 0.245.
    data.setTopLeftX(c, 120);
    data.setTopLeftY(c, 80);
    data.setBottomRightX(c, 150);
    data.setBottomRightY(c, 98);
    EXPECT_DOUBLE_EQ(c.topLeftX, 0.2);
    EXPECT_DOUBLE_EQ(c.bottomRightY, 0.245);
    // The left edge stays at 120 and the right one moves to 120 + 60 = 180.
    data.setWidth(c, 60);
    EXPECT_DOUBLE_EQ(data.getTopLeftX(c), 120);
    EXPECT_DOUBLE_EQ(data.getBottomRightX(c), 180);
    // Here the bottom stays at 98 and the top moves to 98 - 40 = 58, the opposite of what the
    // width does with its first edge.
    data.setHeight(c, 40);
    EXPECT_DOUBLE_EQ(data.getBottomRightY(c), 98);
    EXPECT_DOUBLE_EQ(data.getTopLeftY(c), 58);
    EXPECT_DOUBLE_EQ(data.getWidth(c), 60);
    EXPECT_DOUBLE_EQ(data.getHeight(c), 40);
}

TEST_F(Model, WithoutAPicturePixelsConvertToZeroNotToInfinity) {
    Kry_DlgDesignerData data;
    Kry_DesignerControl c;
    // The edge starts at 0.5, so the 0 found afterwards was really written by setWidth and is not
    // the default.
    c.bottomRightX = 0.5;
    data.setWidth(c, 30);
    EXPECT_EQ(c.bottomRightX, 0.0);
    EXPECT_EQ(data.pixelsToFactor(false, 18), 0.0);
    EXPECT_EQ(data.factorToPixels(true, 0.7), 0.0);
}

TEST_F(Model, CopyingATemplateCarriesNothingOver) {
    putTemplate(root + "A.txt", {{2, 0.1, 0.1, 0.2, 0.2, "x", ""}});
    Kry_DlgDesignerData source;
    ASSERT_TRUE(source.readFromFile(root + "A.txt", false));
    // Neither way of copying takes over a template: the constructor gives an empty one, and
    // assignment leaves the target's own name and controls. Code that needs the contents again has
    // to read the file.
    Kry_DlgDesignerData copy(source);
    EXPECT_EQ(copy.getNrControls(), 0);
    EXPECT_TRUE(copy.name.isEmpty());
    Kry_DlgDesignerData target;
    target.name = "mine";
    // Two controls against the single one of the source, so the count shows whose controls the
    // target holds after the assignment.
    target.append(Kry_DesignerControl());
    target.append(Kry_DesignerControl());
    target = source;
    EXPECT_EQ(target.name.str(), "mine");
    EXPECT_EQ(target.getNrControls(), 2);
}

TEST_F(Model, ModuleImagesListEveryTemplateBelowTheRoot) {
    putTemplate(root + "Beam.txt", {});
    putTemplate(root + "Plates\\Base.txt", {});
    putTemplate(root + "Plates\\Deep\\Stiffener.txt", {});
    putText(root + "Plates\\Base.bmp", "not a template");
    // This template lies one folder above the root and must not be listed, nor must the picture
    // that stands beside Base.
    putTemplate("C:\\lib\\Dialog Templates\\elsewhere.txt", {});
    Kry_StringArray names{"stale"};
    getModuleImages(names);
    EXPECT_EQ(names, (Kry_StringArray{"Beam", "Plates\\Base", "Plates\\Deep\\Stiffener"}));
}

TEST_F(Model, ImageDlgCtrlNamesAreTheTypeTwoNamesOfOneFile) {
    putTemplate(root + "names.txt", {{0, 0, 0, 0, 0, "Label", ""}, {2, 0, 0, 0, 0, "Length", ""},
                                     {3, 0, 0, 0, 0, "Grade", ""}, {2, 0, 0, 0, 0, "Width", ""}});
    putText(root + "names.bmp", "broken picture, never read");
    Kry_StringArray names;
    GetImageDlgCtrlNames(root + "names.txt", names);
    EXPECT_EQ(names, (Kry_StringArray{"Length", "Width"}));
    // A missing file empties the list here, while getComboItemsFromFile leaves its list as it was;
    // callers cannot treat the two alike.
    GetImageDlgCtrlNames(root + "missing.txt", names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(Model, ComboItemsComeFromTheFileNamedBySecondText) {
    putText("C:\\lib\\grades.txt", "S235\r\nS355\r\n");
    Kry_DesignerControl c;
    c.secondText = "C:\\lib\\grades.txt";
    // The entry "kept" disappears with the first successful read: the lines of the file replace
    // the list and are not added to it.
    Kry_StringArray items{"kept"};
    c.getComboItemsFromFile(items);
    EXPECT_EQ(items, (Kry_StringArray{"S235", "S355"}));
    c.secondText = "C:\\lib\\none.txt";
    c.getComboItemsFromFile(items);
    EXPECT_EQ(items, (Kry_StringArray{"S235", "S355"})) << "left as it was";
}

}  // namespace
