// Grid files: any bytes either load into a grid that saves and loads again
// to the same text, or are refused leaving the grid as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "spread/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace spread;
    Sheet s;
    s.setMaxCols(2);
    s.setMaxRows(2);
    s.setData(1, 1, "keep");
    std::string before = s.saveToText();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!s.loadFromText(text)) {
        if (s.saveToText() != before) std::abort();
        return 0;
    }
    s.recalc();
    std::string saved = s.saveToText();
    Sheet again;
    if (!again.loadFromText(saved)) std::abort();
    again.recalc();
    if (again.saveToText() != saved) std::abort();
    return 0;
}
