/*
 * Reads and writes tables of texts and plain lists of lines, and does the folder and path work
 * around them. The text forms are parsed and built in memory by parseRows, rowsToText and
 * linesFromText; the functions that take a path add the call into the file layer before or after
 * that. The readers fill a local array and move it into the caller's at the end, so a failure half
 * way leaves the caller's old data in place. pathInFolder works on the text of the name first and
 * asks the file layer about the finished path last.
 */
#include "keldra/kry_files.h"

#include "platform/files/cp1252.h"
#include "platform/files/files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Handed to files::readFile as its limit: 64 * 2^20 = 67,108,864 bytes. The functions that parse
// text already in memory do not check it.
constexpr size_t kMaxTextFileBytes = 64u << 20;
// 8 * 2^20 = 8,388,608, used for the texts of a row file and for the lines of a line file. Rows
// without texts do not count towards it in parseRows.
constexpr size_t kMaxTexts = 8u << 20;

// Blanks do not call for quotes, because parseRows trims nothing. An empty text does not either;
// rowsToText handles the one case where that matters.
bool needsQuotes(const std::string& text) {
    return text.find_first_of(";\"\r\n") != std::string::npos;
}

void appendField(std::string& out, const std::string& text) {
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        // An inner quote gets a second one in front, so a"b is written as "a""b" and parseRows can
        // tell it from the closing quote.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Bytes that end an unquoted text, or may: ';', '\n' and '\r' (which ends
// it only before '\n'). A table, so that the scan over ordinary bytes is one
// load and one test.
struct TextEnds {
    bool stop[256] = {};
    constexpr TextEnds() {
        stop[static_cast<unsigned char>(';')] = true;
        stop[static_cast<unsigned char>('\n')] = true;
        stop[static_cast<unsigned char>('\r')] = true;
    }
};
constexpr TextEnds kTextEnds;

// The steps of reading a row file; see the syntax in kry_files.h. One pass
// over the bytes: plain and quoted texts without doubled quotes are built
// straight from the bytes, each row is allocated once with room for as many
// texts as the row before it (the rows of a table have equal lengths), and
// the texts are moved into it.
bool parseRows(std::string_view bytes, Kry_Array<Kry_StringArray>& rows) {
    if (bytes.find('\0') != std::string_view::npos) return false;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    Kry_Array<Kry_StringArray> read;
    // One row per line end, and one for a last line without its end.
    read.reserve(static_cast<int>(std::min<size_t>(static_cast<size_t>(std::count(p, end, '\n')) + 1, kMaxTexts + 1)));
    size_t texts = 0;
    // A capacity hint for the next row. An empty line leaves it as it was, since the loop
    // continues before it is set.
    int lastLength = 0;
    std::string unquoted;  // a quoted text with doubled quotes, undoubled
    // Reads the byte at `at`, so a caller must already know that at < end. A '\r' without '\n'
    // behind it is an ordinary byte of a text.
    auto isLineEnd = [&](const char* at) { return *at == '\n' || (*at == '\r' && at + 1 < end && at[1] == '\n'); };
    while (p < end) {
        auto* row = new Kry_StringArray;
        read.append(row);
        // A line that ends at once is a row without texts.
        if (isLineEnd(p)) {
            p += *p == '\n' ? 1 : 2;
            continue;
        }
        row->reserve(lastLength);
        // One turn per text. After a ';' the loop runs again even when p has reached the end, so
        // "a;" gives two texts, the second one empty.
        for (;;) {
            if (++texts > kMaxTexts) return false;
            if (p < end && *p == '"') {
                const char* from = ++p;
                // When the opening quote is the last byte, the length is 0, memchr finds nothing,
                // and the text counts as unclosed.
                const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
                if (!quote) return false;
                // A quote followed by another stands for one quote in the text; anything else
                // behind it, or the end of the bytes, makes it the closing quote. What follows the
                // closing quote is judged after the branch.
                if (quote + 1 >= end || quote[1] != '"') {
                    row->append(Kry_String(std::string_view(from, static_cast<size_t>(quote - from))));
                    p = quote + 1;
                } else {
                    // Doubled quotes: copy the runs between them.
                    unquoted.assign(from, quote + 1);
                    // The copy took the first quote of the pair, and this steps over the second.
                    // For four quotes in a row the text becomes one quote, and p then stands on
                    // the closing one.
                    p = quote + 2;
                    for (;;) {
                        quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
                        if (!quote) return false;
                        if (quote + 1 < end && quote[1] == '"') {
                            unquoted.append(p, quote + 1);
                            p = quote + 2;
                            continue;
                        }
                        unquoted.append(p, quote);
                        p = quote + 1;
                        break;
                    }
                    row->append(Kry_String(std::string_view(unquoted)));
                }
            } else {
                const char* from = p;
                // The table settles ordinary bytes, and isLineEnd is asked only about a '\r'. In
                // "a\rb;c" the '\r' stays in the first text, which ends at the ';'.
                while (p < end && !(kTextEnds.stop[static_cast<unsigned char>(*p)] && (*p != '\r' || isLineEnd(p))))
                    ++p;
                row->append(Kry_String(std::string_view(from, static_cast<size_t>(p - from))));
            }
            if (p >= end) break;
            if (*p == ';') {
                ++p;
                continue;
            }
            if (isLineEnd(p)) {
                p += *p == '\n' ? 1 : 2;
                break;
            }
            return false;  // text after a closing quote
        }
        lastLength = row->length();
    }
    // The failures above return before this point, so the caller's rows change only on success.
    rows = std::move(read);
    return true;
}

}  // namespace

