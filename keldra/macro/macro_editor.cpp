/*
 * Keeps macro definitions as objects of the drawing and lets dialogs edit them through an
 * EditConstrData record. A definition object is the head, and its modules, objects, constraints,
 * variables, equations, dimensions and bolt patterns point back to it through their "macro"
 * property. The record is a copy of one module's values in parallel lists, so an index means the
 * same item across the lists of its group. Edits made through a record change the drawing first,
 * then changed() writes the definition file and fills the record again from the drawing. A record
 * must be filled by OpenMacroDefinition, SelectOtherMacro or FillEditConstrData before its indexes
 * are used, and journal lines tell what was done.
 */
#include "keldra/macro/macro_editor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keldra/journal.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_ops.h"
#include "platform/cad/command_line.h"
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_file.h"
#include "platform/cad/editor.h"

namespace {

// The head of a definition. It is left out of kKinds because opening and saving treat it
// separately from its parts.
constexpr char kDefinitionKind[] = "macro.definition";
constexpr char kModuleKind[] = "macro.module";
constexpr char kObjectKind[] = "macro.object";
constexpr char kConstraintKind[] = "macro.constraint";
constexpr char kVariableKind[] = "macro.variable";
constexpr char kEquationKind[] = "macro.equation";
constexpr char kDimensionKind[] = "macro.dimension";
constexpr char kBoltPatternKind[] = "macro.boltpattern";

// The kinds that belong to a definition. OpenMacroDefinition skips objects of other kinds and
// SaveMacroDefinition writes the parts in this order, so a new kind has to be added here or it is
// neither loaded nor saved.
const char* const kKinds[] = {kModuleKind,   kObjectKind,   kConstraintKind, kVariableKind,
                              kEquationKind, kDimensionKind, kBoltPatternKind};

// The text form of an id, 42 giving "#42". It is also the value of the "macro" property, which
// members() compares as text, so a change of this form would cut the parts off from their
// definition.
std::string idText(AcDbObjectId id) { return "#" + std::to_string(id.asOldId()); }

// The shortest text that reads back as the same double.
std::string exactNumber(double value) {
    // The shortest form of a double takes at most 24 characters ("-1.7976931348623157e+308"), so
    // the conversion cannot run out of room and its error code needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A missing property and an empty one both read as the empty text, so callers cannot tell them
// apart.
std::string prop(const cad::DrawingObject& o, const std::string& key) {
    auto it = o.properties.find(key);
    return it == o.properties.end() ? std::string() : it->second;
}

// The whole text has to be a number: "12" gives 12, while "", "12a", " 12" and a value too large
// for a long give the fallback.
long longProp(const cad::DrawingObject& o, const std::string& key, long fallback = 0) {
    const std::string text = prop(o, key);
    long value = fallback;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

int intProp(const cad::DrawingObject& o, const std::string& key, int fallback = 0) {
    return int(longProp(o, key, fallback));
}

// ";"-separated parts; the empty text has none.
Kry_StringArray parts(const std::string& text) {
    if (text.empty()) return {};
    return strToArr(Kry_String(text), ';');
}

// Parts that toInt refuses are left out and the later ones move forward: "0;x;1" becomes 0, 1.
AcArray<int> intParts(const std::string& text) {
    AcArray<int> out;
    for (const Kry_String& p : parts(text)) {
        int v = 0;
        if (p.toInt(v)) out.append(v);
    }
    return out;
}

// The counterpart of intParts: 0, 1 becomes "0;1" and an empty list the empty text.
std::string joinInts(const AcArray<int>& values) {
    std::string out;
    for (int i = 0; i < values.length(); ++i) out += (i ? ";" : "") + std::to_string(values[i]);
    return out;
}

// The cast is unchecked, so a caller must hand in a pointer to an EditConstrData or null.
EditConstrData* record(void* data) { return static_cast<EditConstrData*>(data); }

// Null also when the id belongs to an object of another kind, which makes this the test for "is a
// macro definition".
const cad::DrawingObject* definition(AcDbObjectId id) {
    const cad::DrawingObject* o = cad::drawing().find(id);
    return o && o->kind == kDefinitionKind ? o : nullptr;
}

// The objects of the macro, in id order, optionally of one kind and module.
std::vector<const cad::DrawingObject*> members(AcDbObjectId macroId, const char* kind = nullptr,
                                               const std::string* module = nullptr) {
    // Every call goes through the whole drawing. The module filter compares the "module" property,
    // while a module object made here carries its own name in "name", so modules are looked up
    // without that filter.
    std::vector<const cad::DrawingObject*> out;
    const std::string owner = idText(macroId);
    for (AcDbObjectId id : cad::drawing().ids()) {
        const cad::DrawingObject* o = cad::drawing().find(id);
        if (!o || prop(*o, "macro") != owner) continue;
        if (kind && o->kind != kind) continue;
        if (module && prop(*o, "module") != *module) continue;
        out.push_back(o);
    }
    return out;
}

// The macro's constraints of one module in their kept order.
std::vector<const cad::DrawingObject*> constraintsOf(AcDbObjectId macroId, const std::string& module) {
    // Constraints with the same "order", or with none (read as 0), stay in id order because the
    // sort is stable.
    auto list = members(macroId, kConstraintKind, &module);
    std::stable_sort(list.begin(), list.end(), [](const cad::DrawingObject* a, const cad::DrawingObject* b) {
        return longProp(*a, "order") < longProp(*b, "order");
    });
    return list;
}

bool lessNoCase(const Kry_String& a, const Kry_String& b) { return a.compare(b, false) < 0; }

// Sorted without regard to letter case. The first name of this list becomes the current module
// when a macro is opened or selected.
Kry_StringArray moduleList(AcDbObjectId macroId) {
    Kry_StringArray names;
    for (const cad::DrawingObject* o : members(macroId, kModuleKind)) names.append(Kry_String(prop(*o, "name")));
    std::vector<Kry_String> sorted(names.begin(), names.end());
    std::stable_sort(sorted.begin(), sorted.end(), lessNoCase);
    Kry_StringArray out;
    for (Kry_String& n : sorted) out.append(std::move(n));
    return out;
}

bool hasModule(AcDbObjectId macroId, const Kry_String& name) {
    for (const Kry_String& n : moduleList(macroId))
        if (n == name) return true;
    return false;
}

// A live record: its macro is in the drawing.
EditConstrData* live(void* data) {
    EditConstrData* d = record(data);
    return d && definition(d->macroId) ? d : nullptr;
}

// The drawing object of constraint `index` of the record's lists, matched
// by its identifier.
const cad::DrawingObject* constraintAt(const EditConstrData& d, int index) {
    // Searches the whole macro and not just the current module, which relies on identifiers being
    // unique across modules, as addConstraint numbers them. Null when the index is outside the
    // list or the constraint has left the drawing since the record was filled.
    if (!d.constraintIds.isValid(index)) return nullptr;
    const std::string id = std::to_string(d.constraintIds[index]);
    for (const cad::DrawingObject* o : members(d.macroId, kConstraintKind))
        if (prop(*o, "id") == id) return o;
    return nullptr;
}

// --- Texts ------------------------------------------------------------------------------

Kry_String kindText(int kind) {
    if (kind == kConstraintKindCut) return "Cut";
    static const char* const names[] = {"Parallel", "Perpendicular", "Coincident", "Symmetric",
                                        "Tangent",  "Concentric",    "Equal radius", "Distance",
                                        "Angle",    "Radius",        "Fixed"};
    return kind >= 0 && kind <= 10 ? Kry_String(names[kind]) : Kry_String("Constraint");
}

Kry_String iconsFolder() { return gSettings.kryDir() + "icons\\"; }

// A name of the file's image list as the record carries it.
Kry_String imagePath(const Kry_String& entry) {
    if (entry == EditConstrData::kRadioBreak || entry.isEmpty()) return entry;
    return iconsFolder() + entry;
}

// --- Filling the record ---------------------------------------------------------------

void clearModuleLists(EditConstrData& d) {
    d.constraintIds.removeAll();
    d.constraintCategory.removeAll();
    d.constraintRows.removeAll();
    d.constraintImages.removeAll();
    d.constraintAspects.removeAll();
    d.constraintValues.removeAll();
    d.constraintNames.removeAll();
    d.optionIndex.removeAll();
    d.switchA.removeAll();
    d.switchB.removeAll();
    d.optionLists.removeAll();
    d.imageChoice.removeAll();
    d.geometryRows.removeAll();
    d.flexibility.removeAll();
    d.constrGeomFlag.removeAll();
    d.objectIds.removeAll();
    d.objectKeys.removeAll();
    d.variableNames.removeAll();
    d.variableValues.removeAll();
    d.variableKinds.removeAll();
    d.dimensionNames.removeAll();
    d.dimensionValues.removeAll();
    d.equations.removeAll();
}

// Empties its own five lists first because GetGeomFlexibility calls it without clearModuleLists.
// The lists run in parallel, one item per object of the module.
void fillGeometry(EditConstrData& d, const std::string& module) {
    d.geometryRows.removeAll();
    d.flexibility.removeAll();
    d.constrGeomFlag.removeAll();
    d.objectIds.removeAll();
    d.objectKeys.removeAll();
    for (const cad::DrawingObject* o : members(d.macroId, kObjectKind, &module)) {
        const int flex = intProp(*o, "flex");
        d.geometryRows.append(Kry_StringArray{Kry_String(prop(*o, "name")), Kry_String(prop(*o, "type")),
                                              Kry_String(std::to_string(flex))});
        d.flexibility.append(flex);
        // -1 stands for an object without this property; UpdateConstrGeom then refuses to switch
        // it.
        d.constrGeomFlag.append(intProp(*o, "constrGeom", -1));
        d.objectIds.append(o->id);
        d.objectKeys.append(longProp(*o, "key"));
    }
}

// Reads everything again from the drawing for the module in `moduleName`. Whatever the lists held
// before is replaced, including edits that were not yet written.
void fillModule(EditConstrData& d) {
    clearModuleLists(d);
    const std::string module = d.moduleName.str();
    // Constraints refer to objects by their "key" property and not by drawing id, so the
    // references still hold after a definition is saved and opened with new ids.
    std::map<long, Kry_String> objectNames;
    for (const cad::DrawingObject* o : members(d.macroId, kObjectKind, &module))
        objectNames[longProp(*o, "key")] = Kry_String(prop(*o, "name"));
    // An empty reference, as for the second object of a radius constraint, shows as an empty text;
    // a key that no object of the module has shows as "?".
    auto objectName = [&](const cad::DrawingObject& c, const char* key) {
        if (prop(c, key).empty()) return Kry_String();
        auto it = objectNames.find(longProp(c, key, -1));
        return it == objectNames.end() ? Kry_String("?") : it->second;
    };
    for (const cad::DrawingObject* c : constraintsOf(d.macroId, module)) {
        const int kind = intProp(*c, "kind");
        const int id = intProp(*c, "id");
        const Kry_String name(prop(*c, "name"));
        // A constraint without a name shows its kind and identifier: kind 7 with identifier 12
        // reads "Distance 12", and "Distance 12 (suppressed)" when suppressed. This text is only
        // for the rows; `constraintNames` gets the plain name.
        Kry_String shown = name.isEmpty() ? kindText(kind) + " " + Kry_String(id) : name;
        if (prop(*c, "suppressed") == "1") shown += " (suppressed)";
        // Each constraint adds exactly one item to every constraint list, empty or -1 where it has
        // no such detail. Skipping an append would shift the later constraints against their
        // identifiers.
        d.constraintIds.append(id);
        d.constraintCategory.append(kind == kConstraintKindCut ? 1 : 0);
        d.constraintRows.append(Kry_StringArray{shown, kindText(kind), objectName(*c, "object1"),
                                                objectName(*c, "object2")});
        Kry_StringArray images;
        for (const Kry_String& entry : parts(prop(*c, "images"))) images.append(imagePath(entry));
        d.constraintImages.append(images);
        d.constraintAspects.append(intParts(prop(*c, "aspects")));
        d.constraintValues.append(Kry_String(prop(*c, "value")));
        d.constraintNames.append(name);
        d.optionIndex.append(intProp(*c, "option", -1));
        d.switchA.append(prop(*c, "switchA") == "1");
        d.switchB.append(prop(*c, "switchB") == "1");
        d.optionLists.append(parts(prop(*c, "options")));
        d.imageChoice.append(intParts(prop(*c, "choice")));
    }
    fillGeometry(d, module);
    for (const cad::DrawingObject* v : members(d.macroId, kVariableKind, &module)) {
        d.variableNames.append(Kry_String(prop(*v, "name")));
        double value = 0;
        cad::objectNumber(*v, "value", value);
        d.variableValues.append(value);
        d.variableKinds.append(short(intProp(*v, "kind")));
    }
    for (const cad::DrawingObject* e : members(d.macroId, kEquationKind, &module))
        d.equations.append(Kry_String(prop(*e, "text")));
    for (const cad::DrawingObject* m : members(d.macroId, kDimensionKind, &module)) {
        d.dimensionNames.append(Kry_String(prop(*m, "name")));
        d.dimensionValues.append(Kry_String(prop(*m, "value")));
    }
}

// After a change: save, then the record follows the drawing.
bool changed(EditConstrData& d) {
    // A failed save prints its own message. The change stays in the drawing and the caller still
    // gets true.
    SaveMacroDefinition(d.macroId);
    d.moduleNames = moduleList(d.macroId);
    // Replaces the lists as a whole, so pending edits of other items in the record are dropped; a
    // dialog has to write them before it makes another change.
    fillModule(d);
    return true;
}

// --- Highlights ----------------------------------------------------------------------

std::set<int64_t>& highlightedConstraintObjects() {
    static std::set<int64_t> ids;
    return ids;
}
// Kept apart from the set because a constraint whose objects are not found leaves the set empty,
// yet it counts as highlighted and needs its closing journal line.
bool& constraintHighlighted() {
    static bool on = false;
    return on;
}

// --- Sorting ---------------------------------------------------------------------------

// Letter case aside, and runs of digits by their value, so that "Distance 10"
// follows "Distance 9".
int naturalCompare(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // The character functions are undefined for negative values, which a plain char can have
        // for letters beyond ASCII, hence the unsigned type.
        const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb)) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare as text, so no run of digits is too long for a number type. For "9" and "10"
            // the lengths 1 and 2 decide. A run of zeros only becomes empty: find_first_not_of
            // finds nothing and the minimum falls back to the full length.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
            if (na != nb) return na < nb ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb) return la < lb ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is used up and equal so far, so the one with something left comes later: "Cut"
    // stands before "Cut 1".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// --- Commands --------------------------------------------------------------------------

// The details a new constraint of `kind` starts with.
void defaultsFor(int kind, AcDbObjectId id) {
    cad::Drawing& dr = cad::drawing();
    switch (kind) {
    case kCmdParallel:
    case kCmdPerpendicular:
        dr.setProperty(id, "aspects", "3");
        dr.setProperty(id, "switchA", "0");
        dr.setProperty(id, "switchB", "0");
        break;
    case kCmdCoincident:
        dr.setProperty(id, "aspects", "2");
        dr.setProperty(id, "options", "Start point;Middle point;End point");
        dr.setProperty(id, "option", "0");
        break;
    case kCmdTangent:
        dr.setProperty(id, "aspects", "3");
        dr.setProperty(id, "images", "SideLeft.bmp;SideRight.bmp;%radioBreak%;AlignStart.bmp;AlignCentre.bmp;"
                                     "AlignEnd.bmp;%radioBreak%");
        // One number per group of images. The break marker divides the images above into two
        // groups, so there are two numbers, while the symmetric and concentric kinds have one
        // group and one number.
        dr.setProperty(id, "choice", "1;1");
        break;
    case kCmdSymmetric:
    case kCmdConcentric:
        dr.setProperty(id, "images", "SideLeft.bmp;SideRight.bmp");
        dr.setProperty(id, "choice", "1");
        break;
    case kCmdDistance: dr.setProperty(id, "aspects", "0;1"); dr.setProperty(id, "value", "100"); break;
    case kCmdAngle: dr.setProperty(id, "aspects", "0;1"); dr.setProperty(id, "value", "90"); break;
    case kCmdRadius: dr.setProperty(id, "aspects", "0;1"); dr.setProperty(id, "value", "10"); break;
    case kCmdEqualRadius: dr.setProperty(id, "aspects", "1"); break;
    default: break;
    }
}

// Decides both how many picks addConstraint asks for and whether "object2" is stored.
bool twoObjects(int kind) { return kind != kCmdRadius && kind != kCmdFix; }

// Picks an object of the record's current module; its key.
bool pickModuleObject(const EditConstrData& d, const char* prompt, long& key) {
    AcDbObjectId id;
    if (!cad::pickObject(prompt, id)) return false;
    for (int i = 0; i < d.objectIds.length(); ++i)
        if (d.objectIds[i] == id && d.objectKeys.isValid(i)) {
            key = d.objectKeys[i];
            return true;
        }
    acutPrintf("*Not an object of module %s* %s\n", d.moduleName.c_str(), idText(id).c_str());
    return false;
}

bool addConstraint(EditConstrData& d, int kind) {
    if (!hasModule(d.macroId, d.moduleName)) return false;
    // Both picks come before anything is created, so cancelling either one leaves the drawing as
    // it was.
    long first = 0, second = 0;
    if (!pickModuleObject(d, twoObjects(kind) ? "Select the first object: " : "Select the object: ", first))
        return false;
    if (twoObjects(kind) && !pickModuleObject(d, "Select the second object: ", second)) return false;
    // The maxima run over all modules of the macro, because constraintAt finds a constraint by its
    // identifier alone. With identifiers 3 and 7 present the new one gets 8, and the highest order
    // plus one puts it at the end of its module's list.
    long maxId = 0, maxOrder = 0;
    for (const cad::DrawingObject* c : members(d.macroId, kConstraintKind)) {
        maxId = std::max(maxId, longProp(*c, "id"));
        maxOrder = std::max(maxOrder, longProp(*c, "order"));
    }
    cad::Drawing& dr = cad::drawing();
    const AcDbObjectId id = dr.create(kConstraintKind);
    dr.setProperty(id, "macro", idText(d.macroId));
    dr.setProperty(id, "module", d.moduleName.str());
    dr.setProperty(id, "id", std::to_string(maxId + 1));
    dr.setProperty(id, "order", std::to_string(maxOrder + 1));
    dr.setProperty(id, "kind", std::to_string(kind));
    dr.setProperty(id, "object1", std::to_string(first));
    if (twoObjects(kind)) dr.setProperty(id, "object2", std::to_string(second));
    defaultsFor(kind, id);
    journalWrite("add constraint " + std::to_string(maxId + 1) + " " + kindText(kind).str() + " " +
                 d.moduleName.str());
    // Set before the refill, which does not touch it, so the new constraint is the current one
    // when the dialog shows the lists again.
    d.currentConstraintId = maxId + 1;
    return changed(d);
}

// Refuses blank names, names with the list separator ';' and names that differ from an existing
// one only in letter case. `except` is a name that may clash: RenameModule passes the current
// name, so "plate" can become "Plate", and addModule passes the empty text, which exempts none.
bool validModuleName(const EditConstrData& d, const Kry_String& name, const Kry_String& except) {
    if (name.trimmed().isEmpty() || name.find(';') >= 0) return false;
    for (const Kry_String& n : moduleList(d.macroId))
        if (n.equal(name, false) && !n.equal(except, false)) return false;
    return true;
}

bool addModule(EditConstrData& d) {
    std::string typed;
    if (!cad::getString("Name of the new module: ", typed)) return false;
    const Kry_String name = Kry_String(typed).trimmed();
    if (!validModuleName(d, name, "")) {
        acutPrintf("*Invalid module name* \"%s\"\n", name.c_str());
        return false;
    }
    const AcDbObjectId id = cad::drawing().create(kModuleKind);
    cad::drawing().setProperty(id, "macro", idText(d.macroId));
    cad::drawing().setProperty(id, "name", name.str());
    journalWrite("add module " + name.str());
    // Has to come before changed(), which fills the lists for the module named here; the new
    // module becomes the current one and starts empty.
    d.moduleName = name;
    return changed(d);
}

bool addBoltPattern(EditConstrData& d) {
    if (!hasModule(d.macroId, d.moduleName)) return false;
    cad::Point3d at;
    if (!cad::pickPoint("Insertion point: ", at)) return false;
    const AcDbObjectId id = cad::drawing().create(kBoltPatternKind);
    cad::drawing().setProperty(id, "macro", idText(d.macroId));
    cad::drawing().setProperty(id, "module", d.moduleName.str());
    // The coordinates are written as "x,y,z" in their exact form, for example "0,12.5,0", so
    // saving and reading does not move the point.
    const std::string point = exactNumber(at.x) + "," + exactNumber(at.y) + "," + exactNumber(at.z);
    cad::drawing().setProperty(id, "at", point);
    journalWrite("add bolt pattern " + d.moduleName.str() + " at " + point);
    // The refill puts bolt patterns into none of the record's lists. They live in the drawing and
    // the file, and follow renaming and removal of the module through their "module" property.
    return changed(d);
}

// Empty until setMacroCutsDialogLauncher is called; StartEditMacroCutDlg returns false as long as
// it is.
MacroCutsDialogLauncher& cutsLauncher() {
    static MacroCutsDialogLauncher launcher;
    return launcher;
}

}  // namespace

