// Rounding, sorting and naming helpers of the core library.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acarray.h"

// `value` rounded to the nearest multiple of `step`, halves away from zero
// (2.5 with step 1.0 gives 3, -2.5 gives -3). A step that is not a positive
// finite number, or a value that is not finite, gives `value` unchanged.
double ObjectExportRoundTo(double value, double step);

// The order of texts used for sorting: runs of digits compare as numbers
// ("IPE80" before "IPE100"), everything else byte by byte with the ASCII
// letters folded; texts that are equal by that rule are ordered by their
// bytes. Answers <0, 0 or >0.
int naturalCompare(const Kry_String& a, const Kry_String& b);

// Sorts by naturalCompare.
void ObjectExportSort(Kry_StringArray& texts);
// Sorts ascending; equal values keep their order.
void ObjectExportSort(AcArray<double>& values);
void ObjectExportSort(AcArray<int>& values);
// Sorts `keys` ascending and moves `items` along with them, so that items[i]
// stays with keys[i]; equal keys keep their order (so a caller decides the
// order of ties by the order it passes). False and nothing changed when the
// two differ in length.
bool ObjectExportSort(AcArray<double>& keys, AcArray<int>& items);

// Inserts `text` into `sorted` (in naturalCompare order) after the entries
// that are equal to it, and answers the position it got.
int ObjectExportAddToSorted(Kry_StringArray& sorted, const Kry_String& text);

// A text based on `seed` that `existing` does not hold (letter case ignored):
// `seed` itself when it is free; otherwise the number at its end is counted
// up ("IPE200" gives "IPE201", "IPE202", ...), and a seed without a number
// gets "1", "2", ... appended ("Table" gives "Table1"). Never fails.
Kry_String findNonExistingString(const Kry_StringArray& existing, const Kry_String& seed);

// Removes every element equal to `value`; answers how many went.
template <typename T>
int removeAll(AcArray<T>& array, const T& value) {
    int removed = 0;
    for (int i = array.length() - 1; i >= 0; --i)
        if (array[i] == value) {
            array.removeAt(i);
            ++removed;
        }
    return removed;
}
