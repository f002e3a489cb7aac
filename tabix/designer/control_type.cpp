/*
 * Answers what a control type number stands for: its window, its binding and the texts the
 * designer shows for it. The answers come from one constant table indexed by the type, and the row
 * lookup gives null for a number outside the range, so the accessors fall back to neutral values
 * instead of reading past the table. Labels are kept as text numbers and turned into strings at
 * the time of the call. Nothing here holds changing state.
 */
#include "tabix/designer/control_type.h"

#include "keldra/kry_settings.h"

namespace {

struct TypeRow {
    WindowKind kind;
    int nameText;        // dialString number; 0 for the composed bolt-count names
    int contentsText;    // 0: no label
    ExtensionKind extension;
    int extTexts[4];     // dialString numbers of the extension label's parts
    BindingFamily family;
};

using K = WindowKind;
using E = ExtensionKind;
using B = BindingFamily;

// The position of a row is its type number, so rows must not be reordered or inserted in the
// middle. Unused places of extTexts are zero, which ends the list.
constexpr TypeRow kRows[kControlTypeCount] = {
    {K::staticText, 799, 827, E::secondText, {1403}, B::label},
    {K::groupBox, 800, 827, E::secondText, {1403}, B::label},
    {K::edit, 801, 828, E::none, {}, B::valueCell},
    {K::dropDown, 802, 828, E::secondText, {833}, B::valueCell},
    {K::multiLineEdit, 0, 829, E::none, {}, B::patternValue},
    {K::multiLineEdit, 0, 829, E::none, {}, B::patternCount},
    {K::pushButton, 804, 829, E::none, {}, B::patternButton},
    {K::dropDownList, 805, 0, E::none, {}, B::boltField1},
    {K::edit, 806, 0, E::none, {}, B::boltField2},
    {K::edit, 807, 0, E::none, {}, B::boltField3},
    {K::edit, 808, 0, E::none, {}, B::boltField4},
    {K::edit, 809, 0, E::none, {}, B::boltField5},
    {K::pushButton, 810, 0, E::none, {}, B::notBound},
    {K::dropDownList, 811, 830, E::none, {}, B::profileSection},
    {K::pushButton, 812, 830, E::none, {}, B::profileChooser},
    {K::dropDownList, 813, 830, E::none, {}, B::profileOffsetType},
    {K::dropDown, 814, 830, E::none, {}, B::profileRotation},
    {K::pushButton, 815, 830, E::none, {}, B::profileAdvanced},
    {K::edit, 816, 831, E::none, {}, B::arrayValue1},
    {K::edit, 817, 831, E::none, {}, B::arrayValue2},
    {K::edit, 818, 831, E::none, {}, B::arrayValue3},
    {K::edit, 819, 831, E::none, {}, B::arrayValue4},
    {K::edit, 820, 831, E::none, {}, B::arrayValue5},
    {K::edit, 821, 831, E::secondText, {834}, B::arrayEntry},
    {K::pushButton, 822, 831, E::none, {}, B::arrayAdvanced},
    {K::pushButton, 823, 827, E::dimTexts, {1316, 1317, 1318, 1319}, B::derivedDimensionWithFactor},
    {K::pushButton, 1315, 827, E::dimTexts, {1316, 1317, 1320, 1319}, B::derivedDimension},
    {K::dropDownList, 1341, 0, E::secondText, {1342}, B::drawingChooser},
    {K::fixedList, 1404, 1406, E::none, {}, B::cutType},
    {K::checkBox, 1405, 827, E::secondText, {828}, B::checkBox},
    {K::flexButton, 1428, 1429, E::flexTexts, {705, 1430, 1431}, B::flexFix},
};

// The range check comes before the indexing; callers must be ready for null.
const TypeRow* row(Kry_ControlType type) { return isValidControlType(type) ? &kRows[type] : nullptr; }

}  // namespace

bool isValidControlType(Kry_ControlType type) { return type >= kFirstControlType && type <= kLastControlType; }

WindowKind controlWindowKind(Kry_ControlType type) {
    const TypeRow* r = row(type);
    return r ? r->kind : WindowKind::staticText;
}

// Goes through the window kind, so an invalid type ends as static text here too. A group box and a
// check box count as buttons, a fixed list as a combo.
WindowClass controlWindowClass(Kry_ControlType type) {
    switch (controlWindowKind(type)) {
    case K::staticText: return WindowClass::staticText;
    case K::groupBox:
    case K::pushButton:
    case K::checkBox:
    case K::flexButton: return WindowClass::button;
    case K::edit:
    case K::multiLineEdit: return WindowClass::edit;
    case K::dropDown:
    case K::dropDownList:
    case K::fixedList: return WindowClass::combo;
    }
    return WindowClass::staticText;
}

// An invalid type gives notBound, the same answer as the valid type 12, so the result can't be
// used to test validity.
BindingFamily controlBindingFamily(Kry_ControlType type) {
    const TypeRow* r = row(type);
    return r ? r->family : B::notBound;
}

ExtensionKind controlExtensionKind(Kry_ControlType type) {
    const TypeRow* r = row(type);
    return r ? r->extension : E::none;
}

bool controlHasExtension(Kry_ControlType type) { return controlExtensionKind(type) != E::none; }

// These are the two rows whose nameText is 0; controlTypeName relies on the same two numbers.
bool isBoltCountType(Kry_ControlType type) { return type == 4 || type == 5; }

Kry_String controlTypeName(Kry_ControlType type) {
    const TypeRow* r = row(type);
    if (!r) return {};
    // The two bolt-count types share one name and carry their number.
    if (r->nameText == 0) return dialString(803) + (type == 4 ? " 1: " : " 2: ") + string(2220);
    return dialString(r->nameText);
}

Kry_String controlContentsLabel(Kry_ControlType type) {
    const TypeRow* r = row(type);
    return r && r->contentsText ? dialString(r->contentsText) : Kry_String();
}

// Joins the parts up to the first zero or the fourth. Type 30 has 705, 1430 and 1431, so it gives
// three texts with two semicolons; type 0 has just 1403 and gives that text alone.
Kry_String controlExtensionLabel(Kry_ControlType type) {
    const TypeRow* r = row(type);
    if (!r || r->extension == E::none) return {};
    Kry_String label;
    for (int i = 0; i < 4 && r->extTexts[i]; ++i) {
        if (i) label += ";";
        label += dialString(r->extTexts[i]);
    }
    return label;
}
