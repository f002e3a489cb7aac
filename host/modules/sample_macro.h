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
//     and its layout: i patternLayout<t>_<p> (1 or 2), i patternOption<t>_<p>_<k>
//     (k 1 to 4), per direction d (1, 2): i patternKind/patternCountOn/
//     patternOpt<t>_<p>_<d>, s patternDirCount/patternValue2<t>_<p>_<d>,
//     s patternDistances<t>_<p>_<d> (";" between the distances)
//   s boltAssembly<t>, boltDiameter<t>, boltHoleTolerance<t>,
//     boltPenetrationLength<t>, boltAddedLength<t>; i boltInWorkshop<t>,
//     boltCountersunk<t>, boltFlipOrientation<t>, boltTapped<t>, boltNut1<t>,
//     boltNut2<t>, boltWasher1<t>, boltWasher2<t>, boltWashers<t>,
//     boltOptionAvailable<t>, boltOption<t>; s boltHoleColumns<t> ("+name" a
//     used column, "-name" one not used, ";" between); i nrOfSlots<t>; per
//     slotted hole s: i slotActive/slotKind<t>_<s>, s slotValue/slotLength/
//     slotRadius/slotAngle<t>_<s>
//   i nrOfArrays<t>; s arrayName<t>_<a>, i arrayLayout<t>_<a> (the kind),
//     s arrayValue<t>_<a>_<k> (k 0 to 4), s arrayModule/arrayTitle/
//     arrayKindOneValue<t>_<a>, s arrayDim<t>_<a>_<k> (k 0 to 2),
//     i arrayOption<t>_<a>; i nrOfEntries<t>_<a>; per entry e: i entryNumber/
//     entryAction/entryFlag<t>_<a>_<e>, s entryValue/entryName<t>_<a>_<e>
//   i nrOfCuts<t>; s cutName<t>_<c>, i cutType<t>_<c>
//   i nrOfProfiles<t>; s profGroup<t>_<p>, s profSection<t>_<p>
//                                            the section's full system
//                                            name ("IPE-IPE300", table and
//                                            system name), not its display
//                                            name
//     and the placement (each optional): i profMember<t>_<p> (the member's
//     object id), i profOffset<t>_<p> (the stored offset type, negative for
//     a custom offset), s profRotation<t>_<p> ("0\xB0" when missing), s profPlane,
//     d profX/profY (displacement), i profOnSegment/profSegment/profOption,
//     i profMorph (non-zero: morphed), s profSecondSection/profMorph1/
//     profMorph2, i profMorphKind (all <t>_<p>); a mixed-value text, a
//     negative segment or morph kind, or a displacement that is no finite
//     number is refused
//   i nrOfSegments<t>; per segmented profile g: s segName/segDescription<t>_<g>,
//     d segClearance<t>_<g>, i segBreak<t>_<g>, s segPoints<t>_<g>
//     ("<point number>=<value>" pairs, ";" between them)
//
// Counts above kMaxSampleItems are refused, so a damaged file cannot make
// the reader allocate without bound.
#pragma once

#include <cmath>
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

inline bool readSampleBolt(const Kry_PropertiesList& list, const std::string& s, MacroBoltData& bolt) {
    bolt.holeTolerance = text(list, "boltHoleTolerance" + s);
    bolt.penetrationLength = text(list, "boltPenetrationLength" + s);
    bolt.addedLength = text(list, "boltAddedLength" + s);
    bolt.inWorkshop = number(list, "boltInWorkshop" + s);
    bolt.countersunk = number(list, "boltCountersunk" + s);
    bolt.flipOrientation = number(list, "boltFlipOrientation" + s);
    bolt.tapped = number(list, "boltTapped" + s);
    bolt.nut1 = number(list, "boltNut1" + s, 1);
    bolt.nut2 = number(list, "boltNut2" + s);
    bolt.washer1 = number(list, "boltWasher1" + s, 1);
    bolt.washer2 = number(list, "boltWasher2" + s);
    bolt.washers = number(list, "boltWashers" + s);
    bolt.optionAvailable = number(list, "boltOptionAvailable" + s);
    bolt.option = number(list, "boltOption" + s);
    for (const auto& column : entries(list, "boltHoleColumns" + s)) {
        bolt.holeColumnFlags.push_back(column.startsWith("+"));
        bolt.holeColumnNames.append(column.startsWith("+") || column.startsWith("-") ? column.mid(1) : column);
    }
    int n = 0;
    if (!count(list, "nrOfSlots" + s, n)) return false;
    for (int h = 0; h < n; ++h) {
        const std::string k = s + "_" + std::to_string(h);
        MacroSlottedHole hole;
        hole.active = number(list, "slotActive" + k);
        hole.kind = number(list, "slotKind" + k, -1);
        hole.value = text(list, "slotValue" + k);
        hole.length = text(list, "slotLength" + k);
        hole.radius = text(list, "slotRadius" + k);
        hole.angle = text(list, "slotAngle" + k);
        bolt.slottedHoles.append(hole);
    }
    return true;
}

