// Internal: file reads and writes by system path, through the file layer
// when the build has it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui::detail {

inline constexpr size_t kMaxUiFileBytes = 256u << 20;
bool readSystemFile(std::string_view systemPath, std::string& bytes, size_t maxBytes = kMaxUiFileBytes);
bool writeSystemFile(std::string_view systemPath, std::string_view bytes);
bool systemFileExists(std::string_view systemPath);
// A system path as a path of this machine and back ("" when it cannot be
// mapped); the identity without the file layer.
std::string nativePathOf(std::string_view systemPath);
std::string systemPathOf(std::string_view nativePath);

}  // namespace ui::detail
