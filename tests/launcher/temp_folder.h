// A temporary folder for one test, known by its native and its system path.
#pragma once

#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace launcher_test {

class TempFolder {
public:
    explicit TempFolder(const char* prefix = "launcher") {
        std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        native_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(native_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& native() const { return native_; }
    // The folder as a system path, ending in "\\".
    std::string system() const { return files::toSystem(native_.string() + "/"); }

    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((native_ / name).parent_path());
        std::ofstream(native_ / name, std::ios::binary) << bytes;
    }
    void makeFolder(const std::string& name) const { std::filesystem::create_directories(native_ / name); }

private:
    std::filesystem::path native_;
};

}  // namespace launcher_test
