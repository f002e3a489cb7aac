// Reads the sample library's macro files (examples/library/Macros/*.mac)
// into a MacroData as the core library fills one before it opens the macro
// dialog. A sample macro is a property list (KRYPROPS 1):
//
//   s macroName, caption                     the macro
//   s instanceKeys, instanceNames,           the selector lists, ";" between
//     groupKeys, groupNames                  entries
//   i nrOfTabs                               then per tab t:
//   i kind<t>  s module<t>  s caption<t>     its kind, module and caption
//   s template<t>                            page template, a path below the
//                                            library's page template folder
//                                            (optional)
//   i nrOfCells<t>; per cell c: i cellType<t>_<c>, s cellLabel<t>_<c>,
//     s cellValue<t>_<c>, i cellReadOnly<t>_<c>
//   i nrOfPatterns<t>; s patternName/patternValue/patternCount<t>_<p>
//   s boltAssembly<t>, boltDiameter<t>
//   i nrOfArrays<t>; s arrayName<t>_<a>, i arrayLayout<t>_<a>,
//     s arrayValue<t>_<a>_<k> (k 0 to 4)
//   i nrOfCuts<t>; s cutName<t>_<c>, i cutType<t>_<c>
//   i nrOfProfiles<t>; s profGroup<t>_<p>, s profSection<t>_<p>
//
// Counts above kMaxSampleItems are refused, so a damaged file cannot make
// the reader allocate without bound.
#pragma once

#include <string>

#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_data.h"

namespace sample {

inline constexpr int kMaxSampleItems = 200;

inline Kry_String text(const Kry_PropertiesList& list, const std::string& key) {
    Kry_String value;
    list.getProperty(Kry_String(key), value);
    return value;
}

inline int number(const Kry_PropertiesList& list, const std::string& key, int fallback = 0) {
    int value = fallback;
    list.getProperty(Kry_String(key), value);
    return value;
}

inline bool count(const Kry_PropertiesList& list, const std::string& key, int& n) {
    n = number(list, key);
    return n >= 0 && n <= kMaxSampleItems;
}

inline Kry_StringArray entries(const Kry_PropertiesList& list, const std::string& key) {
    const Kry_String joined = text(list, key);
    return joined.isEmpty() ? Kry_StringArray{} : strToArr(joined, ';');
}

// False for a count out of range; `macro` then holds what was read.
inline bool readSampleMacro(const Kry_PropertiesList& list, MacroData& macro) {
    macro.macroName = text(list, "macroName");
    macro.caption = text(list, "caption");
    macro.instanceKeys = entries(list, "instanceKeys");
    macro.instanceNames = entries(list, "instanceNames");
    macro.groupKeys = entries(list, "groupKeys");
    macro.groupNames = entries(list, "groupNames");
    int tabs = 0;
    if (!count(list, "nrOfTabs", tabs)) return false;
    const Kry_String templates = gSettings.libDir() + "Dialog Templates\\Dialog Design\\";
    for (int t = 0; t < tabs; ++t) {
        const std::string s = std::to_string(t);
        MacroTabData tab;
        tab.kind = number(list, "kind" + s);
        tab.moduleName = text(list, "module" + s);
        tab.caption = text(list, "caption" + s);
        const Kry_String file = text(list, "template" + s);
        if (!file.isEmpty()) tab.templateFile = templates + file;
        int n = 0;
        if (!count(list, "nrOfCells" + s, n)) return false;
        for (int c = 0; c < n; ++c) {
            const std::string k = s + "_" + std::to_string(c);
            MacroCell cell;
            cell.type = number(list, "cellType" + k, 2);
            cell.label = text(list, "cellLabel" + k);
            cell.value = text(list, "cellValue" + k);
            cell.readOnly = number(list, "cellReadOnly" + k) != 0;
            tab.cells.append(cell);
        }
        if (!count(list, "nrOfPatterns" + s, n)) return false;
        for (int p = 0; p < n; ++p) {
            const std::string k = s + "_" + std::to_string(p);
            MacroPatternProps pattern;
            pattern.name = text(list, "patternName" + k);
            pattern.value = text(list, "patternValue" + k);
            pattern.count = text(list, "patternCount" + k);
            tab.patterns.append(pattern);
        }
        tab.bolt.assembly() = text(list, "boltAssembly" + s);
        tab.bolt.diameter() = text(list, "boltDiameter" + s);
        if (!count(list, "nrOfArrays" + s, n)) return false;
        for (int a = 0; a < n; ++a) {
            const std::string k = s + "_" + std::to_string(a);
            DynArrayData array;
            array.name = text(list, "arrayName" + k);
            array.layout = number(list, "arrayLayout" + k);
            for (int v = 0; v < DynArrayData::kValueCount; ++v)
                array.values[size_t(v)] = text(list, "arrayValue" + k + "_" + std::to_string(v));
            tab.arrays.append(array);
        }
        if (!count(list, "nrOfCuts" + s, n)) return false;
        for (int c = 0; c < n; ++c) {
            const std::string k = s + "_" + std::to_string(c);
            MacroCutData cut;
            cut.name = text(list, "cutName" + k);
            cut.type = number(list, "cutType" + k);
            tab.cuts.append(cut);
        }
        if (!count(list, "nrOfProfiles" + s, n)) return false;
        for (int p = 0; p < n; ++p) {
            const std::string k = s + "_" + std::to_string(p);
            MacroProfData prof;
            prof.group = text(list, "profGroup" + k);
            prof.section = text(list, "profSection" + k);
            tab.profiles.append(prof);
        }
        macro.tabs.append(tab);
    }
    return true;
}

// False for an unreadable or damaged file.
inline bool readSampleMacro(const Kry_String& path, MacroData& macro) {
    Kry_PropertiesList list;
    return list.readFromFile(path) == Acad::eOk && readSampleMacro(list, macro);
}

}  // namespace sample
