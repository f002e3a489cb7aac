// The core library's records of a macro (a parametric connection placed in
// the drawing) as the dialogs edit it. Plain data, copied by assignment.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acarray.h"
#include "platform/cad/acdb.h"

// One tab of a macro: a group of values shown on one page.
class MacroTabData {
public:
    int kind = 0;            // 0, 1 (bolts), 3: values; 2: a profile
    Kry_String moduleName;
    Kry_String caption;

    friend bool operator==(const MacroTabData&, const MacroTabData&) = default;
};

class MacroData {
public:
    // The placed instances being edited.
    AcArray<AcDbObjectId> objectIds;
    AcArray<AcDbObjectId> singleIds;
    bool singleSelect = false;
    Kry_String caption;
    Kry_StringArray groupKeys, groupNames;
    int groupIndex = 0;
    Kry_StringArray instanceKeys, instanceNames;
    int instanceIndex = 0;
    AcArray<MacroTabData> tabs;
    Kry_String startTab;
    bool openAdvancedAtStart = false;
    // Set by the dialog when it closes.
    bool closed = false;
    // Set by the core library while a dialog showing this macro must not be
    // destroyed yet (an update of the drawing is still running); the dialog
    // module then retries the close later. Not the same as `closed`.
    bool deferClose = false;

    // The index of the tab with that caption or module name, or -1.
    int findTab(const Kry_String& name) const;

    friend bool operator==(const MacroData&, const MacroData&) = default;
};

// What the macro editor edits: the definition of one macro.
class EditConstrData {
public:
    Kry_String macroName;
    Kry_StringArray moduleNames;
    int moduleIndex = 0;

    friend bool operator==(const EditConstrData&, const EditConstrData&) = default;
};
