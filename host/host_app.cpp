/*
 * Runs a CAD host session, from a script on virtual time or from standard input at the console,
 * and returns a status. runHost sets up the clock or display, the main window and the modules,
 * then hands an input to Session::loop, which takes one word at a time as a command. Commands draw
 * their arguments from that same input, so tokens have to be used up in order. In a script, modal
 * dialogs come back to Session through ScriptModalInput and message boxes through ScriptAnswerer,
 * so the script goes on inside a command that is still running. The console side shares gConsole
 * to decide when the prompt is due.
 */
#include "host/host_app.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/cad/drawing.h"
#include "platform/cad/editor.h"
#include "platform/cad/host_services.h"
#include "platform/cad/host_version.h"
#include "platform/cad/rx.h"
#include "platform/cad/command_line.h"
#include "platform/files/cp1252.h"
#include "platform/files/files.h"
#include "ui/clock.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/display.h"
#include "ui/paint.h"
#include "ui/text_fit.h"
#include "ui/window.h"
#include "ui/windowed_dialogs.h"

namespace cadhost {

namespace {

// Works byte by byte; the cast is needed because std::toupper is undefined for a negative char,
// which bytes above 0x7F may be. Command names, ALL and the ANSWER words are compared in this
// form, so the user may type any case.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The drawing area; it takes the focus whenever the user is back in the
// drawing or on the command line.
class MainFrame : public ui::Window {
public:
    MainFrame() : ui::Window("CadHostFrame") {}
    bool acceptsFocus() const override { return true; }

protected:
    void onClose() override {}  // the session ends with QUIT or the end of its input
    // Windows the main window owns stay above it, as owned windows do, also
    // when the user clicks into the drawing or the focus comes back to it.
    void onActivate(bool active) override {
        if (!active) return;
        // The owned windows are collected before the first one is raised, so that raising cannot
        // disturb the walk over topLevels.
        std::vector<ui::Window*> owned;
        for (ui::Window* w : ui::desktop().topLevels())
            if (w != this && w->owner() == this) owned.push_back(w);
        // Raised from the last listed to the first: the first listed is raised last and ends in
        // front, so the owned windows keep their order among themselves.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it) (*it)->bringToTop();
    }
};

// Feeds a tokenized script to the session. Tokens and line numbers run in parallel and are popped
// together; the tokens are complete from the start, so nothing here ever waits.
class ScriptInput : public cad::CommandInput {
public:
    ScriptInput(std::vector<std::string> tokens, std::vector<int> lines)
        : tokens_(tokens.begin(), tokens.end()), lines_(lines.begin(), lines.end()) {}
    // The prompt is ignored, since nobody is there to read it. False means the script is used up,
    // which ends the main loop and cancels a running dialog.
    bool nextToken(std::string_view, std::string& token) override {
        if (tokens_.empty()) return false;
        token = std::move(tokens_.front());
        tokens_.pop_front();
        if (!lines_.empty()) {
            line_ = lines_.front();
            lines_.pop_front();
        }
        return true;
    }
    bool moreOnLine() const override { return !lines_.empty() && lines_.front() == line_; }

private:
    std::deque<std::string> tokens_;
    std::deque<int> lines_;
    int line_ = 0;
};

// What the console shows last, so that the command prompt appears once
// where the user types, and never as an empty line of its own.
struct ConsoleState {
    // True when the last byte written was a newline, or when the terminal itself moved on after
    // the user pressed Enter.
    bool atLineStart = true;
    // True only while the command prompt is the last thing on the screen; any other output clears
    // it, so the prompt is written anew below that output.
    bool promptShown = false;
    // Set by Session::loop just around its wait for a command name; it tells the wait for a
    // command apart from the wait for an argument.
    bool waitingForCommand = false;
};
ConsoleState gConsole;

// Console text has to pass through here rather than straight to stdout, or gConsole no longer
// matches the screen and prompts double or vanish. Empty text returns early because back() needs
// at least one character.
void consoleWrite(std::string_view text) {
    if (text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    gConsole.atLineStart = text.back() == '\n';
    gConsole.promptShown = false;
}

void showCommandPrompt() {
    if (gConsole.promptShown) return;
    if (!gConsole.atLineStart) consoleWrite("\n");
    consoleWrite("Command: ");
    // Set after the write, because consoleWrite itself clears the flag.
    gConsole.promptShown = true;
    std::fflush(stdout);
}

// Lines from standard input; while it waits, posted messages and timers are
// served, and with a display its input too, so that the dialogs stay usable
// between commands.
class ConsoleInput : public cad::CommandInput {
public:
    // The timer's callback does nothing; its firing alone ends a wait on the display. A nonzero
    // wakeTimer_ also selects the display branch in nextToken.
    ConsoleInput() {
        // With a display, waiting for its input must also come back now and
        // then to look at standard input.
        if (ui::displayActive()) wakeTimer_ = ui::desktop().setTimer(50, [](int) {});
    }
    ~ConsoleInput() override {
        if (wakeTimer_) ui::desktop().killTimer(wakeTimer_);
    }
    // A copy would hold the same timer id and kill it a second time.
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

    // Hands out queued tokens first and reads more input only when the queue is empty. Each pass
    // of the waiting loop serves windows and timers before it waits again, so dialogs stay alive
    // while nothing is typed.
    bool nextToken(std::string_view prompt, std::string& token) override {
        std::fflush(stdout);
        // Judged before any reading: true only if the user has to type now, at a terminal. A
        // second command from the same typed line finds the queue filled and counts as not typed,
        // so Session::loop prints its name itself.
        typed_ = pending_.empty() && ::isatty(STDIN_FILENO);
        while (pending_.empty()) {
            // Looked at only when the queue is empty, so tokens read before the end of the input
            // are still handed out.
            if (ended_) return false;
            serveWindows();
            ui::Desktop& d = ui::desktop();
            if (wakeTimer_) {
                if (ui::displayClosed()) return false;
                // With a display, standard input is only peeked at with a timeout of 0; the real
                // waiting is done by the display's input source, which the 50 ms timer interrupts
                // so that typed lines are noticed.
                pollfd in{STDIN_FILENO, POLLIN, 0};
                if (::poll(&in, 1, 0) > 0) {
                    readLine(prompt);
                } else if (ui::Window* main = cad::mainWindow(); main && d.inputSource()) {
                    d.inputSource()->waitForInput(*main);
                }
                continue;
            }
            // Minus one lets poll wait without limit, which is right only when no timer is
            // pending.
            int timeout = -1;
            uint64_t due = 0;
            if (d.nextTimerDue(due)) {
                const uint64_t now = d.clock().nowMs();
                // An overdue timer gives 0, as due - now would wrap around in unsigned arithmetic.
                // A timer due in 300 ms gives 300; one due in 5000 ms gives 1000, and the loop
                // simply comes round again. The cap also keeps the value inside an int.
                timeout = due <= now ? 0 : int(std::min<uint64_t>(due - now, 1000));
            }
            pollfd in{STDIN_FILENO, POLLIN, 0};
            // A timeout returns 0 and reads nothing; the next pass then fires the timer that
            // became due.
            if (::poll(&in, 1, timeout) > 0) readLine(prompt);
        }
        if (typed_) {
            // The terminal showed the line and its end.
            gConsole.atLineStart = true;
            gConsole.promptShown = false;
        }
        // Only the text is moved out, so the line number of the front token can still be read
        // before the pop.
        token = std::move(pending_.front().text);
        line_ = pending_.front().line;
        pending_.pop_front();
        return true;
    }
    bool moreOnLine() const override { return !pending_.empty() && pending_.front().line == line_; }
    bool typedAtPrompt() const override { return typed_; }

private:
    // Drains the posted messages before it fires timers, including messages that handlers post
    // while it runs.
    void serveWindows() {
        ui::Desktop& d = ui::desktop();
        while (d.pumpPending()) {
        }
        d.fireDueTimers();
    }
    // Reads what standard input has; after a line that held nothing, shows
    // `prompt` again on the line the terminal moved to.
    void readLine(std::string_view prompt) {
        // One read may bring part of a line or several lines. Complete lines become tokens at
        // once, and the rest waits in text_ for the next read.
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // Both the end of the input and a read error end the session. Text after the last newline
        // is dropped, not run as a command.
        if (n <= 0) {
            ended_ = true;
            text_.clear();
            return;
        }
        text_.append(buffer, size_t(n));
        size_t end;
        // If text_ holds "WAIT 50\nLI", the first pass queues WAIT and 50 with one line number and
        // leaves "LI", which stays until its newline arrives.
        while ((end = text_.find('\n')) != std::string::npos) {
            std::vector<std::string> tokens;
            // The terminal types UTF-8; the command line holds Windows-1252.
            tokenizeScript(cp1252::fromUtf8(std::string_view(text_).substr(0, end)), tokens);
            // Counts empty lines too, so tokens of different lines never share a number and
            // moreOnLine can rely on a plain comparison.
            ++lines_;
            if (tokens.empty()) emptyLine_ = true;
            for (std::string& t : tokens) pending_.push_back({std::move(t), lines_});
            text_.erase(0, end + 1);
        }
        // One line may not grow without bound while no line end comes.
        if (text_.size() > 65536) text_.clear();
        // Only when the read gave no token at all is the prompt repeated; if a command came along
        // with the empty line, that command runs and the prompt follows later.
        if (pending_.empty() && emptyLine_) {
            gConsole.atLineStart = true;
            gConsole.promptShown = false;
            // While an argument is awaited, its own prompt is repeated instead of the command
            // prompt.
            if (gConsole.waitingForCommand) showCommandPrompt();
            else consoleWrite(prompt);
            std::fflush(stdout);
        }
        emptyLine_ = false;
    }
    // A word together with its line, so that one queue carries both and they cannot drift apart.
    struct Token {
        std::string text;
        long line = 0;  // which line of the input it came on
    };
    std::deque<Token> pending_;
    std::string text_;  // what came after the last complete line
    long lines_ = 0, line_ = 0;
    bool typed_ = false;
    // Lives only within one readLine call; it is a note that some line of the chunk held no token.
    bool emptyLine_ = false;
    // Never reset: once the input has ended, nextToken answers false as soon as the queue is
    // empty.
    bool ended_ = false;
    // Zero when there was no display at construction; nextToken then waits in poll alone.
    int wakeTimer_ = 0;
};

// The registry hands out a base pointer, so the cast gives null if the entry is of another class.
// Callers use the result untested: the entry must be registered before a module is loaded or a
// command runs. The same holds for commands().
AcRxDynamicLinker* linker() { return dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker")); }
AcEdCommandStack* commands() {
    return dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

// Lets `ms` pass on the desktop's clock, firing each timer at its due time.
void letTimePass(uint64_t ms) {
    ui::Desktop& d = ui::desktop();
    // The end is fixed once, so time that handlers take on the clock counts towards the wait and
    // does not lengthen it.
    const uint64_t until = d.clock().nowMs() + ms;
    for (;;) {
        // Messages go first in each round, as their handlers may start or stop timers and so
        // change which one is due next.
        while (d.pumpPending()) {
        }
        uint64_t due = 0;
        // A timer due exactly at the end still fires. From 1000 with 200 ms to pass, a timer
        // repeating every 50 ms fires at 1050, 1100, 1150 and 1200; the one due at 1250 ends the
        // loop.
        if (!d.nextTimerDue(due) || due > until) break;
        d.clock().waitUntil(due);
        d.fireDueTimers();
    }
    // Covers the stretch after the last timer, or the whole wait when there was none. Messages
    // from the last timers were drained before the loop ended; the drain below takes what came up
    // during this last stretch.
    d.clock().waitUntil(until);
    while (d.pumpPending()) {
    }
}

// Names a window for console output. A control is named by its top-level window and its own id,
// for example "Beam" [Dialog] control 12, the id that CLICK and CONTROL take. Null gives "none",
// so FOCUS can pass the focus on unchecked.
std::string describe(ui::Window* w) {
    if (!w) return "none";
    if (w == cad::mainWindow()) return "main window";
    ui::Window* top = w->topLevel();
    std::string text = "\"" + top->text() + "\" [" + top->className() + "]";
    if (w != top) text += " control " + std::to_string(w->id());
    return text;
}

// A dropped-down list, a tool tip or a menu: part of another window on the
// screen, not a dialog of its own.
bool isPopupOfAnother(const ui::Window* w) {
    return dynamic_cast<const ui::ComboListWindow*>(w) || dynamic_cast<const ui::ToolTip*>(w) ||
           dynamic_cast<const ui::PopupMenuWindow*>(w);
}

// Keeps letters and digits and turns each other byte into an underscore: "Beam (new)" becomes
// "Beam__new_". No path separator gets through, so the picture stays in the folder given. Captions
// that map to the same name share one file name.
std::string fileNameFor(std::string_view caption) {
    std::string name;
    for (char c : caption) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "window" : name;
}

// The dialog that script actions go to: the running modal window, else the
// active window, else the topmost shown one; never the main window.
ui::Window* actionTarget(ui::Window* modal) {
    // The modal window wins even when it is hidden or another window is active, as it is the one
    // waiting for the script's input.
    if (modal) return modal;
    ui::Window* active = ui::desktop().activeWindow();
    if (active && active != cad::mainWindow() && active->isVisible()) return active;
    // Reached when the main window or a hidden window is active; the first shown window in the
    // desktop's order is taken.
    for (ui::Window* w : ui::desktop().topLevels())
        if (w != cad::mainWindow() && w->isVisible()) return w;
    return nullptr;
}

// The host's own commands, as HELP lists them.
struct BuiltinCommand {
    const char* name;
    const char* arguments;
    const char* summary;
};
// Read by HELP alone; Session::builtin tests the names on its own, so a new command needs a row
// here and a branch there. Names must be in upper case, because HELP compares them with
// upper(arg). QUIT has a row but no branch: Session::loop handles it.
constexpr BuiltinCommand kBuiltins[] = {
    {"HELP", "[command]", "lists the commands, or tells what one command asks for"},
    {"LOADMODULE", "<module>", "loads a module (a name without folder is looked for in the support folders)"},
    {"UNLOADMODULE", "<module name>", "unloads a module"},
    {"MODULES", "", "lists the loaded modules"},
    {"GROUPS", "", "lists the command groups"},
    {"WAIT", "<milliseconds>", "lets time pass; timers fire at their due times"},
    {"TIMERS", "", "tells whether a timer is pending"},
    {"FOCUS", "", "names the window that holds the keyboard focus"},
    {"WINDOWS", "[ALL]", "lists the shown dialogs (with ALL the hidden ones too)"},
    {"RENDER", "<folder>",
     "writes every shown dialog to <folder><caption>.png; fails on an empty dialog or a text that does not fit"},
    {"ECHO", "<text>", "prints the text"},
    {"LIST", "", "lists the objects of the drawing"},
    {"ERASE", "<object>", "erases an object of the drawing (its number, as LIST shows it)"},
    {"GETPOINT", "<x,y,z>", "asks for a point and prints it"},
    {"GETPLANE", "<x,y,z> <normal x,y,z>", "asks for a plane and prints it"},
    {"GETOBJECT", "<object>", "asks for an object of the drawing and prints it"},
    {"GETUCS", "<origin x,y,z> <x axis> <y axis>", "asks for a coordinate system and prints it"},
    {"CLICK", "<control id>", "clicks a control of the dialog in front"},
    {"KEY", "<key>", "presses a key in the dialog in front: ENTER, ESCAPE, TAB, SPACE, F1..F12, a letter, "
                     "arrows ...; \"shift+\" and \"ctrl+\" may come first"},
    {"TYPE", "<text>", "types the text into the focused control"},
    {"CONTROL", "<control id>", "prints a control of the dialog in front: its text, state, check and selection"},
    {"ANSWER", "<OK|CANCEL|YES|NO|ABORT|RETRY|IGNORE>",
     "answers the next message box of a script (without one a script's message box is cancelled)"},
    {"QUIT", "", "ends the session"},
};

// Runs the host's commands and keeps what one command leaves for later steps: the modal window in
// front, the failures counted during modal runs, and the queued message box answers. The main loop
// enters through command, a running dialog through modalStep, and both reach the same builtin.
class Session {
public:
    // Keeps a reference, not a copy, so the options must outlive the session.
    explicit Session(const HostOptions& options) : options_(options) {}

    // A module named without a folder is looked for in the support folders.
    std::string resolveModule(const std::string& path) const {
        // Any separator or drive colon means the user chose the place, and the path is passed on
        // unchanged.
        if (path.find_first_of("\\/:") != std::string::npos) return path;
        // The first folder that has the file wins. Folder and name are joined as they are, so each
        // folder must end with its separator.
        for (const std::string& folder : options_.supportFolders)
            if (files::isFile(folder + path)) return folder + path;
        // Found nowhere: the bare name goes to the linker, which decides what becomes of it.
        return path;
    }

    // The return value tells success, `handled` tells whether the name is one of the host's. It is
    // set first, so that each early return of false reads as a known command that failed; only
    // falling through all branches clears it, and then command() looks among the registered
    // commands.
    bool builtin(const std::string& name, bool& handled) {
        handled = true;
        std::string arg;
        if (name == "LOADMODULE") {
            if (!cad::getString("Module to load (a path, or a name in the support folders): ", arg)) return false;
            return linker()->loadModule(resolveModule(arg).c_str(), true);
        }
        if (name == "UNLOADMODULE") {
            if (!cad::getString("Module to unload: ", arg)) return false;
            return linker()->unloadModule(arg.c_str(), true);
        }
        if (name == "MODULES") {
            for (const std::string& m : linker()->loadedModules())
                acutPrintf("%s (%s%s)\n", m.c_str(), linker()->isApplicationLocked(m.c_str()) ? "locked" : "unlocked",
                           linker()->isAppMDIAware(m.c_str()) ? ", works with several drawings" : "");
            return true;
        }
        if (name == "GROUPS") {
            for (const std::string& g : commands()->groupNames()) acutPrintf("Group %s\n", g.c_str());
            return true;
        }
        if (name == "WAIT") {
            int ms = 0;
            if (!cad::getInt("Milliseconds to wait: ", ms)) return false;
            // The lower bound matters for the cast below, where a negative number would become a
            // huge unsigned wait; the upper bound is one hour.
            if (ms < 0 || ms > 3600000) {
                cad::failCommand("*Invalid time* (0 to 3600000 milliseconds)");
                return false;
            }
            letTimePass(uint64_t(ms));
            return true;
        }
        if (name == "TIMERS") {
            // The due time may already have passed; the comparison in the output then gives 0,
            // where a plain unsigned subtraction would wrap.
            uint64_t due = 0;
            if (ui::desktop().nextTimerDue(due))
                acutPrintf("A timer is pending, due in %llu ms.\n",
                           (unsigned long long)(due > ui::desktop().clock().nowMs() ? due - ui::desktop().clock().nowMs() : 0));
            else
                acutPrintf("No timer is pending.\n");
            return true;
        }
        if (name == "FOCUS") {
            acutPrintf("Focus: %s\n", describe(ui::desktop().focus()).c_str());
            return true;
        }
        if (name == "WINDOWS") {
            // Hidden windows only when asked for: a person wants what is on the screen.
            const bool all = cad::getOptionalString("All windows (ALL): ", arg) && upper(arg) == "ALL";
            // A word other than ALL is refused rather than ignored, so a mistyped option does not
            // look like a plain WINDOWS.
            if (!arg.empty() && !all) {
                cad::failCommand("*Error* WINDOWS takes ALL or nothing, not \"" + arg + "\".");
                return false;
            }
            int shown = 0;
            for (ui::Window* w : ui::desktop().topLevels()) {
                if (w == cad::mainWindow() || (!all && !w->isVisible())) continue;
                acutPrintf("Window %s %s\n", describe(w).c_str(), w->isVisible() ? "shown" : "hidden");
                ++shown;
            }
            if (shown == 0) acutPrintf(all ? "No window besides the drawing.\n" : "No dialog is shown.\n");
            return true;
        }
        if (name == "HELP") return help();
        if (name == "ANSWER") {
            if (!cad::getString("Answer to the next message box (OK, CANCEL, YES, NO, ABORT, RETRY, IGNORE): ", arg))
                return false;
            const int answer = messageBoxAnswer(upper(arg));
            if (!answer) {
                cad::failCommand("*Invalid answer* \"" + arg + "\"");
                return false;
            }
            // Queued, not overwritten: several ANSWER commands in a row serve the following
            // message boxes in the order given.
            answers_.push_back(answer);
            return true;
        }
        if (name == "RENDER") {
            if (!cad::getString("Folder for the pictures: ", arg)) return false;
            // The file name is appended directly below, so the folder needs a separator at its
            // end; an empty folder stays empty.
            if (!arg.empty() && arg.back() != '\\' && arg.back() != '/') arg += '\\';
            files::createFolder(arg);
            // A failure only clears this flag and the loop goes on, so one RENDER reports the
            // faults of all dialogs instead of stopping at the first.
            bool ok = true;
            for (ui::Window* w : ui::desktop().topLevels()) {
                if (w == cad::mainWindow() || !w->isVisible() || isPopupOfAnother(w)) continue;
                const std::string file = arg + fileNameFor(w->text()) + ".png";
                const size_t filled = ui::controlsWithContent(*w).size();
                const auto* dialog = dynamic_cast<const ui::Dialog*>(w);
                const std::string from =
                    dialog && dialog->templateId() ? " (dialog " + std::to_string(dialog->templateId()) + ")" : "";
                if (ui::saveWindowPng(*w, file)) {
                    acutPrintf("Rendered %s%s to %s, %zu controls with content\n", describe(w).c_str(), from.c_str(),
                               file.c_str(), filled);
                } else {
                    cad::failCommand("*Render failed* " + file);
                    ok = false;
                }
                // A dialog of labels and buttons alone was given nothing to show.
                if (filled == 0) {
                    cad::failCommand("*Empty dialog* " + describe(w) + " shows no text, item, cell or picture");
                    ok = false;
                }
                // Checked whether or not the picture was saved, since it asks the window and not
                // the file.
                for (const ui::UnfitText& unfit : ui::textsThatDoNotFit(*w)) {
                    cad::failCommand("*Text does not fit* " + describe(unfit.control) + " \"" +
                                     unfit.text + "\" needs " + std::to_string(unfit.needed) + " of " +
                                     std::to_string(unfit.available) + (unfit.height ? " pixels of height" : " pixels"));
                    ok = false;
                }
            }
            return ok;
        }
        if (name == "CLICK" || name == "KEY" || name == "TYPE") return dialogAction(name);
        if (name == "CONTROL") return describeControl();
        if (name == "ECHO") {
            if (!cad::getString("Text to print: ", arg)) return false;
            acutPrintf("%s\n", arg.c_str());
            return true;
        }
        if (name == "LIST") {
            const std::string text = cad::drawing().listing();
            // The listing is passed as an argument, never as the format, so a percent sign in it
            // prints as itself.
            acutPrintf("%s", text.empty() ? "The drawing is empty.\n" : text.c_str());
            return true;
        }
        if (name == "ERASE") {
            AcDbObjectId id;
            if (!cad::pickObject("Object (#number as LIST shows it): ", id)) return false;
            cad::drawing().erase(id);
            acutPrintf("Erased #%lld.\n", (long long)id.asOldId());
            return true;
        }
        if (name == "GETPOINT") {
            cad::Point3d p;
            if (!cad::pickPoint("Point (x,y,z): ", p)) return false;
            acutPrintf("Point %g,%g,%g\n", p.x, p.y, p.z);
            return true;
        }
        if (name == "GETPLANE") {
            cad::Plane p;
            if (!cad::pickPlane("Point on the plane (x,y,z): ", p)) return false;
            acutPrintf("Plane through %g,%g,%g normal %g,%g,%g\n", p.origin.x, p.origin.y, p.origin.z, p.normal.x,
                       p.normal.y, p.normal.z);
            return true;
        }
        if (name == "GETOBJECT") {
            AcDbObjectId id;
            if (!cad::pickObject("Object (#number as LIST shows it): ", id)) return false;
            // find is used without a null test; this relies on pickObject succeeding only for an
            // object that is in the drawing.
            acutPrintf("Object #%lld %s\n", (long long)id.asOldId(), cad::drawing().find(id)->kind.c_str());
            return true;
        }
        if (name == "GETUCS") {
            cad::CoordinateSystem s;
            if (!cad::pickCoordinateSystem("Origin (x,y,z): ", s)) return false;
            acutPrintf("Coordinate system at %g,%g,%g x %g,%g,%g y %g,%g,%g\n", s.origin.x, s.origin.y, s.origin.z,
                       s.xAxis.x, s.xAxis.y, s.xAxis.z, s.yAxis.x, s.yAxis.y, s.yAxis.z);
            return true;
        }
        // No branch took the name. The false returned here says nothing about success; callers
        // look at `handled` first.
        handled = false;
        return false;
    }

    // HELP: every command with one line; HELP <command>: what it asks for.
    bool help() {
        std::string arg;
        if (cad::getOptionalString("Command to describe: ", arg)) {
            const std::string name = upper(arg);
            // The host's own commands are searched before the registered ones, the same order in
            // which command() runs them, so HELP describes the one that would run.
            for (const BuiltinCommand& b : kBuiltins)
                if (name == b.name) {
                    acutPrintf("%s %s\n  %s\n", b.name, b.arguments, b.summary);
                    return true;
                }
            cad::CommandHelp text;
            // A registered command without a description is still a known command, so HELP
            // succeeds and says only that much.
            if (commands()->lookupCmd(name.c_str())) {
                if (cad::commandHelp(name, text))
                    acutPrintf("%s %s\n  %s\n", name.c_str(), text.arguments.c_str(), text.summary.c_str());
                else
                    acutPrintf("%s\n  (its module describes it not)\n", name.c_str());
                return true;
            }
            cad::failCommand("*Error* No command \"" + arg + "\". HELP lists them.");
            return false;
        }
        acutPrintf("Commands of the host (HELP <command> tells what one asks for):\n");
        for (const BuiltinCommand& b : kBuiltins) acutPrintf("  %-14s %s\n", b.name, b.summary);
        for (const std::string& group : commands()->groupNames()) {
            acutPrintf("Commands of the group %s:\n", group.c_str());
            for (const std::string& command : commands()->commandNames(group.c_str())) {
                cad::CommandHelp text;
                acutPrintf("  %-14s %s\n", command.c_str(),
                           cad::commandHelp(command, text) ? text.summary.c_str() : "(not described)");
            }
        }
        return true;
    }

    // The script's answer to the next message box, 0 when it gave none.
    int takeAnswer() {
        // Zero can stand for "none" because messageBoxAnswer uses 0 for an unknown word and ANSWER
        // refuses such a word before queueing it.
        if (answers_.empty()) return 0;
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    // CLICK <control id>, KEY <name>, TYPE <text>: input as a person gives
    // it, to the dialog actionTarget names.
    bool dialogAction(const std::string& name) {
        // The argument is taken before a dialog is looked for, so an action that fails still uses
        // up its word and the script does not run that word as the next command.
        std::string arg;
        if (!cad::getString(name == "CLICK"  ? "Control id (a number): "
                            : name == "KEY" ? "Key (ENTER, ESCAPE, TAB, F1..F12, a letter, shift+/ctrl+ ...): "
                                            : "Text to type: ",
                            arg)) return false;
        ui::Window* target = actionTarget(modal_);
        if (!target) {
            cad::failCommand("*Error* No dialog is open.");
            return false;
        }
        ui::Desktop& d = ui::desktop();
        if (name == "CLICK") {
            int id = 0;
            // The whole word must be a number: "12a" parses as 12 but stops at the "a", so `end`
            // is not the end of the word and no control is looked up.
            auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), id);
            ui::Window* control = error == std::errc() && end == arg.data() + arg.size() ? target->findDescendant(id)
                                                                                       : nullptr;
            // Hidden and disabled controls are refused, as a person could not click them either.
            if (!control || !control->isVisible() || !control->isEnabled()) {
                cad::failCommand("*Error* \"" + target->text() + "\" has no usable control " + arg + ".");
                return false;
            }
            // The click goes through the desktop at a screen position, not straight to the
            // control, so it takes the path of a real mouse click. The middle of the client area
            // is used.
            const ui::Point at = control->clientToScreen(control->clientRect().center());
            d.mouseInput(ui::MouseAction::down, ui::MouseButton::left, at, ui::noModifiers);
            d.mouseInput(ui::MouseAction::up, ui::MouseButton::left, at, ui::noModifiers);
            return true;
        }
        if (name == "KEY") {
            ui::Key key{};
            ui::Modifiers modifiers{};
            if (!parseKeyName(arg, key, modifiers)) {
                cad::failCommand("*Invalid key* \"" + arg + "\"");
                return false;
            }
            // As a keyboard does: a key the dialog manager did not take
            // makes its character too (Backspace erases in an edit).
            const ui::KeyRoute route = d.keyInput(key, ui::KeyAction::down, modifiers);
            const char32_t ch = keyCharacter(key, modifiers);
            if (route == ui::KeyRoute::delivered && ch) d.charInput(ch, modifiers);
            // Sent whatever became of the key press, so that no key stays down.
            d.keyInput(key, ui::KeyAction::up, modifiers);
            return true;
        }
        // Each byte goes in as one character. The cast through unsigned char keeps bytes above
        // 0x7F in range: 0xE4 becomes 228, where a signed char would widen to 0xFFFFFFE4.
        for (char c : arg) d.charInput(char32_t(static_cast<unsigned char>(c)), ui::noModifiers);
        return true;
    }

    // CONTROL <control id>: what a person sees of a control of the dialog
    // actionTarget names: its text, whether it is enabled and shown, a
    // box's check and a list's selection.
    bool describeControl() {
        std::string arg;
        if (!cad::getString("Control id: ", arg)) return false;
        // May be null when no dialog is open; the lookup below tests for it, so both cases end in
        // the same message.
        ui::Window* target = actionTarget(modal_);
        int id = 0;
        auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), id);
        // Unlike CLICK, this accepts hidden and disabled controls, since the line printed reports
        // just those states.
        ui::Window* control =
            target && error == std::errc() && end == arg.data() + arg.size() ? target->findDescendant(id) : nullptr;
        if (!control) {
            cad::failCommand("*Error* No control " + arg + " in the dialog in front.");
            return false;
        }
        std::string line = "Control " + arg + " \"" + control->text() + "\" " +
                           (control->isEnabled() ? "enabled" : "disabled") + " " +
                           (control->isVisible() ? "shown" : "hidden");
        if (auto* box = dynamic_cast<ui::Button*>(control); box && (box->isCheckKind() || box->isRadio()))
            line += box->check() == ui::CheckState::checked     ? " checked"
                    : box->check() == ui::CheckState::unchecked ? " unchecked"
                                                                : " mixed";
        // A negative selection means none and prints without a text; with three entries and the
        // second chosen the line ends in: entries 3, selection 1 and that entry's text in quotes.
        if (auto* list = dynamic_cast<ui::ComboBox*>(control)) {
            const int sel = list->curSel();
            line += " entries " + std::to_string(list->count()) + ", selection " + std::to_string(sel);
            if (sel >= 0) line += " \"" + list->itemText(sel) + "\"";
        }
        acutPrintf("%s\n", line.c_str());
        return true;
    }

    // While a modal dialog runs, the script goes on with the actions for it:
    // dialog actions and the looking commands; anything else, or the end of
    // the script, cancels the dialog.
    bool modalStep(ui::Window& modal, cad::CommandInput& input) {
        std::string token;
        // Reads from the same input as the main loop: the dialog's actions are the words that
        // follow the command that opened it.
        if (!input.nextToken("Dialog: ", token)) return false;
        acutPrintf("Dialog: %s\n", token.c_str());
        const std::string name = upper(token);
        // ANSWER too: the dialog's own message boxes are asked inside its run.
        static const char* const allowed[] = {"CLICK",   "KEY",   "TYPE", "CONTROL", "WAIT",
                                              "RENDER", "WINDOWS", "FOCUS", "ECHO",    "ANSWER"};
        bool isAllowed = false;
        for (const char* a : allowed) isAllowed = isAllowed || name == a;
        // The refused word is used up, and the refusal counts as a failure of the command that
        // opened the dialog.
        if (!isAllowed) {
            acutPrintf("*Cancel* %s is not an action for the dialog \"%s\".\n", token.c_str(), modal.text().c_str());
            ++modalFailures_;
            return false;
        }
        // Saved because a dialog action can itself open a modal dialog, which calls modalStep
        // again before builtin returns; afterwards actions must go to the outer dialog again.
        ui::Window* outer = modal_;
        modal_ = &modal;
        // Each action gets an outcome of its own, so commandFailed below speaks of this action
        // alone. That is why failures are summed in modalFailures_, where the next action cannot
        // wipe them out.
        cad::beginCommandOutcome();
        bool handled = false;
        if (!builtin(name, handled) || cad::commandFailed()) ++modalFailures_;
        modal_ = outer;
        // A failed action does not close the dialog: it was counted, and the script may go on with
        // the next one.
        return true;
    }
    // Reads and clears in one step, so that the failures of one command are not charged to the
    // next.
    int takeModalFailures() {
        const int n = modalFailures_;
        modalFailures_ = 0;
        return n;
    }

    // Runs one command; false when it failed.
    bool command(const std::string& typed) {
        const std::string name = upper(typed);
        // The focus and the outcome are reset before the command starts, so it does not inherit
        // them from the command before.
        cad::returnToCommandLine();
        cad::beginCommandOutcome();
        bool handled = false;
        bool ok = builtin(name, handled);
        if (!handled) {
            if (AcRxFunctionPtr function = commands()->lookupCmd(name.c_str())) {
                function();
                // The function's own return is not looked at; a registered command reports a
                // failure through cad::commandFailed, tested at the end.
                ok = true;
            } else {
                acutPrintf("Unknown command \"%s\".\n", name.c_str());
                ok = false;
            }
        }
        // Messages the command posted are handled before the result is judged, so a failure they
        // cause still belongs to this command.
        while (ui::desktop().pumpPending()) {
        }
        // A failure inside a modal run of this command fails the command.
        const bool modalOk = takeModalFailures() == 0;
        // The modal count was taken in a statement of its own; placed behind the && it would be
        // skipped after a failure and left standing for the next command.
        return ok && !cad::commandFailed() && modalOk;
    }

    // Takes words as command names until QUIT or the end of the input and returns how many
    // commands failed. QUIT itself is not counted. Arguments are not seen here: each command draws
    // its own from the same input.
    int loop(cad::CommandInput& input, bool script) {
        // Makes cad::getString and the other questions read from this input. It is taken back at
        // the end, because the input belongs to the caller and is gone soon after.
        cad::setCommandInput(&input);
        int failed = 0, total = 0;
        std::string token;
        for (;;) {
            // With more words on the line the next command is already there, so "LIST GROUPS"
            // shows one prompt and not two.
            if (!script && !input.moreOnLine()) showCommandPrompt();
            gConsole.waitingForCommand = !script;
            const bool more = input.nextToken("Command: ", token);
            gConsole.waitingForCommand = false;
            if (!more) break;
            // A script's commands are all shown. At the console only a name the terminal has not
            // just shown at the prompt is printed, such as piped input or the second command of a
            // line.
            if (script) acutPrintf("Command: %s\n", token.c_str());
            else if (!input.typedAtPrompt()) acutPrintf("%s\n", token.c_str());
            if (upper(token) == "QUIT") break;
            ++total;
            if (!command(token)) ++failed;
        }
        cad::setCommandInput(nullptr);
        if (script) acutPrintf("Script ended: %d commands, %d failed.\n", total, failed);
        return failed;
    }

private:
    // Expects the word in upper case, as ANSWER passes it.
    static int messageBoxAnswer(const std::string& name) {
        static const std::pair<const char*, int> kAnswers[] = {
            {"OK", ui::id::ok},         {"CANCEL", ui::id::cancel}, {"YES", ui::id::yes},      {"NO", ui::id::no},
            {"ABORT", ui::id::abort},   {"RETRY", ui::id::retry},   {"IGNORE", ui::id::ignore},
        };
        for (const auto& [text, id] : kAnswers)
            if (name == text) return id;
        return 0;
    }

    const HostOptions& options_;
    // Set only while modalStep runs an action; null the rest of the time, and actionTarget then
    // falls back to the active or first shown window.
    ui::Window* modal_ = nullptr;
    int modalFailures_ = 0;
    std::deque<int> answers_;  // for the next message boxes, from ANSWER
};

// A script's answer to message boxes: what ANSWER gave, else Cancel, else No,
// else the one button there is; never a default that may write a file.
// Each is reported on the command line. No file is chosen in a file dialog.
class ScriptAnswerer : public ui::CommonDialogHandler {
public:
    explicit ScriptAnswerer(Session& session) : session_(session) {}
    // An answer is taken from the queue even if the box does not offer it. After ANSWER YES, a box
    // with OK and Cancel uses up the YES and is answered with Cancel.
    int messageBox(const ui::MessageBoxRequest& request) override {
        int answer = session_.takeAnswer();
        const bool given = answer && request.offers(answer);
        if (!given) {
            // The fallback for a box with neither Cancel nor No. back() needs at least one button
            // in the request.
            answer = request.buttonIds().back();
            for (int preferred : {ui::id::cancel, ui::id::no})
                if (request.offers(preferred)) {
                    answer = preferred;
                    break;
                }
        }
        acutPrintf("Message \"%s\": %s\nAnswered %s%s.\n", request.caption.c_str(), request.text.c_str(),
                   nameOf(answer), given ? "" : " (the script gave no answer)");
        return answer;
    }
    bool fileDialog(ui::FileDialogRequest& request) override {
        acutPrintf("File dialog \"%s\": no file chosen in a script.\n", request.title.c_str());
        return false;
    }
    int popupMenu(const ui::PopupMenu&, ui::Window*, ui::Point) override { return 0; }

private:
    static const char* nameOf(int id) {
        switch (id) {
            case ui::id::ok: return "OK";
            case ui::id::cancel: return "Cancel";
            case ui::id::yes: return "Yes";
            case ui::id::no: return "No";
            case ui::id::abort: return "Abort";
            case ui::id::retry: return "Retry";
            case ui::id::ignore: return "Ignore";
        }
        return "?";
    }
    Session& session_;
};

// A script's answer to modal runs: the next actions of the script.
class ScriptModalInput : public ui::InputSource {
public:
    // Both references must outlive this object; runHost creates it after the session and the
    // input, so it is gone before them.
    ScriptModalInput(Session& session, cad::CommandInput& input) : session_(session), input_(input) {}
    void modalStarted(ui::Window&) override {}
    // A modal run that needs input lands here, and one script action is carried out per call.
    // False, for a word that is no dialog action or the end of the script, ends the run.
    bool waitForInput(ui::Window& modal) override { return session_.modalStep(modal, input_); }

private:
    Session& session_;
    cad::CommandInput& input_;
};

// Writes the status as a number and a newline to the file the environment names; an unset or empty
// variable means no file is wanted.
void writeStatusFile(int status) {
    const char* path = std::getenv("ARDOVAN_HOST_STATUS_FILE");
    if (path && *path) files::writeFile(files::toSystem(path), std::to_string(status) + "\n");
}

}  // namespace

int runHost(const HostOptions& given) {
    // A copy, because the script name may be filled in below. The session refers to this copy, not
    // to the caller's options.
    HostOptions options = given;
    // The launcher cannot pass our own switch; the demo names its script here.
    if (options.script.empty())
        if (const char* env = std::getenv("ARDOVAN_HOST_SCRIPT"); env && *env) options.script = env;

    // Installed before the first acutPrintf, so that the logo line and the option problems already
    // reach the console.
    cad::setTranscriptSink([](cad::EntryKind kind, std::string_view text) {
        // The command line's Windows-1252 text goes to a UTF-8 terminal.
        if (kind == cad::EntryKind::Text) consoleWrite(cp1252::toUtf8(text));
        // A script shows each command as it runs it; at the console the
        // prompt comes back once, where the user types.
        if (kind == cad::EntryKind::Prompt && gConsole.waitingForCommand) showCommandPrompt();
        if (kind != cad::EntryKind::UpdateDisplay) std::fflush(stdout);
    });

    // Lives on this stack frame, so the desktop has to be given another clock before the function
    // returns.
    ui::VirtualClock scriptClock;
    const bool script = !options.script.empty();
    // A script runs headless on exact virtual time; a person at the console
    // gets the display when there is one.
    if (script)
        ui::desktop().setClock(&scriptClock);
    else
        ui::useDisplayIfAvailable();

    if (!options.noLogo) acutPrintf("CAD host, module interface %d.\n", cad::kApiVersion);
    for (const std::string& p : options.problems) acutPrintf("%s\n", p.c_str());

    MainFrame frame;
    // The main window fills the screen (the display's, when there is one).
    const ui::Size screen = ui::desktop().screenSize();
    frame.create(nullptr, 0, "Drawing1", {0, 0, screen.width, screen.height}, ui::style::visible | ui::style::caption);
    // The main window is made known before any module loads, so modules can already find it while
    // they start.
    cad::setMainWindow(&frame);
    frame.setFocus();

    Session session(options);
    for (const std::string& module : options.modules)
        linker()->loadModule(session.resolveModule(module).c_str(), true);

    // 0 when all went well, 1 when a command of the script failed, 2 when the script could not be
    // read or split into words. A console session stays at 0.
    int status = 0;
    if (script) {
        std::string text;
        std::vector<std::string> tokens;
        std::vector<int> lines;
        std::string problem;
        if (!files::readFile(options.script, text)) {
            acutPrintf("Unable to read the script %s.\n", options.script.c_str());
            status = 2;
        } else if (!tokenizeScript(text, tokens, &problem, &lines)) {
            acutPrintf("Unable to run the script %s: %s.\n", options.script.c_str(), problem.c_str());
            status = 2;
        } else {
            // The three helpers are built in the order in which they refer to each other and live
            // only in this block, so whatever points at them must be undone before the block ends.
            ScriptInput input(std::move(tokens), std::move(lines));
            ScriptModalInput modalInput(session, input);
            ScriptAnswerer answerer(session);
            ui::InputSource* previous = ui::desktop().inputSource();
            // A program that runs the host with answers of its own keeps them.
            ui::CommonDialogHandler* previousAnswerer = ui::commonDialogHandler();
            // Only the headless default is replaced; any other handler belongs to the calling
            // program and goes on answering.
            const bool answerHere = dynamic_cast<ui::HeadlessAnswerer*>(previousAnswerer) != nullptr;
            ui::desktop().setInputSource(&modalInput);
            if (answerHere) ui::setCommonDialogHandler(&answerer);
            // The number of failures is reduced to 0 or 1, which keeps 2 free for a script that
            // did not run.
            status = session.loop(input, true) == 0 ? 0 : 1;
            // Both earlier handlers are put back while the script's own still exist, so the
            // desktop and the common dialogs never point at destroyed objects.
            if (answerHere) ui::setCommonDialogHandler(previousAnswerer);
            ui::desktop().setInputSource(previous);
        }
    } else {
        // Confined to this block so that its destructor kills the wake timer before the desktop is
        // reset below. The failure count of the loop is not used.
        ConsoleInput input;
        session.loop(input, false);
    }

    // Modules go first, while the main window, the desktop and the console output are still there
    // for whatever they do on unloading.
    cad::unloadAllModules();
    cad::setMainWindow(nullptr);
    frame.destroy();
    if (ui::displayActive()) ui::closeDisplay();
    ui::desktop().reset();
    // Drops the pointer to scriptClock, which ends with this function.
    ui::desktop().setClock(nullptr);
    // Removed last of the hooks, so that messages from the shutdown steps above are still printed.
    cad::setTranscriptSink({});
    std::fflush(stdout);
    writeStatusFile(status);
    return status;
}

}  // namespace cadhost
