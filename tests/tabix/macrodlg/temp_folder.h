// A fresh temporary folder for one test: drive C of the file layer and the
// user's configuration folder (where dialog sizes are kept) both live in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/files.h"

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "macrodlg_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        files::setDriveRoot(root + "/drives");
        std::filesystem::create_directories(root + "/drives/c");
        std::filesystem::create_directories(root + "/config");
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    }
    void TearDown() override {
        files::setDriveRoot("");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // The native path of drive C's `relative` path ("props/a.mpr").
    std::string native(const std::string& relative) const { return root + "/drives/c/" + relative; }
    void put(const std::string& relative, const std::string& bytes) {
        std::filesystem::path p = native(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    bool present(const std::string& relative) const { return std::filesystem::exists(native(relative)); }
    std::string slurp(const std::string& relative) const {
        std::ifstream in(native(relative), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string root;
};
