/*
 * Pins down what the start-up hands to the outside: the parameter text for AutoCAD, the splash
 * label texts, the wrong-settings message, the splash time and the whole run. The text functions
 * are called directly and compared with fixed strings. RunStartup is given a RecordingOwner
 * instead of a real window and two temporary folders as the suite and the AutoCAD installation.
 * Each request it makes becomes one line in the owner's list, and comparing the whole list catches
 * missing, extra and swapped calls alike.
 */
#include "launcher/startup.h"

#include "os/commandline.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using launcher_test::TempFolder;
using Args = std::vector<std::string>;

// Records what the start-up asks of its window, in order, one line per call.
class RecordingOwner : public launcher::StartupOwner {
public:
    // The text arrives before the caption, but the recorded line puts the caption first: "message
    // Varnhold Settings: ...".
    void showExclamation(const std::string& text, const std::string& caption) override {
        events.push_back("message " + caption + ": " + text);
    }
    // The blank is added even when there are no parameters, so such a start is recorded with a
    // blank at its end.
    void openProgram(const std::string& executable, const std::string& parameters) override {
        events.push_back("open " + executable + " " + parameters);
    }
    void setLabelText(int id, const std::string& text) override {
        events.push_back("label " + std::to_string(id) + " " + text);
    }
    // Grows until a test clears it; a second run with the same owner appends to the first run's
    // lines.
    std::vector<std::string> events;
};

// The parameter texts are fixed character by character for plain folders,
// and every folder reaches the host as one exact argument for awkward ones.
TEST(AcadParameters, AreTheFixedTextsForPlainFolders) {
    // Folder names are joined without adding a separator, so both folders must end in a backslash.
    // The bare suite folder is followed by ";" and not by the closing quote, which a backslash
    // directly before it would turn into a literal character.
    EXPECT_EQ(launcher::AcadParameters(0, "C:\\cad\\", "Z:\\suite\\"),
              "/s \"C:\\cad\\support;C:\\cad\\express;C:\\cad\\fonts;C:\\cad\\help;Z:\\suite\\;"
              "Z:\\suite\\icons\" /nologo");
    // Generations 1 and 2 get the same text, and the AutoCAD folder plays no part in it.
    for (int generation : {1, 2})
        EXPECT_EQ(launcher::AcadParameters(generation, "C:\\cad\\", "Z:\\suite\\"),
                  "/ld \"Z:\\suite\\KryLoader.arx\" /nologo");
}

// Builds the parameter text and splits it again the way a receiving program would, expecting
// exactly three arguments. With plain quotes around it, the first case would end its quoted part
// after C:\cad, and /ld would arrive as a switch of its own.
TEST(AcadParameters, FoldersWithQuotesAndBackslashesCannotAddOrDropSwitches) {
    // Each case: the two folders, and the search path and loader file the
    // host must receive as single arguments.
    const struct {
        const char* acad;
        const char* launcher;
        const char* searchPath;
        const char* loader;
    } cases[] = {
        {"C:\\cad\" /ld \"evil.arx\\", "Z:\\suite\\",
         "C:\\cad\" /ld \"evil.arx\\support;C:\\cad\" /ld \"evil.arx\\express;C:\\cad\" /ld \"evil.arx\\fonts;"
         "C:\\cad\" /ld \"evil.arx\\help;Z:\\suite\\;Z:\\suite\\icons",
         "Z:\\suite\\KryLoader.arx"},
        {"C:\\cad\\\"\\", "Z:\\my suite\\\"\\",
         "C:\\cad\\\"\\support;C:\\cad\\\"\\express;C:\\cad\\\"\\fonts;C:\\cad\\\"\\help;"
         "Z:\\my suite\\\"\\;Z:\\my suite\\\"\\icons",
         "Z:\\my suite\\\"\\KryLoader.arx"},
        {"C:\\cad\\", "Z:\\a\" /nologo \"b\\",
         "C:\\cad\\support;C:\\cad\\express;C:\\cad\\fonts;C:\\cad\\help;Z:\\a\" /nologo \"b\\;"
         "Z:\\a\" /nologo \"b\\icons",
         "Z:\\a\" /nologo \"b\\KryLoader.arx"},
        {"C:\\\"\"\\", "Z:\\\\\"\\",
         "C:\\\"\"\\support;C:\\\"\"\\express;C:\\\"\"\\fonts;C:\\\"\"\\help;Z:\\\\\"\\;Z:\\\\\"\\icons",
         "Z:\\\\\"\\KryLoader.arx"},
    };
    for (const auto& c : cases) {
        // Programs disagree on whether two quotes in a row inside a quoted part end it. The result
        // must be the same under both readings, which matters most for the last case, where the
        // folder itself holds two adjacent quotes.
        for (os::DoubledQuote rule : {os::DoubledQuote::StaysQuoted, os::DoubledQuote::EndsQuote}) {
            // Generation 0 carries the search path; generation 2 below carries the loader file.
            EXPECT_EQ(os::splitCommandLine(launcher::AcadParameters(0, c.acad, c.launcher), rule),
                      (Args{"/s", c.searchPath, "/nologo"}))
                << c.acad << " | " << c.launcher;
            EXPECT_EQ(os::splitCommandLine(launcher::AcadParameters(2, c.acad, c.launcher), rule),
                      (Args{"/ld", c.loader, "/nologo"}))
                << c.acad << " | " << c.launcher;
        }
    }
}

