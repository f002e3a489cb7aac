// VhGridDlgData: what the grid dialog edits, for the core library, which
// fills one, opens the dialog and builds the axis lines the values describe.
// The spacing texts stay exactly as typed; what they may hold is the core
// library's business.
#pragma once

#include "keldra/kry_string.h"
#include "tabix/frame/tabix_export.h"

class TABIX_EXPORT VhGridDlgData {
public:
    VhGridDlgData();
    VhGridDlgData(const VhGridDlgData& other);
    VhGridDlgData& operator=(const VhGridDlgData& other);
    virtual ~VhGridDlgData();

    int lineCount1 = 4;
    Kry_String spacing1 = "5000";
    Kry_String firstLabel1 = "A";
    int lineCount2 = 3;
    Kry_String spacing2 = "5000";
    Kry_String firstLabel2 = "1";
    bool optionChecked = false;
};
