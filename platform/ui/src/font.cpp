#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/files/cp1252.h"
#include "text_layout.h"
#include "ui/font.h"

namespace ui {

namespace detail {

namespace {

PangoContext* context() {
    // Own font map and fixed options: metrics must not depend on a display
    // or on the machine's font configuration defaults.
    static PangoContext* ctx = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 96.0);
        PangoContext* c = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(c, FALSE);
        return c;
    }();
    return ctx;
}

}  // namespace

PangoLayout* newLayout(const Font& font, std::string_view text) {
    PangoLayout* layout = pango_layout_new(context());
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, substituteFace(font.face).c_str());
    int pixels = font.height == 0 ? 11 : std::abs(font.height);
    pixels = std::clamp(pixels, 1, 400);
    pango_font_description_set_absolute_size(desc, double(pixels) * PANGO_SCALE);
    pango_font_description_set_weight(desc, PangoWeight(std::clamp(font.weight, 100, 1000)));
    pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    // The one place where text reaches the renderer: Windows-1252 bytes
    // become UTF-8 here. One byte is one character, so a prefix of the
    // text measures the characters before that byte offset.
    const std::string utf8 = cp1252::toUtf8(text.substr(0, std::min<size_t>(text.size(), 1 << 20)));
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    return layout;
}

PangoLayout* sharedLayout(const Font& font, std::string_view text) {
    constexpr size_t kLongest = 256;
    constexpr size_t kMostEntries = 4096;
    if (text.size() > kLongest) return newLayout(font, text);
    // Never destroyed, so the layouts stay reachable until the process ends.
    static auto& cache = *new std::unordered_map<std::string, PangoLayout*>;
    std::string key = font.face;
    key += '\0';
    key += std::to_string(font.height) + ',' + std::to_string(font.weight) + (font.italic ? "i" : "n");
    key += '\0';
    key.append(text);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() >= kMostEntries) {
            for (auto& [k, layout] : cache) g_object_unref(layout);
            cache.clear();
        }
        it = cache.emplace(std::move(key), newLayout(font, text)).first;
    }
    return PANGO_LAYOUT(g_object_ref(it->second));
}

void layoutSize(PangoLayout* layout, int& width, int& height, int& ascent) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    width = int(std::ceil(double(logical.width) / PANGO_SCALE));
    height = int(std::ceil(double(logical.height) / PANGO_SCALE));
    ascent = int(std::lround(double(pango_layout_get_baseline(layout)) / PANGO_SCALE));
}

}  // namespace detail

Font Font::fromPoints(std::string_view face, int points, int weight) {
    Font f;
    f.face = std::string(face);
    points = std::clamp(points, 1, 300);
    f.height = -int(std::lround(points * 96.0 / 72.0));
    f.weight = weight;
    return f;
}

std::string substituteFace(std::string_view face) {
    std::string lower;
    for (char c : face) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "courier new" || lower == "courier" || lower == "fixedsys" || lower == "lucida console")
        return "DejaVu Sans Mono";
    if (lower == "times new roman" || lower == "times" || lower == "ms serif") return "DejaVu Serif";
    return "DejaVu Sans";
}

namespace {

struct FontKey {
    std::string face;
    int height, weight;
    bool italic;
    bool operator<(const FontKey& o) const {
        return std::tie(face, height, weight, italic) < std::tie(o.face, o.height, o.weight, o.italic);
    }
};

}  // namespace

