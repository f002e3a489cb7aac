// chooseProfile and the profile selection dialog, driven as a user would.
#include "library_fixture.h"

#include "keldra/kry_settings.h"
#include "tabix/library/dlg_select_prof.h"
#include "tabix/library/section_pictures.h"
#include "ui/bitmap.h"
#include "ui/testing/driver.h"

#include <memory>

namespace {

using ui::testing::Driver;

// Runs the profile selection dialog against a small library written to a temporary folder: two
// profile tables and two user drawings. The handler given to `driver.onDialog` acts while
// `chooseProfile` waits, so it is registered before the call, and the name is checked after it.
// The name is both input and output: it picks the entry the dialog starts on and takes the choice
// on OK. Tables come back as table name, dash and system name, user sections as a path with a
// backslash.
class ChooseProfileTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        // The first line holds the shape number, the second the column titles, and each further
        // line one profile. The 0 in the I/O column makes IPE120 inactive, so the dialog lists two
        // entries and IPE140 has list index 1 although it is the third row.
        put("lib/prof/IPE.pr",
            "1\r\nSysName;I/O;Dutch;English;French;German;h;b\r\n"
            "IPE100;1;IPE 100;IPE 100;IPE 100;IPE 100;100;55\r\n"
            "IPE120;0;IPE 120;IPE 120;IPE 120;IPE 120;120;64\r\n"
            "IPE140;1;IPE 140;IPE 140;IPE 140;IPE 140;140;73\r\n");
        // The display names differ per language, so the list shows which one was taken: with
        // English as the work language it is "RHS 100x50x5", not "KK 100x50x5". The system name
        // has no prefix, which keeps it apart from the display name in the result.
        put("lib/prof/RHS.pr",
            "10\r\nSysName;I/O;Dutch;English;French;German;h;b;t\r\n"
            "100x50x5;1;KK 100x50x5;RHS 100x50x5;;;100;50;5\r\n"
            "120x60x6;1;KK 120x60x6;RHS 120x60x6;;;120;60;6\r\n");
        // The drawings are found by their file names; the content is only a filler text.
        put("lib/User Sections/Bracket.dwg", "drawing");
        put("lib/User Sections/Gusset.dwg", "drawing");
        // Distinct big pictures, so the test can see which one is shown.
        ASSERT_TRUE(ui::saveBitmapFile(ui::Bitmap(3, 2, ui::Color::fromRgb(0xFF0000)),
                                       files::toSystem(native("kry/icons/ProfSectionI-big.bmp"))));
        // The widths 3 and 5 are what the tests read back to tell the two pictures apart.
        ASSERT_TRUE(ui::saveBitmapFile(ui::Bitmap(5, 4, ui::Color::fromRgb(0x0000FF)),
                                       files::toSystem(native("kry/icons/ProfSectionRectTube-big.bmp"))));
    }
    void TearDown() override {
        // Windows go before the base class clears the tables and removes the folder they were
        // filled from.
        ui::desktop().reset();
        LibraryFixture::TearDown();
    }
    // Gives the entries in list order; a null list gives an empty vector, so a missing control
    // shows up as a failed comparison.
    static std::vector<std::string> entriesOf(const ui::ItemControl* list) {
        std::vector<std::string> out;
        for (int i = 0; list && i < list->count(); ++i) out.push_back(list->itemText(i));
        return out;
    }
    Driver driver;
};

