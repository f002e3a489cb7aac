// The section library editor's pages and the simple library editor in each
// of the four work languages: each written to a picture per language, and
// every label, button and check box text must fit its control.
#include "library_fixture.h"

#include "tabix/library/dlg_edit_lib_simple.h"
#include "tabix/library/dlg_edit_section_lib.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/text_fit.h"
#include "ui/testing/driver.h"

#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using ui::testing::Driver;

// Runs each test once per work language on a temporary copy of the sample library. SetUp writes
// the language into the configuration and reloads the settings and languages from it. A test hands
// the driver a handler before it opens a dialog; the handler calls check for each view and then
// cancels. Since check also records the name in the shared list, the count after the dialog shows
// whether the handler ran to its end.
class LibraryLanguages : public LibraryFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        const std::string source = ARDOVAN_SOURCE_DIR;
        const auto copy = fs::copy_options::overwrite_existing | fs::copy_options::recursive;
        fs::copy(source + "/examples/library/prof", native("lib/prof"), copy);
        fs::copy(source + "/examples/library/User Sections", native("lib/User Sections"), copy);
        fs::copy(source + "/examples/installation/icons", native("kry/icons"), copy);
        std::ofstream(native("kryv6.cfg")) << "krylib=" << root << "/lib\nkrydir=" << root
                                            << "/kry\nworkLanguage=" << GetParam() << "\n";
        gSettings.reload();
        gMacroLangs.reload();
        // A failure here skips the test body, so no pictures of another language land in this
        // language's folder.
        ASSERT_EQ(gMacroLangs.GetCurLanguageCode(), GetParam());
        fs::create_directories(native("config"));
        ::setenv("XDG_CONFIG_HOME", native("config").c_str(), 1);
        // The folder per language keeps equal picture names apart, such as "section library.png"
        // of EN and of DE.
        pictures = fs::path(ARDOVAN_BINARY_DIR) / "languages" / GetParam();
        fs::create_directories(pictures);
    }
    void TearDown() override {
        ui::desktop().reset();
        ::unsetenv("XDG_CONFIG_HOME");
        LibraryFixture::TearDown();
    }
    // The picture shows all of w, but only part is measured: for a tab page these are the dialog
    // and the page. Misfits are not fatal, so one run reports them all, and the name is recorded
    // even then.
    void check(ui::Window& w, ui::Window& part, const std::string& name) {
        EXPECT_TRUE(ui::saveWindowPng(w, files::toSystem((pictures / (name + ".png")).string())));
        for (const ui::UnfitText& unfit : ui::textsThatDoNotFit(part))
            ADD_FAILURE() << name << ": control " << unfit.control->id() << " \"" << unfit.text << "\" needs "
                          << unfit.needed << " of " << unfit.available
                          << (unfit.height ? " pixels of height" : " pixels");
        checked.push_back(name);
    }

    Driver driver;
    fs::path pictures;
    std::vector<std::string> checked;
};

TEST_P(LibraryLanguages, SectionLibraryPages) {
    DlgEditLibData data;
    data.groups.appendNewGrp();
    auto* type = new SectionType;
    type->tableName = "RHS";
    type->langs = Kry_StringArray{"Koker", "Rectangular tube", "Tube", "Rohr"};
    data.types.append(type);
    driver.onDialog(DlgEditSectionLib::kTemplateId, [&](ui::Window& w) {
        auto& d = static_cast<DlgEditSectionLib&>(w);
        for (int tab : {0, 1, 2}) {
            ASSERT_TRUE(driver.choose(*d.tabs(), tab));
            check(d, *d.page(tab), "section library page " + std::to_string(tab + 1));
        }
        check(d, d, "section library");
        driver.click(d, ui::id::cancel);
    });
    StartDlgEditLibSections(data, "RHS-40x20x2");
    // Three pages and the dialog itself make four. An ASSERT inside the handler leaves only the
    // handler, so this count also tells of a walk that stopped early.
    EXPECT_EQ(checked.size(), 4u);
}

TEST_P(LibraryLanguages, SimpleLibraryEditor) {
    for (const char* table : {"RHS", "Bracket", "IPE"}) {
        Kry_ProfValuesTable t;
        ASSERT_TRUE(t.readFromFile(Kry_String(table) + ".pr"));
        driver.onDialog(DlgEditLibSimple::kTemplateId, [&](ui::Window& w) {
            check(w, w, std::string("new section ") + table);
            driver.click(w, ui::id::cancel);
        });
        // The dialog is cancelled, so only its layout is tested and the index is not looked at.
        int newIndex = -1;
        StartDlgEditLibSimple(t.rows[0][0], t, newIndex);
    }
    EXPECT_EQ(checked.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(WorkLanguages, LibraryLanguages, ::testing::Values("EN", "NL", "FR", "DE"));

}  // namespace
