/*
 * Filters macro drawings by module and property, and draws their preview pictures. The first query
 * or switch after initialize runs scan, which reads the drawings and turns module and property
 * names into indices; from then on filtering only looks at the on/off states kept in modules_.
 * initialize throws all of that away, the switches included. The previews do not depend on the
 * filter: CreatePreviewBMPs keeps pictures that are up to date and has drawDrawingPreview turn the
 * objects of the other drawings into shapes, fit them to the picture and draw them.
 */
#include "keldra/macro/macro_filter.h"

#include "keldra/kry_files.h"
#include "platform/cad/command_line.h"
#include "platform/cad/drawing_file.h"
#include "platform/files/files.h"
#include "ui/paint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

int clampSide(int side) { return std::clamp(side, 8, 512); }

bool lessNoCase(const Kry_String& a, const Kry_String& b) { return a.toLower().str() < b.toLower().str(); }

int indexNoCase(const Kry_StringArray& list, const Kry_String& text) { return list.indexOf(text, false); }

// The module of a drawing without a "macro" object: its folder's name.
Kry_String folderName(const Kry_String& file) {
    // Trailing separators are stripped so that the last folder can be taken like a file name:
    // "lib\Bolts\" gives "Bolts".
    Kry_String folder = getPath(file);
    while (folder.length() > 0 && (folder.str().back() == '\\' || folder.str().back() == '/'))
        folder = Kry_String(folder.str().substr(0, folder.str().size() - 1));
    return getFileName(folder);
}

}  // namespace

// ---------------------------------------------------------------------------
// The filter
// ---------------------------------------------------------------------------

void Kry_MacroPropsFilter::initialize(const Kry_StringArray& names, const AcArray<bool>& flags, int w, int h) {
    width = clampSide(w);
    height = clampSide(h);
    folders.removeAll();
    withSubFolders.removeAll();
    for (int i = 0; i < names.length(); ++i) {
        Kry_String folder = names[i];
        // Skipped names make folders shorter than names, so the flag is read at i and stored along
        // with its folder; this keeps folders and withSubFolders in step.
        if (folder.isEmpty()) continue;
        if (folder.str().back() != '\\' && folder.str().back() != '/') folder += "\\";
        folders.append(folder);
        withSubFolders.append(flags.isValid(i) && flags[i]);
    }
    // With scanned_ cleared, the next query or switch reads the drawings of the new folders, and
    // every module starts switched on again.
    scanned_ = false;
    macros_.clear();
    modules_.clear();
    unreadable_.removeAll();
}

Kry_StringArray Kry_MacroPropsFilter::getAllDwgFiles() const {
    Kry_StringArray all;
    // Holds lower-case paths, so two spellings of one path count as the same file; the first one
    // met is returned.
    std::set<std::string> seen;
    for (int i = 0; i < folders.length(); ++i) {
        Kry_StringArray found;
        if (withSubFolders.isValid(i) && withSubFolders[i]) ObjectExportFindFilesRecursive(folders[i], "*.dwg", found);
        else ObjectExportFindFiles(folders[i], "*.dwg", found);
        // Folders may overlap (one inside another searched with its
        // sub-folders); a drawing is listed once.
        for (const Kry_String& f : found)
            if (seen.insert(f.toLower().str()).second) all.append(f);
    }
    return all;
}

// The index is good only while modules_ keeps its order, so scan looks it up again after sorting.
int Kry_MacroPropsFilter::moduleIndex(const Kry_String& name) const {
    for (size_t i = 0; i < modules_.size(); ++i)
        if (modules_[i].name.equal(name, false)) return int(i);
    return -1;
}

