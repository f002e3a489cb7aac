// Large reader inputs made at run time, and the heap a call takes at its
// peak. Include in exactly one source file of a program: it replaces the
// program's operator new and delete with counting ones.
//
// The count is of the bytes the program asks for (plus nothing for the
// allocator's own bookkeeping), so it is the same in every build, also under
// the address sanitizer, whose own red zones and quarantine it does not see.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace reader_memory {

inline std::atomic<long long> gLive{0};
inline std::atomic<long long> gPeak{0};

// Room before each block for its size, kept at the largest alignment.
constexpr std::size_t kHead = alignof(std::max_align_t);

inline void* take(std::size_t n) {
    void* p = std::malloc(n + kHead);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    long long live = gLive.fetch_add(static_cast<long long>(n)) + static_cast<long long>(n);
    long long peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(p) + kHead;
}

inline void give(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - kHead;
    gLive.fetch_sub(static_cast<long long>(*reinterpret_cast<std::size_t*>(block)));
    std::free(block);
}

// The most the heap held above its level at the start, while `call` ran.
template <typename Call>
long long peakOf(Call call) {
    long long before = gLive.load();
    gPeak.store(before);
    call();
    return gPeak.load() - before;
}

// Text of about `bytes` bytes in each reader's syntax, in the shape of the
// suite's files.
//
// A page template: counts, places and texts of controls.
inline std::string propertiesText(std::size_t bytes) {
    std::string out = "KRYPROPS 1\r\n";
    for (long long n = 0; out.size() < bytes; ++n) {
        std::string i = std::to_string(n);
        switch (n % 4) {
            case 0: out += "i typeOfControl" + i + "=" + std::to_string(n % 7) + "\r\n"; break;
            case 1: out += "d topLeftX" + i + "=" + std::to_string(n % 500) + ".25\r\n"; break;
            case 2: out += "s contents" + i + "=Length " + i + "\r\n"; break;
            default: out += "s variable" + i + "=L" + i + "\r\n"; break;
        }
    }
    return out;
}

// The shortest lines that still give distinct keys: the worst case per byte.
inline std::string shortPropertiesText(std::size_t bytes) {
    std::string out = "KRYPROPS 1\r\n";
    for (long long n = 0; out.size() < bytes; ++n) out += "i " + std::to_string(n) + "=1\n";
    return out;
}

// A profile table: a name, column titles, then rows of numbers.
inline std::string rowsText(std::size_t bytes) {
    std::string out = "HEA\r\nName;h;b;tw;tf;r;G\r\n";
    for (long long n = 0; out.size() < bytes; ++n)
        out += "HEA " + std::to_string(100 + n) + ";" + std::to_string(96 + n % 900) + ";100;5;8;12;16.7\r\n";
    return out;
}

// A grid of six columns of numbers and texts.
inline std::string gridText(std::size_t bytes) {
    long long rows = static_cast<long long>(bytes / 100) + 1;
    std::string out = "ARDOVAN-GRID 1\nsize 6 " + std::to_string(rows) + "\n";
    for (long long r = 1; r <= rows && out.size() + 16 < bytes; ++r)
        for (int c = 1; c <= 6; ++c)
            out += "cell " + std::to_string(c) + " " + std::to_string(r) + " d=" +
                   (c == 1 ? "HEA%20" + std::to_string(r) : std::to_string(r * c % 1000)) + "\n";
    out += "end\n";
    return out;
}

}  // namespace reader_memory

void* operator new(std::size_t n) { return reader_memory::take(n); }
void* operator new[](std::size_t n) { return reader_memory::take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return reader_memory::take(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return reader_memory::take(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { reader_memory::give(p); }
void operator delete[](void* p) noexcept { reader_memory::give(p); }
void operator delete(void* p, std::size_t) noexcept { reader_memory::give(p); }
void operator delete[](void* p, std::size_t) noexcept { reader_memory::give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { reader_memory::give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { reader_memory::give(p); }
