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
#include "ui/desktop.h"
#include "ui/display.h"
#include "ui/paint.h"
#include "ui/text_fit.h"
#include "ui/window.h"

namespace cadhost {

namespace {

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
        std::vector<ui::Window*> owned;
        for (ui::Window* w : ui::desktop().topLevels())
            if (w != this && w->owner() == this) owned.push_back(w);
        for (auto it = owned.rbegin(); it != owned.rend(); ++it) (*it)->bringToTop();
    }
};

class ScriptInput : public cad::CommandInput {
public:
    explicit ScriptInput(std::vector<std::string> tokens) : tokens_(tokens.begin(), tokens.end()) {}
    bool nextToken(std::string_view, std::string& token) override {
        if (tokens_.empty()) return false;
        token = std::move(tokens_.front());
        tokens_.pop_front();
        return true;
    }

private:
    std::deque<std::string> tokens_;
};

// Lines from standard input; while it waits, posted messages and timers are
// served, and with a display its input too, so that the dialogs stay usable
// between commands.
class ConsoleInput : public cad::CommandInput {
public:
    ConsoleInput() {
        // With a display, waiting for its input must also come back now and
        // then to look at standard input.
        if (ui::displayActive()) wakeTimer_ = ui::desktop().setTimer(50, [](int) {});
    }
    ~ConsoleInput() override {
        if (wakeTimer_) ui::desktop().killTimer(wakeTimer_);
    }
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

    bool nextToken(std::string_view, std::string& token) override {
        std::fflush(stdout);
        while (pending_.empty()) {
            if (ended_) return false;
            serveWindows();
            ui::Desktop& d = ui::desktop();
            if (wakeTimer_) {
                if (ui::displayClosed()) return false;
                pollfd in{STDIN_FILENO, POLLIN, 0};
                if (::poll(&in, 1, 0) > 0) {
                    readLine();
                } else if (ui::Window* main = cad::mainWindow(); main && d.inputSource()) {
                    d.inputSource()->waitForInput(*main);
                }
                continue;
            }
            int timeout = -1;
            uint64_t due = 0;
            if (d.nextTimerDue(due)) {
                const uint64_t now = d.clock().nowMs();
                timeout = due <= now ? 0 : int(std::min<uint64_t>(due - now, 1000));
            }
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (::poll(&in, 1, timeout) > 0) readLine();
        }
        token = std::move(pending_.front());
        pending_.pop_front();
        return true;
    }

private:
    void serveWindows() {
        ui::Desktop& d = ui::desktop();
        while (d.pumpPending()) {
        }
        d.fireDueTimers();
    }
    void readLine() {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            ended_ = true;
            line_.clear();
            return;
        }
        line_.append(buffer, size_t(n));
        size_t end;
        while ((end = line_.find('\n')) != std::string::npos) {
            std::vector<std::string> tokens;
            // The terminal types UTF-8; the command line holds Windows-1252.
            tokenizeScript(cp1252::fromUtf8(std::string_view(line_).substr(0, end)), tokens);
            for (std::string& t : tokens) pending_.push_back(std::move(t));
            line_.erase(0, end + 1);
        }
        // One line may not grow without bound while no line end comes.
        if (line_.size() > 65536) line_.clear();
    }
    std::deque<std::string> pending_;
    std::string line_;
    bool ended_ = false;
    int wakeTimer_ = 0;
};

