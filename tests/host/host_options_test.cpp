// The host's command line, support folders, script tokens and point texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_options.h"
#include "platform/cad/editor.h"

namespace {

using cadhost::HostOptions;
using cadhost::parseHostCommandLine;

// The host's input parsers run here in-process on plain strings, with no host program started.
// Tables of rows pair an input with the exact result expected, and a loop feeds each row to its
// parser; inputs that need a length or a message check have tests of their own. A row's `says` or
// its text is put on the trace, so a failure names the row and not just the shared line of the
// check.
struct CommandLineCase {
    const char* says;
    const char* line;
    std::vector<std::string> modules;
    std::vector<std::string> support;
    bool noLogo;
    std::string script;
    // Only the number of problems. An unknown switch does not swallow the word after it, so "/p
    // profile" counts as two.
    size_t problems;
};

// Each case: what it shows, the command line, then what the host reads.
const CommandLineCase kCommandLines[] = {
    {"the launcher's form of a loader start", R"(/ld "Z:\opt\suite\KryLoader.arx" /nologo)",
     {R"(Z:\opt\suite\KryLoader.arx)"}, {}, true, "", 0},
    {"a quoted path with blanks stays one argument", R"(/ld "C:\Program Files\Kry\a.arx")",
     {R"(C:\Program Files\Kry\a.arx)"}, {}, false, "", 0},
    {"switches ignore letter case and may repeat", R"(/LD a.arx /Ld b.arx /NoLogo)", {"a.arx", "b.arx"}, {}, true,
     "", 0},
    {"a support list is split at ';' and every folder ends in a backslash",
     R"(/s "C:\Kry\support; D:\more\ ;;")", {}, {R"(C:\Kry\support\)", R"(D:\more\)"}, false, "", 0},
    {"our own script switch", R"(/script "Z:\tmp\run.scr")", {}, {}, false, R"(Z:\tmp\run.scr)", 0},
    {"a switch without its value is a problem, not a crash", "/ld", {}, {}, false, "", 1},
    {"unknown words are named and skipped", "/nologo /p profile", {}, {}, true, "", 2},
    {"backslashes before a quote follow the platform's rules", R"(/ld "a\\" /nologo)", {"a\\"}, {}, true, "", 0},
    {"an empty line asks for nothing", "", {}, {}, false, "", 0},
};

TEST(HostOptions, CommandLineIsSplitAndReadByThePlatformsRules) {
    for (const CommandLineCase& c : kCommandLines) {
        SCOPED_TRACE(c.says);
        // The line holds arguments alone: its first word is already read as a switch, with no
        // program name before it.
        const HostOptions o = parseHostCommandLine(c.line);
        EXPECT_EQ(o.modules, c.modules);
        EXPECT_EQ(o.supportFolders, c.support);
        EXPECT_EQ(o.noLogo, c.noLogo);
        EXPECT_EQ(o.script, c.script);
        EXPECT_EQ(o.problems.size(), c.problems);
    }
}

TEST(HostOptions, ProblemsNameTheSwitch) {
    const HostOptions o = parseHostCommandLine("/script /x");
    // "/x" is taken as the script's name; nothing is left over.
    EXPECT_EQ(o.script, "/x");
    const HostOptions missing = parseHostCommandLine("/nologo /s");
    // The assertion ends the test on a wrong count, so that `problems[0]` is not read from an
    // empty list.
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(missing.problems[0], "The switch /s needs a value.");
    const HostOptions unknown = parseHostCommandLine("/b start.scr");
    ASSERT_EQ(unknown.problems.size(), 2u);
    EXPECT_EQ(unknown.problems[0], "Unknown switch \"/b\" ignored.");
}

struct ScriptCase {
    const char* says;
    const char* text;
    // One flat list: line ends separate tokens but leave no mark in it, though they still end a
    // comment or an unclosed quote.
    std::vector<std::string> tokens;
};

// Each case: what it shows, a script text and its tokens.
const ScriptCase kScripts[] = {
    {"blanks, tabs and line ends separate", "MACROOPEN 1\tA\r\nWAIT   50\n", {"MACROOPEN", "1", "A", "WAIT", "50"}},
    {"comment lines are skipped, also indented", "; open\n  ; more\nLIST\n", {"LIST"}},
    {"a ';' inside a line is part of a token", "ECHO a;b\n", {"ECHO", "a;b"}},
    {"quotes keep blanks, a doubled quote is one quote", "ECHO \"a b\" \"say \"\"hi\"\"\"\n",
     {"ECHO", "a b", "say \"hi\""}},
    {"an empty quoted token is a token", "ECHO \"\"\n", {"ECHO", ""}},
    {"an unclosed quote ends at the line end", "ECHO \"open\nLIST\n", {"ECHO", "open", "LIST"}},
    {"no final line end is needed", "LIST", {"LIST"}},
    {"an empty script has no tokens", "", {}},
};

TEST(HostOptions, ScriptsAreReadAsTokens) {
    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> tokens;
        // Each row must succeed, even the unclosed quote and the empty script. The text arrives as
        // a C string, so a NUL byte cannot be tested from this table.
        ASSERT_TRUE(cadhost::tokenizeScript(c.text, tokens));
        EXPECT_EQ(tokens, c.tokens);
    }
}

