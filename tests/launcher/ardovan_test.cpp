// The launcher's start-up, one table of installations run two ways:
//   - in-process, through `RunStartup` with a recording window, which sees
//     the exact message texts, the labels and the exact parameter texts;
//   - as the real `Ardovan` program copied into a temporary installation,
//     with recording stand-ins for "acad.exe" and "Morwick.exe" (scripts that
//     write their arguments to a file) and a short splash timer, which sees
//     what a user sees: the message boxes on standard error (no display), the
//     programs really started and their arguments, and the program ending.
#include "launcher/startup.h"

#include "os/commandline.h"
#include "platform/files/files.h"
#include "tests/support/started_programs.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// --- The installation ------------------------------------------------------------

// Texts in the table may name the folders of the installation:
//   ${SUITE}  the launcher folder, ${CAD} the folder of acad.exe,
//   ${ROOT}   the folder both live in (all system paths without a final "\"),
//   ${CAD/}   ${CAD} written with forward slashes.
struct Layout {
    // The defaults let a row stop after its configuration; only rows about "defset.dat" or odd
    // folder names spell out the rest.
    Layout(std::vector<std::string> files_, std::vector<std::string> folders_, std::optional<std::string> config_,
           std::optional<std::string> defset_ = std::nullopt, std::string suiteName_ = "suite",
           std::string cadName_ = "cad")
        : files(std::move(files_)), folders(std::move(folders_)), config(std::move(config_)),
          defset(std::move(defset_)), suiteName(std::move(suiteName_)), cadName(std::move(cadName_)) {}
    std::vector<std::string> files;       // made in the launcher folder ("Morwick.exe" is a stand-in)
    std::vector<std::string> folders;     // made in the launcher folder
    // No value means the file is not made at all, which is a different case from a file with empty
    // text.
    std::optional<std::string> config;    // "kryv6.cfg"
    std::optional<std::string> defset;    // "defset.dat"
    std::string suiteName;                // names of the launcher folder and of the folder of acad.exe
    std::string cadName;
};

// The caption comes first here, while showExclamation receives the text first.
struct Message {
    std::string caption;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
};

// Messages and started programs are checked in both runs. The two labels are checked in-process
// only, as the real program's output does not show them.
struct Expect {
    Expect(std::vector<Message> messages_, std::optional<Args> acad_, bool morwick_,
           std::optional<std::string> version_ = std::nullopt, std::optional<std::string> notice_ = std::nullopt)
        : messages(std::move(messages_)), acad(std::move(acad_)), morwick(morwick_), version(std::move(version_)),
          notice(std::move(notice_)) {}
    std::vector<Message> messages;
    // When this is set, the in-process test also demands that it was the only program opened, so
    // morwick must be false in the same row.
    std::optional<Args> acad;             // arguments "acad.exe" receives; none: not started
    bool morwick = false;                 // "Morwick.exe" started (with no arguments)
    // An empty string is not the same as no value: "" says the label was set to nothing, as for an
    // unknown language, and no value says setLabelText was not called for it.
    std::optional<std::string> version;   // label 1013; none: labels untouched
    std::optional<std::string> notice;    // label 1017
};

struct Row {
    // Becomes the last part of the gtest name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    const char* what;
    Layout layout;
    Expect expect;
};

// gtest names a failing row by what it shows.
void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

// The constants from here down to k1023 are copied into kRows while it is initialised.
// Initialisation within a file runs from top to bottom, so they must stay above the table.
const Message kFilesMissing{"Varnhold Startup", launcher::kProgramFilesMissingText};
const Message kBothBad{"Varnhold Settings", launcher::BadSettingsText(true, true)};
const Message kLibraryBad{"Varnhold Settings", launcher::BadSettingsText(true, false)};
const Message kAcadBad{"Varnhold Settings", launcher::BadSettingsText(false, true)};

