// The section library editor through its launcher StartDlgEditLibSections,
// driven on resource 209 and its pages 8138, 8139 and 8716 against a copy
// of the sample library's profile tables and section pictures.
#include "library_fixture.h"

#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_files.h"
#include "keldra/widgets/combos.h"
#include "tabix/grid/dlg_edit_headers.h"
#include "tabix/grid/dlg_input_text.h"
#include "tabix/library/dlg_edit_section_lib.h"
#include "tabix/library/section_pictures.h"
#include "tabix/library/section_shapes.h"
#include "tests/support/failing_write.h"
#include "tests/support/tidy_layout.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

namespace {

using ui::testing::Driver;
using D = DlgEditSectionLib;
using Groups = SectionGroupsPage;
using Types = SectionTypesPage;
using Tables = SectionTablesPage;

// Expected texts are looked up by number, so the tests compare with the program's own wording
// instead of repeating it. The std::string result can be joined with + to build a whole message.
std::string text(int n) { return dialString(n).str(); }

// Each test starts from two groups and two types in `data` plus the profile tables on disk. A test
// queues `answers`, calls run(), and then looks at `data`, at the files and at `boxes`. Groups and
// types live in `data`, while tables are files, so the two kinds of edit have to be checked in
// different places.
class SectionLibTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        const std::string source = ARDOVAN_SOURCE_DIR;
        // The copy merges into folders that may exist already: recursive takes the whole tree, and
        // overwrite_existing keeps a file that is there already from stopping the copy with an
        // error.
        const auto copy = std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive;
        std::filesystem::copy(source + "/examples/library/prof", native("lib/prof"), copy);
        std::filesystem::copy(source + "/examples/installation/icons", native("kry/icons"), copy);
        // This one drawing is why the shape list holds one entry more than the built-in shapes.
        // Its content is plain text, so nothing here depends on a readable drawing.
        put("lib/User Sections/Bracket.dwg", "drawing\n");
        // XDG_CONFIG_HOME points here during the test, so settings kept under it, such as a stored
        // dialog size, neither come from nor reach the user's own configuration.
        std::filesystem::create_directories(native("config"));
        ::setenv("XDG_CONFIG_HOME", native("config").c_str(), 1);
        // The four names stand in the order Dutch, English, French, German; \xE4 is a one-byte
        // a-umlaut. The ids 3 and 7 differ from the positions 0 and 1 on purpose of telling them
        // apart: code that mixed up id and index would fail the tests.
        data.groups.append({{"Profielen", "Beams", "Poutres", "Tr\xE4ger"}, true, "ProfSectionI", 3});
        data.groups.append({{"Buizen", "Tubes", "Tubes", "Rohre"}, false, "ProfSectionRectTube", 7});
        // A type finds its group by id and its table by name: groupId 3 is the Beams group, and
        // IPE is the file lib/prof/IPE.pr.
        auto* beams = new SectionType;
        beams->image = "ProfSectionI";
        beams->groupId = 3;
        beams->tableName = "IPE";
        beams->langs = Kry_StringArray{"IPE", "IPE", "IPE", "IPE"};
        data.types.append(beams);
        // The second type differs from the first in each respect the pages show: it is disabled,
        // belongs to group 7 and names another table and picture.
        auto* tubes = new SectionType;
        tubes->enabled = false;
        tubes->image = "ProfSectionRectTube";
        tubes->groupId = 7;
        tubes->tableName = "RHS";
        tubes->langs = Kry_StringArray{"Koker", "Rectangular tube", "Tube", "Rohr"};
        data.types.append(tubes);
    }
    void TearDown() override {
        // The desktop is reached through a global function and outlives the test object, so it is
        // reset here to give the next test a fresh one.
        ui::desktop().reset();
        ::unsetenv("XDG_CONFIG_HOME");
        LibraryFixture::TearDown();
    }

    // Runs the launcher with `steps` in the dialog. Message boxes are
    // answered from `answers` (by caption text number) and recorded.
    bool run(const std::function<void(D&)>& steps, const Kry_String& sysName = "") {
        // Without this flag a launcher that never opened its dialog would skip `steps`, and with
        // them the checks inside, and the test could still pass.
        bool opened = false;
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
            opened = true;
            // The cast holds because this handler is registered for the template id of D alone.
            steps(static_cast<D&>(w));
            // A dialog the steps left open ends with Cancel.
            if (w.isLive() && !static_cast<D&>(w).hasEnded()) static_cast<D&>(w).endDialog(ui::id::cancel);
        });
        // `caption` is captured by value: the handlers run later, from inside the launcher, when
        // the loop variable is gone. A test that brings up a box with another caption has to add
        // its number to this list.
        for (int caption : {784, 787, 790, 792, 1488, 1900})
            driver.onMessageBox(text(caption), [this, caption](const ui::MessageBoxRequest& r) {
                boxes.push_back(text(caption) + "|" + r.text);
                // A box nobody queued an answer for fails the test and is answered with Cancel.
                // The return also keeps front() and pop_front() from running on an empty queue.
                if (answers.empty()) {
                    ADD_FAILURE() << "unexpected box: " << r.text;
                    return int(ui::id::cancel);
                }
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            });
        // The launcher comes back after the dialog has ended, so `steps` has run completely at
        // this point. The result is true when the dialog ended with OK and false when it ended
        // with Cancel.
        const bool ok = StartDlgEditLibSections(data, sysName);
        EXPECT_TRUE(opened);
        // A leftover answer means that a box the test expected did not appear. Together with the
        // failure for an unexpected box, this ties the number of boxes to the number of answers.
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left";
        return ok;
    }

    template <class T>
    static T& in(ui::Window& root, int id) {
        T* c = Driver::findAs<T>(root, id);
        if (!c) ADD_FAILURE() << "no control " << id;
        return *c;
    }
    // A control that is not found counts as disabled, so a false result alone does not show that
    // the control exists.
    static bool enabled(ui::Window& root, int id) { return Driver::find(root, id) && Driver::find(root, id)->isEnabled(); }
    static std::vector<std::string> entries(ui::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.count(); ++i) out.push_back(c.itemText(i));
        return out;
    }
    // No selection gives an empty string, the same as a selected entry without text.
    static std::string selected(ui::ComboBox& c) { return c.curSel() >= 0 ? c.itemText(c.curSel()) : ""; }
    // Grid columns and rows count from 1, but the result counts from 0: column(grid, 7)[0] is the
    // cell in column 7, row 1. The texts are turned into std::string so they compare directly with
    // literals.
    static std::vector<std::string> column(Kry_Spread& grid, int col) {
        Kry_StringArray texts;
        grid.getColumnTexts(col, texts, 3);
        std::vector<std::string> out;
        for (const auto& t : texts) out.push_back(t.str());
        return out;
    }
    // The cell may lie outside the grid's view: it is made the active cell
    // as the arrow keys would, then typed into.
    void typeIntoCell(Kry_Spread& grid, int col, int row, const std::string& value) {
        ASSERT_TRUE(driver.click(grid));
        ASSERT_TRUE(grid.ssSetActiveCell(col, row));
        ASSERT_TRUE(driver.type(value));
        // Enter finishes the cell's edit; the checks and the saves that follow rely on the value
        // being in the grid by then.
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    }
    // Index 0 is the groups page, 1 the types page and 2 the tables page.
    void chooseTab(D& d, int index) { ASSERT_TRUE(driver.choose(*d.tabs(), index)); }
    // The rename dialog answers with `name` (Cancel when empty).
    void renameTo(const std::string& name) {
        // This only registers a handler, so it has to be called before the step that opens the
        // rename dialog. `name` is copied into the handler because the caller's string may be a
        // temporary.
        driver.onDialog(DlgInputText::templateId, [this, name](ui::Window& w) {
            // The cast to void drops the result of click, since the handler itself returns
            // nothing.
            if (name.empty()) return void(driver.click(w, ui::id::cancel));
            in<ui::Edit>(w, DlgInputText::editId).setText(name);
            driver.click(w, ui::id::ok);
        });
    }
    static void render(ui::Window& w, const std::string& name) { test_support::savePicture(w, name); }
    static void expectTidy(ui::Window& page, const std::string& name) { test_support::expectTidyControls(page, name); }

    // The file comes back as it is on disk, line ends included, so comparing two results also
    // notices a changed line end or a missing last line.
    std::string tableFile(const std::string& name) const { return slurp("lib/prof/" + name + ".pr"); }

    // The launcher gets this object itself and not a copy, so edits accepted with OK can be read
    // from it after run().
    DlgEditLibData data;
    Driver driver;
    // One answer is taken from the front for each box, so they are queued in the order in which
    // the boxes will appear.
    std::deque<int> answers;
    // Each entry is the caption, a bar and the box's text. run() does not empty the list, so a
    // test that runs the dialog several times clears it in between.
    std::vector<std::string> boxes;
};

