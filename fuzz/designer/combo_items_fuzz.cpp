// Combo-item files named by a template control, from any bytes: the control
// gives the file's lines as its items (the same lines the line reader gives),
// or leaves the items alone when the file is refused; and the control's
// extension list splits and merges back to itself for every control type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../fuzz_folder.h"
#include "keldra/kry_files.h"
#include "tabix/designer/designer_control.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder("combo_items_fuzz");
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = folder.native + "/lib/items.txt";
    files::writeFile(files::toSystem(file), bytes);

    Kry_DesignerControl control;
    control.type = 3;
    control.secondText = Kry_String(files::toSystem(file));
    Kry_StringArray items;
    items.append("untouched");
    control.getComboItemsFromFile(items);
    Kry_StringArray lines;
    if (linesFromText(bytes, lines)) {
        if (items != lines) std::abort();
    } else if (items.length() != 1 || items[0] != "untouched") {
        std::abort();
    }

    // The first line of the file stands for an extension list typed in the
    // designer.
    const Kry_String typed = lines.isEmpty() ? Kry_String(bytes.substr(0, 256)) : lines[0];
    for (int type : {3, 25, 26, 30}) {
        Kry_DesignerControl c;
        c.type = type;
        c.setSplitExtComboList(typed);
        const Kry_String merged = c.getMergedExtComboList();
        Kry_DesignerControl back;
        back.type = type;
        back.setSplitExtComboList(merged);
        if (back.getMergedExtComboList() != merged || back.secondText != c.secondText) std::abort();
        for (int k = 0; k < 4; ++k)
            if (back.flexTexts[k] != c.flexTexts[k] || back.dimTexts[k] != c.dimTexts[k]) std::abort();
    }
    return 0;
}
