/*
 * Implements a byte string with int positions, an array of such strings, and helpers that split,
 * join and take file paths apart. Positions and counts outside a string are mostly clamped, and
 * searches answer -1 when nothing is found. Comparisons without case fold ASCII letters only, and
 * number conversions do not depend on the locale. The path functions rest on nameStart and
 * extensionDot, so they agree on where a name and its extension begin. Array edits with a bad
 * index answer false, whereas operator[] reports the fault and then hands out a substitute string.
 */
#include "keldra/kry_string.h"

#include "keldra/kry_array.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Folds ASCII letters alone, so accented letters in the upper half of a code page still differ by
// case.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameByte(char a, char b, bool caseSensitive) {
    return caseSensitive ? a == b : lowerAscii(a) == lowerAscii(b);
}

// Both kinds count, so system paths, native paths and mixtures of the two are split alike.
bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Position of the first byte of the file name in `path`.
size_t nameStart(const std::string& path) {
    // Without a separator this ends at 0 and the whole path is the name; after a final separator
    // it is the path's size and the name is empty.
    size_t i = path.size();
    while (i > 0 && !isSeparator(path[i - 1])) --i;
    return i;
}

// Position of the extension's dot, npos when the name has none.
size_t extensionDot(const std::string& path) {
    size_t start = nameStart(path);
    size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder, and a dot that opens the name is part of it:
    // "a.b\\file" (dot 1, start 4) and "dir\\.cfg" (dot 4, start 4) both have no extension.
    if (dot == std::string::npos || dot <= start) return std::string::npos;
    return dot;
}

// Strips blanks and tabs only, not line ends. The result is a view into the caller's bytes and
// must not outlive them.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

// --- Kry_String -------------------------------------------------------------

Kry_String::Kry_String(int number) : mText(std::to_string(number)) {}

Kry_String::Kry_String(double value, int decimals, bool stripZeros) {
    // Not-a-number and the infinities get fixed spellings here, since decimals and zero stripping
    // make no sense for them.
    if (std::isnan(value)) {
        mText = "nan";
        return;
    }
    if (std::isinf(value)) {
        mText = value < 0 ? "-inf" : "inf";
        return;
    }
    // With at most 20 decimals the longest result is a sign, 309 digits, a point and 20 digits,
    // 331 bytes in all. It fits the buffer, which is why the conversion's error code is not looked
    // at.
    decimals = std::clamp(decimals, 0, 20);
    // The largest double has 309 digits before the point.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    mText.assign(buffer, result.ptr);
    // The point must be present, or 100 with no decimals would shrink to "1". With three decimals
    // "2.500" becomes "2.5", and "3.000" becomes "3." and then "3".
    if (stripZeros && mText.find('.') != std::string::npos) {
        while (mText.back() == '0') mText.pop_back();
        if (mText.back() == '.') mText.pop_back();
    }
    // Drops the sign of a value that rounded to zero: -0.001 with two decimals gives "-0.00",
    // which becomes "0.00".
    if (mText[0] == '-' && mText.find_first_not_of("-0.") == std::string::npos) mText.erase(0, 1);
}

char Kry_String::at(int index) const {
    // Outside the range the answer is a zero byte, which cannot be told from a zero byte stored in
    // the text.
    return index >= 0 && index < length() ? mText[static_cast<size_t>(index)] : '\0';
}

Kry_String& Kry_String::append(int number) {
    mText += std::to_string(number);
    return *this;
}

Kry_String& Kry_String::append(const Kry_String& text) {
    mText += text.mText;
    return *this;
}

Kry_String& Kry_String::append(const char* text) {
    // A null pointer appends nothing.
    if (text) mText += text;
    return *this;
}

Kry_String& Kry_String::append(char c) {
    mText += c;
    return *this;
}

