/*
 * Answers questions about placed macros in the drawing and supplies the starting variables and
 * name checks for a constraint cut. The drawing queries share one lookup that accepts an object
 * only when its kind is "macro", then read modules and cuts out of the "<module>.<name>" property
 * keys. UserSelectMacro stores its pick only after that test, so a refused or cancelled pick keeps
 * the former macroId. The variable checks work on the dialog's own lists and never touch the
 * drawing.
 */
#include "keldra/macro/macro_cuts.h"

#include <string>

#include "keldra/journal.h"
#include "platform/cad/command_line.h"
#include "platform/cad/drawing.h"
#include "platform/cad/editor.h"

namespace {

const cad::DrawingObject* placedMacro(AcDbObjectId id) {
    const cad::DrawingObject* object = cad::drawing().find(id);
    return object && object->kind == "macro" ? object : nullptr;
}

// Letters are tested by ASCII ranges, so an accented letter fails whatever the locale. "Gen_1" is
// refused for its prefix, while "gen1" passes.
bool isVariableName(const Kry_String& text) {
    const std::string& s = text.str();
    if (s.empty()) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(s[0])) return false;
    for (char c : s)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return !text.startsWith("gen_", false);
}

}  // namespace

bool MacrosInDlgData::GetAllMods(AcDbObjectId id, Kry_StringArray& names) {
    names.removeAll();
    const cad::DrawingObject* macro = placedMacro(id);
    if (!macro) return false;
    for (const auto& [key, value] : macro->properties) {
        const size_t dot = key.find('.');
        // A key without a dot, or with the dot first, names no module. The cut is at the first
        // dot, so "Frame.Row.count" counts for "Frame".
        if (dot == std::string::npos || dot == 0) continue;
        const Kry_String module(key.substr(0, dot));
        bool known = false;
        for (const Kry_String& n : names) known = known || n == module;
        if (!known) names.append(module);
    }
    return true;
}

bool MacrosInDlgData::UserSelectMacro() {
    AcDbObjectId id;
    if (!cad::pickObject("Select the macro: ", id)) return false;
    if (!placedMacro(id)) {
        acutPrintf("*Not a macro* #%lld\n", static_cast<long long>(id.asOldId()));
        return false;
    }
    macroId = id;
    journalWrite("select macro #" + std::to_string(id.asOldId()));
    return true;
}

bool DlgMacroCutsData::GetDefaultValues(int kind, Kry_StringArray& names, Kry_StringArray& values,
                                        std::vector<bool>& flags) {
    names.removeAll();
    values.removeAll();
    flags.clear();
    switch (kind) {
    case kCutProfVsPlate: names = Kry_StringArray{"Offset", "LengthOffset"}; values = Kry_StringArray{"0", "0"}; break;
    case kCutProfVsProf: names = Kry_StringArray{"Offset", "CenterOffset"}; values = Kry_StringArray{"0", "0"}; break;
    case kCutProfInProf:
        names = Kry_StringArray{"InsideOffset", "OutsideOffset"};
        values = Kry_StringArray{"0", "0"};
        break;
    case kCutProfVsProf3Segments:
        names = Kry_StringArray{"Offset1", "Offset2", "PolyOffset"};
        values = Kry_StringArray{"0", "0", "0"};
        break;
    case kCutChamfer: names = Kry_StringArray{"Offset1", "Offset2"}; values = Kry_StringArray{"10", "10"}; break;
    case kCutFillet: names = Kry_StringArray{"Radius"}; values = Kry_StringArray{"10"}; break;
    default: return false;
    }
    // Sized from the names just set, which keeps the three lists at the one length
    // AreVarNamesValid demands. kCutProfVsProf3Segments gets three switches, all off.
    flags.assign(static_cast<size_t>(names.length()), false);
    return true;
}

bool DlgMacroCutsData::AreVarNamesValid() const {
    if (varValues.length() != varNames.length() || varFlags.size() != static_cast<size_t>(varNames.length()))
        return false;
    for (int i = 0; i < varNames.length(); ++i) {
        if (!isVariableName(varNames[i])) return false;
        // Comparing with the earlier names only still meets each pair once.
        for (int j = 0; j < i; ++j)
            if (varNames[j].equal(varNames[i], false)) return false;
    }
    return true;
}

bool DlgMacroCutsData::CutNameInUse(AcDbObjectId macroId, const Kry_String& moduleName, const Kry_String& name,
                                    bool& inUse) {
    inUse = false;
    const cad::DrawingObject* macro = placedMacro(macroId);
    if (!macro) return false;
    const Kry_String key = moduleName + "." + name;
    // The whole key must match: module "Frame" and name "Cut1" find "FRAME.cut1" but not
    // "Frame.Cut1.count".
    for (const auto& [k, value] : macro->properties)
        if (Kry_String(k).equal(key, false)) inUse = true;
    return true;
}
