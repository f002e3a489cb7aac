// Any bytes through the Windows-1252 <-> UTF-8 conversions: Windows-1252
// text survives the trip to UTF-8 and back, the lossy direction gives one
// byte per character, and the exact one answers only for what it keeps.
#include "platform/files/cp1252.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // As Windows-1252 text: every byte round-trips.
    std::string utf8 = cp1252::toUtf8(bytes);
    if (utf8.size() < bytes.size() || utf8.size() > 3 * bytes.size()) std::abort();
    if (cp1252::fromUtf8(utf8) != bytes) std::abort();
    auto exact = cp1252::fromUtf8Exact(utf8);
    if (!exact || *exact != bytes) std::abort();
    // As UTF-8 from outside: never longer than the input; the exact answer,
    // when there is one, is the lossy one and converts back to the input.
    std::string lossy = cp1252::fromUtf8(bytes);
    if (lossy.size() > bytes.size()) std::abort();
    if (auto kept = cp1252::fromUtf8Exact(bytes)) {
        if (*kept != lossy || cp1252::toUtf8(*kept) != bytes) std::abort();
    }
    return 0;
}
