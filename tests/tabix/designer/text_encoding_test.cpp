// Template captions are Windows-1252 bytes from the file to the window, onto
// the picture and back into the file; the renderer alone sees UTF-8.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "designer_fixture.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;

class CaptionText : public DesignerFolder {
protected:
    // Opens a page and instantiates the template file `name` on a picture of
    // `width` x `height` pixels.
    void show(const std::string& name, int width, int height) {
        // A plain white picture, so that only the captions draw ink.
        ui::Bitmap white(width, height, ui::Color::fromRgb(0xFFFFFF));
        ASSERT_TRUE(ui::saveBitmapFile(white, root + name + ".bmp"));
        ui::DialogTemplate t;
        t.caption = "Page";
        t.rect = {0, 0, width * 2 / 3, height * 3 / 5};
        t.style = ui::style::visible;
        ASSERT_TRUE(page.createModeless(t));
        page.moveTo({0, 0});
        ASSERT_TRUE(data.initialize(&page, 33000, 33099 + 300, 0, 0, 0, 0, 0, false));
        ASSERT_TRUE(data.readFromFile(root + name + ".txt", true));
        data.redrawAllControls();
    }
    // The window's pixels in the rendered page.
    static ui::Bitmap crop(const ui::Bitmap& picture, const ui::Rect& r) {
        ui::Bitmap out(r.width(), r.height(), ui::Color::fromRgb(0xFFFFFF));
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) out.setPixel(x, y, picture.pixel(r.left + x, r.top + y));
        return out;
    }
    ui::Rect rectOnPage(ui::Window& w) const {
        return w.windowRect().offset(-page.windowRect().left, -page.windowRect().top);
    }

    Driver driver;
    ui::Dialog page;
    Kry_DlgDesignerData data;
};

// A caption byte as the template file writes it.
std::string escaped(unsigned char b) {
    if (b == '\\') return "\\\\";
    if (b == 0x7F) return "\\x7F";
    return std::string(1, char(b));
}

// Every byte 0x20-0xFF in a caption "[b]" of a hand-written template: the
// window holds the byte, the picture shows a glyph for it (it differs from
// "[]"), and the file written back holds the byte as it was. The five
// undefined bytes and 0x7F (DEL) show as a box. The soft hyphen 0xAD is
// drawn only where a line breaks; it keeps its byte but shows no glyph here.
TEST_F(CaptionText, EveryByteTravelsFromTheFileThroughTheWindowOntoThePictureAndBack) {
    std::string file = "KRYPROPS 1\r\ni nrOfControls=225\r\n";
    auto place = [&](int i, const std::string& caption) {
        const int col = i % 15, row = i / 15;
        auto d = [](double v) {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", v);
            return std::string(text);
        };
        file += "i type" + std::to_string(i) + "=0\r\n";
        file += "d topLeftX" + std::to_string(i) + "=" + d(col / 15.0) + "\r\n";
        file += "d topLeftY" + std::to_string(i) + "=" + d(row / 15.0) + "\r\n";
        file += "d bottomRightX" + std::to_string(i) + "=" + d((col + 0.9) / 15.0) + "\r\n";
        file += "d bottomRightY" + std::to_string(i) + "=" + d((row + 0.8) / 15.0) + "\r\n";
        file += "s contents" + std::to_string(i) + "=" + caption + "\r\n";
        file += "s comboList" + std::to_string(i) + "=\r\n";
    };
    for (int b = 0x20; b <= 0xFF; ++b) place(b - 0x20, "[" + escaped(static_cast<unsigned char>(b)) + "]");
    place(224, "[]");
    putText(root + "bytes.txt", file);
    show("bytes", 900, 600);
    ASSERT_EQ(data.getNrControls(), 225);

    ui::Bitmap picture = ui::renderWindow(page);
    ui::saveWindowPng(page, files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/caption_bytes.png"));
    auto* reference = dynamic_cast<ui::Static*>(page.findDescendant(33000 + 224));
    ASSERT_NE(reference, nullptr);
    ui::Bitmap empty = crop(picture, rectOnPage(*reference));
    // Which byte drew each picture: distinct characters draw distinct
    // glyphs, so a byte the renderer took for something else (a replacement
    // glyph for all of them) shows up as a repeat. The no-break space is the
    // one character that looks like another (the space).
    std::map<std::vector<uint32_t>, int> drawnBy;
    for (int b = 0x20; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        auto* label = dynamic_cast<ui::Static*>(page.findDescendant(33000 + b - 0x20));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), std::string("[") + char(b) + "]");
        ui::Bitmap shown = crop(picture, rectOnPage(*label));
        ASSERT_EQ(shown.size(), empty.size());
        if (b == 0xAD) continue;
        EXPECT_NE(shown.pixels(), empty.pixels()) << "a glyph is drawn for the byte";
        auto [at, fresh] = drawnBy.emplace(shown.pixels(), b);
        if (!fresh) {
            EXPECT_TRUE(at->second == 0x20 && b == 0xA0) << "byte " << b << " looks like byte " << at->second;
        }
    }

    data.writeToFile(root + "back.txt");
    const std::string back = slurp(root + "back.txt");
    for (int b = 0x20; b <= 0xFF; ++b) {
        std::string line = "s contents" + std::to_string(b - 0x20) + "=[" + escaped(static_cast<unsigned char>(b)) + "]\r\n";
        EXPECT_NE(back.find(line), std::string::npos) << "byte " << b << " comes back as it was";
    }
}

