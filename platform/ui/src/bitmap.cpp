/*
 * Turns bitmap file bytes into an in-memory picture and back, and derives transparency masks and
 * scaled icons from pictures. Reading runs through one Decoder, whose stages fill its fields in a
 * fixed order: header, size limits, channel masks, palette, data extent, then pixels. Each stage
 * relies on the checks of those before it, because the Reader's number accessors do no bounds
 * checks themselves. The picture is built in a local bitmap and moved to the caller only at the
 * end, so a refused file leaves the caller's bitmap as it was. Writing has a single form, 24 bits
 * per pixel, uncompressed and bottom-up.
 */
#include "ui/bitmap.h"

#include <algorithm>
#include <array>

#include "io.h"

namespace ui {

// --- Bitmap -------------------------------------------------------------------

Bitmap::Bitmap(int width, int height, Color fill) {
    width = std::clamp(width, 0, int(kMaxBitmapSide));
    height = std::clamp(height, 0, int(kMaxBitmapSide));
    // The product is taken in 64 bits so that two large sides cannot wrap below the limit. Too
    // many pixels gives a 0 by 0 bitmap instead of an exception, so callers test for an empty
    // result.
    if (int64_t(width) * height > kMaxBitmapPixels) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width) * size_t(height), fill.argb());
}

Color Bitmap::pixel(int x, int y) const {
    // Reading outside the picture gives fully transparent black, so callers need no range check of
    // their own.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return Color::fromArgb(pixels_[size_t(y) * size_t(width_) + size_t(x)]);
}

void Bitmap::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = c.argb();
}

Mask makeMask(const Bitmap& bitmap, Color transparent) {
    Mask m;
    m.width = bitmap.width();
    m.height = bitmap.height();
    m.opaque.resize(size_t(m.width) * size_t(m.height));
    uint32_t key = transparent.rgb();
    const auto& px = bitmap.pixels();
    // The top byte is masked off, so alpha plays no part in the match: a pixel of the key colour
    // is transparent whatever its alpha.
    for (size_t i = 0; i < px.size(); ++i) m.opaque[i] = (px[i] & 0xFFFFFF) == key ? 0 : 1;
    return m;
}

// Nearest-neighbour scaling: each target pixel takes the source pixel at x * source width / target
// width, rounded down. Going from 16 to 32 wide, target x 5 reads source x 5 * 16 / 32 = 2. An
// empty icon, or one already of the right size, comes back as a plain copy.
Icon scaleIcon(const Icon& icon, Size size) {
    if (icon.image.size() == size || icon.isNull()) return icon;
    Icon out;
    out.image = Bitmap(size.width, size.height);
    // The sides are read back from the image, not from `size`, because the Bitmap constructor may
    // have reduced them; mask and image must agree.
    out.mask.width = out.image.width();
    out.mask.height = out.image.height();
    // Every pixel starts opaque, which is the final result when the source icon has no mask.
    out.mask.opaque.assign(size_t(out.mask.width) * size_t(out.mask.height), 1);
    bool masked = !icon.mask.opaque.empty();
    for (int y = 0; y < out.image.height(); ++y) {
        int sy = y * icon.image.height() / out.image.height();
        for (int x = 0; x < out.image.width(); ++x) {
            int sx = x * icon.image.width() / out.image.width();
            out.image.setPixel(x, y, icon.image.pixel(sx, sy));
            if (masked) out.mask.opaque[size_t(y) * out.mask.width + x] = icon.mask.isOpaque(sx, sy) ? 1 : 0;
        }
    }
    return out;
}

// --- Reading ----------------------------------------------------------------------

