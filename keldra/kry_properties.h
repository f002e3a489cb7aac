// Key/value lists of int, double and text values, and their file.
#pragma once

#include "keldra/kry_string.h"
#include "platform/cad/acad_status.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Values by text key (compared with case), kept in the order in which the
// keys were first set; setting a key again replaces its value in place.
//
// Every operation that can fail answers an Acad::ErrorStatus, and Acad::eOk
// is 0: test `== Acad::eOk`, never the status as a bool.
//
// File syntax (bytes; the suite's files are Windows-1252):
//
//   KRYPROPS 1                first line, exactly
//   i nrOfControls=3          one line per value: type letter, blank, key,
//   d topLeftX0=0.25          "=", value; i = int, d = double, s = text
//   s contents0=Length
//
// Lines end in "\n" or "\r\n" (written as "\r\n"); empty lines are skipped.
// The value is everything after the first unescaped "=" up to the line end,
// blanks included. In keys and values "\\" is written "\\\\", a line feed
// "\\n", a carriage return "\\r", other control bytes (below 0x20 except tab,
// and 0x7F) "\\xHH"; in keys "=" is written "\\=". Bytes from 0x80 stand as
// they are. Doubles are written in their shortest form that reads back to
// the same bits ("0.1", "-0", "5e-324", "inf", "-inf"); the usual not-a-number
// is "nan", any other one "nan:" and its 16 hex digits of bits. A key that
// occurs twice takes the last value. Anything else is a damaged file.
class Kry_PropertiesList {
public:
    enum class Type { Int, Double, String };

    void setProperty(const Kry_String& key, int value);
    void setProperty(const Kry_String& key, double value);
    void setProperty(const Kry_String& key, const Kry_String& value);
    void setProperty(const Kry_String& key, const char* value) { setProperty(key, Kry_String(value)); }

    // eKeyNotFound for a missing key and eWrongObjectType for a value that
    // does not convert; either way `value` is left as it was. Conversions: a
    // text whose whole content is a number reads as that number, an int reads
    // as a double, a double with an integral value in range reads as an int,
    // and every value reads as text (numbers in the file's form).
    Acad::ErrorStatus getProperty(const Kry_String& key, int& value) const;
    Acad::ErrorStatus getProperty(const Kry_String& key, double& value) const;
    Acad::ErrorStatus getProperty(const Kry_String& key, Kry_String& value) const;

    // The value at `index` in order, converted as getProperty converts it;
    // eKeyNotFound outside the range. Reading a whole list in order this way
    // touches its entries one after the other, with no look-up.
    Acad::ErrorStatus getPropertyAt(int index, int& value) const;
    Acad::ErrorStatus getPropertyAt(int index, double& value) const;
    Acad::ErrorStatus getPropertyAt(int index, Kry_String& value) const;

    bool hasProperty(const Kry_String& key) const;
    bool removeProperty(const Kry_String& key);
    void clear();
    int length() const { return static_cast<int>(mEntries.size()); }
    // The key and type at `index` in order; "" and String outside the range.
    Kry_String keyAt(int index) const;
    Type typeAt(int index) const;

    // eOk; eFileNotFound when there is no such file; eFileAccessErr when it
    // cannot be read or written; eFilerError for a damaged file. A failed read
    // leaves the list as it was; a successful one replaces its content.
    Acad::ErrorStatus readFromFile(const Kry_String& path);
    Acad::ErrorStatus writeToFile(const Kry_String& path) const;

    // The same syntax without a file.
    Acad::ErrorStatus readFromText(std::string_view bytes);
    std::string toText() const;

    friend bool operator==(const Kry_PropertiesList& a, const Kry_PropertiesList& b);

private:
    // Keys and texts live in one pool: a key as its length (7 bits a byte,
    // high bit set on all but the last) and its bytes, a text as its bytes.
    // An entry is 16 bytes, so that a list holds about as much as its file.
    struct Entry {
        uint32_t keyAt = 0;     // of the key in the pool
        uint32_t hashType = 0;  // high 30 bits: the key's hash; low 2: the Type
        uint64_t value = 0;     // an int, a double's bits, or a text's place and length
        Type type() const { return static_cast<Type>(hashType & 3u); }
    };
    static_assert(sizeof(Entry) == 16);

    static uint32_t hashOf(std::string_view key);
    std::string_view keyOf(const Entry& e) const;
    std::string_view textOf(const Entry& e) const;
    int intOf(const Entry& e) const { return static_cast<int>(static_cast<int32_t>(e.value)); }
    double doubleOf(const Entry& e) const;
    // Appends bytes to the pool and answers where they start.
    uint32_t append(std::string_view bytes, std::string_view more = {});
    void setText(Entry& e, std::string_view text);
    void dropText(Entry& e);
    // Writes the pool anew when most of it is no longer used.
    void compactIfWasteful();
    // Room in the index for `entries` entries (never shrinks).
    void reserveIndex(size_t entries);
    const Entry* find(std::string_view key, uint32_t hash) const;
    Entry& slot(std::string_view key, Type type);
    const Entry* lookUp(const Kry_String& key) const;
    const Entry* at(int index) const;
    Acad::ErrorStatus valueOf(const Entry* entry, int& value) const;
    Acad::ErrorStatus valueOf(const Entry* entry, double& value) const;
    Acad::ErrorStatus valueOf(const Entry* entry, Kry_String& value) const;

    std::vector<Entry> mEntries;
    std::vector<uint32_t> mIndex;  // by hash: a tag of the hash and the entry number + 1
    std::string mPool;
    size_t mUnused = 0;  // bytes of the pool no entry refers to
};