// The ink of `picture` inside `r` as a black-and-white map cut to its
// bounding box: a pixel is ink when it is darker than mid-grey.
std::vector<std::string> inkOf(const ui::Bitmap& picture, const ui::Rect& r) {
    std::vector<std::string> rows;
    int top = r.bottom, bottom = r.top, left = r.right, right = r.left;
    auto ink = [&](int x, int y) {
        ui::Color c = picture.pixel(x, y);
        return c.r + c.g + c.b < 3 * 128;
    };
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (ink(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    for (int y = top; y < bottom; ++y) {
        std::string row;
        for (int x = left; x < right; ++x) row += ink(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// "L\xE4nge" from a hand-written template reads as the same word drawn by the
// renderer straight from its UTF-8 "L\xC3\xA4nge": the same ink, pixel for pixel.
TEST_F(CaptionText, AHandWrittenCaptionWithAnUmlautReadsAsTheWordItIs) {
    putText(root + "laenge.txt",
            "KRYPROPS 1\r\ni nrOfControls=1\r\ni type0=0\r\nd topLeftX0=0.1\r\nd topLeftY0=0.1\r\n"
            "d bottomRightX0=0.6\r\nd bottomRightY0=0.3\r\ns contents0=L\xE4nge\r\ns comboList0=\r\n");
    show("laenge", 300, 100);
    auto* label = dynamic_cast<ui::Static*>(page.findDescendant(33000));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "L\xE4nge");
    ui::Bitmap picture = ui::renderWindow(page);
    ui::saveWindowPng(page, files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/caption_laenge.png"));
    const ui::Rect at = rectOnPage(*label);
    std::vector<std::string> shown = inkOf(picture, at);
    const ui::Color face = picture.pixel(at.left, at.top);

    // The same word drawn with pango from UTF-8, with the window layer's
    // font settings (96 dpi, no hinting, grey smoothing).
    const ui::Font font = label->font();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 60);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, face.r / 255.0, face.g / 255.0, face.b / 255.0);
    cairo_paint(cr);
    PangoFontMap* map = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 96.0);
    PangoContext* context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    pango_context_set_round_glyph_positions(context, FALSE);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, ui::substituteFace(font.face).c_str());
    pango_font_description_set_absolute_size(desc, std::abs(font.height) * double(PANGO_SCALE));
    pango_font_description_set_weight(desc, PangoWeight(font.weight));
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, "L\xC3\xA4nge", -1);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 10, 10);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    ui::Bitmap expected(200, 60, face);
    const unsigned char* bytes = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            uint32_t p = *reinterpret_cast<const uint32_t*>(bytes + y * stride + x * 4);
            expected.setPixel(x, y, ui::Color::fromRgb(p & 0xFFFFFF));
        }
    pango_font_description_free(desc);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
    cairo_font_options_destroy(options);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    std::vector<std::string> reference = inkOf(expected, {0, 0, 200, 60});
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(shown, reference) << "the caption's ink is the word's ink";
}

}  // namespace