// ============================================================================
// Definitions
// ============================================================================

Kry_String macroDefinitionFolder() { return gSettings.libDir() + "Macro Definitions\\"; }

// Takes the macro from the drawing if this file is already open there, otherwise reads the file
// and copies its objects into the drawing. `data` is assigned only on success, so a failure leaves
// the caller's record as it was.
bool OpenMacroDefinition(const Kry_String& file, EditConstrData& data) {
    // Placed already: the drawing holds its latest state.
    for (AcDbObjectId id : cad::drawing().ids()) {
        const cad::DrawingObject* o = cad::drawing().find(id);
        // Only letter case is ignored in the comparison; the same file given by a differently
        // written path counts as another definition.
        if (o && o->kind == kDefinitionKind && Kry_String(prop(*o, "file")).equal(file, false)) {
            EditConstrData made;
            made.macroId = id;
            made.macroName = Kry_String(prop(*o, "name"));
            made.moduleNames = moduleList(id);
            if (made.moduleNames.length() > 0) made.moduleName = made.moduleNames[0];
            fillModule(made);
            data = made;
            return true;
        }
    }
    cad::DrawingFile read;
    std::string why;
    // Reading and checking come before the first create, so an unreadable or foreign file adds
    // nothing to the drawing.
    if (!cad::readDrawingFile(file.str(), read, &why)) {
        acutPrintf("*Error* The macro definition %s cannot be read%s%s.\n", file.c_str(), why.empty() ? "" : ": ",
                   why.c_str());
        return false;
    }
    const cad::DrawingObject* head = read.first(kDefinitionKind);
    if (!head) {
        acutPrintf("*Error* %s is no macro definition.\n", file.c_str());
        return false;
    }
    cad::Drawing& dr = cad::drawing();
    const AcDbObjectId macroId = dr.create(kDefinitionKind);
    for (const auto& [key, value] : head->properties) dr.setProperty(macroId, key, value);
    // Set after the copied properties so that the path just used wins over one in the file.
    // SaveMacroDefinition later writes to this path.
    dr.setProperty(macroId, "file", file.str());
    const std::string owner = idText(macroId);
    long order = 0;
    for (const cad::DrawingObject& o : read.objects) {
        bool known = false;
        // The head is not among kKinds, so this test also keeps it from being created a second
        // time.
        for (const char* k : kKinds) known = known || o.kind == k;
        if (!known) continue;
        const AcDbObjectId id = dr.create(o.kind);
        for (const auto& [key, value] : o.properties) dr.setProperty(id, key, value);
        // The owner is the id the definition got in this drawing, set after the copy so that it
        // replaces any value that came with the object.
        dr.setProperty(id, "macro", owner);
        // The position in the file is the order: the first constraint gets 1, the next 2, counted
        // through all modules. Only the sequence within a module matters to constraintsOf.
        if (o.kind == kConstraintKind) dr.setProperty(id, "order", std::to_string(++order));
    }
    EditConstrData made;
    made.macroId = macroId;
    made.macroName = Kry_String(prop(*dr.find(macroId), "name"));
    made.moduleNames = moduleList(macroId);
    if (made.moduleNames.length() > 0) made.moduleName = made.moduleNames[0];
    fillModule(made);
    journalWrite("open macro definition " + made.macroName.str() + " " + owner);
    data = made;
    return true;
}

