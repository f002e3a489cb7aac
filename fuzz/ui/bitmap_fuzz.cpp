// Any bytes: the bitmap reader answers true or false, and a picture it
// accepts writes and reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ui::Bitmap bitmap;
    std::string why;
    if (!ui::readBitmap(std::string_view(reinterpret_cast<const char*>(data), size), bitmap, &why)) return 0;
    if (bitmap.isNull()) std::abort();
    if (int64_t(bitmap.width()) * bitmap.height() > 1 << 20) return 0;  // keep each run quick
    std::string bytes;
    if (!ui::writeBitmap(bitmap, bytes)) std::abort();
    ui::Bitmap again;
    if (!ui::readBitmap(bytes, again)) std::abort();
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            ui::Color a = bitmap.pixel(x, y), b = again.pixel(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) std::abort();
        }
    return 0;
}