FontMetrics fontMetrics(const Font& font) {
    static std::map<FontKey, FontMetrics> cache;
    FontKey key{substituteFace(font.face), font.height, font.weight, font.italic};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    PangoLayout* layout =
        detail::newLayout(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = 0, height = 0, ascent = 0;
    detail::layoutSize(layout, width, height, ascent);
    g_object_unref(layout);
    FontMetrics m;
    m.height = height;
    m.ascent = ascent;
    m.averageCharWidth = (width / 26 + 1) / 2;
    if (cache.size() > 256) cache.clear();
    cache[key] = m;
    return m;
}

namespace {

// Widths of one-line texts of printable ASCII without shaping each text:
// per font, the advance of each character and the adjustment of each pair
// of characters (kerning, ligatures), each shaped once when first needed,
// in the renderer's units; a text's width is their sum, rounded as a shaped
// text's width is. Glyph positions are not rounded (see context()), so the
// sum is what shaping the whole text gives. Other texts are shaped.
class AdvanceTable {
public:
    explicit AdvanceTable(const Font& font) : font_(font) {
        advance_.fill(kUnknown);
        pair_.assign(kChars * kChars, kUnknown);
        PangoLayout* layout = detail::newLayout(font, "x");
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        lineHeight_ = logical.height;
        g_object_unref(layout);
    }

    // Printable ASCII without the runs the fonts join into ligatures of
    // three and more letters ("ffi", "ffl"): those are shaped whole.
    static bool handles(std::string_view text) {
        if (text.empty()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c < kFirst || c >= kFirst + kChars) return false;
            if (c == 'f' && i + 1 < text.size() && (text[i + 1] == 'f' || text[i + 1] == 'i' || text[i + 1] == 'l'))
                return false;
        }
        return true;
    }

    Size extent(std::string_view text) {
        long long units = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            units += advance(index(text[i]));
            if (i > 0) units += pair(index(text[i - 1]), index(text[i]));
        }
        return {int(std::ceil(double(units) / PANGO_SCALE)), int(std::ceil(double(lineHeight_) / PANGO_SCALE))};
    }

private:
    static constexpr char kFirst = ' ';
    static constexpr int kChars = 0x7F - ' ';
    static constexpr int kUnknown = INT32_MIN;
    static int index(char c) { return c - kFirst; }
    int shapedWidth(std::string_view text) const {
        PangoLayout* layout = detail::newLayout(font_, text);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        g_object_unref(layout);
        return logical.width;
    }
    int advance(int a) {
        if (advance_[a] == kUnknown) advance_[a] = shapedWidth(std::string(1, char(kFirst + a)));
        return advance_[a];
    }
    int pair(int a, int b) {
        int& p = pair_[std::size_t(a) * kChars + std::size_t(b)];
        if (p == kUnknown) p = shapedWidth(std::string{char(kFirst + a), char(kFirst + b)}) - advance(a) - advance(b);
        return p;
    }

    Font font_;
    std::array<int, kChars> advance_;
    std::vector<int> pair_;
    int lineHeight_ = 0;
};

AdvanceTable& advanceTable(const Font& font) {
    // Never destroyed, as the shared layouts. Texts come in runs of one
    // font, so the last font's table is at hand without a look-up.
    static auto& tables = *new std::map<FontKey, std::unique_ptr<AdvanceTable>>;
    static Font lastFont;
    static AdvanceTable* last = nullptr;
    if (last && font == lastFont) return *last;
    FontKey key{substituteFace(font.face), font.height, font.weight, font.italic};
    auto it = tables.find(key);
    if (it == tables.end()) it = tables.emplace(std::move(key), std::make_unique<AdvanceTable>(font)).first;
    lastFont = font;
    last = it->second.get();
    return *last;
}

}  // namespace

Size textExtent(const Font& font, std::string_view text) {
    if (AdvanceTable::handles(text)) return advanceTable(font).extent(text);
    return shapedTextExtent(font, text);
}

Size shapedTextExtent(const Font& font, std::string_view text) {
    PangoLayout* layout = detail::sharedLayout(font, text);
    int width = 0, height = 0, ascent = 0;
    detail::layoutSize(layout, width, height, ascent);
    g_object_unref(layout);
    return {width, height};
}

Size dialogBaseUnits(const Font& font) {
    FontMetrics m = fontMetrics(font);
    return {std::max(1, m.averageCharWidth), std::max(1, m.height)};
}

namespace {
int mulDiv(int value, int num, int den) {
    int64_t p = int64_t(value) * num;
    // Round half away from zero, as the classic helper does.
    int64_t r = p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
    return int(std::clamp<int64_t>(r, -1000000, 1000000));
}
}  // namespace

Rect dialogUnitsToPixels(const Rect& u, Size base) {
    return {mulDiv(u.left, base.width, 4), mulDiv(u.top, base.height, 8), mulDiv(u.right, base.width, 4),
            mulDiv(u.bottom, base.height, 8)};
}

}  // namespace ui
