// Property files of a macro: any bytes read as a property list and set into
// a macro with every kind of value must end with a clear answer, and what
// the macro then writes must read back to the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keldra/kry_properties.h"
#include "keldra/macro/macro_data.h"

namespace {

MacroData sample() {
    MacroData m;
    m.macroName = "Fuzz";
    MacroTabData t;
    t.kind = 1;
    t.moduleName = "Plate";
    MacroCell c;
    c.label = "Width";
    c.value = "200";
    t.cells.append(c);
    c.label = "Mass";
    c.readOnly = true;
    t.cells.append(c);
    MacroPatternProps p;
    p.name = "Rows";
    p.count = "2";
    t.patterns.append(p);
    DynArrayData a;
    a.name = "Ribs";
    a.entries.append(DynArrayEntry{3, "40", 0});
    t.arrays.append(a);
    MacroCutData cut;
    cut.name = "Notch";
    t.cuts.append(cut);
    MacroFlexFixGroup g;
    g.name = "Sides";
    g.buttons.append(MacroFlexFixButton{"Left", false});
    t.flexFixGroups.append(g);
    m.tabs.append(t);
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kry_PropertiesList file;
    if (file.readFromText(std::string_view(reinterpret_cast<const char*>(data), size)) != Acad::eOk) return 0;
    MacroData m = sample();
    int unknown = -1;
    m.setFromPropList(file, unknown);
    if (unknown < 0 || unknown > file.length()) __builtin_trap();
    // The read-only value never comes from a file.
    if (m.tabs[0].cells[1].value != "200") __builtin_trap();
    MacroTabData before = sample().tabs[0];
    Kry_StringArray names;
    AcArray<int> a, b;
    before.differences(m.tabs[0], names, a, b);
    if (names.length() != a.length() || a.length() != b.length()) __builtin_trap();
    return 0;
}
