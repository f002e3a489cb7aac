// Numbers in value texts, read the way the controls' values were always read:
// the leading number, 0 when the text does not start with one.
#pragma once

#include "keldra/kry_string.h"

// "12abc" gives 12, "-1" gives -1, "x" and "" give 0; clamped to int.
int leadingInt(const Kry_String& text);
// The same for a decimal number: "30.5 px" gives 30.5; not finite gives 0.
double leadingDouble(const Kry_String& text);
