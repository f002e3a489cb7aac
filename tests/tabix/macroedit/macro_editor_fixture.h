// The macro editor as the core library opens it, in this process: a fresh
// library and installation folder holding the sample macro definition
// ("Macro Definitions\\Gusset Plate.dwg") and the icons, the host's drawing
// emptied, the definition placed with OpenMacroDefinition and the editor
// started through its real launchers. Command-line questions are answered
// from `picks`; the cut button reaches the real cuts dialog.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keldra/journal.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_editor.h"
#include "platform/cad/command_line.h"
#include "platform/cad/drawing.h"
#include "platform/cad/editor.h"
#include "platform/cad/rx.h"
#include "platform/files/files.h"
#include "spread/control.h"
#include "tabix/frame/launchers.h"
#include "tabix/frame/module_state.h"
#include "tabix/grid/dlg_input_text.h"
#include "tabix/macrodlg/dlg_macro_cuts.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "tabix/macroedit/dlg_edit_macro_commands_page.h"
#include "tabix/macroedit/dlg_edit_macro_constraints_page.h"
#include "tests/support/scripted_input.h"
#include "tests/support/temp_drive.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

namespace macroedit_test {

using Page = DlgEditMacroConstraintsPage;

inline std::string text(int n) { return dialString(n).str(); }

// Where the pictures of the dialogs go, to be looked at.
inline std::string pictureFolder() { return std::string(ARDOVAN_BINARY_DIR) + "/pictures/macroedit/"; }

class MacroEditor : public ::testing::Test {
protected:
    class Frame : public ui::Window {
    public:
        bool acceptsFocus() const override { return true; }
    };

    void SetUp() override {
        root = test_support::makeTempFolder("macroedit_test");
        ASSERT_FALSE(root.empty());
        const std::filesystem::path source(ARDOVAN_SOURCE_DIR);
        std::filesystem::create_directories(root + "/lib");
        std::filesystem::create_directories(root + "/config");
        std::filesystem::create_directories(root + "/kry");
        std::filesystem::copy(source / "examples/library/Macro Definitions", root + "/lib/Macro Definitions");
        std::filesystem::copy(source / "examples/installation/icons", root + "/kry/icons");
        std::ofstream(root + "/kryv6.cfg") << "krylib=" << files::toSystem(root + "/lib") << "\\\nkrydir="
                                           << files::toSystem(root + "/kry") << "\\\nworkLanguage=EN\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        cad::drawing().clear();
        UnHighlightConstraints();
        clearJournal();
        cad::clearTranscript();
        cad::setCommandInput(&picks);
        setMacroCutsDialogLauncher([](DlgMacroCutsData& d, bool& escaped) { return StartDlgMacroCuts(d, escaped); });
        frame.create(nullptr, 0, "Drawing", {0, 0, 1280, 900}, ui::style::visible | ui::style::caption);
        cad::setMainWindow(&frame);
        frame.setFocus();
        std::filesystem::create_directories(pictureFolder());
    }
    void TearDown() override {
        acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
        setMacroCutsDialogLauncher(nullptr);
        cad::setCommandInput(nullptr);
        cad::setMainWindow(nullptr);
        ui::desktop().reset();
        test_support::removeFolder(root);
    }

    std::string definitionFile() const { return files::toSystem(root + "/lib/Macro Definitions/Gusset Plate.dwg"); }
    std::string fileText() const {
        std::ifstream in(root + "/lib/Macro Definitions/Gusset Plate.dwg", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The sample, placed in the drawing.
    EditConstrData sample() {
        EditConstrData data;
        EXPECT_TRUE(OpenMacroDefinition(Kry_String(definitionFile()), data));
        return data;
    }
    // The modeless editor on the sample; null when it did not open.
    DlgEditMacro* openEditor() {
        EditConstrData data = sample();
        if (!StartDlgEditConstraints(data)) return nullptr;
        clearJournal();
        return tabix::editorSlot().get();
    }
    static Page& constraints(DlgEditMacro& e) { return *e.constraintsPage(); }
    static ui::ComboBox& modules(DlgEditMacro& e) { return *e.itemAs<ui::ComboBox>(DlgEditMacro::kModules); }
    static ui::TabControl& tabs(DlgEditMacro& e) { return *e.itemAs<ui::TabControl>(DlgEditMacro::kTabs); }
    static std::string cell(Page& p, int col, int row) {
        Kry_String t;
        p.grid().getCellText(col, row, t, 0);
        return t.str();
    }
    static bool visible(ui::Window& page, int id) {
        ui::Window* w = page.findDescendant(id);
        return w && w->isVisible();
    }
    // The journal lines since the last look, then forgotten.
    static std::vector<std::string> journal() {
        std::vector<std::string> lines = journalLines();
        clearJournal();
        return lines;
    }
    static bool journalHas(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }

    // A click on a cell of the constraint grid (row 0: the header).
    bool clickCell(Page& p, int col, int row, ui::MouseButton button = ui::MouseButton::left) {
        p.grid().showCell(std::max(1, col), std::max(1, row));
        const ui::Rect r = p.grid().cellRect(col, row);
        if (r.width() <= 0) {
            ADD_FAILURE() << "cell " << col << "," << row << " is not in view";
            return false;
        }
        return driver.clickAt(p.grid(), r.center(), button);
    }
    // Types `typed` over the whole text of edit `id` of the page.
    void typeInto(Page& p, int id, const std::string& typed) {
        p.gotoItem(p.item(id));
        driver.type(typed);
    }
    bool imageChecked(Page& p, int button) { return p.imageButtons[size_t(button - 1)].isChecked(); }
    void save(ui::Window& w, const std::string& name) {
        EXPECT_TRUE(ui::saveWindowPng(w, files::toSystem(pictureFolder() + name + ".png"))) << name;
    }

    std::string root;
    ui::testing::Driver driver;
    test_support::ScriptedInput picks;
    Frame frame;
};

}  // namespace macroedit_test
