// The text tables of the four languages: the same numbers everywhere, the
// same placeholders in every translation, and Windows-1252 text throughout.
#include "keldra/kry_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Table = std::map<int, std::string>;

const char* const kTables[] = {"dialog", "strings"};
const char* const kOtherLanguages[] = {"NL", "FR", "DE"};

// What every translation of a text must keep: its numbers (in any order),
// "%" formats, line breaks and tabs, "&" mnemonics, and blanks at either end
// (callers append to such texts).
std::string placeholders(const std::string& text) {
    std::vector<std::string> numbers;
    std::string formats, breaks, mnemonics;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            size_t end = text.find_first_not_of("0123456789", i);
            if (end == std::string::npos) end = text.size();
            numbers.push_back(text.substr(i, end - i));
            i = end - 1;
        } else if (c == '%' && i + 1 < text.size()) {
            formats += text.substr(i, 2) + " ";
            ++i;
        } else if (c == '\n' || c == '\t') {
            breaks += c == '\n' ? "n" : "t";
        } else if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') ++i;  // "&&" is a plain "&"
            else mnemonics += "&";
        }
    }
    std::sort(numbers.begin(), numbers.end());
    std::ostringstream out;
    out << "numbers [";
    for (const std::string& n : numbers) out << n << " ";
    out << "] formats [" << formats << "] breaks [" << breaks << "] mnemonics [" << mnemonics << "]";
    out << " blank before " << (!text.empty() && text.front() == ' ') << " after " << (!text.empty() && text.back() == ' ');
    return out.str();
}

bool continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }
bool letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; }

// Faults of a table's bytes as Windows-1252 text: bytes the code page does
// not define, control bytes, text that was saved as UTF-8, and "?" standing
// in a word where a conversion lost a letter.
std::vector<std::string> codePageFaults(std::string_view bytes) {
    std::vector<std::string> faults;
    int line = 1;
    auto fault = [&](const std::string& what) { faults.push_back("line " + std::to_string(line) + ": " + what); };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const auto next = [&](size_t k) { return i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0; };
        if (c == '\n') {
            ++line;
        } else if (c == '\r') {
            if (next(1) != '\n') fault("a carriage return inside a line");
        } else if (c < 0x20 || c == 0x7F) {
            fault("control byte " + std::to_string(c));
        } else if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
            fault("byte " + std::to_string(c) + " is not a Windows-1252 character");
        } else if (c >= 0xC2 && c <= 0xF4 && continuation(next(1)) &&
                   (c < 0xE0 || (continuation(next(2)) && (c < 0xF0 || continuation(next(3)))))) {
            fault("UTF-8 bytes, not Windows-1252");
        } else if (c == '?' && i > 0 && letter(static_cast<unsigned char>(bytes[i - 1])) && letter(next(1))) {
            fault("\"?\" inside a word");
        }
    }
    return faults;
}

// The numbers of `english` that `other` lacks, and those it has in addition.
std::string numberDifferences(const Table& english, const Table& other) {
    std::string missing, extra;
    for (const auto& [n, text] : english)
        if (!other.count(n)) missing += " " + std::to_string(n);
    for (const auto& [n, text] : other)
        if (!english.count(n)) extra += " " + std::to_string(n);
    if (missing.empty() && extra.empty()) return "";
    return "missing:" + missing + "; not in English:" + extra;
}

// The numbers whose texts keep different placeholders.
std::vector<std::string> placeholderDifferences(const Table& english, const Table& other) {
    std::vector<std::string> differences;
    for (const auto& [n, text] : english) {
        auto found = other.find(n);
        if (found != other.end() && placeholders(found->second) != placeholders(text))
            differences.push_back(std::to_string(n) + ": \"" + text + "\" / \"" + found->second + "\"");
    }
    return differences;
}

Table parsed(std::string_view bytes) {
    std::vector<std::string> problems;
    Table table = parseTextTable(bytes, &problems);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    return table;
}

TEST(TextTables, EveryLanguageHasEveryNumber) {
    for (const char* table : kTables) {
        std::string_view englishBytes = textTableBytes(table, "EN");
        ASSERT_FALSE(englishBytes.empty()) << table;
        Table english = parsed(englishBytes);
        for (const char* language : kOtherLanguages) {
            SCOPED_TRACE(std::string(table) + " " + language);
            std::string_view bytes = textTableBytes(table, language);
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(numberDifferences(english, parsed(bytes)), "");
        }
    }
}