TEST(SplashLabels, FollowTheWorkLanguageAndViewerMode) {
    // Viewer mode overrides every language; the codes are case-sensitive, so
    // "de" and unknown codes empty both labels.
    const struct {
        bool viewer;
        const char* language;
        const char* version;
        bool notice;  // whether label 1017 has a text
    } cases[] = {
        {false, "EN", "version 1.1c", true}, {false, "DE", "version 1.1c", true},
        {false, "FR", "version 1.1c", true}, {false, "NL", "versie 1.1c", true},
        {false, "de", "", false},            {false, "IT", "", false},
        {true, "EN", "viewer", false},       {true, "NL", "viewer", false},
        {true, "xx", "viewer", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(launcher::VersionLabelText(c.viewer, c.language), c.version) << c.language << c.viewer;
        // Only whether there is a notice is compared here; the checks after the loop tell which
        // languages share one.
        EXPECT_EQ(!launcher::NoticeLabelText(c.viewer, c.language).empty(), c.notice)
            << c.language << c.viewer;
    }
    // English and German share the English notice; French and Dutch have their own.
    EXPECT_EQ(launcher::NoticeLabelText(false, "DE"), launcher::NoticeLabelText(false, "EN"));
    EXPECT_NE(launcher::NoticeLabelText(false, "FR"), launcher::NoticeLabelText(false, "EN"));
    EXPECT_NE(launcher::NoticeLabelText(false, "NL"), launcher::NoticeLabelText(false, "EN"));
    EXPECT_NE(launcher::NoticeLabelText(false, "NL"), launcher::NoticeLabelText(false, "FR"));
}

// The first flag stands for the library and the second for AutoCAD. With both set the library line
// comes first, and the closing sentence keeps its singular "it" even for two settings.
TEST(BadSettingsText, NamesTheWrongSettingsOnSixBlankIndentedLines) {
    EXPECT_EQ(launcher::BadSettingsText(true, true),
              "The following setting(s) are incorrect:\n\n"
              "      - location of the Varnhold Library\n"
              "      - location of AutoCAD\n"
              "\nPlease correct it in the dialog box that follows.");
    EXPECT_EQ(launcher::BadSettingsText(false, true),
              "The following setting(s) are incorrect:\n\n"
              "      - location of AutoCAD\n"
              "\nPlease correct it in the dialog box that follows.");
    EXPECT_EQ(launcher::BadSettingsText(true, false),
              "The following setting(s) are incorrect:\n\n"
              "      - location of the Varnhold Library\n"
              "\nPlease correct it in the dialog box that follows.");
}

// The order of the calls: the missing-files message comes first, the labels
// are set before the host is started, and the report precedes its start.
TEST(RunStartup, AsksItsWindowInTheDocumentedOrder) {
    TempFolder suite;
    TempFolder cad;
    // An empty file is enough, as the run only records the request to open it.
    cad.write("acad.exe", "");
    // The file gives both folders but no language, and the labels then come out as for "EN".
    suite.write("kryv6.cfg", "krylib=" + suite.system() + "\nacaddir=" + cad.system() + "\n");
    RecordingOwner owner;
    launcher::RunStartup(owner, suite.system());
    // The missing-files message does not stop the run: the labels are still set and AutoCAD is
    // still started, with a loader file that is not in the folder.
    EXPECT_EQ(owner.events,
              (std::vector<std::string>{
                  std::string("message Varnhold Startup: ") + launcher::kProgramFilesMissingText,
                  "label 1013 version 1.1c",
                  "label 1017 " + launcher::NoticeLabelText(false, "EN"),
                  "open " + cad.system() + "acad.exe /ld \"" + suite.system() + "KryLoader.arx\" /nologo",
              }));

    // With these two files in place the missing-files message no longer appears in the second run.
    suite.write("Morwick.exe", "");
    suite.write("KryLoader.arx", "");
    // Replaces the earlier settings and leaves out krylib, so the library location alone counts as
    // wrong.
    suite.write("kryv6.cfg", "acaddir=" + cad.system() + "\n");
    owner.events.clear();
    launcher::RunStartup(owner, suite.system());
    // Wrong settings end the run early: Morwick.exe is opened without parameters, no label is set
    // and AutoCAD is not started.
    EXPECT_EQ(owner.events, (std::vector<std::string>{
                                "message Varnhold Settings: " + launcher::BadSettingsText(true, false),
                                "open " + suite.system() + "Morwick.exe ",
                            }));
}

}  // namespace

namespace {

TEST(SplashMillisecondsFrom, TakesOnlyAPlainNumberInRangeAndElseTenSeconds) {
    const struct {
        // A null pointer means that no value was given and is treated like an empty text.
        const char* value;
        // Both ends of the range, 1 and 600000, are accepted as they are. Zero, 600001, a sign, a
        // leading blank, a trailing letter and a number too large for 64 bits all give 10000.
        uint64_t ms;
    } cases[] = {
        {nullptr, 10000}, {"", 10000}, {"50", 50}, {"1", 1}, {"600000", 600000},
        {"0", 10000},     {"600001", 10000}, {"-5", 10000}, {"5s", 10000}, {" 5", 10000},
        {"99999999999999999999", 10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launcher::SplashMillisecondsFrom(c.value), c.ms) << (c.value ? c.value : "(none)");
}

}  // namespace
