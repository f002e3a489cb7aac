/*
 * Converts text between Windows-1252 bytes and UTF-8, and folds letter case on the single bytes.
 * Encoding looks each byte up as a code point and writes that as UTF-8; decoding goes the other
 * way, one sequence at a time, and the two decoders differ only in how they treat a failure. The
 * functions share nothing but a constant table, so they can be called in any order.
 */
#include "platform/files/cp1252.h"

#include <array>

namespace cp1252 {
namespace {

// 0x80..0x9F; the undefined five keep their own number.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough here: the largest code point the table yields is 0x2122. For example,
// 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The byte for a code point, or -1 when the code page has none.
int byteFor(char32_t cp) {
    // Code points 0x80 to 0x9F must go through the table: U+0081 is found at index 1 and gives
    // 0x81, but U+0080 is not in it and gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence at `pos`; answers the code point and advances, or
// answers -1 and advances by one byte for a malformed sequence (overlong forms,
// surrogates and values above U+10FFFF are malformed).
long decodeOne(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) { ++pos; return b0; }
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    else { ++pos; return -1; }
    // Must come before the loop, which reads up to `len - 1` bytes past `pos`.
    if (pos + len > s.size()) { ++pos; return -1; }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        // Skipping only the lead byte lets the byte that broke the sequence be decoded afresh, so
        // a valid character there is not lost.
        if ((b & 0xC0) != 0x80) { ++pos; return -1; }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point allowed per length, indexed by `len`: C0 80 decodes to 0, below 0x80,
    // and is rejected as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return -1; }
    pos += len;
    return static_cast<long>(cp);
}

}  // namespace

char32_t codePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

bool isUndefined(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

std::string toUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) appendUtf8(out, codePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const long cp = decodeOne(utf8, pos);
        const int b = cp < 0 ? -1 : byteFor(static_cast<char32_t>(cp));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::optional<std::string> fromUtf8Exact(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const long cp = decodeOne(utf8, pos);
        const int b = cp < 0 ? -1 : byteFor(static_cast<char32_t>(cp));
        if (b < 0) return std::nullopt;
        out += static_cast<char>(b);
    }
    return out;
}

}  // namespace cp1252

namespace cp1252 {

char foldCase(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
    // 0xDF stays out of the range because 0xFF is the small form of 0x9F.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
    switch (b) {
    case 0x8A: return '\x9A';
    case 0x8C: return '\x9C';
    case 0x8E: return '\x9E';
    case 0x9F: return '\xFF';
    default: return byte;
    }
}

bool equalFolded(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so texts of different lengths can't match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

}  // namespace cp1252
