// VhLevelsDlgData: the named levels of the model, as the levels dialog
// edits them. Each level has a name, a reference level (the name of another
// level, or none: then it stands on the world's origin, "wcs") and a value,
// its height above the reference. Its second value is the height above the
// world's origin, followed through the references.
//
// The levels live in the host's drawing as objects of kind "level"
// (properties "name", "reference", "value"); readFromDrawing takes a copy,
// writeToDrawing puts the copy back and journals each change.
#pragma once

#include <vector>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acdb.h"

class VhLevelsDlgData {
public:
    VhLevelsDlgData() = default;
    VhLevelsDlgData(const VhLevelsDlgData&) = default;
    VhLevelsDlgData& operator=(const VhLevelsDlgData&) = default;
    virtual ~VhLevelsDlgData() = default;

    // --- What the dialog uses ---------------------------------------------
    // All names, in level order.
    void getNames(Kry_StringArray& names) const;
    // False for an index that names no level; the outputs are untouched then.
    bool getLevelData(int index, Kry_String& name, Kry_String& reference, double& value,
                      double& secondValue) const;
    // False for an index that names no level.
    bool updateLevel(int index, double value);
    // The reference by name; empty for none. False, and nothing changed, for
    // an index that names no level, a name that is no other level's, or a
    // reference that would lead back to the level itself.
    bool updateLevel(int index, const Kry_String& referenceName);
    // Appends a level with value 0 and no reference; `index` gets its place.
    // False, `index` untouched, for an empty name, "wcs" or a name in use
    // (letter case ignored).
    bool addLevel(const Kry_String& name, int& index);
    // Removes a level. Levels that stood on it take over its reference and
    // add its value, so that their heights stay. False for an index that
    // names no level.
    bool deleteLevel(int index);

    // --- The drawing --------------------------------------------------------
    // Replaces the copy by the drawing's levels, in the order they were made.
    void readFromDrawing();
    // Makes the drawing's levels those of the copy: changed ones are
    // updated, new ones made, missing ones erased; each change is a line of
    // the journal. Answers how many objects changed. The copy does not learn
    // the ids of the levels it made: read the drawing again before writing
    // once more.
    int writeToDrawing() const;

    int count() const { return static_cast<int>(levels_.size()); }
    // True when `name` may name a new level.
    bool isNameFree(const Kry_String& name) const;

private:
    struct Level {
        Kry_String name;
        Kry_String reference;
        double value = 0;
        AcDbObjectId id;  // null until the level is in the drawing
    };
    int indexOf(const Kry_String& name) const;
    std::vector<Level> levels_;
};