void Kry_MacroPropsFilter::scan() {
    if (scanned_) return;
    // Set before any work, so a scan that finds no drawing, or only unreadable ones, is not
    // repeated either.
    scanned_ = true;
    // What one drawing says, kept as names until the modules are sorted and their indices are
    // final.
    struct Read {
        Kry_String file, module;
        Kry_StringArray properties;
    };
    std::vector<Read> read;
    for (const Kry_String& file : getAllDwgFiles()) {
        cad::DrawingFile drawing;
        std::string why;
        if (!cad::readDrawingFile(file.str(), drawing, &why)) {
            unreadable_.append(file);
            acutPrintf("*Warning* The macro drawing %s cannot be read (%s).\n", file.c_str(), why.c_str());
            continue;
        }
        Read r{file, {}, {}};
        if (const cad::DrawingObject* macro = drawing.first("macro")) {
            auto module = macro->properties.find("module");
            if (module != macro->properties.end()) r.module = Kry_String(module->second).trimmed();
            auto props = macro->properties.find("properties");
            if (props != macro->properties.end())
                for (const Kry_String& p : strToArr(Kry_String(props->second), ';')) {
                    Kry_String name = p.trimmed();
                    // Empty entries and repeats are dropped: "M8; m8;;Steel" leaves "M8" and
                    // "Steel".
                    if (!name.isEmpty() && indexNoCase(r.properties, name) < 0) r.properties.append(name);
                }
        }
        // Also reached when the "macro" object has no module or only blanks in it.
        if (r.module.isEmpty()) r.module = folderName(file);
        read.push_back(std::move(r));
    }
    // Modules and their properties sorted by name, so that the filter rows
    // do not depend on which drawing came first.
    for (const Read& r : read) {
        int m = moduleIndex(r.module);
        if (m < 0) {
            modules_.push_back(Module{r.module, true, {}, {}});
            m = int(modules_.size()) - 1;
        }
        for (const Kry_String& p : r.properties)
            if (indexNoCase(modules_[size_t(m)].properties, p) < 0) modules_[size_t(m)].properties.append(p);
    }
    std::sort(modules_.begin(), modules_.end(), [](const Module& a, const Module& b) { return lessNoCase(a.name, b.name); });
    for (Module& m : modules_) {
        std::sort(m.properties.begin(), m.properties.end(), lessNoCase);
        // The states are made only now, when the properties are complete and sorted, so that
        // states[i] belongs to properties[i]. Neither list may change alone after this.
        m.states.assign(size_t(m.properties.length()), true);
    }
    // The second pass stores indices in place of names. The lookups cannot fail, since the first
    // pass entered each module and property of these same drawings.
    for (const Read& r : read) {
        Macro macro;
        macro.file = r.file;
        macro.module = moduleIndex(r.module);
        for (const Kry_String& p : r.properties)
            macro.properties.push_back(indexNoCase(modules_[size_t(macro.module)].properties, p));
        macros_.push_back(std::move(macro));
    }
}

bool Kry_MacroPropsFilter::getFilteredMacros(Kry_StringArray& files) {
    scan();
    files.removeAll();
    for (const Macro& macro : macros_) {
        const Module& module = modules_[size_t(macro.module)];
        if (!module.on) continue;
        bool pass = true;
        // States belong to the module, so switching "Steel" off in one module leaves macros of
        // another module with a "Steel" of its own alone. A macro without properties depends on
        // its module's switch only.
        for (int p : macro.properties)
            if (!module.states[size_t(p)]) pass = false;
        if (pass) files.append(macro.file);
    }
    return true;
}

bool Kry_MacroPropsFilter::getMergedProperties(Kry_StringArray& modules, Kry_Array<Kry_StringArray>& properties,
                                               Kry_Array<AcArray<bool>>& states) {
    scan();
    modules.removeAll();
    properties.removeAll();
    states.removeAll();
    if (modules_.empty()) return false;
    for (const Module& m : modules_) {
        modules.append(m.name);
        // The module itself takes entry 0 of the row and of the states, so property p of the
        // module stands at p + 1 in both.
        Kry_StringArray row{m.name};
        row.append(m.properties);
        AcArray<bool> on;
        on.append(m.on);
        for (bool s : m.states) on.append(s);
        properties.append(row);
        states.append(on);
    }
    return true;
}

bool Kry_MacroPropsFilter::setModuleStatus(const Kry_String& module, bool on) {
    // Scanning first lets a switch be set before any query, as the modules are not known until
    // then. The property states stay as they are, so a module switched on again filters as before.
    scan();
    const int m = moduleIndex(module);
    if (m < 0) return false;
    modules_[size_t(m)].on = on;
    return true;
}

bool Kry_MacroPropsFilter::setModulePropStatus(const Kry_String& module, const Kry_String& property, bool on) {
    // The scan makes both names known; when either is not found, nothing changes.
    scan();
    const int m = moduleIndex(module);
    if (m < 0) return false;
    const int p = indexNoCase(modules_[size_t(m)].properties, property);
    if (p < 0) return false;
    modules_[size_t(m)].states[size_t(p)] = on;
    return true;
}