// Builds the whole file anew from the drawing: the head first, then the parts kind by kind. The
// copies are changed, not the drawing's own objects.
bool SaveMacroDefinition(AcDbObjectId macroId) {
    const cad::DrawingObject* head = definition(macroId);
    if (!head) return false;
    const std::string file = prop(*head, "file");
    cad::DrawingFile out;
    cad::DrawingObject top = *head;
    // Ids and the path belong to this drawing and place, so neither goes into the file; opening
    // gives new ones.
    top.id = AcDbObjectId();
    top.properties.erase("file");
    out.objects.push_back(top);
    // Kinds in a fixed order, constraints in their kept order; "order" itself
    // is the position in the file.
    std::vector<const cad::DrawingObject*> all = members(macroId);
    for (const char* kind : kKinds) {
        std::vector<const cad::DrawingObject*> ofKind;
        for (const cad::DrawingObject* o : all)
            if (o->kind == kind) ofKind.push_back(o);
        if (std::string(kind) == kConstraintKind)
            std::stable_sort(ofKind.begin(), ofKind.end(), [](const cad::DrawingObject* a, const cad::DrawingObject* b) {
                return longProp(*a, "order") < longProp(*b, "order");
            });
        for (const cad::DrawingObject* o : ofKind) {
            cad::DrawingObject copy = *o;
            copy.id = AcDbObjectId();
            // OpenMacroDefinition sets both again, "macro" from the new head and "order" from the
            // position in the file.
            copy.properties.erase("macro");
            copy.properties.erase("order");
            out.objects.push_back(std::move(copy));
        }
    }
    // A definition without a "file" property has nowhere to be written and ends in the same
    // message.
    if (file.empty() || !cad::writeDrawingFile(file, out)) {
        acutPrintf("*Error* The macro definition %s cannot be saved.\n", file.c_str());
        return false;
    }
    return true;
}