const std::vector<std::string> kSuite{"KryLoader.arx", "Morwick.exe"};
const std::vector<std::string> kSuiteOld{"keldra.arx", "Morwick.exe"};
// Both folders end in a backslash. For acaddir this matters: the AcadNoSeparator row drops it and
// expects the CAD folder to be reported as wrong.
const std::string kConfig = "krylib=${ROOT}\\lib\\\nacaddir=${CAD}\\\n";
const Args kLoaderArgs{"/ld", "${SUITE}\\KryLoader.arx", "/nologo"};
// The whole folder list is one argument, joined by semicolons in this order. The launcher folder
// keeps its final backslash and the others have none, so a launcher folder C:\s ends the list with
// "C:\s\;C:\s\icons".
const Args kSupportArgs{
    "/s", "${CAD}\\support;${CAD}\\express;${CAD}\\fonts;${CAD}\\help;${SUITE}\\;${SUITE}\\icons", "/nologo"};
const std::string kEnglish = launcher::NoticeLabelText(false, "EN");
const std::string kFrench = launcher::NoticeLabelText(false, "FR");
const std::string kDutch = launcher::NoticeLabelText(false, "NL");
// The longest line that does not stop the reading. Line1023 uses it as it is, and LongLine adds
// one more '#' to make 1024 and step over the limit.
const std::string k1023(1023, '#');

