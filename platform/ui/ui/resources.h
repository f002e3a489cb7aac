// Resources per module: dialog templates, bitmaps and icons, written as a
// resource script (syntax in resources.cpp) and compiled into the module by
// the CMake function `ui_add_resources`.
//
// Look-ups go by number through a search order: the modules of the live
// `ResourceScope`s, innermost first, then the application's modules (by
// default every registered module in registration order).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/bitmap.h"
#include "ui/font.h"
#include "ui/geometry.h"

namespace ui {

struct ControlTemplate {
    int id = 0;
    std::string className;  // "Button", "Edit", "Static", "ComboBox", "ListBox", "TabControl", ...
    std::string text;
    Rect rect{};            // dialog units
    uint64_t style = 0;     // style::visible is set unless the script says hidden
    int line = 0;           // where the script defines it
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    Rect rect{};            // dialog units
    uint64_t style = 0;
    std::string fontFace = "MS Sans Serif";
    int fontPoints = 8;
    int fontWeight = 400;
    std::vector<ControlTemplate> controls;
    Font font() const { return Font::fromPoints(fontFace, fontPoints, fontWeight); }
    // Appends a visible control, as a script line would: `box` is written as
    // x, y, width and height, `controlStyle` is or-ed with style::visible.
    void addControl(int controlId, const char* className, std::string text, Rect box, uint64_t controlStyle);
};

enum class ImageKind { bitmap, icon };

struct ImageResource {
    int id = 0;
    ImageKind kind = ImageKind::bitmap;
    std::string file;          // as written in the script, relative to it
    bool hasTransparent = false;
    Color transparent{};       // icons: this colour is left out
};

struct ResourceScript {
    std::vector<DialogTemplate> dialogs;
    std::vector<ImageResource> images;
};

// Parses a whole script. On failure `error` says "line N: what".
bool parseResourceScript(std::string_view text, ResourceScript& out, std::string* error = nullptr);

class ResourceModule {
public:
    const std::string& name() const { return name_; }
    const ResourceScript& script() const { return script_; }
    const DialogTemplate* findDialog(int id) const;
    const ImageResource* findImage(int id, ImageKind kind) const;
    // The bytes of an embedded file; null when the module has no such file.
    const std::string* fileBytes(std::string_view file) const;

private:
    friend bool registerResourceModule(std::string_view, std::string_view,
                                       const std::vector<std::pair<std::string, std::string>>&,
                                       std::string*);
    std::string name_;
    ResourceScript script_;
    std::vector<std::pair<std::string, std::string>> files_;
};

// Registers (or replaces) a module from its script and the bytes of the
// files it names. False, with the reason, when the script does not parse or
// names a file that is missing.
bool registerResourceModule(std::string_view name, std::string_view script,
                            const std::vector<std::pair<std::string, std::string>>& files,
                            std::string* error = nullptr);
const ResourceModule* findResourceModule(std::string_view name);
// The modules searched after the scopes; empty means every registered module.
void setApplicationModules(std::vector<std::string> names);
std::vector<std::string> resourceSearchOrder();

// Look-ups through the search order. `from`, when given, names the module
// that answered.
const DialogTemplate* findDialogTemplate(int id, std::string* from = nullptr);
bool loadBitmapResource(int id, Bitmap& out, std::string* from = nullptr);
// Icons are bitmaps with a transparent colour (default: the bottom-left pixel).
bool loadIconResource(int id, Icon& out, std::string* from = nullptr);

// While it lives, `module` is searched first. Scopes nest; each must end
// before the one made before it.
class ResourceScope {
public:
    explicit ResourceScope(std::string module);
    ~ResourceScope();
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;
};

}  // namespace ui