// False can mean two things: the macro is gone and the record is untouched, or only the current
// module is gone and the record was refilled for a module that no longer exists. In the second
// case `moduleNames` is up to date for choosing another.
bool FillEditConstrData(EditConstrData& data) {
    if (!definition(data.macroId)) return false;
    data.moduleNames = moduleList(data.macroId);
    fillModule(data);
    return hasModule(data.macroId, data.moduleName);
}

// ============================================================================
// The frame
// ============================================================================

bool MacroGetModules(void* data, Kry_StringArray& names) {
    EditConstrData* d = live(data);
    if (!d) return false;
    names = moduleList(d->macroId);
    // Only the module names are refreshed; the lists of the current module keep their pending
    // edits.
    d->moduleNames = names;
    return true;
}

// Changes the record only, so nothing is saved or journaled. The lists are refilled, so edits of
// the module being left must be written before.
bool SetCurrentModule(void* data, const Kry_String& name) {
    EditConstrData* d = live(data);
    if (!d || !hasModule(d->macroId, name)) return false;
    d->moduleName = name;
    d->moduleNames = moduleList(d->macroId);
    fillModule(*d);
    return true;
}

bool RenameModule(void* data, const Kry_String& newName) {
    EditConstrData* d = live(data);
    if (!d || !hasModule(d->macroId, d->moduleName)) return false;
    const Kry_String name = newName.trimmed();
    // The unchanged name counts as success without a save or a journal line.
    if (name == d->moduleName) return true;
    if (!validModuleName(*d, name, d->moduleName)) {
        acutPrintf("*Invalid module name* \"%s\"\n", name.c_str());
        return false;
    }
    // A copy, because the loop below compares with the old name and the journal line needs it as
    // well.
    const std::string old = d->moduleName.str();
    for (const cad::DrawingObject* o : members(d->macroId)) {
        // The module object holds its name in "name", its parts hold it in "module". Both have to
        // change together, or the parts would no longer be found under the module.
        if (o->kind == kModuleKind && prop(*o, "name") == old) cad::drawing().setProperty(o->id, "name", name.str());
        else if (prop(*o, "module") == old) cad::drawing().setProperty(o->id, "module", name.str());
    }
    journalWrite("rename module " + old + " to " + name.str());
    // Has to precede changed(): the refill looks up the parts by this name, and the old one no
    // longer finds them.
    d->moduleName = name;
    return changed(*d);
}

