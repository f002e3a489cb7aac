// A library folder for designer-based tests: drive C in a fresh temporary
// folder, the library at "C:\\lib\\" with its dialog design folder, and the
// user's configuration folder (where dialog sizes are kept) beside it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tests/support/temp_drive.h"

namespace test_support {

// Makes the folder "<temp>/<prefix>_XXXXXX" and points drive C, the settings
// and the configuration folder into it; answers the folder, or "" when it
// cannot be made.
inline std::string makeDesignerLibrary(const std::string& prefix) {
    const std::string temp = makeTempFolder(prefix);
    if (temp.empty()) return temp;
    files::setDriveRoot(temp + "/drives");
    std::filesystem::create_directories(temp + "/drives/c/lib/Dialog Templates/Dialog Design");
    std::ofstream(temp + "/kryv6.cfg") << "krylib=C:\\lib\\\nkrydir=C:\\kry\\\n";
    gSettings.setConfigPath(files::toSystem(temp + "/kryv6.cfg"));
    ::setenv("XDG_CONFIG_HOME", (temp + "/config").c_str(), 1);
    return temp;
}

// Undoes makeDesignerLibrary and removes the folder.
inline void removeDesignerLibrary(const std::string& temp) {
    gSettings.setConfigPath("");
    files::setDriveRoot("");
    removeFolder(temp);
}

// One control of a template file, given by its seven values.
struct FileControl {
    int type;
    double l, t, r, b;
    std::string contents;
    std::string comboList;
};

// Writes a template file at the system path `path` as the properties list
// holds it.
inline Acad::ErrorStatus writeTemplateFile(const std::string& path, const std::vector<FileControl>& list) {
    Kry_PropertiesList props;
    props.setProperty("nrOfControls", int(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        const int n = int(i);
        props.setProperty(append("type", n), list[i].type);
        props.setProperty(append("topLeftX", n), list[i].l);
        props.setProperty(append("topLeftY", n), list[i].t);
        props.setProperty(append("bottomRightX", n), list[i].r);
        props.setProperty(append("bottomRightY", n), list[i].b);
        props.setProperty(append("contents", n), Kry_String(list[i].contents));
        props.setProperty(append("comboList", n), Kry_String(list[i].comboList));
    }
    return props.writeToFile(path);
}

}  // namespace test_support