// ---------------------------------------------------------------------------
// Previews
// ---------------------------------------------------------------------------

namespace {

struct Point2 {
    double x = 0, y = 0;
};

// Reads "0,0 10,5" as two points; extra blanks between pairs do no harm. A pair without exactly
// two numbers, or fewer than two points in all, gives false, and `points` may then be partly
// filled.
bool parsePoints(const std::string& text, std::vector<Point2>& points) {
    cad::DrawingObject holder;
    for (const Kry_String& pair : strToArr(Kry_String(text), ' ')) {
        if (pair.isEmpty()) continue;
        Kry_StringArray xy = strToArr(pair, ',');
        if (xy.length() != 2) return false;
        holder.properties = {{"x", xy[0].str()}, {"y", xy[1].str()}};
        Point2 p;
        if (!cad::objectNumber(holder, "x", p.x) || !cad::objectNumber(holder, "y", p.y)) return false;
        points.push_back(p);
    }
    return points.size() >= 2;
}

// One drawable shape: a run of points (closed or not) or a circle part.
struct Shape {
    // For a circle or arc these are two opposite corners of the full circle's box. They serve the
    // range check and the fitting, not the drawing, so a short arc takes as much room as its whole
    // circle.
    std::vector<Point2> points;
    bool closed = false;
    bool round = false;
    Point2 centre;
    double radius = 0, start = 0, end = 360;
};

// The objects the preview draws; objects with numbers that do not read
// are passed over.
std::vector<Shape> shapesOf(const cad::DrawingFile& drawing) {
    std::vector<Shape> shapes;
    constexpr double kLimit = 1e9;
    // Also false for NaN and infinity. The limit on angles matters to the drawing loop that adds
    // 360 until the end passes the start: on a huge number the addition would change nothing and
    // the loop would not end.
    auto inRange = [&](double v) { return std::fabs(v) <= kLimit; };
    for (const cad::DrawingObject& o : drawing.objects) {
        Shape s;
        if (o.kind == "line") {
            Point2 a, b;
            if (!cad::objectNumber(o, "x1", a.x) || !cad::objectNumber(o, "y1", a.y) ||
                !cad::objectNumber(o, "x2", b.x) || !cad::objectNumber(o, "y2", b.y))
                continue;
            s.points = {a, b};
        } else if (o.kind == "polyline") {
            auto it = o.properties.find("points");
            if (it == o.properties.end() || !parsePoints(it->second, s.points)) continue;
            auto closed = o.properties.find("closed");
            s.closed = closed != o.properties.end() && closed->second == "1";
        } else if (o.kind == "circle" || o.kind == "arc") {
            s.round = true;
            if (!cad::objectNumber(o, "x", s.centre.x) || !cad::objectNumber(o, "y", s.centre.y) ||
                !cad::objectNumber(o, "r", s.radius) || s.radius <= 0)
                continue;
            if (o.kind == "arc" && (!cad::objectNumber(o, "start", s.start) || !cad::objectNumber(o, "end", s.end)))
                continue;
            if (!inRange(s.radius) || !inRange(s.start) || !inRange(s.end)) continue;
            s.points = {{s.centre.x - s.radius, s.centre.y - s.radius}, {s.centre.x + s.radius, s.centre.y + s.radius}};
        } else {
            continue;
        }
        bool ok = true;
        for (const Point2& p : s.points) ok = ok && inRange(p.x) && inRange(p.y);
        if (ok) shapes.push_back(std::move(s));
    }
    return shapes;
}

// The size of the file saveBitmapFile writes for a picture (24 bits, rows
// padded to four bytes, 54 bytes of headers).
uint64_t bitmapFileSize(int width, int height) {
    // A width of 10 needs 30 bytes a row, padded to 32; with a height of 10 the file has 54 + 320
    // = 374 bytes.
    const uint64_t stride = (uint64_t(width) * 3 + 3) / 4 * 4;
    return 54 + stride * uint64_t(height);
}

}  // namespace