// The placement of profile `k`; false for a value a stored profile never
// holds (a mixed-value text, a negative segment or morph kind, a
// displacement that is no finite number).
inline bool readSampleProfilePlacement(const Kry_PropertiesList& list, const std::string& k, MacroProfData& prof) {
    prof.memberId = AcDbObjectId::fromOldId(number(list, "profMember" + k));
    prof.offsetType = number(list, "profOffset" + k);
    if (prof.offsetType == MacroProfData::kMixedOffset) return false;
    list.getProperty(Kry_String("profRotation" + k), prof.rotation);
    prof.planeName = text(list, "profPlane" + k);
    list.getProperty(Kry_String("profX" + k), prof.xDisplacement);
    list.getProperty(Kry_String("profY" + k), prof.yDisplacement);
    if (!std::isfinite(prof.xDisplacement) || !std::isfinite(prof.yDisplacement)) return false;
    prof.onSegment = number(list, "profOnSegment" + k) != 0;
    prof.segmentNumber = number(list, "profSegment" + k);
    prof.extraOption = number(list, "profOption" + k) != 0 ? 1 : 0;
    prof.morph = number(list, "profMorph" + k);
    prof.secondSection = text(list, "profSecondSection" + k);
    prof.morphValue1 = text(list, "profMorph1" + k);
    prof.morphValue2 = text(list, "profMorph2" + k);
    prof.morphKind = number(list, "profMorphKind" + k);
    const Kry_String mixed = dialString(695);
    return prof.segmentNumber >= 0 && prof.morphKind >= 0 && prof.rotation != mixed && prof.planeName != mixed &&
           prof.secondSection != mixed && prof.section != mixed;
}

inline bool readSampleArrayDetails(const Kry_PropertiesList& list, const std::string& k, DynArrayData& array) {
    array.module = text(list, "arrayModule" + k);
    array.title = text(list, "arrayTitle" + k);
    array.kindOneValue = text(list, "arrayKindOneValue" + k);
    for (int d = 0; d < 3; ++d) array.dimNames[size_t(d)] = text(list, "arrayDim" + k + "_" + std::to_string(d));
    array.option = number(list, "arrayOption" + k);
    int n = 0;
    if (!count(list, "nrOfEntries" + k, n)) return false;
    for (int e = 0; e < n; ++e) {
        const std::string ke = k + "_" + std::to_string(e);
        DynArrayEntry entry(number(list, "entryNumber" + ke, e + 1), text(list, "entryValue" + ke));
        entry.action = number(list, "entryAction" + ke);
        entry.flag = number(list, "entryFlag" + ke) != 0;
        entry.name = text(list, "entryName" + ke);
        array.entries.append(entry);
    }
    return true;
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
            pattern.layout = number(list, "patternLayout" + k, 1);
            for (int o = 0; o < 4; ++o) pattern.options[size_t(o)] = number(list, "patternOption" + k + "_" + std::to_string(o + 1));
            for (int d = 0; d < 2; ++d) {
                const std::string kd = k + "_" + std::to_string(d + 1);
                MacroPatternDirection& dir = pattern.directions[size_t(d)];
                dir.kind = number(list, "patternKind" + kd);
                dir.countOn = number(list, "patternCountOn" + kd, 1);
                dir.option = number(list, "patternOpt" + kd) != 0;
                dir.count = text(list, "patternDirCount" + kd);
                dir.value2 = text(list, "patternValue2" + kd);
                dir.distances = entries(list, "patternDistances" + kd);
            }
            tab.patterns.append(pattern);
        }
        tab.bolt.assembly() = text(list, "boltAssembly" + s);
        tab.bolt.diameter() = text(list, "boltDiameter" + s);
        if (!readSampleBolt(list, s, tab.bolt)) return false;
        if (!count(list, "nrOfArrays" + s, n)) return false;
        for (int a = 0; a < n; ++a) {
            const std::string k = s + "_" + std::to_string(a);
            DynArrayData array;
            array.name = text(list, "arrayName" + k);
            array.layout = number(list, "arrayLayout" + k);
            for (int v = 0; v < DynArrayData::kValueCount; ++v)
                array.values[size_t(v)] = text(list, "arrayValue" + k + "_" + std::to_string(v));
            if (!readSampleArrayDetails(list, k, array)) return false;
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
            if (!readSampleProfilePlacement(list, k, prof)) return false;
            tab.profiles.append(prof);
        }
        if (!count(list, "nrOfSegments" + s, n)) return false;
        for (int g = 0; g < n; ++g) {
            const std::string k = s + "_" + std::to_string(g);
            MacroProfSegmentedData segment;
            segment.name = text(list, "segName" + k);
            segment.description = text(list, "segDescription" + k);
            list.getProperty(Kry_String("segClearance" + k), segment.clearance);
            segment.breakAtPoints = number(list, "segBreak" + k) != 0;
            for (const auto& pair : entries(list, "segPoints" + k)) {
                const int eq = pair.find('=');
                int point = 0;
                double value = 0;
                if (eq <= 0 || !pair.mid(0, eq).toInt(point) || !pair.mid(eq + 1).toDouble(value)) return false;
                segment.pointNumbers.append(point);
                segment.pointValues.append(value);
            }
            tab.segmentedProfiles.append(segment);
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
