// The host's drawing: objects with ids, a kind and text properties, which
// the core library creates, changes and erases.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/acdb.h"

namespace cad {

struct DrawingObject {
    AcDbObjectId id;
    std::string kind;
    std::map<std::string, std::string> properties;
};

class Drawing {
public:
    // Ids count up from 1 and are never handed out twice.
    AcDbObjectId create(std::string_view kind);
    // False for an id the drawing does not hold.
    bool setProperty(AcDbObjectId id, std::string_view key, std::string_view value);
    bool erase(AcDbObjectId id);
    const DrawingObject* find(AcDbObjectId id) const;
    bool contains(AcDbObjectId id) const { return find(id) != nullptr; }
    std::vector<AcDbObjectId> ids() const;
    // Empties the drawing; ids still never repeat.
    void clear();
    // One line per object: "#<id> <kind> key=value ...".
    std::string listing() const;

private:
    std::map<int64_t, DrawingObject> objects_;
    int64_t lastId_ = 0;
};

// The open drawing.
Drawing& drawing();

}  // namespace cad
