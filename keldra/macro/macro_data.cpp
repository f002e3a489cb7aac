#include "keldra/macro/macro_data.h"

#include <algorithm>
#include <vector>

#include "keldra/macro/live_macros.h"

int MacroData::findTab(const Kry_String& name) const {
    for (int i = 0; i < tabs.length(); ++i)
        if (tabs[i].caption == name || tabs[i].moduleName == name) return i;
    return -1;
}

namespace {
std::vector<MacroData*>& liveMacros() {
    static std::vector<MacroData*> records;
    return records;
}
}  // namespace

void AttachLiveMacro(MacroData& macro) {
    auto& records = liveMacros();
    if (std::find(records.begin(), records.end(), &macro) == records.end()) records.push_back(&macro);
}

void DetachLiveMacro(MacroData& macro) { std::erase(liveMacros(), &macro); }

MacroData* FindLiveMacro(AcDbObjectId id) {
    auto& records = liveMacros();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if ((*it)->objectIds.length() > 0 && (*it)->objectIds[0] == id) return *it;
    return nullptr;
}
