// The tables behind dialString and string: keldra/texts/<table>.txt (English)
// and keldra/texts/<table>.<code>.txt (the other languages), compiled in.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct Kry_TextTableBytes {
    const char* table;     // "dialog" (dialString) or "strings" (string)
    const char* language;  // "EN", "NL", "FR" or "DE"
    std::string_view bytes;
};

// Every table of every language, as the build compiled them in.
extern const Kry_TextTableBytes kTextTables[];
extern const int kTextTableCount;

// The bytes of one table in one language ("" when there is none).
std::string_view textTableBytes(std::string_view table, std::string_view language);

// Reads a table. Lines are "N=text"; empty lines and lines starting with "#"
// are skipped. In a text "\n" is a line break, "\t" a tab, "\\" a backslash
// and "\" before any other byte that byte (so "\ " keeps a final blank).
// A line that is none of these, or a number given twice (the first one
// counts), is skipped and noted in `problems` with its line number.
std::map<int, std::string> parseTextTable(std::string_view bytes, std::vector<std::string>* problems = nullptr);
