/*
 * Turns value texts into numbers with strtoll and strtod, which skip leading blanks; a bad text
 * raises no error, it just gives 0.
 */
#include "tabix/designer/designer_values.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

int leadingInt(const Kry_String& text) {
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

double leadingDouble(const Kry_String& text) {
    double v = std::strtod(text.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}
