// Temporary folders for tests: made fresh for one test, removed afterwards
// with everything in them, and the few file steps every fixture needs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace test_support {

// Makes a fresh folder "<base>/<prefix>_XXXXXX" and answers its path, or ""
// when it cannot be made.
inline std::string makeTempFolder(const std::string& prefix,
                                  const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::string();
    return pattern;
}

// Removes `path` and all below it; a folder already gone is no error.
inline void removeFolder(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// Writes `bytes` to the native file `path`, making its folders first.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes of the native file `path`; "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace test_support
