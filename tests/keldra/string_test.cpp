/*
 * Checks the string class, its conversions from and to numbers, the splitting and joining of lists
 * and the helpers that take file names apart. Most tests run a table of inputs and expected
 * results through one loop, and many print the input when a comparison fails, so a new edge case
 * is usually one more row. Nothing here touches files or shared state, and the tests can run in
 * any order.
 */
#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Numbers as text: value, decimals, strip flag and the text expected.
TEST(KryString, NumbersBecomeText) {
    EXPECT_STREQ(Kry_String(0).c_str(), "0");
    EXPECT_STREQ(Kry_String(-1234).c_str(), "-1234");
    // The smallest int has no positive counterpart, so a conversion that first flips the sign
    // would overflow.
    EXPECT_STREQ(Kry_String(std::numeric_limits<int>::min()).c_str(), "-2147483648");
    struct { double value; int decimals; bool strip; const char* text; } cases[] = {
        {2.5, 2, false, "2.50"},
        {2.5, 2, true, "2.5"},           // trailing zero stripped
        {3.0, 2, true, "3"},             // point goes when nothing follows
        {3.0, 0, false, "3"},
        {100.0, 2, true, "100"},         // zeros before the point stay
        {2.675, 2, false, "2.67"},       // the double below 2.675 rounds down
        {0.125, 2, false, "0.12"},       // exact half: to even, as printf does
        {-0.001, 2, false, "0.00"},      // zero never carries a sign
        {-0.0, 1, true, "0"},
        {-1.5, 1, true, "-1.5"},
        {1.0 / 3, 25, false, "0.33333333333333331483"},  // decimals clamped to 20
        {7.25, -3, false, "7"},          // negative decimals count as 0
        {1e300, 0, false, nullptr},      // long, checked below
        {std::numeric_limits<double>::infinity(), 2, true, "inf"},
        {-std::numeric_limits<double>::infinity(), 2, true, "-inf"},
        {std::nan(""), 2, true, "nan"},
    };
    for (const auto& c : cases) {
        Kry_String text(c.value, c.decimals, c.strip);
        if (c.text) {
            EXPECT_STREQ(text.c_str(), c.text) << c.value << " " << c.decimals << " " << c.strip;
        }
    }
    // The number is 1 or more times ten to the 300th as a double, which prints as 301 digits
    // without a point; a short fixed buffer would cut it.
    EXPECT_EQ(Kry_String(1e300, 0, false).length(), 301);
}

TEST(KryString, AppendRemoveAndCompare) {
    Kry_String s("Plate");
    // Each append changes s itself and returns it, which lets the calls be chained.
    s.append(12).append("-").append(Kry_String("x"));
    EXPECT_EQ(s, "Plate12-x");
    // The free function takes the text and a number and returns the joined text. Zero is written
    // as a digit and not treated as nothing.
    EXPECT_EQ(append(Kry_String("type"), 0), "type0");
    EXPECT_EQ(appStrs("a", "b", "c", "d", "e"), "abcde");
    EXPECT_EQ(appStrs("a", "", "c"), "ac");

    // removeAt(start, count): the parts outside the text are ignored.
    struct { int start, count; const char* left; } cases[] = {
        {0, 2, "cdef"}, {4, 10, "abcd"}, {-2, 3, "bcdef"}, {6, 1, "abcdef"},
        {10, 1, "abcdef"}, {2, -1, "abcdef"}, {0, 100, ""}, {2147483600, 2147483600, "abcdef"},
    };
    // The range is cut to the text before anything goes. Start -2 with count 3 covers the places
    // -2, -1 and 0, so just the "a" is removed. In the last row start plus count is beyond int,
    // and the sum must not wrap round into a valid range.
    for (const auto& c : cases) {
        Kry_String t("abcdef");
        t.removeAt(c.start, c.count);
        EXPECT_EQ(t, c.left) << c.start << "," << c.count;
    }

    EXPECT_TRUE(Kry_String("Length").equal("LENGTH", false));
    EXPECT_FALSE(Kry_String("Length").equal("LENGTH", true));
    EXPECT_FALSE(Kry_String("Lengt").equal("Length", false));
    // In Latin-1 these two bytes are the small and capital form of one letter, yet they count as
    // different.
    EXPECT_FALSE(Kry_String("\xE9").equal("\xC9", false));  // only ASCII letters fold
    EXPECT_LT(Kry_String("a").compare("b"), 0);
    // When one text is the beginning of the other, the shorter one sorts first.
    EXPECT_LT(Kry_String("ab").compare("abc"), 0);
    // As a signed char 0xBF would be -65 and sort before "a", which is 97.
    EXPECT_GT(Kry_String("\xBF").compare("a"), 0);         // bytes are unsigned
    EXPECT_EQ(Kry_String("ABC").compare("abc", false), 0);
}

