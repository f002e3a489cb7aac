// Painting: a window tree rendered into a picture and a PNG file, looks
// that can be replaced per class, and drawing with a mask.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/files.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"
#include "tests/support/temp_drive.h"

namespace {

using ui::testing::Driver;

TEST(UiPaint, DialogRendersToAPngThatReadsBack) {
    Driver driver;
    ui::Dialog d(600);
    ASSERT_TRUE(d.createModeless());
    const std::filesystem::path folder = test_support::makeTempFolder("ui_paint");
    ASSERT_FALSE(folder.empty());
    std::string path = files::toSystem((folder / "pictures.png").string());
    ASSERT_TRUE(ui::saveWindowPng(d, path));
    std::ifstream in(folder / "pictures.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    ui::Bitmap image;
    ASSERT_TRUE(ui::decodePng(png, image));
    EXPECT_EQ(image.size(), d.rect().size());

    // The picture static shows bitmap 11 (the four-colour 6x4 picture) at
    // its place in the client area.
    ui::Point origin = d.clientToScreen(d.item(601)->rect().topLeft());
    ui::Point at{origin.x - d.rect().left, origin.y - d.rect().top};
    ui::Bitmap picture;
    ASSERT_TRUE(ui::loadBitmapResource(11, picture));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            EXPECT_EQ(image.pixel(at.x + x, at.y + y), picture.pixel(x, y)) << x << "," << y;

    // The icon button: its blue middle is drawn, its magenta border is not.
    ui::Window* button = d.item(602);
    ui::Point b = d.clientToScreen(button->rect().center());
    ui::Point centre{b.x - d.rect().left, b.y - d.rect().top};
    ui::Color magenta = ui::Color::fromRgb(0xFF00FF);
    bool blue = false;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            EXPECT_NE(image.pixel(centre.x + dx, centre.y + dy), magenta);
            blue = blue || image.pixel(centre.x + dx, centre.y + dy) == ui::Color::fromRgb(0x0000FF);
        }
    EXPECT_TRUE(blue);

    // The title bar carries the highlight colour.
    EXPECT_EQ(image.pixel(10, 5), ui::systemColor(ui::SystemColor::highlight));
}

// A look module replaces one class's routine; behaviour stays the same.
void paintEditRed(ui::DeviceContext& dc, const ui::Window& w) { dc.fillRect(w.clientRect(), ui::Color::fromRgb(0xFF0000)); }

TEST(UiPaint, ALookReplacesOneClassRoutine) {
    Driver driver;
    ui::Dialog d(600);
    ASSERT_TRUE(d.createModeless());
    ui::PaintRoutine plain = ui::paintRoutine("Edit");
    ui::setPaintRoutine("Edit", &paintEditRed);
    ui::Bitmap image = ui::renderWindow(d);
    ui::setPaintRoutine("Edit", plain);
    ui::Rect edit = d.item(603)->windowRect().offset(-d.rect().left, -d.rect().top);
    EXPECT_EQ(image.pixel(edit.center().x, edit.center().y), ui::Color::fromRgb(0xFF0000));
    ui::Bitmap again = ui::renderWindow(d);
    EXPECT_NE(again.pixel(edit.center().x, edit.center().y), ui::Color::fromRgb(0xFF0000));
    EXPECT_EQ(ui::paintRoutine("NoSuchClass"), ui::paintRoutine("AnotherUnknown")) << "unknown classes paint plainly";
}

TEST(UiPaint, EveryStandardControlPaintsWithoutError) {
    Driver driver;
    for (int id : {100, 200, 300, 410, 500, 600}) {
        SCOPED_TRACE(id);
        ui::Dialog d(id);
        ASSERT_TRUE(d.createModeless());
        ui::Bitmap image = ui::renderWindow(d);
        EXPECT_EQ(image.size(), d.rect().size());
        // Something other than the background colour was drawn.
        int other = 0;
        for (uint32_t p : image.pixels()) other += (p != ui::systemColor(ui::SystemColor::buttonFace).argb());
        EXPECT_GT(other, 0);
    }
}

TEST(UiPaint, DrawingWithAMaskLeavesTransparentPixelsAlone) {
    ui::DeviceContext dc({4, 1});
    dc.fillRect({0, 0, 4, 1}, ui::Color::fromRgb(0x00FF00));
    ui::Bitmap b(4, 1, ui::Color::fromRgb(0xFF00FF));
    b.setPixel(1, 0, ui::Color::fromRgb(0x0000FF));
    ui::Mask m = ui::makeMask(b, ui::Color::fromRgb(0xFF00FF));
    dc.drawBitmap(b, {0, 0}, &m);
    ui::Bitmap out = dc.toBitmap();
    EXPECT_EQ(out.pixel(0, 0), ui::Color::fromRgb(0x00FF00));
    EXPECT_EQ(out.pixel(1, 0), ui::Color::fromRgb(0x0000FF));
    EXPECT_EQ(out.pixel(2, 0), ui::Color::fromRgb(0x00FF00));
}

}  // namespace