bool RemoveModule(void* data, const Kry_String& name) {
    EditConstrData* d = live(data);
    if (!d || !hasModule(d->macroId, name)) return false;
    if (moduleList(d->macroId).length() <= 1) {
        acutPrintf("*Error* A macro keeps at least one module.\n");
        return false;
    }
    const std::string module = name.str();
    for (const cad::DrawingObject* o : members(d->macroId)) {
        // The parts go with their module: objects, constraints, variables, equations, dimensions
        // and bolt patterns that name it.
        if ((o->kind == kModuleKind && prop(*o, "name") == module) || prop(*o, "module") == module)
            cad::drawing().erase(o->id);
    }
    journalWrite("remove module " + module);
    // Removing the current module leaves none chosen; the caller picks the next one with
    // SetCurrentModule. Removing another module keeps the current one.
    if (d->moduleName == name) d->moduleName = "";
    return changed(*d);
}

bool SelectOtherMacro(void* data) {
    // Uses the record without asking for a live macro, so another macro can still be chosen after
    // the record's own one has left the drawing.
    EditConstrData* d = record(data);
    if (!d) return false;
    AcDbObjectId id;
    if (!cad::pickObject("Select the macro: ", id)) return false;
    const cad::DrawingObject* o = definition(id);
    if (!o) {
        acutPrintf("*Not a macro definition* %s\n", idText(id).c_str());
        return false;
    }
    // A fresh record, so nothing of the former macro, such as its current constraint, carries
    // over. It replaces the caller's record only after the pick has proved to be a definition.
    EditConstrData made;
    made.macroId = id;
    made.macroName = Kry_String(prop(*o, "name"));
    made.moduleNames = moduleList(id);
    if (made.moduleNames.length() > 0) made.moduleName = made.moduleNames[0];
    fillModule(made);
    journalWrite("select macro definition " + idText(id));
    *d = made;
    return true;
}

