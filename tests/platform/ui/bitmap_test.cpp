// Windows bitmap files: every supported kind read back pixel for pixel,
// hostile files refused with a reason, written files read back, masks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/files.h"
#include "ui/bitmap.h"

namespace {

std::string fixture(const char* name) {
    std::ifstream in(std::string(ARDOVAN_SOURCE_DIR) + "/tests/platform/ui/data/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ui::Color letter(char c) {
    switch (c) {
    case 'R': return ui::Color::fromRgb(0xFF0000);
    case 'G': return ui::Color::fromRgb(0x00FF00);
    case 'B': return ui::Color::fromRgb(0x0000FF);
    case 'W': return ui::Color::fromRgb(0xFFFFFF);
    default: return ui::Color::fromRgb(0x000000);
    }
}

// Rows of colour letters, top row first.
::testing::AssertionResult looksLike(const ui::Bitmap& b, const std::vector<std::string>& rows) {
    if (b.height() != int(rows.size()) || b.width() != int(rows[0].size()))
        return ::testing::AssertionFailure() << "size " << b.width() << "x" << b.height();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != letter(rows[size_t(y)][size_t(x)]))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                                     << b.pixel(x, y).argb() << " not " << rows[size_t(y)][size_t(x)];
    return ::testing::AssertionSuccess();
}

const std::vector<std::string> kFour = {"RGBWRG", "GBWRGB", "BWRGBW", "WRGBWR"};

// Files made with /usr/bin/convert from the same pictures: a 9x3
// black-and-white one and a 6x4 one of four colours.
TEST(UiBitmap, ReadsTheFixturesPixelForPixel) {
    struct Case {
        const char* file;
        std::vector<std::string> rows;
    } cases[] = {
        {"bits1.bmp", {"KWKWKWKWK", "WWKKWWKKW", "KKKWWWKKK"}},
        {"bits4.bmp", kFour},
        {"bits24.bmp", kFour},
        {"bits32.bmp", kFour},  // info header of 124 bytes with bit fields
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ui::Bitmap b;
        std::string why;
        ASSERT_TRUE(ui::readBitmap(fixture(c.file), b, &why)) << why;
        EXPECT_TRUE(looksLike(b, c.rows));
    }
}

TEST(UiBitmap, ReadsEightBitFilesPlainAndRunLengthEncoded) {
    // A 20x2 picture of 20 colours: colour i is (12i, 255-12i, 37i mod 256);
    // the top row runs 0..19, the bottom row 19..0.
    for (const char* file : {"many8.bmp", "manyrle8.bmp"}) {
        SCOPED_TRACE(file);
        ui::Bitmap b;
        std::string why;
        ASSERT_TRUE(ui::readBitmap(fixture(file), b, &why)) << why;
        ASSERT_EQ(b.size(), (ui::Size{20, 2}));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 20; ++x) {
                int i = y == 0 ? x : 19 - x;
                EXPECT_EQ(b.pixel(x, y), (ui::Color{uint8_t(i * 12), uint8_t(255 - i * 12), uint8_t(i * 37 % 256), 255}))
                    << x << "," << y;
            }
    }
}

// --- Files written here --------------------------------------------------------

void put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

struct Spec {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bits = 8;
    uint32_t compression = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::string data;
    int64_t colorsUsed = -1;  // -1: the palette's size
    int64_t sizeImage = -1;   // -1: the data's size
};

std::string build(const Spec& s) {
    std::string info;
    put32(info, 40);
    put32(info, uint32_t(s.width));
    put32(info, uint32_t(s.height));
    put16(info, 1);
    put16(info, s.bits);
    put32(info, s.compression);
    put32(info, uint32_t(s.sizeImage < 0 ? s.data.size() : size_t(s.sizeImage)));
    put32(info, 2835);
    put32(info, 2835);
    put32(info, uint32_t(s.colorsUsed < 0 ? s.palette.size() : size_t(s.colorsUsed)));
    put32(info, 0);
    for (uint32_t c : s.palette) put32(info, c);  // blue, green, red, 0 in the file
    std::string file = "BM";
    put32(file, uint32_t(14 + info.size() + s.data.size()));
    put32(file, 0);
    put32(file, uint32_t(14 + info.size()));
    return file + info + s.data;
}

