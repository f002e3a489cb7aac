#include "keldra/kry_properties.h"

#include "platform/files/files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::string_view kHeader = "KRYPROPS 1";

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
        if (bits == bitsOf(std::numeric_limits<double>::quiet_NaN())) return "nan";
        char hex[17];
        std::to_chars_result r = std::to_chars(hex, hex + 16, bits, 16);
        std::string digits(hex, r.ptr);
        return "nan:" + std::string(16 - digits.size(), '0') + digits;
    }
    char buffer[64];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

bool parseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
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
            out += "\\=";
        } else if ((u < 0x20 && c != '\t') || u == 0x7F) {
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
    while (pos < line.size()) {
        char c = line[pos];
        unsigned char u = static_cast<unsigned char>(c);
        if (isKey && c == '=') return true;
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
// two at least twice the entries. A place holds the entry number + 1 in its
// low half (0 for a free place) and the high half of the key's hash in its
// high half, so that a probe compares hashes without touching the entries.
size_t Kry_PropertiesList::hashOf(const std::string& key) { return std::hash<std::string_view>()(key); }

namespace {

uint64_t place(size_t hash, size_t entry) {
    return (static_cast<uint64_t>(hash) & 0xFFFFFFFF00000000ull) | static_cast<uint64_t>(entry + 1);
}

}  // namespace

void Kry_PropertiesList::reserveIndex(size_t entries) {
    size_t size = 16;
    while (size < entries * 2) size *= 2;
    if (size <= mIndex.size()) return;
    mIndex.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t e = 0; e < mEntries.size(); ++e) {
        size_t at = mEntries[e].hash & mask;
        while (mIndex[at]) at = (at + 1) & mask;
        mIndex[at] = place(mEntries[e].hash, e);
    }
}

const Kry_PropertiesList::Entry* Kry_PropertiesList::find(const std::string& key, size_t hash) const {
    if (mIndex.empty()) return nullptr;
    const size_t mask = mIndex.size() - 1;
    const uint64_t high = static_cast<uint64_t>(hash) & 0xFFFFFFFF00000000ull;
    for (size_t at = hash & mask; mIndex[at]; at = (at + 1) & mask) {
        if ((mIndex[at] & 0xFFFFFFFF00000000ull) != high) continue;
        const Entry& e = mEntries[(mIndex[at] & 0xFFFFFFFFu) - 1];
        if (e.hash == hash && e.key.str() == key) return &e;
    }
    return nullptr;
}

Kry_PropertiesList::Entry& Kry_PropertiesList::slot(const Kry_String& key) {
    const size_t hash = hashOf(key.str());
    if (const Entry* found = find(key.str(), hash)) return const_cast<Entry&>(*found);
    reserveIndex(mEntries.size() + 1);
    mEntries.push_back(Entry{key, Type::String, 0, 0, Kry_String(), hash});
    const size_t mask = mIndex.size() - 1;
    size_t at = hash & mask;
    while (mIndex[at]) at = (at + 1) & mask;
    mIndex[at] = place(hash, mEntries.size() - 1);
    return mEntries.back();
}

const Kry_PropertiesList::Entry* Kry_PropertiesList::lookUp(const Kry_String& key) const {
    return find(key.str(), hashOf(key.str()));
}

void Kry_PropertiesList::setProperty(const Kry_String& key, int value) {
    Entry& e = slot(key);
    e.type = Type::Int;
    e.intValue = value;
    e.text = Kry_String();
}

void Kry_PropertiesList::setProperty(const Kry_String& key, double value) {
    Entry& e = slot(key);
    e.type = Type::Double;
    e.doubleValue = value;
    e.text = Kry_String();
}

void Kry_PropertiesList::setProperty(const Kry_String& key, const Kry_String& value) {
    Entry& e = slot(key);
    e.type = Type::String;
    e.text = value;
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
    return index >= 0 && index < length() ? &mEntries[static_cast<size_t>(index)] : nullptr;
}

Acad::ErrorStatus Kry_PropertiesList::valueOf(const Entry* e, int& value) {
    if (!e) return Acad::eKeyNotFound;
    switch (e->type) {
        case Type::Int: value = e->intValue; return Acad::eOk;
        case Type::Double: {
            double d = e->doubleValue;
            if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                d > std::numeric_limits<int>::max())
                return Acad::eWrongObjectType;
            value = static_cast<int>(d);
            return Acad::eOk;
        }
        case Type::String: return e->text.toInt(value) ? Acad::eOk : Acad::eWrongObjectType;
    }
    return Acad::eWrongObjectType;
}

Acad::ErrorStatus Kry_PropertiesList::valueOf(const Entry* e, double& value) {
    if (!e) return Acad::eKeyNotFound;
    switch (e->type) {
        case Type::Int: value = e->intValue; return Acad::eOk;
        case Type::Double: value = e->doubleValue; return Acad::eOk;
        case Type::String: {
            double d = 0;
            if (!parseDouble(e->text.trimmed().str(), d)) return Acad::eWrongObjectType;
            value = d;
            return Acad::eOk;
        }
    }
    return Acad::eWrongObjectType;
}

