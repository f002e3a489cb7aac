/*
 * Keeps an ordered list of typed properties and turns it into a line-based text and back. Entries
 * sit in mEntries in order of insertion; their keys and texts lie in the one string mPool, and
 * mIndex finds an entry by the hash of its key. Setters go through slot, which finds or adds the
 * entry, and then store the value; getters go through lookUp or at and then a valueOf that
 * converts to the wanted type. Replaced and removed bytes stay in mPool, counted in mUnused, until
 * compactIfWasteful rewrites it, which invalidates views into the pool.
 */
#include "keldra/kry_properties.h"

#include "platform/files/files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// readFromText wants the first line to equal this exactly, apart from the line end.
constexpr std::string_view kHeader = "KRYPROPS 1";

// The bit pattern keeps what a numeric conversion would lose, such as the sign of zero and the
// payload of a not-a-number.
uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double fromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string formatDouble(double value) {
    if (std::isnan(value)) {
        uint64_t bits = bitsOf(value);
        // The usual quiet not-a-number gets the short form. One with other bits is written with
        // all of them, for instance "nan:7ff8000000000001", so that reading restores the same
        // bits.
        if (bits == bitsOf(std::numeric_limits<double>::quiet_NaN())) return "nan";
        char hex[17];
        std::to_chars_result r = std::to_chars(hex, hex + 16, bits, 16);
        std::string digits(hex, r.ptr);
        return "nan:" + std::string(16 - digits.size(), '0') + digits;
    }
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back to the same double,
    // so 0.1 becomes "0.1". Infinities become "inf" and "-inf", which parseDouble takes.
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

bool parseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12a" is refused, as are a leading "+" and a number
    // outside the range of int.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseDouble(std::string_view text, double& value) {
    if (text == "nan") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (text.substr(0, 4) == "nan:") {
        std::string_view hex = text.substr(4);
        uint64_t bits = 0;
        if (hex.size() != 16) return false;
        std::from_chars_result r = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
        if (r.ec != std::errc() || r.ptr != hex.data() + hex.size()) return false;
        double d = fromBits(bits);
        // Bits that form an ordinary number are refused here; such a number has to be written in
        // decimal.
        if (!std::isnan(d)) return false;
        value = d;
        return true;
    }
    if (text == "inf" || text == "-inf") {
        value = text[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (text.empty()) return false;
    // from_chars would also take "infinity" and "nan(...)"; only plain
    // decimal numbers are accepted beside the forms above.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
    // A "+" passes the check above for the sake of exponents such as "1e+20"; from_chars itself
    // refuses it at the front. A number out of range, such as "1e999", also fails.
    double d = 0;
    std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    value = d;
    return true;
}

void escapeInto(std::string& out, std::string_view text, bool isKey) {
    static const char* digits = "0123456789ABCDEF";
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '=' && isKey) {
            // Escaped in keys alone, because the first bare "=" ends the key. In a value it is
            // plain text.
            out += "\\=";
        } else if ((u < 0x20 && c != '\t') || u == 0x7F) {
            // Two hex digits, high half first: byte 0x1B becomes "\x1B". A tab and bytes from 0x80
            // up are written as they are.
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads escaped text from `line` starting at `pos`; a key stops at the first
// unescaped "=", which must be there. False for a bad escape or raw control
// byte.
bool unescape(std::string_view line, size_t& pos, bool isKey, std::string& out) {
    // pos is both start and result. For a key it is left on the "=" that ends it, and for a value
    // at the end of the line. In "a\=b=5" the first "=" belongs to the key and the second ends it.
    while (pos < line.size()) {
        char c = line[pos];
        unsigned char u = static_cast<unsigned char>(c);
        if (isKey && c == '=') return true;
        // escapeInto writes these bytes in escaped form, so a raw one means the line is damaged.
        // This also catches a '\r' inside a line.
        if ((u < 0x20 && c != '\t') || u == 0x7F) return false;
        if (c != '\\') {
            out += c;
            ++pos;
            continue;
        }
        if (pos + 1 >= line.size()) return false;
        char e = line[pos + 1];
        pos += 2;
        switch (e) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '=': if (!isKey) return false; out += '='; break;
            case 'x': {
                // Both digits must lie within the line: "\x4" at its end is refused. "\x41" gives
                // 4 * 16 + 1 = 65, the letter A.
                if (pos + 2 > line.size()) return false;
                int hi = hexDigit(line[pos]), lo = hexDigit(line[pos + 1]);
                if (hi < 0 || lo < 0) return false;
                out += static_cast<char>(hi * 16 + lo);
                pos += 2;
                break;
            }
            default: return false;
        }
    }
    return !isKey;  // a key without "=" is damaged
}

}  // namespace

// The index is open addressing over one flat table whose size is a power of
// two with at most three entries to four places. A place holds the entry
// number + 1 in its low 27 bits (0 for a free place) and 5 more bits of the
// key's hash above them, so that most probes pass a place without touching
// its entry. 2^27 entries are more than a file under the file layer's limit
// can hold (3 bytes a line at the least).
uint32_t Kry_PropertiesList::hashOf(std::string_view key) {
    // Folds the upper half in, so that its bits count too, and clears the two lowest bits, where
    // Entry::hashType holds the type.
    uint64_t h = std::hash<std::string_view>()(key);
    return static_cast<uint32_t>(h ^ (h >> 32)) & ~3u;
}

namespace {

constexpr uint32_t kNoEntry = 0;
constexpr int kEntryBits = 27;
constexpr uint32_t kEntryMask = (1u << kEntryBits) - 1;

// The shift drops the two low bits, which are zero in a hash and the type in a hashType, so either
// may be passed. With hash 0x98000028 and mask 15 the bucket is 10.
size_t bucketOf(uint32_t hash, size_t mask) { return (hash >> 2) & mask; }
uint32_t tagOf(uint32_t hash) { return hash & ~kEntryMask; }
// The + 1 keeps entry 0 apart from a free place. Hash 0x98000028 and entry 4 give 0x98000005: the
// top five bits of the hash and the number 5. slot keeps entry + 1 within the 27 bits.
uint32_t place(uint32_t hash, size_t entry) { return tagOf(hash) | static_cast<uint32_t>(entry + 1); }

// Length in the upper half, offset into mPool in the lower: 5 bytes at offset 12 give
// 0x000000050000000C.
uint64_t textValue(uint32_t at, uint32_t length) { return (static_cast<uint64_t>(length) << 32) | at; }

}  // namespace

std::string_view Kry_PropertiesList::keyOf(const Entry& e) const {
    // The key's length stands before its bytes, seven bits to a byte with the lowest first, and
    // the top bit set while more follow. The bytes 0xAC 0x02 give 44 + 2 * 128 = 300.
    size_t at = e.keyAt, length = 0;
    for (int shift = 0;; shift += 7) {
        unsigned char b = static_cast<unsigned char>(mPool[at++]);
        length |= static_cast<size_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    return std::string_view(mPool).substr(at, length);
}

std::string_view Kry_PropertiesList::textOf(const Entry& e) const {
    // For a number, value holds the number itself and must not be read as offset and length.
    if (e.type() != Type::String) return {};
    return std::string_view(mPool).substr(static_cast<uint32_t>(e.value), e.value >> 32);
}

double Kry_PropertiesList::doubleOf(const Entry& e) const { return fromBits(e.value); }

uint32_t Kry_PropertiesList::append(std::string_view bytes, std::string_view more) {
    // Offsets are kept in 32 bits, so the pool may not outgrow them; compaction is tried before
    // giving up. As that replaces the pool, neither argument may be a view into it.
    const size_t add = bytes.size() + more.size();
    if (mPool.size() + add > std::numeric_limits<uint32_t>::max()) {
        compactIfWasteful();
        if (mPool.size() + add > std::numeric_limits<uint32_t>::max())
            throw std::length_error("property list too large");
    }
    uint32_t at = static_cast<uint32_t>(mPool.size());
    mPool.append(bytes);
    mPool.append(more);
    return at;
}

void Kry_PropertiesList::dropText(Entry& e) {
    // The type stays as it was. A text entry with value 0 is a valid empty text, and a caller that
    // wants another type sets it afterwards.
    if (e.type() == Type::String) mUnused += e.value >> 32;
    e.value = 0;
}

void Kry_PropertiesList::setText(Entry& e, std::string_view text) {
    // A text no longer than the one it replaces takes its place.
    if (e.type() == Type::String && text.size() <= (e.value >> 32)) {
        // The offset stays and the bytes left over count as unused: 4 bytes over 10 add 6 to
        // mUnused. They are not won back by a later longer text, since the length is now 4.
        uint32_t at = static_cast<uint32_t>(e.value);
        mPool.replace(at, text.size(), text);
        mUnused += (e.value >> 32) - text.size();
        e.value = textValue(at, static_cast<uint32_t>(text.size()));
        return;
    }
    dropText(e);
    e.hashType = (e.hashType & ~3u) | static_cast<uint32_t>(Type::String);
    e.value = textValue(0, 0);  // nothing held while the pool may be written anew
    compactIfWasteful();
    // e is still valid here: compaction rewrites the entries in place and does not move them. It
    // may have changed e.keyAt, which is right for the new pool.
    uint32_t at = append(text);
    e.value = textValue(at, static_cast<uint32_t>(text.size()));
}

void Kry_PropertiesList::compactIfWasteful() {
    // At least 4096 bytes and at least half of the pool must be waste, so that the cost of copying
    // is spread over many changes. A pool of 10,000 bytes is rewritten at 5,000 unused bytes, not
    // at 4,999.
    if (mUnused < 4096 || mUnused * 2 < mPool.size()) return;
    std::string pool;
    pool.reserve(mPool.size() - mUnused);
    for (Entry& e : mEntries) {
        std::string_view key = keyOf(e);
        // The copy runs from the length bytes in front of the key to the key's end, so the length
        // need not be encoded again.
        const size_t end = static_cast<size_t>(key.data() - mPool.data()) + key.size();
        const uint32_t oldAt = e.keyAt;
        e.keyAt = static_cast<uint32_t>(pool.size());
        pool.append(mPool, oldAt, end - oldAt);
        if (e.type() == Type::String) {
            // Still reads the old pool through the old offset; mPool is replaced after the loop,
            // when all entries have their new offsets.
            std::string_view text = textOf(e);
            e.value = textValue(static_cast<uint32_t>(pool.size()), static_cast<uint32_t>(text.size()));
            pool.append(text);
        }
    }
    mPool.swap(pool);
    mUnused = 0;
}

void Kry_PropertiesList::reserveIndex(size_t entries) {
    // Twelve entries fit in 16 places (48 against 48), and thirteen need 32. Keeping a quarter
    // free is also what ends the probing loops, which stop at a free place.
    size_t size = 16;
    while (size * 3 < entries * 4) size *= 2;
    // A table that is large enough is left untouched, wrong places included; a caller that needs
    // it rebuilt must clear it first.
    if (size <= mIndex.size()) return;
    mIndex.assign(size, kNoEntry);
    const size_t mask = size - 1;
    for (size_t e = 0; e < mEntries.size(); ++e) {
        // The hash is taken from the entry, so growing the index reads no key from the pool.
        size_t at = bucketOf(mEntries[e].hashType, mask);
        while (mIndex[at] != kNoEntry) at = (at + 1) & mask;
        mIndex[at] = place(mEntries[e].hashType, e);
    }
}

const Kry_PropertiesList::Entry* Kry_PropertiesList::find(std::string_view key, uint32_t hash) const {
    if (mIndex.empty()) return nullptr;
    const size_t mask = mIndex.size() - 1;
    const uint32_t tag = tagOf(hash);
    for (size_t at = bucketOf(hash, mask); mIndex[at] != kNoEntry; at = (at + 1) & mask) {
        // Another key's place. The search goes on, since colliding entries follow one another up
        // to the next free place.
        if ((mIndex[at] & ~kEntryMask) != tag) continue;
        const Entry& e = mEntries[(mIndex[at] & kEntryMask) - 1];
        // The five tag bits can agree by chance, so the full hash is compared next, and the key's
        // bytes last. The pointer returned holds until mEntries changes.
        if ((e.hashType & ~3u) == hash && keyOf(e) == key) return &e;
    }
    return nullptr;
}

Kry_PropertiesList::Entry& Kry_PropertiesList::slot(std::string_view key, Type type) {
    const uint32_t hash = hashOf(key);
    if (const Entry* found = find(key, hash)) {
        Entry& e = const_cast<Entry&>(*found);
        // A number replaces the old value at once. For a text the old type and value are left
        // alone, so that setText can see whether the old text's place is long enough. The entry
        // keeps its position in the list.
        if (type != Type::String) {
            dropText(e);
            e.hashType = hash | static_cast<uint32_t>(type);
        }
        return e;
    }
    if (mEntries.size() >= kEntryMask) throw std::length_error("property list too large");
    // Done before the entry is added, so a rebuild covers the old entries and the new one is put
    // in by hand below.
    reserveIndex(mEntries.size() + 1);
    // Ten bytes of seven bits hold any 64-bit length. A length of 300 is written as 0xAC 0x02, the
    // form keyOf reads.
    char head[10];
    size_t n = 0;
    for (size_t length = key.size();; length >>= 7) {
        head[n++] = static_cast<char>((length & 0x7F) | (length > 0x7F ? 0x80 : 0));
        if (length <= 0x7F) break;
    }
    Entry e;
    // If this throws, mEntries has not been touched and the list holds what it held before.
    e.keyAt = append(std::string_view(head, n), key);
    // A new text entry starts empty, which setText then replaces.
    e.hashType = hash | static_cast<uint32_t>(type);
    e.value = 0;
    mEntries.push_back(e);
    const size_t mask = mIndex.size() - 1;
    size_t at = bucketOf(hash, mask);
    while (mIndex[at] != kNoEntry) at = (at + 1) & mask;
    mIndex[at] = place(hash, mEntries.size() - 1);
    return mEntries.back();
}

const Kry_PropertiesList::Entry* Kry_PropertiesList::lookUp(const Kry_String& key) const {
    return find(key.str(), hashOf(key.str()));
}

void Kry_PropertiesList::setProperty(const Kry_String& key, int value) {
    // Going through uint32_t leaves the upper half zero: -1 is stored as 0x00000000FFFFFFFF.
    // readFromText stores the same form, so operator== can compare the raw values.
    slot(key.str(), Type::Int).value = static_cast<uint32_t>(value);
}

void Kry_PropertiesList::setProperty(const Kry_String& key, double value) {
    slot(key.str(), Type::Double).value = bitsOf(value);
}

void Kry_PropertiesList::setProperty(const Kry_String& key, const Kry_String& value) {
    Entry& e = slot(key.str(), Type::String);
    setText(e, value.str());
}

Acad::ErrorStatus Kry_PropertiesList::getProperty(const Kry_String& key, int& value) const {
    return valueOf(lookUp(key), value);
}

Acad::ErrorStatus Kry_PropertiesList::getProperty(const Kry_String& key, double& value) const {
    return valueOf(lookUp(key), value);
}

Acad::ErrorStatus Kry_PropertiesList::getProperty(const Kry_String& key, Kry_String& value) const {
    return valueOf(lookUp(key), value);
}

Acad::ErrorStatus Kry_PropertiesList::getPropertyAt(int index, int& value) const { return valueOf(at(index), value); }

Acad::ErrorStatus Kry_PropertiesList::getPropertyAt(int index, double& value) const {
    return valueOf(at(index), value);
}

Acad::ErrorStatus Kry_PropertiesList::getPropertyAt(int index, Kry_String& value) const {
    return valueOf(at(index), value);
}

const Kry_PropertiesList::Entry* Kry_PropertiesList::at(int index) const {
    // A bad index becomes a null entry, which the valueOf functions answer with eKeyNotFound, just
    // like a missing key.
    return index >= 0 && index < length() ? &mEntries[static_cast<size_t>(index)] : nullptr;
}

Acad::ErrorStatus Kry_PropertiesList::valueOf(const Entry* e, int& value) const {
    if (!e) return Acad::eKeyNotFound;
    switch (e->type()) {
        case Type::Int: value = intOf(*e); return Acad::eOk;
        case Type::Double: {
            double d = doubleOf(*e);
            // A double is given as an int when nothing is lost: 3.0 gives 3, while 3.5 and
            // infinities are refused. The range is checked before the cast, which would be
            // undefined outside it.
            if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                d > std::numeric_limits<int>::max())
                return Acad::eWrongObjectType;
            value = static_cast<int>(d);
            return Acad::eOk;
        }
        case Type::String: return Kry_String(textOf(*e)).toInt(value) ? Acad::eOk : Acad::eWrongObjectType;
    }
    return Acad::eWrongObjectType;
}

Acad::ErrorStatus Kry_PropertiesList::valueOf(const Entry* e, double& value) const {
    if (!e) return Acad::eKeyNotFound;
    switch (e->type()) {
        case Type::Int: value = intOf(*e); return Acad::eOk;
        case Type::Double: value = doubleOf(*e); return Acad::eOk;
        case Type::String: {
            double d = 0;
            // The same parser as for files, so texts such as "nan" and "-inf" are numbers here
            // too; blanks around the number are allowed in this place alone.
            if (!parseDouble(Kry_String(textOf(*e)).trimmed().str(), d)) return Acad::eWrongObjectType;
            value = d;
            return Acad::eOk;
        }
    }
    return Acad::eWrongObjectType;
}

Acad::ErrorStatus Kry_PropertiesList::valueOf(const Entry* e, Kry_String& value) const {
    if (!e) return Acad::eKeyNotFound;
    switch (e->type()) {
        case Type::Int: value = Kry_String(intOf(*e)); break;
        // The form that toText writes, so the text can be read back to the same double.
        case Type::Double: value = Kry_String(formatDouble(doubleOf(*e))); break;
        case Type::String: value = Kry_String(textOf(*e)); break;
    }
    return Acad::eOk;
}

bool Kry_PropertiesList::hasProperty(const Kry_String& key) const { return lookUp(key) != nullptr; }

bool Kry_PropertiesList::removeProperty(const Kry_String& key) {
    const Entry* found = lookUp(key);
    if (!found) return false;
    Entry& e = const_cast<Entry&>(*found);
    std::string_view k = keyOf(e);
    // The distance from keyAt to the key's first byte is the size of its length bytes. A key of 3
    // bytes frees 1 + 3 = 4.
    mUnused += static_cast<size_t>(k.data() - mPool.data()) - e.keyAt + k.size();
    dropText(e);
    // Must come before the compaction below, which would otherwise copy the removed key into the
    // new pool.
    mEntries.erase(mEntries.begin() + (found - mEntries.data()));
    // The entries behind the removed one have moved down by one, so the numbers in the index are
    // stale. Without the clearing, reserveIndex would find the table large enough and keep them.
    mIndex.clear();
    reserveIndex(mEntries.size());
    compactIfWasteful();
    return true;
}

void Kry_PropertiesList::clear() {
    mEntries.clear();
    mIndex.clear();
    mPool.clear();
    mUnused = 0;
}

Kry_String Kry_PropertiesList::keyAt(int index) const {
    // A bad index gives the same answer as an empty key, so a caller that must tell them apart
    // checks length() first.
    return index >= 0 && index < length() ? Kry_String(keyOf(mEntries[static_cast<size_t>(index)]))
                                          : Kry_String();
}

Kry_PropertiesList::Type Kry_PropertiesList::typeAt(int index) const {
    return index >= 0 && index < length() ? mEntries[static_cast<size_t>(index)].type() : Type::String;
}

std::string Kry_PropertiesList::toText() const {
    std::string out(kHeader);
    out += "\r\n";
    for (const Entry& e : mEntries) {
        switch (e.type()) {
            case Type::Int: out += "i "; break;
            case Type::Double: out += "d "; break;
            case Type::String: out += "s "; break;
        }
        // An int 5 under the key "a=b" becomes the line "i a\=b=5".
        escapeInto(out, keyOf(e), true);
        out += '=';
        switch (e.type()) {
            case Type::Int: out += std::to_string(intOf(e)); break;
            case Type::Double: out += formatDouble(doubleOf(e)); break;
            case Type::String: escapeInto(out, textOf(e), false); break;
        }
        out += "\r\n";
    }
    return out;
}

Acad::ErrorStatus Kry_PropertiesList::readFromText(std::string_view bytes) {
    // Filled apart and moved into this list at the end, so a damaged text leaves the present
    // properties as they were.
    Kry_PropertiesList read;
    // Room at once for one entry per line that can hold one (3 bytes or
    // more; empty lines are skipped), and for their keys and texts, which
    // are shorter than their lines: growing by doubling would hold the old
    // and the new store together, and rehash the index each time.
    size_t lines = 0, poolBytes = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = std::min(bytes.find('\n', at), bytes.size());
        if (end - at >= 3) {
            ++lines;
            // Less the type, the blank and the "=", plus a key's length.
            poolBytes += end - at - 3 + 1 + (end - at) / 128;
        }
        at = end + 1;
    }
    read.mEntries.reserve(lines);
    read.reserveIndex(lines);
    read.mPool.reserve(poolBytes);
    size_t pos = 0;
    bool first = true;
    std::string key, value;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? bytes.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != kHeader) return Acad::eFilerError;
            first = false;
            continue;
        }
        if (line.empty()) continue;
        // The shortest good line is "s =", an empty key with an empty text.
        if (line.size() < 3 || line[1] != ' ') return Acad::eFilerError;
        char type = line[0];
        size_t at = 2;
        key.clear();
        value.clear();
        if (!unescape(line, at, true, key)) return Acad::eFilerError;
        ++at;  // the "="
        std::string_view rest = line.substr(at);
        if (type == 'i') {
            int v = 0;
            if (!parseInt(rest, v)) return Acad::eFilerError;
            // A key that comes twice ends as one entry: the later line sets type and value, and
            // the position stays that of the first.
            read.slot(key, Type::Int).value = static_cast<uint32_t>(v);
        } else if (type == 'd') {
            double v = 0;
            if (!parseDouble(rest, v)) return Acad::eFilerError;
            read.slot(key, Type::Double).value = bitsOf(v);
        } else if (type == 's') {
            if (!unescape(line, at, false, value)) return Acad::eFilerError;
            // slot may hand back an entry of another type here; setText changes it to a text.
            read.setText(read.slot(key, Type::String), value);
        } else {
            return Acad::eFilerError;
        }
    }
    if (first) return Acad::eFilerError;  // not even the first line
    *this = std::move(read);
    return Acad::eOk;
}

