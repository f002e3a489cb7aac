// Spacing texts of the building grid: any bytes give a clear answer, and a
// text that is read gives exactly one distance greater than 0 per gap, with
// no sentence of error.
#include "keldra/drawing/grid_axes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the number of gaps, up to the most a grid has.
    const int gaps = data[0] % (kGridMaxLines + 1);
    const Kry_String text(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    std::vector<double> distances;
    Kry_String error;
    if (!parseGridSpacing(text, gaps, distances, error)) {
        if (error.isEmpty() || !distances.empty()) std::abort();
        return 0;
    }
    if (int(distances.size()) != gaps || !error.isEmpty()) std::abort();
    for (double d : distances)
        if (!(d > 0)) std::abort();
    return 0;
}
