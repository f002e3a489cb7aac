/*
 * Draws windows and their content into an off-screen cairo image and hands the pixels out as a
 * Bitmap, PNG bytes or a PNG file. A DeviceContext keeps cairo's state and its own copy of origin
 * and clip in step, because opaque rectangles bypass cairo and are written straight to memory.
 * Text becomes an alpha mask that is coloured as it is drawn, and short texts keep theirs in a
 * cache. Painting walks the window tree from the frame inwards and from back to front. A table
 * maps class names to paint routines and is filled the first time it is used.
 */
#include "ui/paint.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>
#include <string>

#include "io.h"
#include "text_layout.h"
#include "ui/desktop.h"
#include "ui/window.h"

namespace ui {

Color systemColor(SystemColor which) {
    switch (which) {
    case SystemColor::window: return Color::fromRgb(0xFFFFFF);
    case SystemColor::windowText: return Color::fromRgb(0x000000);
    case SystemColor::buttonFace: return Color::fromRgb(0xD4D0C8);
    case SystemColor::buttonShadow: return Color::fromRgb(0x808080);
    case SystemColor::buttonHighlight: return Color::fromRgb(0xFFFFFF);
    case SystemColor::buttonDarkShadow: return Color::fromRgb(0x404040);
    case SystemColor::buttonText: return Color::fromRgb(0x000000);
    case SystemColor::grayText: return Color::fromRgb(0x808080);
    case SystemColor::highlight: return Color::fromRgb(0x0A246A);
    case SystemColor::highlightText: return Color::fromRgb(0xFFFFFF);
    case SystemColor::windowFrame: return Color::fromRgb(0x000000);
    case SystemColor::infoBackground: return Color::fromRgb(0xFFFFE1);
    case SystemColor::infoText: return Color::fromRgb(0x000000);
    }
    // Reached for a value that matches no case; the caller then gets a default-made Color.
    return {};
}

namespace {
// Starts equal to buttonFace but is separate from it: setDialogBackground changes this value
// alone, and systemColor still answers 0xD4D0C8 for buttonFace.
Color dialogFace = Color::fromRgb(0xD4D0C8);
}  // namespace

void setDialogBackground(Color color) { dialogFace = color; }
Color dialogBackground() { return dialogFace; }

namespace {

// Cairo wants channels from 0 to 1 and colour that is not premultiplied, so 255 becomes 1.0 and
// alpha is passed beside the channels instead of being multiplied in.
void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

// Copies a bitmap into a new cairo surface (premultiplied); mask 0 pixels
// become fully transparent.
cairo_surface_t* surfaceFrom(const Bitmap& bitmap, const Mask* mask) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height());
    // The caller owns the result and must destroy it, even in an error state. A surface in that
    // state has no pixels to write, hence the early return.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < bitmap.width(); ++x) {
            Color c = bitmap.pixel(x, y);
            if (mask && !mask->isOpaque(x, y)) c.a = 0;
            uint32_t a = c.a;
            // Premultiplies, rounding down: red 200 at alpha 128 is stored as 200 * 128 / 255 =
            // 100.
            row[x] = a << 24 | (c.r * a / 255) << 16 | (c.g * a / 255) << 8 | (c.b * a / 255);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Turns a surface of 32-bit pixels back into straight colour. The surface still belongs to the
// caller.
Bitmap bitmapFrom(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    Bitmap out(w, h);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    cairo_format_t format = cairo_image_surface_get_format(s);
    std::vector<uint32_t>& pixels = out.pixels();
    // Writing by index is right only if the vector holds exactly w * h pixels; otherwise every
    // pixel goes through setPixel.
    bool sized = pixels.size() == size_t(w) * size_t(h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t v = row[x];
            // The top byte of an RGB24 pixel is unused and may hold anything, so it must not be
            // read as alpha; the fast path below sets it to 255 for the same reason.
            uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : v >> 24;
            // Opaque pixels, nearly all of a window, need no un-premultiplying.
            if (a == 255 && sized) {
                pixels[size_t(y) * size_t(w) + size_t(x)] = v | 0xFF000000u;
                continue;
            }
            // Divides alpha back out, rounding to nearest. A stored 100 at alpha 128 gives (25500
            // + 64) / 128 = 199, so a translucent 200 does not quite survive the round trip. Alpha
            // 0 would divide by zero and gives black instead; the cap at 255 keeps the narrowing
            // to a byte from wrapping.
            auto un = [a](uint32_t c) { return a == 0 ? 0u : std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            out.setPixel(x, y, {uint8_t(un((v >> 16) & 0xFF)), uint8_t(un((v >> 8) & 0xFF)), uint8_t(un(v & 0xFF)),
                                uint8_t(a)});
        }
    }
    return out;
}

}  // namespace

