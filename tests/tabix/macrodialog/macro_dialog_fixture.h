// The macro dialog's test ground: a library folder in a temporary drive C
// holding the sample macros and their page templates, the settings that
// point at it, a drawing with placed instances, the journal and the test
// driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/cad/drawing.h"
#include "keldra/journal.h"
#include "keldra/kry_settings.h"
#include "platform/cad/command_line.h"
#include "platform/files/files.h"
#include "host/modules/sample_macro.h"
#include "tabix/macrodlg/dlg_macro_dialog.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/testing/driver.h"
#include "tests/support/scripted_input.h"
#include "tests/support/temp_drive.h"

// Gives each test its own temporary root folder, with drive C mapped into it before any "C:\" path
// is used. SetUp fills the library and empties the journal and transcript, which are shared
// program-wide; TearDown drops the windows before the settings, the drive mapping and the folder
// go. sampleMacro returns a macro's data along with matching objects in the drawing, so a test can
// edit through the driver and then compare data, drawing and journal.
class MacroDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test_support::makeTempFolder("macrodialog_test");
        // A failed assertion leaves SetUp here; with an empty root the paths below would start at
        // "/drives" and "/config" of the real file system.
        ASSERT_FALSE(root.empty());
        files::setDriveRoot(root + "/drives");
        std::filesystem::create_directories(native("lib"));
        std::filesystem::create_directories(root + "/config");
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        const std::filesystem::path source = std::filesystem::path(ARDOVAN_SOURCE_DIR) / "examples" / "library";
        const std::string templates = "lib/Dialog Templates/Dialog Design/Macros";
        std::filesystem::create_directories(native("lib/Macros"));
        std::filesystem::create_directories(native(templates));
        std::filesystem::copy(source / "Macros", native("lib/Macros"), std::filesystem::copy_options::recursive);
        std::filesystem::copy(source / "Dialog Templates" / "Dialog Design" / "Macros", native(templates),
                              std::filesystem::copy_options::recursive);
        put("kryv6.cfg", "krylib=C:\\lib\\\nworkLanguage=EN\n");
        gSettings.setConfigPath("C:\\kryv6.cfg");
        clearJournal();
        cad::clearTranscript();
    }
    void TearDown() override {
        ui::desktop().reset();
        gSettings.setConfigPath("");
        files::setDriveRoot("");
        test_support::removeFolder(root);
    }

    // The native path of drive C's `relative` path.
    std::string native(const std::string& relative) const { return root + "/drives/c/" + relative; }
    void put(const std::string& relative, const std::string& bytes) { test_support::writeFile(native(relative), bytes); }
    std::string slurp(const std::string& relative) const { return test_support::readFile(native(relative)); }

    // A sample macro of the library with `instances` placed instances.
    MacroData sampleMacro(const std::string& name, int instances = 1) {
        MacroData macro;
        // An ASSERT cannot be used in a function that returns a value, so a failed read marks the
        // test as failed and the code runs on.
        EXPECT_TRUE(sample::readSampleMacro(Kry_String("C:\\lib\\Macros\\" + name + ".mac"), macro)) << name;
        for (int i = 0; i < instances; ++i) {
            const AcDbObjectId id = cad::drawing().create("macro");
            for (const MacroTabData& tab : macro.tabs)
                for (const MacroCell& cell : tab.cells)
                    cad::drawing().setProperty(id, (tab.moduleName + "." + cell.label).str(), cell.value.str());
            macro.objectIds.append(id);
        }
        return macro;
    }

    // Journal lines that start with `prefix`.
    static std::vector<std::string> journalWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& line : journalLines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    template <class T>
    static T& control(ui::Window& dialog, int id) {
        T* c = ui::testing::Driver::findAs<T>(dialog, id);
        EXPECT_NE(c, nullptr) << "control " << id;
        // No reference can be made from null, so a missing control ends the whole test program
        // after the failure is reported.
        if (!c) std::abort();
        return *c;
    }

    std::string root;
    ui::testing::Driver driver;
};
