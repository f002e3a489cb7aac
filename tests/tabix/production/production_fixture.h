// A fresh installation and library folder for the production dialogs: the
// settings point at <root>/kry and <root>/lib, dialog sizes go to
// <root>/config, and the test driver answers every modal window.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keldra/kry_settings.h"
#include "platform/cad/command_line.h"
#include "platform/files/files.h"
#include "tests/support/failing_write.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tidy_layout.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

// Each test gets its own folder and driver, but the settings, the desktop and the environment are
// shared by the process, so TearDown must put them back. A derived SetUp calls this one first.
class ProductionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = test_support::makeTempFolder("production_test");
        // With an empty root the paths below would start at the top of the file system, so the
        // test stops here.
        ASSERT_FALSE(root.empty());
        for (const char* folder : {"/kry", "/lib", "/config"}) std::filesystem::create_directories(root + folder);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the settings are pointed at it.
        std::ofstream(root + "/kryv6.cfg") << "krydir=" << root << "/kry\nkrylib=" << root
                                           << "/lib\nworkLanguage=EN\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        cad::clearTranscript();
    }
    void TearDown() override {
        // Windows go first, while the settings and the folder they may use still exist.
        ui::desktop().reset();
        gSettings.setConfigPath("");
        ::unsetenv("XDG_CONFIG_HOME");
        test_support::removeFolder(root);
    }

    // The native path of a path below the library folder.
    std::string lib(const std::string& relative) const { return root + "/lib/" + relative; }
    void put(const std::string& relative, const std::string& bytes) const {
        test_support::writeFile(lib(relative), bytes);
    }
    std::string slurp(const std::string& relative) const { return test_support::readFile(lib(relative)); }
    bool exists(const std::string& relative) const { return std::filesystem::exists(lib(relative)); }
    // The file's modification time set to `seconds` after 2026-01-01 00:00 UTC.
    void setTime(const std::string& relative, long seconds) const {
        // The first entry is the access time, the second the modification time; both get the same
        // value.
        const timespec times[2] = {{seconds + kEpoch2026, 0}, {seconds + kEpoch2026, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, lib(relative).c_str(), times, 0), 0) << relative;
    }
    static constexpr long kEpoch2026 = 1767225600L;
    static std::string text(int n) { return dialString(n).str(); }

    // The control must exist and be of type T; a failure names the id that was not found.
    template <class T>
    static T& in(ui::Window& w, int id) {
        T* c = ui::testing::Driver::findAs<T>(w, id);
        if (!c) ADD_FAILURE() << "no control " << id;
        return *c;
    }
    // A control that does not exist counts as not shown, and likewise as not enabled below, so an
    // expected false does not prove that the id exists.
    static bool shown(ui::Window& w, int id) {
        ui::Window* c = ui::testing::Driver::find(w, id);
        return c && c->isVisible();
    }
    static bool enabled(ui::Window& w, int id) {
        ui::Window* c = ui::testing::Driver::find(w, id);
        return c && c->isEnabled();
    }
    // Takes the check combo box of the groups dialog as well, and gives its texts in list order.
    static std::vector<std::string> entries(ui::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.count(); ++i) out.push_back(c.itemText(i));
        return out;
    }

    static void expectTidyLayout(ui::Window& w, const std::string& name) { test_support::expectTidyLayout(w, name); }

    std::string root;
    ui::testing::Driver driver;
    // Message boxes as "caption|text", in order.
    std::vector<std::string> boxes;
};