namespace {

enum Compression : uint32_t { rgb = 0, rle8 = 1, rle4 = 2, bitFields = 3, alphaBitFields = 6 };

struct Reader {
    std::string_view bytes;
    // Written as a subtraction because offset + count could wrap around for huge values from the
    // file. The first test guarantees that the subtraction does not go below zero.
    bool has(uint64_t offset, uint64_t count) const { return offset <= bytes.size() && count <= bytes.size() - offset; }
    // The cast through unsigned char keeps bytes above 0x7F from being sign-extended. The
    // accessors expect the caller to have checked the range with has(), and they assemble numbers
    // low byte first on any machine.
    uint32_t u8(uint64_t at) const { return static_cast<unsigned char>(bytes[size_t(at)]); }
    uint32_t u16(uint64_t at) const { return u8(at) | u8(at + 1) << 8; }
    uint32_t u32(uint64_t at) const { return u16(at) | u16(at + 2) << 16; }
};

// Returns false so that a failing step can store its reason and leave in one statement. `why` may
// be null when the caller does not want the reason.
bool refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// One channel of a bit-field pixel scaled to 8 bits by repeating its bits
// (5 bits abcde give abcdeabc), so that the full value is 255 and the scale
// is the one other readers use.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Finds the position and length of the lowest run of set bits: 0x03E0 gives shift 5 and bits
    // 5. A zero mask must leave early, as the search for its first set bit would never end. The
    // limit of 32 stops the second loop for a mask that reaches the top bit, such as 0xFF000000.
    explicit Channel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    // `absent` is the result for a channel the file does not have: callers pass 0 for colours and
    // 255 for alpha.
    uint8_t value(uint32_t pixel, uint8_t absent) const {
        if (!mask) return absent;
        uint32_t v = (pixel & mask) >> shift;
        // Wide channels keep their top 8 bits, so the full 10-bit value 1023 becomes 1023 >> 2 =
        // 255.
        if (bits >= 8) return uint8_t(v >> (bits - 8));
        // Drops bits that a mask with gaps selects above its first run; they would spill into the
        // repeated copies.
        v &= (1u << bits) - 1;
        uint32_t r = 0;
        int filled = 0;
        // With 5 bits and v = 22, r becomes 22 and then 22 << 5 | 22 = 726 with 10 bits filled;
        // shifting out the 2 surplus bits gives 181.
        for (; filled < 8; filled += bits) r = r << bits | v;
        return uint8_t(r >> (filled - 8));
    }
};

class Decoder {
public:
    Decoder(const Reader& r, Bitmap& out, std::string* why) : r_(r), out_(out), why_(why) {}

    bool run() {
        // 18 bytes cover the 14-byte file header and the 4-byte size field that opens the next
        // header, which is all that is read before readHeader makes its own checks.
        if (!r_.has(0, 18) || r_.bytes[0] != 'B' || r_.bytes[1] != 'M') return refuse(why_, "not a bitmap file");
        dataOffset_ = r_.u32(10);
        headerSize_ = r_.u32(14);
        if (!readHeader()) return false;
        if (!checkSize()) return false;
        if (!readMasks()) return false;
        if (!readPalette()) return false;
        if (dataOffset_ > r_.bytes.size()) return refuse(why_, "pixel data starts past the end of the file");
        if (!checkData()) return false;
        // Pixels that a run-length encoded picture skips show its first colour.
        Bitmap image{int(width_), int(height_), paletteSize_ ? palette_[0] : Color::fromRgb(0)};
        if (image.isNull()) return refuse(why_, "picture too large");
        image_ = &image;
        bool ok = compression_ == rle8 || compression_ == rle4 ? decodeRle() : decodeRows();
        if (!ok) return false;
        out_ = std::move(image);
        return true;
    }

private:
    // Header sizes: 12 the core header (16-bit sides, 3-byte palette
    // entries); 16 to 40 the OS/2 2.x header, whose fields past its size
    // are zero; 64 the full OS/2 2.x header, the first 40 bytes as in the
    // Windows header but with compressions of its own; 40 and up the Windows
    // headers, 52 and more holding the bit-field masks.
    bool readHeader() {
        if (headerSize_ == 12) {
            if (!r_.has(14, 12)) return refuse(why_, "truncated header");
            width_ = r_.u16(18);
            int64_t h = r_.u16(20);
            height_ = h;
            bits_ = r_.u16(24);
            paletteEntry_ = 3;
            return true;
        }
        // 16 bytes is the least that holds the sides and the bit depth, which are read
        // unconditionally below.
        if (headerSize_ < 16 || headerSize_ > 4096) return refuse(why_, "unknown header size");
        if (!r_.has(14, headerSize_)) return refuse(why_, "truncated header");
        os2_ = headerSize_ < 40 || headerSize_ == 64;
        // A field counts only if it lies wholly inside the declared header. With a 16-byte header,
        // which ends at byte 30, field(30) is 0, and the picture is taken as uncompressed.
        auto field = [&](uint32_t at) { return at + 4 <= 14 + headerSize_ ? r_.u32(at) : 0; };
        width_ = int32_t(r_.u32(18));
        // Negative height marks rows stored from the top down. It is held in 64 bits because the
        // lowest 32-bit value has no positive counterpart in 32 bits.
        int64_t h = int32_t(r_.u32(22));
        topDown_ = h < 0;
        height_ = h < 0 ? -h : h;
        bits_ = r_.u16(28);
        compression_ = field(30);
        sizeImage_ = field(34);
        colorsUsed_ = field(46);
        paletteEntry_ = 4;
        return true;
    }

