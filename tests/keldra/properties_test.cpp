#include "keldra/kry_properties.h"

#include "temp_drive.h"

#include <gtest/gtest.h>

#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

uint64_t bits(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

double fromBits(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

using PropertiesFile = TempDrive;

// Awkward texts, each used both as a key and as a value, that must come back
// byte for byte through a file.
TEST_F(PropertiesFile, AwkwardTextsRoundTripAsKeysAndValues) {
    const std::string texts[] = {
        "",                          // empty
        "a=b=c",                     // "=" inside
        "line1\nline2",              // line feed
        "cr\r",                      // carriage return at the end (not a line end)
        "\r\n",                      // a whole CRLF
        "  blanks around  ",         // leading and trailing blanks
        "\ttab\t",
        "back\\slash\\n",            // a backslash followed by n is not a line feed
        "\\",                        // a lone backslash
        "caf\xE9 \xBF\xFF",          // Windows-1252 bytes
        std::string("nul\0byte", 8), // control bytes
        "\x01\x1F\x7F",
        "s x=1",                     // looks like a line of the file
        "KRYPROPS 1",
    };
    Kry_PropertiesList list;
    int i = 0;
    for (const std::string& t : texts) {
        list.setProperty(Kry_String(t), Kry_String(t));
        list.setProperty(Kry_String("value") + Kry_String(i++), Kry_String(t));
    }
    ASSERT_EQ(list.writeToFile("C:\\awkward.txt"), Acad::eOk);
    Kry_PropertiesList back;
    ASSERT_EQ(back.readFromFile("C:\\awkward.txt"), Acad::eOk);
    EXPECT_TRUE(back == list);
    i = 0;
    for (const std::string& t : texts) {
        Kry_String value = "unset";
        ASSERT_EQ(back.getProperty(Kry_String(t), value), Acad::eOk) << t;
        EXPECT_EQ(value.str(), t);
        ASSERT_EQ(back.getProperty(Kry_String("value") + Kry_String(i++), value), Acad::eOk) << t;
        EXPECT_EQ(value.str(), t);
    }
    // One line per value: no text broke the line structure.
    std::string file = slurp("awkward.txt");
    size_t lines = 0;
    for (char c : file) lines += c == '\n';
    EXPECT_EQ(lines, 1 + 2 * std::size(texts));
}

// Doubles that must read back bit for bit.
TEST_F(PropertiesFile, DoublesRoundTripBitForBit) {
    const double values[] = {
        0.0, -0.0, 0.1, 1.0 / 3, -2.5, 1e308, -1e-308,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),         // smallest subnormal
        fromBits(0x000FFFFFFFFFFFFFull),                   // largest subnormal
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        fromBits(0xFFF8000000000001ull),                   // negative NaN with payload
        fromBits(0x7FF0000000000001ull),                   // signalling NaN
    };
    Kry_PropertiesList list;
    int i = 0;
    for (double v : values) list.setProperty(Kry_String("d") + Kry_String(i++), v);
    ASSERT_EQ(list.writeToFile("C:\\doubles.txt"), Acad::eOk);
    Kry_PropertiesList back;
    ASSERT_EQ(back.readFromFile("C:\\doubles.txt"), Acad::eOk);
    i = 0;
    for (double v : values) {
        double read = 12345;
        ASSERT_EQ(back.getProperty(Kry_String("d") + Kry_String(i++), read), Acad::eOk);
        EXPECT_EQ(bits(read), bits(v)) << "value #" << i - 1;
    }
    EXPECT_NE(slurp("doubles.txt").find("d d1=-0\r\n"), std::string::npos);
}

TEST_F(PropertiesFile, KeyOrderAsSetTypesAndReplacement) {
    Kry_PropertiesList list;
    list.setProperty("nrOfControls", 2);
    list.setProperty("type0", 3);
    list.setProperty("topLeftX0", 0.25);
    list.setProperty("contents0", "Length");
    list.setProperty("nrOfControls", 1);  // replaced in place
    ASSERT_EQ(list.writeToFile("C:\\t.txt"), Acad::eOk);
    EXPECT_EQ(slurp("t.txt"),
              "KRYPROPS 1\r\ni nrOfControls=1\r\ni type0=3\r\nd topLeftX0=0.25\r\ns contents0=Length\r\n");
    Kry_PropertiesList back;
    ASSERT_EQ(back.readFromFile("C:\\t.txt"), Acad::eOk);
    ASSERT_EQ(back.length(), 4);
    EXPECT_EQ(back.keyAt(0), "nrOfControls");
    EXPECT_EQ(back.keyAt(3), "contents0");
    EXPECT_EQ(back.typeAt(2), Kry_PropertiesList::Type::Double);
    EXPECT_EQ(back.keyAt(4), "");
}

// getProperty by type: what each stored value gives when asked as int,
// double and text; a refused conversion leaves the target alone.
TEST(PropertiesList, GetPropertyConvertsOrLeavesTheTarget) {
    Kry_PropertiesList list;
    list.setProperty("int", 7);
    list.setProperty("double", 2.5);
    list.setProperty("whole", 4.0);
    list.setProperty("huge", 1e20);
    list.setProperty("text", "abc");
    list.setProperty("number", " 12 ");
    struct { const char* key; Acad::ErrorStatus asInt; int i; Acad::ErrorStatus asDouble; double d;
             const char* s; } cases[] = {
        {"int", Acad::eOk, 7, Acad::eOk, 7, "7"},
        {"double", Acad::eWrongObjectType, -1, Acad::eOk, 2.5, "2.5"},
        {"whole", Acad::eOk, 4, Acad::eOk, 4, "4"},
        {"huge", Acad::eWrongObjectType, -1, Acad::eOk, 1e20, "1e+20"},
        {"text", Acad::eWrongObjectType, -1, Acad::eWrongObjectType, -1, "abc"},
        {"number", Acad::eOk, 12, Acad::eOk, 12, " 12 "},
        {"missing", Acad::eKeyNotFound, -1, Acad::eKeyNotFound, -1, "unchanged"},
    };
    for (const auto& c : cases) {
        // The same by position: the entry's place in order, or past the end.
        int at = -1;
        for (int k = 0; k < list.length(); ++k)
            if (list.keyAt(k) == c.key) at = k;
        if (at < 0) at = list.length();
        int ai = -1;
        double ad = -1;
        Kry_String as = "unchanged";
        EXPECT_EQ(list.getPropertyAt(at, ai), c.asInt) << c.key;
        EXPECT_EQ(ai, c.i) << c.key;
        EXPECT_EQ(list.getPropertyAt(at, ad), c.asDouble) << c.key;
        EXPECT_EQ(ad, c.d) << c.key;
        EXPECT_EQ(list.getPropertyAt(at, as) == Acad::eOk, std::string(c.key) != "missing");
        EXPECT_EQ(as, c.s) << c.key;

        int i = -1;
        double d = -1;
        Kry_String s = "unchanged";
        EXPECT_EQ(list.getProperty(c.key, i), c.asInt) << c.key;
        EXPECT_EQ(i, c.i) << c.key;
        EXPECT_EQ(list.getProperty(c.key, d), c.asDouble) << c.key;
        EXPECT_EQ(d, c.d) << c.key;
        EXPECT_EQ(list.getProperty(c.key, s) == Acad::eOk, std::string(c.key) != "missing");
        EXPECT_EQ(s, c.s) << c.key;
    }
    EXPECT_TRUE(list.hasProperty("int"));
    EXPECT_FALSE(list.hasProperty("INT"));  // keys keep their case
    EXPECT_TRUE(list.removeProperty("int"));
    EXPECT_FALSE(list.removeProperty("int"));
    EXPECT_EQ(list.keyAt(0), "double");
    int i = 0;
    EXPECT_EQ(list.getProperty("whole", i), Acad::eOk);  // index rebuilt after removal
}

// Many keys, some of them alike: each is found with its own value after the
// index has grown many times, replacing keeps the place, and removing one
// keeps every other findable.
TEST(PropertiesList, ManyKeysAreFoundReplacedAndRemoved) {
    Kry_PropertiesList list;
    const int n = 20000;
    for (int i = 0; i < n; ++i) list.setProperty(append("k", i), i);
    for (int i = 0; i < n; i += 2) list.setProperty(append("k", i), -i);  // replaced in place
    ASSERT_EQ(list.length(), n);
    for (int i = 0; i < n; ++i) {
        int v = 0;
        ASSERT_EQ(list.getProperty(append("k", i), v), Acad::eOk) << i;
        EXPECT_EQ(v, i % 2 ? i : -i);
        EXPECT_EQ(list.keyAt(i), append("k", i));
    }
    EXPECT_FALSE(list.hasProperty(append("k", n)));
    EXPECT_FALSE(list.hasProperty("k"));
    EXPECT_TRUE(list.removeProperty("k7"));
    EXPECT_FALSE(list.hasProperty("k7"));
    EXPECT_EQ(list.length(), n - 1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(list.hasProperty(append("k", i)), i != 7) << i;
    list.setProperty("k7", 70);
    EXPECT_EQ(list.keyAt(n - 1), "k7");
    list.clear();
    EXPECT_FALSE(list.hasProperty("k1"));
    list.setProperty("k1", 1);
    EXPECT_TRUE(list.hasProperty("k1"));
}

// Texts that grow, shrink and change type many times over, with keys of
// every length class, keep their values while the store is rewritten.
TEST(PropertiesList, RewrittenTextsAndLongKeysKeepTheirValues) {
    Kry_PropertiesList list;
    const std::vector<std::string> keys = {"", "k", std::string(127, 'a'), std::string(128, 'b'),
                                           std::string(16384, 'c'), "tail"};
    for (int round = 0; round < 300; ++round) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const Kry_String key(keys[k]);
            switch ((round + k) % 4) {
                case 0: list.setProperty(key, std::string(static_cast<size_t>(round * 7 % 500), 'x') + "#"); break;
                case 1: list.setProperty(key, static_cast<int>(round) - 150); break;
                case 2: list.setProperty(key, round / 8.0); break;
                default: list.setProperty(key, Kry_String("")); break;
            }
        }
        if (round % 50 == 10) {
            ASSERT_TRUE(list.removeProperty("tail"));
        }
    }
    ASSERT_EQ(list.length(), static_cast<int>(keys.size()));
    const int last = 299;
    for (size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(k);
        const Kry_String key(keys[k]);
        Kry_String text;
        ASSERT_EQ(list.getProperty(key, text), Acad::eOk);
        int i = 0;
        double d = 0;
        switch ((last + k) % 4) {
            case 0: {
                EXPECT_EQ(text, std::string(static_cast<size_t>(last * 7 % 500), 'x') + "#");
                break;
            }
            case 1: {
                ASSERT_EQ(list.getProperty(key, i), Acad::eOk);
                EXPECT_EQ(i, last - 150);
                break;
            }
            case 2: {
                ASSERT_EQ(list.getProperty(key, d), Acad::eOk);
                EXPECT_EQ(d, last / 8.0);
                break;
            }
            default: {
                EXPECT_EQ(text, "");
                break;
            }
        }
    }
    // "tail" came back after its last removal and sits at the end.
    EXPECT_EQ(list.keyAt(list.length() - 1), "tail");
    Kry_PropertiesList back;
    ASSERT_EQ(back.readFromText(list.toText()), Acad::eOk);
    EXPECT_TRUE(back == list);
}