TEST_F(ChooseProfileTest, ChoosingATableThenAProfileGivesItsFullName) {
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
        auto& dlg = static_cast<DlgSelectProf&>(w);
        auto* tables = Driver::findAs<ui::ComboBox>(w, DlgSelectProf::tableListId);
        auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
        auto* picture = Driver::findAs<ui::Static>(w, DlgSelectProf::pictureId);
        ASSERT_TRUE(tables && profiles && picture);
        EXPECT_EQ(entriesOf(tables), (std::vector<std::string>{"IPE", "RHS", "User Sections"}));
        // An empty start name: the first table, its active rows, nothing chosen.
        EXPECT_EQ(tables->curSel(), 0);
        // IPE120 is left out because its row is inactive.
        EXPECT_EQ(entriesOf(profiles), (std::vector<std::string>{"IPE 100", "IPE 140"}));
        EXPECT_EQ(profiles->curSel(), -1);
        EXPECT_EQ(dlg.pictureFile(), "ProfSectionI-big.bmp");
        EXPECT_EQ(picture->bitmap().width(), 3);

        // Choosing another table must refill the profile list and change the picture without any
        // further step.
        ASSERT_TRUE(driver.choose(*tables, "RHS"));
        EXPECT_EQ(entriesOf(profiles), (std::vector<std::string>{"RHS 100x50x5", "RHS 120x60x6"}));
        EXPECT_EQ(dlg.pictureFile(), "ProfSectionRectTube-big.bmp");
        EXPECT_EQ(picture->bitmap().width(), 5);
        ASSERT_TRUE(driver.choose(*profiles, 1));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    Kry_String name;
    ASSERT_TRUE(chooseProfile(name));
    // The result joins the table's name and the row's system name with a dash, so the displayed
    // "RHS 120x60x6" comes back as "RHS-120x60x6".
    EXPECT_EQ(name, "RHS-120x60x6");
    EXPECT_TRUE(driver.failures().empty());
}

// The choice runs under the caller's top-level window, else under the
// active window; either waits disabled meanwhile.
TEST_F(ChooseProfileTest, RunsUnderTheCallersWindowOrTheActiveOne) {
    // Says that it accepts the focus, so the test can decide which of the two windows is the
    // active one.
    struct Frame : ui::Window {
        bool acceptsFocus() const override { return true; }
    };
    Frame active, callerTop;
    ASSERT_TRUE(active.create(nullptr, 0, "active", {0, 0, 300, 200}, ui::style::visible | ui::style::caption));
    ASSERT_TRUE(callerTop.create(nullptr, 0, "caller", {0, 0, 300, 200}, ui::style::visible | ui::style::caption));
    // The caller passed in is this child, while the expected owner is the top-level window around
    // it.
    ui::Window* inner = callerTop.addChild(std::make_unique<ui::Static>(), 5, "", {0, 0, 10, 10},
                                           ui::style::child | ui::style::visible);
    ASSERT_NE(inner, nullptr);
    // With the focus on `active`, the first case proves that the caller's window wins over the
    // active one, and the second that the active one is used when there is no caller.
    ASSERT_TRUE(active.setFocus());
    const struct {
        const char* what;
        ui::Window* caller;
        ui::Window* owner;
    } cases[] = {{"a caller inside a window", inner, &callerTop}, {"no caller", nullptr, &active}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables start with values that fail the checks below, so a dialog that never
        // opened cannot pass.
        ui::Window* seenOwner = nullptr;
        bool ownerEnabled = true;
        driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
            seenOwner = w.owner();
            // Has to be read while the dialog is open, because the owner is enabled again once
            // `chooseProfile` returns.
            ownerEnabled = c.owner->isEnabled();
            driver.click(w, ui::id::cancel);
        });
        Kry_String name;
        EXPECT_FALSE(chooseProfile(name, c.caller));
        EXPECT_EQ(seenOwner, c.owner);
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(c.owner->isEnabled());
        // The next case relies on `active` having the focus again after the dialog has closed.
        ASSERT_TRUE(active.setFocus());
    }
}

TEST_F(ChooseProfileTest, StartsOnTheGivenProfile) {
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
        auto* tables = Driver::findAs<ui::ComboBox>(w, DlgSelectProf::tableListId);
        auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
        ASSERT_TRUE(tables && profiles);
        EXPECT_EQ(tables->curSel(), 0);
        // "IPE-IPE140" names table IPE and system name IPE140. That is list index 1, since the
        // inactive IPE120 is not counted.
        EXPECT_EQ(profiles->curSel(), 1);
        ASSERT_TRUE(driver.choose(*profiles, 0));
        ASSERT_TRUE(driver.pressKey(ui::Key::enter));
    });
    Kry_String name = "IPE-IPE140";
    ASSERT_TRUE(chooseProfile(name));
    EXPECT_EQ(name, "IPE-IPE100");
}

