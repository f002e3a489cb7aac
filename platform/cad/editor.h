// The host's editor: its main window, the command line's input, picks in
// the drawing, and the registration of modules' dialog resources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cad/acdb.h"
#include "ui/messages.h"

namespace ui {
class Window;
}

// Sent to a modeless dialog when the user goes back to the command line:
// a dialog that answers non-zero keeps the keyboard focus, otherwise the
// host moves it to the main window.
inline constexpr uint32_t WM_ACAD_KEEPFOCUS = ui::msg::user + 0x101;

namespace cad {

// --- Main window ---------------------------------------------------------
// The host's main window; null before the host has made it.
ui::Window* mainWindow();
void setMainWindow(ui::Window* window);
// The user returns to the command line: asks the window that holds the
// focus with WM_ACAD_KEEPFOCUS and moves the focus to the main window unless
// it answers non-zero.
void returnToCommandLine();

// --- Command input -------------------------------------------------------
// Where commands and their answers come from: a script or the console.
// Tokens are separated by blanks and line ends, as in a command script.
class CommandInput {
public:
    virtual ~CommandInput() = default;
    // The next token; false when the input has ended. `prompt` is shown to
    // an interactive user.
    virtual bool nextToken(std::string_view prompt, std::string& token) = 0;
    // Whether the next token stands on the line of the last one read, so
    // that a command can take an optional argument without waiting for one.
    virtual bool moreOnLine() const { return false; }
    // Whether the user typed the last token at its prompt on a terminal,
    // which showed it already.
    virtual bool typedAtPrompt() const { return false; }
};
void setCommandInput(CommandInput* input);
CommandInput* commandInput();

// Answers of a command's questions. Each prints the prompt on the command
// line and, when the answer cannot be read, prints why and fails the
// running command (see failCommand); false then.
bool getString(std::string_view prompt, std::string& text);
// An answer given on the command's own line; false, reading nothing and
// failing nothing, when the line ends first.
bool getOptionalString(std::string_view prompt, std::string& text);
bool getInt(std::string_view prompt, int& value);
bool getReal(std::string_view prompt, double& value);

struct Point3d {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Point3d&, const Point3d&) = default;
};
struct Plane {
    Point3d origin;
    Point3d normal{0, 0, 1};  // never zero
};
struct CoordinateSystem {
    Point3d origin;
    Point3d xAxis{1, 0, 0};
    Point3d yAxis{0, 1, 0};  // not parallel to xAxis
};

// Picks in the drawing. Answers are written
//   point:  x,y,z (z may be left out)
//   plane:  a point, then the normal as a point ("0,0,1")
//   object: the id number of an object of the drawing ("12" or "#12")
//   coordinate system: origin, x axis, y axis (three points)
bool pickPoint(std::string_view prompt, Point3d& point);
bool pickPlane(std::string_view prompt, Plane& plane);
bool pickObject(std::string_view prompt, AcDbObjectId& id);
bool pickCoordinateSystem(std::string_view prompt, CoordinateSystem& system);
// Reads a point text; false for anything else.
bool parsePoint(std::string_view text, Point3d& point);

// --- Command outcome -----------------------------------------------------
// Marks the command being run as failed and prints `why` (with a line end
// added) on the command line.
void failCommand(std::string_view why);
// For the host: clears the mark before a command and reads it after.
void beginCommandOutcome();
bool commandFailed();

// --- Dialog resources of modules ----------------------------------------
// A module registers its resource module (as compiled by ui_add_resources)
// so that the host searches it. False when no such resources exist.
bool registerExtensionModule(std::string_view resourceModule);
bool unregisterExtensionModule(std::string_view resourceModule);
bool isExtensionModuleRegistered(std::string_view resourceModule);

}  // namespace cad
