// Numbers read from template texts: any bytes give a number, never a crash;
// a double is finite, and an int is the leading decimal number clamped to
// the int range (checked against a reading of its own).
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tabix/designer/designer_values.h"

namespace {

// The leading int as the text shows it: blanks, a sign, digits.
long long expectedInt(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The texts come from files and end at their first NUL byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    const Kry_String value(text);
    if (leadingInt(value) != expectedInt(text)) std::abort();
    if (!std::isfinite(leadingDouble(value))) std::abort();
    return 0;
}
