// Fonts and their metrics. Every face is drawn with a face installed here
// ("MS Sans Serif", "Tahoma", "Arial", "Verdana" and unknown faces with DejaVu
// Sans, "Courier New" with DejaVu Sans Mono, "Times New Roman" with DejaVu
// Serif). Metrics come from the substitute with hinting off, so they are the
// same on every machine that has the DejaVu fonts.
#pragma once

#include <string>
#include <string_view>

#include "ui/geometry.h"

namespace ui {

struct Font {
    std::string face = "MS Sans Serif";
    // Pixels. Negative: the character height (what a point size gives);
    // positive: the cell height, character height plus internal leading.
    int height = -11;
    int weight = 400;  // 400 normal, 700 bold
    bool italic = false;

    // The font of a dialog template: `points` at 96 pixels per inch.
    static Font fromPoints(std::string_view face, int points, int weight = 400);
    friend bool operator==(const Font&, const Font&) = default;
};

struct FontMetrics {
    int height = 0;            // ascent + descent, whole pixels
    int ascent = 0;
    int averageCharWidth = 0;  // dialog-manager average, see dialogBaseUnits
};

// Name of the installed face that draws `face`.
std::string substituteFace(std::string_view face);

FontMetrics fontMetrics(const Font& font);

// Width and height of one line of `text` (Windows-1252) drawn with `font`.
// Printable ASCII is measured from the font's advances, the rest shaped.
Size textExtent(const Font& font, std::string_view text);
// The same, always by shaping the whole text.
Size shapedTextExtent(const Font& font, std::string_view text);

// The dialog base units of a template font: x from the average width of the
// 52 Latin letters ((width / 26 + 1) / 2), y the font height.
Size dialogBaseUnits(const Font& font);

// Dialog units to pixels with the base units: x * base.width / 4, y * base.height / 8,
// rounded to the nearest pixel.
Rect dialogUnitsToPixels(const Rect& units, Size baseUnits);

}  // namespace ui
