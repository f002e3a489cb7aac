// The simple library editor through its launcher StartDlgEditLibSimple,
// driven on resource 226 with the sample library's tables and pictures.
#include "library_fixture.h"

#include "keldra/dialogs/dlg_size.h"
#include "tabix/library/dlg_edit_lib_simple.h"
#include "tabix/library/section_shapes.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

namespace {

using ui::testing::Driver;
using D = DlgEditLibSimple;

// Runs the library editor dialog on sample tables and checks what it does to the table. `run`
// registers the dialog handler and the message box handlers, calls the launcher and ends a dialog
// that the steps left open. The steps act on the live dialog, while `boxes`, `newIndex` and the
// table's rows tell afterwards what was asked, reported and added. `answers` feeds the message
// boxes in order. A test that calls `run` repeatedly resets these shared members itself where it
// checks them.
std::string text(int n) { return dialString(n).str(); }

class LibSimpleTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        const std::string source = ARDOVAN_SOURCE_DIR;
        const auto copy = std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive;
        // The fixture has created the target folder already, hence the option to overwrite and to
        // copy recursively into it.
        std::filesystem::copy(source + "/examples/library/prof", native("lib/prof"), copy);
        std::filesystem::copy(source + "/examples/installation/icons", native("kry/icons"), copy);
        // The next line points the user's configuration folder here, so dialog sizes stored during
        // a test stay inside the temporary folder.
        std::filesystem::create_directories(native("config"));
        ::setenv("XDG_CONFIG_HOME", native("config").c_str(), 1);
    }
    void TearDown() override {
        ui::desktop().reset();
        ::unsetenv("XDG_CONFIG_HOME");
        LibraryFixture::TearDown();
    }

    // Reads a fresh copy of a sample table by its name without the extension; a failed read is
    // reported but still gives the table back.
    Kry_ProfValuesTable sample(const char* name) {
        Kry_ProfValuesTable t;
        EXPECT_TRUE(t.readFromFile(Kry_String(name) + ".pr"));
        return t;
    }

    // Runs the launcher on `table` from `templateName`; message boxes are
    // answered from `answers` and recorded as "caption|text".
    bool run(Kry_ProfValuesTable& table, const char* templateName, const std::function<void(D&)>& steps) {
        bool opened = false;
        driver.onDialog(D::kTemplateId, [&](ui::Window& w) {
            opened = true;
            steps(static_cast<D&>(w));
            // Steps that end in a refused OK leave the dialog open, and the launcher would not
            // return. The window is asked whether it is live before it is used as a dialog.
            if (w.isLive() && !static_cast<D&>(w).hasEnded()) static_cast<D&>(w).endDialog(ui::id::cancel);
        });
        // Boxes may carry either caption, so a handler is registered for both and the caption is
        // recorded with the text.
        for (int caption : {1098, 796})
            driver.onMessageBox(text(caption), [this, caption](const ui::MessageBoxRequest& r) {
                boxes.push_back(text(caption) + "|" + r.text);
                // Without a queued answer the box is closed with OK, which suits plain notices; a
                // question needs an entry in `answers`.
                if (answers.empty()) return int(ui::id::ok);
                const int a = answers.front();
                answers.pop_front();
                return a;
            });
        const bool ok = StartDlgEditLibSimple(templateName, table, newIndex);
        // Without this check a dialog that never opened would skip the expectations in `steps`
        // unnoticed.
        EXPECT_TRUE(opened);
        return ok;
    }
    // A control that does not exist counts as not shown.
    static bool shown(D& d, int id) { return d.item(id) && d.item(id)->isVisible(); }
    static bool isChecked(D& d, int id) {
        auto* b = Driver::findAs<ui::Button>(d, id);
        return b && b->check() == ui::CheckState::checked;
    }
    void retype(D& d, int id, const std::string& value) {
        auto* edit = Driver::findAs<ui::Edit>(d, id);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(driver.click(*edit));
        // Selects the whole text so that the typing replaces it. An empty value needs the
        // backspace below, because typing nothing would leave the old text in place.
        edit->setSelection(0, -1);
        if (value.empty())
            ASSERT_TRUE(driver.pressKey(ui::Key::backspace));
        else
            ASSERT_TRUE(driver.type(value));
    }
    // Types the values into the fields A, B, C ...
    void typeValues(D& d, const std::vector<std::string>& values) {
        // Field numbers start at 1, so `values[0]` goes to field A. Fields beyond the end of
        // `values` keep what the template row gave them.
        for (size_t i = 0; i < values.size(); ++i) retype(d, D::fieldId(int(i) + 1), values[i]);
    }
    // Gives the row's index in the whole table, inactive rows included, or -1 when the name is not
    // found.
    static int rowOf(const Kry_ProfValuesTable& t, const char* sysName) {
        int r = -1;
        t.findSysName(sysName, r);
        return r;
    }
    static void render(ui::Window& w, const std::string& name) {
        EXPECT_TRUE(ui::saveWindowPng(w, files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/" + name + ".png")));
    }

    Driver driver;
    std::deque<int> answers;
    std::vector<std::string> boxes;
    // 99 is a marker: a test that still finds it knows that the launcher did not write an index.
    int newIndex = 99;
};

TEST_F(LibSimpleTest, AnRhsByExampleGetsItsNameFromThePatternAndGoesToItsSortedPlace) {
    Kry_ProfValuesTable rhs = sample("RHS");
    const int rows = rhs.rows.length();
    const bool ok = run(rhs, "100x50x5", [&](D& d) {
        EXPECT_EQ(d.text(), text(796));
        // Name part i is the dimension `pattern[i]`: in 100x50x5 the parts are the first, second
        // and third dimension.
        EXPECT_EQ(d.pattern, (AcArray<int>{0, 1, 2}));
        // A prefix is what remains of each language's display name without the system name, so
        // "RHS 100x50x5" leaves "RHS " with its blank.
        EXPECT_EQ(d.prefixes, (Kry_StringArray{"Koker ", "RHS ", "Tube rect. ", "Rechteckrohr "}));
        EXPECT_TRUE(isChecked(d, D::kAutomaticName));
        EXPECT_FALSE(d.item(D::kName)->isEnabled());
        EXPECT_EQ(d.itemText(D::kName), "RHS 100x50x5");
        // The rectangular tube's four dimensions, with the shape's titles.
        const Kry_StringArray titles = shapeDimensionColumns(10);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_TRUE(shown(d, D::fieldId(i)));
            // The letter follows the field number: 1 gives "A. ", 4 gives "D. ".
            EXPECT_EQ(d.itemText(D::labelId(i)), std::string(1, char('A' + i - 1)) + ". " + titles[i - 1].str() + ":");
        }
        for (int i = 5; i <= 8; ++i) EXPECT_FALSE(shown(d, D::fieldId(i)) || shown(d, D::labelId(i))) << i;
        EXPECT_EQ(d.itemText(D::fieldId(3)), "5");
        EXPECT_TRUE(shown(d, D::kPicture));
        // A dimension of the name left empty: no name, the dialog stays.
        retype(d, D::fieldId(2), "");
        // The name follows the typing at once, and the empty dimension leaves two separators side
        // by side.
        EXPECT_EQ(d.itemText(D::kName), "RHS 100xx5");
        driver.click(d, ui::id::ok);
        EXPECT_FALSE(d.hasEnded());
        // The radius 12 is not part of the name but has to fit the thickness 6 for OK to go
        // through.
        typeValues(d, {"110", "60", "6", "12"});
        EXPECT_EQ(d.itemText(D::kName), "RHS 110x60x6");
        render(d, "lib_simple_rhs");
        driver.click(d, ui::id::ok);
    });
    ASSERT_TRUE(ok);
    // The one box belongs to the refused first OK; the second OK adds the row without a message.
    EXPECT_EQ(boxes, (std::vector<std::string>{text(1098) + "|" + text(1462)}));
    ASSERT_EQ(rhs.rows.length(), rows + 1);
    // Between 100x50x6 and 120x60x4; the inactive 50x30x2.5 before it does
    // not count among the active rows.
    const int at = rowOf(rhs, "110x60x6");
    EXPECT_EQ(at, rowOf(rhs, "100x50x6") + 1);
    EXPECT_EQ(rhs.rows[at], (Kry_StringArray{"110x60x6", "1", "Koker 110x60x6", "RHS 110x60x6", "Tube rect. 110x60x6",
                                             "Rechteckrohr 110x60x6", "110", "60", "6", "12"}));
    // `newIndex` counts active rows only. One inactive row stands before the new one, so it is one
    // less than the index in the table.
    EXPECT_EQ(newIndex, at - 1);
}