AcRxDynamicLinker* linker() { return dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker")); }
AcEdCommandStack* commands() {
    return dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

// Lets `ms` pass on the desktop's clock, firing each timer at its due time.
void letTimePass(uint64_t ms) {
    ui::Desktop& d = ui::desktop();
    const uint64_t until = d.clock().nowMs() + ms;
    for (;;) {
        while (d.pumpPending()) {
        }
        uint64_t due = 0;
        if (!d.nextTimerDue(due) || due > until) break;
        d.clock().waitUntil(due);
        d.fireDueTimers();
    }
    d.clock().waitUntil(until);
    while (d.pumpPending()) {
    }
}

std::string describe(ui::Window* w) {
    if (!w) return "none";
    if (w == cad::mainWindow()) return "main window";
    ui::Window* top = w->topLevel();
    std::string text = "\"" + top->text() + "\" [" + top->className() + "]";
    if (w != top) text += " control " + std::to_string(w->id());
    return text;
}

std::string fileNameFor(std::string_view caption) {
    std::string name;
    for (char c : caption) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "window" : name;
}

// The dialog that script actions go to: the running modal window, else the
// active window, else the topmost shown one; never the main window.
ui::Window* actionTarget(ui::Window* modal) {
    if (modal) return modal;
    ui::Window* active = ui::desktop().activeWindow();
    if (active && active != cad::mainWindow() && active->isVisible()) return active;
    for (ui::Window* w : ui::desktop().topLevels())
        if (w != cad::mainWindow() && w->isVisible()) return w;
    return nullptr;
}

class Session {
public:
    explicit Session(const HostOptions& options) : options_(options) {}

    // A module named without a folder is looked for in the support folders.
    std::string resolveModule(const std::string& path) const {
        if (path.find_first_of("\\/:") != std::string::npos) return path;
        for (const std::string& folder : options_.supportFolders)
            if (files::isFile(folder + path)) return folder + path;
        return path;
    }

    bool builtin(const std::string& name, bool& handled) {
        handled = true;
        std::string arg;
        if (name == "LOADMODULE") {
            if (!cad::getString("Module to load: ", arg)) return false;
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
            if (!cad::getInt("Milliseconds: ", ms)) return false;
            if (ms < 0 || ms > 3600000) {
                cad::failCommand("*Invalid time* (0 to 3600000 milliseconds)");
                return false;
            }
            letTimePass(uint64_t(ms));
            return true;
        }
        if (name == "TIMERS") {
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
            for (ui::Window* w : ui::desktop().topLevels())
                if (w != cad::mainWindow())
                    acutPrintf("Window %s %s\n", describe(w).c_str(), w->isVisible() ? "shown" : "hidden");
            return true;
        }
        if (name == "RENDER") {
            if (!cad::getString("Folder: ", arg)) return false;
            if (!arg.empty() && arg.back() != '\\' && arg.back() != '/') arg += '\\';
            files::createFolder(arg);
            bool ok = true;
            for (ui::Window* w : ui::desktop().topLevels()) {
                if (w == cad::mainWindow() || !w->isVisible()) continue;
                const std::string file = arg + fileNameFor(w->text()) + ".png";
                if (ui::saveWindowPng(*w, file)) {
                    acutPrintf("Rendered %s to %s\n", describe(w).c_str(), file.c_str());
                } else {
                    cad::failCommand("*Render failed* " + file);
                    ok = false;
                }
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
        if (name == "ECHO") {
            if (!cad::getString("Text: ", arg)) return false;
            acutPrintf("%s\n", arg.c_str());
            return true;
        }
        if (name == "LIST") {
            const std::string text = cad::drawing().listing();
            acutPrintf("%s", text.empty() ? "The drawing is empty.\n" : text.c_str());
            return true;
        }
        if (name == "ERASE") {
            AcDbObjectId id;
            if (!cad::pickObject("Select object: ", id)) return false;
            cad::drawing().erase(id);
            acutPrintf("Erased #%lld.\n", (long long)id.asOldId());
            return true;
        }
        if (name == "GETPOINT") {
            cad::Point3d p;
            if (!cad::pickPoint("Point: ", p)) return false;
            acutPrintf("Point %g,%g,%g\n", p.x, p.y, p.z);
            return true;
        }
        if (name == "GETPLANE") {
            cad::Plane p;
            if (!cad::pickPlane("Point on plane: ", p)) return false;
            acutPrintf("Plane through %g,%g,%g normal %g,%g,%g\n", p.origin.x, p.origin.y, p.origin.z, p.normal.x,
                       p.normal.y, p.normal.z);
            return true;
        }
        if (name == "GETOBJECT") {
            AcDbObjectId id;
            if (!cad::pickObject("Select object: ", id)) return false;
            acutPrintf("Object #%lld %s\n", (long long)id.asOldId(), cad::drawing().find(id)->kind.c_str());
            return true;
        }
        if (name == "GETUCS") {
            cad::CoordinateSystem s;
            if (!cad::pickCoordinateSystem("Origin: ", s)) return false;
            acutPrintf("Coordinate system at %g,%g,%g x %g,%g,%g y %g,%g,%g\n", s.origin.x, s.origin.y, s.origin.z,
                       s.xAxis.x, s.xAxis.y, s.xAxis.z, s.yAxis.x, s.yAxis.y, s.yAxis.z);
            return true;
        }
        handled = false;
        return false;
    }

    // CLICK <control id>, KEY <name>, TYPE <text>: input as a person gives
    // it, to the dialog actionTarget names.
    bool dialogAction(const std::string& name) {
        std::string arg;
        if (!cad::getString(name == "CLICK" ? "Control id: " : name == "KEY" ? "Key: " : "Text: ", arg)) return false;
        ui::Window* target = actionTarget(modal_);
        if (!target) {
            cad::failCommand("*Error* No dialog is open.");
            return false;
        }
        ui::Desktop& d = ui::desktop();
        if (name == "CLICK") {
            int id = 0;
            auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), id);
            ui::Window* control = error == std::errc() && end == arg.data() + arg.size() ? target->findDescendant(id)
                                                                                       : nullptr;
            if (!control || !control->isVisible() || !control->isEnabled()) {
                cad::failCommand("*Error* \"" + target->text() + "\" has no usable control " + arg + ".");
                return false;
            }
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
            d.keyInput(key, ui::KeyAction::up, modifiers);
            return true;
        }
        for (char c : arg) d.charInput(char32_t(static_cast<unsigned char>(c)), ui::noModifiers);
        return true;
    }

    // While a modal dialog runs, the script goes on with the actions for it:
    // dialog actions and the looking commands; anything else, or the end of
    // the script, cancels the dialog.
    bool modalStep(ui::Window& modal, cad::CommandInput& input) {
        std::string token;
        if (!input.nextToken("Dialog: ", token)) return false;
        acutPrintf("Dialog: %s\n", token.c_str());
        const std::string name = upper(token);
        static const char* const allowed[] = {"CLICK", "KEY", "TYPE", "WAIT", "RENDER", "WINDOWS", "FOCUS", "ECHO"};
        bool isAllowed = false;
        for (const char* a : allowed) isAllowed = isAllowed || name == a;
        if (!isAllowed) {
            acutPrintf("*Cancel* %s is not an action for the dialog \"%s\".\n", token.c_str(), modal.text().c_str());
            ++modalFailures_;
            return false;
        }
        ui::Window* outer = modal_;
        modal_ = &modal;
        cad::beginCommandOutcome();
        bool handled = false;
        if (!builtin(name, handled) || cad::commandFailed()) ++modalFailures_;
        modal_ = outer;
        return true;
    }
    int takeModalFailures() {
        const int n = modalFailures_;
        modalFailures_ = 0;
        return n;
    }

    // Runs one command; false when it failed.
    bool command(const std::string& typed) {
        const std::string name = upper(typed);
        cad::returnToCommandLine();
        cad::beginCommandOutcome();
        bool handled = false;
        bool ok = builtin(name, handled);
        if (!handled) {
            if (AcRxFunctionPtr function = commands()->lookupCmd(name.c_str())) {
                function();
                ok = true;
            } else {
                acutPrintf("Unknown command \"%s\".\n", name.c_str());
                ok = false;
            }
        }
        while (ui::desktop().pumpPending()) {
        }
        // A failure inside a modal run of this command fails the command.
        const bool modalOk = takeModalFailures() == 0;
        return ok && !cad::commandFailed() && modalOk;
    }

    int loop(cad::CommandInput& input, bool script) {
        cad::setCommandInput(&input);
        int failed = 0, total = 0;
        std::string token;
        while (input.nextToken("Command: ", token)) {
            if (script) acutPrintf("Command: %s\n", token.c_str());
            if (upper(token) == "QUIT") break;
            ++total;
            if (!command(token)) ++failed;
        }
        cad::setCommandInput(nullptr);
        if (script) acutPrintf("Script ended: %d commands, %d failed.\n", total, failed);
        return failed;
    }

private:
    const HostOptions& options_;
    ui::Window* modal_ = nullptr;
    int modalFailures_ = 0;
};

// A script's answer to modal runs: the next actions of the script.
class ScriptModalInput : public ui::InputSource {
public:
    ScriptModalInput(Session& session, cad::CommandInput& input) : session_(session), input_(input) {}
    void modalStarted(ui::Window&) override {}
    bool waitForInput(ui::Window& modal) override { return session_.modalStep(modal, input_); }

private:
    Session& session_;
    cad::CommandInput& input_;
};

void writeStatusFile(int status) {
    const char* path = std::getenv("ARDOVAN_HOST_STATUS_FILE");
    if (path && *path) files::writeFile(files::toSystem(path), std::to_string(status) + "\n");
}

}  // namespace

int runHost(const HostOptions& given) {
    HostOptions options = given;
    // The launcher cannot pass our own switch; the demo names its script here.
    if (options.script.empty())
        if (const char* env = std::getenv("ARDOVAN_HOST_SCRIPT"); env && *env) options.script = env;

    cad::setTranscriptSink([](cad::EntryKind kind, std::string_view text) {
        // The command line's Windows-1252 text goes to a UTF-8 terminal.
        if (kind == cad::EntryKind::Text) {
            const std::string shown = cp1252::toUtf8(text);
            std::fwrite(shown.data(), 1, shown.size(), stdout);
        }
        if (kind == cad::EntryKind::Prompt) std::fputs("Command:\n", stdout);
        if (kind != cad::EntryKind::UpdateDisplay) std::fflush(stdout);
    });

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
    cad::setMainWindow(&frame);
    frame.setFocus();

    Session session(options);
    for (const std::string& module : options.modules)
        linker()->loadModule(session.resolveModule(module).c_str(), true);

    int status = 0;
    if (script) {
        std::string text;
        std::vector<std::string> tokens;
        std::string problem;
        if (!files::readFile(options.script, text)) {
            acutPrintf("Unable to read the script %s.\n", options.script.c_str());
            status = 2;
        } else if (!tokenizeScript(text, tokens, &problem)) {
            acutPrintf("Unable to run the script %s: %s.\n", options.script.c_str(), problem.c_str());
            status = 2;
        } else {
            ScriptInput input(std::move(tokens));
            ScriptModalInput modalInput(session, input);
            ui::InputSource* previous = ui::desktop().inputSource();
            ui::desktop().setInputSource(&modalInput);
            status = session.loop(input, true) == 0 ? 0 : 1;
            ui::desktop().setInputSource(previous);
        }
    } else {
        ConsoleInput input;
        session.loop(input, false);
    }

    cad::unloadAllModules();
    cad::setMainWindow(nullptr);
    frame.destroy();
    if (ui::displayActive()) ui::closeDisplay();
    ui::desktop().reset();
    ui::desktop().setClock(nullptr);
    cad::setTranscriptSink({});
    std::fflush(stdout);
    writeStatusFile(status);
    return status;
}

}  // namespace cadhost
