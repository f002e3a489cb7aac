// Painting: a device context drawn with cairo and pango, the system colours,
// the per-class paint routines, and rendering of a window tree to an image.
#pragma once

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
    // One line of text, vertically centred in `rect`.
    void drawText(const Rect& rect, std::string_view text, const Font& font, Color color,
                  TextAlign align = TextAlign::left);
    Size textExtent(std::string_view text, const Font& font) const;
    // Pixels where the mask is 0 are left alone.
    void drawBitmap(const Bitmap& bitmap, Point at, const Mask* mask = nullptr);

    // The picture so far.
    Bitmap toBitmap() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Size size_{};
};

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
bool encodePng(const Bitmap& bitmap, std::string& bytes);
bool decodePng(std::string_view bytes, Bitmap& out);
// Renders and writes a PNG file through the file layer.
bool saveWindowPng(Window& window, std::string_view systemPath);

}  // namespace ui