TEST_F(LibSimpleTest, ASquareNameGoesAmongTheSquareNames) {
    // Each row: the square tube typed and the square name it follows.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"90", "90", "5", "10"}, "80x80x6"},
        {{"30", "30", "2", "4"}, "40x40x3"},  // sorts first: still after the first square name
        {{"200", "200", "8", "16"}, "150x150x10"},
    };
    for (const auto& [values, after] : cases) {
        SCOPED_TRACE(after);
        Kry_ProfValuesTable rhs = sample("RHS");
        // The name is made of the first three values; the radius in the fourth does not enter it.
        const std::string name = values[0] + "x" + values[1] + "x" + values[2];
        ASSERT_TRUE(run(rhs, "100x100x5", [&](D& d) {
            typeValues(d, values);
            EXPECT_EQ(d.itemText(D::kName), "RHS " + name);
            driver.click(d, ui::id::ok);
        }));
        // The index is looked up again after the run, since inserting a row moves the ones behind
        // it.
        EXPECT_EQ(rowOf(rhs, name.c_str()), rowOf(rhs, after) + 1);
    }
}

TEST_F(LibSimpleTest, TheRectangularTubesRadiusIsZeroOrLargerThanItsThickness) {
    // Each row: thickness and radius typed, whether the row is added.
    const struct {
        const char* thickness;
        const char* radius;
        // A radius equal to the thickness is refused, as 5 and 5 show, while 0 is accepted for any
        // thickness tried here.
        bool added;
    } cases[] = {{"5", "4", false}, {"5", "5", false}, {"5", "0", true}, {"5", "6", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.thickness) + " " + c.radius);
        Kry_ProfValuesTable rhs = sample("RHS");
        const int rows = rhs.rows.length();
        boxes.clear();
        // Set back in each round, because an accepted case leaves its index behind.
        newIndex = 99;
        bool closed = false;
        run(rhs, "100x50x5", [&](D& d) {
            typeValues(d, {"130", "70", c.thickness, c.radius});
            driver.click(d, ui::id::ok);
            // Must be taken inside the steps: `run` cancels a dialog that is still open, after
            // which it has ended in either case.
            closed = d.hasEnded();
        });
        EXPECT_EQ(closed, c.added);
        EXPECT_EQ(rhs.rows.length(), rows + (c.added ? 1 : 0));
        if (!c.added) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], text(1098) + "|" + text(1457) + "\n" + text(1458) + "\n\n" + text(888) + ".");
            EXPECT_EQ(newIndex, 99);
        }
    }
}

