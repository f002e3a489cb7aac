/*
 * Filters the drawing's objects against the criteria, puts the hits in order, and keeps the
 * selection mark that lives among each object's properties. A look-up tests each object, reduces a
 * hit to a sort key, then sorts the keys and turns them back into ids, so comparing never goes
 * back to the drawing. Nothing is cached between calls; each starts from the drawing's present
 * state.
 */
#include "keldra/drawing/look_up.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <system_error>

#include "keldra/journal.h"
#include "platform/cad/drawing.h"

namespace {

const char* const kSelected = "selected";

// The key must match exactly here, unlike in findProperty, and a missing property reads the same
// as an empty one.
std::string property(const cad::DrawingObject& object, const std::string& key) {
    auto it = object.properties.find(key);
    return it == object.properties.end() ? std::string() : it->second;
}

// The property's value by key, letter case of the key ignored.
bool findProperty(const cad::DrawingObject& object, const Kry_String& key, std::string& value) {
    // When several keys differ only in letter case, the first in iteration order wins; on false,
    // `value` keeps what it held.
    for (const auto& [k, v] : object.properties)
        if (Kry_String(k).equal(key, false)) {
            value = v;
            return true;
        }
    return false;
}

bool matches(const Kry_String& text, const Kry_String& wanted, int match) {
    switch (match) {
    case LookUpCriteria::equalTo: return text.equal(wanted, false);
    case LookUpCriteria::startsWith: return text.startsWith(wanted, false);
    default: return text.contains(wanted, false);
    }
}

bool meets(const cad::DrawingObject& object, const LookUpCriteria& c) {
    if (c.all) return true;
    if (!c.name.isEmpty() && !Kry_String(property(object, "name")).equal(c.name, false)) return false;
    if (!c.kind.isEmpty() && !Kry_String(object.kind).equal(c.kind, false)) return false;
    // With no value asked for, `searchKey` has no effect: an object lacking that property still
    // passes.
    if (c.value.isEmpty()) return true;
    if (!c.searchKey.isEmpty()) {
        std::string value;
        return findProperty(object, c.searchKey, value) && matches(value, c.value, c.valueMatch);
    }
    // The mark is left out so that searching for "1" does not hit every selected object.
    for (const auto& [key, value] : object.properties)
        if (key != kSelected && matches(value, c.value, c.valueMatch)) return true;
    return false;
}

// The whole text has to be a number: "12.5" passes, while "12 mm", " 12" and "+12" stay texts.
// Infinity and NaN are refused too; a NaN key would break the strict ordering that the sort
// depends on.
bool asNumber(const std::string& text, double& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(value);
}

// Numbers before texts, numbers by value, texts without regard to case,
// ties by id, so that the order is total.
struct SortKey {
    bool isNumber = false;
    double number = 0;
    Kry_String text;
    int64_t id = 0;
};

bool before(const SortKey& a, const SortKey& b) {
    if (a.isNumber != b.isNumber) return a.isNumber;
    if (a.isNumber && a.number != b.number) return a.number < b.number;
    if (!a.isNumber) {
        const int order = a.text.compare(b.text, false);
        if (order != 0) return order < 0;
    }
    return a.id < b.id;
}

}  // namespace

std::vector<AcDbObjectId> lookUpObjects(const LookUpCriteria& criteria) {
    std::vector<SortKey> found;
    for (AcDbObjectId id : cad::drawing().ids()) {
        const cad::DrawingObject* object = cad::drawing().find(id);
        if (!object || !meets(*object, criteria)) continue;
        SortKey key;
        key.id = id.asOldId();
        if (!criteria.sortKey.isEmpty()) {
            std::string value;
            // An object without the property keeps an empty text, which sorts after the numbers
            // and ahead of other texts.
            findProperty(*object, criteria.sortKey, value);
            key.isNumber = asNumber(value, key.number);
            key.text = value;
        } else {
            key.isNumber = true;
            key.number = double(key.id);
        }
        found.push_back(key);
    }
    if (criteria.order != LookUpCriteria::unsorted) {
        std::stable_sort(found.begin(), found.end(), before);
        // Reversing the finished order turns the ties round as well, so equal keys come out with
        // the highest id first.
        if (criteria.order == LookUpCriteria::descending) std::reverse(found.begin(), found.end());
    }
    std::vector<AcDbObjectId> ids;
    for (const SortKey& key : found) ids.push_back(AcDbObjectId::fromOldId(key.id));
    return ids;
}

Kry_String describeObject(AcDbObjectId id) {
    const cad::DrawingObject* object = cad::drawing().find(id);
    if (!object) return "#" + std::to_string(id.asOldId());
    std::string text = "#" + std::to_string(id.asOldId()) + " " + object->kind;
    const std::string name = property(*object, "name");
    const std::string label = property(*object, "label");
    if (!name.empty()) text += " " + name;
    else if (!label.empty()) text += " " + label;
    return text;
}

void selectObjects(const std::vector<AcDbObjectId>& ids, bool addToSelection) {
    cad::Drawing& drawing = cad::drawing();
    if (!addToSelection)
        for (AcDbObjectId id : drawing.ids()) {
            const cad::DrawingObject* object = drawing.find(id);
            // Objects that stay selected are passed over, so they get no needless pair of deselect
            // and select lines. An empty `ids` clears the whole selection.
            if (!object || property(*object, kSelected) != "1" ||
                std::find(ids.begin(), ids.end(), id) != ids.end())
                continue;
            drawing.setProperty(id, kSelected, "0");
            journalWrite("deselect #" + std::to_string(id.asOldId()));
        }
    for (AcDbObjectId id : ids) {
        const cad::DrawingObject* object = drawing.find(id);
        if (!object || property(*object, kSelected) == "1") continue;
        drawing.setProperty(id, kSelected, "1");
        journalWrite("select #" + std::to_string(id.asOldId()));
    }
}

void lookUpChoices(Kry_StringArray& names, Kry_StringArray& keys, Kry_StringArray& kinds, Kry_StringArray& values) {
    // `add` picks by position, so this order is tied to the numbers below: 0 names, 1 keys, 2
    // kinds, 3 values.
    Kry_StringArray* lists[] = {&names, &keys, &kinds, &values};
    std::set<std::string> seen[4];
    for (Kry_StringArray* list : lists) list->setLogicalLength(0);
    auto add = [&](int which, const std::string& text) {
        // The lower-case form only decides whether a text is new; the list gets it as spelled, so
        // "Beam" followed by "BEAM" leaves "Beam".
        if (!text.empty() && seen[which].insert(Kry_String(text).toLower().str()).second)
            lists[which]->append(Kry_String(text));
    };
    for (AcDbObjectId id : cad::drawing().ids()) {
        const cad::DrawingObject* object = cad::drawing().find(id);
        if (!object) continue;
        add(0, property(*object, "name"));
        add(2, object->kind);
        for (const auto& [key, value] : object->properties)
            if (key != kSelected) {
                add(1, key);
                add(3, value);
            }
    }
    for (Kry_StringArray* list : lists)
        std::sort(list->begin(), list->end(), [](const Kry_String& a, const Kry_String& b) {
            return a.compare(b, false) < 0;
        });
}
