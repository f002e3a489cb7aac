// The section shapes of profile tables (a table's `headerText`): a number 1
// to 17 for a built-in shape, or the file name of a user section ending in
// ".dwg"; with the columns each shape gives its table.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

inline constexpr int kBuiltInShapeCount = 17;

// The titles of the dimension columns of built-in shape n (empty for any
// other number), in order.
Kry_StringArray shapeDimensionColumns(int shape);
// "SysName", "I/O", then the name of each language in the core library's
// order.
Kry_StringArray standardColumns();
// The built-in shape a table's `headerText` names (1 to 17); 0 for a user
// section or anything else.
int builtInShape(const Kry_String& headerText);

// How the shape list shows a shape: "<" + text (718 + n) + ">" for a
// built-in shape, a user section by its file name; "" for anything else.
Kry_String shapeListText(const Kry_String& headerText);
// Back from the list: the number of the built-in shape whose list text it
// is, the name itself for a ".dwg" name, "-1" for anything else.
Kry_String shapeFromListText(const Kry_String& listText);