// ---------------------------------------------------------------------------
// Opening, pages and size
// ---------------------------------------------------------------------------

TEST_F(SectionLibTest, OpensOnThePreselectedProfileAndShowsEachPageWithItsData) {
    const bool ok = run(
        [&](D& d) {
            EXPECT_EQ(d.text(), text(754));
            // The table list comes from the files in lib/prof, and the types page has it filled
            // already while the tables page is the one in front.
            EXPECT_EQ(entries(in<ui::ComboBox>(d.typesPage, Types::kTables)),
                      (std::vector<std::string>{"Bracket", "HEA", "IPE", "L", "RHS"}));
            // The tables page: the named table, its rows, its shape and the row.
            ui::TabControl& tabs = *d.tabs();
            ASSERT_EQ(tabs.count(), 3);
            EXPECT_EQ(tabs.itemText(0), text(755));
            EXPECT_EQ(tabs.curSel(), 2);
            EXPECT_TRUE(d.tablesPage.isVisible());
            EXPECT_FALSE(d.groupsPage.isVisible());
            EXPECT_EQ(selected(in<ui::ComboBox>(d.tablesPage, Tables::kTables)), "RHS");
            Kry_Spread& grid = d.tablesPage.grid;
            EXPECT_EQ(grid.rowCount(), 50);
            // Six fixed columns (SysName, I/O and four languages) come before the values. The RHS
            // rows have four values, such as 40;20;2;4, which makes 10 columns with the first
            // value in column 7.
            EXPECT_EQ(grid.colCount(), 10);
            EXPECT_EQ(grid.currentRow(), 2);
            EXPECT_EQ(selected(in<ui::ComboBox>(d.tablesPage, Tables::kShapes)), "<" + text(728) + ">");
            auto& shapes = in<ui::ComboBox>(d.tablesPage, Tables::kShapes);
            // Built-in shapes come first and the drawings from User Sections after them. With one
            // drawing, its index equals kBuiltInShapeCount.
            ASSERT_EQ(shapes.count(), kBuiltInShapeCount + 1);
            EXPECT_EQ(shapes.itemText(kBuiltInShapeCount), "Bracket.dwg");
            expectTidy(d.tablesPage, "tables page");
            render(d, "section_lib_tables");

            // The groups page: names with their checks, the first group.
            chooseTab(d, 0);
            EXPECT_TRUE(d.groupsPage.isVisible());
            EXPECT_FALSE(d.tablesPage.isVisible());
            auto& groups = in<CCheckComboBox>(d.groupsPage, Groups::kGroups);
            EXPECT_EQ(entries(groups), (std::vector<std::string>{"Beams", "Tubes"}));
            // The check in front of a name mirrors the group's enabled flag: Beams is enabled in
            // the fixture and Tubes is not.
            EXPECT_TRUE(groups.GetCheck(0));
            EXPECT_FALSE(groups.GetCheck(1));
            EXPECT_EQ(selected(in<ui::ComboBox>(d.groupsPage, Groups::kPictures)), "ProfSectionI");
            EXPECT_EQ(column(d.groupsPage.grid, 1), (std::vector<std::string>{"Profielen", "Beams", "Poutres", "Tr\xE4ger"}));
            Kry_StringArray rowTitles;
            // The row titles sit in the header column and are read like any other column. Their
            // order is the order of the four names in a group or type, so row 2 is the English
            // name.
            d.groupsPage.grid.getColumnTexts(Kry_Spread::kHeader, rowTitles, 3);
            EXPECT_EQ(rowTitles, (Kry_StringArray{"Dutch", "English", "French", "German"}));
            expectTidy(d.groupsPage, "groups page");
            render(d, "section_lib_groups");

            // The types page: its group and table chosen by the type.
            chooseTab(d, 1);
            EXPECT_EQ(entries(in<CCheckComboBox>(d.typesPage, Types::kTypes)),
                      (std::vector<std::string>{"IPE", "Rectangular tube"}));
            // The page starts on the first type although the dialog was opened on an RHS profile.
            // Its groupId 3 is looked up to give Beams, and its table name gives IPE.
            EXPECT_EQ(selected(in<ui::ComboBox>(d.typesPage, Types::kGroups)), "Beams");
            EXPECT_EQ(selected(in<ui::ComboBox>(d.typesPage, Types::kTables)), "IPE");
            EXPECT_EQ(selected(in<ui::ComboBox>(d.typesPage, Types::kPictures)), "ProfSectionI");
            expectTidy(d.typesPage, "types page");
            render(d, "section_lib_types");
        },
        "RHS-40x20x3");
    // The steps press neither OK nor Cancel, so run() ended the dialog with Cancel.
    EXPECT_FALSE(ok);
}