// Inside a row the third group is the Layout (files, folders, kryv6.cfg, defset.dat, folder names)
// and the fourth the Expect (messages, acad.exe arguments, Morwick started, version label, notice
// label). As an example, LongLineValue has a line of 7 + 1023 = 1030 characters. Its first 1023
// still give krylib a value of 1016 '#', so the library is not reported. Reading then stops, the
// wrong acaddir after it has no effect, and the host starts with the good folder from the first
// line.
const Row kRows[] = {
    // Generations: the markers decide, the oldest wins.
    {"Generation2", "no marker: generation 2 loads the loader module",
     {kSuite, {}, kConfig}, {{}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    {"Generation2Marker", "Acad2007 alone is still generation 2",
     {{"KryLoader.arx", "Morwick.exe", "Acad2007"}, {}, kConfig}, {{}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    {"Generation1", "Acad2004 gives generation 1, the same switches",
     {{"KryLoader.arx", "Morwick.exe", "Acad2004"}, {}, kConfig}, {{}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    {"Generation0", "an Acad2000 folder gives generation 0: support path, keldra.arx as loader file",
     {kSuiteOld, {"Acad2000"}, kConfig}, {{}, kSupportArgs, false, "version 1.1c", kEnglish}},
    {"Generation0Over1", "Acad2000 and Acad2004 both present: generation 0",
     {{"keldra.arx", "Morwick.exe", "Acad2000", "Acad2004"}, {}, kConfig},
     {{}, kSupportArgs, false, "version 1.1c", kEnglish}},
    {"Generation0WithoutKeldra", "generation 0 looks for keldra.arx, not KryLoader.arx: message, then the start",
     {{"KryLoader.arx", "Morwick.exe", "Acad2000"}, {}, kConfig},
     {{kFilesMissing}, kSupportArgs, false, "version 1.1c", kEnglish}},
    // Missing files.
    {"LoaderMissing", "no loader file: the first message, then the start goes on",
     {{"Morwick.exe"}, {}, kConfig}, {{kFilesMissing}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    {"ConfigMissing", "no kryv6.cfg: both settings reported, Morwick started, no host",
     {kSuite, {}, std::nullopt}, {{kBothBad}, std::nullopt, true}},
    {"ConfigAndLoaderMissing", "no kryv6.cfg and no loader: both messages in order",
     {{"Morwick.exe"}, {}, std::nullopt}, {{kFilesMissing, kBothBad}, std::nullopt, true}},
    {"MorwickMissing", "bad settings without Morwick.exe: nothing said, nothing started",
     {{"KryLoader.arx"}, {}, std::nullopt}, {{}, std::nullopt, false}},
    {"MorwickMissingBadAcad", "a wrong CAD folder without Morwick.exe: nothing said, nothing started",
     {{"KryLoader.arx"}, {}, std::string("krylib=x\nacaddir=${ROOT}\\nowhere\\\n")}, {{}, std::nullopt, false}},
    // The acad.exe test takes the folder as written.
    {"AcadNoSeparator", "a CAD folder without trailing separator fails the acad.exe test",
     {kSuite, {}, std::string("krylib=${ROOT}\\lib\\\nacaddir=${CAD}\n")}, {{kAcadBad}, std::nullopt, true}},
    {"AcadTrailingBlank", "a CAD folder followed by one blank fails the acad.exe test",
     {kSuite, {}, std::string("krylib=${ROOT}\\lib\\\nacaddir=${CAD}\\ \n")}, {{kAcadBad}, std::nullopt, true}},
    {"AcadForwardSlashes", "a CAD folder with forward slashes reaches the host with backslashes",
     {kSuiteOld, {"Acad2000"}, std::string("krylib=${ROOT}/lib\nacaddir=${CAD/}/\n")},
     {{}, kSupportArgs, false, "version 1.1c", kEnglish}},
    {"AcadWrong", "a CAD folder without acad.exe",
     {kSuite, {}, std::string("krylib=${ROOT}\\lib\\\nacaddir=${ROOT}\\\n")}, {{kAcadBad}, std::nullopt, true}},
    {"AllWrong", "neither library nor CAD",
     {kSuite, {}, std::string("other=1\n")}, {{kBothBad}, std::nullopt, true}},
    // Keys.
    {"KeysInCapitals", "keys in capitals count; a library with forward slashes and no separator is fine",
     {kSuite, {}, std::string("KRYLIB=${ROOT}/lib\nACADDIR=${CAD}\\\nWORKLANGUAGE=NL\n")},
     {{}, kLoaderArgs, false, "versie 1.1c", kDutch}},
    {"BlankBeforeEquals", "a blank between key and = makes the line not count",
     {kSuite, {}, std::string("krylib =${ROOT}\\lib\\\nacaddir=${CAD}\\\n")}, {{kLibraryBad}, std::nullopt, true}},
    {"LastLineWins", "a key on several lines takes the last value",
     {kSuite, {}, std::string("acaddir=${ROOT}\\\nkrylib=${ROOT}\\lib\\\nacaddir=${CAD}\\\nkrylib=\n")},
     {{kLibraryBad}, std::nullopt, true}},
    {"LibraryTrailingBlank", "a library folder with a trailing blank is still a library folder",
     {kSuite, {}, std::string("krylib=${ROOT}\\lib \nacaddir=${CAD}\\\n")}, {{}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    // Viewer mode.
    {"ViewerNoLibrary", "viewer mode with no library and a good CAD folder starts the host",
     {{"KryLoader.arx", "Morwick.exe", "viewer.cfg"}, {}, std::string("acaddir=${CAD}\\\n")},
     {{}, kLoaderArgs, false, "viewer", ""}},
    {"ViewerWithLibrary", "viewer mode with a library",
     {{"KryLoader.arx", "Morwick.exe", "viewer.cfg"}, {}, kConfig + "workLanguage=FR\n"},
     {{}, kLoaderArgs, false, "viewer", ""}},
    {"ViewerBadAcad", "viewer mode, no library, CAD not found: both reported",
     {{"KryLoader.arx", "Morwick.exe", "viewer.cfg"}, {}, std::string("acaddir=${CAD}\n")},
     {{kBothBad}, std::nullopt, true}},
    {"NoLibrary", "outside viewer mode an empty library is reported",
     {kSuite, {}, std::string("acaddir=${CAD}\\\n")}, {{kLibraryBad}, std::nullopt, true}},
    // Work language.
    {"LanguageFR", "French", {kSuite, {}, kConfig + "workLanguage=FR\n"}, {{}, kLoaderArgs, false, "version 1.1c", kFrench}},
    {"LanguageDE", "German shows the English notice",
     {kSuite, {}, kConfig + "workLanguage=DE\n"}, {{}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    {"LanguageLowerCase", "de in lower case empties both labels and changes nothing else",
     {kSuite, {}, kConfig + "workLanguage=de\n"}, {{}, kLoaderArgs, false, "", ""}},
    {"LanguageUnknown", "an unknown code empties both labels",
     {kSuite, {}, kConfig + "workLanguage=IT\n"}, {{}, kLoaderArgs, false, "", ""}},
    {"DefsetMixedCase", "no workLanguage in kryv6.cfg: defset.dat with a mixed-case key gives FR",
     {kSuite, {}, kConfig, std::string("x\nWorkLanguage = FR\n")}, {{}, kLoaderArgs, false, "version 1.1c", kFrench}},
    {"DefsetUnread", "a work language in kryv6.cfg leaves defset.dat unread",
     {kSuite, {}, kConfig + "workLanguage=NL\n", std::string("worklanguage = FR\n")},
     {{}, kLoaderArgs, false, "versie 1.1c", kDutch}},
    {"DefsetShortLines", "defset.dat lines shorter than 15 characters never match: EN",
     {kSuite, {}, kConfig, std::string("FR\nworklanguage =\nworklanguage=NL\n")},
     {{}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    {"DefsetLastWins", "the last matching defset.dat line wins",
     {kSuite, {}, kConfig, std::string("worklanguage = FR\r\nWORKLANGUAGE = NL\r\n")},
     {{}, kLoaderArgs, false, "versie 1.1c", kDutch}},
    // Line reading.
    {"CrLf", "CRLF files: the CR is no part of any value",
     {kSuite, {}, std::string("krylib=${ROOT}\\lib\\\r\n\r\nacaddir=${CAD}\\\r\nworkLanguage=NL\r\n")},
     {{}, kLoaderArgs, false, "versie 1.1c", kDutch}},
    {"LongLine", "a line longer than 1023 characters ends the reading: acaddir after it is never read",
     {kSuite, {}, "krylib=${ROOT}\\lib\\\n" + k1023 + "#\nacaddir=${CAD}\\\n"}, {{kAcadBad}, std::nullopt, true}},
    {"Line1023", "a line of exactly 1023 characters does not end the reading",
     {kSuite, {}, "krylib=${ROOT}\\lib\\\n" + k1023 + "\nacaddir=${CAD}\\\n"},
     {{}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    {"LongLineValue", "the first 1023 characters of a long line are still read",
     {kSuite, {}, "acaddir=${CAD}\\\nkrylib=" + k1023 + "\nacaddir=${ROOT}\\\n"},
     {{}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    // Awkward folders.
    {"QuoteInAcadFolder", "a double quote in the CAD folder: the host gets the exact path, no extra switch",
     {kSuiteOld, {"Acad2000"}, kConfig, std::nullopt, "suite", "cad\" /ld \"evil"},
     {{}, kSupportArgs, false, "version 1.1c", kEnglish}},
    {"QuoteInLauncherFolder", "a double quote and blanks in the launcher folder: /ld gets the exact path",
     {kSuite, {}, kConfig, std::nullopt, "my \"suite\" /nologo", "cad"},
     {{}, kLoaderArgs, false, "version 1.1c", kEnglish}},
    {"BackslashQuoteFolders", "backslash-quote runs in both folders",
     {kSuiteOld, {"Acad2000"}, kConfig, std::nullopt, "\"q", "\"c \""},
     {{}, kSupportArgs, false, "version 1.1c", kEnglish}},
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" turns "aba" into "aabaa". The searched text must not
    // be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Serves the ${CAD/} placeholder, which lets a row write the CAD folder with forward slashes and
// still expect backslashes in the host's arguments.
std::string slashes(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

// A file that cannot be opened gives the same empty text as an empty file. Callers that must tell
// the two apart test for existence first, as standInRecord does.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    // Binary mode keeps the "\r\n" of the CRLF rows as written. The unnamed stream is destroyed at
    // the end of the statement, so the file is complete and closed before the next step uses it.
    std::ofstream(path, std::ios::binary) << text;
}

// A recording stand-in: writes "[argument]" lines and its working folder to
// <its own path>.args, renamed into place when complete.
void writeStandIn(const fs::path& path) {
    // "$0" is the path the script was started by, which puts the record beside it. The quoted "$@"
    // keeps an argument with blanks in one piece, and the brackets show where each one begins and
    // ends: /ld and "a b" give "[/ld]" and "[a b]" on two lines. recordOf builds the same format
    // and must change along with this text.
    writeText(path,
              "#!/bin/sh\n"
              "out=\"$0.args\"\n"
              ": > \"$out.tmp\"\n"
              "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
              "printf 'cwd=%s\\n' \"$(pwd)\" >> \"$out.tmp\"\n"
              "mv \"$out.tmp\" \"$out\"\n");
    // A newly written file has no execute permission, and without it the launcher could not start
    // the script.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// Owns one temporary tree with the launcher folder, the CAD folder and "work" side by side. The
// destructor deletes the tree, so the object has to outlive every program run from it and every
// record read from it.
class Installation {
public:
    explicit Installation(const Layout& layout) {
        root_ = test_support::makeTempFolder("ardovan", "/tmp");
        // ADD_FAILURE is used because gtest's fatal ASSERT macros return from the function, which
        // does not compile in a constructor.
        if (root_.empty()) ADD_FAILURE() << "mkdtemp failed";
        suite_ = root_ / layout.suiteName;
        cad_ = root_ / layout.cadName;
        fs::create_directories(suite_);
        fs::create_directories(cad_);
        // Programs are started from this folder. It differs from the launcher and CAD folders, so
        // the "cwd=" line of a record tells which folder a program really ran in.
        fs::create_directories(root_ / "work");
        writeStandIn(cad_ / "acad.exe");
        for (const std::string& name : layout.files) {
            // Only Morwick.exe has to be runnable. The other names are made as empty files,
            // because the rows differ in which of them exist and not in what they hold.
            if (name == "Morwick.exe") writeStandIn(suite_ / name);
            else writeText(suite_ / name, "");
        }
        // Acad2000 occurs in the table both as a folder and, in Generation0Over1, as a plain file,
        // which is why a layout keeps two lists.
        for (const std::string& name : layout.folders) fs::create_directories(suite_ / name);
        // expand() reads root_, suite_ and cad_, so the configuration can be written only after
        // all three are set.
        if (layout.config) writeText(suite_ / "kryv6.cfg", expand(*layout.config));
        if (layout.defset) writeText(suite_ / "defset.dat", expand(*layout.defset));
    }
    ~Installation() {
        // The overload with an error code does not report failure by throwing. An exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Trailing backslashes are cut so that each user can add exactly one: the config text
    // "${CAD}\" gives a single separator, and so does the folder handed to RunStartup.
    std::string system(const fs::path& native) const {
        std::string text = files::toSystem(native.string());
        while (!text.empty() && text.back() == '\\') text.pop_back();
        return text;
    }
    // The order of the replacements does not matter for ${CAD/} and ${CAD}: the closing brace is
    // part of the searched text, so neither is found inside the other.
    std::string expand(std::string text) const {
        text = replaceAll(text, "${CAD/}", slashes(system(cad_)));
        text = replaceAll(text, "${CAD}", system(cad_));
        text = replaceAll(text, "${SUITE}", system(suite_));
        return replaceAll(text, "${ROOT}", system(root_));
    }
    // Each argument is expanded by itself, so a folder name with blanks or quotes stays inside one
    // argument instead of being split.
    Args expand(const Args& args) const {
        Args out;
        for (const std::string& a : args) out.push_back(expand(a));
        return out;
    }

    const fs::path& root() const { return root_; }
    const fs::path& suite() const { return suite_; }
    const fs::path& cad() const { return cad_; }

private:
    fs::path root_, suite_, cad_;
};

// --- In-process run ------------------------------------------------------------------

class RecordingOwner : public launcher::StartupOwner {
public:
    void showExclamation(const std::string& text, const std::string& caption) override {
        messages.push_back({caption, text});
    }
    void openProgram(const std::string& executable, const std::string& parameters) override {
        opened.push_back({executable, parameters});
    }
    // Later calls for the same label overwrite earlier ones, so the final text is what gets
    // compared. Any label other than these two fails the test at once.
    void setLabelText(int id, const std::string& text) override {
        if (id == launcher::kVersionLabelId) version = text;
        else if (id == launcher::kNoticeLabelId) notice = text;
        else ADD_FAILURE() << "label " << id << " must keep its text";
    }
    std::vector<Message> messages;
    std::vector<std::pair<std::string, std::string>> opened;
    std::optional<std::string> version, notice;
};

// Holds no state. It ties both TEST_P bodies to the same rows, so a new row is tested in-process
// and with the real program without further code.
class LauncherTable : public ::testing::TestWithParam<Row> {};

TEST_P(LauncherTable, InProcess) {
    const Row& row = GetParam();
    Installation install(row.layout);
    RecordingOwner owner;
    // system() has cut the trailing backslash, and RunStartup is given its folder with one.
    launcher::RunStartup(owner, install.system(install.suite()) + "\\");

    EXPECT_EQ(owner.messages, row.expect.messages);
    std::vector<std::pair<std::string, std::string>> expectedOpens;
    if (row.expect.acad) {
        // A fatal check, because calling front() on an empty vector below would be undefined.
        ASSERT_FALSE(owner.opened.empty());
        // The started program is the normalised folder + "acad.exe"; the
        // parameters split into exactly the expected arguments.
        EXPECT_EQ(owner.opened.front().first, install.system(install.cad()) + "\\acad.exe");
        // The parameter text is split again instead of being compared as written, so any quoting
        // passes that yields the right arguments. In QuoteInAcadFolder the folder is named cad"
        // /ld "evil, and the split must still give three arguments, with that name intact inside
        // the second.
        EXPECT_EQ(os::splitCommandLine(owner.opened.front().second), install.expand(*row.expect.acad))
            << owner.opened.front().second;
        // One entry in total also shows that Morwick.exe was not opened beside the host.
        EXPECT_EQ(owner.opened.size(), 1u);
    } else if (row.expect.morwick) {
        ASSERT_EQ(owner.opened.size(), 1u);
        EXPECT_EQ(owner.opened.front().first, install.system(install.suite()) + "\\Morwick.exe");
        EXPECT_EQ(owner.opened.front().second, "");
    } else {
        EXPECT_TRUE(owner.opened.empty());
    }
    // Comparing optionals keeps "not set" and "set to nothing" apart, so a row without a version
    // fails if the label was touched at all.
    EXPECT_EQ(owner.version, row.expect.version);
    EXPECT_EQ(owner.notice, row.expect.notice);
}

// --- The real program ------------------------------------------------------------------

struct RunResult {
    // The defaults describe a program that could not be started or was killed at the limit.
    // Callers assert exited first, as the other fields mean nothing without it.
    bool exited = false;
    int status = -1;
    std::string standardError;
    std::chrono::milliseconds took{};
};

// Runs `program` with the display variables removed and the given extra
// variables, from `workFolder`, and never waits longer than `limit`.
RunResult runProgram(const fs::path& program, const fs::path& workFolder, const std::vector<std::string>& extra,
                     std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        const std::string_view entry(*v);
        // The splash setting is dropped too, so a value in the tester's own environment cannot
        // shorten the splash; only the one passed in extra counts.
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("ARDOVAN_SPLASH_MS=") || entry.starts_with("SDL_VIDEODRIVER="))
            continue;
        variables.emplace_back(entry);
    }
    for (const std::string& v : extra) variables.push_back(v);
    std::vector<char*> envp;
    // Pointers are taken only after the last string was added. Adding another could move the
    // strings and leave the earlier pointers dangling.
    for (std::string& v : variables) envp.push_back(v.data());
    // posix_spawn finds the end of the list by this null pointer.
    envp.push_back(nullptr);

    // Standard error goes to a file and not to a pipe, so the child cannot block on a full pipe
    // while the loop below only polls for its end.
    const fs::path errFile = workFolder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input from /dev/null ends at once, so the program cannot sit waiting for the tester's
    // keyboard.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The folder changes in the child alone; the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
    std::string path = program.string();
    // The launcher is given arguments of its own to show that they have no effect. The records are
    // compared exactly, so "--ignored" reaching acad.exe would fail the row.
    char* argv[] = {path.data(), const_cast<char*>("--ignored"), const_cast<char*>("/ld"), nullptr};
    RunResult result;
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, with 0 for success. After a failure there is no
    // child to wait for.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << path;
        return result;
    }
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child is still running, which lets the loop check the time
        // limit between short pauses.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // After the kill a blocking wait collects the child so that no zombie remains. The result
        // is returned with exited still false, which stops the calling test.
        if (std::chrono::steady_clock::now() - begin > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << path << " did not end within " << limit.count() << " s";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
    result.exited = WIFEXITED(status);
    // The exit code has a meaning only after a normal end; a program ended by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standardError = readText(errFile);
    return result;
}

// The record of a stand-in, or none when it did not run.
std::optional<std::string> standInRecord(const fs::path& standIn) {
    // The suffix is appended and does not replace ".exe": acad.exe leaves acad.exe.args, as the
    // script's "$0.args" does.
    const fs::path record = standIn.string() + ".args";
    if (!fs::exists(record)) return std::nullopt;
    return readText(record);
}

std::string recordOf(const Args& args, const fs::path& workFolder) {
    std::string text;
    for (const std::string& a : args) text += "[" + a + "]\n";
    return text + "cwd=" + workFolder.string() + "\n";
}

// What the window layer writes for each message box when there is no display.
std::string headlessMessages(const std::vector<Message>& messages) {
    // A row without messages gives an empty text, so any output at all on standard error fails it.
    std::string text;
    for (const Message& m : messages) text += m.caption + ": " + m.text + "\n";
    return text;
}

// The program is told no folder and is started from "work", so its copy has to lie beside the
// row's files for it to find them.
void installLauncher(const Installation& install) {
    const fs::path target = install.suite() / "Ardovan";
    fs::copy_file(ARDOVAN_LAUNCHER_EXE, target);
    fs::permissions(target, fs::perms::owner_all);
}

TEST_P(LauncherTable, RealProgram) {
    const Row& row = GetParam();
    Installation install(row.layout);
    installLauncher(install);
    const fs::path work = install.root() / "work";
    // Set up before the launch and checked with ok(), because the records can be judged only after
    // waitForAll() has seen every started program end.
    test_support::StartedPrograms started;
    ASSERT_TRUE(started.ok());
    const RunResult run = runProgram(install.suite() / "Ardovan", work, {"ARDOVAN_SPLASH_MS=50"});
    ASSERT_TRUE(run.exited);
    // The exit code is 0 in every row, including those that report wrong settings or start
    // nothing.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, headlessMessages(row.expect.messages));

    // Once the launcher and every program it started have ended, the records
    // show exactly which programs ran.
    ASSERT_TRUE(started.waitForAll()) << "a program the launcher started did not end";
    const auto acad = standInRecord(install.cad() / "acad.exe");
    const auto morwick = standInRecord(install.suite() / "Morwick.exe");
    if (row.expect.acad) {
        // Started without a working folder of its own: it runs where the
        // launcher was started from.
        EXPECT_EQ(acad, recordOf(install.expand(*row.expect.acad), work));
    } else {
        EXPECT_EQ(acad, std::nullopt) << "acad.exe must not be started";
    }
    // A missing record does not equal any text, so this also fails when Morwick.exe was not
    // started.
    if (row.expect.morwick) EXPECT_EQ(morwick, recordOf({}, work));
    else EXPECT_EQ(morwick, std::nullopt) << "Morwick.exe must not be started";
}

// Each row gives two tests, for example Installations/LauncherTable.InProcess/Generation2 and the
// same with RealProgram.
INSTANTIATE_TEST_SUITE_P(Installations, LauncherTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) { return row.param.name; });

// Without the test setting the splash stays for its ten seconds: the program
// cannot end sooner (the splash's own timing on the virtual clock is
// checked in-process, beside the splash window's other tests).
TEST(RealProgram, EndsNoSoonerThanTenSecondsAfterItStarted) {
    // The same installation as the Generation2 row, in which nothing is reported and the host
    // starts.
    Installation install({kSuite, {}, kConfig});
    installLauncher(install);
    test_support::StartedPrograms started;
    ASSERT_TRUE(started.ok());
    // With nothing in extra and the inherited setting removed by runProgram, the splash runs for
    // its normal time, well inside the default limit of 60 seconds.
    const RunResult run = runProgram(install.suite() / "Ardovan", install.root() / "work", {});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    // Only a lower bound is checked, so a slow machine cannot fail it. The clock starts just
    // before the spawn.
    EXPECT_GE(run.took, std::chrono::milliseconds(10000));
    ASSERT_TRUE(started.waitForAll());
    // It is enough that the host ran; its exact arguments are checked by the table.
    EXPECT_TRUE(standInRecord(install.cad() / "acad.exe").has_value());
}

}  // namespace