TEST(KryString, PartsSearchAndNumbers) {
    Kry_String s("IPE 200");
    EXPECT_EQ(s.left(3), "IPE");
    EXPECT_EQ(s.right(3), "200");
    EXPECT_EQ(s.mid(4), "200");
    // A negative start uses up part of the count: the places -3 to 1 are asked for, and 0 and 1
    // hold "IP".
    EXPECT_EQ(s.mid(-3, 5), "IP");
    EXPECT_EQ(s.mid(5, 100), "00");
    EXPECT_EQ(s.left(-1), "");
    EXPECT_EQ(s.right(100), "IPE 200");
    // The arguments after the text are the place to start from and whether case matters. "E 2"
    // begins at place 2; the next line looks with case and finds nothing.
    EXPECT_EQ(s.find("e 2", 0, false), 2);
    EXPECT_EQ(s.find("e 2"), -1);
    EXPECT_EQ(s.find('0', 6), 6);
    EXPECT_EQ(s.find('0', 99), -1);
    // Reading past the end gives a NUL character, so callers can look ahead without asking for the
    // length first.
    EXPECT_EQ(s.at(99), '\0');
    EXPECT_EQ(Kry_String("a.b.c").reverseFind('.'), 3);
    // The text put in isn't searched again; otherwise each ";;" would be replaced without end.
    EXPECT_EQ(Kry_String("x;y;z").replaced(";", ";;"), "x;;y;;z");
    EXPECT_EQ(Kry_String("  a b\t").trimmed(), "a b");

    // No row converts to 7, so a 7 left in the variable shows that a refused conversion didn't
    // write to it.
    int i = 7;
    double d = 7;
    struct { const char* text; bool isInt; int intValue; bool isDouble; double doubleValue; } cases[] = {
        {"42", true, 42, true, 42},
        {" -3 ", true, -3, true, -3},
        {"+5", true, 5, true, 5},
        {"2.5", false, 0, true, 2.5},
        {"1e3", false, 0, true, 1000},
        {"12abc", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"99999999999", false, 0, true, 99999999999.0},  // beyond int
    };
    for (const auto& c : cases) {
        // Set again for each row, as an accepted row before it has overwritten both.
        i = 7;
        d = 7;
        EXPECT_EQ(Kry_String(c.text).toInt(i), c.isInt) << c.text;
        EXPECT_EQ(i, c.isInt ? c.intValue : 7) << c.text;
        EXPECT_EQ(Kry_String(c.text).toDouble(d), c.isDouble) << c.text;
        EXPECT_EQ(d, c.isDouble ? c.doubleValue : 7) << c.text;
    }
}

// strToArr keeps every empty part, so that joined lists split back as written.
TEST(KryString, SplitKeepsEmptyPartsAndJoinsBack) {
    struct { const char* text; std::vector<const char*> parts; } cases[] = {
        {"G;a;b;c", {"G", "a", "b", "c"}},
        {"A;;;;F", {"A", "", "", "", "F"}},
        {";", {"", ""}},
        {"a;", {"a", ""}},
        {";a", {"", "a"}},
        {"x", {"x"}},
        {"", {""}},            // the empty text is one empty part
    };
    for (const auto& c : cases) {
        // The length is asserted before the loop because the parts are then used as indexes into
        // the expected list, and a longer result would read past its end.
        Kry_StringArray parts = strToArr(c.text, ';');
        ASSERT_EQ(parts.length(), static_cast<int>(c.parts.size())) << c.text;
        for (int k = 0; k < parts.length(); ++k) EXPECT_EQ(parts[k], c.parts[static_cast<size_t>(k)]) << c.text;
        EXPECT_EQ(arrToStr(parts, ';'), c.text);
    }
    // The literal is split before the "b" because b is a hexadecimal digit and would be read as
    // part of the escape.
    Kry_StringArray bf = strToArr("a\xBF\xBF" "b", '\xBF');
    EXPECT_EQ(bf, (Kry_StringArray{"a", "", "b"}));
}