Kry_String& Kry_String::removeAt(int start, int count) {
    // The range is cut to the text, not moved into it: removeAt(-1, 3) on "abcdef" covers
    // positions -1 to 1 and leaves "cdef". The sums use long long because start + count can exceed
    // an int.
    long long from = std::max(start, 0);
    long long to = static_cast<long long>(start) + std::max(count, 0);
    to = std::min<long long>(to, length());
    if (from < to) mText.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    return *this;
}

Kry_String& Kry_String::insertAt(int start, const Kry_String& text) {
    // A start before the text inserts at the front, one past its end appends.
    size_t at = static_cast<size_t>(std::clamp(start, 0, length()));
    mText.insert(at, text.mText);
    return *this;
}

bool Kry_String::equal(const Kry_String& other, bool caseSensitive) const {
    return compare(other, caseSensitive) == 0;
}

int Kry_String::compare(const Kry_String& other, bool caseSensitive) const {
    size_t n = std::min(mText.size(), other.mText.size());
    for (size_t i = 0; i < n; ++i) {
        char a = caseSensitive ? mText[i] : lowerAscii(mText[i]);
        char b = caseSensitive ? other.mText[i] : lowerAscii(other.mText[i]);
        // Compared as unsigned, so that bytes from 0x80 sort after ASCII even where char is
        // signed.
        if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
    }
    if (mText.size() == other.mText.size()) return 0;
    // With equal bytes so far, the shorter text sorts first: "ab" before "abc".
    return mText.size() < other.mText.size() ? -1 : 1;
}

// A negative count is raised to 0, because mid() reads a negative count as "up to the end".
Kry_String Kry_String::left(int count) const { return mid(0, std::max(count, 0)); }

Kry_String Kry_String::right(int count) const {
    int n = std::clamp(count, 0, length());
    return Kry_String(mText.substr(mText.size() - static_cast<size_t>(n)));
}