Acad::ErrorStatus Kry_PropertiesList::valueOf(const Entry* e, Kry_String& value) {
    if (!e) return Acad::eKeyNotFound;
    switch (e->type) {
        case Type::Int: value = Kry_String(e->intValue); break;
        case Type::Double: value = Kry_String(formatDouble(e->doubleValue)); break;
        case Type::String: value = e->text; break;
    }
    return Acad::eOk;
}

bool Kry_PropertiesList::hasProperty(const Kry_String& key) const { return lookUp(key) != nullptr; }

bool Kry_PropertiesList::removeProperty(const Kry_String& key) {
    const Entry* found = lookUp(key);
    if (!found) return false;
    mEntries.erase(mEntries.begin() + (found - mEntries.data()));
    mIndex.clear();
    reserveIndex(mEntries.size());
    return true;
}

void Kry_PropertiesList::clear() {
    mEntries.clear();
    mIndex.clear();
}

Kry_String Kry_PropertiesList::keyAt(int index) const {
    return index >= 0 && index < length() ? mEntries[static_cast<size_t>(index)].key : Kry_String();
}

Kry_PropertiesList::Type Kry_PropertiesList::typeAt(int index) const {
    return index >= 0 && index < length() ? mEntries[static_cast<size_t>(index)].type : Type::String;
}

std::string Kry_PropertiesList::toText() const {
    std::string out(kHeader);
    out += "\r\n";
    for (const Entry& e : mEntries) {
        switch (e.type) {
            case Type::Int: out += "i "; break;
            case Type::Double: out += "d "; break;
            case Type::String: out += "s "; break;
        }
        escapeInto(out, e.key.str(), true);
        out += '=';
        switch (e.type) {
            case Type::Int: out += std::to_string(e.intValue); break;
            case Type::Double: out += formatDouble(e.doubleValue); break;
            case Type::String: escapeInto(out, e.text.str(), false); break;
        }
        out += "\r\n";
    }
    return out;
}

Acad::ErrorStatus Kry_PropertiesList::readFromText(std::string_view bytes) {
    Kry_PropertiesList read;
    // Room at once for one entry per line that can hold one (3 bytes or
    // more; empty lines are skipped): growing by doubling would hold the old
    // and the new entries together, and rehash the index each time.
    size_t lines = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = std::min(bytes.find('\n', at), bytes.size());
        if (end - at >= 3) ++lines;
        at = end + 1;
    }
    read.mEntries.reserve(lines);
    read.reserveIndex(lines);
    size_t pos = 0;
    bool first = true;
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
        if (line.size() < 3 || line[1] != ' ') return Acad::eFilerError;
        char type = line[0];
        size_t at = 2;
        std::string key, value;
        if (!unescape(line, at, true, key)) return Acad::eFilerError;
        ++at;  // the "="
        std::string_view rest = line.substr(at);
        if (type == 'i') {
            int v = 0;
            if (!parseInt(rest, v)) return Acad::eFilerError;
            read.setProperty(Kry_String(key), v);
        } else if (type == 'd') {
            double v = 0;
            if (!parseDouble(rest, v)) return Acad::eFilerError;
            read.setProperty(Kry_String(key), v);
        } else if (type == 's') {
            if (!unescape(line, at, false, value)) return Acad::eFilerError;
            read.setProperty(Kry_String(key), Kry_String(value));
        } else {
            return Acad::eFilerError;
        }
    }
    if (first) return Acad::eFilerError;  // not even the first line
    *this = std::move(read);
    return Acad::eOk;
}

Acad::ErrorStatus Kry_PropertiesList::readFromFile(const Kry_String& path) {
    if (!files::isFile(path.str())) return Acad::eFileNotFound;
    std::string bytes;
    if (!files::readFile(path.str(), bytes)) return Acad::eFileAccessErr;
    return readFromText(bytes);
}

Acad::ErrorStatus Kry_PropertiesList::writeToFile(const Kry_String& path) const {
    return files::writeFile(path.str(), toText()) ? Acad::eOk : Acad::eFileAccessErr;
}

bool operator==(const Kry_PropertiesList& a, const Kry_PropertiesList& b) {
    if (a.mEntries.size() != b.mEntries.size()) return false;
    for (size_t i = 0; i < a.mEntries.size(); ++i) {
        const auto& x = a.mEntries[i];
        const auto& y = b.mEntries[i];
        if (x.key != y.key || x.type != y.type) return false;
        if (x.type == Kry_PropertiesList::Type::Int && x.intValue != y.intValue) return false;
        if (x.type == Kry_PropertiesList::Type::Double && bitsOf(x.doubleValue) != bitsOf(y.doubleValue))
            return false;
        if (x.type == Kry_PropertiesList::Type::String && x.text != y.text) return false;
    }
    return true;
}