// --- Row files --------------------------------------------------------------

bool rowsFromText(std::string_view bytes, Kry_Array<Kry_StringArray>& rows) { return parseRows(bytes, rows); }

std::string rowsToText(const Kry_Array<Kry_StringArray>& rows) {
    std::string out;
    for (int r = 0; r < rows.length(); ++r) {
        const Kry_StringArray& row = rows[r];
        // Written plainly, this row would be a bare line end, which parseRows reads as a row
        // without texts. Two empty texts need no such care: they give ";", which reads back as
        // two.
        if (row.length() == 1 && row[0].isEmpty()) {
            out += "\"\"";  // tells one empty text from no text
        } else {
            for (int f = 0; f < row.length(); ++f) {
                if (f > 0) out += ';';
                appendField(out, row[f].str());
            }
        }
        out += "\r\n";
    }
    return out;
}

bool readFile(const Kry_String& path, Kry_String& name, Kry_Array<Kry_StringArray>& rows) {
    std::string bytes;
    if (!files::readFile(path.str(), bytes, kMaxTextFileBytes)) return false;
    if (!parseRows(bytes, rows)) return false;
    // Set after parsing has succeeded, so that a damaged file changes neither result.
    name = removeExtension(getFileName(path));
    return true;
}

bool writeFile(const Kry_String& path, const Kry_Array<Kry_StringArray>& rows) {
    return files::writeFile(path.str(), rowsToText(rows));
}

bool writeFile(const Kry_String& path, const Kry_String& /*name*/, const Kry_Array<Kry_StringArray>& rows) {
    return writeFile(path, rows);
}

// --- Line files -------------------------------------------------------------

bool linesFromText(std::string_view bytes, Kry_StringArray& lines) {
    Kry_StringArray read;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // Tested before the line is taken, so exactly kMaxTexts lines pass and one more fails.
        if (static_cast<size_t>(read.length()) >= kMaxTexts) return false;
        size_t end = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // A final '\n' brings pos to the size and ends the loop, so "a\n" is one line and "a\n\n"
        // is two.
        pos = end == std::string_view::npos ? bytes.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        read.append(Kry_String(line));
    }
    lines = std::move(read);
    return true;
}

bool ObjectExportReadFile(const Kry_String& path, Kry_StringArray& lines) {
    std::string bytes;
    if (!files::readFile(path.str(), bytes, kMaxTextFileBytes)) return false;
    return linesFromText(bytes, lines);
}

bool ObjectExportWriteFile(const Kry_String& path, const Kry_StringArray& lines) {
    std::string out;
    for (const Kry_String& line : lines) {
        // The whole text is built and checked before files::writeFile is called, which is how a
        // refusal leaves the file as it was.
        if (line.str().find_first_of("\r\n") != std::string::npos) return false;
        out += line.str();
        out += "\r\n";
    }
    return files::writeFile(path.str(), out);
}

