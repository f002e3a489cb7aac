// The launcher's start-up: everything it does while the splash window
// initialises, written against `StartupOwner`, the few things the splash
// window does for it, so that the whole pass runs the same under a test.
#pragma once

#include <cstdint>
#include <string>

namespace launcher {

// Resource and control ids of the splash window.
inline constexpr int kSplashDialogId = 102;
inline constexpr int kSplashBitmapId = 129;
inline constexpr int kPictureId = 1012;
inline constexpr int kVersionLabelId = 1013;
inline constexpr int kNoticeLabelId = 1017;
inline constexpr int kSecondNoticeLabelId = 1018;
// The splash timer: its id and how long the splash stays up.
inline constexpr int kSplashTimerId = 1;
inline constexpr int kSplashMilliseconds = 10000;

// The texts the launcher shows.
inline constexpr const char* kProgramFilesMissingText =
    "Varnhold program files not found.\n\nYou may have to reinstall Varnhold.\n";
inline constexpr const char* kProgramFilesMissingCaption = "Varnhold Startup";
inline constexpr const char* kBadSettingsCaption = "Varnhold Settings";

// The period of timer 1 for a value of the test-only environment variable
// ARDOVAN_SPLASH_MS: a whole number of milliseconds from 1 to 600 000, or
// `kSplashMilliseconds` for anything else, a missing value included.
uint64_t SplashMillisecondsFrom(const char* value);

// What the start-up asks of the window it runs in.
class StartupOwner {
public:
    virtual ~StartupOwner() = default;
    // A message box owned by the splash window, with the exclamation icon
    // and an OK button; returns when it is answered.
    virtual void showExclamation(const std::string& text, const std::string& caption) = 0;
    // The platform's "open" of a program (a system path) with a parameter
    // text, no working folder and a normal window. Its result is not looked
    // at: a failed start is never reported.
    virtual void openProgram(const std::string& executable, const std::string& parameters) = 0;
    // Replaces the text of one of the splash window's labels.
    virtual void setLabelText(int id, const std::string& text) = 0;
};

// Names the wrong settings and starts the settings program "Morwick.exe" of
// the launcher folder; when that program is missing, does nothing at all.
void ReportBadSettings(StartupOwner& owner, const std::string& launcherFolder, bool libraryBad,
                       bool acadBad);

// The text of the bad-settings message for the given wrong settings.
std::string BadSettingsText(bool libraryBad, bool acadBad);

// The parameter text that starts the CAD host for a generation: "/s" with its
// support folders for generation 0, "/ld" with the loader module for 1 and 2.
// Both folders end in "\\". The quoted part is quoted by the command-line
// rules, so that a folder holding a double quote reaches the host as exactly
// that folder and cannot add, change or drop a switch.
std::string AcadParameters(int generation, const std::string& acadFolder,
                           const std::string& launcherFolder);

// The texts of labels 1013 and 1017 for a work language (case-sensitive:
// "EN", "DE", "FR", "NL"; both empty for any other code) and in viewer mode.
std::string VersionLabelText(bool viewerMode, const std::string& workLanguage);
std::string NoticeLabelText(bool viewerMode, const std::string& workLanguage);

// The whole start-up pass after the splash window's own set-up, for the
// launcher in `launcherFolder`: checks the program files, reads the
// configuration, then either starts the CAD host and sets the labels, or
// reports the bad settings. At most one of the two starts happens.
void RunStartup(StartupOwner& owner, const std::string& launcherFolder);

}  // namespace launcher
