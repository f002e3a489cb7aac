/*
 * Holds a working copy of the drawing's levels, edits it and writes the differences back. Levels
 * refer to each other by name, looked up afresh through indexOf; an index is just a place in the
 * list, and deleting a level shifts the later ones. Heights above the world are not stored:
 * getLevelData adds them up along the references at each call. The object id kept with a level
 * since the reading lets writeToDrawing tell changed, new and removed levels apart.
 */
#include "keldra/drawing/levels.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "keldra/journal.h"
#include "platform/cad/drawing.h"

namespace {

const char* const kLevelKind = "level";
const char* const kWorld = "wcs";

// A missing property reads as an empty string, which leaves a level without a reference or, for
// the value, gives 0.
std::string property(const cad::DrawingObject& object, const char* key) {
    auto it = object.properties.find(key);
    return it == object.properties.end() ? std::string() : it->second;
}

// Values travel through the drawing as the shortest texts that read back
// exactly.
std::string valueText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string hashed(AcDbObjectId id) { return "#" + std::to_string(id.asOldId()); }

}  // namespace

// An empty name finds nothing, as isNameFree keeps empty names out of the list; the walks along
// the references end on that -1.
int VhLevelsDlgData::indexOf(const Kry_String& name) const {
    for (size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].name.equal(name, false)) return static_cast<int>(i);
    return -1;
}

bool VhLevelsDlgData::isNameFree(const Kry_String& name) const {
    const Kry_String trimmed = name.trimmed();
    return !trimmed.isEmpty() && !trimmed.equal(kWorld, false) && indexOf(trimmed) < 0;
}

void VhLevelsDlgData::getNames(Kry_StringArray& names) const {
    names.setLogicalLength(0);
    for (const Level& level : levels_) names.append(level.name);
}

bool VhLevelsDlgData::getLevelData(int index, Kry_String& name, Kry_String& reference, double& value,
                                   double& secondValue) const {
    if (index < 0 || index >= count()) return false;
    const Level& level = levels_[size_t(index)];
    name = level.name;
    reference = level.reference;
    value = level.value;
    // The height above the world: this value and those of the references
    // below it. A chain is at most as long as the list, which also ends a
    // loop that a damaged drawing might hold.
    double height = level.value;
    // With A at 3000 on the world and B at 500 on A, B comes to 3500. A reference that names no
    // level ends the sum like an empty one.
    int below = indexOf(level.reference);
    for (int steps = 0; below >= 0 && steps < count(); ++steps) {
        height += levels_[size_t(below)].value;
        below = indexOf(levels_[size_t(below)].reference);
    }
    secondValue = height;
    return true;
}

bool VhLevelsDlgData::updateLevel(int index, double value) {
    if (index < 0 || index >= count()) return false;
    levels_[size_t(index)].value = value;
    return true;
}

bool VhLevelsDlgData::updateLevel(int index, const Kry_String& referenceName) {
    if (index < 0 || index >= count()) return false;
    if (referenceName.isEmpty()) {
        levels_[size_t(index)].reference = "";
        return true;
    }
    int below = indexOf(referenceName);
    if (below < 0 || below == index) return false;
    const Kry_String stored = levels_[size_t(below)].name;
    // Follows the references down from the wanted one; meeting `index` means a loop. If B stands
    // on A, putting A on B goes from B to A and is refused. The step limit ends a loop that does
    // not include `index`.
    for (int steps = 0; below >= 0 && steps < count(); ++steps) {
        if (below == index) return false;
        below = indexOf(levels_[size_t(below)].reference);
    }
    levels_[size_t(index)].reference = stored;
    return true;
}

bool VhLevelsDlgData::addLevel(const Kry_String& name, int& index) {
    if (!isNameFree(name)) return false;
    Level level;
    level.name = name.trimmed();
    levels_.push_back(level);
    index = count() - 1;
    return true;
}

bool VhLevelsDlgData::deleteLevel(int index) {
    if (index < 0 || index >= count()) return false;
    // A copy, because erasing shifts the later levels and `gone` is needed afterwards. With A
    // 3000, B 500 on A and C 200 on B, deleting B puts C on A with 700, still 3700 high.
    const Level gone = levels_[size_t(index)];
    levels_.erase(levels_.begin() + index);
    for (Level& level : levels_)
        if (level.reference.equal(gone.name, false)) {
            level.reference = gone.reference;
            level.value += gone.value;
        }
    return true;
}

void VhLevelsDlgData::readFromDrawing() {
    levels_.clear();
    for (AcDbObjectId id : cad::drawing().ids()) {
        const cad::DrawingObject* object = cad::drawing().find(id);
        if (!object || object->kind != kLevelKind) continue;
        Level level;
        level.name = property(*object, "name");
        level.reference = property(*object, "reference");
        level.value = std::strtod(property(*object, "value").c_str(), nullptr);
        level.id = id;
        // A second level of the same name (a drawing edited by hand) would
        // make names ambiguous: the first one counts.
        if (!isNameFree(level.name)) continue;
        levels_.push_back(level);
    }
}

int VhLevelsDlgData::writeToDrawing() const {
    cad::Drawing& drawing = cad::drawing();
    int changes = 0;
    // Erased first: the levels the copy no longer has.
    for (AcDbObjectId id : drawing.ids()) {
        const cad::DrawingObject* object = drawing.find(id);
        if (!object || object->kind != kLevelKind) continue;
        bool kept = false;
        // Matched by id, not by name: a level deleted and added again under its old name has a
        // null id, so its old object goes and a new one is made.
        for (const Level& level : levels_) kept = kept || level.id == id;
        if (kept) continue;
        const std::string name = property(*object, "name");
        drawing.erase(id);
        journalWrite("delete level " + hashed(id) + " " + name);
        ++changes;
    }
    for (const Level& level : levels_) {
        // Compared below as text, so an object whose value reads "3000.0" counts as changed and is
        // rewritten as "3000".
        const std::string value = valueText(level.value);
        // An id whose object has gone since the reading counts like a null one: the level is
        // created again.
        const cad::DrawingObject* object = level.id.isNull() ? nullptr : drawing.find(level.id);
        AcDbObjectId id = level.id;
        const char* verb = "update";
        if (!object) {
            id = drawing.create(kLevelKind);
            verb = "add";
        } else if (property(*object, "name") == level.name.str() &&
                   property(*object, "reference") == level.reference.str() && property(*object, "value") == value) {
            continue;
        }
        drawing.setProperty(id, "name", level.name.str());
        drawing.setProperty(id, "reference", level.reference.str());
        drawing.setProperty(id, "value", value);
        // An absent reference is spelled "wcs" only in the journal; the property itself stays
        // empty.
        journalWrite(std::string(verb) + " level " + hashed(id) + " " + level.name.str() + ": value=" + value +
                     ", reference=" + (level.reference.isEmpty() ? std::string(kWorld) : level.reference.str()));
        ++changes;
    }
    return changes;
}
