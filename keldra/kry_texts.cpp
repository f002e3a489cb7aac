/*
 * Finds a table's bytes by name and language, and turns such bytes into a map from number to text.
 * The parser cuts lines off the front of its view and splits each entry at its first "=", the left
 * part going to readNumber and the right to unescape. A bad line does not stop the parsing.
 */
#include "keldra/kry_texts.h"

std::string_view textTableBytes(std::string_view table, std::string_view language) {
    for (int i = 0; i < kTextTableCount; ++i)
        if (kTextTables[i].table == table && kTextTables[i].language == language) return kTextTables[i].bytes;
    return {};
}

namespace {

bool readNumber(std::string_view digits, int& number) {
    // Nine digits at most keep the value within int, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 9) return false;
    number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

std::string unescape(std::string_view escaped) {
    std::string text;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\' && i + 1 < escaped.size()) {
            char e = escaped[++i];
            text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            text += escaped[i];
        }
    }
    return text;
}

}  // namespace

std::map<int, std::string> parseTextTable(std::string_view bytes, std::vector<std::string>* problems) {
    std::map<int, std::string> table;
    auto note = [&](int lineNumber, const std::string& what) {
        if (problems) problems->push_back("line " + std::to_string(lineNumber) + ": " + what);
    };
    int lineNumber = 0;
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // Without a final line break end is npos, and end + 1 would wrap to 0 and yield the same
        // bytes forever.
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        int number = 0;
        if (eq == std::string_view::npos || !readNumber(line.substr(0, eq), number)) {
            note(lineNumber, "not \"N=text\"");
            continue;
        }
        if (!table.emplace(number, unescape(line.substr(eq + 1))).second)
            note(lineNumber, "number " + std::to_string(number) + " given twice");
    }
    return table;
}