TEST_F(PropertiesFile, CrlfAndLfFilesAndEmptyLinesRead) {
    put("crlf.txt", "KRYPROPS 1\r\ni a=1\r\n\r\ns b=x y \r\nd c=1.5");  // no final line end
    put("lf.txt", "KRYPROPS 1\ni a=1\n\ns b=x y \nd c=1.5\ns a=2\n");    // a given twice: last wins
    for (const char* name : {"C:\\crlf.txt", "C:\\lf.txt"}) {
        Kry_PropertiesList list;
        ASSERT_EQ(list.readFromFile(name), Acad::eOk) << name;
        Kry_String b;
        ASSERT_EQ(list.getProperty("b", b), Acad::eOk);
        EXPECT_EQ(b, "x y ") << name;
        double c = 0;
        EXPECT_EQ(list.getProperty("c", c), Acad::eOk);
        EXPECT_EQ(c, 1.5);
        EXPECT_EQ(list.keyAt(0), "a");
    }
    Kry_PropertiesList lf;
    ASSERT_EQ(lf.readFromFile("C:\\lf.txt"), Acad::eOk);
    Kry_String a;
    lf.getProperty("a", a);
    EXPECT_EQ(a, "2");
}

// Damaged files: each gives eFilerError (or the file status) and leaves the
// list as it was.
TEST_F(PropertiesFile, DamagedFilesAreRefusedAndChangeNothing) {
    struct { const char* what; std::string bytes; } cases[] = {
        {"empty file", ""},
        {"no header", "i a=1\n"},
        {"other header", "KRYPROPS 2\ni a=1\n"},
        {"unknown type", "KRYPROPS 1\nx a=1\n"},
        {"no blank after type", "KRYPROPS 1\nia=1\n"},
        {"no equals sign", "KRYPROPS 1\ns abc\n"},
        {"int with text", "KRYPROPS 1\ni a=1x\n"},
        {"int too large", "KRYPROPS 1\ni a=99999999999\n"},
        {"empty int", "KRYPROPS 1\ni a=\n"},
        {"double with text", "KRYPROPS 1\nd a=1.5.5\n"},
        {"hex double", "KRYPROPS 1\nd a=0x10\n"},
        {"nan payload not nan", "KRYPROPS 1\nd a=nan:0000000000000001\n"},
        {"short nan payload", "KRYPROPS 1\nd a=nan:7ff8\n"},
        {"bad escape", "KRYPROPS 1\ns a=\\q\n"},
        {"escape at the end", "KRYPROPS 1\ns a=x\\\n"},
        {"bad hex escape", "KRYPROPS 1\ns a=\\xZZ\n"},
        {"raw control byte", std::string("KRYPROPS 1\ns a=\x01\n")},
        {"raw NUL", std::string("KRYPROPS 1\ns a=\0\n", 17)},
        {"carriage return inside", "KRYPROPS 1\ns a=x\ry\n"},
        {"truncated line", "KRYPROPS 1\ns a=1\ns"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const auto& c : cases) {
        put("bad.txt", c.bytes);
        Kry_PropertiesList list;
        list.setProperty("keep", 1);
        EXPECT_EQ(list.readFromFile("C:\\bad.txt"), Acad::eFilerError) << c.what;
        int keep = 0;
        EXPECT_EQ(list.length(), 1) << c.what;
        EXPECT_EQ(list.getProperty("keep", keep), Acad::eOk) << c.what;
    }
    Kry_PropertiesList list;
    EXPECT_EQ(list.readFromFile("C:\\missing.txt"), Acad::eFileNotFound);
    EXPECT_EQ(list.readFromFile("C:\\"), Acad::eFileNotFound);           // a folder
    EXPECT_EQ(list.writeToFile("C:\\no\\such\\folder.txt"), Acad::eFileAccessErr);
    EXPECT_EQ(list.writeToFile("\\\\srv\\share\\x.txt"), Acad::eFileAccessErr);
}

// While it lives, this thread lacks the capabilities that read past a
// file's permissions (root's CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH leave
// its effective set), so that a file without read permission cannot be read
// by root either. Only the effective set changes; it is put back afterwards.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ok_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutPermissionOverride() {
        if (ok_) ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;
    bool ok() const { return ok_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};

TEST_F(PropertiesFile, UnreadableFileIsAnAccessError) {
    put("locked.txt", "KRYPROPS 1\ni a=1\n");
    ASSERT_EQ(::chmod((root + "/c/locked.txt").c_str(), 0), 0);
    Kry_PropertiesList list;
    list.setProperty("keep", 1);
    WithoutPermissionOverride noOverride;
    ASSERT_TRUE(noOverride.ok());
    const int fd = ::open((root + "/c/locked.txt").c_str(), O_RDONLY);
    ASSERT_LT(fd, 0) << "the file must be unreadable here";
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(list.readFromFile("C:\\locked.txt"), Acad::eFileAccessErr);
    EXPECT_EQ(list.length(), 1);
    int keep = 0;
    EXPECT_EQ(list.getProperty("keep", keep), Acad::eOk);
}

}  // namespace
