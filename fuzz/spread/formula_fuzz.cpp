// Formula texts: compile in every reference style, print back, evaluate in a
// small grid whose cells hold numbers, texts and other formulas, and check
// that a printed formula compiles again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "spread/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace spread;
    std::string text(reinterpret_cast<const char*>(data), size);
    Sheet s;
    s.setMaxCols(6);
    s.setMaxRows(6);
    s.setData(1, 1, "1");
    s.setData(2, 1, "text");
    s.setFormula(1, 2, "=A1*2");
    s.setFormula(3, 3, "=C3");
    s.addCustomFunction("ECHO", 0, 5, PassReferences, [](Sheet& g, ValueRecord& r, std::span<const ValueRecord> a) {
        if (!a.empty()) r = a[0];
        r.status = ValueRecord::Valid;
        if (r.type == ValueRecord::Range) r.type = ValueRecord::Long;
        if (r.type == ValueRecord::CellRef) g.setData(6, 6, "written");
        return true;
    });
    for (RefStyle style : {RefStyle::Default, RefStyle::A1, RefStyle::R1C1}) {
        Program p;
        if (!compileFormula(text, 4, 4, style, p)) continue;
        std::string printed = printFormula(p, 4, 4, style);
        Program again;
        // Printing may lengthen a formula a little ("1e9" -> "1e+09").
        if (!compileFormula(printed, 4, 4, style, again, nullptr, 4 * kMaxFormulaLength)) std::abort();
        if (printFormula(again, 4, 4, style) != printed) std::abort();
        s.setRefStyle(style);
        s.setFormula(4, 4, text);
        s.setFormula(5, 5, text);
        s.recalc();
        (void)s.value(4, 4);
        s.insertRows(2);
        s.deleteCols(1);
        s.recalc();
    }
    return 0;
}