TEST_F(SectionLibTest, OpensAtTheDefaultSizeStoresItsSizeAndCannotShrinkBelowTheTemplate) {
    int templateWidth = 0, templateHeight = 0;
    run([&](D& d) {
        // Without a system name the groups page comes first.
        EXPECT_EQ(d.tabs()->curSel(), 0);
        EXPECT_EQ(d.rect().width(), D::kDefaultWidth);
        EXPECT_EQ(d.rect().height(), D::kDefaultHeight);
        // The smallest size the user can drag to must equal the template's size, below which the
        // controls would no longer fit as laid out.
        getDlgSize(&d, templateWidth, templateHeight, false);
        EXPECT_EQ(d.minMaxInfo().minTrackSize, (ui::Size{templateWidth, templateHeight}));
        ASSERT_TRUE(driver.resize(d, {700, 520}));
        // The pages follow the tab control; the table grid fills its page.
        const ui::Rect page = d.tablesPage.rect();
        EXPECT_GT(page.width(), 600);
        EXPECT_GT(d.tablesPage.grid.rect().bottom, page.height() - 20);
        // Ending with Cancel is deliberate: the size is remembered even when the edits are
        // dropped.
        d.endDialog(ui::id::cancel);
    });
    const DlgSizeStore store = readDlgSizeStore();
    auto stored = store.sizes.find(D::kSizeKey);
    ASSERT_NE(stored, store.sizes.end());
    EXPECT_EQ(stored->second.width(), 700);
    // The second run opens a new dialog, so the width of 700 can come only from the stored size.
    run([&](D& d) { EXPECT_EQ(d.rect().width(), 700); });
}

TEST_F(SectionLibTest, APreselectedRowFarDownIsScrolledIntoView) {
    run([&](D& d) {
        Kry_Spread& grid = d.tablesPage.grid;
        EXPECT_EQ(grid.currentRow(), 43);
        // A cell outside the visible part has an empty rectangle, so being the current row is not
        // enough: the grid must have scrolled down to row 43.
        EXPECT_FALSE(grid.cellRect(1, 43).isEmpty());
    }, "RHS-100x100x6");
}

TEST_F(SectionLibTest, AProfileOfAMissingTableSelectsTheFirstTableAndNoRow) {
    run(
        [&](D& d) {
            // The sample library has no HEB table, so the part before the dash matches nothing and
            // the first entry of the list is taken.
            EXPECT_EQ(selected(in<ui::ComboBox>(d.tablesPage, Tables::kTables)), "Bracket");
            EXPECT_EQ(d.tablesPage.grid.rowCount(), 6);
            // Falling back to another table must not count as an edit, or leaving the page would
            // bring up the save question.
            EXPECT_EQ(d.tablesPage.grid.ssGetBool(30), false);
            // The shape comes from the table's own first line, which for Bracket is the name of a
            // drawing and not a number.
            EXPECT_EQ(selected(in<ui::ComboBox>(d.tablesPage, Tables::kShapes)), "Bracket.dwg");
        },
        "HEB-HEB200");
}

// ---------------------------------------------------------------------------
// Groups and types
// ---------------------------------------------------------------------------

