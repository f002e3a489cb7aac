// The dialog-size file: any bytes are read or refused, and what is read
// writes back to the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "keldra/dialogs/dlg_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DlgSizeStore store;
    if (!parseDlgSizeStore(bytes, store)) {
        if (!store.sizes.empty() || !store.flags.empty()) std::abort();
        return 0;
    }
    DlgSizeStore again;
    if (!parseDlgSizeStore(formatDlgSizeStore(store), again) || !(again == store)) std::abort();
    return 0;
}