TEST_F(ChooseProfileTest, DoubleClickOnAProfileChoosesIt) {
    // Enough rows that the middle of the list holds an entry.
    std::string table = "1\r\nSysName;I/O;Dutch;English\r\n";
    // Adds forty active rows, P1 to P40, whose number is one more than their list index.
    for (int i = 1; i <= 40; ++i) table += "P" + std::to_string(i) + ";1;P " + std::to_string(i) + ";P " + std::to_string(i) + "\r\n";
    put("lib/prof/Plates.pr", table);
    std::string expected;
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
        auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
        ASSERT_TRUE(profiles);
        ASSERT_EQ(profiles->count(), 40);
        ui::Rect client = profiles->clientRect();
        // Asks for the entry at the centre of the list, where the double click is expected to
        // land, so the test does not depend on row height or scroll position.
        int entry = profiles->itemAt({client.width() / 2, client.height() / 2});
        ASSERT_GE(entry, 0);
        // The list index counts from 0 and the names from 1: entry 7 is P8.
        expected = "Plates-P" + std::to_string(entry + 1);
        ASSERT_TRUE(driver.doubleClick(*profiles));
    });
    // Starting on a Plates profile opens that table at once, and the expected entry is then worked
    // out from what the list shows.
    Kry_String name = "Plates-P1";
    ASSERT_TRUE(chooseProfile(name));
    EXPECT_EQ(name, expected);
}

TEST_F(ChooseProfileTest, UnknownStartShowsTheFirstTableAndCancelKeepsTheName) {
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
        auto* tables = Driver::findAs<ui::ComboBox>(w, DlgSelectProf::tableListId);
        auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
        ASSERT_TRUE(tables && profiles);
        EXPECT_EQ(tables->curSel(), 0);
        // No table HEB exists, so the dialog falls back to the first table but selects no profile
        // in it.
        EXPECT_EQ(profiles->curSel(), -1);
        // A profile is picked before Cancel, so the test also shows that a mere selection does not
        // reach the caller's name.
        ASSERT_TRUE(driver.choose(*profiles, 1));
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    Kry_String name = "HEB-HEB300";
    EXPECT_FALSE(chooseProfile(name));
    EXPECT_EQ(name, "HEB-HEB300");
}

TEST_F(ChooseProfileTest, OkWithoutAProfileKeepsTheDialogOpen) {
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
        auto& dlg = static_cast<ui::Dialog&>(w);
        // Nothing is selected after an empty start name, so this OK is refused and the dialog
        // waits for a choice.
        ASSERT_TRUE(driver.click(w, ui::id::ok));
        EXPECT_FALSE(dlg.hasEnded());
        auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
        ASSERT_TRUE(profiles);
        ASSERT_TRUE(driver.choose(*profiles, 1));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    Kry_String name;
    ASSERT_TRUE(chooseProfile(name));
    EXPECT_EQ(name, "IPE-IPE140");
}

