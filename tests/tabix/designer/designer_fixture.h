// A temporary library folder for designer tests: drive C in a fresh folder,
// the library at "C:\\lib\\", dialog sizes kept in the same folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/designer/designer_data.h"
#include "tests/support/temp_drive.h"
#include "tests/tabix/designer/designer_library.h"
#include "ui/bitmap.h"
#include "ui/desktop.h"

class DesignerFolder : public ::testing::Test {
protected:
    void SetUp() override {
        temp = test_support::makeDesignerLibrary("designer_test");
        ASSERT_FALSE(temp.empty());
        root = getDesignerRootFolder().str();
    }
    void TearDown() override {
        ui::desktop().reset();
        test_support::removeDesignerLibrary(temp);
    }
    // The native path of a system path.
    std::string native(const std::string& systemPath) const { return files::toNative(systemPath); }
    bool exists(const std::string& systemPath) const { return files::isFile(systemPath); }
    void putText(const std::string& systemPath, const std::string& bytes) {
        test_support::writeFile(native(systemPath), bytes);
    }
    std::string slurp(const std::string& systemPath) const { return test_support::readFile(native(systemPath)); }
    // A picture of `width` by `height`: white with a red block in its top-left quarter.
    void putPicture(const std::string& systemPath, int width, int height) {
        ui::Bitmap b(width, height, ui::Color::fromRgb(0xFFFFFF));
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) b.setPixel(x, y, ui::Color::fromRgb(0xC00000));
        std::filesystem::create_directories(std::filesystem::path(native(systemPath)).parent_path());
        ASSERT_TRUE(ui::saveBitmapFile(b, systemPath));
    }
    using FileControl = test_support::FileControl;
    // Writes a template file as the properties list holds it.
    void putTemplate(const std::string& systemPath, const std::vector<FileControl>& list) {
        std::filesystem::create_directories(std::filesystem::path(native(systemPath)).parent_path());
        ASSERT_EQ(test_support::writeTemplateFile(systemPath, list), Acad::eOk);
    }

    std::string temp;
    std::string root;  // the designer root folder, a system path
};
