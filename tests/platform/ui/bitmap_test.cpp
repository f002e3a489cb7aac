// Windows bitmap files: every supported kind read back pixel for pixel,
// hostile files refused with a reason, written files read back, masks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/files/files.h"
#include "ui/bitmap.h"
#include "tests/support/temp_drive.h"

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

TEST(UiBitmap, ReadsHandMadeFilesOfEveryKind) {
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
    // Runs reaching past their row are cut at its end and never wrap into
    // the next row; whatever comes after the last row is dropped.
    Spec rle8Run{3, 2, 8, 1, kPalette, bytes({5, 1, 1, 2, 0, 0, 2, 3, 2, 4, 0, 1}), -1, -1};
    Spec rle8Literal{2, 1, 8, 1, kPalette, bytes({0, 3, 1, 2, 3, 0, 0, 1}), -1, -1};
    Spec rle8PastLastRow{2, 1, 8, 1, kPalette, bytes({2, 2, 0, 0, 2, 1, 0, 3, 1, 1, 1, 0, 0, 1}), -1, -1};
    Spec rle8Delta{2, 2, 8, 1, kPalette, bytes({2, 3, 0, 2, 0, 9, 2, 1, 0, 1}), -1, -1};
    Spec rle8DeltaRight{3, 2, 8, 1, kPalette, bytes({1, 1, 0, 2, 9, 0, 1, 2, 0, 0, 1, 3, 0, 1}), -1, -1};
    Spec rle4Run{5, 2, 4, 2, kPalette, bytes({8, 0x12, 0, 0, 0, 6, 0x34, 0x34, 0x34, 0, 0, 1}), -1, -1};
    // 16 bits of 4-4-4 bit fields (the masks follow the 40-byte header).
    Spec fields16{2, 2, 16, 3, {0x0F00, 0x00F0, 0x000F}, bytes({0x00, 0x0F, 0xF0, 0x00, 0x0F, 0x00, 0xFF, 0x0F}), 0, -1};
    Spec rgb16{2, 1, 16, 0, {}, bytes({0x00, 0x7C, 0xFF, 0x7F}), -1, -1};  // 5-5-5 by default
    Spec hint24{2, 1, 24, 0, {}, bytes({0, 0, 255, 0, 255, 0, 0, 0}), 300, -1};
    Spec hint32{1, 1, 32, 0, {}, bytes({255, 0, 0, 0}), 100000, -1};
    Case cases[] = {
        {"8 bits, top-down", build(topDown), {"RGB", "WKR"}},
        {"RLE8 run past the end of its row", build(rle8Run), {"BBW", "RRR"}},
        {"RLE8 literal past the end of its row", build(rle8Literal), {"RG"}},
        {"RLE8 runs after the last row", build(rle8PastLastRow), {"GG"}},
        {"RLE8 delta past the last row", build(rle8Delta), {"KK", "BB"}},
        {"RLE8 delta past the end of its row", build(rle8DeltaRight), {"BKK", "RKK"}},
        {"RLE4 run and literal past the end of their rows", build(rle4Run), {"BWBWB", "RGRGR"}},
        {"16 bits, 4-4-4 bit fields", build(fields16), {"BW", "RG"}},
        {"16 bits, 5-5-5 without bit fields", build(rgb16), {"RW"}},
        {"24 bits with a colour table size of 300", build(hint24), {"RG"}},
        {"32 bits with a colour table size of 100000", build(hint32), {"B"}},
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

// --- Files of another program ------------------------------------------------
//
// ImageMagick's convert (installed by scripts/setup) writes the files during
// the run and decodes them as the reference: every pixel we read must equal
// its decode. Kinds it does not write are made from one it does: a 40-byte
// 16-bit file without bit fields and one with the masks after the header
// from its 124-byte files; OS/2 2.x headers of 16 and 64 bytes and colour
// table sizes above 256 by patching its 40-byte files. It misreads the 16-byte
// header and the palette after a 64-byte one, so those patched files (and
// the ones it would refuse) are checked against its decode of the file they
// were made from, which holds the same pixels. It writes no RLE4, so that
// file is made here and only decoded by it.

uint32_t get32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}
void set32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// The file with its info header cut or padded to `size` bytes (the fields
// kept are the first ones) and `extra` placed after it, before what followed
// the old header; offsets follow.
std::string withHeader(const std::string& file, uint32_t size, const std::string& extra = {}) {
    uint32_t old = get32(file, 14), offset = get32(file, 10);
    std::string header = file.substr(14, std::min(old, size));
    header.resize(size, '\0');
    set32(header, 0, size);
    std::string between = file.substr(14 + old, offset - 14 - old);  // masks, palette
    std::string out = "BM" + std::string(12, '\0') + header + extra + between + file.substr(offset);
    set32(out, 2, uint32_t(out.size()));
    set32(out, 10, uint32_t(14 + size + extra.size() + between.size()));
    return out;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command; its standard output, and its exit status in `status`.
std::string run(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    status = ::pclose(pipe);
    return out;
}

class UiBitmapMagick : public ::testing::Test {
protected:
    void SetUp() override {
        int status = 0;
        std::string version = run("convert -version 2>/dev/null", status);
        ASSERT_TRUE(status == 0 && version.find("ImageMagick") != std::string::npos)
            << "ImageMagick's convert is missing; scripts/setup installs the package imagemagick";
        std::string pattern = (std::filesystem::temp_directory_path() / "ui_bitmap_magick_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    // Runs convert with `arguments` writing `name` in `format` ("BMP3") in
    // the folder; the file's bytes.
    std::string make(const std::string& arguments, const std::string& format, const std::string& name) {
        int status = 0;
        run("convert " + arguments + " " + format + ":'" + folder + "/" + name + "' 2>&1", status);
        EXPECT_EQ(status, 0) << "convert " << arguments;
        return readAll(folder + "/" + name);
    }
    // ImageMagick's decode of `file`: 8-bit RGBA, top row first.
    std::string decode(const std::string& file) {
        std::string path = folder + "/decode.bmp";
        std::ofstream(path, std::ios::binary) << file;
        int status = 0;
        std::string rgba = run("convert '" + path + "' -depth 8 rgba:- 2>/dev/null", status);
        EXPECT_EQ(status, 0) << "ImageMagick reads the file";
        return rgba;
    }
    std::string folder;
};

::testing::AssertionResult samePixels(const ui::Bitmap& b, const std::string& rgba) {
    if (rgba.size() != size_t(b.width()) * size_t(b.height()) * 4)
        return ::testing::AssertionFailure() << "ImageMagick decodes " << rgba.size() << " bytes for "
                                             << b.width() << "x" << b.height();
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const char* p = rgba.data() + (size_t(y) * size_t(b.width()) + size_t(x)) * 4;
            ui::Color want{uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2]), uint8_t(p[3])};
            if (b.pixel(x, y) == want) continue;
            if (wrong++ == 0)
                first << "pixel " << x << "," << y << " is " << std::hex << b.pixel(x, y).argb() << " not "
                      << want.argb();
        }
    if (wrong) return ::testing::AssertionFailure() << wrong << " pixels differ, first " << first.str();
    return ::testing::AssertionSuccess();
}

// An RLE4 file of 7x3 pixels in 16 colours whose runs reach past each row
// into its padding, as the writers that pad rows with runs do.
std::string rle4File() {
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < 16; ++i) palette.push_back((i * 16) << 16 | (255 - i * 16) << 8 | (i * 37 % 256));
    std::string data = bytes({
        3, 0x12, 5, 0x34,                 // row 0: 1 2 1 then 3 4 3 4 (one past the width)
        0, 0,                             //
        0, 8, 0x56, 0x78, 0x9A, 0xBC,     // row 1: eight literal pixels, the last one past the width
        0, 0,                             //
        2, 0xDE, 0, 2, 2, 0, 6, 0xF0,     // row 2: D E, a move by two, then F 0 F 0 (one past)
        0, 1});
    return build({7, 3, 4, 2, palette, data, -1, -1});
}