TEST_F(ChooseProfileTest, UserSectionComesBackWithoutTheLibraryFolder) {
    // A bitmap with the drawing's base name must not add a second "Gusset" to the list.
    put("lib/User Sections/Gusset.bmp", "BM");
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
        auto& dlg = static_cast<DlgSelectProf&>(w);
        auto* tables = Driver::findAs<ui::ComboBox>(w, DlgSelectProf::tableListId);
        auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
        ASSERT_TRUE(tables && profiles);
        ASSERT_TRUE(driver.choose(*tables, "User Sections"));
        EXPECT_EQ(entriesOf(profiles), (std::vector<std::string>{"Bracket", "Gusset"}));
        ASSERT_TRUE(driver.choose(*profiles, 1));
        EXPECT_EQ(dlg.pictureFile(), "Unknown-big.bmp");
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    Kry_String name;
    ASSERT_TRUE(chooseProfile(name));
    // A user section keeps its folder and its extension and uses a backslash, unlike the dash form
    // of the table profiles. The path is relative to the library folder.
    EXPECT_EQ(name, "User Sections\\Gusset.dwg");

    // Starting on it again selects it in the user-section entry.
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
        auto* tables = Driver::findAs<ui::ComboBox>(w, DlgSelectProf::tableListId);
        auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
        ASSERT_TRUE(tables && profiles);
        // The user sections follow the two tables IPE and RHS, which gives index 2.
        EXPECT_EQ(tables->curSel(), 2);
        EXPECT_EQ(profiles->curSel(), 1);
        // OK without a new choice is accepted here because the start name has already selected the
        // profile, and it returns the same name.
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(chooseProfile(name));
    EXPECT_EQ(name, "User Sections\\Gusset.dwg");
}

TEST_F(ChooseProfileTest, ChooseAndFillRefillsTheListAroundTheChoice) {
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
        auto* tables = Driver::findAs<ui::ComboBox>(w, DlgSelectProf::tableListId);
        auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
        ASSERT_TRUE(tables && profiles);
        ASSERT_TRUE(driver.choose(*tables, "RHS"));
        ASSERT_TRUE(driver.choose(*profiles, 0));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    auto combo = std::make_unique<ui::ComboBox>();
    // The list starts empty, so what it holds afterwards comes from `chooseProfileAndFill` alone.
    ASSERT_TRUE(combo->create(nullptr, 1250, "", ui::Rect{0, 0, 120, 100},
                              ui::style::visible | ui::style::combo::dropDownList));
    Kry_StringArray fullNames;
    ASSERT_TRUE(chooseProfileAndFill(combo.get(), fullNames));
    // The list gets the active rows of the chosen table and one closing entry with text 695, with
    // the chosen profile selected.
    EXPECT_EQ(entriesOf(combo.get()), (std::vector<std::string>{"RHS 100x50x5", "RHS 120x60x6", dialString(695).str()}));
    EXPECT_EQ(combo->curSel(), 0);
    // The closing entry has no counterpart here: three list entries stand against two full names,
    // so an index from the list may lie past the end of `fullNames`.
    EXPECT_EQ(arrToStr(fullNames, '|'), "RHS-100x50x5|RHS-120x60x6");

    // Cancel leaves the list alone.
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) { driver.click(w, ui::id::cancel); });
    EXPECT_FALSE(chooseProfileAndFill(combo.get(), fullNames));
    // Still the two profiles and the closing entry.
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->curSel(), 0);
}

TEST_F(ChooseProfileTest, WithoutTablesTheDialogOffersNothing) {
    // Both folders have to go, since the user sections alone would still give the dialog an entry.
    std::filesystem::remove_all(native("lib/prof"));
    std::filesystem::remove_all(native("lib/User Sections"));
    driver.onDialog(DlgSelectProf::templateId, [&](ui::Window& w) {
        auto* tables = Driver::findAs<ui::ComboBox>(w, DlgSelectProf::tableListId);
        auto* profiles = Driver::findAs<ui::ListBox>(w, DlgSelectProf::profileListId);
        ASSERT_TRUE(tables && profiles);
        EXPECT_EQ(tables->count(), 0);
        EXPECT_EQ(profiles->count(), 0);
        // With nothing to select OK is refused, which leaves Cancel as the way out.
        ASSERT_TRUE(driver.click(w, ui::id::ok));
        EXPECT_FALSE(static_cast<ui::Dialog&>(w).hasEnded());
        ASSERT_TRUE(driver.click(w, ui::id::cancel));
    });
    Kry_String name = "IPE-IPE100";
    EXPECT_FALSE(chooseProfile(name));
    EXPECT_EQ(name, "IPE-IPE100");
}

}  // namespace
