// The built-in function library of the formula language.
#pragma once

#include <string_view>

namespace spread {

// Id of a built-in function by its upper-case name; -1 when the name is not
// built in (it may then name a custom function).
int builtinId(std::string_view upperName);

}  // namespace spread
