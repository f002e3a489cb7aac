// Numbers the macro editor's pages show with 2 decimals and read back with
// the C library's conversion (text that is no number gives 0). What the
// user did not touch must come back exactly as it came, not rounded to
// what was shown: a field remembers the value and text it showed, a grid
// cell keeps the value in its tag.
#pragma once

#include "keldra/kry_string.h"

class Kry_Spread;
namespace ui {
class Dialog;
}

// The value with 2 decimals ("12.35").
Kry_String shownNumber(double value);
// The number at the start of `text` as atof reads it; 0 when there is none.
double readNumber(const Kry_String& text);

// A number field of a dialog.
class ShownNumberField {
public:
    // Shows `value` in control `id` of `dialog`.
    void show(ui::Dialog* dialog, int id, double value);
    // The field's value: the value shown while its text is the one shown,
    // else the number the text reads as.
    double read(const ui::Dialog* dialog, int id) const;
    // Whether the text differs from the one shown.
    bool changed(const ui::Dialog* dialog, int id) const;

private:
    Kry_String text_;
    double value_ = 0;
};

// Writes `value` into a grid cell with 2 decimals and keeps it in the
// cell's tag; the tag moves with the cell when rows are inserted or deleted.
void setNumberCell(Kry_Spread& grid, int col, int row, double value);
// The cell's value: its tag's while the text is what setNumberCell wrote,
// else the number the text reads as.
double numberCell(const Kry_Spread& grid, int col, int row);
