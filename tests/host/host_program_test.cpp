// The host program run as a person or the launcher starts it: modules from
// the command line and from scripts, refusals, picks answered by a script,
// the drawing, and the exit status.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/host_runner.h"

namespace {

using host_test::after;
using host_test::HostRun;
using host_test::runHostProgram;
using host_test::TempFolder;

std::string fixture(const std::string& name) {
    return files::toSystem(std::string(HOST_FIXTURE_DIR) + "/" + name);
}

HostRun runPlain(const TempFolder& folder, const std::string& script, std::vector<std::string> arguments = {}) {
    folder.write("run.scr", script);
    arguments.insert(arguments.begin(), "/nologo");
    arguments.push_back("/script");
    arguments.push_back(folder.system("run.scr"));
    return runHostProgram(arguments, folder.native());
}

struct RefusalCase {
    const char* says;
    std::string file;  // system path; empty: write "not a module" text as bogus.arx
    const char* line;  // what the command line must say
};

TEST(HostProgram, FilesThatAreNotModulesAreRefusedAndTheHostGoesOn) {
    TempFolder folder;
    folder.write("bogus.arx", "this is a text file, not a shared object\n");
    folder.write("notes.txt", "text\n");
    // Each case: what it shows, the file, and the line the host prints.
    const RefusalCase cases[] = {
        {"a text file named .arx", folder.system("bogus.arx"), "it is not a module ("},
        {"a shared object without acrxEntryPoint", fixture("NoEntry.arx"),
         "it is not a module: it exports no acrxEntryPoint."},
        {"a module for an older interface version", fixture("OldVersion.arx"),
         "it was built for module interface 3, this host offers 16."},
        {"a module for a newer interface version", fixture("NewVersion.arx"),
         "it was built for module interface 17, this host offers 16."},
        {"a module whose initialisation fails", fixture("FailingInit.arx"), "its initialisation failed."},
        {"a file without the module extension", folder.system("notes.txt"),
         "a module is a file with the extension \".arx\"."},
        {"a file that does not exist", folder.system("missing.arx"), "there is no such file."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.says);
        const HostRun run = runPlain(folder, "LOADMODULE \"" + c.file + "\"\nMODULES\nECHO @goes-on\n");
        EXPECT_NE(run.output.find("Unable to load " + c.file + ": " + c.line), std::string::npos) << run.output;
        // Nothing stays loaded, the next commands still run, and the failed
        // load counts as a failed command.
        EXPECT_EQ(after(run.output, "Command: MODULES").find(".arx ("), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("\n@goes-on\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.status, 1);
    }
}

TEST(HostProgram, RefusedStartUpModuleLeavesTheSuiteLoadable) {
    TempFolder folder;
    const HostRun run = runPlain(folder, "MODULES\n", {"/ld", fixture("NoEntry.arx"), "/ld", host_test::loaderPath()});
    EXPECT_NE(run.output.find("exports no acrxEntryPoint"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Tabix.arx (unlocked"), std::string::npos) << run.output;
    EXPECT_EQ(run.status, 0);
}

TEST(HostProgram, FailedInitialisationTakesItsCommandsWithIt) {
    TempFolder folder;
    const HostRun run = runPlain(folder, "LOADMODULE " + fixture("FailingInit.arx") + "\nGROUPS\nLEFTBEHIND\n");
    EXPECT_EQ(run.output.find("must never run"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Group FIXTURE_FAILING"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Unknown command \"LEFTBEHIND\"."), std::string::npos) << run.output;
}

TEST(HostProgram, LockedModuleStaysUntilTheEndAndLeftoverCommandsAreRemoved) {
    TempFolder folder;
    const HostRun run = runPlain(folder, "LOADMODULE " + fixture("Careless.arx") +
                                             "\nCARELESSHELLO\nUNLOADMODULE Careless.arx\nMODULES\n");
    EXPECT_NE(run.output.find("Hello from the careless module."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Module Careless.arx is locked and cannot be unloaded."), std::string::npos)
        << run.output;
    EXPECT_NE(after(run.output, "Command: MODULES").find("Careless.arx (locked)"), std::string::npos) << run.output;
    // At the end the host unloads it anyway, sends the message first, and
    // drops the command it left behind.
    const std::string end = after(run.output, "Script ended");
    EXPECT_NE(end.find("Careless module: unload message.\n"
                       "Command FIXTURE_CARELESS CARELESSHELLO of module Careless.arx removed on unload.\n"
                       "Module Careless.arx unloaded."),
              std::string::npos)
        << run.output;
}

TEST(HostProgram, ModulesNamedWithoutAFolderAreFoundInTheSupportFolders) {
    TempFolder folder;
    const HostRun run = runPlain(folder, "MODULES\n",
                                 {"/s", "Z:\\nowhere\\;" + files::toSystem(std::string(HOST_FIXTURE_DIR) + "/"),
                                  "/ld", "Careless.arx"});
    EXPECT_NE(run.output.find("Careless.arx (locked)"), std::string::npos) << run.output;
}

TEST(HostProgram, LoaderStopsAtTheFirstModuleMissingFromItsFolder) {
    // Each case: which of the suite's modules lie beside the loader, and
    // which of them end up loaded.
    const struct {
        const char* says;
        std::vector<std::string> present;
        const char* firstMissing;
        std::vector<std::string> loaded;
    } cases[] = {
        {"nothing beside the loader", {}, "Keldra.arx", {}},
        {"the core library without Tabix", {"Keldra.arx"}, "Tabix.arx", {"Keldra.arx"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        TempFolder folder;
        const std::string modules = std::string(ARDOVAN_BINARY_DIR) + "/modules/";
        std::vector<std::string> copies{"KryLoader.arx"};
        copies.insert(copies.end(), c.present.begin(), c.present.end());
        for (const std::string& name : copies) {
            std::string bytes;
            ASSERT_TRUE(files::readFile(files::toSystem(modules + name), bytes));
            folder.write("suite/" + name, bytes);
        }
        const HostRun run = runPlain(folder, "MODULES\n", {"/ld", folder.system("suite/KryLoader.arx")});
        EXPECT_NE(run.output.find("Unable to load " + folder.system(std::string("suite/") + c.firstMissing) +
                                  ": there is no such file."),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(std::string("The suite is not loaded: ") + c.firstMissing + " failed."),
                  std::string::npos)
            << run.output;
        const std::string listed = after(run.output, "Command: MODULES");
        for (const char* name : {"Keldra.arx", "Tabix.arx"}) {
            const bool expected = std::find(c.loaded.begin(), c.loaded.end(), name) != c.loaded.end();
            EXPECT_EQ(listed.find(std::string(name) + " (") != std::string::npos, expected) << name;
        }
        EXPECT_NE(listed.find("KryLoader.arx ("), std::string::npos) << "the loader itself stays";
    }
}

TEST(HostProgram, PicksAreAnsweredFromTheScript) {
    TempFolder folder;
    const HostRun run = runPlain(folder,
                                 "GETPOINT 1,2,3\n"
                                 "GETPLANE 0,0,5 0,0,1\n"
                                 "GETUCS 1,1,0 1,0,0 0,1,0\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Point (x,y,z): 1,2,3\nPoint 1,2,3\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Plane through 0,0,5 normal 0,0,1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Coordinate system at 1,1,0 x 1,0,0 y 0,1,0"), std::string::npos) << run.output;
}

TEST(HostProgram, BadPickAnswersFailTheirCommandOnly) {
    TempFolder folder;
    // Each line: a pick and an answer it must refuse.
    const HostRun run = runPlain(folder,
                                 "GETPOINT 1;2\n"
                                 "GETPLANE 0,0,0 0,0,0\n"
                                 "GETUCS 0,0,0 1,0,0 2,0,0\n"
                                 "GETOBJECT 99\n"
                                 "GETOBJECT x\n"
                                 "GETPOINT 4,5\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("*Invalid point* \"1;2\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Invalid plane* (the normal is zero)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Invalid coordinate system* (the axes are zero or parallel)"), std::string::npos);
    EXPECT_NE(run.output.find("*No object* #99 in the drawing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Invalid object* \"x\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Point 4,5,0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Script ended: 6 commands, 5 failed."), std::string::npos) << run.output;
}

TEST(HostProgram, ObjectsTheCoreLibraryPlacesCanBePickedAndErased) {
    TempFolder folder;
    folder.write("s.scr", "MACROOPEN 0 Beam\nMACROOPEN 0 Column\nLIST\nGETOBJECT #2\nERASE 1\nLIST\n");
    const HostRun run = runHostProgram({"/nologo", "/ld", host_test::loaderPath(), "/script", folder.system("s.scr")},
                                       folder.native());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("#1 macro caption=Beam\n#2 macro caption=Column\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Object #2 macro"), std::string::npos) << run.output;
    EXPECT_NE(after(run.output, "Erased #1.").find("\n#2 macro caption=Column\n"), std::string::npos);
    EXPECT_EQ(after(run.output, "Erased #1.").find("#1 macro"), std::string::npos) << run.output;
}

TEST(HostProgram, ScriptProblemsGiveTheirOwnStatus) {
    TempFolder folder;
    const HostRun missing = runHostProgram({"/nologo", "/script", folder.system("absent.scr")}, folder.native());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("Unable to read the script"), std::string::npos) << missing.output;
    EXPECT_NE(missing.output.find("Unable to read the script " + folder.system("absent.scr") + ".\n"),
              std::string::npos)
        << missing.output;
    // A script that cannot be read as commands runs none of them.
    folder.write("nul.scr", std::string("ECHO @ran\n\0\n", 12));
    const HostRun nul = runHostProgram({"/nologo", "/script", folder.system("nul.scr")}, folder.native());
    EXPECT_EQ(nul.status, 2);
    EXPECT_NE(nul.output.find("Unable to run the script " + folder.system("nul.scr") + ": line 2: a NUL byte.\n"),
              std::string::npos)
        << nul.output;
    EXPECT_EQ(nul.output.find("@ran"), std::string::npos) << nul.output;
}

TEST(HostProgram, CommandArgumentsMissingAtTheEndOfTheScriptCancelTheCommand) {
    TempFolder folder;
    const HostRun run = runPlain(folder, "WAIT\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("*Cancel* (no more input)"), std::string::npos) << run.output;
    const HostRun bad = runPlain(folder, "WAIT -5\nWAIT soon\nFROBNICATE\n");
    EXPECT_NE(bad.output.find("*Invalid time*"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("*Invalid number* \"soon\""), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("Unknown command \"FROBNICATE\"."), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("3 commands, 3 failed."), std::string::npos) << bad.output;
}

TEST(HostProgram, DialogActionsNeedADialogAndAUsableControl) {
    TempFolder folder;
    folder.write("a.scr", "CLICK 1\nMACROOPEN 1 Plate\nCLICK 4711\nCLICK one\nKEY shift+ctrl+F13\nKEY ctrl+F4x\n"
                          "TYPE abc\nKEY shift+TAB\nCLICK 1\nWINDOWS\n");
    const HostRun run = runHostProgram({"/nologo", "/ld", host_test::loaderPath(), "/script", folder.system("a.scr")},
                                       folder.native());
    EXPECT_NE(run.output.find("*Error* No dialog is open."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Error* \"Plate\" has no usable control 4711."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Error* \"Plate\" has no usable control one."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Invalid key* \"shift+ctrl+F13\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Invalid key* \"ctrl+F4x\""), std::string::npos) << run.output;
    // Typing, a known key and the close button still work afterwards.
    EXPECT_NE(run.output.find("Script ended: 10 commands, 5 failed."), std::string::npos) << run.output;
    EXPECT_EQ(after(run.output, "Command: WINDOWS").find("Window "), std::string::npos) << run.output;
}

TEST(HostProgram, UnknownSwitchesAreNamedAndTheBannerFollowsNologo) {
    TempFolder folder;
    folder.write("e.scr", "\n");
    const HostRun run = runHostProgram({"/p", "x", "/script", folder.system("e.scr")}, folder.native());
    EXPECT_NE(run.output.find("CAD host, module interface"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Unknown switch \"/p\" ignored."), std::string::npos) << run.output;
    const HostRun quiet = runHostProgram({"/nologo", "/script", folder.system("e.scr")}, folder.native());
    EXPECT_EQ(quiet.output.find("CAD host"), std::string::npos) << quiet.output;
    EXPECT_EQ(quiet.status, 0);
}

TEST(HostProgram, CommandsTypedAtTheConsoleRunUntilTheInputEnds) {
    TempFolder folder;
    // A person types commands and their answers over several lines; the
    // session ends with the input and unloads the suite.
    folder.write("typed.txt", "MACROOPEN\n1\nTyped\nFOCUS\nMACROCLOSE 0\nGETPOINT\n  7,8,9  \n");
    const HostRun run =
        runHostProgram({"/nologo", "/ld", host_test::loaderPath()}, folder.native(), folder.native("typed.txt"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Keep focus (0 or 1): 1\nCaption: Typed\nMacro dialog 0 opened."), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Focus: \"Typed\" [Dialog]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("EndDlgMacroModeless(0) answered true."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Point 7,8,9"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Module KryLoader.arx unloaded."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Script ended"), std::string::npos) << "no script was run";
}

// The command line holds Windows-1252 text; the terminal speaks UTF-8. A
// name typed in UTF-8 is held as its Windows-1252 bytes ("?" for a character
// the code page lacks) and printed back in UTF-8; a script file's bytes are
// Windows-1252 and print in UTF-8 as well.
TEST(HostProgram, TheConsoleSpeaksUtf8AndTheCommandLineWindows1252) {
    TempFolder folder;
    folder.write("typed.txt", "FROB\xC3\x84Z\nFROB\xE6\x97\xA5Z\n");
    const HostRun typed = runHostProgram({"/nologo"}, folder.native(), folder.native("typed.txt"));
    EXPECT_NE(typed.output.find("Unknown command \"FROB\xC3\x84Z\"."), std::string::npos) << typed.output;
    EXPECT_NE(typed.output.find("Unknown command \"FROB?Z\"."), std::string::npos) << typed.output;
    const HostRun script = runPlain(folder, "FROB\xC4Z\n");
    EXPECT_NE(script.output.find("Unknown command \"FROB\xC3\x84Z\"."), std::string::npos) << script.output;
    // A script in a folder "Gr\xFCn", named on the command line in UTF-8 as a
    // terminal types it, is found.
    std::filesystem::create_directories(folder.native("Gr\xC3\xBCn"));
    folder.write("Gr\xC3\xBCn/run.scr", "FROBZ\n");
    std::string typedPath = "Z:" + folder.native("Gr\xC3\xBCn/run.scr");
    std::replace(typedPath.begin(), typedPath.end(), '/', '\\');
    const HostRun named = runHostProgram({"/nologo", "/script", typedPath}, folder.native());
    EXPECT_NE(named.output.find("Unknown command \"FROBZ\"."), std::string::npos) << named.output;
}

// A macro dialog opened on a macro without tabs shows labels and buttons
// alone: its picture is written, and RENDER fails, naming it empty. Its
// dropped-down group list is part of it on the screen, no dialog of its own.
TEST(HostProgram, RenderWritesEveryShownDialogToAPictureAndFailsOnAnEmptyOne) {
    TempFolder folder;
    folder.write("r.scr", "MACROOPEN 0 Plate\nCLICK 1177\nWINDOWS\nRENDER \"" + folder.system("pictures\\") + "\"\n");
    const HostRun run = runHostProgram({"/nologo", "/ld", host_test::loaderPath(), "/script", folder.system("r.scr")},
                                       folder.native());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Rendered \"Plate\" [Dialog] (dialog 8131) to " + folder.system("pictures\\Plate.png") +
                              ", 0 controls with content\n*Empty dialog* \"Plate\" [Dialog] shows no text, item, "
                              "cell or picture\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Window \"\" [ComboLBox] shown\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Rendered \"\" [ComboLBox]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Script ended: 4 commands, 1 failed."), std::string::npos) << run.output;
    std::string png;
    ASSERT_TRUE(files::readFile(folder.system("pictures\\Plate.png"), png)) << run.output;
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace

namespace {

using host_test::runScript;

// Every command a person can type, listed with one line each; every module
// command of the suite says what it does, and HELP <command> what it asks.
TEST(HostConsole, HelpListsEveryCommandWithWhatItDoes) {
    TempFolder folder;
    const HostRun run = runScript(folder, "HELP\nHELP macroopen\nHELP WAIT\nECHO @after\nHELP NOSUCH\n");
    const std::string list = after(run.output, "Command: HELP\n");
    for (const char* builtin : {"LOADMODULE", "WINDOWS", "RENDER", "CLICK", "KEY", "TYPE", "ANSWER", "QUIT"})
        EXPECT_NE(list.find(std::string("  ") + builtin + " "), std::string::npos) << builtin << "\n" << run.output;
    EXPECT_NE(list.find("Commands of the group KELDRA:"), std::string::npos) << run.output;
    EXPECT_NE(list.find("  MACROSAMPLE"), std::string::npos) << run.output;
    EXPECT_EQ(list.find("(not described)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("MACROOPEN <keep focus 0|1> <caption>\n  places a macro"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("WAIT <milliseconds>\n"), std::string::npos) << run.output;
    // HELP alone takes no argument from the next line.
    EXPECT_NE(run.output.find("Command: ECHO\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Error* No command \"NOSUCH\". HELP lists them."), std::string::npos) << run.output;
    EXPECT_EQ(run.status, 1);
}

TEST(HostConsole, WindowsListsTheShownOnesUnlessAskedForAll) {
    TempFolder folder;
    const HostRun run = runScript(folder,
                                  "MACROOPEN 0 Shown\nMACROOPEN 0 Other\nWINDOWS\nMACROCLOSE 1\nWAIT 50\n"
                                  "ECHO @one\nWINDOWS\nECHO @all\nWINDOWS ALL\nWINDOWS SOME\n");
    const std::string both = after(run.output, "Command: WINDOWS\n");
    EXPECT_NE(both.find("\"Shown\""), std::string::npos) << run.output;
    EXPECT_NE(both.find("\"Other\""), std::string::npos) << run.output;
    const std::string one = after(run.output, "@one\n");
    const std::string shownOnly = one.substr(0, one.find("@all"));
    EXPECT_EQ(shownOnly.find(" hidden"), std::string::npos) << run.output;
    EXPECT_NE(shownOnly.find("\"Shown\" [Dialog] shown"), std::string::npos) << run.output;
    EXPECT_EQ(shownOnly.find("\"Other\""), std::string::npos) << run.output;
    // The tool tips of the dialog's controls are there, hidden.
    const std::string all = after(run.output, "@all\n");
    EXPECT_NE(all.find("[ToolTip] hidden"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("*Error* WINDOWS takes ALL or nothing, not \"SOME\"."), std::string::npos) << run.output;
}

// A script's message box that no line answers is cancelled and reported, so
// that no default can write a file; ANSWER gives the next answer.
TEST(HostConsole, ScriptMessageBoxesAreCancelledUnlessTheScriptAnswers) {
    TempFolder folder;
    const std::string asking = files::toSystem(std::string(HOST_FIXTURE_DIR) + "/Asking.arx");
    const std::string first = folder.system("first.txt"), second = folder.system("second.txt");
    const HostRun run = runPlain(folder, "LOADMODULE \"" + asking + "\"\nASKSAVE \"" + first +
                                             "\"\nANSWER YES\nASKSAVE \"" + second + "\"\nANSWER NO\n"
                                             "ANSWER PERHAPS\nHELP ASKSAVE\n");
    EXPECT_NE(run.output.find("Message \"Asking\": Save the changes to " + first +
                              "?\nAnswered Cancel (the script gave no answer).\nAsked: cancelled."),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.native("first.txt")));
    EXPECT_NE(run.output.find("Answered Yes.\nAsked: saved."), std::string::npos) << run.output;
    EXPECT_EQ(test_support::readFile(folder.native("second.txt")), "saved\n");
    EXPECT_NE(run.output.find("*Invalid answer* \"PERHAPS\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ASKSAVE <file>\n  asks whether to save"), std::string::npos) << run.output;
}

// At the console the prompt stands once before each command, on the line
// where the user types, and never as an empty "Command:" line.
TEST(HostConsole, ConsoleShowsOnePromptPerCommand) {
    TempFolder folder;
    folder.write("typed.txt", "ECHO one\nGETPOINT 1,2,3\nMACROOPEN 0 Shown\nMACROCLOSE 0\nWAIT 50\n");
    const HostRun run = runHostProgram({"/nologo", "/ld", host_test::loaderPath()}, folder.native(),
                                       folder.native("typed.txt"));
    EXPECT_EQ(run.output.find("Command:\n"), std::string::npos) << run.output;
    // Input that is not a terminal is shown as it is read.
    EXPECT_NE(run.output.find("Command: ECHO\nText to print: one\none\nCommand: GETPOINT\nPoint (x,y,z): 1,2,3\n"
                              "Point 1,2,3\nCommand: MACROOPEN\n"),
              std::string::npos)
        << run.output;
    // Closing the dialog asks for the prompt again; it is there once.
    EXPECT_NE(run.output.find("Command: WAIT\nMilliseconds to wait: 50\nCommand: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Command: Command:"), std::string::npos) << run.output;
    EXPECT_EQ(run.status, 0);
}

// The host as the launcher starts it: in a session of its own, with the
// launcher's terminal as standard input, or with a terminal of its own.
struct TerminalRun {
    int status = -1;
    std::string output;
};

// Runs the host with `arguments` in a new session whose standard input is
// the slave of a fresh pseudo terminal: the session's controlling terminal
// when `own`, else a terminal of no session of the host's. `typed` goes to
// the terminal; `environment` is set in the child ("NAME=value", or "NAME"
// to remove it).
TerminalRun runOnTerminal(bool own, const std::vector<std::string>& arguments, const std::string& typed,
                          const std::vector<std::string>& environment) {
    TerminalRun run;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo terminal";
        return run;
    }
    const std::string slave = ::ptsname(master);
    int out[2];
    if (::pipe(out) != 0) return run;
    std::vector<std::string> argv{"/usr/bin/timeout", "-s", "KILL", "60", CADHOST_EXE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> vector;
    for (std::string& a : argv) vector.push_back(a.data());
    vector.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        // Without O_NOCTTY the first terminal a session leader opens becomes its own.
        const int in = ::open(slave.c_str(), own ? O_RDWR : O_RDWR | O_NOCTTY);
        if (in < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        for (const std::string& e : environment) {
            const size_t eq = e.find('=');
            if (eq == std::string::npos) ::unsetenv(e.c_str());
            else ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        ::execv(vector[0], vector.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (!typed.empty()) {
        [[maybe_unused]] const ssize_t written = ::write(master, typed.data(), typed.size());
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, size_t(n));
    ::close(out[0]);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    ::close(master);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(HostConsole, WithoutAConsoleTheHostOpensOneOfItsOwnOrSaysWhyItEnds) {
    TempFolder folder;
    const std::vector<std::string> arguments{"/nologo", "/ld", host_test::loaderPath()};
    // Headless there is no console to open: the host says so and ends,
    // without reading a line of the terminal.
    TerminalRun run = runOnTerminal(false, arguments, "ECHO typed\n",
                                    {"ARDOVAN_HEADLESS=1", "ARDOVAN_HOST_SCRIPT"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("started without a console of its own and without a script, so it ends"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("typed"), std::string::npos) << run.output;

    // On a display the host runs itself in a console window; the terminal
    // program gets the host's own file and every argument.
    const std::string record = folder.native("xterm.args");
    folder.write("xterm", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n");
    std::filesystem::permissions(folder.native("xterm"), std::filesystem::perms::owner_all);
    run = runOnTerminal(false, arguments, "",
                        {"ARDOVAN_HEADLESS", "ARDOVAN_HOST_SCRIPT", "DISPLAY=:97",
                         "PATH=" + folder.native() + ":/usr/bin:/bin"});
    EXPECT_EQ(run.status, 0) << run.output;
    std::string expected = "-title\nCAD host\n-fa\nDejaVu Sans Mono\n-fs\n10\n-geometry\n100x24+0-0\n-e\n" +
                           std::filesystem::canonical(CADHOST_EXE).string() + "\n";
    for (const std::string& a : arguments) expected += a + "\n";
    EXPECT_EQ(test_support::readFile(record), expected) << run.output;

    // A script given in the environment runs as it would anywhere.
    folder.write("run.scr", "ECHO scripted\n");
    run = runOnTerminal(false, arguments, "",
                        {"ARDOVAN_HEADLESS=1", "ARDOVAN_HOST_SCRIPT=" + folder.system("run.scr")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Text to print: scripted\nscripted\n"), std::string::npos) << run.output;

    // The null device, as a program started from a desktop has it, is no
    // console either; a file is input.
    const HostRun detached = runHostProgram(arguments, folder.native(), "/dev/null");
    EXPECT_EQ(detached.status, 2) << detached.output;
    EXPECT_NE(detached.output.find("without a console of its own"), std::string::npos) << detached.output;
    folder.write("typed.txt", "ECHO \"from a file\"\n");
    const HostRun typed = runHostProgram(arguments, folder.native(), folder.native("typed.txt"));
    EXPECT_EQ(typed.status, 0) << typed.output;
    EXPECT_NE(typed.output.find("Text to print: from a file\nfrom a file\n"), std::string::npos) << typed.output;

    // A person who starts the host in a terminal types at its console there.
    run = runOnTerminal(true, arguments, "ECHO typed\nQUIT\n", {"ARDOVAN_HEADLESS=1", "ARDOVAN_HOST_SCRIPT"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Text to print: typed"), std::string::npos) << run.output;
}

}  // namespace
