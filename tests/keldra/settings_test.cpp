/*
 * Checks the settings read from a configuration file, the translations of macro texts and the
 * texts picked by number. The tests that need files write them below the fixture's drive C:, name
 * the configuration by its system path and then ask gSettings, gMacroLangs, dialString or string
 * for the result. The work language found through gSettings also decides what the other three
 * return, so a test sets the path before it compares any text. These objects are shared by all the
 * tests, which is why the fixture resets them.
 */
#include "keldra/kry_settings.h"

#include "temp_drive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

namespace {

// Gives each test a drive of its own and takes back the two things a test may leave in the
// process: the configuration path and the environment variable.
class Settings : public TempDrive {
protected:
    // The variable is cleared here as well as in the test that sets it, so that a test which ends
    // early doesn't steer the next one.
    void TearDown() override {
        gSettings.setConfigPath("");
        ::unsetenv("ARDOVAN_KRY_CFG");
        TempDrive::TearDown();
    }
};

TEST_F(Settings, ConfigLinesKeysAndFolders) {
    put("suite/kryv6.cfg",
        "# comment\r\n"
        "KRYLIB=C:\\old\\\r\n"           // key without case; later line wins
        " krylib=C:\\ignored\\\r\n"      // a blank before the key: no key
        "krylib=D:\\Library \r\n"        // value verbatim, separator added
        "krydir=/opt/kry\r\n"            // native path becomes a system path
        "workLanguage=NL\r\n"
        "other = x\r\n");
    gSettings.setConfigPath("C:\\suite\\kryv6.cfg");
    EXPECT_TRUE(gSettings.configRead());
    // The blank at the end of the value stays, and the separator goes after it because the value
    // doesn't end in one.
    EXPECT_EQ(gSettings.libDir(), "D:\\Library \\");
    // A native path outside the folder that stands for drive C: comes out on drive Z:.
    EXPECT_EQ(gSettings.kryDir(), "Z:\\opt\\kry\\");
    EXPECT_EQ(gSettings.workLanguage(), "NL");
    // The line is cut at the "=" and nothing is trimmed, so "other = x" has the key "other " and
    // the value " x".
    EXPECT_EQ(gSettings.value("other "), " x");
    EXPECT_EQ(gSettings.value("missing"), "");
    EXPECT_EQ(gMacroLangs.GetCurLanguage(), "Dutch");
}

TEST_F(Settings, DefaultsWithoutKeysOrFile) {
    // A key with an empty value counts as not given, and a line without "=" is passed over.
    put("suite/kryv6.cfg", "krydir=\nnothing\n");
    gSettings.setConfigPath("C:\\suite\\kryv6.cfg");
    EXPECT_EQ(gSettings.kryDir(), "C:\\suite\\");    // the file's folder
    EXPECT_EQ(gSettings.libDir(), "C:\\suite\\");    // the installation folder
    EXPECT_EQ(gSettings.workLanguage(), "EN");
    gSettings.setConfigPath("C:\\none\\kryv6.cfg");
    EXPECT_FALSE(gSettings.configRead());
    // The folder comes from the path alone, so it is known even when no file could be read there.
    EXPECT_EQ(gSettings.kryDir(), "C:\\none\\");
}

TEST_F(Settings, EnvironmentOverrideAndModuleFolder) {
    put("env/kryv6.cfg", "krylib=C:/lib/\n");
    ::setenv("ARDOVAN_KRY_CFG", (root + "/c/env/kryv6.cfg").c_str(), 1);
    // An empty path hands the choice to the environment variable, which therefore has to be set
    // before this call. It holds a native path, while configPath gives the system form.
    gSettings.setConfigPath("");
    EXPECT_EQ(gSettings.configPath(), "C:\\env\\kryv6.cfg");
    // Just the last separator is brought to a backslash; the slash inside the value stays as
    // written.
    EXPECT_EQ(gSettings.libDir(), "C:/lib\\");
    ::unsetenv("ARDOVAN_KRY_CFG");
    // With neither a path nor the variable, the configuration is looked for in the module's own
    // folder.
    gSettings.reload();
    Kry_String module = keldraModuleFolder();
    EXPECT_EQ(gSettings.configPath(), module + "kryv6.cfg");
    // Either form of the library proves the folder right, as the module may be built shared or
    // static.
    EXPECT_TRUE(files::isFile((module + "libkeldra.so").str()) || files::isFile((module + "libkeldra.a").str()))
        << module.c_str();
}

TEST(Texts, NumbersGiveTextsOrAMarker) {
    EXPECT_EQ(dialString(1), "OK");
    EXPECT_EQ(dialString(2), "Cancel");
    EXPECT_EQ(dialString(999999), "[text 999999]");
    EXPECT_EQ(string(-5), "[text -5]");
    EXPECT_FALSE(dialString(695).isEmpty());
}

// Every text number the dialogs use has a text of its own.
TEST(Texts, EveryNumberTheDialogsUseHasAText) {
    // A sample from every group of dialogs: designer, macro dialogs, macro
    // editor, grids, section libraries and production tools.
    const int dialog[] = {1,   2,   87,  90,  171, 285,  620,  633,  652,  695,  697,  719,  735,  744,
                          784, 803, 825, 843, 864, 869,  897,  916,  962,  983,  999,  1034, 1056, 1098,
                          1135, 1149, 1157, 1324, 1376, 1401, 1457, 1458, 1510, 1511, 1644};
    // A number without a text gives the marker "[text N]", so finding no "[text" means that the
    // number has a real one.
    for (int n : dialog) EXPECT_EQ(dialString(n).find("[text"), -1) << "dialString(" << n << ")";
    const int other[] = {2220, 2262, 2263, 2333, 10046, 10049, 10157, 10164, 10320, 10418, 10421};
    for (int n : other) EXPECT_EQ(string(n).find("[text"), -1) << "string(" << n << ")";
    // Texts that callers extend keep their final blank.
    EXPECT_EQ(append(string(10157), 1), "Plate 1");
    EXPECT_EQ(append(string(2333), 2), "Object 2");
}

TEST_F(Settings, LanguagesAndTranslations) {
    // The entry "old" must be gone afterwards: the call replaces the content of the array and
    // doesn't add to it.
    Kry_StringArray names{"old"};
    gMacroLangs.GetAllLanguages(names);
    EXPECT_EQ(names, (Kry_StringArray{"Dutch", "English", "French", "German"}));
    put("lib/kryv6.cfg", "krylib=C:\\lib\\\nworkLanguage=fr\n");
    put("lib/Languages/FR.txt", "KRYPROPS 1\ns |Length=Longueur\ns Prof|Height=Hauteur\n");
    gSettings.setConfigPath("C:\\lib\\kryv6.cfg");
    EXPECT_EQ(gMacroLangs.GetCurLanguage(), "French");  // code without case
    // The index counts from 0 in the list of GetAllLanguages: Dutch 0, English 1, French 2.
    EXPECT_EQ(gMacroLangs.GetCurLanguageIndex(), 2);
    EXPECT_EQ(gMacroLangs.GetString("", "Length"), "Longueur");
    EXPECT_EQ(gMacroLangs.GetString("Prof", "Height"), "Hauteur");
    // A text without a translation in the asked section comes back unchanged.
    EXPECT_EQ(gMacroLangs.GetString("", "Height"), "Height");  // other section: none
    EXPECT_EQ(gMacroLangs.GetString("", "Width"), "Width");
    // With the flag set, the symbols at the end are cut off before the lookup and put back after
    // it: "Lengthxx" is looked up as "Length", and "Longueur" gets its "xx" again. Without the
    // flag the whole text is looked up, and "Lengthx" has no translation.
    EXPECT_EQ(gMacroLangs.GetStringChopSymbols("", "Lengthxx", true, "x"), "Longueurxx");
    EXPECT_EQ(gMacroLangs.GetStringChopSymbols("", "Lengthx", false, "x"), "Lengthx");
    // A text made of nothing but symbols leaves nothing to look up and must still come back whole.
    EXPECT_EQ(gMacroLangs.GetStringChopSymbols("", "xxx", true, "x"), "xxx");
    gMacroLangs.setTranslation("", "Width", "Largeur");
    EXPECT_EQ(gMacroLangs.GetString("", "Width"), "Largeur");
    put("lib/kryv6.cfg", "krylib=C:\\lib\\\nworkLanguage=XX\n");
    gSettings.reload();
    EXPECT_EQ(gMacroLangs.GetCurLanguage(), "English");  // unknown code
    EXPECT_EQ(gMacroLangs.GetString("", "Length"), "Length");
}

// The work language picks the texts by number: "workLanguage" of the
// configuration, else "defset.dat" beside it, else English.
TEST_F(Settings, WorkLanguageChoosesTheTexts) {
    struct Case {
        const char* config;
        const char* defset;  // nullptr: no "defset.dat"
        const char* language;
        const char* cancel;
        const char* plate;
    };
    // The key in "defset.dat" is matched without case but needs its exact shape, at the start of
    // the line and with one blank before the "=". Hence the case with no blank, two blanks and a
    // leading blank finds no language in any of its three lines and ends at English.
    const Case cases[] = {
        {"workLanguage=DE\n", nullptr, "German", "Abbrechen", "Platte "},
        {"WORKLANGUAGE=fr\n", nullptr, "French", "Annuler", "Platine "},
        {"workLanguage=NL\n", "worklanguage = FR\n", "Dutch", "Annuleren", "Plaat "},  // defset.dat unread
        {"krylib=C:\\lib\\\n", "a\nWorkLanguage = FR\nx\n", "French", "Annuler", "Platine "},
        {"workLanguage=\n", "worklanguage = DE\nworklanguage = NL\n", "Dutch", "Annuleren", "Plaat "},  // last wins
        {"", "worklanguage=DE\nworklanguage  = DE\n worklanguage = DE\n", "English", "Cancel", "Plate "},
        {"", "worklanguage = XX\n", "English", "Cancel", "Plate "},  // unknown code
        {"", nullptr, "English", "Cancel", "Plate "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " / " + (c.defset ? c.defset : "no defset.dat"));
        // Without this, the "defset.dat" of one case would still be there for a later case that
        // expects none.
        test_support::removeFolder(root + "/c/suite");
        put("suite/kryv6.cfg", c.config);
        if (c.defset) put("suite/defset.dat", c.defset);
        // The path is the same in every round, so the call has to take in the new content of the
        // file even though the path didn't change.
        gSettings.setConfigPath("C:\\suite\\kryv6.cfg");
        EXPECT_EQ(gMacroLangs.GetCurLanguage(), c.language);
        EXPECT_EQ(dialString(2), c.cancel);
        EXPECT_EQ(string(10157), c.plate);
    }
    put("suite/kryv6.cfg", "workLanguage=DE\n");
    gSettings.setConfigPath("C:\\suite\\kryv6.cfg");
    EXPECT_EQ(dialString(1105), "Ausklinkung am Flansch");
    // The marker for an unknown number is the same in every language.
    EXPECT_EQ(dialString(999999), "[text 999999]");
}

}  // namespace
