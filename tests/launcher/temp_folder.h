// A temporary folder for one test, known by its native and its system path.
#pragma once

#include "platform/files/files.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace launcher_test {

class TempFolder {
public:
    explicit TempFolder(const char* prefix = "launcher") {
        std::string made = test_support::makeTempFolder(prefix, "/tmp");
        if (made.empty()) ADD_FAILURE() << "mkdtemp failed";
        native_ = made;
    }
    ~TempFolder() { test_support::removeFolder(native_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& native() const { return native_; }
    // The folder as a system path, ending in "\\".
    std::string system() const { return files::toSystem(native_.string() + "/"); }

    void write(const std::string& name, const std::string& bytes) const { test_support::writeFile(native_ / name, bytes); }
    void makeFolder(const std::string& name) const { std::filesystem::create_directories(native_ / name); }

private:
    std::filesystem::path native_;
};

}  // namespace launcher_test
