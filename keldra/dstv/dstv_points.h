// DSTV point definitions: Kry_DstvPointInfo, one named point that the DSTV
// export marks on plates (optionally drilled), and DlgDstvPoints, the groups
// of such points, each one file "<name>.dat" in the points folder, one of
// them the standard group that the export uses.
//
// Group file format (text, Windows-1252, lines end in "\r\n"; "\n" is read
// too):
//
//   ARDOVAN-DSTV-POINTS 1
//   point
//   name=<the point's name: every byte up to the line end>
//   selectGeomExtent=<0|1>
//   sideSelection1=<0..3>
//   sideSelection2=<0..3>
//   selectIntersGeom=<0|1>
//   selectIntersMid=<0|1>
//   intersStartDir=<0..3>
//   plateSelection=<-32768..32767>
//   minPlateSideDist=<number>
//   drillFullHole=<0|1>
//   radiusThicknessBased=<0|1>
//   drillRadius=<number>
//   point
//   ...
//
// The first line names the format and its version. Each point starts with
// the line "point" and is followed by exactly these twelve lines in this
// order; a name holds no carriage return. Numbers are written in the
// shortest form that reads back to the same double ("50", "12.345",
// "1e-07"); they must be finite. An empty group
// is the first line alone. Anything else (another version, a missing or
// repeated key, a value out of range, text after the last point) makes the
// file damaged: reading it fails and changes nothing. Files over 64 MiB or
// with more than 100000 points are refused. Names holding a line break cannot
// be written: the write is refused and the file stays as it was. Writing
// goes through a new file renamed over the old one, so a reader sees the old
// group or the new one, never half of one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

// The side a point is taken from; 0 and 1 form one pair, 2 and 3 the other.
enum VhDstvPointSideSelection : int {
    kDstvSideTop = 0,
    kDstvSideBottom = 1,
    kDstvSideLeft = 2,
    kDstvSideRight = 3,
};
inline constexpr int kDstvSideCount = 4;
// Plate selections 0 (all plates) to 4.
inline constexpr int kDstvPlateSelectionCount = 5;
inline constexpr int kDstvMaxPoints = 100000;

class Kry_DstvPointInfo {
public:
    // A new point: by the geometry extent with sides 0 and 2; by the
    // intersection from the middle, start direction 0; all plates with a
    // minimum edge distance of 50; no full hole, radius 16.
    Kry_DstvPointInfo() = default;
    explicit Kry_DstvPointInfo(const Kry_String& name) : mName(name) {}

    const Kry_String& name() const { return mName; }
    bool selectGeomExtent() const { return mSelectGeomExtent; }
    VhDstvPointSideSelection sideSelection1() const { return mSideSelection1; }
    VhDstvPointSideSelection sideSelection2() const { return mSideSelection2; }
    bool selectIntersGeom() const { return mSelectIntersGeom; }
    bool selectIntersMid() const { return mSelectIntersMid; }
    VhDstvPointSideSelection intersStartDir() const { return mIntersStartDir; }
    std::int16_t plateSelection() const { return mPlateSelection; }
    double minPlateSideDist() const { return mMinPlateSideDist; }
    bool drillFullHole() const { return mDrillFullHole; }
    bool radiusThicknessBased() const { return mRadiusThicknessBased; }
    double drillRadius() const { return mDrillRadius; }

    void setName(const Kry_String& name) { mName = name; }
    void setSelectGeomExtent(bool selectGeomExtent, VhDstvPointSideSelection sideSelection1,
                             VhDstvPointSideSelection sideSelection2);
    void setSelectIntersGeom(bool selectIntersGeom, bool selectIntersMid, VhDstvPointSideSelection intersStartDir);
    void setPlateSelection(std::int16_t plateSelection, double minPlateSideDist);
    void setDrillFullHole(bool drillFullHole, bool radiusThicknessBased, double drillRadius);

    friend bool operator==(const Kry_DstvPointInfo&, const Kry_DstvPointInfo&) = default;

private:
    Kry_String mName;
    bool mSelectGeomExtent = true;
    VhDstvPointSideSelection mSideSelection1 = kDstvSideTop;
    VhDstvPointSideSelection mSideSelection2 = kDstvSideLeft;
    bool mSelectIntersGeom = false;
    bool mSelectIntersMid = true;
    VhDstvPointSideSelection mIntersStartDir = kDstvSideTop;
    std::int16_t mPlateSelection = 0;
    double mMinPlateSideDist = 50.0;
    bool mDrillFullHole = false;
    bool mRadiusThicknessBased = false;
    double mDrillRadius = 16.0;
};

// The group file text of `points`; false (and `text` unchanged) when a name
// holds a line break.
bool dstvPointsToText(const Kry_Array<Kry_DstvPointInfo>& points, std::string& text);
// The points of a group file's text; false for a damaged text (then
// `points` is unchanged).
bool dstvPointsFromText(std::string_view text, Kry_Array<Kry_DstvPointInfo>& points);

class DlgDstvPoints {
public:
    // The folder of the group files: the library's "DSTV Points\\".
    Kry_String getDstvPointsFolder() const;
    // The names of all groups (their files without folder and extension),
    // sorted by name ignoring letter case.
    void getAllDstvPointsFiles(Kry_StringArray& names) const;
    // The standard group's file name ("Welds.dat"), "" when none was set. It
    // is kept in the line file "standard.cfg" of the points folder.
    Kry_String getStandardDstvPointsFile() const;
    // Makes the group `name` (with or without ".dat") the standard one;
    // false when the folder cannot be made or the file written.
    bool setStandardDstvPointsFile(const Kry_String& name);

    // The file of group `name`: the points folder + name + ".dat"; false
    // when the name is no good file name (checkFileName) and would leave the
    // folder or name another.
    bool groupFile(const Kry_String& name, Kry_String& path) const;
    // Reads group `name` into `points`; false when it is missing, damaged or
    // not a good name (then `points` is unchanged).
    bool readFromFile(const Kry_String& name, Kry_Array<Kry_DstvPointInfo>& points) const;
    // Writes `points` as group `name`, making the folder when missing; false
    // when the name is not good, a point's name holds a line break or the
    // file cannot be written (then the file is as it was).
    bool writeToFile(const Kry_String& name, const Kry_Array<Kry_DstvPointInfo>& points) const;
};