Acad::ErrorStatus Kry_PropertiesList::readFromFile(const Kry_String& path) {
    // Asked first so that a missing file gets a status of its own, apart from one that cannot be
    // read.
    if (!files::isFile(path.str())) return Acad::eFileNotFound;
    std::string bytes;
    if (!files::readFile(path.str(), bytes)) return Acad::eFileAccessErr;
    return readFromText(bytes);
}

Acad::ErrorStatus Kry_PropertiesList::writeToFile(const Kry_String& path) const {
    return files::writeFile(path.str(), toText()) ? Acad::eOk : Acad::eFileAccessErr;
}

bool operator==(const Kry_PropertiesList& a, const Kry_PropertiesList& b) {
    // The order counts: the same properties inserted in another order make unequal lists.
    if (a.mEntries.size() != b.mEntries.size()) return false;
    for (size_t i = 0; i < a.mEntries.size(); ++i) {
        const auto& x = a.mEntries[i];
        const auto& y = b.mEntries[i];
        if (x.type() != y.type() || a.keyOf(x) != b.keyOf(y)) return false;
        // Texts are compared by content, since equal ones may lie at different offsets in the two
        // pools. Doubles are compared by their bits, so a not-a-number equals itself and 0.0
        // differs from -0.0.
        if (x.type() == Kry_PropertiesList::Type::String ? a.textOf(x) != b.textOf(y) : x.value != y.value)
            return false;
    }
    return true;
}
