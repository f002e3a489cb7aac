// A temporary library folder for designer tests: drive C in a fresh folder,
// the library at "C:\\lib\\", dialog sizes kept in the same folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/designer/designer_data.h"
#include "ui/bitmap.h"
#include "ui/desktop.h"

class DesignerFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "designer_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        temp = templ;
        files::setDriveRoot(temp + "/drives");
        std::filesystem::create_directories(temp + "/drives/c/lib/Dialog Templates/Dialog Design");
        std::ofstream(temp + "/kryv6.cfg") << "krylib=C:\\lib\\\nkrydir=C:\\kry\\\n";
        gSettings.setConfigPath(files::toSystem(temp + "/kryv6.cfg"));
        ::setenv("XDG_CONFIG_HOME", (temp + "/config").c_str(), 1);
        root = getDesignerRootFolder().str();
    }
    void TearDown() override {
        ui::desktop().reset();
        gSettings.setConfigPath("");
        files::setDriveRoot("");
        std::error_code ec;
        std::filesystem::remove_all(temp, ec);
    }
    // The native path of a system path.
    std::string native(const std::string& systemPath) const { return files::toNative(systemPath); }
    bool exists(const std::string& systemPath) const { return files::isFile(systemPath); }
    void putText(const std::string& systemPath, const std::string& bytes) {
        std::filesystem::path p = native(systemPath);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string slurp(const std::string& systemPath) const {
        std::ifstream in(native(systemPath), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A picture of `width` by `height`: white with a red block in its top-left quarter.
    void putPicture(const std::string& systemPath, int width, int height) {
        ui::Bitmap b(width, height, ui::Color::fromRgb(0xFFFFFF));
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) b.setPixel(x, y, ui::Color::fromRgb(0xC00000));
        std::filesystem::create_directories(std::filesystem::path(native(systemPath)).parent_path());
        ASSERT_TRUE(ui::saveBitmapFile(b, systemPath));
    }
    // One control of a template file, given by its seven values.
    struct FileControl {
        int type;
        double l, t, r, b;
        std::string contents;
        std::string comboList;
    };
    // Writes a template file as the properties list holds it.
    void putTemplate(const std::string& systemPath, const std::vector<FileControl>& list) {
        Kry_PropertiesList props;
        props.setProperty("nrOfControls", int(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            int n = int(i);
            props.setProperty(append("type", n), list[i].type);
            props.setProperty(append("topLeftX", n), list[i].l);
            props.setProperty(append("topLeftY", n), list[i].t);
            props.setProperty(append("bottomRightX", n), list[i].r);
            props.setProperty(append("bottomRightY", n), list[i].b);
            props.setProperty(append("contents", n), Kry_String(list[i].contents));
            props.setProperty(append("comboList", n), Kry_String(list[i].comboList));
        }
        std::filesystem::create_directories(std::filesystem::path(native(systemPath)).parent_path());
        ASSERT_EQ(props.writeToFile(systemPath), Acad::eOk);
    }

    std::string temp;
    std::string root;  // the designer root folder, a system path
};
