// The splash window: dialog 102 with the picture and three labels. All of
// the launcher's work happens in its initialisation (see startup.h); it then
// stays up until timer 1 fires or the user presses OK or Cancel.
#pragma once

#include "launcher/startup.h"

#include "ui/dialog.h"
#include "ui/font.h"

#include <cstdint>
#include <string>

namespace launcher {

// The labels' colour, painted straight onto the picture.
inline constexpr uint32_t kLabelColorRgb = 0x00327F;  // RGB(0, 50, 127)
// Behind the picture, where the window shows around it.
inline constexpr uint32_t kBackgroundColorRgb = 0x5A5A5A;  // RGB(90, 90, 90)

class SplashDialog : public ui::Dialog, private StartupOwner {
public:
    // `splashMilliseconds` is the period of timer 1; the launcher passes a
    // shorter one only when a test asks for it. `launcherFolder` empty means
    // the running program's folder (`GetLauncherFolder`), which is what the
    // launcher uses; tests name an installation of their own.
    explicit SplashDialog(uint64_t splashMilliseconds = kSplashMilliseconds, std::string launcherFolder = {});
    ~SplashDialog() override;

    // The folder the start-up ran for; empty before the initialisation.
    const std::string& launcherFolder() const { return launcherFolder_; }
    const ui::Font& versionFont() const { return versionFont_; }
    const ui::Font& noticeFont() const { return noticeFont_; }

    bool onInitDialog() override;

protected:
    // Any timer ends the splash as if OK had been pressed.
    void onTimer(int timerId) override;
    bool onEraseBackground(ui::DeviceContext& dc) override;

private:
    void showExclamation(const std::string& text, const std::string& caption) override;
    void openProgram(const std::string& executable, const std::string& parameters) override;
    void setLabelText(int id, const std::string& text) override;

    uint64_t splashMilliseconds_;
    std::string launcherFolder_;
    // Owned by the dialog: every label keeps a copy of its font, and the
    // copies go with the labels when the window is destroyed.
    ui::Font versionFont_;
    ui::Font noticeFont_;
};

// Registers the label class the splash template uses and the launcher's
// resource module; called once before the splash is created.
void RegisterSplashResources();

}  // namespace launcher
