/*
 * Turns drawing text into objects and back. Reading goes from the file's bytes through
 * parseDrawingText, which splits lines and hands each object line to parseObject; writing builds
 * the whole text in formatDrawingText before the file is touched. Both directions share the name,
 * control-byte and property-count checks, and results reach the caller's variables only on
 * success.
 */
#include "platform/cad/drawing_file.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/files/files.h"

namespace cad {

namespace {

constexpr std::string_view kMagic = "ARDOVAN-DRAWING 1";
constexpr size_t kMaxName = 64;

bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool isName(std::string_view s) {
    if (s.empty() || s.size() > kMaxName) return false;
    for (char c : s)
        if (!isNameByte(c)) return false;
    return true;
}

// The cast matters where char is signed: Windows-1252 letters from 0x80 up would be negative and
// count as control bytes. A tab is a control byte too, so values cannot hold one although it
// separates properties.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool fail(std::string* why, size_t line, const std::string& what) {
    if (why) *why = "line " + std::to_string(line) + ": " + what;
    return false;
}

// One object line; `line` has no line end.
bool parseObject(std::string_view line, size_t number, DrawingObject& object, std::string* why) {
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i])) ++i;
    };
    skipBlanks();
    size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    object.kind = std::string(line.substr(start, i - start));
    if (!isName(object.kind)) return fail(why, number, "bad object kind");
    // Each round reads one property and leaves i just behind its value. In "line x1=0 y1=0" the
    // kind ends at the first blank, then the rounds yield x1 and y1, and the third finds the
    // line's end and returns.
    for (;;) {
        skipBlanks();
        if (i >= line.size()) return true;
        start = i;
        while (i < line.size() && line[i] != '=' && !isBlank(line[i])) ++i;
        std::string key(line.substr(start, i - start));
        if (!isName(key)) return fail(why, number, "bad property key");
        if (i >= line.size() || line[i] != '=') return fail(why, number, "\"=\" missing after " + key);
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return fail(why, number, "unclosed quote");
                char c = line[i++];
                if (c == '"') {
                    // A quote directly followed by another is one quote of the value: "a""b" reads
                    // as a"b. A quote followed by anything else closes the value.
                    if (i < line.size() && line[i] == '"') {
                        value += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (isControl(c)) return fail(why, number, "control byte in a value");
                value += c;
            }
            // Without this check, a="1"b=2 would pass as two properties with no blank between
            // them.
            if (i < line.size() && !isBlank(line[i])) return fail(why, number, "text after a closing quote");
        } else {
            start = i;
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"' || line[i] == '=') return fail(why, number, "quote or \"=\" in a bare value");
                if (isControl(line[i])) return fail(why, number, "control byte in a value");
                ++i;
            }
            value = std::string(line.substr(start, i - start));
        }
        // Tested before inserting, so the 256th property is accepted and the 257th refused.
        if (object.properties.size() >= kMaxObjectProperties) return fail(why, number, "too many properties");
        if (!object.properties.emplace(std::move(key), std::move(value)).second)
            return fail(why, number, "a key twice");
    }
}

// Picks the values that parseObject could not read back bare: a blank would end them early, and a
// quote or "=" is refused there. An empty value is written as "".
bool needsQuotes(std::string_view value) {
    if (value.empty()) return true;
    for (char c : value)
        if (isBlank(c) || c == '"' || c == '=') return true;
    return false;
}

}  // namespace

const DrawingObject* DrawingFile::first(std::string_view kind) const {
    for (const DrawingObject& o : objects)
        if (o.kind == kind) return &o;
    return nullptr;
}

bool parseDrawingText(std::string_view bytes, DrawingFile& drawing, std::string* why) {
    if (bytes.size() > kMaxDrawingFileBytes) return fail(why, 0, "file too large");
    // Objects gather here and move to the caller's drawing only at the end, so a bad line late in
    // the file leaves it untouched.
    DrawingFile read;
    size_t pos = 0, number = 0;
    bool sawMagic = false;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Behind the last "\n" pos equals the size, so a final line end does not produce an extra
        // empty line.
        pos = end == std::string_view::npos ? bytes.size() : end + 1;
        ++number;
        // Done before the first line is compared, so files with "\r\n" line ends pass that test as
        // well.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!sawMagic) {
            if (line != kMagic) return fail(why, number, "not a drawing (first line must be \"ARDOVAN-DRAWING 1\")");
            sawMagic = true;
            continue;
        }
        size_t first = 0;
        while (first < line.size() && isBlank(line[first])) ++first;
        // Blanks before "#" are allowed. Since "#" is no name byte, a written object line can
        // never be taken for a comment.
        if (first == line.size() || line[first] == '#') continue;
        if (read.objects.size() >= kMaxDrawingObjects) return fail(why, number, "too many objects");
        DrawingObject object;
        if (!parseObject(line, number, object, why)) return false;
        read.objects.push_back(std::move(object));
    }
    if (!sawMagic) return fail(why, 1, "empty file");
    drawing = std::move(read);
    return true;
}

bool formatDrawingText(const DrawingFile& drawing, std::string& bytes) {
    std::string out(kMagic);
    out += '\n';
    for (const DrawingObject& o : drawing.objects) {
        if (!isName(o.kind) || o.properties.size() > kMaxObjectProperties) return false;
        out += o.kind;
        for (const auto& [key, value] : o.properties) {
            if (!isName(key)) return false;
            // A line end inside a value would split the object over two lines, so the whole
            // drawing is refused and `bytes` stays as it was.
            for (char c : value)
                if (isControl(c)) return false;
            out += ' ';
            out += key;
            out += '=';
            if (!needsQuotes(value)) {
                out += value;
                continue;
            }
            out += '"';
            for (char c : value) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
        out += '\n';
    }
    bytes = std::move(out);
    return true;
}

bool readDrawingFile(std::string_view systemPath, DrawingFile& drawing, std::string* why) {
    std::string bytes;
    if (!files::readFile(systemPath, bytes, kMaxDrawingFileBytes)) {
        // readFile only says that it failed; asking isFile afterwards tells a missing file from
        // one that is unreadable or over the limit.
        if (why) *why = files::isFile(systemPath) ? "cannot be read or too large" : "no such file";
        return false;
    }
    return parseDrawingText(bytes, drawing, why);
}

bool writeDrawingFile(std::string_view systemPath, const DrawingFile& drawing) {
    std::string bytes;
    // The file is written only if formatting succeeded, so a drawing that cannot be expressed
    // leaves an existing file alone.
    return formatDrawingText(drawing, bytes) && files::writeFile(systemPath, bytes);
}

bool objectNumber(const DrawingObject& object, std::string_view key, double& value) {
    auto it = object.properties.find(std::string(key));
    if (it == object.properties.end() || it->second.empty()) return false;
    const std::string& text = it->second;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12.5" passes, while "12mm" stops at the "m" and is refused.
    // from_chars also accepts "inf" and "nan", which isfinite rejects. On failure `value` keeps
    // what the caller put there.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace cad
