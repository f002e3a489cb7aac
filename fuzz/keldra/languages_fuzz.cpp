// Language files as the macro dialogs use them, from any bytes: a file the
// property-list reader takes translates exactly its "section|text" keys, a
// text without translation stays as it is, and chopping symbols puts back
// exactly the bytes it cut off.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../fuzz_folder.h"
#include "keldra/kry_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder("languages_fuzz");
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    files::writeFile(files::toSystem(folder.native + "/lib/Languages/EN.txt"), bytes);
    gMacroLangs.reload();

    Kry_PropertiesList file;
    const bool read = file.readFromText(bytes) == Acad::eOk;
    for (int i = 0; read && i < file.length() && i < 256; ++i) {
        const std::string key = file.keyAt(i).str();
        const size_t bar = key.find('|');
        if (bar == std::string::npos) continue;
        Kry_String expected;
        file.getProperty(file.keyAt(i), expected);
        const Kry_String section(key.substr(0, bar)), text(key.substr(bar + 1));
        if (gMacroLangs.GetString(section, text) != expected) std::abort();
    }
    const Kry_String untranslated("\x01no such text\x02");
    if (gMacroLangs.GetString("Macro", untranslated) != untranslated) std::abort();

    // The last bytes of the input as symbols, chopped off a text.
    const std::string tail(bytes.substr(bytes.size() > 4 ? bytes.size() - 4 : 0));
    const Kry_String text = Kry_String("Length") + Kry_String(tail);
    const Kry_String chopped = gMacroLangs.GetStringChopSymbols("Macro", text, true, Kry_String(tail));
    int end = text.length();
    while (end > 0 && Kry_String(tail).find(text.at(end - 1)) >= 0) --end;
    if (!chopped.endsWith(text.mid(end))) std::abort();
    if (gMacroLangs.GetStringChopSymbols("Macro", text, false, Kry_String(tail)) != gMacroLangs.GetString("Macro", text))
        std::abort();
    return 0;
}
