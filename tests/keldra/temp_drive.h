// A fresh temporary folder that serves as drive C for one test.
#pragma once

#include "platform/files/files.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TempDrive : public ::testing::Test {
protected:
    void SetUp() override {
        root = test_support::makeTempFolder("keldra_test");
        ASSERT_FALSE(root.empty());
        files::setDriveRoot(root);
        std::filesystem::create_directories(root + "/c");
    }
    void TearDown() override {
        files::setDriveRoot("");
        test_support::removeFolder(root);
    }
    // Writes `bytes` to the native file for drive C's `relative` path.
    void put(const std::string& relative, const std::string& bytes) {
        test_support::writeFile(root + "/c/" + relative, bytes);
    }
    std::string slurp(const std::string& relative) { return test_support::readFile(root + "/c/" + relative); }
    std::string root;
};