TEST_F(SectionLibTest, GroupEditsNewAndDeleteReachTheDataOnOkOnly) {
    // Kept for comparison after the cancelled run, because the launcher works on `data` itself.
    const DlgEditLibData before = data;
    // Cancel: nothing of the edits.
    run([&](D& d) {
        ASSERT_TRUE(driver.click(d.groupsPage, Groups::kNew));
        driver.click(d, ui::id::cancel);
    });
    EXPECT_EQ(data.groups, before.groups);

    const bool ok = run([&](D& d) {
        SectionGroupsPage& page = d.groupsPage;
        // The second group: enable it, another picture and an English name.
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(page, Groups::kGroups), 1));
        // A disabled group locks its picture list, so the group has to be enabled before another
        // picture can be chosen.
        EXPECT_FALSE(enabled(page, Groups::kPictures));
        ASSERT_TRUE(driver.click(page, Groups::kEnabled));
        EXPECT_TRUE(enabled(page, Groups::kPictures));
        EXPECT_TRUE(in<CCheckComboBox>(page, Groups::kGroups).GetCheck(1));
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(page, Groups::kPictures), "ProfSectionRoundTube"));
        // Row 2 is the English name, which is also the one the lists show, so the group's entry in
        // the list changes with this cell.
        typeIntoCell(page.grid, 1, 2, "Hollow sections");
        // A new group, then the first group deleted.
        ASSERT_TRUE(driver.click(page, Groups::kNew));
        EXPECT_EQ(selected(in<ui::ComboBox>(page, Groups::kGroups)), "New group");
        // New leaves the new group selected. Going back to entry 0 first makes Delete hit Beams
        // and not the group just made.
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(page, Groups::kGroups), 0));
        ASSERT_TRUE(driver.click(page, Groups::kDelete));
        EXPECT_EQ(entries(in<ui::ComboBox>(page, Groups::kGroups)),
                  (std::vector<std::string>{"Hollow sections", "New group"}));
        // Index 0 is now the former second group: after a deletion the page moves to a remaining
        // entry instead of pointing past the list or at nothing.
        EXPECT_EQ(page.current, 0);
        driver.click(d, ui::id::ok);
    });
    ASSERT_TRUE(ok);
    ASSERT_EQ(data.groups.length(), 2);
    EXPECT_TRUE(data.groups.getEnabled(0));
    EXPECT_EQ(data.groups.getImage(0), "ProfSectionRoundTube");
    EXPECT_EQ(data.groups.getLangs(0), (Kry_StringArray{"Buizen", "Hollow sections", "Tubes", "Rohre"}));
    // The id stays 7 although the group moved from position 1 to 0, so types that refer to it
    // still find it.
    EXPECT_EQ(data.groups.getId(0), 7);
    // The new group's id is one above the 7 that was already in use, so no two groups share an id.
    EXPECT_EQ(data.groups.getId(1), 8);
    EXPECT_EQ(data.groups.getName(1), "New group");
}

TEST_F(SectionLibTest, WithoutGroupsOrTablesNewStaysUsableAndOldPicturesAndTablesSurviveViewing) {
    // The types keep their group ids 3 and 7, which now refer to no group.
    data.groups.groups.clear();
    // A type whose picture and table no list offers.
    data.types[0].image = "Gone";
    data.types[0].tableName = "Archived";
    std::filesystem::remove_all(native("lib/prof"));
    const bool ok = run([&](D& d) {
        SectionGroupsPage& groups = d.groupsPage;
        // The value -1 stands for no current group; the controls that edit a group are locked in
        // that state, but New and the list are not.
        EXPECT_EQ(groups.current, -1);
        EXPECT_TRUE(enabled(groups, Groups::kNew));
        EXPECT_TRUE(enabled(groups, Groups::kGroups));
        EXPECT_FALSE(enabled(groups, Groups::kDelete));
        EXPECT_FALSE(enabled(groups, Groups::kEnabled));
        render(d, "section_lib_groups_empty");
        ASSERT_TRUE(driver.click(groups, Groups::kNew));
        EXPECT_EQ(groups.current, 0);
        EXPECT_TRUE(enabled(groups, Groups::kDelete));

        chooseTab(d, 2);
        SectionTablesPage& tables = d.tablesPage;
        EXPECT_EQ(tables.current, -1);
        EXPECT_TRUE(enabled(tables, Tables::kNew));
        // These all act on a current table, and there is none. New is the way out of the empty
        // state and must stay usable.
        for (int id : {Tables::kDelete, Tables::kRename, Tables::kEditHeaders, Tables::kShapes, Tables::kInsertRow})
            EXPECT_FALSE(enabled(tables, id)) << id;

        // Viewing the type (and its group list with the new group) keeps
        // what the lists do not offer.
        chooseTab(d, 1);
        // Archived is not in the list, so nothing is selected. The page must not take this empty
        // selection for a choice and store it on OK.
        EXPECT_EQ(selected(in<ui::ComboBox>(d.typesPage, Types::kTables)), "");
        EXPECT_EQ(entries(in<ui::ComboBox>(d.typesPage, Types::kGroups)), (std::vector<std::string>{"New group"}));
        driver.click(d, ui::id::ok);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(data.types[0].image, "Gone");
    EXPECT_EQ(data.types[0].tableName, "Archived");
    // The type's group (id 3) is gone: it belongs to none now.
    EXPECT_EQ(data.types[0].groupId, -1);
    EXPECT_EQ(data.groups.length(), 1);
}

TEST_F(SectionLibTest, TypeEditsAndNewTypesReachTheData) {
    const bool ok = run([&](D& d) {
        chooseTab(d, 1);
        SectionTypesPage& page = d.typesPage;
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(page, Types::kGroups), "Tubes"));
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(page, Types::kTables), "HEA"));
        // The cell belongs to the type and not to its table, so the text ends up in the type's
        // names and is what getName() returns afterwards.
        typeIntoCell(page.grid, 1, 2, "Wide beams");
        ASSERT_TRUE(driver.click(page, Types::kNew));
        // Each language has its own standard name, except that the German row carries the English
        // text.
        EXPECT_EQ(column(page.grid, 1), (std::vector<std::string>{"Nieuw type", "New type", "Nouveau type", "New type"}));
        // A new type belongs to no group until one is chosen.
        EXPECT_EQ(selected(in<ui::ComboBox>(page, Types::kGroups)), "");
        // Groups changed meanwhile show in the type's group list.
        chooseTab(d, 0);
        typeIntoCell(d.groupsPage.grid, 1, 2, "Rolled beams");
        chooseTab(d, 1);
        EXPECT_EQ(entries(in<ui::ComboBox>(page, Types::kGroups)), (std::vector<std::string>{"Rolled beams", "Tubes"}));
        // The list shows names, but the type stores the id behind the name: this choice gives
        // groupId 3, and the group's new name does not matter to it.
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(page, Types::kGroups), "Rolled beams"));
        driver.click(d, ui::id::ok);
    });
    ASSERT_TRUE(ok);
    ASSERT_EQ(data.types.length(), 3);
    EXPECT_EQ(data.types[0].groupId, 7);
    EXPECT_EQ(data.types[0].tableName, "HEA");
    EXPECT_EQ(data.types[0].getName(), "Wide beams");
    EXPECT_EQ(data.types[2].groupId, 3);
    EXPECT_EQ(data.types[2].langs, (Kry_StringArray{"Nieuw type", "New type", "Nouveau type", "New type"}));
    EXPECT_EQ(data.groups.getName(0), "Rolled beams");
}