bool StartMacroCommand(void* data, int code) {
    EditConstrData* d = live(data);
    if (!d) return false;
    // Relies on the constraint commands having consecutive codes from kCmdParallel to kCmdFix. The
    // code goes on as the kind of the new constraint.
    if (code >= kCmdParallel && code <= kCmdFix) return addConstraint(*d, code);
    if (code == kCmdAddModule) return addModule(*d);
    if (code == kCmdBoltPattern) return addBoltPattern(*d);
    if (code == kCmdCoordSys) {
        // Works outside the record: the lists are not refilled and no definition is saved on this
        // path.
        AcDbObjectId cs;
        return createCoordSys(cs);
    }
    return false;
}

// ============================================================================
// Constraints
// ============================================================================

bool UpdateConstraint(void* data, int index) {
    EditConstrData* d = live(data);
    if (!d) return false;
    const cad::DrawingObject* c = constraintAt(*d, index);
    if (!c) return false;
    std::vector<std::pair<std::string, std::string>> values;
    if (d->hasAspect(index, EditConstrData::kAspectValue) && d->constraintValues.isValid(index))
        values.emplace_back("value", d->constraintValues[index].str());
    if (d->hasAspect(index, EditConstrData::kAspectName) && d->constraintNames.isValid(index))
        values.emplace_back("name", d->constraintNames[index].str());
    if (d->hasAspect(index, EditConstrData::kAspectOptions) && d->optionIndex.isValid(index))
        values.emplace_back("option", std::to_string(d->optionIndex[index]));
    // The two switches share one aspect and are written together or not at all.
    if (d->hasAspect(index, EditConstrData::kAspectSwitches) && d->switchA.isValid(index) &&
        d->switchB.isValid(index)) {
        values.emplace_back("switchA", d->switchA[index] ? "1" : "0");
        values.emplace_back("switchB", d->switchB[index] ? "1" : "0");
    }
    // The image choice has no aspect of its own; it counts when the constraint has images.
    if (d->imageChoice.isValid(index) && !prop(*c, "images").empty())
        values.emplace_back("choice", joinInts(d->imageChoice[index]));
    std::string line;
    const AcDbObjectId id = c->id;
    const std::string constraintId = prop(*c, "id");
    for (const auto& [key, value] : values) {
        // Values that are already stored are skipped, so the journal names only real changes. When
        // none is left the function returns true without saving.
        if (prop(*cad::drawing().find(id), key) == value) continue;
        cad::drawing().setProperty(id, key, value);
        line += (line.empty() ? "" : ", ") + key + "=" + value;
    }
    if (!line.empty()) {
        journalWrite("update constraint " + constraintId + ": " + line);
        return changed(*d);
    }
    return true;
}

bool DeleteConstraint(void* data, int index) {
    EditConstrData* d = live(data);
    if (!d) return false;
    const cad::DrawingObject* c = constraintAt(*d, index);
    if (!c) return false;
    // Taken before the erase, since the journal line still needs it when the object is gone.
    const std::string id = prop(*c, "id");
    cad::drawing().erase(c->id);
    journalWrite("delete constraint " + id);
    return changed(*d);
}

// `column` counts from 1 to 4 over the cells of a constraint row: shown name, kind, first and
// second object. The result is stored as the "order" of the constraints, so it lasts beyond this
// record and is kept in the file.
bool SortConstraints(void* data, int column, int secondColumn) {
    EditConstrData* d = live(data);
    if (!d || column < 1 || column > 4) return false;
    const int n = d->constraintRows.length();
    if (d->constraintIds.length() != n) return false;
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    // A column outside the row reads as the empty text, so a second column of 0 adds no further
    // sorting. The static text keeps the returned reference valid.
    auto text = [&](int row, int col) -> const std::string& {
        static const std::string empty;
        const Kry_StringArray& r = d->constraintRows[row];
        return col >= 1 && col <= r.length() ? r[col - 1].str() : empty;
    };
    // Sorts row numbers and not the rows themselves. Rows equal in both columns keep their present
    // sequence.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int first = naturalCompare(text(a, column), text(b, column));
        if (first != 0) return first < 0;
        return naturalCompare(text(a, secondColumn), text(b, secondColumn)) < 0;
    });
    std::map<std::string, AcDbObjectId> byId;
    const std::string module = d->moduleName.str();
    for (const cad::DrawingObject* c : members(d->macroId, kConstraintKind, &module)) byId[prop(*c, "id")] = c->id;
    // Positions start again at 1 for this module. If the sorted rows are 2, 0, 1, then row 2 gets
    // 1, row 0 gets 2 and row 1 gets 3. Another module may use the same numbers, as constraintsOf
    // sorts one module at a time and the stable sort on saving keeps each module's own sequence. A
    // row whose constraint is gone uses no number.
    long position = 0;
    for (int i : order) {
        auto it = byId.find(std::to_string(d->constraintIds[i]));
        if (it != byId.end()) cad::drawing().setProperty(it->second, "order", std::to_string(++position));
    }
    journalWrite("sort constraints " + module + " by " + std::to_string(column) + ", " + std::to_string(secondColumn));
    return changed(*d);
}

// Adds to an earlier highlight without ending it; a caller that wants just one constraint
// highlighted calls UnHighlightConstraints first.
bool HighlightConstraint(void* data, int index) {
    EditConstrData* d = live(data);
    if (!d) return false;
    const cad::DrawingObject* c = constraintAt(*d, index);
    if (!c) return false;
    std::string line = "highlight constraint " + prop(*c, "id") + ":";
    const std::string module = d->moduleName.str();
    for (const char* key : {"object1", "object2"}) {
        // A constraint on one object has no "object2".
        if (prop(*c, key).empty()) continue;
        for (const cad::DrawingObject* o : members(d->macroId, kObjectKind, &module))
            if (prop(*o, "key") == prop(*c, key)) {
                line += " " + idText(o->id);
                highlightedConstraintObjects().insert(o->id.asOldId());
            }
    }
    constraintHighlighted() = true;
    journalWrite(line);
    return true;
}

