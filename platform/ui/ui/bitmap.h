// Bitmaps in memory and in Windows bitmap files.
//
// Reading takes 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up and top-down
// rows, uncompressed, RLE4, RLE8 and 16- or 32-bit bit fields (16 bits are
// 5-5-5 without them), with the core (12 byte), the OS/2 2.x (16 to 64 byte)
// and the info headers (40 to 124 bytes). A colour table beside 16 bits or
// more is a hint and ignored, whatever its size. Run-length runs that reach
// past their row are cut at its end, pixels past the last row are dropped
// and skipped pixels show the first colour. Writing gives 24 bits,
// bottom-up. A hostile file is refused with false and a reason, before any
// allocation that its numbers would make too large: besides the limits below,
// uncompressed pixel data must be in the file, and a run-length encoded
// picture may not have more than 256 pixels per byte of its data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

namespace ui {

// Limits a file must keep.
inline constexpr int64_t kMaxBitmapSide = 65535;
inline constexpr int64_t kMaxBitmapPixels = 64ll * 1024 * 1024;

class Bitmap {
public:
    Bitmap() = default;
    // False-free: sides are clamped to 0 .. kMaxBitmapSide and the pixel
    // count to kMaxBitmapPixels.
    Bitmap(int width, int height, Color fill = Color::fromRgb(0));

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {width_, height_}; }
    bool isNull() const { return width_ == 0 || height_ == 0; }

    // Out-of-range reads answer transparent black; writes are ignored.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    // 0xAARRGGBB, rows top to bottom.
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    std::vector<uint32_t>& pixels() { return pixels_; }

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Which pixels of a bitmap are drawn: 1 opaque, 0 transparent.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> opaque;
    bool isOpaque(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && opaque[size_t(y) * width + x];
    }
};

// Every pixel of colour `transparent` (alpha ignored) becomes transparent.
Mask makeMask(const Bitmap& bitmap, Color transparent);

// A small picture with its mask, as icon buttons and icon statics show it.
struct Icon {
    Bitmap image;
    Mask mask;
    bool isNull() const { return image.isNull(); }
};

// The icon scaled to `size`, nearest pixel (icons are drawn crisp).
Icon scaleIcon(const Icon& icon, Size size);

bool readBitmap(std::string_view bytes, Bitmap& out, std::string* why = nullptr);
bool writeBitmap(const Bitmap& bitmap, std::string& bytes);

// Through the file layer, so `systemPath` is a path as the system writes it.
bool loadBitmapFile(std::string_view systemPath, Bitmap& out, std::string* why = nullptr);
bool saveBitmapFile(const Bitmap& bitmap, std::string_view systemPath);

}  // namespace ui
