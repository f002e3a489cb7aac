#include "keldra/kry_files.h"

#include "platform/files/files.h"

namespace {

constexpr size_t kMaxTextFileBytes = 64u << 20;
constexpr size_t kMaxTexts = 8u << 20;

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
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The steps of reading a row file; see the syntax in kry_files.h.
bool parseRows(std::string_view bytes, Kry_Array<Kry_StringArray>& rows) {
    if (bytes.find('\0') != std::string_view::npos) return false;
    Kry_Array<Kry_StringArray> read;
    size_t pos = 0;
    size_t texts = 0;
    while (pos < bytes.size()) {
        auto* row = new Kry_StringArray;
        read.append(row);
        // A line that ends at once is a row without texts.
        if (bytes[pos] == '\n') {
            ++pos;
            continue;
        }
        if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
            pos += 2;
            continue;
        }
        for (;;) {
            if (++texts > kMaxTexts) return false;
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
                while (pos < bytes.size() && bytes[pos] != ';' && bytes[pos] != '\n') {
                    if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') break;
                    field += bytes[pos++];
                }
            }
            row->append(Kry_String(std::move(field)));
            if (pos >= bytes.size()) break;
            char c = bytes[pos];
            if (c == ';') {
                ++pos;
                continue;
            }
            if (c == '\n') {
                ++pos;
                break;
            }
            if (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
                pos += 2;
                break;
            }
            return false;  // text after a closing quote
        }
    }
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
        if (static_cast<size_t>(read.length()) >= kMaxTexts) return false;
        size_t end = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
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

bool ObjectExportCreateDirectory(const Kry_String& folder) { return files::createFolder(folder.str()); }

bool ObjectExportGetFileTime(const Kry_String& file, std::time_t& time) {
    int64_t seconds = 0;
    if (!files::modificationTime(file.str(), seconds)) return false;
    time = static_cast<std::time_t>(seconds);
    return true;
}

bool deleteFile(const Kry_String& path) { return files::removeFile(path.str()); }