// ---------------------------------------------------------------------------
// Tables: saving, the save question, new and delete
// ---------------------------------------------------------------------------

TEST_F(SectionLibTest, LeavingAModifiedTableAsksAndSavesItWhole) {
    // Both files are read before any run, so each answer is compared with the untouched bytes.
    const std::string rhs = tableFile("RHS"), hea = tableFile("HEA");
    // Each row: the answer to the save question, whether the table list
    // moves on, and whether the file gets the edit.
    struct Case {
        int answer;
        bool moves;
        bool saved;
    };
    for (const Case c : {Case{ui::id::cancel, false, false}, Case{ui::id::no, true, false}, Case{ui::id::yes, true, true}}) {
        SCOPED_TRACE(c.answer);
        // Each round starts from the original file, so a save made by one answer cannot show up in
        // the next.
        put("lib/prof/RHS.pr", rhs);
        answers = {c.answer};
        run(
            [&](D& d) {
                SectionTablesPage& page = d.tablesPage;
                // Column 7 is the first value column, so this changes the 40 of the row 40x20x2 to
                // 41.
                typeIntoCell(page.grid, 7, 1, "41");
                // The flag is false on a freshly shown table and true once a cell was edited; the
                // save question depends on the table having been changed.
                ASSERT_TRUE(page.grid.ssGetBool(30));
                // The choice itself works for all three answers. After Cancel the page sets the
                // list back to RHS, which the next check sees.
                ASSERT_TRUE(driver.choose(in<ui::ComboBox>(page, Tables::kTables), "HEA"));
                EXPECT_EQ(selected(in<ui::ComboBox>(page, Tables::kTables)), c.moves ? "HEA" : "RHS");
                // The grid has to agree with the list: HEA has 24 rows and RHS has 50, so a list
                // that moved without its rows, or the reverse, is noticed.
                EXPECT_EQ(page.grid.rowCount(), c.moves ? 24 : 50);
            },
            "RHS-40x20x2");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], text(784) + "|" + text(785) + " <RHS> " + text(786));
        boxes.clear();
        std::string expected = rhs;
        // The searched text is 10 characters long and its first match is row 1. Everything else in
        // the expected file stays as it was, so a save that reorders or reformats other rows
        // fails.
        if (c.saved) expected.replace(expected.find(";40;20;2;4"), 10, ";41;20;2;4");
        EXPECT_EQ(tableFile("RHS"), expected);
        EXPECT_EQ(tableFile("HEA"), hea);
    }
}

TEST_F(SectionLibTest, ANewTableIsAskedForFirstAndSavedWithItsStandardColumns) {
    // New leaves the current table, so it asks about unsaved changes first. Cancel stops it before
    // a table is added, and the list keeps its 5 entries.
    answers = {ui::id::cancel};
    run(
        [&](D& d) {
            typeIntoCell(d.tablesPage.grid, 8, 1, "21");
            ASSERT_TRUE(driver.click(d.tablesPage, Tables::kNew));
            EXPECT_EQ(entries(in<ui::ComboBox>(d.tablesPage, Tables::kTables)).size(), 5u);
        },
        "RHS-40x20x2");

    boxes.clear();
    // The one question comes on OK. New itself asks nothing this time because the table shown
    // before it was not edited.
    answers = {ui::id::yes};
    const bool ok = run([&](D& d) {
        chooseTab(d, 2);
        SectionTablesPage& page = d.tablesPage;
        ASSERT_TRUE(driver.click(page, Tables::kNew));
        EXPECT_EQ(selected(in<ui::ComboBox>(page, Tables::kTables)), "New table");
        EXPECT_EQ(page.grid.rowCount(), 1);
        // A new table counts as changed from the start, so it is offered for saving even if
        // nothing is typed.
        EXPECT_TRUE(page.grid.ssGetBool(30));
        typeIntoCell(page.grid, 1, 1, "P10");
        // Shape 8 has two dimensions, so the saved table has the six fixed columns and two value
        // columns.
        ASSERT_TRUE(driver.choose(in<ui::ComboBox>(page, Tables::kShapes), shapeListText("8").str()));
        render(d, "section_lib_new_table");
        driver.click(d, ui::id::ok);
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(boxes.size(), 1u);
    // The file has the shape on its first line, the column titles on the second and then the rows.
    // The row reads P10, 1 for I/O, four empty names and 0 for both values, which is 8 fields for
    // 8 titles.
    EXPECT_EQ(tableFile("New table"),
              "8\r\nSysName;I/O;Dutch;English;French;German;" + text(737) + ";" + text(744) +
                  "\r\nP10;1;;;;;0;0\r\n");
}

TEST_F(SectionLibTest, DeletingATableRemovesItsFileOnlyWhenConfirmed) {
    const std::string l = tableFile("L");
    answers = {ui::id::no};
    // The row after the dash only selects the table here; Delete acts on the table as a whole.
    run([&](D& d) { ASSERT_TRUE(driver.click(d.tablesPage, Tables::kDelete)); }, "L-20x3");
    EXPECT_EQ(tableFile("L"), l);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], text(787) + "|" + text(788) + " <L> " + text(789));

    // Confirmed: the file goes and the first table shows; a table whose file
    // is missing already still leaves the list.
    answers = {ui::id::yes, ui::id::yes};
    run(
        [&](D& d) {
            SectionTablesPage& page = d.tablesPage;
            ASSERT_TRUE(driver.click(page, Tables::kDelete));
            // The file goes as soon as the question is answered, while the dialog is still open.
            // The run ends with Cancel, and the table stays deleted all the same.
            EXPECT_FALSE(exists("lib/prof/L.pr"));
            EXPECT_EQ(selected(in<ui::ComboBox>(page, Tables::kTables)), "Bracket");
            // The file is taken away behind the dialog's back, so Delete finds nothing to remove.
            // No further box may appear, since both queued answers are used by the two questions.
            std::filesystem::remove(native("lib/prof/Bracket.pr"));
            ASSERT_TRUE(driver.click(page, Tables::kDelete));
            EXPECT_EQ(entries(in<ui::ComboBox>(page, Tables::kTables)), (std::vector<std::string>{"HEA", "IPE", "RHS"}));
        },
        "L-20x3");
    EXPECT_TRUE(exists("lib/prof/IPE.pr"));
}