TEST_F(LibSimpleTest, NamePartsAreMatchedToDimensionsInTheirOrder) {
    // Each row: a system name, the dimension values, and the pattern (empty:
    // the row gives none).
    const struct {
        const char* name;
        Kry_StringArray values;
        // With the values 50, 100, 5 the name 100x50x5 gives {1, 0, 2}: part 100 is value 1, part
        // 50 is value 0 and part 5 is value 2.
        AcArray<int> pattern;
    } cases[] = {
        {"100x50x5", {"100", "50", "5"}, {0, 1, 2}},
        {"100x50x5", {"50", "100", "5"}, {1, 0, 2}},
        {"100x100x5", {"100", "100", "5", "10"}, {0, 1, 2}},
        {"50x30x2.5", {"50", "30", "2.50", "5"}, {0, 1, 2}},
        {"100x50x7", {"100", "50", "5"}, {}},
        {"IPE200", {"200", "100", "5.6"}, {}},
        {"Ax20", {"20", "A"}, {1, 0}},
        {"100xx5", {"100", "", "5"}, {}},
    };
    // Equal values are used up in order, so 100x100x5 gives 0 and 1, not 0 twice. Numbers match by
    // value, 2.5 with 2.50, and a part such as A matches as text. One part without a matching
    // value, like the 7 in 100x50x7, or an empty part, leaves no pattern at all.
    for (const auto& c : cases) {
        AcArray<int> matched;
        EXPECT_EQ(D::matchNameParts(c.name, c.values, matched), !c.pattern.isEmpty()) << c.name;
        EXPECT_EQ(matched, c.pattern) << c.name;
    }
    // A template row without a pattern: the search goes on to the next row.
    Kry_ProfValuesTable t;
    t.headerText = "10";
    t.columns = standardColumns({"h", "b", "t", "r"});
    t.rows.append(row({"Special", "1", "S", "S", "S", "S", "100", "50", "5", "10"}));
    t.rows.append(row({"50x100x5", "1", "K 50x100x5", "T 50x100x5", "F 50x100x5", "D 50x100x5", "100", "50", "5", "10"}));
    run(t, "Special", [&](D& d) {
        // Only the pattern and the prefixes come from the later row; the values and the name shown
        // first are still those of the row asked for.
        EXPECT_EQ(d.templateRow, 0);
        EXPECT_EQ(d.pattern, (AcArray<int>{1, 0, 2}));
        EXPECT_EQ(d.itemText(D::kName), "S");
        typeValues(d, {"120", "60"});
        // The typed values are h 120 and b 60, and t stays 5 from the template row. Pattern {1, 0,
        // 2} puts b first, which gives 60x120x5, and the prefix "T " is the English one of the
        // second row.
        EXPECT_EQ(d.itemText(D::kName), "T 60x120x5");
    });
}

