/*
 * Passes reads, writes and path conversions by system path on to the files layer.
 */
#include "io.h"

#include <filesystem>

#include "platform/files/files.h"

namespace ui::detail {

bool readSystemFile(std::string_view systemPath, std::string& bytes, size_t maxBytes) {
    return files::readFile(systemPath, bytes, maxBytes);
}

bool writeSystemFile(std::string_view systemPath, std::string_view bytes) {
    return files::writeFile(systemPath, bytes);
}

bool systemFileExists(std::string_view systemPath) {
    // With an error code the check does not throw for a file system error; a path that cannot be
    // examined gives false.
    std::error_code ec;
    return std::filesystem::is_regular_file(files::toNative(systemPath), ec);
}

std::string nativePathOf(std::string_view systemPath) { return files::toNative(systemPath); }
std::string systemPathOf(std::string_view nativePath) { return files::toSystem(nativePath); }

}  // namespace ui::detail