namespace {

// One line of text drawn once into an alpha mask and kept: a dialog shows
// the same labels on every paint, and laying out and rasterising text is
// most of what painting costs.
struct TextMask {
    // Owned by the cache or the `uncached` slot in textMask, not by whoever reads it; copies of
    // this struct share the one surface.
    cairo_surface_t* surface = nullptr;
    int width = 0, height = 0;  // the logical box the text is placed by
    int dx = 0, dy = 0;         // where the mask lies relative to that box
};

PangoLayout* wrappedLayout(std::string_view text, const Font& font, int width, TextAlign align);

// `wrapWidth` 0 lays out one line; otherwise words wrap at that width.
const TextMask& textMask(const Font& font, std::string_view text, int wrapWidth = 0,
                         TextAlign align = TextAlign::left) {
    // The returned reference is good only until the next call, which may empty the cache or
    // replace the uncached mask, so callers draw with it at once. Colour is no part of the key,
    // because a mask holds coverage only.
    constexpr size_t kLongest = 256;
    constexpr size_t kMostEntries = 2048;
    // Never destroyed, so the masks stay reachable until the process ends.
    static auto& cache = *new std::unordered_map<std::string, TextMask>;
    static TextMask uncached;
    // Zero bytes keep the fields apart, so that no two requests run together into one key. Face
    // "Sans", height 12, weight 400, wrapped at 120 and centred gives "Sans", "12,400n", "120c"
    // and then the text. For a single line the third field stays empty.
    std::string key = font.face;
    key += '\0';
    key += std::to_string(font.height) + ',' + std::to_string(font.weight) + (font.italic ? "i" : "n");
    key += '\0';
    if (wrapWidth > 0) key += std::to_string(wrapWidth) + (align == TextAlign::left ? "l" : align == TextAlign::center ? "c" : "r");
    key += '\0';
    key.append(text.substr(0, std::min(text.size(), size_t(1) << 20)));
    if (text.size() <= kLongest) {
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        // A full cache is emptied as a whole. The map holds plain pointers, so each surface must
        // be destroyed before clear() drops the entries.
        if (cache.size() >= kMostEntries) {
            for (auto& [k, m] : cache) cairo_surface_destroy(m.surface);
            cache.clear();
        }
    }
    PangoLayout* layout = wrapWidth > 0 ? wrappedLayout(text, font, wrapWidth, align) : detail::sharedLayout(font, text);
    int w = 0, h = 0, ascent = 0;
    detail::layoutSize(layout, w, h, ascent);
    // Centred and right-aligned lines are placed within the wrap width, so the box has to be that
    // wide even when every line is shorter.
    if (wrapWidth > 0) w = wrapWidth;
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    TextMask m;
    m.width = w;
    m.height = h;
    // Ink may reach outside the logical box (italics, accents).
    int left = std::min(0, ink.x), top = std::min(0, ink.y);
    // The mask covers box and ink together. With a box 25 wide and ink from -2 to 28, left is -2,
    // right 28 and the mask 30 wide; drawing starts at column 2, and adding dx = -2 when placing
    // the mask puts the box back where it belongs.
    int right = std::max(w, ink.x + ink.width), bottom = std::max(h, ink.y + ink.height);
    m.dx = left;
    m.dy = top;
    // At least one pixel, so that text without ink still gets a usable surface; whatever lies
    // beyond the upper limits is cut off.
    int mw = std::clamp(right - left, 1, 8192), mh = std::clamp(bottom - top, 1, 2048);
    m.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
    cairo_t* cr = cairo_create(m.surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_move_to(cr, -left, -top);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(m.surface);
    g_object_unref(layout);
    if (text.size() <= kLongest) return cache.emplace(std::move(key), m).first->second;
    // A long text is drawn once and not kept.
    if (uncached.surface) cairo_surface_destroy(uncached.surface);
    uncached = m;
    return uncached;
}

}  // namespace

struct DeviceContext::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // The origin and clip in device pixels, kept beside cairo's own so that
    // opaque rectangles, most of what a dialog is made of, go straight into
    // the pixels: a cairo fill costs far more than the few pixels it sets.
    struct State {
        Point origin;
        Rect clip;
    };
    // Grows and shrinks together with cairo's own stack of saved states; `now` is the state in
    // force.
    std::vector<State> states;
    State now;
};

