/*
 * Formats doubles for display and turns shown text back into a double, preferring the stored value
 * while the text still matches it. ShownNumberField compares with the text it remembers, while
 * numberCell formats the cell's tag again and compares that with the cell's text.
 */
#include "tabix/macroedit/shown_numbers.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tabix/grid/kry_spread.h"
#include "ui/dialog.h"

namespace {

// The tag holds the value in the shortest form that reads back to the same
// bits, as the property lists write doubles.
Kry_String exactText(double value) {
    char buffer[40];
    // 15 digits suffice for 0.1, while 0.1 + 0.2 needs 17 ("0.30000000000000004"). A NaN equals
    // nothing, so it leaves the loop with its 17-digit form.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return Kry_String(buffer);
}

}  // namespace

Kry_String shownNumber(double value) { return Kry_String(value, 2, false); }

double readNumber(const Kry_String& text) { return std::atof(text.c_str()); }

void ShownNumberField::show(ui::Dialog* dialog, int id, double value) {
    value_ = value;
    text_ = shownNumber(value);
    if (dialog) dialog->setItemText(id, text_.str());
}

double ShownNumberField::read(const ui::Dialog* dialog, int id) const {
    if (!dialog) return value_;
    const Kry_String now(dialog->itemText(id));
    return now == text_ ? value_ : readNumber(now);
}

bool ShownNumberField::changed(const ui::Dialog* dialog, int id) const {
    return dialog && Kry_String(dialog->itemText(id)) != text_;
}

void setNumberCell(Kry_Spread& grid, int col, int row, double value) {
    grid.ssSetData(col, row, shownNumber(value).str());
    grid.sheet().setTag(col, row, exactText(value).str());
}

double numberCell(const Kry_Spread& grid, int col, int row) {
    std::string text, tag;
    grid.ssGetText(col, row, 0, text);
    grid.ssGetText(col, row, 2, tag);
    if (!tag.empty()) {
        const double exact = std::strtod(tag.c_str(), nullptr);
        // With tag "12.3456" and text "12.35" the result is 12.3456; once the text is "12.40" the
        // tag no longer matches and 12.4 is read.
        if (shownNumber(exact) == Kry_String(text)) return exact;
    }
    return readNumber(Kry_String(text));
}