std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += char(b);
    return s;
}

const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};  // K R G B W

TEST(UiBitmap, ReadsTopDownRle4ThirtyTwoBitAndCoreHeaderFiles) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> rows;
    };
    Spec topDown{3, -2, 8, 0, kPalette, bytes({1, 2, 3, 0, 4, 0, 1, 0}), -1, -1};
    // RLE4, 5x2 bottom-up: bottom row "RGRGR" as a run, top row "BWBW" as
    // literal pixels then a delta of one and end of picture.
    Spec rle4{5, 2, 4, 2, kPalette, bytes({5, 0x12, 0, 0, 0, 4, 0x34, 0x34, 0, 2, 1, 0, 0, 1}), -1, -1};
    Spec rgb32{2, 2, 32, 0, {}, bytes({255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0}), -1, -1};
    std::string core = "BM";
    put32(core, 14 + 12 + 8);
    put32(core, 0);
    put32(core, 26);
    put32(core, 12);
    put16(core, 2);
    put16(core, 1);
    put16(core, 1);
    put16(core, 24);
    core += bytes({0, 0, 255, 255, 255, 255, 0, 0});
    Case cases[] = {
        {"8 bits, top-down", build(topDown), {"RGB", "WKR"}},
        {"RLE4 with a delta", build(rle4), {"BWBWK", "RGRGR"}},
        {"32 bits without bit fields, alpha byte unused", build(rgb32), {"RW", "BG"}},
        {"core header, 24 bits", core, {"RW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Bitmap b;
        std::string why;
        ASSERT_TRUE(ui::readBitmap(c.file, b, &why)) << why;
        EXPECT_TRUE(looksLike(b, c.rows));
    }
}

// Hostile files: each is refused before anything is allocated for it.
struct Hostile {
    const char* what;
    Spec spec;
    const char* reason;
};

TEST(UiBitmap, RefusesHostileFiles) {
    const std::string row4 = bytes({0, 0, 0, 0});
    const Hostile cases[] = {
        {"width 0", {0, 1, 8, 0, kPalette, row4}, "width not above 0"},
        {"negative width", {-4, 1, 8, 0, kPalette, row4}, "width not above 0"},
        {"height 0", {1, 0, 8, 0, kPalette, row4}, "height 0"},
        {"height of 65536", {1, 65536, 8, 0, kPalette, row4}, "a side of 65536 or more"},
        {"top-down height of 65536", {1, -65536, 8, 0, kPalette, row4}, "a side of 65536 or more"},
        {"width of 65536", {65536, 1, 8, 0, kPalette, row4}, "a side of 65536 or more"},
        {"too many pixels", {10000, 10000, 8, 0, kPalette, row4}, "more than 64 million pixels"},
        {"data larger than the file", {4, 4, 8, 0, kPalette, row4}, "declared data larger than the file"},
        {"RLE data larger than the file", {4, 1, 8, 1, kPalette, row4, -1, 4000}, "declared data larger than the file"},
        {"palette larger than 4 bits allow", {1, 1, 4, 0, std::vector<uint32_t>(17, 0), row4}, "palette larger"},
        {"palette larger than 256", {1, 1, 8, 0, kPalette, row4, 257}, "palette larger"},
        {"palette past the end of the file", {1, 1, 8, 0, kPalette, row4, 200}, "truncated palette"},
        {"pixel index outside the palette", {1, 1, 8, 0, kPalette, bytes({7, 0, 0, 0})}, "pixel index outside the palette"},
        {"RLE index outside the palette", {2, 1, 8, 1, kPalette, bytes({2, 9, 0, 1})}, "pixel index outside the palette"},
        {"RLE run past the end of a line", {3, 1, 8, 1, kPalette, bytes({4, 1, 0, 1})}, "RLE run past the end of a line"},
        {"RLE literal past the end of a line", {2, 1, 8, 1, kPalette, bytes({0, 3, 1, 1, 1, 0})}, "RLE run past the end of a line"},
        {"RLE run past the end of the picture", {2, 1, 8, 1, kPalette, bytes({0, 0, 2, 1, 0, 1})},
         "RLE run past the end of the picture"},
        {"RLE delta past the picture", {2, 2, 8, 1, kPalette, bytes({0, 2, 0, 9, 0, 1})}, "RLE run past the end of the picture"},
        {"RLE picture far larger than its data", {4000, 4000, 8, 1, kPalette, bytes({0, 1})}, "RLE data too small for the picture"},
        {"RLE top-down", {2, -1, 8, 1, kPalette, bytes({2, 1, 0, 1})}, "a compressed picture cannot be top-down"},
        {"16 bits", {1, 1, 16, 0, {}, row4}, "unsupported bits per pixel"},
        {"unknown compression", {1, 1, 8, 9, kPalette, row4}, "unsupported compression"},
        {"RLE8 with 4 bits", {1, 1, 4, 1, kPalette, row4}, "RLE8 needs 8 bits per pixel"},
    };
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.what);
        ui::Bitmap b(3, 3);
        std::string why;
        EXPECT_FALSE(ui::readBitmap(build(h.spec), b, &why));
        EXPECT_EQ(why.substr(0, std::string(h.reason).size()), h.reason) << why;
        EXPECT_EQ(b.size(), (ui::Size{3, 3})) << "a refused file leaves the target alone";
    }
    std::string why;
    ui::Bitmap b;
    EXPECT_FALSE(ui::readBitmap("BM", b, &why));
    EXPECT_EQ(why, "not a bitmap file");
    EXPECT_FALSE(ui::readBitmap(build({1, 1, 8, 0, kPalette, row4}).substr(0, 30), b, &why));
    EXPECT_EQ(why, "truncated header");
}