// --- Lists of rows ------------------------------------------------------------

void arrToArrArr(const Kry_StringArray& lines, Kry_Array<Kry_StringArray>& rows, char separator) {
    Kry_Array<Kry_StringArray> split;
    for (const Kry_String& line : lines) split.append(new Kry_StringArray(strToArr(line, separator)));
    rows = std::move(split);
}

bool arrArrToArr(const Kry_Array<Kry_StringArray>& rows, Kry_StringArray& lines, char separator) {
    Kry_StringArray joined;
    for (int r = 0; r < rows.length(); ++r) {
        // One such text anywhere refuses the whole conversion: with ';' as separator, a row of
        // "a;b" and "c" would read back as three texts.
        for (const Kry_String& text : rows[r])
            if (text.find(separator) >= 0) return false;
        joined.append(arrToStr(rows[r], separator));
    }
    lines = std::move(joined);
    return true;
}

// --- Folders ------------------------------------------------------------------

namespace {

bool findInto(const Kry_String& folder, const Kry_String& pattern, bool recursive, Kry_StringArray& paths) {
    paths.removeAll();
    if (!files::isFolder(folder.str())) return false;
    for (const std::string& path : files::findFiles(folder.str(), pattern.str(), recursive))
        paths.append(Kry_String(path));
    return true;
}

}  // namespace

bool ObjectExportFindFiles(const Kry_String& folder, const Kry_String& pattern, Kry_StringArray& paths) {
    return findInto(folder, pattern, false, paths);
}

bool ObjectExportFindFilesRecursive(const Kry_String& folder, const Kry_String& pattern, Kry_StringArray& paths) {
    return findInto(folder, pattern, true, paths);
}

bool sameFileName(const Kry_String& a, const Kry_String& b) { return cp1252::equalFolded(a.str(), b.str()); }

bool ObjectExportCreateDirectory(const Kry_String& folder) { return files::createFolder(folder.str()); }

bool pathInFolder(const Kry_String& folder, const Kry_String& name, Kry_String& path) {
    const std::string& n = name.str();
    // A colon is refused anywhere in the name, not just after a drive letter, since on Windows it
    // can also name a stream of a file.
    if (n.empty() || n.find(':') != std::string::npos || n[0] == '\\' || n[0] == '/') return false;
    std::vector<std::string> parts;
    size_t i = 0;
    // After the last part i becomes n.size() + 1, which ends the loop. A name that ends in a
    // separator yields one more, empty part, which is skipped.
    while (i <= n.size()) {
        size_t end = n.find_first_of("\\/", i);
        if (end == std::string::npos) end = n.size();
        std::string part = n.substr(i, end - i);
        i = end + 1;
        // The exact parts "." and ".." are kept from the trimming, which would empty them and lose
        // their meaning. A part such as "b. " becomes "b".
        if (part != "." && part != "..")
            while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // With no part left to take back, the name climbs above the folder: "a\..\..\b" fails
            // at its second "..", while "a\..\b" comes down to "b".
            if (parts.empty()) return false;
            parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    if (parts.empty()) return false;
    std::string joined = folder.str();
    if (joined.empty() || (joined.back() != '\\' && joined.back() != '/')) joined += '\\';
    // Marks where the parts begin, so that a separator goes between parts but not before the first
    // one.
    const size_t base = joined.size();
    for (const std::string& part : parts) {
        if (joined.size() > base) joined += '\\';
        joined += part;
    }
    // The steps above looked at text alone. This asks the file layer about the joined path, and
    // `path` is assigned once that has passed.
    if (!files::isInside(joined, folder.str())) return false;
    path = Kry_String(std::move(joined));
    return true;
}

bool ObjectExportGetFileTime(const Kry_String& file, std::time_t& time) {
    int64_t seconds = 0;
    if (!files::modificationTime(file.str(), seconds)) return false;
    time = static_cast<std::time_t>(seconds);
    return true;
}

bool deleteFile(const Kry_String& path) { return files::removeFile(path.str()); }
