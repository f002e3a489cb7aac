// The splash window on the window layer, driven in-process: picture, labels,
// fonts and colours as rendered, the timer, the keys and the message boxes.
#include "launcher/splash_dialog.h"

#include "launcher/launcher_app.h"
#include "launcher/startup.h"
#include "platform/files/files.h"
#include "temp_folder.h"
#include "tests/support/started_programs.h"

#include "ui/controls.h"
#include "ui/paint.h"
#include "ui/resources.h"
#include "ui/testing/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using launcher_test::TempFolder;

// An installation whose host start only writes a file, so that a splash run
// can start it for real.
class SplashInstall {
public:
    explicit SplashInstall(const std::string& config) {
        cad.write("acad.exe", "#!/bin/sh\ntouch \"$0.ran\"\n");
        std::filesystem::permissions(cad.native() / "acad.exe", std::filesystem::perms::owner_all);
        suite.write("kryv6.cfg", replaced(config));
    }
    // A started program finishes before its folder goes.
    ~SplashInstall() { started.waitForAll(); }
    std::string replaced(std::string text) const {
        const std::string token = "${CAD}";
        for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token))
            text.replace(at, token.size(), cad.system());
        return text;
    }
    // First, so that every program the splash starts inherits it.
    test_support::StartedPrograms started;
    TempFolder suite{"splash_suite"};
    TempFolder cad{"splash_cad"};
};

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override { launcher::RegisterSplashResources(); }
    ui::testing::Driver driver;
};

// A labelled pixel check: the rendered window at a point of a control.
ui::Color renderedAt(const ui::Bitmap& shot, const ui::Window& control, ui::Point inControl) {
    return shot.pixel(control.rect().left + inControl.x, control.rect().top + inControl.y);
}

TEST_F(SplashTest, ShowsThePictureAndTheLabelsOnItAndRendersToPng) {
    SplashInstall install("krylib=C:\\lib\\\nacaddir=${CAD}\nworkLanguage=FR\n");
    install.suite.write("KryLoader.arx", "");
    launcher::SplashDialog splash(launcher::kSplashMilliseconds, install.suite.system());
    bool seen = false;
    driver.onDialog(launcher::kSplashDialogId, [&](ui::Window&) {
        seen = true;
        EXPECT_EQ(splash.itemText(launcher::kVersionLabelId), "version 1.1c");
        EXPECT_EQ(splash.itemText(launcher::kNoticeLabelId), launcher::NoticeLabelText(false, "FR"));
        EXPECT_EQ(splash.itemText(launcher::kSecondNoticeLabelId), "please wait ...");

        const ui::Font big = ui::Font::fromPoints("Verdana", 15, 700);
        const ui::Font small = ui::Font::fromPoints("Verdana", 9, 400);
        ASSERT_NE(splash.item(launcher::kVersionLabelId), nullptr);
        EXPECT_EQ(splash.item(launcher::kVersionLabelId)->font(), big);
        EXPECT_EQ(splash.item(launcher::kNoticeLabelId)->font(), small);
        EXPECT_EQ(splash.item(launcher::kSecondNoticeLabelId)->font(), small);

        // The control shows bitmap 129 fitted to its size.
        auto* picture = splash.itemAs<ui::Static>(launcher::kPictureId);
        ASSERT_NE(picture, nullptr);
        const ui::Bitmap& bitmap = picture->bitmap();
        EXPECT_EQ(bitmap.size(), picture->rect().size());
        ui::Bitmap resource;
        ASSERT_TRUE(ui::loadBitmapResource(launcher::kSplashBitmapId, resource));
        EXPECT_EQ(resource.pixel(0, 0), bitmap.pixel(0, 0));

        const std::string png = std::string(ARDOVAN_BINARY_DIR) + "/launcher_splash.png";
        EXPECT_TRUE(ui::saveWindowPng(splash, files::toSystem(png)));
        const ui::Bitmap shot = ui::renderWindow(splash);

        // The picture shows where no label stands.
        EXPECT_EQ(renderedAt(shot, *picture, {20, 20}), bitmap.pixel(20, 20));
        // A label's background is the picture itself: its left end, where
        // the centred text does not reach, shows the picture's pixels.
        const ui::Window& notice = *splash.item(launcher::kNoticeLabelId);
        const ui::Point inNotice{2, notice.rect().height() / 2};
        EXPECT_EQ(renderedAt(shot, notice, inNotice),
                  bitmap.pixel(notice.rect().left + inNotice.x - picture->rect().left,
                               notice.rect().top + inNotice.y - picture->rect().top));
        // The version text is drawn in the labels' colour.
        const ui::Window& version = *splash.item(launcher::kVersionLabelId);
        int labelPixels = 0;
        for (int y = version.rect().top; y < version.rect().bottom; ++y)
            for (int x = version.rect().left; x < version.rect().right; ++x)
                if (shot.pixel(x, y).rgb() == launcher::kLabelColorRgb) ++labelPixels;
        EXPECT_GT(labelPixels, 20) << "no text in RGB(0, 50, 127) on label 1013";

        // Timer 1 ends the splash after exactly ten seconds.
        driver.advanceClock(launcher::kSplashMilliseconds - 1);
        EXPECT_FALSE(splash.hasEnded());
        driver.advanceClock(1);
        EXPECT_TRUE(splash.hasEnded());
    });
    EXPECT_EQ(splash.doModal(), ui::id::ok);
    EXPECT_TRUE(seen);
}

