// The settings dialog's five pages and the editor's geometry and variables
// pages in each of the four work languages, on the sample macro definition:
// a picture per page and language, and every label, button and check box
// text fits its control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "keldra/macro/macro_settings.h"
#include "tabix/frame/launchers.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "tabix/macroedit/dlg_macro_settings.h"
#include "tests/tabix/macroedit/macroedit_fixture.h"
#include "ui/text_fit.h"

namespace {

namespace fs = std::filesystem;

// Opens the macro editor and its settings dialog once per work language and checks the visited
// pages for text that is cut off. SetUp puts the language into the configuration and places a copy
// of the sample definition in the drawing. The test then registers a handler for each dialog
// before it starts the modal editor, because the handlers do the walking while that call runs.
// Both hand their pages to expectTextsFit, which takes the picture and measures the texts.
class PagesLanguages : public MacroEditFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MacroEditFixture::SetUp();
        // The base SetUp has already written this file with EN, so it is written again and the
        // path set again. The stream is a temporary that closes at the end of the statement, so
        // the file is complete before the settings are pointed at it.
        std::ofstream(root + "/kryv6.cfg") << "krydir=" << root << "/kry\nkrylib=" << root
                                           << "/lib\nworkLanguage=" << GetParam() << "\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        ASSERT_EQ(gMacroLangs.GetCurLanguageCode(), GetParam());
        // The pictures go to the build folder because TearDown removes everything below root.
        pictures = fs::path(ARDOVAN_BINARY_DIR) / "languages" / GetParam();
        fs::create_directories(pictures);
        const std::string sample = test_support::readFile(std::string(ARDOVAN_SOURCE_DIR) +
                                                          "/examples/library/Macro Definitions/Gusset Plate.dwg");
        ASSERT_FALSE(sample.empty());
        test_support::writeFile(root + "/Gusset Plate.dwg", sample);
        ASSERT_TRUE(OpenMacroDefinition(Kry_String(files::toSystem(root + "/Gusset Plate.dwg")), data));
    }

    void expectTextsFit(ui::Window& w, const std::string& name) {
        EXPECT_TRUE(ui::saveWindowPng(w, files::toSystem((pictures / (name + ".png")).string())));
        for (const ui::UnfitText& unfit : ui::textsThatDoNotFit(w))
            ADD_FAILURE() << GetParam() << " " << name << ": control " << unfit.control->id() << " \"" << unfit.text
                          << "\" needs " << unfit.needed << " of " << unfit.available
                          << (unfit.height ? " pixels of height" : " pixels");
    }

    EditConstrData data;
    fs::path pictures;
};

TEST_P(PagesLanguages, EveryPageShowsItsTextsWhole) {
    std::vector<std::string> shown;
    driver.onDialog(DlgEditMacro::kTemplate, [&](ui::Window& w) {
        auto& e = static_cast<DlgEditMacro&>(w);
        const std::pair<int, const char*> tabs[] = {{DlgEditMacro::kGeometryTab, "macro editor geometry"},
                                                    {DlgEditMacro::kVariablesTab, "macro editor variables"}};
        for (const auto& [tab, name] : tabs) {
            ASSERT_TRUE(driver.choose(in<ui::TabControl>(e, DlgEditMacro::kTabs), e.tabPosition(tab)));
            expectTextsFit(e, name);
            shown.push_back(name);
        }
        ASSERT_TRUE(driver.click(e, DlgEditMacro::kSettings));
        driver.click(e, ui::id::ok);
    });
    driver.onDialog(DlgMacroSettings::kTemplateId, [&](ui::Window& w) {
        auto& d = static_cast<DlgMacroSettings&>(w);
        // Indexed by page position, so the order must follow the dialog's tabs and each of the
        // kPageCount pages needs a name.
        const char* names[] = {"macro settings angles", "macro settings sizes", "macro settings entries",
                               "macro settings values", "macro settings table"};
        for (int tab = 0; tab < DlgMacroSettings::kPageCount; ++tab) {
            ASSERT_TRUE(driver.choose(in<ui::TabControl>(d, DlgMacroSettings::kTabs), tab));
            expectTextsFit(d, names[tab]);
            shown.push_back(names[tab]);
        }
        driver.click(d, ui::id::cancel);
    });
    StartDlgEditConstrModal(data);
    // Two editor pages and five settings pages make 7. A failed ASSERT inside a handler leaves
    // only that handler, and a handler whose dialog never opens checks nothing, so the count
    // catches skipped pages.
    EXPECT_EQ(shown.size(), 7u);
    EXPECT_TRUE(driver.failures().empty());
}

INSTANTIATE_TEST_SUITE_P(WorkLanguages, PagesLanguages, ::testing::Values("EN", "NL", "FR", "DE"));

}  // namespace