// Empty texts are dropped from the end up to the last one that isn't empty; those in between keep
// their place. An empty last argument can't be told from one that was left out, so five empty
// texts give an empty array.
TEST(KryString, StringArrDropsOnlyTheUnusedPlaces) {
    EXPECT_EQ(stringArr("a", "b", "c", "", ""), (Kry_StringArray{"a", "b", "c"}));
    EXPECT_EQ(stringArr("a", "", "b", "", ""), (Kry_StringArray{"a", "", "b"}));
    EXPECT_EQ(stringArr("a", "b", "c", "d", "e"), (Kry_StringArray{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(stringArr("", "", "", "", ""), Kry_StringArray{});
    EXPECT_EQ(stringArr("x"), Kry_StringArray{"x"});
}

// Just the run of digits at the very end goes: "a1b2" keeps its 1, and in "x 3" the blank ends the
// run and stays.
TEST(KryString, StripNumbersAtEnd) {
    struct { const char* text; const char* stripped; } cases[] = {
        {"Plate12", "Plate"}, {"Plate", "Plate"}, {"12", ""}, {"a1b2", "a1b"}, {"", ""}, {"x 3", "x "},
    };
    for (const auto& c : cases) EXPECT_EQ(stripNumbersAtEnd(c.text), c.stripped) << c.text;
}

// File names: path, extension, without extension, folder part, name part,
// and the path with its extension changed to "bmp".
TEST(KryString, FileNameParts) {
    // A dot starts an extension when it stands in the name part and isn't the first character
    // there. So "my.dir" gives none and ".profile" is all name. A dot at the very end gives an
    // empty extension but is still removed, which is why "file." becomes "file.bmp" and not
    // "file..bmp".
    struct { const char* path; const char* ext; const char* noExt; const char* folder; const char* name;
             const char* bmp; } cases[] = {
        {"C:\\lib\\a.txt", "txt", "C:\\lib\\a", "C:\\lib\\", "a.txt", "C:\\lib\\a.bmp"},
        {"C:\\lib\\a.b.c", "c", "C:\\lib\\a.b", "C:\\lib\\", "a.b.c", "C:\\lib\\a.b.bmp"},   // several dots
        {"C:\\my.dir\\file", "", "C:\\my.dir\\file", "C:\\my.dir\\", "file", "C:\\my.dir\\file.bmp"},  // dotted folder
        {"C:\\lib\\.profile", "", "C:\\lib\\.profile", "C:\\lib\\", ".profile", "C:\\lib\\.profile.bmp"},
        {"C:\\lib\\file.", "", "C:\\lib\\file", "C:\\lib\\", "file.", "C:\\lib\\file.bmp"},
        {"C:/lib/x.TXT", "TXT", "C:/lib/x", "C:/lib/", "x.TXT", "C:/lib/x.bmp"},             // "/" too
        {"name.txt", "txt", "name", "", "name.txt", "name.bmp"},
        {"C:\\lib\\", "", "C:\\lib\\", "C:\\lib\\", "", "C:\\lib\\.bmp"},
        {"", "", "", "", "", ".bmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getExtension(c.path), c.ext) << c.path;
        EXPECT_EQ(removeExtension(c.path), c.noExt) << c.path;
        EXPECT_EQ(getPath(c.path), c.folder) << c.path;
        EXPECT_EQ(getFileName(c.path), c.name) << c.path;
        EXPECT_EQ(changeExtension(c.path, "bmp"), c.bmp) << c.path;
        // The new extension may be given with or without its dot; the result has one dot either
        // way.
        EXPECT_EQ(changeExtension(c.path, ".bmp"), c.bmp) << c.path;
    }
    // An empty extension takes the dot away too, and no lone dot is left at the end.
    EXPECT_EQ(changeExtension("C:\\a.txt", ""), "C:\\a");
    // These forms write into a text of the caller, and "old" must be fully replaced.
    Kry_String name = "old", folder = "old";
    getFileName("C:\\x\\Stock2.shp", name);
    getPath("C:\\x\\Stock2.shp", folder);
    EXPECT_EQ(name, "Stock2.shp");
    EXPECT_EQ(folder, "C:\\x\\");
}

}  // namespace
