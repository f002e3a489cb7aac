// Page templates from any bytes: reading, sorting, drawing geometry and
// writing back must neither crash nor allocate without bound. The input is
// split at its first NUL byte into the template file and its picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/designer/designer_data.h"

namespace {

std::filesystem::path memoryFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

struct Folder {
    Folder() {
        // Every input is written to a file: a folder in memory, and no flush
        // to the disk, keep that from setting the pace.
        files::setDurableWrites(false);
        std::string templ = (memoryFolder() / "designer_fuzz_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        native = templ;
        files::setDriveRoot(native + "/drives");
        std::filesystem::create_directories(native + "/drives/c/lib/Dialog Templates/Dialog Design");
        std::ofstream(native + "/kryv6.cfg") << "krylib=C:\\lib\\\n";
        gSettings.setConfigPath(files::toSystem(native + "/kryv6.cfg"));
        root = getDesignerRootFolder().str();
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(native, ec);
    }
    std::string native;
    std::string root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t cut = bytes.find('\0');
    std::string_view text = bytes.substr(0, cut);
    std::string_view picture = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
    files::writeFile(folder.root + "t.txt", text);
    if (picture.empty())
        files::removeFile(folder.root + "t.bmp");
    else
        files::writeFile(folder.root + "t.bmp", picture);

    Kry_DlgDesignerData model;
    model.firstResourceId = 33000;
    model.lastResourceId = 33099;
    if (!model.readFromFile(folder.root + "t.txt", true)) return 0;
    model.sortAllControls();
    for (int i = 0; i < model.getNrControls(); ++i) {
        Kry_DesignerControl& c = *model.getControlWrite(i);
        model.setWidth(c, model.getWidth(c));
        model.setHeight(c, model.getHeight(c));
        (void)c.getMergedExtComboList();
    }
    // Every counted control is built, up to the limit.
    if (model.getNrControls() > kMaxTemplateControls) std::abort();
    // The round trip of a template of many controls (most of them defaults
    // a short input counts but does not hold) tells nothing more than a
    // small one and would take seconds per input.
    if (model.getNrControls() > 1000) return 0;
    model.writeToFile(folder.root + "back.txt");
    Kry_DlgDesignerData again;
    again.readFromFile(folder.root + "back.txt", false);
    if (again.getNrControls() != model.getNrControls()) std::abort();
    return 0;
}
