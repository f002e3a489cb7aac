/*
 * Decides what the launcher starts: from marker files and two configuration files it works out
 * whether the CAD host can run or the settings program must come first. RunStartup drives the pass
 * and keeps its findings in local variables; the helpers turn them into message, label and
 * parameter texts. Whatever the user sees goes through StartupOwner. Bad settings end the pass
 * before the labels are set or the host is started. SplashMillisecondsFrom stands apart and only
 * parses the timer period.
 */
#include "launcher/startup.h"

#include "launcher/operations.h"
#include "os/commandline.h"

#include <vector>

namespace launcher {

namespace {

// Label 1017 in the work language. German users get the English line, as
// the suite has no German notice.
constexpr const char* kNoticeEnglish = "Varnhold - software for steel construction";
// \xE9 is one byte, an accented e in Latin-1. The escape ends there only because "t" is no
// hexadecimal digit; a letter from a to f would be taken into it.
constexpr const char* kNoticeFrench = "Varnhold - logiciel pour la construction m\xE9tallique";
constexpr const char* kNoticeDutch = "Varnhold - software voor staalbouw";

}  // namespace

uint64_t SplashMillisecondsFrom(const char* value) {
    if (!value) return kSplashMilliseconds;
    const std::string text(value);
    // At most six digits keep the sum below 1 000 000, so it cannot overflow; "600001" passes here
    // but gets the default from the range test below.
    if (text.empty() || text.size() > 6) return kSplashMilliseconds;
    uint64_t ms = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return kSplashMilliseconds;
        ms = ms * 10 + uint64_t(c - '0');
    }
    return ms >= 1 && ms <= 600000 ? ms : kSplashMilliseconds;
}

std::string BadSettingsText(bool libraryBad, bool acadBad) {
    std::string text = "The following setting(s) are incorrect:\n\n";
    if (libraryBad) text += "      - location of the Varnhold Library\n";
    if (acadBad) text += "      - location of AutoCAD\n";
    text += "\nPlease correct it in the dialog box that follows.";
    return text;
}

void ReportBadSettings(StartupOwner& owner, const std::string& launcherFolder, bool libraryBad,
                       bool acadBad) {
    const std::string settingsProgram = launcherFolder + "Morwick.exe";
    // Tested before the message, which promises a dialog box that follows.
    if (!PathExists(settingsProgram)) return;
    owner.showExclamation(BadSettingsText(libraryBad, acadBad), kBadSettingsCaption);
    owner.openProgram(settingsProgram, "");
}

std::string AcadParameters(int generation, const std::string& acadFolder,
                           const std::string& launcherFolder) {
    const std::string& a = acadFolder;
    const std::string& l = launcherFolder;
    if (generation == 0) {
        const std::string searchPath =
            a + "support;" + a + "express;" + a + "fonts;" + a + "help;" + l + ";" + l + "icons";
        return "/s " + os::quoteArgument(searchPath) + " /nologo";
    }
    return "/ld " + os::quoteArgument(l + "KryLoader.arx") + " /nologo";
}

std::string VersionLabelText(bool viewerMode, const std::string& workLanguage) {
    if (viewerMode) return "viewer";
    if (workLanguage == "EN" || workLanguage == "DE" || workLanguage == "FR") return "version 1.1c";
    if (workLanguage == "NL") return "versie 1.1c";
    return "";
}

std::string NoticeLabelText(bool viewerMode, const std::string& workLanguage) {
    if (viewerMode) return "";
    if (workLanguage == "EN" || workLanguage == "DE") return kNoticeEnglish;
    if (workLanguage == "FR") return kNoticeFrench;
    if (workLanguage == "NL") return kNoticeDutch;
    return "";
}

void RunStartup(StartupOwner& owner, const std::string& launcherFolder) {
    const bool viewerMode = PathExists(launcherFolder + "viewer.cfg");

    const int generation = DetectAcadGeneration(launcherFolder);
    const std::string loaderFile = generation == 0 ? "keldra.arx" : "KryLoader.arx";
    // A missing module only warns; the pass goes on and can still start the host.
    if (!PathExists(launcherFolder + loaderFile))
        owner.showExclamation(kProgramFilesMissingText, kProgramFilesMissingCaption);

    const std::string configFile = launcherFolder + "kryv6.cfg";
    if (!PathExists(configFile)) {
        ReportBadSettings(owner, launcherFolder, true, true);
        return;
    }

    std::string libraryFolder;
    std::string acadFolder;
    std::string workLanguage;
    std::vector<std::string> lines;
    ReadConfigLines(configFile, lines);
    // A value stays as it was when its key does not match, so the last matching line wins; a later
    // "krylib=" empties an earlier folder.
    for (const std::string& line : lines) {
        FindKeyValue(line, "krylib", libraryFolder);
        FindKeyValue(line, "acaddir", acadFolder);
        FindKeyValue(line, "workLanguage", workLanguage);
    }

    const std::string defsetFile = launcherFolder + "defset.dat";
    // The second file counts only when the first gave no language; ReadConfigLines clears the
    // vector, so it can be reused.
    if (workLanguage.empty() && PathExists(defsetFile)) {
        ReadConfigLines(defsetFile, lines);
        for (const std::string& line : lines) FindDefsetWorkLanguage(line, workLanguage);
    }

    // The acad.exe test takes the folder exactly as written: one without a
    // trailing separator fails here although the start below would have
    // normalised it. The settings program is where the user fixes that.
    const bool acadFound = PathExists(acadFolder + "acad.exe");
    // Viewer mode can do without a library folder, but not without acad.exe.
    if ((libraryFolder.empty() && !viewerMode) || !acadFound) {
        ReportBadSettings(owner, launcherFolder, libraryFolder.empty(), !acadFound);
        return;
    }

    NormaliseFolder(libraryFolder);
    NormaliseFolder(acadFolder);
    // Must precede the labels: outside viewer mode an empty code would leave both blank.
    if (workLanguage.empty()) workLanguage = "EN";

    owner.setLabelText(kVersionLabelId, VersionLabelText(viewerMode, workLanguage));
    owner.setLabelText(kNoticeLabelId, NoticeLabelText(viewerMode, workLanguage));

    owner.openProgram(acadFolder + "acad.exe", AcadParameters(generation, acadFolder, launcherFolder));
}

}  // namespace launcher
