// A fresh installation for one test: a library folder "lib/" with "prof/"
// and "User Sections/", an installation folder "kry/" with "icons/", and a
// configuration that names them with English as the work language.
#pragma once

#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/library/kry_prof_values_table.h"
#include "tabix/library/section_tables.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = test_support::makeTempFolder("library_test");
        ASSERT_FALSE(root.empty());
        std::filesystem::create_directories(root + "/lib/prof");
        std::filesystem::create_directories(root + "/lib/User Sections");
        std::filesystem::create_directories(root + "/kry/icons");
        std::ofstream(root + "/kryv6.cfg") << "krylib=" << root << "/lib\n"
                                           << "krydir=" << root << "/kry\n"
                                           << "workLanguage=EN\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        gMacroLangs.reload();
        gSectionTables.clear();
    }
    void TearDown() override {
        gSectionTables.clear();
        gSettings.setConfigPath("");
        gMacroLangs.reload();
        test_support::removeFolder(root);
    }

    // Native paths below the temporary root.
    std::string native(const std::string& relative) const { return root + "/" + relative; }
    void put(const std::string& relative, const std::string& bytes) { test_support::writeFile(native(relative), bytes); }
    std::string slurp(const std::string& relative) const { return test_support::readFile(native(relative)); }
    bool exists(const std::string& relative) const { return std::filesystem::exists(native(relative)); }
    // Sets a file's last-write time to `seconds` after an arbitrary fixed moment.
    void setTime(const std::string& relative, int seconds) {
        auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        std::filesystem::last_write_time(native(relative), base + std::chrono::seconds(seconds));
    }

    std::string root;
};

// Rows written as texts, for building tables in tests.
inline Kry_StringArray row(std::initializer_list<Kry_String> texts) { return Kry_StringArray(texts); }

// The standard columns of a four-language table, then `values`.
inline Kry_StringArray standardColumns(std::initializer_list<Kry_String> values) {
    Kry_StringArray columns{"SysName", "I/O", "Dutch", "English", "French", "German"};
    for (const Kry_String& v : values) columns.append(v);
    return columns;
}

inline std::string rowsAsText(const Kry_Array<Kry_StringArray>& rows) {
    std::string out;
    for (int r = 0; r < rows.length(); ++r) {
        out += "[";
        for (int f = 0; f < rows[r].length(); ++f) out += (f ? "|" : "") + rows[r][f].str();
        out += "]";
    }
    return out;
}
