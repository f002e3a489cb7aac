#include "launcher/splash_dialog.h"

#include "launcher/operations.h"
#include "os/process.h"
#include "platform/files/files.h"

#include "ui/bitmap.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"
#include "ui/paint.h"
#include "ui/resources.h"

#include <algorithm>
#include <cmath>
#include <memory>

void uiRegisterResources_launcher();

namespace launcher {

namespace {

// A static text drawn with a transparent background in the labels' colour,
// so that the text stands directly on the picture behind it.
class SplashLabel : public ui::Static {
protected:
    bool onEraseBackground(ui::DeviceContext&) override { return true; }
    void onPaint(ui::DeviceContext& dc) override {
        const uint64_t kind = style() & ui::style::stat::kindMask;
        const ui::TextAlign align = kind == ui::style::stat::center ? ui::TextAlign::center
                                    : kind == ui::style::stat::right ? ui::TextAlign::right
                                                                     : ui::TextAlign::left;
        dc.drawText(clientRect(), text(), font(), ui::Color::fromRgb(kLabelColorRgb), align);
    }
};

// The picture resized to `size` by bilinear filtering.
ui::Bitmap scaled(const ui::Bitmap& source, ui::Size size) {
    if (source.isNull() || size.width <= 0 || size.height <= 0 || source.size() == size) return source;
    ui::Bitmap out(size.width, size.height);
    const double sx = double(source.width()) / size.width, sy = double(source.height()) / size.height;
    for (int y = 0; y < size.height; ++y) {
        const double fy = std::max(0.0, (y + 0.5) * sy - 0.5);
        const int y0 = std::min(int(fy), source.height() - 1), y1 = std::min(y0 + 1, source.height() - 1);
        const double ty = fy - y0;
        for (int x = 0; x < size.width; ++x) {
            const double fx = std::max(0.0, (x + 0.5) * sx - 0.5);
            const int x0 = std::min(int(fx), source.width() - 1), x1 = std::min(x0 + 1, source.width() - 1);
            const double tx = fx - x0;
            auto channel = [&](auto get) {
                const double top = get(source.pixel(x0, y0)) * (1 - tx) + get(source.pixel(x1, y0)) * tx;
                const double bottom = get(source.pixel(x0, y1)) * (1 - tx) + get(source.pixel(x1, y1)) * tx;
                return uint8_t(std::lround(top * (1 - ty) + bottom * ty));
            };
            out.setPixel(x, y, ui::Color{channel([](ui::Color c) { return c.r; }), channel([](ui::Color c) { return c.g; }),
                                         channel([](ui::Color c) { return c.b; }), 255});
        }
    }
    return out;
}

}  // namespace

void RegisterSplashResources() {
    static const bool registered = [] {
        ui::registerWindowClass("SplashLabel", [] { return std::make_unique<SplashLabel>(); });
        uiRegisterResources_launcher();
        return true;
    }();
    (void)registered;
}

SplashDialog::SplashDialog(uint64_t splashMilliseconds, std::string launcherFolder)
    : ui::Dialog(kSplashDialogId), splashMilliseconds_(splashMilliseconds), launcherFolder_(std::move(launcherFolder)) {}

SplashDialog::~SplashDialog() = default;

bool SplashDialog::onInitDialog() {
    setTimer(kSplashTimerId, splashMilliseconds_);

    // The layout in dialog units was made for a narrower face than the one
    // that stands in for it here, so the picture control can be wider than
    // the bitmap; the bitmap is fitted to the control so that the labels
    // keep their places on it.
    ui::Bitmap picture;
    if (auto* control = itemAs<ui::Static>(kPictureId); control && ui::loadBitmapResource(kSplashBitmapId, picture))
        control->setBitmap(scaled(picture, control->rect().size()));

    // "Verdana" where it is installed; the window layer draws the face with
    // its fallback otherwise, with the same sizes.
    versionFont_ = ui::Font::fromPoints("Verdana", 15, 700);
    noticeFont_ = ui::Font::fromPoints("Verdana", 9, 400);
    for (int id : {kVersionLabelId, kNoticeLabelId, kSecondNoticeLabelId}) {
        ui::Window* label = item(id);
        if (!label) continue;
        label->setFont(id == kVersionLabelId ? versionFont_ : noticeFont_);
        // The labels are painted after the picture they stand on.
        label->bringToTop();
    }

    if (launcherFolder_.empty()) GetLauncherFolder(launcherFolder_);
    RunStartup(*this, launcherFolder_);
    return true;
}

void SplashDialog::onTimer(int) { onOK(); }

bool SplashDialog::onEraseBackground(ui::DeviceContext& dc) {
    dc.fillRect(clientRect(), ui::Color::fromRgb(kBackgroundColorRgb));
    return true;
}

void SplashDialog::showExclamation(const std::string& text, const std::string& caption) {
    ui::messageBox(this, text, caption, ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
}

void SplashDialog::openProgram(const std::string& executable, const std::string& parameters) {
    // A failed start is not reported: the user sees the host or the
    // settings program come up, or nothing.
    os::startDetached(files::toNative(executable), parameters);
}

void SplashDialog::setLabelText(int id, const std::string& text) { setItemText(id, text); }

}  // namespace launcher
