// DSTV group-file reader: any bytes give a clear answer; a group that was
// read writes back to a text that reads again to the same points, and
// writing that again gives the same text.
#include "keldra/dstv/dstv_points.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Kry_Array<Kry_DstvPointInfo> points;
    if (!dstvPointsFromText(bytes, points)) {
        if (!points.isEmpty()) std::abort();
        return 0;
    }
    std::string text;
    if (!dstvPointsToText(points, text)) std::abort();
    Kry_Array<Kry_DstvPointInfo> again;
    if (!dstvPointsFromText(text, again) || again.length() != points.length()) std::abort();
    for (int i = 0; i < points.length(); ++i)
        if (!(again[i] == points[i])) std::abort();
    std::string second;
    if (!dstvPointsToText(again, second) || second != text) std::abort();
    return 0;
}
