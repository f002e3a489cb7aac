// A scratch installation for fuzz targets that read files: a folder in
// memory where there is one, writes without a flush to the disk, and a
// "kryv6.cfg" whose library and installation folders lie inside it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "keldra/kry_settings.h"
#include "platform/files/files.h"

class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& name) {
        files::setDurableWrites(false);
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string templ = (base / (name + "_XXXXXX")).string();
        if (!::mkdtemp(templ.data())) std::abort();
        native = templ;
        std::filesystem::create_directories(native + "/lib/prof");
        std::filesystem::create_directories(native + "/lib/Languages");
        std::filesystem::create_directories(native + "/kry/icons");
        config = native + "/kryv6.cfg";
        writeConfig("krylib=" + native + "/lib\nkrydir=" + native + "/kry\nworkLanguage=EN\n");
    }
    ~FuzzFolder() {
        gSettings.setConfigPath("");
        std::error_code ec;
        std::filesystem::remove_all(native, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    // Writes the settings file and makes the core library read it.
    void writeConfig(const std::string& bytes) const {
        std::ofstream(config, std::ios::binary | std::ios::trunc) << bytes;
        gSettings.setConfigPath(files::toSystem(config));
    }

    std::string native;  // the folder, a native path
    std::string config;  // its "kryv6.cfg", a native path
};