void UnHighlightConstraints() {
    // Repeated calls do nothing, so each highlight period gets one closing journal line.
    if (!constraintHighlighted()) return;
    constraintHighlighted() = false;
    highlightedConstraintObjects().clear();
    journalWrite("unhighlight constraints");
}

bool ConstrContextMenu(void* data, int index, Kry_StringArray& texts, AcArray<int>& actions, AcArray<int>& checked) {
    EditConstrData* d = live(data);
    // Emptied before the checks, so a failed call leaves an empty menu and not the one of the
    // previous constraint.
    texts.removeAll();
    actions.removeAll();
    checked.removeAll();
    if (!d) return false;
    const cad::DrawingObject* c = constraintAt(*d, index);
    if (!c) return false;
    texts = Kry_StringArray{"Highlight the objects", "%BREAK%", "Flip", "Suppress", "%BREAK%", "Delete"};
    // Runs in parallel with the texts; a break has the action 0.
    actions = AcArray<int>{kMenuHighlight, 0, kMenuFlip, kMenuSuppress, 0, kMenuDelete};
    // 3 is the position of "Suppress" counted from 0, with the breaks included: highlight 0, break
    // 1, flip 2, suppress 3. It has to move along when entries are added before it.
    if (prop(*c, "suppressed") == "1") checked.append(3);
    return true;
}

// Looks the constraint up again by index, so the record must not have been refilled in another
// order since the menu was built.
bool ContextMenuAction(void* data, int index, int actionId) {
    EditConstrData* d = live(data);
    if (!d) return false;
    const cad::DrawingObject* c = constraintAt(*d, index);
    if (!c) return false;
    switch (actionId) {
    case kMenuHighlight: return HighlightConstraint(data, index);
    case kMenuFlip: {
        const AcDbObjectId id = c->id;
        // Anything but "1" counts as off, so a constraint that never had the switch gets "1" from
        // its first flip.
        const std::string now = prop(*c, "switchA") == "1" ? "0" : "1";
        cad::drawing().setProperty(id, "switchA", now);
        journalWrite("update constraint " + prop(*c, "id") + ": switchA=" + now);
        return changed(*d);
    }
    case kMenuSuppress: {
        const std::string now = prop(*c, "suppressed") == "1" ? "0" : "1";
        const std::string id = prop(*c, "id");
        cad::drawing().setProperty(c->id, "suppressed", now);
        journalWrite("suppress constraint " + id + (now == "1" ? " on" : " off"));
        return changed(*d);
    }
    case kMenuDelete: return DeleteConstraint(data, index);
    default: return false;
    }
}

// The return value tells whether the check could be made, the answer is in `inUse`. Variables,
// dimensions and constraints of the current module share one set of names, compared without letter
// case.
bool VarNameInUse(void* data, const Kry_String& name, bool& inUse) {
    inUse = false;
    EditConstrData* d = live(data);
    if (!d) return false;
    const std::string module = d->moduleName.str();
    for (const char* kind : {kVariableKind, kDimensionKind, kConstraintKind})
        for (const cad::DrawingObject* o : members(d->macroId, kind, &module)) {
            // The shown constraint's own name is no clash (a change of case).
            if (o->kind == kConstraintKind && longProp(*o, "id") == d->currentConstraintId) continue;
            if (Kry_String(prop(*o, "name")).equal(name, false)) inUse = true;
        }
    return true;
}

// Looks at the first character only: "2a" qualifies, "-2" and " 2" do not.
bool startsWithNumber(const Kry_String& name) {
    return !name.isEmpty() && std::isdigit(static_cast<unsigned char>(name.at(0)));
}

bool endsWith(const Kry_String& text, const Kry_String& suffix, bool ignoreCase) {
    // The flag is turned round because the string's own function takes "match the case" where this
    // one takes "ignore it".
    return text.endsWith(suffix, !ignoreCase);
}

void setMacroCutsDialogLauncher(MacroCutsDialogLauncher launcher) { cutsLauncher() = std::move(launcher); }

// Works on the drawing and not on a record, so an open record shows the result only after a refill
// such as FillEditConstrData.
bool StartEditMacroCutDlg(AcDbObjectId macroId, const Kry_String& moduleName, long constraintId, bool& escConsumed) {
    escConsumed = false;
    if (!definition(macroId)) return false;
    const std::string module = moduleName.str();
    const cad::DrawingObject* cut = nullptr;
    for (const cad::DrawingObject* c : members(macroId, kConstraintKind, &module))
        if (longProp(*c, "id") == constraintId && intProp(*c, "kind") == kConstraintKindCut) cut = c;
    if (!cut || !cutsLauncher()) return false;
    DlgMacroCutsData dlg;
    dlg.name = Kry_String(prop(*cut, "name"));
    dlg.kind = intProp(*cut, "cutKind", kCutProfVsPlate);
    dlg.editing = true;
    dlg.varNames = parts(prop(*cut, "cutVars"));
    dlg.varValues = parts(prop(*cut, "cutValues"));
    for (const Kry_String& f : parts(prop(*cut, "cutFlags"))) dlg.varFlags.push_back(f == "1");
    // The lists run in parallel; a damaged entry leaves them as long as the names.
    dlg.varValues.setLogicalLength(dlg.varNames.length());
    dlg.varFlags.resize(size_t(dlg.varNames.length()), false);
    dlg.where.mode = 1;
    dlg.where.moduleName = moduleName;
    dlg.where.macroId = macroId;
    // Copied before the dialog runs, because the drawing may change while it is open; for the same
    // reason the object is checked again before anything is written.
    const AcDbObjectId id = cut->id;
    const std::string cid = prop(*cut, "id");
    bool escaped = false;
    const bool ok = cutsLauncher()(dlg, escaped);
    // Passed on before the result is tested, so the caller learns of the Esc key after a cancelled
    // dialog too.
    escConsumed = escaped;
    if (!ok || !cad::drawing().contains(id)) return false;
    std::string flags;
    // Written in the form read above: on, off becomes "1;0".
    for (size_t i = 0; i < dlg.varFlags.size(); ++i) flags += (i ? ";" : "") + std::string(dlg.varFlags[i] ? "1" : "0");
    const std::pair<std::string, std::string> values[] = {
        {"name", dlg.name.str()},
        {"cutVars", arrToStr(dlg.varNames, ';').str()},
        {"cutValues", arrToStr(dlg.varValues, ';').str()},
        {"cutFlags", flags},
    };
    std::string line;
    for (const auto& [key, value] : values) {
        if (prop(*cad::drawing().find(id), key) == value) continue;
        cad::drawing().setProperty(id, key, value);
        line += (line.empty() ? "" : ", ") + key + "=" + value;
    }
    if (!line.empty()) {
        journalWrite("update cut constraint " + cid + ": " + line);
        // Saved directly because changed() needs a record to refill and there is none here.
        SaveMacroDefinition(macroId);
    }
    return true;
}

