#include "io.h"

#include <filesystem>
#include <fstream>

#ifdef UI_HAVE_FILE_LAYER
#include "platform/files/files.h"
#endif

namespace ui::detail {

#ifdef UI_HAVE_FILE_LAYER

bool readSystemFile(std::string_view systemPath, std::string& bytes, size_t maxBytes) {
    return files::readFile(systemPath, bytes, maxBytes);
}

bool writeSystemFile(std::string_view systemPath, std::string_view bytes) {
    return files::writeFile(systemPath, bytes);
}

bool systemFileExists(std::string_view systemPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(files::toNative(systemPath), ec);
}

std::string nativePathOf(std::string_view systemPath) { return files::toNative(systemPath); }
std::string systemPathOf(std::string_view nativePath) { return files::toSystem(nativePath); }

#else

// Without the file layer a system path is taken as a native path.
bool readSystemFile(std::string_view systemPath, std::string& bytes, size_t maxBytes) {
    std::error_code ec;
    std::filesystem::path p{std::string(systemPath)};
    auto size = std::filesystem::file_size(p, ec);
    if (ec || size > maxBytes) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    bytes.assign(size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(size));
    return bool(in);
}

bool writeSystemFile(std::string_view systemPath, std::string_view bytes) {
    std::ofstream out(std::filesystem::path{std::string(systemPath)}, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

bool systemFileExists(std::string_view systemPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path{std::string(systemPath)}, ec);
}

std::string nativePathOf(std::string_view systemPath) { return std::string(systemPath); }
std::string systemPathOf(std::string_view nativePath) { return std::string(nativePath); }

#endif

}  // namespace ui::detail
