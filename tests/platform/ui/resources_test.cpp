// Resource scripts: what the parser accepts and refuses, dialog units
// converted with the template's font, and the search order with scopes.
#include <gtest/gtest.h>

#include "ui/resources.h"
#include "ui/testing/driver.h"

namespace {

TEST(UiResourceScript, ParsesDialogsControlsAndImages) {
    // Each literal is one script line, ended by its own \n, and errors and controls carry these
    // line numbers, so adding a line here changes the line checked below.
    const char* script =
        "# comment\n"
        "DIALOG 8069 0 0 186 60   // trailing comment\n"
        "CAPTION \"Say \\\"hi\\\"\"\n"
        "FONT 9 \"Tahoma\" bold\n"
        "STYLE caption sysmenu\n"
        "BEGIN\n"
        "  CONTROL 8600 static \"Label:\" 7 7 100 8 right\n"
        "  CONTROL 8003 Edit \"\" 7 20 172 12 tabstop autohscroll readonly\n"
        "  CONTROL 1 Button \"OK\" 40 40 50 14 defpushbutton group tabstop\n"
        "  CONTROL -1 fpGrid \"\" 0 0 10 10 hidden 0x30\n"
        "END\n"
        "ICON 217 \"icons/select.bmp\" TRANSPARENT 0xC0C0C0\n"
        "BITMAP 300 \"check.bmp\"\n";
    ui::ResourceScript out;
    std::string error;
    // On failure the parser's own message is printed, which names the line it stopped at.
    ASSERT_TRUE(ui::parseResourceScript(script, out, &error)) << error;
    ASSERT_EQ(out.dialogs.size(), 1u);
    const ui::DialogTemplate& d = out.dialogs[0];
    EXPECT_EQ(d.id, 8069);
    // The script holds a backslash before each inner quote, and the C++ literal escapes both
    // again. The parser takes the backslashes away.
    EXPECT_EQ(d.caption, "Say \"hi\"");
    EXPECT_EQ(d.fontFace, "Tahoma");
    EXPECT_EQ(d.fontPoints, 9);
    // The word bold becomes the usual weight number, 700.
    EXPECT_EQ(d.fontWeight, 700);
    EXPECT_TRUE(d.style & ui::style::caption);
    EXPECT_EQ(d.rect, ui::Rect::fromSize(0, 0, 186, 60));
    ASSERT_EQ(d.controls.size(), 4u);
    EXPECT_EQ(d.controls[0].className, "Static") << "standard class names in any case";
    // The kind is a number stored in a group of bits, not a single flag, so it has to be masked
    // out before it is compared.
    EXPECT_EQ(d.controls[0].style & ui::style::stat::kindMask, ui::style::stat::right);
    // visible is not written in the script: a control has it unless it says hidden.
    EXPECT_EQ(d.controls[1].style & (ui::style::tabStop | ui::style::edit::readOnly | ui::style::visible),
              ui::style::tabStop | ui::style::edit::readOnly | ui::style::visible);
    EXPECT_EQ(d.controls[2].style & ui::style::button::kindMask, ui::style::button::defPushButton);
    EXPECT_TRUE(d.controls[2].style & ui::style::group);
    EXPECT_EQ(d.controls[3].className, "fpGrid") << "other classes keep their spelling";
    EXPECT_EQ(d.controls[3].id, -1);
    // Compared whole, without a mask, to show that no default such as visible is left beside the
    // bare number.
    EXPECT_EQ(d.controls[3].style, 0x30u) << "hidden, and the bare number in the class bits";
    EXPECT_EQ(d.controls[2].line, 9);
    ASSERT_EQ(out.images.size(), 2u);
    EXPECT_EQ(out.images[0].kind, ui::ImageKind::icon);
    EXPECT_EQ(out.images[0].file, "icons/select.bmp");
    EXPECT_TRUE(out.images[0].hasTransparent);
    EXPECT_EQ(out.images[0].transparent, ui::Color::fromRgb(0xC0C0C0));
    EXPECT_EQ(out.images[1].kind, ui::ImageKind::bitmap);
}

// Bad scripts are refused with the line and the reason.
struct BadScript {
    const char* what;
    const char* script;
    // Compared as the beginning of the message, so the parser may add more text after it.
    const char* error;
};

const BadScript kBadScripts[] = {
    {"an unknown keyword", "MENU 5\n", "line 1: unknown keyword menu"},
    {"a control outside a dialog", "CONTROL 1 Button \"\" 0 0 1 1\n", "line 1: unknown keyword control"},
    {"text without its quote", "DIALOG 1 0 0 5 5\nCAPTION \"open\n", "line 2: text without closing quote"},
    {"a dialog without END", "DIALOG 1 0 0 5 5\nBEGIN\n", "line 3: DIALOG 1 has no END"},
    {"a dialog without BEGIN", "DIALOG 1 0 0 5 5\nDIALOG 2 0 0 5 5\n", "line 2: DIALOG 1 has no BEGIN"},
    {"an id out of range", "DIALOG 70000 0 0 5 5\n", "line 1: dialog id 70000 out of range 0 to 65535"},
    {"a negative size", "DIALOG 1 0 0 -5 5\n", "line 1: width -5 out of range 0 to 32767"},
    {"a huge number", "DIALOG 99999999999 0 0 5 5\n", "line 1: number too large \"99999999999\""},
    {"a style of another class", "DIALOG 1 0 0 5 5\nBEGIN\nCONTROL 2 Edit \"\" 0 0 5 5 groupbox\nEND\n",
     "line 3: unknown style \"groupbox\" for class Edit"},
    {"a dialog defined twice", "DIALOG 1 0 0 5 5\nBEGIN\nEND\nDIALOG 1 0 0 5 5\n", "line 4: dialog 1 defined twice"},
    {"TRANSPARENT on a bitmap", "BITMAP 3 \"a.bmp\" TRANSPARENT 0xFF\n", "line 1: only ICON takes TRANSPARENT"},
    {"a bad escape", "DIALOG 1 0 0 5 5\nCAPTION \"a\\q\"\n", "line 2: unknown escape \\q"},
    {"a NUL byte", "DIALOG 1 0 0 5 5\n\0", "line 2: NUL byte in the script"},
};

TEST(UiResourceScript, RefusesBadScriptsWithLineAndReason) {
    for (const BadScript& b : kBadScripts) {
        SCOPED_TRACE(b.what);
        // Built from a C string, so it stops at the first NUL, and the NUL written in the last row
        // is not copied. It is put back by hand below for that row.
        std::string text = b.script;
        if (std::string(b.what) == "a NUL byte") text.push_back('\0');
        ui::ResourceScript out;
        std::string error;
        EXPECT_FALSE(ui::parseResourceScript(text, out, &error));
        EXPECT_EQ(error.substr(0, std::string(b.error).size()), b.error) << error;
        // A refused script yields nothing, not even the dialogs read before the mistake: in the
        // row with a dialog defined twice, the first one is complete and still must not appear.
        EXPECT_TRUE(out.dialogs.empty());
    }
}

TEST(UiResourceScript, DialogUnitsUseTheTemplateFont) {
    ui::testing::Driver driver;
    ui::Dialog d(100);
    ASSERT_TRUE(d.createModeless());
    // Base units are measured from the font: a horizontal dialog unit is a quarter of the width, a
    // vertical one an eighth of the height.
    ui::Size base = ui::dialogBaseUnits(ui::Font::fromPoints("MS Sans Serif", 8));
    EXPECT_EQ(d.baseUnits(), base);
    // Ranges and not exact values, as the measured size depends on the face the text is drawn
    // with.
    EXPECT_GE(base.width, 5);
    EXPECT_LE(base.width, 8);
    EXPECT_GE(base.height, 11);
    EXPECT_LE(base.height, 16);
    // Edit 1002 sits at (50, 20) and is 100 x 12 dialog units.
    ui::Rect expected{(50 * base.width + 2) / 4, (20 * base.height + 4) / 8, (150 * base.width + 2) / 4,
                      (32 * base.height + 4) / 8};
    // Each edge is converted by itself and rounded to the nearest pixel, the 2 and the 4 being
    // half the divisors. The right edge comes from 50 + 100 = 150 and the bottom from 20 + 12 =
    // 32. With a base of 6 by 13 the result is 75, 33, 225, 52; the top is 260 / 8 = 32.5, rounded
    // up.
    EXPECT_EQ(d.item(1002)->rect(), expected);
    // The same template with a bigger font gives bigger pixels.
    ui::Size big = ui::dialogBaseUnits(ui::Font::fromPoints("MS Sans Serif", 12));
    EXPECT_GT(big.width, base.width);
    EXPECT_GT(big.height, base.height);
    EXPECT_EQ(ui::dialogBaseUnits(ui::Font::fromPoints("Arial", 8)), base) << "both are drawn with one face";
}

TEST(UiResources, SearchOrderWithAndWithoutScopes) {
    std::string error;
    // This module defines dialog 100 as well, as uitest does, so the caption tells which module
    // answered. Dialog 7001 exists in this one alone.
    ASSERT_TRUE(ui::registerResourceModule("uiother",
                                           "DIALOG 100 0 0 50 20\nCAPTION \"Other focus\"\nBEGIN\nEND\n"
                                           "DIALOG 7001 0 0 50 20\nCAPTION \"Only other\"\nBEGIN\nEND\n",
                                           {}, &error))
        << error;
    // The order of this list is the order of search, so uitest wins where both have the number.
    ui::setApplicationModules({"uitest", "uiother"});
    std::string from;
    // Without a scope the application's own order decides.
    ASSERT_NE(ui::findDialogTemplate(100, &from), nullptr);
    EXPECT_EQ(from, "uitest");
    ASSERT_NE(ui::findDialogTemplate(7001, &from), nullptr);
    EXPECT_EQ(from, "uiother") << "later modules answer what earlier ones lack";
    {
        // The scope lasts as long as this object. It moves its module to the front for that time
        // and leaves the rest of the order behind it.
        ui::ResourceScope scope("uiother");
        // The module moves and is not listed twice, although it is also in the application's list.
        EXPECT_EQ(ui::resourceSearchOrder(), (std::vector<std::string>{"uiother", "uitest"}));
        EXPECT_EQ(ui::findDialogTemplate(100, &from)->caption, "Other focus");
        EXPECT_EQ(from, "uiother");
        {
            ui::ResourceScope inner("uitest");
            EXPECT_EQ(ui::findDialogTemplate(100)->caption, "Focus") << "the innermost scope first";
        }
        // The inner scope has ended and the outer one is in force again, so scopes must end in the
        // reverse order of their start, as block-local objects do.
        EXPECT_EQ(ui::findDialogTemplate(100)->caption, "Other focus");
    }
    EXPECT_EQ(ui::findDialogTemplate(100)->caption, "Focus");
    // A number that no module has gives a null pointer, not an error.
    EXPECT_EQ(ui::findDialogTemplate(4242), nullptr);
    // The list belongs to the whole process and would otherwise still be set when the next test
    // runs.
    ui::setApplicationModules({});
}

TEST(UiResources, AModuleMustCarryTheFilesItsScriptNames) {
    std::string error;
    // The empty braces are the module's files. The script itself is correct, but the image it
    // names has no data to go with it.
    EXPECT_FALSE(ui::registerResourceModule("uibroken", "BITMAP 5 \"gone.bmp\"\n", {}, &error));
    EXPECT_EQ(error, "file \"gone.bmp\" of image 5 is missing");
    // Registration is all or nothing: the name must not be found after a failure.
    EXPECT_EQ(ui::findResourceModule("uibroken"), nullptr);
}

// A control class registered by another layer, as the grid registers its own.
struct Gauge : ui::Window {
    Gauge() : ui::Window("UiTestGauge") {}
    // Answers one code with a value no default would give, and everything else with 0, without
    // passing anything on to the base class.
    int64_t onMessage(const ui::Message& m) override { return m.code == 0x517 ? 99 : 0; }
};

TEST(UiResources, TemplatesCreateRegisteredClassesAndRefuseUnknownOnes) {
    std::string error;
    // Registration succeeds though neither class is known yet: class names are looked up when a
    // dialog is created, not when its script is read.
    ASSERT_TRUE(ui::registerResourceModule("uiclasses",
                                           "DIALOG 7100 0 0 80 40\nBEGIN\n"
                                           "CONTROL 5 UiTestGauge \"\" 2 2 40 10 tabstop 0x7\nEND\n"
                                           "DIALOG 7101 0 0 80 40\nBEGIN\n"
                                           "CONTROL 6 NoSuchClass \"\" 2 2 40 10\nEND\n",
                                           {}, &error))
        << error;
    // The factory is called for each control of this class and hands over ownership of a new
    // window.
    ASSERT_TRUE(ui::registerWindowClass("UiTestGauge", [] { return std::make_unique<Gauge>(); }));
    ui::testing::Driver driver;
    ui::Dialog good(7100);
    ASSERT_TRUE(good.createModeless());
    ui::Window* gauge = good.item(5);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->className(), "UiTestGauge");
    // The low bits belong to the class and arrive as the script wrote them; the mask takes away
    // tabStop and visible.
    EXPECT_EQ(gauge->style() & ui::style::classMask, 0x7u);
    EXPECT_EQ(gauge->send(0x517), 99) << "a private message reaches the custom class";
    ui::Dialog bad(7101);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(bad.createModeless());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "dialog 7101, line 7: no window class \"NoSuchClass\"\n");
    EXPECT_FALSE(bad.isLive());
    ui::Dialog missing(7999);
    ::testing::internal::CaptureStderr();
    // A missing template gives -1 at once, without waiting for an answer. Standard error is
    // captured around each call, so the exact message is checked and stays out of the test output.
    EXPECT_EQ(missing.doModal(), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "dialog template 7999 not found\n");
}

TEST(UiResources, IconsAndBitmapsComeFromTheModule) {
    ui::Icon icon;
    std::string from;
    // The call also tells which module the icon came from, by the same search as for dialogs.
    ASSERT_TRUE(ui::loadIconResource(10, icon, &from));
    EXPECT_EQ(from, "uitest");
    ASSERT_EQ(icon.image.size(), (ui::Size{4, 4}));
    // The magenta border is transparent, the blue middle is drawn.
    EXPECT_FALSE(icon.mask.isOpaque(0, 0));
    EXPECT_FALSE(icon.mask.isOpaque(3, 2));
    EXPECT_TRUE(icon.mask.isOpaque(1, 1));
    EXPECT_EQ(icon.image.pixel(2, 2), ui::Color::fromRgb(0x0000FF));
    ui::Bitmap bitmap;
    ASSERT_TRUE(ui::loadBitmapResource(11, bitmap));
    EXPECT_EQ(bitmap.size(), (ui::Size{6, 4}));
    // Icons and bitmaps are numbered apart, so number 10 is found as an icon above but refused
    // here.
    EXPECT_FALSE(ui::loadBitmapResource(10, bitmap)) << "an icon number is no bitmap";
}

}  // namespace
