// Main window, command input, picks, command outcome, extension modules.
#include "platform/cad/editor.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "platform/cad/drawing.h"
#include "platform/cad/command_line.h"
#include "ui/desktop.h"
#include "ui/resources.h"
#include "ui/window.h"

namespace cad {

namespace {

// Turns the text answers of a running command into checked values: strings, numbers, points,
// planes, coordinate systems and ids of objects in the drawing. Each question goes through
// answer(), which prints the prompt, takes one token from the current CommandInput and fails the
// command when none comes. Compound picks ask several questions in turn and hand over their result
// once all parts have passed. The failure mark is shared state: the host clears it before a
// command and reads it afterwards. The main window, the input source and the set of registered
// resource modules are kept here too.
ui::WindowHandle gMainWindow;
CommandInput* gInput = nullptr;
bool gFailed = false;
// The transparent comparison lets find() take a string_view without building a string first.
std::set<std::string, std::less<>> gExtensionModules;

bool parseNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped and "+2.5" reads
    // as 2.5.
    if (text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole token must be used up: "12mm" is refused although from_chars reads 12 from it.
    // "inf" and "nan" are read too, and fail the finite test.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// The next answer, with the prompt on the command line as a user sees it.
bool answer(std::string_view prompt, std::string& token) {
    acutPrintf("%.*s", int(prompt.size()), prompt.data());
    if (!gInput || !gInput->nextToken(prompt, token)) {
        acutPrintf("\n");
        failCommand("*Cancel* (no more input)");
        return false;
    }
    // A terminal shows what the user types; anything else is shown here.
    if (!gInput->typedAtPrompt()) acutPrintf("%s\n", token.c_str());
    return true;
}

bool pointAnswer(std::string_view prompt, Point3d& point) {
    std::string token;
    if (!answer(prompt, token)) return false;
    if (!parsePoint(token, point)) {
        failCommand("*Invalid point* \"" + token + "\"");
        return false;
    }
    return true;
}

double length(const Point3d& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

}  // namespace

ui::Window* mainWindow() { return gMainWindow.get(); }
void setMainWindow(ui::Window* window) { gMainWindow = window ? window->handle() : ui::WindowHandle(); }

void returnToCommandLine() {
    ui::Window* main = mainWindow();
    ui::Window* focus = ui::desktop().focus();
    if (!main || !focus) return;
    ui::Window* top = focus->topLevel();
    // When the focus is already somewhere inside the main window, there is nobody to ask and
    // nothing to move.
    if (top == main) return;
    if (top->send(WM_ACAD_KEEPFOCUS) == 0) main->setFocus();
}

void setCommandInput(CommandInput* input) { gInput = input; }
CommandInput* commandInput() { return gInput; }

bool getString(std::string_view prompt, std::string& text) { return answer(prompt, text); }

bool getOptionalString(std::string_view prompt, std::string& text) {
    // moreOnLine() must be asked first, because answer() prints the prompt and fails the command
    // when the input has ended.
    return gInput && gInput->moreOnLine() && answer(prompt, text);
}

bool getInt(std::string_view prompt, int& value) {
    std::string token;
    if (!answer(prompt, token)) return false;
    int v = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
    // "2.5" stops at the point and is refused, as is a number outside the range of int; the
    // caller's value is then left as it was.
    if (error != std::errc() || end != token.data() + token.size()) {
        failCommand("*Invalid number* \"" + token + "\"");
        return false;
    }
    value = v;
    return true;
}

bool getReal(std::string_view prompt, double& value) {
    std::string token;
    if (!answer(prompt, token)) return false;
    if (!parseNumber(token, value)) {
        failCommand("*Invalid number* \"" + token + "\"");
        return false;
    }
    return true;
}

bool parsePoint(std::string_view text, Point3d& point) {
    double v[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        // For "1,2" the first pass reads 1 and leaves "2"; the second finds no comma, reads 2 and
        // ends the loop, so z stays 0. For "1,2,3,4" the third pass still finds a comma and the
        // text is refused.
        size_t comma = text.find(',');
        if (!parseNumber(text.substr(0, comma), v[count])) return false;
        ++count;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        if (count == 3) return false;  // a fourth part
    }
    if (count < 2) return false;
    point = {v[0], v[1], v[2]};
    return true;
}

bool pickPoint(std::string_view prompt, Point3d& point) { return pointAnswer(prompt, point); }

bool pickPlane(std::string_view prompt, Plane& plane) {
    // Filled as a local, so that a good origin followed by a bad normal leaves the caller's plane
    // unchanged.
    Plane p;
    if (!pointAnswer(prompt, p.origin) || !pointAnswer("Normal (x,y,z): ", p.normal)) return false;
    if (length(p.normal) == 0) {
        failCommand("*Invalid plane* (the normal is zero)");
        return false;
    }
    plane = p;
    return true;
}

bool pickObject(std::string_view prompt, AcDbObjectId& id) {
    std::string token;
    if (!answer(prompt, token)) return false;
    std::string_view digits = token;
    // "#12" and "12" name the same object; a lone "#" leaves no digits and is refused below.
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    int64_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        failCommand("*Invalid object* \"" + token + "\"");
        return false;
    }
    const AcDbObjectId picked = AcDbObjectId::fromOldId(number);
    if (!drawing().contains(picked)) {
        failCommand("*No object* #" + std::to_string(number) + " in the drawing");
        return false;
    }
    id = picked;
    return true;
}

bool pickCoordinateSystem(std::string_view prompt, CoordinateSystem& system) {
    CoordinateSystem s;
    if (!pointAnswer(prompt, s.origin) || !pointAnswer("X axis (x,y,z): ", s.xAxis) ||
        !pointAnswer("Y axis (x,y,z): ", s.yAxis))
        return false;
    const Point3d& a = s.xAxis;
    const Point3d& b = s.yAxis;
    // The cross product is zero when an axis is zero or both lie on one line: (1,0,0) and (2,0,0)
    // give (0,0,0), while (1,0,0) and (0,1,0) give (0,0,1). The axes need not be perpendicular or
    // of unit length.
    const Point3d cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    if (length(cross) == 0) {
        failCommand("*Invalid coordinate system* (the axes are zero or parallel)");
        return false;
    }
    system = s;
    return true;
}

void failCommand(std::string_view why) {
    // The mark stays set until beginCommandOutcome(), so a later answer that succeeds does not
    // hide an earlier failure.
    gFailed = true;
    acutPrintf("%.*s\n", int(why.size()), why.data());
}
void beginCommandOutcome() { gFailed = false; }
bool commandFailed() { return gFailed; }

bool registerExtensionModule(std::string_view resourceModule) {
    if (!ui::findResourceModule(resourceModule)) return false;
    // Registrations are not counted: registering a name twice leaves one entry, and a single
    // unregister removes it.
    gExtensionModules.insert(std::string(resourceModule));
    return true;
}
bool unregisterExtensionModule(std::string_view resourceModule) {
    auto it = gExtensionModules.find(resourceModule);
    if (it == gExtensionModules.end()) return false;
    gExtensionModules.erase(it);
    return true;
}
bool isExtensionModuleRegistered(std::string_view resourceModule) {
    return gExtensionModules.find(resourceModule) != gExtensionModules.end();
}

}  // namespace cad