    bool checkSize() {
        if (width_ <= 0) return refuse(why_, "width not above 0");
        if (height_ == 0) return refuse(why_, "height 0");
        // With both sides under 65536 the product below cannot overflow, and the later casts to
        // int keep their value.
        if (width_ >= 65536 || height_ >= 65536) return refuse(why_, "a side of 65536 or more");
        if (width_ * height_ > kMaxBitmapPixels) return refuse(why_, "more than 64 million pixels");
        switch (bits_) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return refuse(why_, "unsupported bits per pixel");
        }
        // OS/2 numbers Huffman coding 3 and RLE24 4; neither is read.
        if (os2_ && compression_ != rgb && compression_ != rle8 && compression_ != rle4)
            return refuse(why_, "unsupported compression");
        switch (compression_) {
        case rgb: break;
        case rle8: if (bits_ != 8) return refuse(why_, "RLE8 needs 8 bits per pixel"); break;
        case rle4: if (bits_ != 4) return refuse(why_, "RLE4 needs 4 bits per pixel"); break;
        case bitFields:
        case alphaBitFields:
            if (bits_ != 16 && bits_ != 32) return refuse(why_, "bit fields need 16 or 32 bits per pixel");
            break;
        default: return refuse(why_, "unsupported compression");
        }
        if (topDown_ && (compression_ == rle8 || compression_ == rle4))
            return refuse(why_, "a compressed picture cannot be top-down");
        return true;
    }

    bool readMasks() {
        // Set ahead of the early return, since pictures of 8 bits and less need it in readPalette.
        paletteStart_ = 14 + uint64_t(headerSize_);
        if (bits_ != 16 && bits_ != 32) return true;
        if (compression_ == rgb) {  // 16 bits are 5-5-5 unless bit fields say otherwise
            red_ = bits_ == 16 ? 0x7C00 : 0x00FF0000;
            green_ = bits_ == 16 ? 0x03E0 : 0x0000FF00;
            blue_ = bits_ == 16 ? 0x001F : 0x000000FF;
            // No alpha mask makes every pixel opaque; the fourth byte of a plain 32-bit pixel is
            // ignored.
            alpha_ = 0;
            return true;
        }
        // From 52 bytes on, the masks are part of the header, at file offset 14 + 40 = 54. The
        // alpha mask ends at byte 70, so it needs a header of 56. Shorter headers have the masks
        // directly behind them.
        if (headerSize_ >= 52) {
            red_ = r_.u32(54);
            green_ = r_.u32(58);
            blue_ = r_.u32(62);
            alpha_ = headerSize_ >= 56 ? r_.u32(66) : 0;
        } else {
            uint64_t count = compression_ == alphaBitFields ? 4 : 3;
            if (!r_.has(paletteStart_, count * 4)) return refuse(why_, "truncated bit field masks");
            red_ = r_.u32(paletteStart_);
            green_ = r_.u32(paletteStart_ + 4);
            blue_ = r_.u32(paletteStart_ + 8);
            alpha_ = count == 4 ? r_.u32(paletteStart_ + 12) : 0;
            paletteStart_ += count * 4;
        }
        return true;
    }

    bool readPalette() {
        // Beside 16 bits and more a colour table is only a hint for display
        // on fewer colours, whatever size it claims; the pixels do not use it.
        if (bits_ > 8) return true;
        uint64_t limit = uint64_t(1) << bits_;
        uint64_t count = colorsUsed_;
        // Zero colours used stands for the full table, such as 16 entries at 4 bits.
        if (count == 0) count = limit;
        // Besides rejecting odd files, this keeps the index below within the 256 entries of
        // palette_.
        if (count > limit) return refuse(why_, "palette larger than the bit depth allows");
        if (!r_.has(paletteStart_, count * paletteEntry_)) return refuse(why_, "truncated palette");
        paletteSize_ = int(count);
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t at = paletteStart_ + i * paletteEntry_;
            // Entries are stored blue, green, red. The fourth byte of a 4-byte entry is not used,
            // and the colour is made opaque.
            palette_[i] = Color{uint8_t(r_.u8(at + 2)), uint8_t(r_.u8(at + 1)), uint8_t(r_.u8(at)), 255};
        }
        return true;
    }

    // The pixel data must be in the file before the picture is allocated. A
    // run-length encoded picture may not claim more than 256 pixels per byte
    // of its data (one run of two bytes gives at most 255), so a tiny file
    // cannot make a huge allocation with jumps alone.
    bool checkData() {
        if (compression_ == rle8 || compression_ == rle4) {
            if (!r_.has(dataOffset_, sizeImage_)) return refuse(why_, "declared data larger than the file");
            // A declared size of zero means the data runs to the end of the file. run() has
            // already checked that dataOffset_ is not past that end, so the subtraction cannot
            // wrap.
            uint64_t data = sizeImage_ ? sizeImage_ : r_.bytes.size() - dataOffset_;
            // A picture of 100 by 100 has 10000 pixels and so needs at least 40 bytes of data, as
            // 39 * 256 is only 9984.
            if (uint64_t(width_) * uint64_t(height_) > std::max<uint64_t>(data, 1) * 256)
                return refuse(why_, "RLE data too small for the picture");
            return true;
        }
        // Rows are padded to whole 4-byte units. Five pixels of 24 bits are 120 bits, and (120 +
        // 31) / 32 * 4 gives 16 bytes, one of them padding.
        uint64_t stride = ((uint64_t(width_) * bits_ + 31) / 32) * 4;
        if (!r_.has(dataOffset_, stride * uint64_t(height_))) return refuse(why_, "declared data larger than the file");
        return true;
    }

    // Rows normally run from the bottom up, so in a picture 10 high file row 0 is bitmap row 9.
    int rowOf(int64_t fileRow) const { return int(topDown_ ? fileRow : height_ - 1 - fileRow); }

    bool put(int64_t x, int64_t fileRow, uint32_t index) {
        // A palette may be shorter than the bit depth allows, so an index can fit its bits and
        // still have no colour.
        if (index >= uint32_t(paletteSize_)) return refuse(why_, "pixel index outside the palette");
        image_->setPixel(int(x), rowOf(fileRow), palette_[index]);
        return true;
    }

    bool decodeRows() {
        uint64_t stride = ((uint64_t(width_) * bits_ + 31) / 32) * 4;
        Channel cr(red_), cg(green_), cb(blue_), ca(alpha_);
        bool anyAlpha = false;
        for (int64_t y = 0; y < height_; ++y) {
            uint64_t row = dataOffset_ + uint64_t(y) * stride;
            for (int64_t x = 0; x < width_; ++x) {
                switch (bits_) {
                case 1:
                    // The leftmost pixel is in the highest bit: x = 10 is in byte 1, shifted right
                    // by 7 - 2 = 5. The 4-bit case likewise takes the high half of a byte first.
                    if (!put(x, y, (r_.u8(row + uint64_t(x) / 8) >> (7 - x % 8)) & 1)) return false;
                    break;
                case 4:
                    if (!put(x, y, (r_.u8(row + uint64_t(x) / 2) >> (x % 2 ? 0 : 4)) & 0xF)) return false;
                    break;
                case 8:
                    if (!put(x, y, r_.u8(row + uint64_t(x)))) return false;
                    break;
                case 16: {
                    uint32_t p = r_.u16(row + uint64_t(x) * 2);
                    Color c{cr.value(p, 0), cg.value(p, 0), cb.value(p, 0), ca.value(p, 255)};
                    anyAlpha = anyAlpha || c.a != 0;
                    image_->setPixel(int(x), rowOf(y), c);
                    break;
                }
                case 24: {
                    uint64_t at = row + uint64_t(x) * 3;
                    image_->setPixel(int(x), rowOf(y),
                                     {uint8_t(r_.u8(at + 2)), uint8_t(r_.u8(at + 1)), uint8_t(r_.u8(at)), 255});
                    break;
                }
                default: {
                    uint32_t p = r_.u32(row + uint64_t(x) * 4);
                    Color c{cr.value(p, 0), cg.value(p, 0), cb.value(p, 0), ca.value(p, 255)};
                    anyAlpha = anyAlpha || c.a != 0;
                    image_->setPixel(int(x), rowOf(y), c);
                }
                }
            }
        }
        // A file whose alpha channel is all zero meant no alpha at all.
        if (alpha_ && !anyAlpha)
            for (uint32_t& p : image_->pixels()) p |= 0xFF000000u;
        return true;
    }

    // Runs are clipped at the end of their row and pixels past the last row
    // are dropped, as the system's own decoder does: common tools encode a
    // row's padding as a run past its width. What cannot be read safely,
    // truncated data or an index outside the palette, refuses the file.
    bool decodeRle() {
        uint64_t at = dataOffset_;
        // checkData has verified that a declared size ends within the file, so tests against `end`
        // are enough to guard the reads below.
        uint64_t end = sizeImage_ ? dataOffset_ + sizeImage_ : r_.bytes.size();
        bool four = compression_ == rle4;
        int64_t x = 0, y = 0;
        // The pixels of a run of `n` from x that fall inside the picture.
        auto inside = [&](uint32_t n) -> uint32_t {
            if (y >= height_ || x >= width_) return 0;
            return uint32_t(std::min<int64_t>(n, width_ - x));
        };
        // Each step starts with a pair of bytes: a count above 0 repeats the second byte, while a
        // count of 0 makes the second byte a command. Data that stops without an end-of-picture
        // command is accepted as it stands.
        while (at + 2 <= end) {
            uint32_t count = r_.u8(at), value = r_.u8(at + 1);
            at += 2;
            if (count > 0) {
                uint32_t shown = inside(count);
                for (uint32_t i = 0; i < shown; ++i) {
                    // At 4 bits the two halves of the byte alternate: count 5 with value 0x12
                    // gives 1, 2, 1, 2, 1.
                    uint32_t index = four ? (i % 2 ? value & 0xF : value >> 4) : value;
                    if (!put(x + i, y, index)) return false;
                }
                // x stops at the width, so further runs on this row show nothing until an end of
                // line. At width 10, a run of 5 from x = 8 draws 2 pixels and leaves x at 10.
                x = std::min<int64_t>(x + count, width_);
                continue;
            }
            if (value == 0) {  // end of line
                x = 0;
                y = std::min<int64_t>(y + 1, height_);
            } else if (value == 1) {  // end of picture
                return true;
            } else if (value == 2) {  // move by dx, dy
                if (at + 2 > end) return refuse(why_, "truncated RLE data");
                x = std::min<int64_t>(x + r_.u8(at), width_);
                y = std::min<int64_t>(y + r_.u8(at + 1), height_);
                at += 2;
            } else {  // a run of literal pixels, padded to 16 bits
                uint32_t n = value;
                uint64_t bytes = four ? (n + 1) / 2 : n;
                if (at + bytes > end) return refuse(why_, "truncated RLE data");
                uint32_t shown = inside(n);
                for (uint32_t i = 0; i < shown; ++i) {
                    uint32_t b = r_.u8(at + (four ? i / 2 : i));
                    uint32_t index = four ? (i % 2 ? b & 0xF : b >> 4) : b;
                    if (!put(x + i, y, index)) return false;
                }
                x = std::min<int64_t>(x + n, width_);
                // The input advances by the full run even when it was clipped, or the next pair
                // would be read from the wrong place. Five 4-bit pixels take 3 bytes plus 1 of
                // padding. A missing final padding byte does no harm, since the loop test then
                // fails.
                at += bytes + (bytes & 1);
            }
        }
        return true;
    }

    const Reader& r_;
    Bitmap& out_;
    std::string* why_;
    // Points at a local of run(), so it may be used only from the decoding steps called there.
    Bitmap* image_ = nullptr;
    uint64_t dataOffset_ = 0;
    uint32_t headerSize_ = 0;
    int64_t width_ = 0;
    int64_t height_ = 0;
    bool topDown_ = false;
    bool os2_ = false;
    uint32_t bits_ = 0;
    // The 12-byte header has no compression field and relies on this default, as it does on the
    // zero sizeImage_ and colorsUsed_.
    uint32_t compression_ = rgb;
    uint32_t sizeImage_ = 0;
    uint32_t colorsUsed_ = 0;
    uint32_t paletteEntry_ = 4;
    uint64_t paletteStart_ = 0;
    // Stays 0 above 8 bits per pixel; run() then fills the new picture with black.
    int paletteSize_ = 0;
    std::array<Color, 256> palette_{};
    uint32_t red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0;
};

