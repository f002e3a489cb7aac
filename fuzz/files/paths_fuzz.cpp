// System paths and name patterns: any bytes map to a native path or to ""
// and back, and to what they finally name, without a crash, and patterns match in bounded time. The input is
// a path, a NUL byte, then a name and a pattern separated by a second NUL.
#include "platform/files/files.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A drive root that does not exist keeps the case resolution off the
    // machine's folders for every drive but Z.
    static const bool once = (files::setDriveRoot("/nonexistent-ardovan-fuzz"), true);
    (void)once;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find('\0');
    std::string_view path = input.substr(0, cut);
    std::string native = files::toNative(path);
    if (!native.empty()) {
        std::string back = files::toSystem(native);
        // A path on a drive maps back to a path on a drive.
        if (native[0] == '/' && (back.size() < 3 || back[1] != ':' || back[2] != '\\')) std::abort();
    }
    // What a path finally names is an absolute native path or nothing.
    std::string final = files::finalPath(path);
    if (!final.empty() && final[0] != '/') std::abort();
    if (cut != std::string_view::npos) {
        std::string_view rest = input.substr(cut + 1);
        size_t second = rest.find('\0');
        std::string_view name = rest.substr(0, second);
        std::string_view pattern = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);
        bool match = files::matchesPattern(name, pattern);
        // A pattern always matches itself when it holds no wildcard.
        if (pattern.find_first_of("*?") == std::string_view::npos && !files::matchesPattern(pattern, pattern))
            std::abort();
        (void)match;
    }
    return 0;
}