TEST_F(SectionLibTest, AFailedSaveLeavesTheFileWholeAndKeepsTheEdits) {
    const std::string rhs = tableFile("RHS");
    // Yes answers the save question, and OK closes the message about the failed save.
    answers = {ui::id::yes, ui::id::ok};
    run(
        [&](D& d) {
            SectionTablesPage& page = d.tablesPage;
            typeIntoCell(page.grid, 7, 1, "41");
            // The disk fills up after a few hundred bytes of the new file.
            const test_support::FailedWrite w = test_support::writeUnderSizeLimit(
                native("lib/prof"), 300, [&] { return driver.choose(in<ui::ComboBox>(page, Tables::kTables), "HEA"); });
            ASSERT_TRUE(w.setUp);
            // The folder must hold the same names as before, so the failed save leaves no
            // half-written file under some other name either.
            EXPECT_EQ(w.namesAfter, w.namesBefore);
            // A failed save acts like Cancel on the save question: the list goes back to RHS, and
            // the edit is still in the grid to be saved again.
            EXPECT_EQ(selected(in<ui::ComboBox>(page, Tables::kTables)), "RHS");
            EXPECT_TRUE(page.grid.ssGetBool(30));
            EXPECT_EQ(column(page.grid, 7)[0], "41");
        },
        "RHS-40x20x2");
    ASSERT_EQ(boxes.size(), 2u);
    // rfind with position 0 compares just the start of the text, so whatever follows the fixed
    // part of the message is left open.
    EXPECT_EQ(boxes[1].rfind(text(1488) + "|" + text(1459), 0), 0u) << boxes[1];
    EXPECT_EQ(tableFile("RHS"), rhs);
}

TEST_F(SectionLibTest, ATableWithColumnsButNoRowsKeepsItsColumnLine) {
    // The columns come from the file's title line and not from the shape: shape 3 has six
    // dimension columns of its own, but this table has just h and b, which makes 8 columns.
    put("lib/prof/Empty.pr", "3\r\nSysName;I/O;Dutch;English;French;German;h;b\r\n");
    answers = {ui::id::yes};
    run(
        [&](D& d) {
            SectionTablesPage& page = d.tablesPage;
            EXPECT_EQ(page.grid.rowCount(), 0);
            EXPECT_EQ(page.grid.colCount(), 8);
            // There is no row to type into, so the table is marked as changed directly; without
            // this, OK would have nothing to save.
            page.grid.markChanged();
            driver.click(d, ui::id::ok);
        },
        "Empty-x");
    EXPECT_EQ(tableFile("Empty"), "3\r\nSysName;I/O;Dutch;English;French;German;h;b\r\n");
}

// ---------------------------------------------------------------------------
// Tables: rename
// ---------------------------------------------------------------------------

TEST_F(SectionLibTest, RenameWritesTheNewFileBeforeRemovingTheOldAndTypesFollow) {
    const std::string l = tableFile("L");
    // The type names the table in small letters, so it follows the rename only if table names are
    // compared without regard to case.
    data.types[1].tableName = "l";
    renameTo("Angles");
    const bool ok = run(
        [&](D& d) {
            ASSERT_TRUE(driver.click(d.tablesPage, Tables::kRename));
            EXPECT_EQ(selected(in<ui::ComboBox>(d.tablesPage, Tables::kTables)), "Angles");
            EXPECT_EQ(d.tablesPage.grid.rowCount(), 32);
            driver.click(d, ui::id::ok);
        },
        "L-20x3");
    ASSERT_TRUE(ok);
    EXPECT_FALSE(exists("lib/prof/L.pr"));
    // The rename carries the table over byte for byte.
    EXPECT_EQ(tableFile("Angles"), l);
    // Angles takes the place of L in the list and is not sorted to the front.
    EXPECT_EQ(data.tableNames, (Kry_StringArray{"Bracket", "HEA", "IPE", "Angles", "RHS"}));
    EXPECT_EQ(data.types[1].tableName, "Angles");
    EXPECT_EQ(data.types[0].tableName, "IPE");
}

