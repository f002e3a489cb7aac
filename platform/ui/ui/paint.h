// Painting: a device context drawn with cairo and pango, the system colours,
// the per-class paint routines, and rendering of a window tree to an image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/bitmap.h"
#include "ui/font.h"
#include "ui/geometry.h"

namespace ui {

class Window;

enum class SystemColor {
    window, windowText, buttonFace, buttonShadow, buttonHighlight, buttonDarkShadow,
    buttonText, grayText, highlight, highlightText, windowFrame, infoBackground, infoText,
};
Color systemColor(SystemColor which);

// The face colour of dialogs and of the windows that erase their background
// the default way. One setting for the whole program; buttonFace until set.
void setDialogBackground(Color color);
Color dialogBackground();

enum class TextAlign { left, center, right };

class DeviceContext {
public:
    // A white canvas of `size` pixels.
    explicit DeviceContext(Size size);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Size size() const { return size_; }
    // Coordinates are relative to the origin; drawing stays inside the clip.
    // Each save must be matched by restore.
    void save();
    void restore();
    void translate(Point offset);
    void clip(const Rect& rect);

    void fillRect(const Rect& rect, Color color);
    void frameRect(const Rect& rect, Color color, int width = 1);
    // Raised (topLeft light) or sunken (topLeft dark) edges, one pixel each.
    void draw3dRect(const Rect& rect, Color topLeft, Color bottomRight);
    void line(Point from, Point to, Color color);
    // A dotted one-pixel rectangle, as a focused control shows it.
    void focusRect(const Rect& rect, Color color);
    // Two opaque colours alternating pixel by pixel, `a` at the top-left:
    // the classic checkered face of a latched or third-state control.
    void fillChecker(const Rect& rect, Color a, Color b);
    // Shapes inside `bounds`, smoothed edges.
    void fillEllipse(const Rect& bounds, Color color);
    // Part of the ellipse's outline from `fromDegrees` to `toDegrees`
    // (clockwise from three o'clock), one pixel wide.
    void arc(const Rect& bounds, double fromDegrees, double toDegrees, Color color);
    void fillPolygon(const Point* points, int count, Color color);
    // One line of text, vertically centred in `rect`.
    void drawText(const Rect& rect, std::string_view text, const Font& font, Color color,
                  TextAlign align = TextAlign::left);
    Size textExtent(std::string_view text, const Font& font) const;
    // Text from the top of `rect`, broken at words to the rect's width and at
    // line feeds; answers the height it took.
    int drawWrappedText(const Rect& rect, std::string_view text, const Font& font, Color color,
                        TextAlign align = TextAlign::left);
    // Height `drawWrappedText` would take for `width` pixels.
    static int wrappedTextHeight(std::string_view text, const Font& font, int width);
    // Pixels where the mask is 0 are left alone.
    void drawBitmap(const Bitmap& bitmap, Point at, const Mask* mask = nullptr);

    // The picture so far.
    Bitmap toBitmap() const;
    // The canvas itself: premultiplied 0xAARRGGBB rows of `stride` bytes,
    // valid until the next drawing call. For handing frames to a display.
    const uint8_t* pixelData(int& stride);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Size size_{};
};

// A push button's face: the picture alone when `text` is empty, the text
// alone without a picture, else the picture left of the text, the pair
// centred in `content`. Disabled text is embossed; the caller greys the
// picture as its look wants.
void drawButtonContent(DeviceContext& dc, const Rect& content, const Bitmap* picture, const Mask* mask,
                       std::string_view text, const Font& font, bool enabled);

// --- Looks ----------------------------------------------------------------
// How one class of window draws itself, client area at the origin. A look
// module replaces the routines of the classes it draws.
using PaintRoutine = void (*)(DeviceContext& dc, const Window& window);
void setPaintRoutine(std::string_view className, PaintRoutine routine);
// The routine for a class, or the plain default for unknown classes.
PaintRoutine paintRoutine(std::string_view className);

// --- Rendering ------------------------------------------------------------
// Paints a window and its visible children (bottom of the z-order first)
// into a picture of the window's size.
Bitmap renderWindow(Window& window);
// The same drawn into `dc` with the window's top-left corner at the
// current origin (a display paints every top-level window this way).
void paintWindowTree(DeviceContext& dc, Window& window);
// Like renderWindow, with the visible pop-up windows the window owns (an
// open drop-down list, a tooltip, a menu) drawn over it where they overlap.
Bitmap renderWindowWithPopups(Window& window);
bool encodePng(const Bitmap& bitmap, std::string& bytes);
bool decodePng(std::string_view bytes, Bitmap& out);
// Renders and writes a PNG file through the file layer.
bool saveWindowPng(Window& window, std::string_view systemPath);

}  // namespace ui
