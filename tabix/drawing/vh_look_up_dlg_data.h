// VhLookUpDlgData: the search criteria of the look-up dialog, for the core
// library, which fills one, opens the dialog and performs the look-up.
// `closeAction` tells how the dialog was left: 0 by OK, 2 by the second
// confirming button.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "tabix/frame/tabix_export.h"

class TABIX_EXPORT VhLookUpDlgData {
public:
    VhLookUpDlgData();
    VhLookUpDlgData(const VhLookUpDlgData& other);
    VhLookUpDlgData& operator=(const VhLookUpDlgData& other);
    virtual ~VhLookUpDlgData();

    Kry_String fieldText1;
    Kry_StringArray fieldChoices1;
    Kry_String fieldText2;
    Kry_StringArray fieldChoices2;
    Kry_String fieldText3;
    Kry_StringArray fieldChoices3;
    Kry_String fieldText4;
    Kry_StringArray fieldChoices4;
    int field5Kind = 2;
    Kry_String fieldText5;
    Kry_StringArray fieldChoices5;
    int field6Choice = 0;
    int mode = 0;
    bool modeOption = false;
    int closeAction = 0;
};