TEST_F(SectionLibTest, RenameRefusesBadNamesAndAsksBeforeReplacingAnotherTable) {
    const std::string l = tableFile("L"), ipe = tableFile("IPE");
    // Each row: the name typed, the answers of the boxes it brings, and
    // which files are there afterwards (L and IPE as they were, or L's
    // table under IPE's name).
    struct Case {
        const char* name;
        std::deque<int> answers;
        int boxCaption;  // 0: no box
        bool lKept;
        bool ipeReplaced;
    };
    // The first two names cannot be plain file names and are refused. The third differs from L in
    // letter case alone and changes nothing, without a box. The last two both match the table IPE,
    // since case does not count, and differ in the answer to the question.
    const Case cases[] = {
        {"..\\outside", {ui::id::ok}, 1900, true, false},
        {"a:b", {ui::id::ok}, 1900, true, false},
        {"l", {}, 0, true, false},
        {"ipe", {ui::id::no}, 790, true, false},
        {"IPE", {ui::id::yes}, 790, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("lib/prof/L.pr", l);
        put("lib/prof/IPE.pr", ipe);
        // A file system that tells letter case apart can hold ipe.pr beside IPE.pr, so any such
        // file is removed before the row starts.
        std::filesystem::remove(native("lib/prof/ipe.pr"));
        renameTo(c.name);
        answers = c.answers;
        run([&](D& d) { ASSERT_TRUE(driver.click(d.tablesPage, Tables::kRename)); }, "L-20x3");
        ASSERT_EQ(boxes.size(), c.boxCaption ? 1u : 0u);
        if (c.boxCaption) {
            EXPECT_EQ(boxes[0].rfind(text(c.boxCaption) + "|", 0), 0u) << boxes[0];
        }
        if (c.boxCaption == 790) {
            // The question shows the name as typed, so the row "ipe" expects small letters
            // although the existing table is IPE.
            EXPECT_EQ(boxes[0], text(790) + "|" + text(1460) + " <" + c.name + "> " + text(1461));
        }
        boxes.clear();
        EXPECT_EQ(exists("lib/prof/L.pr"), c.lKept);
        // After Yes, the file under IPE's name holds L's rows; after any other outcome its own
        // bytes are unchanged.
        EXPECT_EQ(tableFile("IPE"), c.ipeReplaced ? l : ipe);
        EXPECT_FALSE(exists("outside.pr"));
    }
}

TEST_F(SectionLibTest, AFailedRenameKeepsTheOldFile) {
    const std::string l = tableFile("L");
    renameTo("Angles");
    answers = {ui::id::ok};
    run(
        [&](D& d) {
            // The limit of 200 bytes makes writing the new file fail. L must survive this, which
            // works because the old file is removed only after the new one is complete.
            const test_support::FailedWrite w = test_support::writeUnderSizeLimit(
                native("lib/prof"), 200, [&] { return driver.click(d.tablesPage, Tables::kRename); });
            ASSERT_TRUE(w.setUp);
            EXPECT_EQ(w.namesAfter, w.namesBefore);
            EXPECT_EQ(selected(in<ui::ComboBox>(d.tablesPage, Tables::kTables)), "L");
        },
        "L-20x3");
    EXPECT_EQ(tableFile("L"), l);
    EXPECT_FALSE(exists("lib/prof/Angles.pr"));
}

// ---------------------------------------------------------------------------
// Tables: shape, headers and the grid's buttons
// ---------------------------------------------------------------------------

TEST_F(SectionLibTest, ChoosingAShapeWithFewerDimensionsAsksWhetherToCutTheColumns) {
    for (int answer : {ui::id::no, ui::id::yes}) {
        SCOPED_TRACE(answer);
        answers = {answer};
        run(
            [&](D& d) {
                SectionTablesPage& page = d.tablesPage;
                ASSERT_EQ(page.grid.colCount(), 11);
                ASSERT_TRUE(driver.choose(in<ui::ComboBox>(page, Tables::kShapes), shapeListText("8").str()));
                // IPE has the six fixed columns and five values, which makes 11. Shape 8 needs two
                // values, so Yes cuts the grid to 6 + 2 = 8 columns, while No keeps the three
                // extra ones.
                EXPECT_EQ(page.grid.colCount(), answer == ui::id::yes ? 8 : 11);
                Kry_StringArray titles;
                page.grid.getColumnHeaders(titles);
                // The titles count from 0, so index 6 is grid column 7, the first value column.
                // The new shape's titles are applied after either answer.
                EXPECT_EQ(titles[6], dialString(737));
                EXPECT_EQ(titles[7], dialString(744));
                EXPECT_TRUE(page.grid.ssGetBool(30));
            },
            "IPE-IPE80");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], text(792) + "|" + text(793) + " <" + text(726) + "> " + text(794) + "\n" + text(795));
        boxes.clear();
    }
}

TEST_F(SectionLibTest, EveryBuiltInShapeHasItsColumnsAndItsPicture) {
    // The entries run from shape 1 to shape 17. A shape added to the program needs its number of
    // columns here, because the array would otherwise end with a 0 and fail.
    const int counts[kBuiltInShapeCount] = {5, 4, 6, 4, 5, 8, 8, 2, 1, 4, 2, 4, 6, 3, 4, 4, 5};
    for (int n = 1; n <= kBuiltInShapeCount; ++n) {
        SCOPED_TRACE(n);
        const Kry_StringArray columns = shapeDimensionColumns(n);
        EXPECT_EQ(columns.length(), counts[n - 1]);
        for (int i = 0; i < columns.length(); ++i)
            for (int j = i + 1; j < columns.length(); ++j) EXPECT_NE(columns[i], columns[j]) << "repeated title";
        // A shape survives the way into the list and back: its number becomes the text shown
        // there, and that text leads to the same number again.
        EXPECT_EQ(shapeFromListText(shapeListText(Kry_String(n))), Kry_String(n));
        for (bool big : {true, false}) {
            const Kry_String file = sectionPictureFile(Kry_String(n), "", big);
            // Unknown is the name used when a shape's picture is not in the icons folder, so it
            // would hide a missing picture.
            EXPECT_FALSE(file.startsWith("Unknown")) << file.str();
            ui::Bitmap bitmap;
            EXPECT_TRUE(ui::loadBitmapFile((gSettings.kryDir() + "icons\\" + file).str(), bitmap));
            EXPECT_EQ(bitmap.width(), big ? 120 : 32);
        }
    }
    // Shape 4 uses text 743 for two dimensions and adds 1 and 2 to keep the titles apart.
    EXPECT_EQ(shapeDimensionColumns(4), (Kry_StringArray{dialString(736), dialString(743) + "1", dialString(743) + "2",
                                                         dialString(744)}));
    // 18 is one past the last built-in shape and gives no columns.
    EXPECT_TRUE(shapeDimensionColumns(18).isEmpty());
    // A text that is neither a list entry nor a drawing gives -1, while a drawing's name is its
    // own shape and passes through unchanged.
    EXPECT_EQ(shapeFromListText("nothing"), "-1");
    EXPECT_EQ(shapeFromListText("Bracket.dwg"), "Bracket.dwg");
}

