// Clipboard text: any bytes paste into a block, and the block's own
// clipboard form pastes into a fresh grid as the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "spread/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace spread;
    constexpr int kSide = 6;
    Sheet s;
    s.setMaxCols(kSide);
    s.setMaxRows(kSide);
    s.setLock(2, 2, true);
    s.setData(2, 2, "locked");
    s.pasteText(1, 1, std::string_view(reinterpret_cast<const char*>(data), size));
    if (s.data(2, 2) != "locked") std::abort();
    std::string clip = s.clipText(1, 1, kSide, kSide);
    Sheet again;
    again.setMaxCols(kSide);
    again.setMaxRows(kSide);
    again.pasteText(1, 1, clip);
    for (int r = 1; r <= kSide; ++r)
        for (int c = 1; c <= kSide; ++c)
            if (again.data(c, r) != s.data(c, r)) std::abort();
    return 0;
}