TEST(UiBitmap, WritesTwentyFourBitFilesThatReadBack) {
    ui::Bitmap original;
    ASSERT_TRUE(ui::readBitmap(fixture("many8.bmp"), original));
    auto folder = std::filesystem::temp_directory_path() / ("ui_bitmap_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string path = files::toSystem((folder / "copy.bmp").string());
    ASSERT_TRUE(ui::saveBitmapFile(original, path));
    std::ifstream in(folder / "copy.bmp", std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(written.size(), 54u);
    EXPECT_EQ(uint8_t(written[28]), 24) << "24 bits per pixel";
    EXPECT_EQ(written.size(), 54u + 2 * 60) << "rows of 20 pixels take 60 bytes, already aligned";
    ui::Bitmap again;
    std::string why;
    ASSERT_TRUE(ui::loadBitmapFile(path, again, &why)) << why;
    EXPECT_EQ(again, original);
    EXPECT_FALSE(ui::loadBitmapFile(files::toSystem((folder / "none.bmp").string()), again, &why));
    EXPECT_EQ(why, "cannot read the file");
    std::filesystem::remove_all(folder);
}

TEST(UiBitmap, MaskLeavesOutTheTransparentColour) {
    ui::Bitmap b;
    ASSERT_TRUE(ui::readBitmap(fixture("bits24.bmp"), b));
    ui::Mask m = ui::makeMask(b, ui::Color::fromRgb(0xFFFFFF));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            EXPECT_EQ(m.isOpaque(x, y), kFour[size_t(y)][size_t(x)] != 'W') << x << "," << y;
    EXPECT_FALSE(m.isOpaque(-1, 0));
    EXPECT_FALSE(m.isOpaque(6, 0));
}

}  // namespace
