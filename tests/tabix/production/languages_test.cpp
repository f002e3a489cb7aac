// The cutting-stock and DSTV points dialogs in each of the four work
// languages: each is opened through its launcher, written to a picture per
// language, and every label, button and check box text must fit its control.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "production_fixture.h"
#include "tabix/production/dlg_csp2.h"
#include "tabix/production/dlg_dstv_points.h"
#include "ui/text_fit.h"

namespace {

namespace fs = std::filesystem;

// The parameter is the work language, so every test below runs once per language with a fresh
// library and its own picture folder.
class ProductionLanguages : public ProductionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        // Replaces the English settings of the base class, which must run first because it makes
        // the folders. Setting the path again makes the new language count, and the assertion
        // stops a run that would silently check another language.
        std::ofstream(root + "/kryv6.cfg") << "krydir=" << root << "/kry\nkrylib=" << root
                                           << "/lib\nworkLanguage=" << GetParam() << "\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        ASSERT_EQ(gSettings.workLanguage(), GetParam());
        const std::string source = std::string(ARDOVAN_SOURCE_DIR) + "/examples/library/";
        // The dialogs open on the sample groups, so real names take part in the fit check.
        for (const char* folder : {"Cutting Stock", "DSTV Points"})
            fs::copy(source + folder, lib(folder), fs::copy_options::recursive);
        // Below the build folder and not below `root`, so the pictures outlast the test's
        // clean-up.
        pictures = fs::path(ARDOVAN_BINARY_DIR) / "languages" / GetParam();
        fs::create_directories(pictures);
    }
    // When dialog `templateId` opens: its picture, its texts checked, then
    // `close` ends it.
    void whenOpen(int templateId, const std::string& name, const std::function<void(ui::Window&)>& close) {
        // The handler runs after whenOpen has returned, so it holds copies of `name` and `close`;
        // references would dangle by then.
        driver.onDialog(templateId, [this, name, close](ui::Window& w) {
            opened.push_back(name);
            EXPECT_TRUE(ui::saveWindowPng(w, files::toSystem((pictures / (name + ".png")).string())));
            // This checks the texts as they are at opening. Texts that change later need another
            // check inside `close`.
            for (const ui::UnfitText& unfit : ui::textsThatDoNotFit(w))
                ADD_FAILURE() << name << ": control " << unfit.control->id() << " \"" << unfit.text << "\" needs "
                              << unfit.needed << " of " << unfit.available
                              << (unfit.height ? " pixels of height" : " pixels");
            close(w);
        });
    }
    void click(ui::Window& w, int id) { ASSERT_TRUE(driver.click(w, id)) << id; }

    fs::path pictures;
    std::vector<std::string> opened;
};

TEST_P(ProductionLanguages, CuttingStockInBothModes) {
    for (bool stockOnly : {false, true}) {
        DlgCSP2Data data;
        data.stockOnly = stockOnly;
        data.groupIds = AcArray<int>{1};
        data.groupNames = Kry_StringArray{"IPE 200"};
        data.list1.headers = Kry_StringArray{"Position", "Length", "Count"};
        whenOpen(DlgCSP2::kTemplateId, stockOnly ? "cutting stock, stock only" : "cutting stock",
                 [this](ui::Window& w) { click(w, ui::id::cancel); });
        StartDlgCSP2(data);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"cutting stock", "cutting stock, stock only"}));
}

TEST_P(ProductionLanguages, DstvPointGroupsAndPoints) {
    // Registered before the groups dialog is launched, because that dialog's own handler opens
    // this one from within.
    whenOpen(DstvPointsEditDialog::kTemplateId, "dstv points", [this](ui::Window& w) {
        // Both hole labels and the intersection's controls shown enabled.
        click(w, DstvPointsEditDialog::kByIntersection);
        click(w, DstvPointsEditDialog::kFullHole);
        // The clicks above changed which controls are enabled after whenOpen had done its check,
        // so the texts are measured again.
        for (const ui::UnfitText& unfit : ui::textsThatDoNotFit(w))
            ADD_FAILURE() << "control " << unfit.control->id() << " \"" << unfit.text << "\"";
        click(w, ui::id::cancel);
    });
    whenOpen(DstvGroupsDialog::kTemplateId, "dstv point groups",
             [this](ui::Window& w) { click(w, DstvGroupsDialog::kEditPoints); click(w, ui::id::ok); });
    StartDSTVPointsDlg();
    // The groups dialog comes first because a dialog is recorded on opening, before its `close`
    // step opens the nested one.
    EXPECT_EQ(opened, (std::vector<std::string>{"dstv point groups", "dstv points"}));
}

INSTANTIATE_TEST_SUITE_P(WorkLanguages, ProductionLanguages, ::testing::Values("EN", "NL", "FR", "DE"));

}  // namespace
