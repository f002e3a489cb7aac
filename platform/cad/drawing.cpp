/*
 * Holds the drawing's objects in a map keyed by the plain number of their id, so ids() and
 * listing() answer in order of creation. Changes go through create, setProperty and erase; find
 * gives read access only.
 */
#include "platform/cad/drawing.h"

namespace cad {

AcDbObjectId Drawing::create(std::string_view kind) {
    const AcDbObjectId id = AcDbObjectId::fromOldId(++lastId_);
    objects_[lastId_] = DrawingObject{id, std::string(kind), {}};
    return id;
}

bool Drawing::setProperty(AcDbObjectId id, std::string_view key, std::string_view value) {
    auto it = objects_.find(id.asOldId());
    if (it == objects_.end()) return false;
    it->second.properties[std::string(key)] = std::string(value);
    return true;
}

bool Drawing::erase(AcDbObjectId id) { return objects_.erase(id.asOldId()) == 1; }

// The pointer leads into the map itself: later property changes show through it, and it dangles
// once the object is erased or the drawing cleared.
const DrawingObject* Drawing::find(AcDbObjectId id) const {
    auto it = objects_.find(id.asOldId());
    return it == objects_.end() ? nullptr : &it->second;
}

std::vector<AcDbObjectId> Drawing::ids() const {
    std::vector<AcDbObjectId> out;
    for (const auto& [number, object] : objects_) out.push_back(object.id);
    return out;
}

// lastId_ keeps its value: after ids 1 to 3 and a clear, the next object gets 4.
void Drawing::clear() { objects_.clear(); }

std::string Drawing::listing() const {
    std::string out;
    for (const auto& [number, object] : objects_) {
        out += "#" + std::to_string(number) + " " + object.kind;
        for (const auto& [key, value] : object.properties) out += " " + key + "=" + value;
        out += "\n";
    }
    return out;
}

Drawing& drawing() {
    static Drawing instance;
    return instance;
}

}  // namespace cad
