// The core library's text type and its free helpers for texts, lists and
// file names.
//
// Texts are bytes (the suite's files and names are Windows-1252); nothing here
// converts them. Letter case is folded for the ASCII letters only. Paths are
// system paths: "\\" separates their parts, "/" is accepted as well.
#pragma once

#include <string>
#include <string_view>

class Kry_StringArray;

class Kry_String {
public:
    Kry_String() = default;
    Kry_String(const char* text) : mText(text ? text : "") {}
    Kry_String(std::string text) : mText(std::move(text)) {}
    Kry_String(std::string_view text) : mText(text) {}
    // The number in decimal.
    explicit Kry_String(int number);
    // The number with `decimals` digits after the point (0 to 20; values
    // outside are clamped), rounded to nearest. With `stripZeros` trailing
    // zeros after the point are removed, and the point when nothing is left
    // after it: (2.50, 2, true) gives "2.5", (3.0, 2, true) "3". A result that
    // reads as zero never carries a sign. Infinities give "inf" and "-inf",
    // not-a-number "nan". The point is always ".", whatever the locale.
    Kry_String(double value, int decimals, bool stripZeros);

    const char* c_str() const { return mText.c_str(); }
    const std::string& str() const { return mText; }
    int length() const { return static_cast<int>(mText.size()); }
    bool isEmpty() const { return mText.empty(); }
    // The byte at `index`, '\0' outside the text.
    char at(int index) const;

    Kry_String& append(int number);
    Kry_String& append(const Kry_String& text);
    Kry_String& append(const char* text);
    Kry_String& append(char c);
    // Removes up to `count` bytes from `start`; the parts outside the text
    // are ignored, so any arguments are safe.
    Kry_String& removeAt(int start, int count);
    Kry_String& insertAt(int start, const Kry_String& text);

    bool equal(const Kry_String& other, bool caseSensitive) const;
    // Byte order (or ASCII case folded): <0, 0, >0.
    int compare(const Kry_String& other, bool caseSensitive = true) const;

    // Parts of the text; arguments outside the text are clamped.
    Kry_String left(int count) const;
    Kry_String right(int count) const;
    Kry_String mid(int start, int count = -1) const;
    // The first position at or after `start` of `text`, -1 when none.
    int find(const Kry_String& text, int start = 0, bool caseSensitive = true) const;
    int find(char c, int start = 0) const;
    int reverseFind(char c) const;
    bool contains(const Kry_String& text, bool caseSensitive = true) const;
    bool startsWith(const Kry_String& text, bool caseSensitive = true) const;
    bool endsWith(const Kry_String& text, bool caseSensitive = true) const;

    Kry_String toLower() const;
    Kry_String toUpper() const;
    // Blanks and tabs removed at both ends.
    Kry_String trimmed() const;
    // Replaces every occurrence of `from` (not empty) by `to`.
    Kry_String replaced(const Kry_String& from, const Kry_String& to) const;

    // The whole text (blanks around it allowed) as a number; false and the
    // target unchanged otherwise.
    bool toInt(int& value) const;
    bool toDouble(double& value) const;

    Kry_String& operator+=(const Kry_String& text) { return append(text); }
    Kry_String& operator+=(const char* text) { return append(text); }
    Kry_String& operator+=(char c) { return append(c); }

    friend Kry_String operator+(Kry_String a, const Kry_String& b) { return a.append(b); }
    friend Kry_String operator+(Kry_String a, const char* b) { return a.append(b); }
    friend Kry_String operator+(const char* a, const Kry_String& b) { return Kry_String(a).append(b); }
    friend bool operator==(const Kry_String& a, const Kry_String& b) { return a.mText == b.mText; }
    friend bool operator==(const Kry_String& a, const char* b) { return a.mText == (b ? b : ""); }
    friend bool operator!=(const Kry_String& a, const Kry_String& b) { return a.mText != b.mText; }
    friend bool operator!=(const Kry_String& a, const char* b) { return !(a == b); }
    friend bool operator<(const Kry_String& a, const Kry_String& b) { return a.mText < b.mText; }
    friend bool operator>(const Kry_String& a, const Kry_String& b) { return a.mText > b.mText; }

private:
    std::string mText;
};

// --- Joining and splitting ------------------------------------------------

// `text` followed by `number` in decimal.
Kry_String append(const Kry_String& text, int number);
// The five texts joined, nothing between them.
Kry_String appStrs(const Kry_String& t1, const Kry_String& t2, const Kry_String& t3 = "",
                   const Kry_String& t4 = "", const Kry_String& t5 = "");
// The texts as a list, ending at the last non-empty one: callers fill the
// unused places with empty texts, which are dropped at the end, while empty
// texts between others are kept. ("a", "", "b", "", "") gives a, "", b.
Kry_StringArray stringArr(const Kry_String& t1, const Kry_String& t2 = "", const Kry_String& t3 = "",
                          const Kry_String& t4 = "", const Kry_String& t5 = "");
// Splits at every `separator`, keeping empty parts: "a;;b;" gives a, "", b, "".
// A text without separator is one part, so the empty text gives one empty
// part; arrToStr of any non-empty list splits back into exactly that list.
Kry_StringArray strToArr(const Kry_String& text, char separator);
// The parts joined with `separator` between them ("" for an empty list).
Kry_String arrToStr(const Kry_StringArray& parts, char separator);

// `text` without the digits at its end: "Plate12" gives "Plate".
Kry_String stripNumbersAtEnd(const Kry_String& text);

// --- File names -------------------------------------------------------------
//
// The extension is what follows the last "." of the file name (the part after
// the last "\\" or "/"), when that dot is not the name's first byte: "a.b.c"
// has the extension "c", "C:\\my.dir\\file" and ".profile" have none, "file."
// has an empty one.

// The path with its extension replaced by `extension` (given with or without
// its dot); an empty extension removes it.
Kry_String changeExtension(const Kry_String& path, const Kry_String& extension);
// The path without its extension and without the dot before it.
Kry_String removeExtension(const Kry_String& path);
// The extension without its dot, "" when there is none.
Kry_String getExtension(const Kry_String& path);
// The folder part up to and including the last separator, "" when none.
Kry_String getPath(const Kry_String& path);
void getPath(const Kry_String& path, Kry_String& folder);
// The name part after the last separator, with its extension.
Kry_String getFileName(const Kry_String& path);
void getFileName(const Kry_String& path, Kry_String& name);