TEST_F(LibSimpleTest, WithoutAPatternTheOwnNameIsAskedForAndRefusedWhenEmpty) {
    Kry_ProfValuesTable ipe = sample("IPE");
    const int rows = ipe.rows.length();
    const bool ok = run(ipe, "IPE200", [&](D& d) {
        // The system name IPE200 is no dimension value as a whole, so there is nothing to build a
        // name from.
        EXPECT_TRUE(d.pattern.isEmpty());
        EXPECT_TRUE(isChecked(d, D::kOwnName));
        EXPECT_FALSE(d.item(D::kAutomaticName)->isEnabled());
        EXPECT_TRUE(d.item(D::kName)->isEnabled());
        EXPECT_EQ(d.itemText(D::kName), "IPE 200");
        for (int i = 1; i <= 5; ++i) EXPECT_TRUE(shown(d, D::fieldId(i)));
        EXPECT_FALSE(shown(d, D::fieldId(6)));
        // Blanks alone count as an empty name.
        retype(d, D::kName, "  ");
        driver.click(d, ui::id::ok);
        EXPECT_FALSE(d.hasEnded());
        retype(d, D::kName, "IPE210");
        typeValues(d, {"210", "105"});
        render(d, "lib_simple_ipe");
        driver.click(d, ui::id::ok);
    });
    ASSERT_TRUE(ok);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], text(1098) + "|" + text(1462));
    ASSERT_EQ(ipe.rows.length(), rows + 1);
    const int at = rowOf(ipe, "IPE210");
    EXPECT_EQ(at, rowOf(ipe, "IPE200") + 1);
    // Column 3 is the English display name. An own name is stored there as typed, and it serves as
    // the system name too.
    EXPECT_EQ(ipe.rows[at][3], "IPE210");
    EXPECT_EQ(ipe.rows[at][6], "210");
    // The dimensions start at column 6, so this is the third one, which was not retyped and keeps
    // the value of the template row.
    EXPECT_EQ(ipe.rows[at][8], "5.6");
}

