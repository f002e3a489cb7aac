// A fresh temporary folder that serves as drive C for one test.
#pragma once

#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDrive : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "keldra_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        files::setDriveRoot(root);
        std::filesystem::create_directories(root + "/c");
    }
    void TearDown() override {
        files::setDriveRoot("");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Writes `bytes` to the native file for drive C's `relative` path.
    void put(const std::string& relative, const std::string& bytes) {
        std::filesystem::path p = root + "/c/" + relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string slurp(const std::string& relative) {
        std::ifstream in(root + "/c/" + relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string root;
};
