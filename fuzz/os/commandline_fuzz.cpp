// Any text splits without failing; quoting any byte string reads back as
// exactly that one argument under both readings of a doubled quote; and the
// quoted join of any split reads back as the same list.
#include "os/commandline.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (os::DoubledQuote rule : {os::DoubledQuote::StaysQuoted, os::DoubledQuote::EndsQuote}) {
        if (os::splitCommandLine(os::quoteArgument(text), rule) != std::vector<std::string>{text}) std::abort();
        const std::vector<std::string> split = os::splitCommandLine(text, rule);
        if (os::splitCommandLine(os::joinCommandLine(split), rule) != split) std::abort();
    }
    return 0;
}
