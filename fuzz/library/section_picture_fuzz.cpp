// Section-picture names built from a table's header and profile names, from
// any bytes: the answer is a plain file name ending in ".bmp", and nothing
// is written outside the icons folder. The input is the header's shape text,
// then after a NUL byte the profile name; its length picks the picture size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "../fuzz_folder.h"
#include "tabix/library/section_pictures.h"

namespace {

struct Installation : FuzzFolder {
    Installation() : FuzzFolder("section_picture_fuzz") {
        // Pictures a name could reach: the user sections' own, and files
        // beside and above the icons folder.
        for (const char* file : {"/lib/User Sections/Plate.bmp", "/lib/Outside.bmp", "/kry/Outside-small.bmp",
                                 "/kry/icons/ProfSectionI-big.bmp", "/kry/icons/Plate-small.bmp"}) {
            std::filesystem::create_directories(std::filesystem::path(native + file).parent_path());
            files::writeFile(files::toSystem(native + file), "BM");
        }
    }
};

bool onlyIconsChanged(const std::string& root) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("-automated") != std::string::npos &&
            entry.path().parent_path() != std::filesystem::path(root) / "kry" / "icons")
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Installation folder;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t cut = bytes.find('\0');
    const Kry_String shape(bytes.substr(0, cut));
    const Kry_String profile(cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1));
    for (bool big : {false, true}) {
        const std::string file = sectionPictureFile(shape, profile, big).str();
        if (file.empty() || file.find_first_of("\\/:") != std::string::npos || file == "." || file == "..")
            std::abort();
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".bmp") != 0) std::abort();
    }
    if (!onlyIconsChanged(folder.native)) std::abort();
    return 0;
}