Kry_String Kry_String::mid(int start, int count) const {
    long long from = std::clamp(start, 0, length());
    // The end is counted from the start as given, not from the clamped one: mid(-2, 5) on "abcdef"
    // ends at 3 and gives "abc".
    long long to = count < 0 ? length() : std::min<long long>(static_cast<long long>(start) + count, length());
    if (to <= from) return Kry_String();
    return Kry_String(mText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

int Kry_String::find(const Kry_String& text, int start, bool caseSensitive) const {
    if (start < 0) start = 0;
    if (text.length() > length()) return -1;
    // The last position tried is the one where the text still just fits. An empty text therefore
    // matches at start itself, up to and including the end of the string.
    for (int i = start; i + text.length() <= length(); ++i) {
        bool hit = true;
        for (int k = 0; k < text.length() && hit; ++k)
            hit = sameByte(mText[static_cast<size_t>(i + k)], text.mText[static_cast<size_t>(k)], caseSensitive);
        if (hit) return i;
    }
    return -1;
}

int Kry_String::find(char c, int start) const {
    if (start < 0) start = 0;
    if (start >= length()) return -1;
    size_t at = mText.find(c, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int Kry_String::reverseFind(char c) const {
    size_t at = mText.rfind(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

bool Kry_String::contains(const Kry_String& text, bool caseSensitive) const {
    return find(text, 0, caseSensitive) >= 0;
}

bool Kry_String::startsWith(const Kry_String& text, bool caseSensitive) const {
    // The length test spares the copy made by left() when the text cannot fit; an empty text is a
    // prefix of any string.
    return text.length() <= length() && left(text.length()).equal(text, caseSensitive);
}

bool Kry_String::endsWith(const Kry_String& text, bool caseSensitive) const {
    return text.length() <= length() && right(text.length()).equal(text, caseSensitive);
}

Kry_String Kry_String::toLower() const {
    std::string out = mText;
    for (char& c : out) c = lowerAscii(c);
    return Kry_String(std::move(out));
}

Kry_String Kry_String::toUpper() const {
    std::string out = mText;
    for (char& c : out) c = upperAscii(c);
    return Kry_String(std::move(out));
}

Kry_String Kry_String::trimmed() const { return Kry_String(trimBlanks(mText)); }

Kry_String Kry_String::replaced(const Kry_String& from, const Kry_String& to) const {
    // An empty search text would match without moving i forward, and the loop below would never
    // end.
    if (from.isEmpty()) return *this;
    std::string out;
    size_t i = 0;
    for (;;) {
        size_t at = mText.find(from.mText, i);
        if (at == std::string::npos) break;
        out.append(mText, i, at - i);
        out += to.mText;
        // Goes on behind the match in the source, so inserted text is not searched again:
        // replacing "aa" by "a" in "aaa" gives "aa", and replacing "a" by "aa" ends too.
        i = at + from.mText.size();
    }
    out.append(mText, i, std::string::npos);
    return Kry_String(std::move(out));
}

bool Kry_String::toInt(int& value) const {
    std::string_view text = trimBlanks(mText);
    // from_chars accepts a minus sign but no plus, so a leading plus is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The number must fill the whole trimmed text: "12.0" stops at the point and fails, and
    // "2147483648" fails as out of range for a 32-bit int. On failure the caller's value is left
    // untouched.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool Kry_String::toDouble(double& value) const {
    std::string_view text = trimBlanks(mText);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double parsed = 0;
    // The decimal sign is the point in any locale, so "1e3" reads as 1000 while "1,5" stops at the
    // comma and is refused below.
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

// --- Joining and splitting ------------------------------------------------

Kry_String append(const Kry_String& text, int number) { return Kry_String(text).append(number); }

Kry_String appStrs(const Kry_String& t1, const Kry_String& t2, const Kry_String& t3, const Kry_String& t4,
                   const Kry_String& t5) {
    return t1 + t2 + t3 + t4 + t5;
}

Kry_StringArray stringArr(const Kry_String& t1, const Kry_String& t2, const Kry_String& t3,
                          const Kry_String& t4, const Kry_String& t5) {
    const Kry_String* all[] = {&t1, &t2, &t3, &t4, &t5};
    // Empty texts are dropped from the end only, so "a", "", "c", "", "" gives three elements, the
    // empty one in the middle included.
    int count = 5;
    while (count > 0 && all[count - 1]->isEmpty()) --count;
    Kry_StringArray out;
    for (int i = 0; i < count; ++i) out.append(*all[i]);
    return out;
}

Kry_StringArray strToArr(const Kry_String& text, char separator) {
    Kry_StringArray parts;
    const std::string& s = text.str();
    size_t start = 0;
    for (;;) {
        size_t at = s.find(separator, start);
        if (at == std::string::npos) {
            // The rest after the last separator is added even when empty, so n separators give n +
            // 1 parts: "a;;b" at ";" gives "a", "", "b", and an empty text gives one empty part.
            parts.append(Kry_String(s.substr(start)));
            return parts;
        }
        parts.append(Kry_String(s.substr(start, at - start)));
        start = at + 1;
    }
}

// Undoes strToArr for the same separator. An empty array and an array of one empty text both give
// "", so the way back from an empty array yields one element.
Kry_String arrToStr(const Kry_StringArray& parts, char separator) {
    std::string out;
    for (int i = 0; i < parts.length(); ++i) {
        if (i > 0) out += separator;
        out += parts[i].str();
    }
    return Kry_String(std::move(out));
}

// "Wall12" gives "Wall", and a text of digits alone gives an empty one.
Kry_String stripNumbersAtEnd(const Kry_String& text) {
    std::string s = text.str();
    while (!s.empty() && s.back() >= '0' && s.back() <= '9') s.pop_back();
    return Kry_String(std::move(s));
}

// --- File names -------------------------------------------------------------

Kry_String changeExtension(const Kry_String& path, const Kry_String& extension) {
    std::string ext = extension.str();
    // The extension may come with or without its dot; "txt" and ".txt" give the same path. An
    // empty one just removes the old extension.
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    Kry_String base = removeExtension(path);
    if (ext.empty()) return base;
    return base + "." + Kry_String(ext);
}

Kry_String removeExtension(const Kry_String& path) {
    // Only the last extension goes: "a.b.c" becomes "a.b".
    size_t dot = extensionDot(path.str());
    return dot == std::string::npos ? path : Kry_String(path.str().substr(0, dot));
}

Kry_String getExtension(const Kry_String& path) {
    size_t dot = extensionDot(path.str());
    // A name that ends in a dot also gives "", the same answer as a name without an extension.
    return dot == std::string::npos ? Kry_String() : Kry_String(path.str().substr(dot + 1));
}

// Keeps the final separator, so a file name can be appended directly, and getPath followed by
// getFileName gives the whole path again.
Kry_String getPath(const Kry_String& path) { return Kry_String(path.str().substr(0, nameStart(path.str()))); }

void getPath(const Kry_String& path, Kry_String& folder) { folder = getPath(path); }

Kry_String getFileName(const Kry_String& path) { return Kry_String(path.str().substr(nameStart(path.str()))); }

void getFileName(const Kry_String& path, Kry_String& name) { name = getFileName(path); }

// --- Kry_StringArray --------------------------------------------------------

Kry_String& Kry_StringArray::operator[](int index) {
    if (isValid(index)) return mItems[static_cast<size_t>(index)];
    cad::elementIndexFault(index, length());
    static Kry_String lost;
    // The substitute is shared between calls and emptied each time, so that text written through
    // an earlier bad index does not show up here.
    lost = Kry_String();
    return lost;
}

const Kry_String& Kry_StringArray::operator[](int index) const {
    if (isValid(index)) return mItems[static_cast<size_t>(index)];
    cad::elementIndexFault(index, length());
    static const Kry_String none;
    return none;
}

int Kry_StringArray::append(const Kry_String& text) {
    mItems.push_back(text);
    return length() - 1;
}

void Kry_StringArray::append(const Kry_StringArray& texts) {
    mItems.insert(mItems.end(), texts.mItems.begin(), texts.mItems.end());
}

bool Kry_StringArray::insertAt(int index, const Kry_String& text) {
    // An index equal to the length is allowed and appends.
    if (index < 0 || index > length()) return false;
    mItems.insert(mItems.begin() + index, text);
    return true;
}

bool Kry_StringArray::removeAt(int index) {
    if (!isValid(index)) return false;
    mItems.erase(mItems.begin() + index);
    return true;
}

bool Kry_StringArray::setAt(int index, const Kry_String& text) {
    if (!isValid(index)) return false;
    mItems[static_cast<size_t>(index)] = text;
    return true;
}

// Growing adds empty texts, shrinking drops the last ones, and a negative length empties the
// array.
void Kry_StringArray::setLogicalLength(int n) { mItems.resize(static_cast<size_t>(std::max(n, 0))); }

bool Kry_StringArray::contains(const Kry_String& text, bool caseSensitive) const {
    int index = -1;
    return find(text, index, caseSensitive);
}

bool Kry_StringArray::find(const Kry_String& text, int& index, bool caseSensitive, int start) const {
    // A negative start searches from the beginning. When nothing matches, index keeps the caller's
    // value.
    for (int i = std::max(start, 0); i < length(); ++i)
        if (mItems[static_cast<size_t>(i)].equal(text, caseSensitive)) {
            index = i;
            return true;
        }
    return false;
}

int Kry_StringArray::indexOf(const Kry_String& text, bool caseSensitive) const {
    int index = -1;
    return find(text, index, caseSensitive) ? index : -1;
}

int removeAll(Kry_StringArray& texts, const Kry_String& text, bool caseSensitive) {
    int removed = 0;
    // Runs backwards because a removal shifts the elements behind it. Going forwards through "a",
    // "a", "b", removing the first would move the second to position 0 and the loop would skip it.
    for (int i = texts.length() - 1; i >= 0; --i)
        if (texts[i].equal(text, caseSensitive)) {
            texts.removeAt(i);
            ++removed;
        }
    return removed;
}