DeviceContext::DeviceContext(Size size) : impl_(std::make_unique<Impl>()) {
    // Negative sides become 0 and long ones are cut to the limit. If the area is still too large
    // the size falls back to a default Size, so callers should ask size() what they really got.
    // The product is taken in 64 bits so that it cannot overflow an int.
    size_ = {std::clamp(size.width, 0, int(kMaxBitmapSide)), std::clamp(size.height, 0, int(kMaxBitmapSide))};
    if (int64_t(size_.width) * size_.height > kMaxBitmapPixels) size_ = {};
    impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size_.width, size_.height);
    impl_->cr = cairo_create(impl_->surface);
    // fillRect writes to memory without cairo's protection, so this clip has to start as the exact
    // bounds of the surface.
    impl_->now = {{0, 0}, {0, 0, size_.width, size_.height}};
    // Without antialiasing, shapes drawn through cairo have hard edges like the directly written
    // rectangles; the curved shapes switch it on for themselves.
    cairo_set_antialias(impl_->cr, CAIRO_ANTIALIAS_NONE);
    setColor(impl_->cr, Color::fromRgb(0xFFFFFF));
    cairo_paint(impl_->cr);
}

DeviceContext::~DeviceContext() {
    cairo_destroy(impl_->cr);
    cairo_surface_destroy(impl_->surface);
}

// Pushes both states together, and restore pops both. Calls must come in pairs, since cairo treats
// a restore without a save as an error that stops further drawing.
void DeviceContext::save() {
    cairo_save(impl_->cr);
    impl_->states.push_back(impl_->now);
}

void DeviceContext::restore() {
    cairo_restore(impl_->cr);
    if (impl_->states.empty()) return;
    impl_->now = impl_->states.back();
    impl_->states.pop_back();
}

// Offsets add up, and both records must move alike, or rectangles would land in a different place
// from text and lines.
void DeviceContext::translate(Point offset) {
    cairo_translate(impl_->cr, offset.x, offset.y);
    impl_->now.origin = {impl_->now.origin.x + offset.x, impl_->now.origin.y + offset.y};
}

