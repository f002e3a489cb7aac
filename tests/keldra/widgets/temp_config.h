// A fresh temporary folder as the user's configuration folder for one test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ui/desktop.h"

// Runs each test with XDG_CONFIG_HOME naming a new folder and puts back the earlier value, or its
// absence, afterwards.
class TempConfig : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "keldra_widgets_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        // The value is copied because setenv may overwrite the text getenv points to; hadSaved
        // tells a variable set to nothing from one that was not set.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old, hadSaved = true;
        ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    void TearDown() override {
        // The reset comes first, while the variable still names the temporary folder and that
        // folder still exists.
        ui::desktop().reset();
        if (hadSaved) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string storePath() const { return root + "/ardovan/dialogs.cfg"; }
    void putStore(const std::string& bytes) {
        std::filesystem::create_directories(root + "/ardovan");
        std::ofstream(storePath(), std::ios::binary) << bytes;
    }
    std::string readStore() const {
        std::ifstream in(storePath(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string root;
    std::string saved;
    bool hadSaved = false;
};
