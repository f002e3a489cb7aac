// MacroSettingsData: the settings of one macro as the macro settings dialog
// edits them: the filters that decide where the macro applies (angle of the
// member axis, angle of the section, path distance, section size), the
// entries of the macro's selection list with their texts and page template,
// the named values with their three options, and the two-text table.
//
// Lists of one group are parallel, indexed by filter or entry; a shorter
// list leaves the later filters without that part, and the dialog shows
// them with defaults.
//
// A macro keeps its settings with its definition (the object of kind
// "macro.definition", keldra/macro/macro_editor.h), in the property
// "settings": the text of a Kry_PropertiesList (see toPropList for the keys)
// with "%" and every control byte written as "%" and two hex digits, so that
// the value fits on one line of the definition file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keldra/kry_array.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_string.h"
#include "platform/cad/acdb.h"

class MacroSettingsData {
public:
    // --- Angle filters ----------------------------------------------------
    bool angleFiltersOn = false;
    Kry_StringArray axisFilterNames;
    std::vector<bool> axisFilterOn;
    // 0 the angle between the axes, 1 the angle to the plane.
    std::vector<int> axisFilterMode;
    std::vector<double> axisFilterValue1, axisFilterValue2;
    Kry_StringArray sectionFilterNames;
    std::vector<bool> sectionFilterOn;
    // Value pairs, flattened: first value, second value, first value, ...
    std::vector<std::vector<double>> sectionFilterPairs;

    // --- Path distance and section size filters ------------------------------
    bool sizeFiltersOn = false;
    Kry_StringArray pathFilterNames;
    std::vector<bool> pathFilterOn;
    std::vector<double> pathFilterValue1, pathFilterValue2;
    Kry_StringArray sizeFilterNames;
    std::vector<bool> sizeFilterOn;
    std::vector<double> sizeFilterValue1, sizeFilterValue2, sizeFilterValue3, sizeFilterValue4;

    // --- Entries of the selection list -----------------------------------------
    Kry_StringArray entryNames;
    std::vector<Kry_StringArray> entryTexts;
    // The page template of each entry.
    Kry_StringArray entryImages;

    // --- Named values -------------------------------------------------------
    // Positions in their drop-down lists.
    int valueOption1 = 0, valueOption2 = 0;
    // How many values the macro passes on.
    int valueOption3 = 0;
    Kry_StringArray valueNames;
    std::vector<double> valueValues;

    // --- Two texts and a table ------------------------------------------------
    Kry_String tableText1, tableText2;
    Kry_StringArray tableColumn1, tableColumn2;
    // 0 none, k row k.
    std::vector<int> tableColumn3;

    // Every field under its own name; a list as "<name>.<index>" from 0,
    // the texts of entry i as "entryTexts.<i>.<k>", the pairs of section
    // filter i as "sectionFilterPairs.<i>.<k>"; flags as ints 0 and 1.
    void toPropList(Kry_PropertiesList& list) const;
    // The fields the list names; the others as a new record has them. A list
    // ends at its first missing index, so a damaged list is cut short, never
    // made longer than the keys it holds.
    void setFromPropList(const Kry_PropertiesList& list);

    friend bool operator==(const MacroSettingsData&, const MacroSettingsData&) = default;
};

// The settings of the macro definition `macroId`; a macro that has none
// gives a new record. False (and `settings` a new record) when `macroId` is
// no macro definition of the drawing or its settings cannot be read.
bool GetMacroSettings(AcDbObjectId macroId, MacroSettingsData& settings);
// Stores the settings with the macro definition and saves the definition to
// its file. Journal: "macro settings #<id>". False when `macroId` is no macro
// definition of the drawing or the file cannot be written (the drawing holds
// the settings then; the reason is on the command line).
bool SetMacroSettings(AcDbObjectId macroId, const MacroSettingsData& settings);

// The value of "settings" for a list text, and back; false for a "%" that
// two hex digits do not follow.
std::string encodeSettingsText(std::string_view text);
bool decodeSettingsText(std::string_view value, std::string& text);
