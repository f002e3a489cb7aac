// The row reader against a plain byte-by-byte reading of the same syntax, on
// random bytes drawn from the characters that matter to it: both must agree
// on whether the text is damaged and, when it is not, on every row and text.
#include "keldra/kry_files.h"
#include "plain_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The syntax of kry_files.h read one byte at a time, written for clarity.
bool referenceRows(const std::string& bytes, Rows& rows) {
    if (bytes.find('\0') != std::string::npos) return false;
    rows.clear();
    size_t pos = 0;
    auto lineEnd = [&](size_t at) {
        return bytes[at] == '\n' || (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n');
    };
    while (pos < bytes.size()) {
        rows.emplace_back();
        if (lineEnd(pos)) {
            pos += bytes[pos] == '\n' ? 1 : 2;
            continue;
        }
        for (;;) {
            std::string field;
            if (pos < bytes.size() && bytes[pos] == '"') {
                ++pos;
                bool closed = false;
                while (pos < bytes.size()) {
                    char c = bytes[pos++];
                    if (c != '"') {
                        field += c;
                    } else if (pos < bytes.size() && bytes[pos] == '"') {
                        field += '"';
                        ++pos;
                    } else {
                        closed = true;
                        break;
                    }
                }
                if (!closed) return false;
            } else {
                while (pos < bytes.size() && bytes[pos] != ';' && !lineEnd(pos)) field += bytes[pos++];
            }
            rows.back().push_back(field);
            if (pos >= bytes.size()) break;
            if (bytes[pos] == ';') {
                ++pos;
                continue;
            }
            if (lineEnd(pos)) {
                pos += bytes[pos] == '\n' ? 1 : 2;
                break;
            }
            return false;
        }
    }
    return true;
}

TEST(RowReader, AgreesWithByteByByteReadingOnRandomText) {
    // Quotes, separators and both line ends often, so that doubled quotes,
    // lone carriage returns, text after a closing quote and unclosed quotes
    // all come up; a few letters and a NUL now and then.
    const char alphabet[] = {'"', '"', ';', ';', '\r', '\n', '\n', 'a', 'b', ' ', '\xBF'};
    std::mt19937 random(20240611);
    int accepted = 0, refused = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        size_t length = random() % 24;
        for (size_t i = 0; i < length; ++i) bytes += alphabet[random() % sizeof alphabet];
        if (round % 500 == 0) bytes.insert(bytes.size() / 2, 1, '\0');
        Rows expected;
        bool expectedOk = referenceRows(bytes, expected);
        Kry_Array<Kry_StringArray> rows;
        rows.append(new Kry_StringArray{"kept"});
        bool ok = rowsFromText(bytes, rows);
        ASSERT_EQ(ok, expectedOk) << "bytes: " << testing::PrintToString(bytes);
        if (ok) {
            ASSERT_EQ(plain(rows), expected) << "bytes: " << testing::PrintToString(bytes);
            ++accepted;
        } else {
            ASSERT_EQ(plain(rows), (Rows{{"kept"}})) << "a refused text changed the rows";
            ++refused;
        }
    }
    // Both outcomes must have been tried many times for the comparison to mean anything.
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(refused, 1000);
}

// Rows of unequal lengths, after one another: room kept from a longer row
// must not show as texts in a shorter one, nor a shorter one cut a longer.
TEST(RowReader, RowsOfChangingLengthsKeepTheirOwnTexts) {
    std::string bytes;
    Rows expected;
    for (int length : {12, 1, 0, 30, 2, 12, 12, 5}) {
        std::vector<std::string> row;
        for (int t = 0; t < length; ++t) {
            row.push_back(std::to_string(length) + "." + std::to_string(t) + (t % 3 == 0 ? ";\"q\"" : ""));
            if (t > 0) bytes += ';';
            const std::string& text = row.back();
            if (t % 3 == 0) {
                bytes += '"';
                for (char c : text) bytes += c == '"' ? std::string("\"\"") : std::string(1, c);
                bytes += '"';
            } else {
                bytes += text;
            }
        }
        bytes += "\r\n";
        expected.push_back(row);
    }
    Kry_Array<Kry_StringArray> rows;
    ASSERT_TRUE(rowsFromText(bytes, rows));
    EXPECT_EQ(plain(rows), expected);
}

}  // namespace