void put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

}  // namespace

bool readBitmap(std::string_view bytes, Bitmap& out, std::string* why) {
    Reader r{bytes};
    Decoder d(r, out, why);
    return d.run();
}

// Alpha is not stored. `bytes` is emptied first, so it is also empty after a failure.
bool writeBitmap(const Bitmap& bitmap, std::string& bytes) {
    bytes.clear();
    if (bitmap.isNull()) return false;
    uint32_t stride = ((uint32_t(bitmap.width()) * 24 + 31) / 32) * 4;
    uint64_t data = uint64_t(stride) * uint32_t(bitmap.height());
    // The file size is a 32-bit field and includes the 54 bytes of headers, 14 + 40.
    if (data > 0xFFFFFFFFull - 54) return false;
    bytes.reserve(size_t(54 + data));
    bytes += "BM";
    put32(bytes, uint32_t(54 + data));
    put32(bytes, 0);
    put32(bytes, 54);
    put32(bytes, 40);
    put32(bytes, uint32_t(bitmap.width()));
    // A positive height declares bottom-up rows, which is why the loop below starts at the last
    // row.
    put32(bytes, uint32_t(bitmap.height()));
    put16(bytes, 1);
    put16(bytes, 24);
    put32(bytes, rgb);
    put32(bytes, uint32_t(data));
    put32(bytes, 2835);  // 72 dots per inch
    put32(bytes, 2835);
    put32(bytes, 0);
    put32(bytes, 0);
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        size_t rowStart = bytes.size();
        for (int x = 0; x < bitmap.width(); ++x) {
            Color c = bitmap.pixel(x, y);
            bytes += char(c.b);
            bytes += char(c.g);
            bytes += char(c.r);
        }
        // Fills the row up to the stride: at width 5 the 15 colour bytes get one zero.
        bytes.append(stride - (bytes.size() - rowStart), '\0');
    }
    return true;
}

bool loadBitmapFile(std::string_view systemPath, Bitmap& out, std::string* why) {
    std::string bytes;
    if (!detail::readSystemFile(systemPath, bytes)) return refuse(why, "cannot read the file");
    return readBitmap(bytes, out, why);
}

bool saveBitmapFile(const Bitmap& bitmap, std::string_view systemPath) {
    std::string bytes;
    // The file is written only after encoding succeeds, so an empty bitmap does not touch an
    // existing file.
    return writeBitmap(bitmap, bytes) && detail::writeSystemFile(systemPath, bytes);
}

}  // namespace ui
