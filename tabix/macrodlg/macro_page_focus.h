// MacroPageFocus: where the keyboard focus was on each page of one macro
// dialog when the page was left, kept per module name so that a page built
// again (after a selector change) finds its place.
#pragma once

#include <vector>

#include "keldra/kry_string.h"

class MacroPageFocus {
public:
    enum class Where { nothing, templateEdit, gridCell, fixedControl };
    struct Entry {
        Kry_String moduleName;
        Where where = Where::nothing;
        int ctrlId = 0;          // template edit or fixed control
        int selStart = 0, selEnd = 0;  // template edit
        int col = 0, row = 0;    // grid cell
    };

    // The entry of `moduleName`, made (with `nothing`) when missing.
    Entry& entry(const Kry_String& moduleName);
    // Null when there is none.
    const Entry* find(const Kry_String& moduleName) const;
    void clear() { entries.clear(); }

    std::vector<Entry> entries;
};