TEST(HostOptions, ScriptWithANulByteIsRefusedWithItsLine) {
    // Filled beforehand, so that the last check proves a refusal empties the list and not merely
    // adds nothing to it.
    std::vector<std::string> tokens{"stale"};
    std::string problem;
    // The length is given because a string built from the bare literal would stop at the NUL. The
    // 14 bytes are 5 for the first line and 9 for the second, NUL and line end included.
    EXPECT_FALSE(cadhost::tokenizeScript(std::string("LIST\nECHO a\0b\n", 14), tokens, &problem));
    EXPECT_EQ(problem, "line 2: a NUL byte");
    EXPECT_TRUE(tokens.empty());
}

TEST(HostOptions, PointTexts) {
    // Each row: a text, whether it is a point, and the point.
    const struct {
        const char* text;
        bool ok;
        // Two coordinates put the point at z 0, as "1.5,-2" shows; refused rows leave this unused.
        cad::Point3d point;
    } rows[] = {
        {"1,2,3", true, {1, 2, 3}},    {"1.5,-2", true, {1.5, -2, 0}}, {"+1,2e1,0", true, {1, 20, 0}},
        {"1", false, {}},              {"1,2,3,4", false, {}},         {"1,,3", false, {}},
        {"a,b", false, {}},            {"1,2,", false, {}},            {"", false, {}},
        {"nan,1", false, {}},          {"1e999,1", false, {}},         {" 1,2", false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // No row expects 9,9,9, so a point left unwritten after success, or changed after a
        // refusal, shows up.
        cad::Point3d p{9, 9, 9};
        EXPECT_EQ(cad::parsePoint(row.text, p), row.ok);
        // A refused text leaves the point alone.
        EXPECT_EQ(p, row.ok ? row.point : (cad::Point3d{9, 9, 9}));
    }
}

TEST(HostOptions, KeyNames) {
    // Each row: a name from a script, whether it is a key, and which.
    const struct {
        const char* text;
        bool ok;
        // A letter or digit key is its character code, the letter in upper case: "a" gives 'A'.
        ui::Key key;
        ui::Modifiers modifiers;
    } rows[] = {
        {"ENTER", true, ui::Key::enter, ui::noModifiers},
        {"escape", true, ui::Key::escape, ui::noModifiers},
        {"shift+Tab", true, ui::Key::tab, ui::withShift},
        {"CTRL+shift+f12", true, ui::Key::f12, ui::Modifiers{true, true}},
        {"F1", true, ui::Key::f1, ui::noModifiers},
        {"a", true, ui::Key('A'), ui::noModifiers},
        {"ctrl+7", true, ui::Key('7'), ui::withCtrl},
        {"F13", false, {}, {}},
        {"F0", false, {}, {}},
        {"F4x", false, {}, {}},
        {"shift+", false, {}, {}},
        {"", false, {}, {}},
        {"ab", false, {}, {}},
        {"+", false, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Reset for each row, so that a result from the row before cannot pass for this one.
        ui::Key key = ui::Key::none;
        ui::Modifiers modifiers{};
        ASSERT_EQ(cadhost::parseKeyName(row.text, key, modifiers), row.ok);
        // After a refusal nothing is asked of `key` and `modifiers`, unlike the point texts, whose
        // target must stay unchanged.
        if (!row.ok) continue;
        EXPECT_EQ(key, row.key);
        EXPECT_EQ(modifiers, row.modifiers);
    }
}

}  // namespace
