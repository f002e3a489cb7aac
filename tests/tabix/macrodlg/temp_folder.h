// A fresh temporary folder for one test: drive C of the file layer and the
// user's configuration folder (where dialog sizes are kept) both live in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "tests/support/temp_drive.h"

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = test_support::makeTempFolder("macrodlg_test");
        ASSERT_FALSE(root.empty());
        files::setDriveRoot(root + "/drives");
        std::filesystem::create_directories(root + "/drives/c");
        std::filesystem::create_directories(root + "/config");
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    }
    void TearDown() override {
        files::setDriveRoot("");
        test_support::removeFolder(root);
    }
    // The native path of drive C's `relative` path ("props/a.mpr").
    std::string native(const std::string& relative) const { return root + "/drives/c/" + relative; }
    void put(const std::string& relative, const std::string& bytes) { test_support::writeFile(native(relative), bytes); }
    bool present(const std::string& relative) const { return std::filesystem::exists(native(relative)); }
    std::string slurp(const std::string& relative) const { return test_support::readFile(native(relative)); }
    std::string root;
};
