// Template names from any bytes: resolving is final (resolving again changes
// nothing) and never leaves a "." or ".." part, and a name found below the
// root resolves to the root followed by what is below it. The input is the
// name, then after a NUL byte the root (the designer's root when absent).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tabix/designer/template_paths.h"

namespace {

bool hasDotPart(const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part == "." || part == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t cut = bytes.find('\0');
    Kry_String path(bytes.substr(0, cut));
    Kry_String root(cut == std::string_view::npos ? std::string_view("C:\\lib\\Dialog Templates\\Dialog Design\\")
                                                  : bytes.substr(cut + 1));

    Kry_String resolved, again;
    if (resolveTemplatePath(path, resolved)) {
        if (resolved.str().find('/') != std::string::npos || hasDotPart(resolved.str())) std::abort();
        if (!resolveTemplatePath(resolved, again) || again != resolved) std::abort();
    }

    Kry_String relative;
    if (templatePathBelowRoot(path, root, relative)) {
        Kry_String r;
        if (!resolveTemplatePath(root, r)) std::abort();
        if (!r.endsWith("\\")) r += "\\";
        if (relative.isEmpty() || hasDotPart(relative.str())) std::abort();
        // Letter case may differ in the root part, not below it.
        if (resolved.mid(r.length()) != relative || resolved.length() != r.length() + relative.length()) std::abort();
    }
    // Inside by what it names on the machine implies below by its name.
    if (templatePathInsideRoot(path, root) && !templatePathBelowRoot(path, root, relative)) std::abort();
    return 0;
}