TEST_F(UiBitmapMagick, ReadsTheFilesOfAnotherProgramAsItDecodesThem) {
    const std::string rle8 = make("rose: -colors 200 -compress RLE", "BMP3", "rle8.bmp");
    const std::string rle8few = make("rose: -colors 9 -compress RLE", "BMP3", "rle8few.bmp");
    const std::string v5rgb555 = make("rose: -define bmp:subtype=RGB555", "BMP", "rgb555.bmp");
    const std::string v5rgb565 = make("rose: -define bmp:subtype=RGB565", "BMP", "rgb565.bmp");
    const std::string core8 = make("rose: -colors 200", "BMP2", "core8.bmp");
    const std::string core24 = make("rose:", "BMP2", "core24.bmp");
    const std::string plain8 = make("rose: -colors 200 -compress None", "BMP3", "plain8.bmp");
    const std::string plain24 = make("rose:", "BMP3", "plain24.bmp");
    const std::string alpha32 = make("rose: -alpha set -channel A -fx i/w", "BMP", "alpha32.bmp");
    ASSERT_EQ(get32(rle8, 30), 1u) << "RLE8 written";
    ASSERT_EQ(get32(v5rgb565, 54), 0xF800u) << "5-6-5 masks written";
    ASSERT_EQ(get32(core8, 14), 12u) << "core header written";

    std::string hint24 = plain24, hint32 = alpha32;
    set32(hint24, 46, 1000);
    set32(hint32, 46, 300);
    struct Case {
        const char* what;
        std::string file;
        std::string reference;  // ImageMagick decodes this one
    };
    const Case cases[] = {
        {"RLE8, rows padded by runs past their width", rle8, rle8},
        {"RLE8 of few colours", rle8few, rle8few},
        {"RLE4 with runs past the width", rle4File(), rle4File()},
        {"16 bits 5-5-5, bit fields in a 124-byte header", v5rgb555, v5rgb555},
        {"16 bits 5-6-5, bit fields in a 124-byte header", v5rgb565, v5rgb565},
        {"16 bits 5-5-5 by default, 40-byte header", [&] {
             std::string f = withHeader(v5rgb555, 40);
             set32(f, 30, 0);
             return f;
         }(), v5rgb555},
        {"16 bits 5-6-5, masks after a 40-byte header", withHeader(v5rgb565, 40, v5rgb565.substr(54, 12)), v5rgb565},
        {"core header, 8 bits", core8, core8},
        {"core header, 24 bits", core24, core24},
        {"OS/2 2.x header of 16 bytes, 8 bits", withHeader(plain8, 16), plain8},
        {"OS/2 2.x header of 16 bytes, 24 bits", withHeader(plain24, 16), plain24},
        {"OS/2 2.x header of 64 bytes, 8 bits", withHeader(plain8, 64), plain8},
        {"OS/2 2.x header of 64 bytes, 24 bits", withHeader(plain24, 64), withHeader(plain24, 64)},
        {"24 bits with a colour table size of 1000", hint24, plain24},
        {"32 bits with alpha and a colour table size of 300", hint32, alpha32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Bitmap b;
        std::string why;
        ASSERT_TRUE(ui::readBitmap(c.file, b, &why)) << why;
        EXPECT_TRUE(samePixels(b, decode(c.reference)));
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
        {"RLE picture far larger than its data", {4000, 4000, 8, 1, kPalette, bytes({0, 1})}, "RLE data too small for the picture"},
        {"RLE top-down", {2, -1, 8, 1, kPalette, bytes({2, 1, 0, 1})}, "a compressed picture cannot be top-down"},
        {"palette larger than 8 bits allow", {1, 1, 8, 0, kPalette, row4, 300}, "palette larger"},
        {"unknown compression", {1, 1, 8, 9, kPalette, row4}, "unsupported compression"},
        {"12 bits", {1, 1, 12, 0, {}, row4}, "unsupported bits per pixel"},
        {"bit fields with 24 bits", {1, 1, 24, 3, {0xFF0000, 0xFF00, 0xFF}, row4, 0}, "bit fields need 16 or 32"},
        {"bit fields past the end of the file", {1, 1, 16, 3, {}, {}, 0, 0}, "truncated bit field masks"},
        {"RLE literal past the end of the data", {4, 1, 8, 1, kPalette, bytes({0, 4, 1, 1})}, "truncated RLE data"},
        {"RLE delta past the end of the data", {4, 1, 8, 1, kPalette, bytes({0, 2, 1})}, "truncated RLE data"},
        {"RLE index outside the palette past a clipped run", {2, 2, 8, 1, kPalette, bytes({5, 1, 0, 0, 1, 7})},
         "pixel index outside the palette"},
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
    std::string odd = build({1, 1, 8, 0, kPalette, row4});
    set32(odd, 14, 14);
    EXPECT_FALSE(ui::readBitmap(odd, b, &why));
    EXPECT_EQ(why, "unknown header size");
    // Compression 3 in an OS/2 2.x header is Huffman coding, not bit fields.
    EXPECT_FALSE(ui::readBitmap(withHeader(build({16, 1, 1, 3, {0, 0xFFFFFF}, row4}), 64), b, &why));
    EXPECT_EQ(why, "unsupported compression");
    EXPECT_FALSE(ui::readBitmap(withHeader(build({4, 1, 16, 3, {}, bytes({0, 0, 0, 0, 0, 0, 0, 0})}), 64), b, &why));
    EXPECT_EQ(why, "unsupported compression");
}

TEST(UiBitmap, WritesTwentyFourBitFilesThatReadBack) {
    ui::Bitmap original;
    ASSERT_TRUE(ui::readBitmap(fixture("many8.bmp"), original));
    const std::filesystem::path folder = test_support::makeTempFolder("ui_bitmap");
    ASSERT_FALSE(folder.empty());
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