bool drawDrawingPreview(const Kry_String& file, int width, int height, ui::Bitmap& picture, std::string* why) {
    cad::DrawingFile drawing;
    if (!cad::readDrawingFile(file.str(), drawing, why)) return false;
    width = clampSide(width);
    height = clampSide(height);
    const std::vector<Shape> shapes = shapesOf(drawing);
    ui::DeviceContext dc({width, height});
    dc.fillRect(ui::Rect::fromSize(0, 0, width, height), ui::Color::fromRgb(0xFFFFFF));
    // A drawing with nothing to show gives a plain white picture and still counts as a success.
    if (!shapes.empty()) {
        double minX = std::numeric_limits<double>::max(), minY = minX;
        double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
        for (const Shape& s : shapes)
            for (const Point2& p : s.points) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        // For 96 by 96 the margin is 8 and the room 79, so drawing columns run from 8 to 87. Even
        // at the smallest side, 8, a margin of 2 leaves a room of 3, so the room stays positive.
        const int margin = std::max(2, std::min(width, height) / 12);
        const double spanX = maxX - minX, spanY = maxY - minY;
        const double roomX = width - 2 * margin - 1, roomY = height - 2 * margin - 1;
        // The tighter direction decides, so proportions are kept. A span of zero sets no limit: a
        // level line is scaled by its width alone. If neither direction sets one, as when all
        // points coincide, the scale becomes 1.
        double scale = std::min(spanX > 0 ? roomX / spanX : 1e300, spanY > 0 ? roomY / spanY : 1e300);
        if (!(scale < 1e300)) scale = 1;
        // Centred; y points up in the drawing and down in the picture.
        const double ox = margin + (roomX - spanX * scale) / 2, oy = margin + (roomY - spanY * scale) / 2;
        // A drawing 100 by 50 in a 96 by 96 picture has scale 0.79, ox 8 and oy 27.75, so its top
        // left corner lands on pixel (8, 28).
        auto at = [&](Point2 p) {
            return ui::Point{int(std::lround(ox + (p.x - minX) * scale)), int(std::lround(oy + (maxY - p.y) * scale))};
        };
        const ui::Color ink = ui::Color::fromRgb(0x202020);
        for (const Shape& s : shapes) {
            if (s.round) {
                const ui::Point tl = at({s.centre.x - s.radius, s.centre.y + s.radius});
                const ui::Point br = at({s.centre.x + s.radius, s.centre.y - s.radius});
                // A circle too small for the scale still gets a box one pixel wide and high.
                const ui::Rect box{tl.x, tl.y, std::max(br.x, tl.x + 1), std::max(br.y, tl.y + 1)};
                // Counter-clockwise with y up is clockwise with y down.
                double from = -s.end, to = -s.start;
                while (to < from) to += 360;
                // An arc from 270 to 90 gives from = -90 and to = -270, which the loop raises to
                // 90: a half circle. A sweep of 360 or more is drawn as one full turn.
                if (s.end - s.start >= 360 || to - from >= 360) from = 0, to = 360;
                dc.arc(box, from, to, ink);
                continue;
            }
            for (size_t i = 1; i < s.points.size(); ++i) dc.line(at(s.points[i - 1]), at(s.points[i]), ink);
            // With two points the closing line would only retrace the first one.
            if (s.closed && s.points.size() > 2) dc.line(at(s.points.back()), at(s.points.front()), ink);
        }
    }
    picture = dc.toBitmap();
    return true;
}

bool CreatePreviewBMPs(int width, int height, const Kry_StringArray& files, const Kry_String& extension) {
    // Clamped here as well as in the drawing call, because the size check below must expect the
    // size that is really written.
    width = clampSide(width);
    height = clampSide(height);
    bool all = true;
    for (const Kry_String& file : files) {
        const Kry_String preview = changeExtension(file, extension);
        int64_t drawingTime = 0, previewTime = 0;
        uint64_t size = 0;
        // The size check catches previews made for other thumbnail dimensions, which their time
        // alone would let pass. If a time or size cannot be read, the preview is made anew.
        if (files::modificationTime(preview.str(), previewTime) && files::modificationTime(file.str(), drawingTime) &&
            previewTime >= drawingTime && files::fileSize(preview.str(), size) && size == bitmapFileSize(width, height))
            continue;
        ui::Bitmap picture;
        std::string why;
        // One failure makes the result false but does not stop the loop, so the remaining drawings
        // still get their previews.
        if (!drawDrawingPreview(file, width, height, picture, &why)) {
            acutPrintf("*Warning* No preview for %s: %s.\n", file.c_str(), why.c_str());
            all = false;
            continue;
        }
        if (!ui::saveBitmapFile(picture, preview.str())) {
            acutPrintf("*Warning* The preview %s cannot be written.\n", preview.c_str());
            all = false;
        }
    }
    return all;
}
