/*
 * Finds entries by linear search on the module name; entry() appends only after a failed search,
 * and that push_back can invalidate references returned earlier.
 */
#include "tabix/macrodlg/macro_page_focus.h"

MacroPageFocus::Entry& MacroPageFocus::entry(const Kry_String& moduleName) {
    for (auto& e : entries)
        if (e.moduleName == moduleName) return e;
    entries.push_back(Entry{moduleName});
    return entries.back();
}

const MacroPageFocus::Entry* MacroPageFocus::find(const Kry_String& moduleName) const {
    for (const auto& e : entries)
        if (e.moduleName == moduleName) return &e;
    return nullptr;
}
