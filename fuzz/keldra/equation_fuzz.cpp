// The equation reader: any text is read or refused, with a fault and a
// position inside the text, and no nesting exhausts the stack.
#include "keldra/macro/macro_equations.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Kry_String text(std::string(reinterpret_cast<const char*>(data), size));
    EquationFault fault = EquationFault::none;
    int position = -2;
    const bool read = readEquation(text, fault, position);
    if (read != (fault == EquationFault::none)) std::abort();
    if (read ? position != -1 : (position < 0 || position > text.length())) std::abort();
    return 0;
}
