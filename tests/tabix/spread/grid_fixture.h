// A top-level window with a placeholder frame that a Kry_Spread replaces,
// the test driver, and a configuration folder of the test's own (dialog
// sizes are stored there).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tabix/grid/kry_spread.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/testing/driver.h"
#include "tests/support/temp_drive.h"

namespace gridtest {

inline constexpr int kPlaceholderId = 1000;

// Answers the Tab key through the grid's tabExit, as a dialog's key
// handling does, and keeps the key from the grid.
class Host : public ui::Window {
public:
    Host() : ui::Window("Host") {}
    Kry_Spread* tabGrid = nullptr;
    int lastTabResult = -1;
    bool lastTabAnswer = false;
    bool preTranslateMessage(const ui::Message& m) override {
        if (tabGrid && m.code == ui::msg::keyDown && static_cast<ui::Key>(m.wParam) == ui::Key::tab) {
            lastTabAnswer = tabGrid->tabExit(9, lastTabResult);
            return true;
        }
        return false;
    }
};

class ConfigFolder {
public:
    ConfigFolder() {
        path_ = test_support::makeTempFolder("kry_spread");
        if (path_.empty()) ADD_FAILURE() << "mkdtemp failed";
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    }
    ~ConfigFolder() {
        if (hadOld_) ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string old_;
    bool hadOld_ = false;
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.create(nullptr, 0, "host", ui::Rect::fromSize(20, 20, 760, 460), ui::style::visible | ui::style::caption);
        placeholder = host.addChild(std::make_unique<ui::Static>(), kPlaceholderId, "",
                                    ui::Rect::fromSize(10, 30, 700, 300), ui::style::child | ui::style::visible);
        ASSERT_NE(placeholder, nullptr);
    }
    void TearDown() override { ui::desktop().reset(); }

    // A created grid of `cols` columns and `rows` rows, `width` pixels wide.
    void makeGrid(int cols, int rows, int width = 700) {
        ASSERT_TRUE(grid.createFromPlaceholder(&host, kPlaceholderId, true));
        // The figures of these tests are worked out for a client area
        // without scroll bars (a grid shows both by default).
        grid.ssSetBool(10, false);
        grid.ssSetBool(11, false);
        grid.resize({width, 300});
        ASSERT_TRUE(grid.setColCount(cols, false));
        ASSERT_TRUE(grid.setRowCount(rows));
    }
    // Fills cell (c, r) with "c,r" for the whole grid.
    void fillCoordinates() {
        for (int r = 1; r <= grid.rowCount(); ++r)
            for (int c = 1; c <= grid.colCount(); ++c)
                grid.ssSetData(c, r, std::to_string(c) + "," + std::to_string(r));
    }
    std::string data(int col, int row) const { return grid.sheet().data(col, row); }
    ui::Point centre(int col, int row) const { return grid.cellRect(col, row).center(); }
    std::pair<int, int> active() const {
        int c = 0, r = 0;
        grid.ssGetActiveCell(c, r);
        return {c, r};
    }

    ConfigFolder config;
    ui::testing::Driver driver;
    Host host;
    ui::Static* placeholder = nullptr;
    Kry_Spread grid;
};

}  // namespace gridtest
