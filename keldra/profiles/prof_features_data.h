// DlgProfFeaturesData: what the profile features dialog shows and hands
// back. The core library sets every field: the title, the profile, up to
// four labelled rows (an empty label hides its row) and one check box (an
// empty caption hides it).
//
// A record can be kept in a property list under the fields' own names
// ("title", "profileName" ... "value3IsChoice" and "checkState" as ints 0 or
// 1), the choices as "nrOfChoices" and "choice0", "choice1" ...
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_string.h"

class DlgProfFeaturesData {
public:
    DlgProfFeaturesData() = default;
    DlgProfFeaturesData(const DlgProfFeaturesData&) = default;
    DlgProfFeaturesData& operator=(const DlgProfFeaturesData&) = default;
    virtual ~DlgProfFeaturesData() = default;

    Kry_String title;
    Kry_String profileName;
    Kry_String label1, value1;
    Kry_String label2, value2;
    Kry_String label3;
    Kry_String label3Checked;
    Kry_String value3;
    Kry_String value3Checked;
    bool value3IsChoice = false;
    Kry_String label4, value4;
    Kry_String checkText;
    bool checkState = false;
    Kry_StringArray choices;

    // Reads the fields the list holds; the others keep their values.
    void getFromPropList(const Kry_PropertiesList& list);
    void setToPropList(Kry_PropertiesList& list) const;
};
