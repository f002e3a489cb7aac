// The macro library as the selection dialog shows it: the macro drawings
// (".dwg") of a few folders, each with a preview picture beside it (".bmp"
// made by the user, ".abm" made by CreatePreviewBMPs), and a filter that
// switches macro families (modules) and their properties on and off.
//
// What a drawing is as a macro comes from its "macro" object (see
// platform/cad/drawing_file.h): its module and its properties. A drawing
// without one belongs to the module named like its folder and has no
// properties. A drawing that cannot be read is left out of every list (it
// could not be placed either) and named once on the command line.
//
// Filter rule: a macro passes when its module is switched on and none of
// its properties is switched off. Everything starts switched on. Module and
// property names are compared without case; the first spelling met is kept.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acarray.h"
#include "ui/bitmap.h"

#include <string>

#include <vector>

class Kry_MacroPropsFilter {
public:
    // The thumbnail size the previews are made for (clamped to 8 .. 512).
    int width = 96;
    int height = 96;
    // The folders searched (system paths, each ending in "\\") and, per
    // folder, whether its sub-folders are searched too.
    Kry_StringArray folders;
    AcArray<bool> withSubFolders;

    // `names` are the folders; `flags[i]` says whether folder i is searched
    // with its sub-folders (a missing flag: no). A folder without its final
    // "\\" gets one. Forgets what an earlier initialize found.
    void initialize(const Kry_StringArray& names, const AcArray<bool>& flags, int width, int height);

    // Every drawing of the folders, sorted as the file layer sorts, each once.
    // Unreadable drawings are listed too: they are files all the same.
    Kry_StringArray getAllDwgFiles() const;
    // The readable drawings that pass the filter, in getAllDwgFiles order;
    // `files` is replaced. The drawings are read at the first call (or the
    // first getMergedProperties) and never again for this filter.
    bool getFilteredMacros(Kry_StringArray& files);
    // One row per module, sorted by name without case: `modules[i]` its
    // name, `properties[i]` the module name followed by its property names
    // (sorted), `states[i]` the on/off state of each entry of that row. The
    // three are replaced; false (and all three empty) when there is no
    // module at all.
    bool getMergedProperties(Kry_StringArray& modules, Kry_Array<Kry_StringArray>& properties,
                             Kry_Array<AcArray<bool>>& states);
    // False for a module (or a property of it) that is not known.
    bool setModuleStatus(const Kry_String& module, bool on);
    bool setModulePropStatus(const Kry_String& module, const Kry_String& property, bool on);

    // The drawings read so far and the ones that could not be read.
    int readDrawings() const { return int(macros_.size()) + unreadable_.length(); }
    const Kry_StringArray& unreadableDrawings() const { return unreadable_; }

private:
    struct Macro {
        Kry_String file;
        int module = -1;
        std::vector<int> properties;  // indices into the module's properties
    };
    struct Module {
        Kry_String name;
        bool on = true;
        Kry_StringArray properties;
        std::vector<bool> states;
    };
    void scan();
    int moduleIndex(const Kry_String& name) const;

    bool scanned_ = false;
    std::vector<Macro> macros_;
    std::vector<Module> modules_;
    Kry_StringArray unreadable_;
};

// Makes the preview picture of each drawing of `files`: the file of the same
// name with the extension `extension` ("abm"), a Windows bitmap of `width`
// by `height` pixels (clamped to 8 .. 512) showing the drawing's lines,
// polylines, circles and arcs in black on white, fitted with a small margin.
// A preview that is as new as its drawing and has the size such a picture
// has is kept. Drawings that cannot be read get no preview (the reason goes
// to the command line). True when every drawing has its preview afterwards.
bool CreatePreviewBMPs(int width, int height, const Kry_StringArray& files, const Kry_String& extension);

// Draws a drawing file's objects as CreatePreviewBMPs does; false when the
// file cannot be read (`why` says why).
bool drawDrawingPreview(const Kry_String& file, int width, int height, ui::Bitmap& picture, std::string* why = nullptr);
