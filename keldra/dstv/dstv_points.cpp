/*
 * Turns lists of DSTV points into group file text and back, and maps group names to files in the
 * points folder. Writing settles the path and the text first, then makes the folder and the file;
 * reading runs the other way and hands its result over only once the entire text has been
 * accepted. Because the reader finds each value by its line position within a point, the writer's
 * line order, the reader's indexes and the lines-per-point constant have to change together. The
 * name of the standard group sits in a separate file beside the groups.
 */
#include "keldra/dstv/dstv_points.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "keldra/dialogs/dlg_files.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "platform/files/cp1252.h"
#include "platform/files/files.h"

namespace {

constexpr std::string_view kHeader = "ARDOVAN-DSTV-POINTS 1";
constexpr std::string_view kPointLine = "point";
constexpr std::string_view kStandardFile = "standard.cfg";
constexpr size_t kMaxGroupFileBytes = 64u << 20;
// Lines per point: "point" and the twelve values.
constexpr int kLinesPerPoint = 13;

void putBool(std::string& out, std::string_view key, bool value) {
    out.append(key).append("=").append(value ? "1" : "0").append("\r\n");
}

void putInt(std::string& out, std::string_view key, int value) {
    out.append(key).append("=").append(std::to_string(value)).append("\r\n");
}

void putDouble(std::string& out, std::string_view key, double value) {
    // 64 characters are ample: the shortest form of a double takes at most 24, as in
    // "-2.2250738585072014e-308".
    char buffer[64];
    // The shortest text that reads back to the same double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(key).append("=").append(buffer, result.ptr).append("\r\n");
}

// Splits the text into lines at "\n", dropping one "\r" before it; a last
// line without its end counts.
std::vector<std::string_view> splitLines(std::string_view text) {
    // The views point into `text`, which has to outlive them. "a\r\nb\r\n" gives "a" and "b"
    // without an empty third line, because `start` then equals the size; the line count check in
    // dstvPointsFromText depends on that.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// The value of "key=value", or false when the line is another key's.
bool valueOf(std::string_view line, std::string_view key, std::string_view& value) {
    // The size check comes first so that line[key.size()] exists. Demanding "=" right there keeps
    // a key from matching a longer one that begins with it.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=') return false;
    value = line.substr(key.size() + 1);
    return true;
}

// Accepts a decimal integer that fills the whole value and lies in low..high, both included. "1x",
// " 1", "+1" and numbers too big for int fail, and `out` is written only on success.
bool readInt(std::string_view line, std::string_view key, int low, int high, int& out) {
    std::string_view text;
    if (!valueOf(line, key, text) || text.empty()) return false;
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

bool readBool(std::string_view line, std::string_view key, bool& out) {
    int value = 0;
    if (!readInt(line, key, 0, 1, value)) return false;
    out = value == 1;
    return true;
}

bool readSide(std::string_view line, std::string_view key, VhDstvPointSideSelection& out) {
    int value = 0;
    // The range check comes before the cast, so the enum receives only one of its four named
    // sides.
    if (!readInt(line, key, 0, kDstvSideCount - 1, value)) return false;
    out = static_cast<VhDstvPointSideSelection>(value);
    return true;
}

bool readDouble(std::string_view line, std::string_view key, double& out) {
    std::string_view text;
    if (!valueOf(line, key, text) || text.empty()) return false;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", so finiteness needs its own test.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

void Kry_DstvPointInfo::setSelectGeomExtent(bool selectGeomExtent, VhDstvPointSideSelection sideSelection1,
                                            VhDstvPointSideSelection sideSelection2) {
    mSelectGeomExtent = selectGeomExtent;
    mSideSelection1 = sideSelection1;
    mSideSelection2 = sideSelection2;
}

void Kry_DstvPointInfo::setSelectIntersGeom(bool selectIntersGeom, bool selectIntersMid,
                                            VhDstvPointSideSelection intersStartDir) {
    mSelectIntersGeom = selectIntersGeom;
    mSelectIntersMid = selectIntersMid;
    mIntersStartDir = intersStartDir;
}

void Kry_DstvPointInfo::setPlateSelection(std::int16_t plateSelection, double minPlateSideDist) {
    mPlateSelection = plateSelection;
    mMinPlateSideDist = minPlateSideDist;
}

void Kry_DstvPointInfo::setDrillFullHole(bool drillFullHole, bool radiusThicknessBased, double drillRadius) {
    mDrillFullHole = drillFullHole;
    mRadiusThicknessBased = radiusThicknessBased;
    mDrillRadius = drillRadius;
}

bool dstvPointsToText(const Kry_Array<Kry_DstvPointInfo>& points, std::string& text) {
    // The text grows in a local string and is moved out at the end, so a refused name in a later
    // point leaves the caller's `text` alone.
    std::string out(kHeader);
    out += "\r\n";
    for (int i = 0; i < points.length(); ++i) {
        const Kry_DstvPointInfo& p = points[i];
        // The reader ends a name at its line end, so a break inside would shift the lines after
        // it.
        if (p.name().str().find_first_of("\r\n") != std::string::npos) return false;
        out.append(kPointLine).append("\r\n");
        out.append("name=").append(p.name().str()).append("\r\n");
        putBool(out, "selectGeomExtent", p.selectGeomExtent());
        putInt(out, "sideSelection1", p.sideSelection1());
        putInt(out, "sideSelection2", p.sideSelection2());
        putBool(out, "selectIntersGeom", p.selectIntersGeom());
        putBool(out, "selectIntersMid", p.selectIntersMid());
        putInt(out, "intersStartDir", p.intersStartDir());
        putInt(out, "plateSelection", p.plateSelection());
        putDouble(out, "minPlateSideDist", p.minPlateSideDist());
        putBool(out, "drillFullHole", p.drillFullHole());
        putBool(out, "radiusThicknessBased", p.radiusThicknessBased());
        putDouble(out, "drillRadius", p.drillRadius());
    }
    text = std::move(out);
    return true;
}

bool dstvPointsFromText(std::string_view text, Kry_Array<Kry_DstvPointInfo>& points) {
    if (text.size() > kMaxGroupFileBytes) return false;
    const std::vector<std::string_view> lines = splitLines(text);
    if (lines.empty() || lines[0] != kHeader) return false;
    const size_t body = lines.size() - 1;
    // Two points make 27 lines, so `body` is 26 and 26 % 13 is 0; one blank line more gives 27 %
    // 13 = 1 and fails. Passing here also guarantees that l[0] to l[12] exist in every round, and
    // bounds the reserve below.
    if (body % kLinesPerPoint != 0 || body / kLinesPerPoint > static_cast<size_t>(kDstvMaxPoints)) return false;
    Kry_Array<Kry_DstvPointInfo> read;
    read.reserve(static_cast<int>(body / kLinesPerPoint));
    for (size_t at = 1; at < lines.size(); at += kLinesPerPoint) {
        const std::string_view* l = &lines[at];
        std::string_view name;
        bool extent = false, inters = false, mid = false, full = false, thickness = false;
        VhDstvPointSideSelection side1{}, side2{}, start{};
        int plate = 0;
        double distance = 0, radius = 0;
        if (l[0] != kPointLine || l[1].substr(0, 5) != "name=") return false;
        // Whatever follows the first "=" belongs to the name, so it may be empty or hold further
        // "=" signs.
        name = l[1].substr(5);
        // A carriage return inside a name could not be written again.
        if (name.find('\r') != std::string_view::npos) return false;
        if (!readBool(l[2], "selectGeomExtent", extent) || !readSide(l[3], "sideSelection1", side1) ||
            !readSide(l[4], "sideSelection2", side2) || !readBool(l[5], "selectIntersGeom", inters) ||
            !readBool(l[6], "selectIntersMid", mid) || !readSide(l[7], "intersStartDir", start) ||
            !readInt(l[8], "plateSelection", INT16_MIN, INT16_MAX, plate) ||
            !readDouble(l[9], "minPlateSideDist", distance) || !readBool(l[10], "drillFullHole", full) ||
            !readBool(l[11], "radiusThicknessBased", thickness) || !readDouble(l[12], "drillRadius", radius))
            return false;
        // Created only after the last check, so no early return can leak it; append then hands it
        // to `read`, which deletes its points if a later one is damaged.
        auto* point = new Kry_DstvPointInfo(Kry_String(name));
        point->setSelectGeomExtent(extent, side1, side2);
        point->setSelectIntersGeom(inters, mid, start);
        point->setPlateSelection(static_cast<std::int16_t>(plate), distance);
        point->setDrillFullHole(full, thickness, radius);
        read.append(point);
    }
    // Reached only when every point was read; the move deletes the caller's former points.
    points = std::move(read);
    return true;
}

Kry_String DlgDstvPoints::getDstvPointsFolder() const { return gSettings.libDir() + "DSTV Points\\"; }

void DlgDstvPoints::getAllDstvPointsFiles(Kry_StringArray& names) const {
    names.removeAll();
    const Kry_String folder = getDstvPointsFolder();
    Kry_StringArray paths;
    ObjectExportFindFiles(folder, "*.dat", paths);
    // A file that is only ".dat" has no group name.
    for (const Kry_String& path : paths)
        if (getExtension(path).equal("dat", false)) names.append(removeExtension(getFileName(path)));
}

Kry_String DlgDstvPoints::getStandardDstvPointsFile() const {
    Kry_StringArray lines;
    if (!ObjectExportReadFile(getDstvPointsFolder() + Kry_String(std::string(kStandardFile)), lines) ||
        lines.isEmpty())
        return Kry_String();
    // The name comes back with its ".dat", whereas groupFile appends one: passing "Welds.dat" on
    // to readFromFile would look for "Welds.dat.dat", so the extension has to come off first.
    // Whether that group exists is not checked.
    return lines[0];
}

bool DlgDstvPoints::setStandardDstvPointsFile(const Kry_String& name) {
    // Only a missing ".dat" is added: "Welds" becomes "Welds.dat", "Welds.DAT" stays, and
    // "Welds.v2" becomes "Welds.v2.dat".
    const Kry_String file = getExtension(name).equal("dat", false) ? name : name + ".dat";
    const Kry_String folder = getDstvPointsFolder();
    return ObjectExportCreateDirectory(folder) &&
           ObjectExportWriteFile(folder + Kry_String(std::string(kStandardFile)), Kry_StringArray{file});
}

bool DlgDstvPoints::groupFile(const Kry_String& name, Kry_String& path) const {
    if (checkFileName(name) != FileNameFault::ok) return false;
    return pathInFolder(getDstvPointsFolder(), name + ".dat", path);
}

bool DlgDstvPoints::readFromFile(const Kry_String& name, Kry_Array<Kry_DstvPointInfo>& points) const {
    Kry_String path;
    if (!groupFile(name, path)) return false;
    std::string bytes;
    if (!files::readFile(path.str(), bytes, kMaxGroupFileBytes)) return false;
    return dstvPointsFromText(bytes, points);
}

bool DlgDstvPoints::writeToFile(const Kry_String& name, const Kry_Array<Kry_DstvPointInfo>& points) const {
    Kry_String path;
    std::string text;
    // Name and points are both settled before anything is created, so a call refused here neither
    // makes the folder nor writes the file.
    if (!groupFile(name, path) || !dstvPointsToText(points, text)) return false;
    return ObjectExportCreateDirectory(getDstvPointsFolder()) && files::writeFile(path.str(), text);
}
