// A fresh installation and library for the macro editor's dialogs: the
// suite's folder with the filter pictures, a library with page templates,
// the user's configuration folder, and a macro definition file that the
// core library places in the host's drawing.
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
#include "platform/files/files.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tidy_layout.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

class MacroEditFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = test_support::makeTempFolder("macroedit_test");
        ASSERT_FALSE(root.empty());
        const std::string source = ARDOVAN_SOURCE_DIR;
        std::filesystem::create_directories(root + "/kry/icons");
        std::filesystem::create_directories(root + "/config");
        std::filesystem::copy(source + "/examples/installation/icons", root + "/kry/icons",
                              std::filesystem::copy_options::recursive);
        const std::string design = "/Dialog Templates/Dialog Design";
        for (const char* name : {"Base Plate.txt", "Flexible Plate.txt", "Macros/End Plate.txt",
                                 "Macros/End Plate Bolts.txt"})
            test_support::writeFile(root + "/lib" + design + "/" + name,
                                    test_support::readFile(source + "/examples/library" + design + "/" + name));
        std::ofstream(root + "/kryv6.cfg") << "krydir=" << root << "/kry\nkrylib=" << root << "/lib\nworkLanguage=EN\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        cad::drawing().clear();
        clearJournal();
        cad::clearTranscript();
    }
    void TearDown() override {
        ui::desktop().reset();
        gSettings.setConfigPath("");
        ::unsetenv("XDG_CONFIG_HOME");
        test_support::removeFolder(root);
    }

    // Writes a macro definition file below the temporary folder and places it
    // in the drawing; `data` then describes its first module.
    bool openDefinition(const std::string& fileName, const std::string& objects, EditConstrData& data) {
        const std::string native = root + "/" + fileName;
        test_support::writeFile(native, "ARDOVAN-DRAWING 1\n" + objects);
        return OpenMacroDefinition(Kry_String(files::toSystem(native)), data);
    }
    std::string definitionFile(const std::string& fileName) const {
        return test_support::readFile(root + "/" + fileName);
    }

    bool journalHas(const std::string& start) const {
        for (const std::string& line : journalLines())
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }

    // Renders `w` to <build>/<name>.png for a person to look at.
    static void savePicture(ui::Window& w, const std::string& name) { test_support::savePicture(w, name); }

    static void expectTidyLayout(ui::Window& page, const std::string& name) {
        test_support::expectTidyControls(page, name);
    }

    template <class T>
    static T& in(ui::Window& w, int id) {
        T* c = ui::testing::Driver::findAs<T>(w, id);
        if (!c) ADD_FAILURE() << "no control " << id;
        return *c;
    }
    static bool enabled(ui::Window& w, int id) {
        ui::Window* c = ui::testing::Driver::find(w, id);
        return c && c->isEnabled();
    }
    static bool isChecked(ui::Window& w, int id) { return in<ui::Button>(w, id).check() == ui::CheckState::checked; }

    // Types `value` over the text of an edit or of a combo box's edit part.
    void retype(ui::Window& w, int id, const std::string& value) {
        ui::Window* control = ui::testing::Driver::find(w, id);
        ASSERT_NE(control, nullptr) << "no control " << id;
        ASSERT_TRUE(driver.click(*control));
        if (auto* edit = dynamic_cast<ui::Edit*>(control)) edit->setSelection(0, -1);
        // A click opens a combo box's list; a second one closes it and
        // leaves the focus in its edit part.
        if (auto* combo = dynamic_cast<ui::ComboBox*>(control)) {
            if (combo->isDroppedDown()) {
                ASSERT_TRUE(driver.click(*control));
            }
            EXPECT_FALSE(combo->isDroppedDown());
            combo->setEditSelection(0, -1);
        }
        ASSERT_TRUE(driver.type(value));
    }

    std::string root;
    ui::testing::Driver driver;
};