TEST_F(LibSimpleTest, ANameInUseAsksAndOnYesTakesAnUnusedOne) {
    for (int answer : {ui::id::no, ui::id::yes}) {
        SCOPED_TRACE(answer);
        Kry_ProfValuesTable rhs = sample("RHS");
        const int rows = rhs.rows.length();
        boxes.clear();
        answers = {answer};
        // OK on the unchanged template row gives a name that is in use by that very row.
        run(rhs, "100x50x5", [&](D& d) { driver.click(d, ui::id::ok); });
        ASSERT_EQ(boxes.size(), 1u);
        // The proposal raises the last number until the name is unused: 100x50x6 is in the sample
        // table, so 100x50x7 is offered.
        EXPECT_EQ(boxes[0], text(796) + "|" + text(1486) + " <100x50x5> " + text(1487) + " <100x50x7>?");
        EXPECT_EQ(rhs.rows.length(), rows + (answer == ui::id::yes ? 1 : 0));
    }
}

TEST_F(LibSimpleTest, CancelAndShortTemplateRowsLeaveTheTableAlone) {
    Kry_ProfValuesTable rhs = sample("RHS");
    const Kry_ProfValuesTable before = rhs;
    EXPECT_FALSE(run(rhs, "100x50x5", [&](D& d) {
        typeValues(d, {"130"});
        driver.click(d, ui::id::cancel);
    }));
    EXPECT_EQ(rowsAsText(rhs.rows), rowsAsText(before.rows));
    // Cancel leaves the caller's index unwritten.
    EXPECT_EQ(newIndex, 99);

    // A row without its display names: OK closes, nothing added.
    Kry_ProfValuesTable shortRows;
    shortRows.headerText = "10";
    shortRows.rows.append(row({"40x20x2", "1", "K"}));
    // The row stops after its first display name, so it cannot serve as a pattern for a full new
    // row.
    EXPECT_TRUE(run(shortRows, "40x20x2", [&](D& d) { driver.click(d, ui::id::ok); }));
    EXPECT_EQ(shortRows.rows.length(), 1);
    // The launcher returns true and still reports -1, so a caller has to check the index before
    // using it as a row.
    EXPECT_EQ(newIndex, -1);
}

TEST_F(LibSimpleTest, AUserSectionNamesItsDimensionsByItsColumnsAndStoresItsSize) {
    // Only column a gets a translation; column b has none and is labelled with its own title.
    gMacroLangs.setTranslation("Prof", "a", "Arm length");
    Kry_ProfValuesTable bracket = sample("Bracket");
    run(bracket, "80x60x8", [&](D& d) {
        EXPECT_EQ(d.itemText(D::labelId(1)), "A. Arm length:");
        EXPECT_EQ(d.itemText(D::labelId(2)), "B. b:");
        EXPECT_TRUE(shown(d, D::kPicture));
        // Changes the size before closing, so the dialog has a size of its own to store.
        ASSERT_TRUE(driver.resize(d, {d.rect().width() + 80, d.rect().height() + 40}));
        // The picture grows, the fields keep their size at the right.
        render(d, "lib_simple_bracket");
        driver.click(d, ui::id::cancel);
    });
    const DlgSizeStore store = readDlgSizeStore();
    // The size is stored although the dialog was left with Cancel.
    EXPECT_EQ(store.sizes.count(D::kSizeKey), 1u);
}

}  // namespace
