// The dialogs the demo does not open, in each of the four work languages:
// each is opened through its launcher as the core library opens it, written
// to a picture per language, and every label, button and check box text
// must fit its control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "keldra/kry_settings.h"
#include "keldra/macro/macro_cuts.h"
#include "keldra/profcuts/prof_cuts_data.h"
#include "platform/cad/drawing.h"
#include "tabix/grid/dlg_edit_headers.h"
#include "tabix/grid/dlg_string_array.h"
#include "tabix/macrodlg/dlg_macro_cuts.h"
#include "tabix/macrodlg/dlg_open_save_filtered.h"
#include "tabix/macrodlg/dlg_prof_cuts.h"
#include "temp_folder.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/text_fit.h"
#include "ui/testing/driver.h"

namespace {

namespace fs = std::filesystem;
using ui::testing::Driver;

// Each test registers its answers through whenOpen before it starts a dialog, because the start
// returns only when the dialog has closed. Picture, text check and closing all happen inside that
// call. The list in opened is compared at the end of each test, so a dialog that never came up
// fails the test instead of passing unseen.
class Languages : public TempFolder, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        // The installation folder with the cut kinds' pictures, in the
        // language under test.
        fs::create_directories(root + "/kry/icons");
        for (const auto& entry : fs::directory_iterator(fs::path(ARDOVAN_SOURCE_DIR) / "examples/installation/icons"))
            fs::copy_file(entry.path(), root + "/kry/icons/" + entry.path().filename().string());
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // written and closed before the next line has the settings use it.
        std::ofstream(root + "/kryv6.cfg") << "krydir=" << root << "/kry\nworkLanguage=" << GetParam() << "\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        // Stops here if the language did not take effect; otherwise the pictures and the fit of
        // the texts would be judged in another language than the folder name says.
        ASSERT_EQ(gMacroLangs.GetCurLanguageCode(), GetParam());
        cad::drawing().clear();
        pictures = fs::path(ARDOVAN_BINARY_DIR) / "languages" / GetParam();
        fs::create_directories(pictures);
    }
    void TearDown() override {
        ui::desktop().reset();
        // The settings object outlives the test, so it must not go on pointing at a configuration
        // file of this test's folder.
        gSettings.setConfigPath("");
        ::unsetenv("XDG_CONFIG_HOME");
        TempFolder::TearDown();
    }

    // When dialog `templateId` opens: its picture, its texts checked, then
    // `close` ends it.
    void whenOpen(int templateId, const std::string& name, const std::function<void(ui::Window&)>& close) {
        // The handler runs after whenOpen has returned, so it keeps its own copies of name and
        // close; a reference to either would dangle by then.
        driver.onDialog(templateId, [this, name, close](ui::Window& w) {
            opened.push_back(name);
            EXPECT_TRUE(ui::saveWindowPng(w, files::toSystem((pictures / (name + ".png")).string())));
            // These failures do not end the handler: every text that does not fit is reported, and
            // close still runs, without which the modal dialog would stay open.
            for (const ui::UnfitText& unfit : ui::textsThatDoNotFit(w))
                ADD_FAILURE() << name << ": control " << unfit.control->id() << " \"" << unfit.text << "\" needs "
                              << unfit.needed << " of " << unfit.available << (unfit.height ? " pixels of height" : " pixels");
            close(w);
        });
    }
    void click(ui::Window& w, int id) {
        ui::Window* c = Driver::find(w, id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_TRUE(driver.click(*c));
    }

    Driver driver;
    fs::path pictures;
    std::vector<std::string> opened;
};

TEST_P(Languages, MacroCutsNewAndEdited) {
    const AcDbObjectId beam = cad::drawing().create("macro");
    cad::drawing().setProperty(beam, "caption", "Connection");
    cad::drawing().setProperty(beam, "Beam.Length", "3000");
    // The record is built anew in each pass, so nothing the first dialog did can reach the second;
    // the passes differ in the editing flag and in the picture's name.
    for (bool editing : {false, true}) {
        DlgMacroCutsData data;
        data.editing = editing;
        data.name = "Web cut";
        data.kind = kCutProfVsPlate;
        data.varNames = Kry_StringArray{"Offset", "LengthOffset", "Radius", "Depth"};
        data.varValues = Kry_StringArray{"5", "12.5"};
        data.varFlags = {false, true};
        data.where.mode = 1;
        data.where.macroId = beam;
        data.where.moduleName = "Beam";
        bool escaped = false;
        whenOpen(DlgMacroCuts::kTemplateId, editing ? "macro cuts edited" : "macro cuts new",
                 [this](ui::Window& w) { click(w, ui::id::cancel); });
        StartDlgMacroCuts(data, escaped);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"macro cuts new", "macro cuts edited"}));
}

TEST_P(Languages, ProfileCuts) {
    const AcDbObjectId beam = cad::drawing().create("profile");
    cad::drawing().setProperty(beam, "name", "HEA200");
    const AcDbObjectId cut = cad::drawing().create("cut");
    // The cut is tied to its profile by the profile's old id, stored as text in this property.
    cad::drawing().setProperty(cut, "profile", std::to_string(beam.asOldId()));
    cad::drawing().setProperty(cut, "name", "Web cut");
    DlgProfCutsData data(beam);
    whenOpen(DlgProfCuts::kTemplateId, "profile cuts", [this](ui::Window& w) { click(w, ui::id::ok); });
    StartEditProfCutsDlg(data);
    EXPECT_EQ(opened, std::vector<std::string>{"profile cuts"});
}

TEST_P(Languages, PropertyFilesOpenAndSave) {
    put("props/Plate.mpr", "plate");
    for (int mode : {DlgOpenSaveFiltered::kOpen, DlgOpenSaveFiltered::kSave}) {
        DlgOpenSaveFiltered dlg;
        dlg.folder = "C:\\props\\";
        dlg.extension = ".mpr";
        dlg.names = {"Plate"};
        dlg.mode = mode;
        // Registered again in each pass because the name differs: it becomes both the picture's
        // file name and the entry expected in opened.
        whenOpen(DlgOpenSaveFiltered::kTemplateId, mode == DlgOpenSaveFiltered::kOpen ? "open" : "save",
                 [this](ui::Window& w) { click(w, ui::id::cancel); });
        dlg.doModal();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"open", "save"}));
}

TEST_P(Languages, TableAndTableSize) {
    std::vector<Kry_StringArray> rows{{"PL10", "10"}, {"PL12", "12"}};
    whenOpen(DlgStringArrayGrid::templateId, "table", [this](ui::Window& w) { click(w, ui::id::cancel); });
    startGridDialog({"Name", "t"}, {}, rows, true, "", "Plates");
    DlgGridHeaders headers;
    headers.columnCount = 2;
    headers.rowCount = 2;
    headers.columnTitleList = {"Name", "t"};
    headers.rowTitleList = {"1", "2"};
    whenOpen(DlgGridHeaders::templateId, "table size", [this](ui::Window& w) { click(w, ui::id::cancel); });
    headers.doModal();
    EXPECT_EQ(opened, (std::vector<std::string>{"table", "table size"}));
}

// Each code becomes the workLanguage setting and the name of the picture folder. Four tests by
// four codes give 16 cases; a further language is tested once its code is added here.
INSTANTIATE_TEST_SUITE_P(WorkLanguages, Languages, ::testing::Values("EN", "NL", "FR", "DE"));

}  // namespace
