// Internal: the one pango context all text is measured and drawn with.
#pragma once

#include <pango/pangocairo.h>

#include <string_view>

#include "ui/font.h"

namespace ui::detail {

// A layout of one line of `text` (Windows-1252 bytes, converted to the
// renderer's UTF-8 here and nowhere else) with `font`; the caller unrefs it.
PangoLayout* newLayout(const Font& font, std::string_view text);
// The same, shared from a cache for short texts: the caller unrefs it and
// must not change it. Laying out text is the dearest part of painting, and
// a dialog draws the same labels on every paint.
PangoLayout* sharedLayout(const Font& font, std::string_view text);
// Logical extents of a layout in whole pixels.
void layoutSize(PangoLayout* layout, int& width, int& height, int& ascent);

}  // namespace ui::detail
