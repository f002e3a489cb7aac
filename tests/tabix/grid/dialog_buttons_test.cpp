// setIconButton and setBitmapButton on the push buttons of a real dialog,
// with the icon from the resources and bitmap files in a temporary folder.
#include "tabix/grid/dialog_buttons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "keldra/kry_settings.h"
#include "keldra/widgets/button_st.h"
#include "platform/files/files.h"
#include "ui/paint.h"
#include "ui/testing/driver.h"

namespace {

using ui::testing::Driver;

class DialogButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.createModeless()); }
    void TearDown() override { ui::desktop().reset(); }
    ui::Button* button(int id) { return Driver::findAs<ui::Button>(dialog, id); }
    Driver driver;
    ui::Dialog dialog{7200};
};

TEST_F(DialogButtonsTest, IconButtonWithAndWithoutTooltip) {
    // The tooltip is set only for a non-empty text; the icon and the normal
    // (not flat) look either way.
    struct Case {
        const char* tooltip;
        bool expectTooltip;
    };
    const Case cases[] = {{"Add a row", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tooltip \"") + c.tooltip + "\"");
        CButtonST st;
        ASSERT_TRUE(setIconButton(&dialog, &st, 7201, 7001, c.tooltip));
        EXPECT_EQ(st.button(), button(7201));
        EXPECT_EQ(st.hasTooltip(), c.expectTooltip);
        EXPECT_EQ(st.tooltipText(), c.tooltip);
        EXPECT_FALSE(st.isFlat());
        EXPECT_FALSE(button(7201)->hasStyle(ui::style::button::flat));
        EXPECT_FALSE(st.drawsFlatFocus());
        EXPECT_EQ(st.iconId(), 7001);
        ASSERT_FALSE(button(7201)->icon().isNull());
        // The icon's magenta ground is transparent, its blue square is not.
        EXPECT_FALSE(button(7201)->icon().mask.isOpaque(0, 0));
        EXPECT_TRUE(button(7201)->icon().mask.isOpaque(3, 3));
    }
}

TEST_F(DialogButtonsTest, NullButtonOrDialogAttachesNothing) {
    CButtonST st;
    EXPECT_FALSE(setIconButton(&dialog, nullptr, 7201, 7001, "Add"));
    EXPECT_FALSE(setIconButton(nullptr, &st, 7201, 7001, "Add"));
    EXPECT_FALSE(st.isAttached());
    EXPECT_TRUE(button(7201)->icon().isNull());
    EXPECT_FALSE(button(7201)->hasStyle(ui::style::button::icon));
}

TEST_F(DialogButtonsTest, IconButtonStillClicksThrough) {
    // The button stays a push button that tells the dialog it was clicked.
    struct Watch : ui::Dialog {
        Watch() : ui::Dialog(7200) {}
        int clicks = 0;
        void onCommand(int id, int code, ui::Window* s) override {
            if (id == 7201 && code == ui::notify::buttonClicked) ++clicks;
            ui::Dialog::onCommand(id, code, s);
        }
    } watch;
    ASSERT_TRUE(watch.createModeless());
    CButtonST st;
    ASSERT_TRUE(setIconButton(&watch, &st, 7201, 7001, "Add"));
    ASSERT_TRUE(driver.click(watch, 7201));
    EXPECT_EQ(watch.clicks, 1);
}

class BitmapButtonTest : public DialogButtonsTest {
protected:
    void SetUp() override {
        DialogButtonsTest::SetUp();
        std::string templ = (std::filesystem::temp_directory_path() / "grid_buttons_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        std::filesystem::create_directories(root + "/icons");
        std::ofstream(root + "/kryv6.cfg") << "krydir=" << root << "\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        // White at (0,0), light grey at (1,0), red elsewhere.
        ui::Bitmap pic(4, 2, ui::Color::fromRgb(0xFF0000));
        pic.setPixel(0, 0, ui::Color::fromRgb(0xFFFFFF));
        pic.setPixel(1, 0, ui::Color::fromRgb(0xC0C0C0));
        ASSERT_TRUE(ui::saveBitmapFile(pic, files::toSystem(root + "/icons/pic.bmp")));
        ASSERT_TRUE(ui::saveBitmapFile(pic, files::toSystem(root + "/elsewhere.bmp")));
    }
    void TearDown() override {
        gSettings.setConfigPath("");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        DialogButtonsTest::TearDown();
    }
    std::string root;
};

TEST_F(BitmapButtonTest, TransparentColourFolderAndDisabledState) {
    // In the icons folder or by full path, white or light grey left out.
    struct Case {
        bool inIconsFolder;
        bool whiteIsTransparent;
        bool whiteOpaque;
        bool greyOpaque;
    };
    const Case cases[] = {
        {true, true, false, true},
        {true, false, true, false},
        {false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inIconsFolder ? "icons folder" : "full path") +
                     (c.whiteIsTransparent ? ", white" : ", grey"));
        CButtonST st;
        Kry_String name = c.inIconsFolder ? Kry_String("pic.bmp") : Kry_String(files::toSystem(root + "/elsewhere.bmp"));
        setBitmapButton(&dialog, &st, 7202, name, c.inIconsFolder, c.whiteIsTransparent, true);
        ui::Button* b = button(7202);
        ASSERT_EQ(b->bitmap().width(), 4);
        EXPECT_EQ(b->bitmapMask().isOpaque(0, 0), c.whiteOpaque);
        EXPECT_EQ(b->bitmapMask().isOpaque(1, 0), c.greyOpaque);
        EXPECT_TRUE(b->bitmapMask().isOpaque(2, 1));
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(st.drawsBorder());
        EXPECT_TRUE(st.drawsColoredDisabled());
        // Drawn without a border, and the disabled picture in its colours.
        ui::Bitmap shot = ui::renderWindow(*b);
        EXPECT_EQ(shot.pixel(0, 0), ui::systemColor(ui::SystemColor::buttonFace));
        ui::Point at{(b->clientRect().width() - 4) / 2, (b->clientRect().height() - 2) / 2};
        EXPECT_EQ(shot.pixel(at.x + 3, at.y + 1), ui::Color::fromRgb(0xFF0000));
        b->setEnabled(true);
        b->setBitmap({}, {});
    }
}

TEST_F(BitmapButtonTest, WithoutAttachOnlyAnAttachedButtonChanges) {
    // attach false works on the button the object already has: a fresh
    // object changes no window; a missing file leaves the picture empty
    // but still disables the button.
    CButtonST fresh;
    setBitmapButton(&dialog, &fresh, 7202, "pic.bmp", true, true, false);
    EXPECT_TRUE(button(7202)->bitmap().isNull());
    EXPECT_TRUE(button(7202)->isEnabled());

    CButtonST st;
    ASSERT_TRUE(st.attach(&dialog, 7202));
    setBitmapButton(&dialog, &st, 0, "missing.bmp", true, true, false);
    EXPECT_TRUE(button(7202)->bitmap().isNull());
    EXPECT_FALSE(button(7202)->isEnabled());
    setBitmapButton(nullptr, &st, 7202, "pic.bmp", true, true, true);
    EXPECT_TRUE(button(7202)->bitmap().isNull()) << "a null dialog does nothing";
}

}  // namespace
