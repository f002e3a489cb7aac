// The stored value of a macro's settings: any bytes give a clear answer and
// a record no longer than the keys hold; what is read stores back to a
// value that reads to the same record.
#include "keldra/macro/macro_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    if (!decodeSettingsText(bytes, text)) {
        if (!text.empty()) std::abort();
        return 0;
    }
    if (text.size() > bytes.size()) std::abort();
    Kry_PropertiesList list;
    if (list.readFromText(text) != Acad::eOk) return 0;
    MacroSettingsData settings;
    settings.setFromPropList(list);
    // Every list entry comes from a key of its own.
    const size_t entries = size_t(settings.axisFilterNames.length()) + settings.sectionFilterPairs.size() +
                           settings.entryTexts.size() + settings.valueValues.size();
    if (entries > size_t(list.length())) std::abort();
    Kry_PropertiesList stored;
    settings.toPropList(stored);
    std::string back;
    if (!decodeSettingsText(encodeSettingsText(stored.toText()), back)) std::abort();
    Kry_PropertiesList again;
    if (again.readFromText(back) != Acad::eOk) std::abort();
    MacroSettingsData reread;
    reread.setFromPropList(again);
    // Not-a-number values compare unequal to themselves; their text agrees.
    Kry_PropertiesList storedAgain;
    reread.toPropList(storedAgain);
    if (storedAgain.toText() != stored.toText()) std::abort();
    return 0;
}