TEST(TextTables, TranslationsKeepThePlaceholders) {
    for (const char* table : kTables) {
        Table english = parseTextTable(textTableBytes(table, "EN"));
        for (const char* language : kOtherLanguages) {
            SCOPED_TRACE(std::string(table) + " " + language);
            for (const std::string& d : placeholderDifferences(english, parseTextTable(textTableBytes(table, language))))
                ADD_FAILURE() << d;
        }
    }
}

TEST(TextTables, BytesAreWindows1252Text) {
    for (const char* table : kTables)
        for (const char* language : {"EN", "NL", "FR", "DE"}) {
            SCOPED_TRACE(std::string(table) + " " + language);
            for (const std::string& fault : codePageFaults(textTableBytes(table, language))) ADD_FAILURE() << fault;
        }
}

// The checks above find the faults they are meant for.
TEST(TextTables, ChecksFindBrokenTranslations) {
    const Table english = parseTextTable("1=Width\n2=Plate\\ \n3=%s of 2\n4=&Open\n5=Line\\nbreak\n6=A && B\n");
    struct Case {
        const char* translation;
        const char* differing;  // numbers with other placeholders, "" for none
    };
    const Case cases[] = {
        {"1=Breite\n2=Platte\\ \n3=%s von 2\n4=O&ffnen\n5=Zeilen\\numbruch\n6=A && B\n", ""},
        {"1=Breite\n2=Platte\n3=%s von 2\n4=O&ffnen\n5=Zeilen\\numbruch\n6=A && B\n", "2"},         // blank lost
        {"1=Breite\n2=Platte\\ \n3=von 2\n4=&Offnen\n5=Zeilenumbruch\n6=A & B\n", "3 5 6"},          // %s, break, mnemonic
        {"1=Breite 1\n2=Platte\\ \n3=%s von 3\n4=Offnen\n5=Zeilen\\numbruch\n6=A && B\n", "1 3 4"},  // numbers, mnemonic
    };
    for (const Case& c : cases) {
        std::string differing;
        for (const std::string& d : placeholderDifferences(english, parseTextTable(c.translation)))
            differing += (differing.empty() ? "" : " ") + d.substr(0, d.find(':'));
        EXPECT_EQ(differing, c.differing) << c.translation;
    }

    EXPECT_EQ(numberDifferences(english, parseTextTable("1=a\n2=b\n3=c\n4=d\n6=f\n7=g\n")),
              "missing: 5; not in English: 7");

    struct Bytes {
        std::string bytes;
        int faults;
    };
    const Bytes encodings[] = {
        {"1=L\xE4nge \xC9paisseur \x80 \xAB\xBB\r\n2=Gro\xDF\n", 0},  // Windows-1252 text
        {"1=L\xC3\xA4nge\n", 1},                                      // saved as UTF-8
        {"\xEF\xBB\xBF" "1=x\n", 1},                                  // UTF-8 byte order mark
        {"1=a\x81" "b\n2=c\x9D\n", 2},                                // undefined in the code page
        {"1=L?nge\n2=Why?\n", 1},                                     // a letter lost in conversion
        {"1=a\tb\n2=c\rd\n", 2},                                      // control bytes in a line
    };
    for (const Bytes& e : encodings) EXPECT_EQ(codePageFaults(e.bytes).size(), size_t(e.faults)) << e.bytes;
}

TEST(TextTables, ParserNotesLinesItCannotRead) {
    std::vector<std::string> problems;
    Table table = parseTextTable("# comment\n\n1=One\r\n1=Again\nx=bad\nnoequals\n-2=minus\n3=a\\\\b\\tc\\ \n4=\n",
                                 &problems);
    EXPECT_EQ(table, (Table{{1, "One"}, {3, "a\\b\tc "}, {4, ""}}));
    EXPECT_EQ(problems, (std::vector<std::string>{"line 4: number 1 given twice", "line 5: not \"N=text\"",
                                                  "line 6: not \"N=text\"", "line 7: not \"N=text\""}));
}

}  // namespace