// Takes `r` in local coordinates and can only narrow the clip; widening it again needs restore.
// With the origin at (10, 20), a clip of {0, 0, 50, 30} is kept as {10, 20, 60, 50}. The new path
// drops leftovers that would otherwise become part of the clip.
void DeviceContext::clip(const Rect& r) {
    cairo_new_path(impl_->cr);
    cairo_rectangle(impl_->cr, r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
    cairo_clip(impl_->cr);
    impl_->now.clip = impl_->now.clip.intersect(r.offset(impl_->now.origin.x, impl_->now.origin.y));
}

void DeviceContext::fillRect(const Rect& r, Color color) {
    if (r.isEmpty()) return;
    if (color.a == 255 && impl_->surface && cairo_surface_status(impl_->surface) == CAIRO_STATUS_SUCCESS) {
        // With origin (5, 5) and clip {0, 0, 20, 20}, the rectangle {10, 10, 30, 12} becomes {15,
        // 15, 20, 17}: two rows of five pixels. This cut is all that keeps the writes below inside
        // the surface.
        Rect d = r.offset(impl_->now.origin.x, impl_->now.origin.y).intersect(impl_->now.clip);
        if (d.isEmpty()) return;
        cairo_surface_flush(impl_->surface);
        unsigned char* data = cairo_image_surface_get_data(impl_->surface);
        int stride = cairo_image_surface_get_stride(impl_->surface);
        // At alpha 255 the premultiplied and the straight value are the same, so it can be stored
        // as it is. Translucent colours need blending and take the cairo path below.
        uint32_t v = color.argb();
        for (int y = d.top; y < d.bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
            std::fill(row + d.left, row + d.right, v);
        }
        // Cairo must be told of pixels changed behind its back, just as the flush above made it
        // finish its own drawing first.
        cairo_surface_mark_dirty_rectangle(impl_->surface, d.left, d.top, d.width(), d.height());
        return;
    }
    setColor(impl_->cr, color);
    cairo_rectangle(impl_->cr, r.left, r.top, r.width(), r.height());
    cairo_fill(impl_->cr);
}

// Four bands, drawn inwards from the edges. The min and max keep a wide frame inside `r`: at width
// 6, a rectangle 4 high is simply filled by its top band.
void DeviceContext::frameRect(const Rect& r, Color color, int width) {
    if (r.isEmpty() || width <= 0) return;
    fillRect({r.left, r.top, r.right, std::min(r.bottom, r.top + width)}, color);
    fillRect({r.left, std::max(r.top, r.bottom - width), r.right, r.bottom}, color);
    fillRect({r.left, r.top, std::min(r.right, r.left + width), r.bottom}, color);
    fillRect({std::max(r.left, r.right - width), r.top, r.right, r.bottom}, color);
}

// The top and left bands stop one pixel short, so the top right and bottom left corners belong to
// `bottomRight`. In {0, 0, 10, 10} that is pixels (9, 0) and (0, 9).
void DeviceContext::draw3dRect(const Rect& r, Color topLeft, Color bottomRight) {
    if (r.isEmpty()) return;
    fillRect({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    fillRect({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    fillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void DeviceContext::line(Point from, Point to, Color color) {
    setColor(impl_->cr, color);
    cairo_set_line_width(impl_->cr, 1.0);
    // Half a pixel moves the ends to pixel centres. A horizontal line at y = 5 is stroked around
    // 5.5 and covers exactly the row from 5 to 6 instead of straddling two rows.
    cairo_move_to(impl_->cr, from.x + 0.5, from.y + 0.5);
    cairo_line_to(impl_->cr, to.x + 0.5, to.y + 0.5);
    cairo_stroke(impl_->cr);
}

void DeviceContext::drawText(const Rect& r, std::string_view text, const Font& font, Color color,
                             TextAlign align) {
    if (text.empty()) return;
    const TextMask& mask = textMask(font, text);
    int w = mask.width, h = mask.height;
    int x = r.left;
    // Text wider than `r` gets a negative offset: 60 in a width of 50 starts 5 to the left, and
    // the clip below cuts both ends alike.
    if (align == TextAlign::center) x = r.left + (r.width() - w) / 2;
    if (align == TextAlign::right) x = r.right - w;
    int y = r.top + (r.height() - h) / 2;
    // Nothing of it would show: skip the compositing.
    Rect device = Rect::fromSize(x, y, w, h).intersect(r).offset(impl_->now.origin.x, impl_->now.origin.y);
    if (device.intersect(impl_->now.clip).isEmpty() || !mask.surface) return;
    // This clip goes to cairo alone and is undone a few lines down, so the copy in `now` need not
    // follow it.
    cairo_save(impl_->cr);
    cairo_new_path(impl_->cr);
    cairo_rectangle(impl_->cr, r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
    cairo_clip(impl_->cr);
    setColor(impl_->cr, color);
    cairo_mask_surface(impl_->cr, mask.surface, x + mask.dx, y + mask.dy);
    cairo_restore(impl_->cr);
}

void DeviceContext::focusRect(const Rect& r, Color color) {
    if (r.isEmpty()) return;
    // Every other pixel along the edge, starting at the corner.
    for (int x = r.left; x < r.right; x += 2) {
        fillRect({x, r.top, x + 1, r.top + 1}, color);
        if (((x - r.left) + (r.height() - 1)) % 2 == 0) fillRect({x, r.bottom - 1, x + 1, r.bottom}, color);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        fillRect({r.left, y, r.left + 1, y + 1}, color);
        if (((y - r.top) + (r.width() - 1)) % 2 == 0) fillRect({r.right - 1, y, r.right, y + 1}, color);
    }
}

void DeviceContext::fillChecker(const Rect& r, Color a, Color b) {
    if (r.isEmpty()) return;
    // A 2x2 tile repeated, aligned to the device pixel grid of `r`.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_surface_flush(tile);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(tile));
    int stride = cairo_image_surface_get_stride(tile) / 4;
    // The diagonal gets `a`, the other two pixels `b`. The stride was divided by 4 because it
    // counts bytes while `px` steps by whole pixels.
    px[0] = px[stride + 1] = a.argb();
    px[1] = px[stride] = b.argb();
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // A pattern matrix maps from drawing space to the tile, hence the minus signs: the top left
    // corner of `r` lands on tile pixel (0, 0), so the pattern starts with `a` wherever `r` lies.
    cairo_matrix_init_translate(&m, -r.left, -r.top);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_save(impl_->cr);
    cairo_set_source(impl_->cr, pattern);
    cairo_rectangle(impl_->cr, r.left, r.top, r.width(), r.height());
    cairo_fill(impl_->cr);
    cairo_restore(impl_->cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
}

void DeviceContext::fillEllipse(const Rect& r, Color color) {
    if (r.isEmpty()) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_translate(cr, r.left + r.width() / 2.0, r.top + r.height() / 2.0);
    cairo_scale(cr, r.width() / 2.0, r.height() / 2.0);
    // A unit circle under this scale becomes the ellipse. The path is no part of the state that
    // restore brings back, so it survives the next line and is filled later in unscaled space.
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
    cairo_restore(cr);
    setColor(cr, color);
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DeviceContext::arc(const Rect& r, double fromDegrees, double toDegrees, Color color) {
    if (r.isEmpty()) return;
    cairo_t* cr = impl_->cr;
    constexpr double toRadians = 3.14159265358979 / 180.0;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, r.left + r.width() / 2.0, r.top + r.height() / 2.0);
    // One less than the size leaves room for the pen: at width 11 the radius is 5, and half the
    // line brings it to 5.5, the edge of `r`. The inner restore comes before the stroke so that
    // the pen itself is not stretched.
    cairo_scale(cr, (r.width() - 1) / 2.0, (r.height() - 1) / 2.0);
    // Angles start at the right and grow clockwise on screen, as y points down: 0 to 90 runs from
    // the right middle to the bottom middle.
    cairo_arc(cr, 0, 0, 1, fromDegrees * toRadians, toDegrees * toRadians);
    cairo_restore(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Points are corners of the pixel grid, not pixel centres. The outline closes itself, so the first
// point need not be repeated; fewer than three points enclose nothing and are ignored.
void DeviceContext::fillPolygon(const Point* points, int count, Color color) {
    if (!points || count < 3) return;
    cairo_t* cr = impl_->cr;
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    setColor(cr, color);
    cairo_fill(cr);
}

namespace {
PangoLayout* wrappedLayout(std::string_view text, const Font& font, int width, TextAlign align) {
    // The caller owns the layout and drops it with g_object_unref.
    PangoLayout* layout = detail::newLayout(font, text);
    pango_layout_set_single_paragraph_mode(layout, FALSE);
    // Pango counts in 1/1024 of a pixel, so 120 becomes 122880. The minimum of 1 matters because
    // Pango reads a width of -1 as no wrapping at all.
    pango_layout_set_width(layout, std::max(1, width) * PANGO_SCALE);
    // Breaks between words, and inside a word only when it is too long for a line by itself.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, align == TextAlign::center  ? PANGO_ALIGN_CENTER
                                       : align == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT);
    return layout;
}
}  // namespace

int DeviceContext::drawWrappedText(const Rect& r, std::string_view text, const Font& font, Color color,
                                   TextAlign align) {
    if (text.empty() || r.isEmpty()) return 0;
    const TextMask& mask = textMask(font, text, r.width(), align);
    Rect device = r.offset(impl_->now.origin.x, impl_->now.origin.y).intersect(impl_->now.clip);
    // The full height of the text is returned even if nothing is visible or `r` is too low for it,
    // so a caller can place what follows. Only an empty text or rectangle gives 0.
    if (device.isEmpty() || !mask.surface) return mask.height;
    cairo_save(impl_->cr);
    cairo_new_path(impl_->cr);
    cairo_rectangle(impl_->cr, r.left, r.top, r.width(), r.height());
    cairo_clip(impl_->cr);
    setColor(impl_->cr, color);
    cairo_mask_surface(impl_->cr, mask.surface, r.left + mask.dx, r.top + mask.dy);
    cairo_restore(impl_->cr);
    return mask.height;
}

// Measures without drawing or caching. Alignment does not affect where lines break, so left serves
// for all and the result matches what drawWrappedText returns at the same width.
int DeviceContext::wrappedTextHeight(std::string_view text, const Font& font, int width) {
    if (text.empty()) return 0;
    PangoLayout* layout = wrappedLayout(text, font, width, TextAlign::left);
    int w = 0, h = 0, ascent = 0;
    detail::layoutSize(layout, w, h, ascent);
    g_object_unref(layout);
    return h;
}

const uint8_t* DeviceContext::pixelData(int& stride) {
    // Brings pending drawing into memory before the pointer is handed out. The pixels still belong
    // to this context, and `stride` counts bytes.
    cairo_surface_flush(impl_->surface);
    stride = cairo_image_surface_get_stride(impl_->surface);
    return cairo_image_surface_get_data(impl_->surface);
}

Size DeviceContext::textExtent(std::string_view text, const Font& font) const { return ui::textExtent(font, text); }

void DeviceContext::drawBitmap(const Bitmap& bitmap, Point at, const Mask* mask) {
    if (bitmap.isNull()) return;
    cairo_surface_t* s = surfaceFrom(bitmap, mask);
    cairo_set_source_surface(impl_->cr, s, at.x, at.y);
    cairo_paint(impl_->cr);
    // The context holds its own reference while the surface is its source, so ours can go now.
    // Later drawing sets a source of its own first.
    cairo_surface_destroy(s);
}

Bitmap DeviceContext::toBitmap() const { return bitmapFrom(impl_->surface); }

// --- Looks ----------------------------------------------------------------

namespace detail {
void registerClassicLooks(std::map<std::string, PaintRoutine, std::less<>>& table);
void paintPlainWindow(DeviceContext& dc, const Window& window);
void paintFrame(DeviceContext& dc, const Window& window);
}  // namespace detail

namespace {
// The built-in looks are registered during the first call, whoever makes it, so a routine given to
// setPaintRoutine always replaces them and is never overwritten by them.
std::map<std::string, PaintRoutine, std::less<>>& looks() {
    static std::map<std::string, PaintRoutine, std::less<>> table = [] {
        std::map<std::string, PaintRoutine, std::less<>> t;
        detail::registerClassicLooks(t);
        return t;
    }();
    return table;
}
}  // namespace

void setPaintRoutine(std::string_view className, PaintRoutine routine) {
    // A null routine is ignored, so an entry can be replaced but not removed.
    if (routine) looks()[std::string(className)] = routine;
}

// Looks up the exact name and, for a class without an entry, falls back to a routine that draws
// nothing, so the caller need not test for a missing one.
PaintRoutine paintRoutine(std::string_view className) {
    auto it = looks().find(className);
    return it == looks().end() ? &detail::paintPlainWindow : it->second;
}

// --- Rendering ------------------------------------------------------------

namespace {

// Expects the origin at the window's top left corner, frame included. The frame is drawn first,
// then origin and clip move to the client area for the window itself and its children.
void paintTree(DeviceContext& dc, Window& window) {
    detail::paintFrame(dc, window);
    window.paintNonClient(dc);
    Rect in = window.nonClientInsets();
    Rect client = window.clientRect();
    dc.save();
    dc.translate({in.left, in.top});
    dc.clip(client);
    // Painting may run code that destroys the window. The handle tells whether it still exists,
    // and `window` must not be touched before that check.
    WindowHandle h = window.handle();
    window.paintSelf(dc);
    if (h.isWindow()) {
        // Handles, not pointers, because painting one child may destroy another. With children A,
        // B and backdrop D, A in front, the list is A, B, D and the drawing order D, B, A.
        std::vector<WindowHandle> kids;
        // Backdrops go first (they end up last in this list, drawn first).
        for (Window* c : window.children())
            if (!c->isBackdrop()) kids.push_back(c->handle());
        for (Window* c : window.children())
            if (c->isBackdrop()) kids.push_back(c->handle());
        // Bottom of the z-order first, so that the top one ends up in front.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Window* c = it->get();
            if (!c || !c->hasStyle(style::visible)) continue;
            dc.save();
            dc.translate(c->rect().topLeft());
            dc.clip(Rect::fromSize(0, 0, c->rect().width(), c->rect().height()));
            paintTree(dc, *c);
            dc.restore();
        }
    }
    dc.restore();
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct ReadCursor {
    std::string_view bytes;
    size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* c = static_cast<ReadCursor*>(closure);
    // Cairo needs exactly `length` bytes, so a short rest is an error: at 96 of 100, a request for
    // 8 fails. `at` never passes the end, so the subtraction cannot wrap.
    if (c->bytes.size() - c->at < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(c->bytes.data() + c->at, length, data);
    c->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Bitmap renderWindow(Window& window) {
    DeviceContext dc(window.rect().size());
    // A size that the context refused or that is empty skips painting and yields an empty bitmap.
    if (dc.size().width > 0 && dc.size().height > 0) paintTree(dc, window);
    return dc.toBitmap();
}

void paintWindowTree(DeviceContext& dc, Window& window) {
    dc.save();
    // In a shared context nothing else stops the window from drawing past its own edges, as the
    // surface bounds do in renderWindow.
    dc.clip(Rect::fromSize(0, 0, window.rect().width(), window.rect().height()));
    paintTree(dc, window);
    dc.restore();
}

Bitmap renderWindowWithPopups(Window& window) {
    DeviceContext dc(window.rect().size());
    if (dc.size().width <= 0 || dc.size().height <= 0) return dc.toBitmap();
    paintTree(dc, window);
    Window* top = window.topLevel();
    const std::vector<Window*>& tops = desktop().topLevels();
    std::vector<WindowHandle> popups;
    // Bottom of the window order first, as a screen shows them.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = *it;
        if (w == top || !w->isVisible()) continue;
        // Follows the whole chain of owners, so a popup opened by another popup of this window
        // counts too.
        for (Window* o = w->owner(); o; o = o->owner())
            if (o == top) {
                popups.push_back(w->handle());
                break;
            }
    }
    Rect at = window.windowRect();
    for (WindowHandle h : popups) {
        Window* w = h.get();
        if (!w) continue;
        Rect r = w->windowRect();
        dc.save();
        // Both rectangles share one coordinate system: a popup at (130, 90) over a window at (100,
        // 50) is drawn at (30, 40). Parts outside the window's own size are cut off.
        dc.translate({r.left - at.left, r.top - at.top});
        paintWindowTree(dc, *w);
        dc.restore();
    }
    return dc.toBitmap();
}

bool encodePng(const Bitmap& bitmap, std::string& bytes) {
    bytes.clear();
    if (bitmap.isNull()) return false;
    cairo_surface_t* s = surfaceFrom(bitmap, nullptr);
    // The order matters: writing starts only with a good surface. Either way the surface is
    // destroyed below.
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_write_to_png_stream(s, appendBytes, &bytes) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

bool decodePng(std::string_view bytes, Bitmap& out) {
    ReadCursor cursor{bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &cursor);
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    // On failure `out` keeps its old content. Cairo returns an error surface rather than null, so
    // destroying it below is right in both cases.
    if (ok) out = bitmapFrom(s);
    cairo_surface_destroy(s);
    return ok;
}

bool saveWindowPng(Window& window, std::string_view systemPath) {
    std::string bytes;
    // If encoding fails, the file is not written at all.
    return encodePng(renderWindow(window), bytes) && detail::writeSystemFile(systemPath, bytes);
}

}  // namespace ui