TEST_F(SectionLibTest, EditHeadersAppliesTheShapeAndTheRowTitles) {
    // The headers dialog is accepted as it opens, so the titles checked below are the ones the
    // page itself put there.
    driver.onDialog(DlgGridHeaders::templateId, [&](ui::Window& w) { driver.click(w, ui::id::ok); });
    run(
        [&](D& d) {
            SectionTablesPage& page = d.tablesPage;
            ASSERT_TRUE(driver.click(page, Tables::kEditHeaders));
            Kry_StringArray titles, rowTitles;
            page.grid.getColumnHeaders(titles);
            // The user section keeps its own value titles.
            EXPECT_EQ(titles, (Kry_StringArray{"SysName", "I/O", "Dutch", "English", "French", "German", "a", "b", "t"}));
            page.grid.getColumnTexts(Kry_Spread::kHeader, rowTitles, 3);
            EXPECT_EQ(rowTitles[0], "Bracket");
            // Accepting the headers counts as a change to the table, even though nothing was
            // typed.
            EXPECT_TRUE(page.grid.ssGetBool(30));
        },
        "Bracket-80x60x8");
}

TEST_F(SectionLibTest, TheGridButtonsInsertDeleteAndMoveRows) {
    answers = {ui::id::yes};
    run(
        [&](D& d) {
            SectionTablesPage& page = d.tablesPage;
            EXPECT_EQ(page.grid.currentRow(), 1);
            // Rows 1 and 2 trade places, and the current row follows the moved one to row 2, so
            // pressing the button again moves the same row on.
            ASSERT_TRUE(driver.click(page, Tables::kRowDown));
            EXPECT_EQ(column(page.grid, 1)[0], "100x60x8");
            EXPECT_EQ(column(page.grid, 1)[1], "80x60x8");
            EXPECT_EQ(page.grid.currentRow(), 2);
            // Up undoes the first move and Down repeats it, so 100x60x8 is on top again when the
            // table is saved.
            ASSERT_TRUE(driver.click(page, Tables::kRowUp));
            ASSERT_TRUE(driver.click(page, Tables::kRowDown));
            // Inserting and deleting bring the table from 6 rows to 7 and back to 6, which is the
            // count expected in the saved file.
            ASSERT_TRUE(driver.click(page, Tables::kInsertRow));
            EXPECT_EQ(page.grid.rowCount(), 7);
            ASSERT_TRUE(driver.click(page, Tables::kDeleteRow));
            EXPECT_EQ(page.grid.rowCount(), 6);
            EXPECT_TRUE(page.grid.ssGetBool(30));
            driver.click(d, ui::id::ok);
        },
        "Bracket-80x60x8");
    // The file is read back with the program's own table reader. Its rows count from 0, so rows[0]
    // is grid row 1.
    Kry_ProfValuesTable saved;
    ASSERT_TRUE(saved.readFromFile("Bracket.pr"));
    EXPECT_EQ(saved.headerText, "Bracket.dwg");
    EXPECT_EQ(saved.rows.length(), 6);
    EXPECT_EQ(saved.rows[0][0], "100x60x8");
}

// ---------------------------------------------------------------------------
// OK and Escape
// ---------------------------------------------------------------------------

TEST_F(SectionLibTest, OkAsksForTheModifiedTableAndItsCancelKeepsTheDialogOpen) {
    // The first OK gets Cancel and the second gets No, so the same unsaved table is asked about
    // twice.
    answers = {ui::id::cancel, ui::id::no};
    bool stillOpen = false;
    const bool ok = run(
        [&](D& d) {
            typeIntoCell(d.tablesPage.grid, 7, 1, "41");
            driver.click(d, ui::id::ok);
            // Taken between the two clicks, since after the second OK the dialog is gone and its
            // state can no longer be asked for.
            stillOpen = d.isLive() && !d.hasEnded();
            driver.click(d, ui::id::ok);
        },
        "RHS-40x20x2");
    EXPECT_TRUE(stillOpen);
    // No drops the edit of the table but still lets the dialog end with OK.
    EXPECT_TRUE(ok);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(SectionLibTest, EscapeOnAPageClosesTheDialog) {
    const DlgEditLibData before = data;
    const bool ok = run([&](D& d) {
        ASSERT_TRUE(driver.click(d.groupsPage, Groups::kNew));
        // The click puts the input on a control inside the page, so Escape has to find its way
        // from there to the dialog around it.
        ASSERT_TRUE(driver.click(d.groupsPage, Groups::kEnabled));
        ASSERT_TRUE(driver.pressKey(ui::Key::escape));
        EXPECT_TRUE(d.hasEnded());
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(data.groups, before.groups);
}

}  // namespace
