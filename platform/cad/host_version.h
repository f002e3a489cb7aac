// The version of the host's module interface.
#pragma once

namespace cad {
// A module built against another version is refused: the classes of this
// interface may have changed shape.
inline constexpr int kApiVersion = 16;
}  // namespace cad
