// The module frame as the host runs it: the real host program loads the
// suite through the loader and runs scripts whose commands call Tabix's
// exports the way the core library does.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/host/host_runner.h"

namespace {

using host_test::after;
using host_test::HostRun;
using host_test::runScript;
using host_test::TempFolder;

// The registry's answers in the order they were printed: "open N" for each
// dialog opened, "end N true|false" for each EndDlgMacroModeless.
std::vector<std::string> registryEvents(const std::string& output) {
    // Group 1 takes part only in the "opened" alternative, groups 2 and 3 only in the other, so
    // whether group 1 matched tells the two answers apart. The optional minus sign lets through
    // the -1 of the last registry case.
    static const std::regex event(R"(Macro dialog (\d+) opened\.|EndDlgMacroModeless\((-?\d+)\) answered (true|false)\.)");
    std::vector<std::string> events;
    // The matches come left to right, which keeps the order of printing; output that fits neither
    // pattern is skipped.
    for (auto it = std::sregex_iterator(output.begin(), output.end(), event); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // "Macro dialog 1 opened." becomes "open 1", and "EndDlgMacroModeless(-1) answered false."
        // becomes "end -1 false".
        events.push_back(m[1].matched ? "open " + m[1].str() : "end " + m[2].str() + " " + m[3].str());
    }
    return events;
}

// Steps: "o" opens a dialog (keeping the focus), "c N" closes dialog N.
std::string registryScript(const std::vector<std::string>& steps) {
    std::string script;
    // Numbers the titles only and never goes down. In the steps o, o, o, "c 1", o the last dialog
    // is titled Dialog3 although the registry gives it number 1.
    int opened = 0;
    for (const std::string& step : steps) {
        // Any step other than "o" is taken as a close. The number starts at index 2, after "c ",
        // so "c -1" gives "MACROCLOSE -1"; a step shorter than two characters would make substr
        // throw.
        if (step == "o")
            script += "MACROOPEN 1 Dialog" + std::to_string(opened++) + "\n";
        else
            script += "MACROCLOSE " + step.substr(2) + "\n";
    }
    return script;
}

// One row of the table: the steps go through registryScript to the host, and the events must equal
// what registryEvents reads back, in the same order and number.
struct RegistryCase {
    const char* says;
    std::vector<std::string> steps;
    std::vector<std::string> events;
};

// Each case: what it shows, the steps, and the registry's answers.
const RegistryCase kRegistryCases[] = {
    {"three dialogs get 0, 1 and 2", {"o", "o", "o"}, {"open 0", "open 1", "open 2"}},
    {"a freed number is handed out again",
     {"o", "o", "o", "c 1", "o"},
     {"open 0", "open 1", "open 2", "end 1 true", "open 1"}},
    {"with 0 and 1 empty the highest empty entry, 1, is reused",
     {"o", "o", "o", "c 0", "c 1", "o"},
     {"open 0", "open 1", "open 2", "end 0 true", "end 1 true", "open 1"}},
    {"closing the last dialog drops the empty entries below it: the registry is empty and 0 comes next",
     {"o", "o", "o", "c 0", "c 1", "c 2", "o"},
     {"open 0", "open 1", "open 2", "end 0 true", "end 1 true", "end 2 true", "open 0"}},
    {"closing the last dialog keeps the entries below that hold a dialog",
     {"o", "o", "o", "c 2", "o"},
     {"open 0", "open 1", "open 2", "end 2 true", "open 2"}},
    {"closing the last drops exactly the empty run below it: 1 goes, 0 stays",
     {"o", "o", "o", "c 1", "c 2", "o"},
     {"open 0", "open 1", "open 2", "end 1 true", "end 2 true", "open 1"}},
    {"-1, the registry's length and an empty entry are unknown numbers",
     {"o", "o", "c -1", "c 2", "c 0", "c 0", "c 1", "c 0"},
     {"open 0", "open 1", "end -1 false", "end 2 false", "end 0 true", "end 0 false", "end 1 true",
      "end 0 false"}},
};

TEST(TabixFrameHost, RegistryFollowsEveryEdgeCase) {
    for (const RegistryCase& c : kRegistryCases) {
        SCOPED_TRACE(c.says);
        // Every case needs a host run of its own, because the expected events assume an empty
        // registry whose first dialog gets number 0.
        TempFolder folder;
        // The exit status is left unchecked here: the last case closes unknown numbers on purpose,
        // and a refused close makes the script end with status 1.
        const HostRun run = runScript(folder, registryScript(c.steps));
        EXPECT_EQ(registryEvents(run.output), c.events) << run.output;
    }
}

TEST(TabixFrameHost, ScriptStatusTellsWhetherEveryCommandSucceeded) {
    TempFolder folder;
    EXPECT_EQ(runScript(folder, "MACROOPEN 1 A\nMACROCLOSE 0\n").status, 0);
    // The bad number stands in the middle, so the count of 3 commands shows that the script goes
    // on after a failure, and status 1 shows that the later success does not hide it.
    const HostRun failing = runScript(folder, "MACROOPEN 1 A\nMACROCLOSE 5\nMACROCLOSE 0\n");
    EXPECT_EQ(failing.status, 1);
    EXPECT_NE(failing.output.find("Script ended: 3 commands, 1 failed."), std::string::npos) << failing.output;
}

TEST(TabixFrameHost, LoaderBringsInTheCoreLibraryThenTabixAndTakesThemOutInReverse) {
    TempFolder folder;
    const HostRun run = runScript(folder, "MODULES\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // The three lines are searched as one string, so they must follow each other directly and in
    // this order; another module listed between them would fail the test.
    EXPECT_NE(run.output.find("KryLoader.arx (unlocked, works with several drawings)\n"
                              "Keldra.arx (unlocked, works with several drawings)\n"
                              "Tabix.arx (unlocked, works with several drawings)\n"),
              std::string::npos)
        << run.output;
    const std::string end = after(run.output, "Script ended");
    const size_t tabix = end.find("Module Tabix.arx unloaded.");
    const size_t keldra = end.find("Module Keldra.arx unloaded.");
    const size_t loader = end.find("Module KryLoader.arx unloaded.");
    // A message that is not found gives npos, the largest size_t. A missing Keldra line therefore
    // fails the comparison with loader, but a missing loader line would pass as "later" than
    // keldra, which is why loader is checked against npos separately at the end.
    ASSERT_NE(tabix, std::string::npos) << run.output;
    EXPECT_LT(tabix, keldra);
    EXPECT_LT(keldra, loader);
    EXPECT_NE(loader, std::string::npos);
}

TEST(TabixFrameHost, DeferredCloseRetriesEveryFiftyMillisecondsWhileTheFlagStaysSet) {
    TempFolder folder;
    // Each marker is echoed before its WAIT, so what a timer prints during the wait lands behind
    // the marker. The waits add up: 49, then 1 to reach 50, then 50 each to reach 100 and 150. The
    // flag is cleared after the run at 100 and before the one at 150.
    const HostRun run = runScript(folder,
                                  "MACROOPEN 1 Deferred\n"
                                  "MACRODEFER 0 1\n"
                                  "MACROCLOSE 0\n"
                                  "WINDOWS\n"
                                  "ECHO @49\nWAIT 49\n"
                                  "ECHO @50\nWAIT 1\n"
                                  "WINDOWS\n"
                                  "ECHO @100\nWAIT 50\n"
                                  "MACRODEFER 0 0\n"
                                  "ECHO @150\nWAIT 50\n"
                                  "ECHO @done\n"
                                  "WINDOWS\nTIMERS\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // Cuts out the output from one marker up to the next. The line breaks around the marker demand
    // a line holding nothing else, so a command line that mentions it does not count. The first
    // marker must come before the second, or b - a would wrap around.
    auto between = [&](const std::string& from, const std::string& to) {
        const size_t a = run.output.find("\n" + from + "\n");
        const size_t b = run.output.find("\n" + to + "\n");
        return a == std::string::npos || b == std::string::npos ? std::string("<missing>")
                                                                : run.output.substr(a, b - a);
    };
    // Covers the open, the close request and the first WINDOWS listing, all before any time has
    // passed, so the window found here was still there after the close was answered.
    const std::string beforeTimer = run.output.substr(0, run.output.find("\n@49\n"));
    // The request answers true at once and leaves the dialog open.
    EXPECT_NE(beforeTimer.find("EndDlgMacroModeless(0) answered true."), std::string::npos) << run.output;
    EXPECT_NE(beforeTimer.find("Window \"Deferred\" [Dialog] shown"), std::string::npos) << run.output;
    // Nothing before 50 ms; at 50 ms the timer runs, and with the flag still
    // set it defers again, so the dialog stays.
    EXPECT_EQ(between("@49", "@50").find("Delayed timer called."), std::string::npos);
    // This stretch holds the timer's message and the WINDOWS listing that follows WAIT 1, so it
    // shows both that the timer ran and that the dialog outlived it.
    const std::string at50 = between("@50", "@100");
    EXPECT_NE(at50.find("Delayed timer called.\n"), std::string::npos) << run.output;
    EXPECT_NE(at50.find("Window \"Deferred\" [Dialog] shown"), std::string::npos) << run.output;
    // A second run 50 ms after the first proves that the first run set the timer again.
    EXPECT_NE(between("@100", "@150").find("Delayed timer called.\n"), std::string::npos) << run.output;
    // Flag cleared: the next run closes the dialog and no timer is left.
    const std::string at150 = between("@150", "@done");
    EXPECT_NE(at150.find("Delayed timer called.\n"), std::string::npos) << run.output;
    const std::string tail = after(run.output, "\n@done\n");
    EXPECT_EQ(tail.find("Window \"Deferred\""), std::string::npos) << run.output;
    EXPECT_NE(tail.find("No timer is pending."), std::string::npos) << run.output;
}

TEST(TabixFrameHost, FocusStaysInTheMainWindowUnlessTheDialogKeepsIt) {
    TempFolder folder;
    // The first argument of MACROOPEN is the keepFocus choice: 0 for Quiet, 1 for Eager. FOCUS
    // follows each opening, so each answer belongs to the dialog opened just before it.
    const HostRun run = runScript(folder,
                                  "MACROOPEN 0 Quiet\nFOCUS\n"
                                  "MACROOPEN 1 Eager\nFOCUS\n"
                                  "EDITOROPEN Frame\nFOCUS\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // The text is cut at the next MACROOPEN because the last FOCUS, after the editor, also answers
    // "main window" and would otherwise satisfy this check.
    const std::string quiet = after(run.output, "Macro dialog 0 opened.");
    EXPECT_NE(quiet.substr(0, quiet.find("Command: MACROOPEN")).find("Focus: main window"), std::string::npos)
        << run.output;
    // A dialog opened with keepFocus holds the focus, and keeps it when the
    // user turns to the command line (it answers WM_ACAD_KEEPFOCUS).
    EXPECT_NE(after(run.output, "Macro dialog 1 opened.").find("Focus: \"Eager\" [Dialog]"), std::string::npos)
        << run.output;
    // The modeless editor always gives the focus back.
    EXPECT_NE(after(run.output, "StartDlgEditConstraints answered true.").find("Focus: main window"),
              std::string::npos)
        << run.output;
}

TEST(TabixFrameHost, UnloadWithADeferredClosePendingLeavesNoTimerBehind) {
    TempFolder folder;
    // MACRODEFER sets the flag before MACROCLOSE, so the close is put off and its timer is running
    // when the module is unloaded. No WAIT comes before TIMERS, hence the full 50 ms in its
    // answer.
    const HostRun run = runScript(folder,
                                  "MACROOPEN 1 Busy\nMACRODEFER 0 1\nMACROCLOSE 0\nTIMERS\n"
                                  "UNLOADMODULE Tabix.arx\n"
                                  "ECHO @unloaded\nTIMERS\nWINDOWS\nWAIT 500\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("A timer is pending, due in 50 ms."), std::string::npos) << run.output;
    // The tail includes WAIT 500, ten times the timer's 50 ms, so a timer that survived the unload
    // would have had time to print its message here.
    const std::string tail = after(run.output, "\n@unloaded\n");
    EXPECT_NE(tail.find("No timer is pending."), std::string::npos) << run.output;
    // The search is case-sensitive, so the command name WINDOWS does not match; only a listed
    // window does.
    EXPECT_EQ(tail.find("Window "), std::string::npos) << run.output;
    EXPECT_EQ(tail.find("Delayed timer called."), std::string::npos) << run.output;
}

TEST(TabixFrameHost, UnloadRemovesTheCommandGroupAndClosesEveryDialogAndTheEditor) {
    TempFolder folder;
    const HostRun run = runScript(folder,
                                  "TABIXGROUP\nTABIXHELLO\n"
                                  "MACROOPEN 1 One\nMACROOPEN 1 Two\nEDITOROPEN Frame\n"
                                  "ECHO @open\nGROUPS\nWINDOWS\n"
                                  "UNLOADMODULE Tabix.arx\n"
                                  "ECHO @unloaded\nGROUPS\nWINDOWS\nMODULES\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // This text runs on past the unload, but the checks on the tail find neither the group nor any
    // window there, so the lines matched here must come from before it.
    const std::string open = after(run.output, "\n@open\n");
    EXPECT_NE(open.find("Group ARDOVAN_TABIX"), std::string::npos) << run.output;
    EXPECT_NE(open.find("Window \"Macro editor - Frame\" [Dialog] shown"), std::string::npos) << run.output;
    EXPECT_NE(open.find("Window \"Two\" [Dialog] shown"), std::string::npos) << run.output;
    const std::string tail = after(run.output, "\n@unloaded\n");
    EXPECT_EQ(tail.find("ARDOVAN_TABIX"), std::string::npos) << run.output;
    // The core library stays loaded, so its group must still be listed. This also shows that
    // GROUPS did answer, which gives the missing Tabix group its meaning.
    EXPECT_NE(tail.find("Group KELDRA"), std::string::npos) << run.output;
    EXPECT_EQ(tail.find("Window "), std::string::npos) << run.output;
    // The opening bracket picks out the form used by the MODULES list, "Tabix.arx (unlocked, ...",
    // and not the message that the module was unloaded.
    EXPECT_EQ(tail.find("Tabix.arx ("), std::string::npos) << run.output;
}

TEST(TabixFrameHost, ModuleLoadedAgainAfterAnUnloadStartsWithAnEmptyRegistry) {
    TempFolder folder;
    // The file name is appended directly to modulesFolder(), so that folder must end with a
    // separator. The quotes keep a path with spaces in one argument.
    const HostRun run = runScript(folder,
                                  "MACROOPEN 1 Before\nMACROOPEN 1 Second\nUNLOADMODULE Tabix.arx\n"
                                  "LOADMODULE \"" + host_test::modulesFolder() + "Tabix.arx\"\n"
                                  "MACROOPEN 1 After\nWINDOWS\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // Had the two entries survived the unload, the third dialog would have got number 2. There is
    // no "end" event either: the unload closes the dialogs without an EndDlgMacroModeless answer
    // in the output.
    EXPECT_EQ(registryEvents(run.output), (std::vector<std::string>{"open 0", "open 1", "open 0"})) << run.output;
    const std::string tail = after(run.output, "Command: WINDOWS");
    EXPECT_NE(tail.find("Window \"After\""), std::string::npos) << run.output;
    EXPECT_EQ(tail.find("Window \"Before\""), std::string::npos) << run.output;
}

TEST(TabixFrameHost, ModalRunsAreAnsweredByTheScriptsNextActions) {
    TempFolder folder;
    // The line after a modal command is its dialog's action and is not counted as a command. Of
    // the nine lines, CLICK, KEY, CLICK and LIST are such actions, which leaves the 5 commands in
    // the closing message.
    const HostRun run = runScript(folder,
                                  "MACROMODAL Cleat\nCLICK 1\n"
                                  "EDITORMODAL Base\nKEY escape\n"
                                  "EDITORMODAL Base\nCLICK 1\n"
                                  "ECHO @cancelled\nMACROMODAL Lost\nLIST\n");
    EXPECT_NE(run.output.find("Modal macro dialog ended, closed 1."), std::string::npos) << run.output;
    const size_t cancel = run.output.find("Modal macro editor ended with Cancel.");
    const size_t ok = run.output.find("Modal macro editor ended with OK.");
    // Escape answers the first editor and CLICK 1 the second, so Cancel has to come before OK. OK
    // is checked against npos as well, since a missing OK would still compare as later.
    ASSERT_NE(cancel, std::string::npos) << run.output;
    EXPECT_NE(ok, std::string::npos) << run.output;
    EXPECT_LT(cancel, ok);
    // A command that is no action for the dialog cancels it and fails the
    // command that opened it.
    const std::string tail = after(run.output, "\n@cancelled\n");
    EXPECT_NE(tail.find("*Cancel* LIST is not an action for the dialog \"Lost\"."), std::string::npos) << run.output;
    EXPECT_NE(tail.find("Modal macro dialog ended, closed 0."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Script ended: 5 commands, 1 failed."), std::string::npos) << run.output;
    EXPECT_EQ(run.status, 1);
}

TEST(TabixFrameHost, CloseButtonOfAModelessDialogGoesThroughTheRegistry) {
    TempFolder folder;
    // Free gets number 0 and Busy number 1. The first CLICK 1 meets Busy with its flag set, so the
    // close is deferred; after the flag is cleared, WAIT 50 lets the timer finish it, and the
    // second CLICK 1 closes Free.
    const HostRun run = runScript(folder,
                                  "MACROOPEN 1 Free\nMACROOPEN 1 Busy\nMACRODEFER 1 1\nCLICK 1\n"
                                  "ECHO @clicked\nMACRODATA 1\nWINDOWS\n"
                                  "MACRODEFER 1 0\nWAIT 50\nCLICK 1\nECHO @both\nWINDOWS\nMACROOPEN 1 Next\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // The deferred dialog stays, its data now says it was closed.
    const std::string clicked = after(run.output, "\n@clicked\n");
    EXPECT_NE(clicked.find("Macro dialog 1: \"Busy\", closed 1, deferred 1"), std::string::npos) << run.output;
    EXPECT_NE(clicked.find("Window \"Busy\" [Dialog] shown"), std::string::npos) << run.output;
    const std::string both = after(run.output, "\n@both\n");
    // MACROOPEN Next comes after the last WINDOWS, so its dialog is never listed and the search
    // for any window stays valid to the end of the output.
    EXPECT_EQ(both.find("Window "), std::string::npos) << run.output;
    // With Free still open Next would get 1, and an empty entry 1 left behind would be reused
    // before 0.
    EXPECT_NE(both.find("Macro dialog 0 opened."), std::string::npos) << "the registry is empty again";
}

TEST(TabixFrameHost, DestroyAllClosesEveryDialogAndDefersTheBusyOne) {
    TempFolder folder;
    // A, B and C get 0, 1 and 2. Only B carries the flag, so it alone is still open at @all, and
    // it goes once the flag is cleared and the 50 ms have passed.
    const HostRun run = runScript(folder,
                                  "MACROOPEN 1 A\nMACROOPEN 1 B\nMACROOPEN 1 C\nMACRODEFER 1 1\n"
                                  "MACROCLOSEALL\nECHO @all\nWINDOWS\nTIMERS\n"
                                  "MACRODEFER 1 0\nWAIT 50\nECHO @later\nWINDOWS\nMACROOPEN 1 D\n");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string all = after(run.output, "\n@all\n");
    // Cut at the next marker, so that the checks see the state right after MACROCLOSEALL and
    // nothing from after the timer has run.
    const std::string now = all.substr(0, all.find("@later"));
    EXPECT_NE(now.find("Window \"B\" [Dialog] shown"), std::string::npos) << run.output;
    EXPECT_EQ(now.find("Window \"A\""), std::string::npos) << run.output;
    EXPECT_EQ(now.find("Window \"C\""), std::string::npos) << run.output;
    EXPECT_NE(now.find("A timer is pending"), std::string::npos) << run.output;
    const std::string later = after(run.output, "\n@later\n");
    EXPECT_EQ(later.find("Window "), std::string::npos) << run.output;
    // The highest empty entry is reused first, so a leftover entry 1 or 2 would have given D that
    // number instead of 0.
    EXPECT_NE(later.find("Macro dialog 0 opened."), std::string::npos) << run.output;
}

TEST(TabixFrameHost, GetDlgMacroDataCopiesTheOpenDialogsDataAndRefusesUnknownNumbers) {
    TempFolder folder;
    // With one dialog open, 1 is the first number past the end of the registry. That refused query
    // fails its command, which is why the script ends with status 1.
    const HostRun run = runScript(folder, "MACROOPEN 1 Beam\nMACRODATA 0\nMACRODATA 1\n");
    EXPECT_NE(run.output.find("Macro dialog 0: \"Beam\", closed 0, deferred 0, object #1."), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("GetDlgMacroData(1) answered false."), std::string::npos) << run.output;
    EXPECT_EQ(run.status, 1);
}

TEST(TabixFrameHost, ModelessEditorIsOpenedOnceAndClosedThroughItsSlot) {
    TempFolder folder;
    const HostRun run = runScript(folder,
                                  "EDITOROPEN First\nEDITOROPEN Second\nECHO @two\nWINDOWS\n"
                                  "EDITORCLOSE\nECHO @closed\nWINDOWS\nEDITORCLOSE\nEDITOROPEN Third\nWINDOWS\n");
    // Status 0 covers the two calls without effect as well: opening Second while First is open and
    // the second EDITORCLOSE, with no editor left, both count as successes.
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string two = after(run.output, "\n@two\n");
    EXPECT_NE(two.find("Macro editor - First"), std::string::npos) << run.output;
    // "Macro editor - " is part of a window title and not of the command line, so the line that
    // asked for Second does not match here.
    EXPECT_EQ(two.substr(0, two.find("@closed")).find("Macro editor - Second"), std::string::npos) << run.output;
    const std::string closed = after(run.output, "\n@closed\n");
    // Cut before EDITOROPEN because the editor titled Third is listed further down; finding it
    // there shows that the slot can be used again after a close.
    EXPECT_EQ(closed.substr(0, closed.find("EDITOROPEN")).find("Window "), std::string::npos) << run.output;
    EXPECT_NE(closed.find("Macro editor - Third"), std::string::npos) << run.output;
}

}  // namespace