// Bitmap 129 as the module holds it: a 530 x 348 bitmap file of 24 bits per
// pixel, with the light sky where the version label stands and the dark
// steel of the frame on the left.
TEST_F(SplashTest, PictureIsA24BitBitmapOf530By348) {
    const ui::ResourceModule* module = ui::findResourceModule("launcher");
    ASSERT_NE(module, nullptr);
    const ui::ImageResource* image = module->findImage(launcher::kSplashBitmapId, ui::ImageKind::bitmap);
    ASSERT_NE(image, nullptr);
    const std::string* bytes = module->fileBytes(image->file);
    ASSERT_NE(bytes, nullptr);
    ASSERT_GT(bytes->size(), 54u);
    auto number = [&](std::size_t at, int size) {
        uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i) v = v << 8 | uint8_t((*bytes)[at + i]);
        return v;
    };
    EXPECT_EQ(bytes->substr(0, 2), "BM");
    EXPECT_EQ(number(18, 4), 530u);
    EXPECT_EQ(number(22, 4), 348u);
    EXPECT_EQ(number(28, 2), 24u);
    ui::Bitmap bitmap;
    ASSERT_TRUE(ui::readBitmap(*bytes, bitmap));
    const ui::Color sky = bitmap.pixel(450, 60), steel = bitmap.pixel(40, 200);
    EXPECT_GT(sky.r + sky.g + sky.b, 600) << "the version label needs a light background";
    EXPECT_LT(steel.r + steel.g + steel.b, 300);
}

TEST_F(SplashTest, OkAndCancelKeysEndItEarly) {
    const struct {
        ui::Key key;
        int result;
    } cases[] = {{ui::Key::enter, ui::id::ok}, {ui::Key::escape, ui::id::cancel}};
    for (const auto& c : cases) {
        SplashInstall install("krylib=C:\\lib\\\nacaddir=${CAD}\n");
        install.suite.write("KryLoader.arx", "");
        launcher::SplashDialog splash(launcher::kSplashMilliseconds, install.suite.system());
        driver.onDialog(launcher::kSplashDialogId, [&](ui::Window&) {
            driver.advanceClock(100);
            EXPECT_FALSE(splash.hasEnded());
            driver.pressKey(c.key);
            EXPECT_TRUE(splash.hasEnded());
        });
        EXPECT_EQ(splash.doModal(), c.result) << int(c.key);
    }
}

TEST_F(SplashTest, MessageBoxesAreOwnedBySplashWithExclamationAndOk) {
    // No loader file and no kryv6.cfg: both boxes, in this order.
    SplashInstall install("");
    std::filesystem::remove(install.suite.native() / "kryv6.cfg");
    install.suite.write("Morwick.exe", "#!/bin/sh\ntouch \"$0.ran\"\n");
    std::filesystem::permissions(install.suite.native() / "Morwick.exe", std::filesystem::perms::owner_all);
    launcher::SplashDialog splash(launcher::kSplashMilliseconds, install.suite.system());
    std::vector<std::string> captions;
    auto answer = [&](const ui::MessageBoxRequest& request) {
        captions.push_back(request.caption);
        EXPECT_EQ(request.owner, &splash);
        EXPECT_EQ(request.icon, ui::MessageBoxIcon::warning);
        EXPECT_EQ(request.buttons, ui::MessageBoxButtons::ok);
        return ui::id::ok;
    };
    driver.onMessageBox(launcher::kProgramFilesMissingCaption, answer);
    driver.onMessageBox(launcher::kBadSettingsCaption, answer);
    driver.onDialog(launcher::kSplashDialogId, [&](ui::Window&) {
        // The labels keep their template texts when nothing was started.
        EXPECT_EQ(splash.itemText(launcher::kVersionLabelId), "version");
        driver.advanceClock(launcher::kSplashMilliseconds);
    });
    EXPECT_EQ(splash.doModal(), ui::id::ok);
    EXPECT_EQ(captions, (std::vector<std::string>{"Varnhold Startup", "Varnhold Settings"}));
    // Once every program started has ended: the settings program ran, the
    // host did not.
    ASSERT_TRUE(install.started.waitForAll());
    EXPECT_TRUE(std::filesystem::exists(install.suite.native() / "Morwick.exe.ran"));
    EXPECT_FALSE(std::filesystem::exists(install.cad.native() / "acad.exe.ran"));
}

// The program's own splash, without the test setting: timer 1 ends it after
// exactly ten seconds of the desktop's clock, and the program answers 0.
TEST_F(SplashTest, TheProgramsSplashEndsAfterTenSecondsOfTheClock) {
    const char* setting = std::getenv("ARDOVAN_SPLASH_MS");
    const std::string saved = setting ? setting : "";
    ::unsetenv("ARDOVAN_SPLASH_MS");
    // The test's own driver answers the windows, never a display.
    ::setenv("ARDOVAN_HEADLESS", "1", 1);
    EXPECT_EQ(launcher::LauncherApp::splashMilliseconds(), 10000u);
    // The launcher folder is the test program's own: what the start-up says
    // about it is answered, whatever it is.
    driver.onMessageBox(launcher::kProgramFilesMissingCaption, [](const ui::MessageBoxRequest&) { return ui::id::ok; });
    driver.onMessageBox(launcher::kBadSettingsCaption, [](const ui::MessageBoxRequest&) { return ui::id::ok; });
    bool seen = false;
    driver.onDialog(launcher::kSplashDialogId, [&](ui::Window& window) {
        seen = true;
        auto* splash = dynamic_cast<launcher::SplashDialog*>(&window);
        ASSERT_NE(splash, nullptr);
        driver.advanceClock(9999);
        EXPECT_FALSE(splash->hasEnded());
        driver.advanceClock(1);
        EXPECT_TRUE(splash->hasEnded());
    });
    test_support::StartedPrograms started;
    EXPECT_EQ(launcher::LauncherApp().run(), 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(started.waitForAll());
    if (setting) ::setenv("ARDOVAN_SPLASH_MS", saved.c_str(), 1);
}

}  // namespace