// ============================================================================
// Geometry flexibility
// ============================================================================

bool GetGeomFlexibility(void* data) {
    EditConstrData* d = live(data);
    if (!d) return false;
    // Refreshes the geometry lists alone; pending edits in the other lists stay.
    fillGeometry(*d, d->moduleName.str());
    return true;
}

namespace {
// Tests kind and macro but not the module, so an object of any module of this macro passes.
const cad::DrawingObject* moduleObject(const EditConstrData& d, AcDbObjectId id) {
    const cad::DrawingObject* o = cad::drawing().find(id);
    if (!o || o->kind != kObjectKind || prop(*o, "macro") != idText(d.macroId)) return nullptr;
    return o;
}
}  // namespace

bool UpdateGeomFlexibility(void* data, AcDbObjectId id, long key, int level) {
    EditConstrData* d = live(data);
    if (!d || level < 1 || level > 3) return false;
    const cad::DrawingObject* o = moduleObject(*d, id);
    // Id and key come from the same row of the caller's list. When they do not fit together the
    // list is out of date and nothing is changed.
    if (!o || longProp(*o, "key", -1) != key) return false;
    // Levels 1 to 3 are stored as 0 to 2, level 3 as "2". An object without the property reads as
    // empty, so even level 1 is then written once.
    const std::string now = std::to_string(level - 1);
    if (prop(*o, "flex") == now) return true;
    cad::drawing().setProperty(id, "flex", now);
    journalWrite("update object " + idText(id) + " flexibility " + std::to_string(level));
    return changed(*d);
}

bool UpdateConstrGeom(void* data, AcDbObjectId id, bool on) {
    EditConstrData* d = live(data);
    if (!d) return false;
    const cad::DrawingObject* o = moduleObject(*d, id);
    if (!o) return false;
    const int flag = intProp(*o, "constrGeom", -1);
    // Only an object that already carries 0 or 1 can be switched; a missing property reads as -1
    // and is refused.
    if (flag != 0 && flag != 1) return false;
    if ((flag == 1) == on) return true;
    cad::drawing().setProperty(id, "constrGeom", on ? "1" : "0");
    journalWrite("update object " + idText(id) + " constraint geometry " + (on ? "on" : "off"));
    return changed(*d);
}

// Only writes a journal line and keeps no state, so UnHighlightConstraints does not end it; each
// call needs its own UnHighlightObject.
bool HighlightObject(AcDbObjectId id) {
    if (!cad::drawing().contains(id)) return false;
    journalWrite("highlight " + idText(id));
    return true;
}

bool UnHighlightObject(AcDbObjectId id) {
    if (!cad::drawing().contains(id)) return false;
    journalWrite("unhighlight " + idText(id));
    return true;
}

// ============================================================================
// Variables and equations
// ============================================================================

bool UpdateVarsEqs(void* data) {
    EditConstrData* d = live(data);
    if (!d || !hasModule(d->macroId, d->moduleName)) return false;
    const int n = d->variableNames.length();
    if (d->variableValues.length() != n || d->variableKinds.length() != n) return false;
    const std::string module = d->moduleName.str();
    const EditConstrData wanted = *d;
    // The drawing's state is read into a copy, since filling the record itself would overwrite the
    // very edits that are to be written.
    EditConstrData now = *d;
    fillModule(now);
    bool any = false;
    if (now.variableNames != wanted.variableNames || now.variableValues != wanted.variableValues ||
        now.variableKinds != wanted.variableKinds) {
        // All variables are replaced when any differs. This covers renaming, removal and
        // reordering without having to match old entries to new ones.
        for (const cad::DrawingObject* v : members(d->macroId, kVariableKind, &module)) cad::drawing().erase(v->id);
        std::string line;
        for (int i = 0; i < n; ++i) {
            const AcDbObjectId id = cad::drawing().create(kVariableKind);
            // The exact form keeps the full value of the double, where a rounded text would make
            // an untouched variable look changed at the next comparison.
            const std::string value = exactNumber(wanted.variableValues[i]);
            cad::drawing().setProperty(id, "macro", idText(d->macroId));
            cad::drawing().setProperty(id, "module", module);
            cad::drawing().setProperty(id, "name", wanted.variableNames[i].str());
            cad::drawing().setProperty(id, "value", value);
            cad::drawing().setProperty(id, "kind", std::to_string(wanted.variableKinds[i]));
            line += (i ? ", " : "") + wanted.variableNames[i].str() + "=" + value + " (kind " +
                    std::to_string(wanted.variableKinds[i]) + ")";
        }
        journalWrite("update variables " + module + ": " + line);
        any = true;
    }
    // Compared apart from the variables, so a change in one group leaves the drawing objects of
    // the other in place.
    if (now.equations != wanted.equations) {
        for (const cad::DrawingObject* e : members(d->macroId, kEquationKind, &module)) cad::drawing().erase(e->id);
        for (const Kry_String& text : wanted.equations) {
            const AcDbObjectId id = cad::drawing().create(kEquationKind);
            cad::drawing().setProperty(id, "macro", idText(d->macroId));
            cad::drawing().setProperty(id, "module", module);
            cad::drawing().setProperty(id, "text", text.str());
        }
        journalWrite("update equations " + module + ": " + std::to_string(wanted.equations.length()) + " lines");
        any = true;
    }
    if (any) return changed(*d);
    // Nothing to write, so no save; the refill still brings the other lists in line with the
    // drawing.
    fillModule(*d);
    return true;
}
