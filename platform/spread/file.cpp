// The grid file: a line-oriented text format of our own.
//
//   ARDOVAN-GRID 1                      first line: magic and version
//   size <cols> <rows>
//   refstyle <0|1|2>
//   options <64 digits 0/1>             the numbered options 0..63
//   editenter <n>
//   colors <lockBack> <lockFore> <selBack> <selFore> <grayBack> <grayFore>
//   font <id> <height> <bold 0/1> <name>
//   type <id> <code> <style> <maxLength> <charSet> <charCase> <decimals>
//        <minimum> <maximum> <separator> <pictureKind> <buttonType>
//        <shadowSize> <text> <items joined by tab>
//   color <id> <back> <fore>
//   border <id> <type> <style> <color>
//   colwidth <col> <pixels>             col 0 is the header column
//   rowheight <row> <pixels>            row 0 is the header row
//   span <col> <row> <numCols> <numRows>
//   function <name> <minArgs> <maxArgs> <flags>
//   cell <col> <row> <key>=<text> ...   keys: d data, f formula (A1 style),
//                                       t tag, y type id, o font id,
//                                       c colour id, b border id, l 1 locked
//   end                                 last line: a file without it is cut
//
// Fields are separated by one space. Texts are their Windows-1252 bytes, not
// converted, with "%", space, "=", bytes below 0x20 and 0x7F written as %XX.
// Font, type, colour and border ids count from 1 in the order of their lines
// and must be defined before a cell uses them; id 0 is the default. A formula cell's "d" holds
// its last computed value, so a file shows values before any recalculation.
// Pictures of check boxes and buttons are window handles and are not saved:
// a loaded check box shows the window layer's default pictures.
//
// Reading is strict: an unknown line, a number out of range, a cell outside
// the size, an overlapping span, more than 4096 spans or a missing "end"
// refuses the whole file.
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>

#include "platform/files/files.h"
#include "spread/sheet.h"

namespace spread {

namespace {

constexpr std::string_view kMagic = "ARDOVAN-GRID";
constexpr int kVersion = 1;
constexpr std::size_t kMaxFileSize = 256u << 20;
constexpr std::size_t kMaxPool = 1u << 20;
constexpr std::size_t kMaxFileSpans = 4096;
// A formula entered within the length limit can print longer than it was typed.
constexpr std::size_t kMaxSavedFormula = 4 * kMaxFormulaLength;

void escapeTo(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '%' || c == ' ' || c == '=') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
}

bool unescape(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    auto hexval = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') { out += in[i]; continue; }
        if (i + 2 >= in.size()) return false;
        int h = hexval(in[i + 1]), l = hexval(in[i + 2]);
        if (h < 0 || l < 0) return false;
        out += static_cast<char>(h * 16 + l);
        i += 2;
    }
    return true;
}

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t sp = line.find(' ', start);
        out.push_back(line.substr(start, sp == std::string_view::npos ? std::string_view::npos : sp - start));
        if (sp == std::string_view::npos) break;
        start = sp + 1;
    }
    return out;
}

bool toInt(std::string_view s, long long lo, long long hi, long long& out) {
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool toDouble(std::string_view s, double& out) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || std::isnan(v)) return false;
    out = v;
    return true;
}

}  // namespace

// ---- Writing ----------------------------------------------------------------------------

std::string Sheet::saveToText() const {
    flushPending();
    std::string out;
    out += std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    out += "size " + std::to_string(maxCols_) + " " + std::to_string(maxRows_) + "\n";
    out += "refstyle " + std::to_string(static_cast<int>(refStyle_)) + "\n";
    out += "options ";
    for (bool o : options_) out += o ? '1' : '0';
    out += "\neditenter " + std::to_string(editEnterAction_) + "\n";
    out += "colors " + std::to_string(lockColor_.back) + " " + std::to_string(lockColor_.fore) + " " +
           std::to_string(selColor_.back) + " " + std::to_string(selColor_.fore) + " " +
           std::to_string(grayColor_.back) + " " + std::to_string(grayColor_.fore) + "\n";
    for (std::size_t i = 1; i < fonts_.size(); ++i) {
        out += "font " + std::to_string(i) + " " + std::to_string(fonts_[i].height) + " " + (fonts_[i].bold ? "1 " : "0 ");
        escapeTo(out, fonts_[i].name);
        out += '\n';
    }
    for (std::size_t i = 1; i < types_.size(); ++i) {
        const CellType& t = types_[i];
        out += "type " + std::to_string(i) + " " + std::to_string(static_cast<int>(t.kind)) + " " + std::to_string(t.style) +
               " " + std::to_string(t.maxLength) + " " + std::to_string(t.charSet) + " " + std::to_string(t.charCase) + " " +
               std::to_string(t.decimals) + " " + num(t.minimum) + " " + num(t.maximum) + " " + (t.separator ? "1 " : "0 ") +
               std::to_string(t.pictureKind) + " " + std::to_string(t.buttonType) + " " + std::to_string(t.shadowSize) + " ";
        escapeTo(out, t.text);
        out += ' ';
        std::string items;
        for (std::size_t k = 0; k < t.items.size(); ++k) {
            if (k) items += '\t';
            items += t.items[k];
        }
        // An empty list and a list of one empty item differ; the latter is "%".
        if (t.items.size() == 1 && t.items[0].empty()) out += "%";
        else escapeTo(out, items);
        out += '\n';
    }
    for (std::size_t i = 1; i < colors_.size(); ++i)
        out += "color " + std::to_string(i) + " " + std::to_string(colors_[i].back) + " " + std::to_string(colors_[i].fore) + "\n";
    for (std::size_t i = 1; i < borders_.size(); ++i)
        out += "border " + std::to_string(i) + " " + std::to_string(borders_[i].type) + " " +
               std::to_string(borders_[i].style) + " " + std::to_string(borders_[i].color) + "\n";
    for (std::size_t c = 0; c < colWidths_.size() && c <= static_cast<std::size_t>(maxCols_); ++c)
        if (colWidths_[c] >= 0) out += "colwidth " + std::to_string(c) + " " + std::to_string(colWidths_[c]) + "\n";
    for (std::size_t r = 0; r < rows_.size() && r <= static_cast<std::size_t>(maxRows_); ++r)
        if (rows_[r].height >= 0)
            out += "rowheight " + std::to_string(r) + " " + std::to_string(rows_[r].height) + "\n";
    for (const Span& s : spans_)
        out += "span " + std::to_string(s.col) + " " + std::to_string(s.row) + " " + std::to_string(s.numCols) + " " +
               std::to_string(s.numRows) + "\n";
    for (const CustomEntry& e : custom_)
        out += "function " + e.name + " " + std::to_string(e.minArgs) + " " + std::to_string(e.maxArgs) + " " +
               std::to_string(e.flags) + "\n";
    for (std::size_t r = 0; r < rows_.size() && r <= static_cast<std::size_t>(maxRows_); ++r) {
        const Row* row = &rows_[r];
        for (std::size_t c = 0; c < row->cells.size() && c <= static_cast<std::size_t>(maxCols_); ++c) {
            const Cell& cell = row->cells[c];
            if (cell.data.empty() && cell.tag.empty() && !cell.formula && !cell.type && !cell.font && !cell.color &&
                !cell.border && !cell.locked)
                continue;
            out += "cell " + std::to_string(c) + " " + std::to_string(r);
            if (!cell.data.empty()) { out += " d="; escapeTo(out, cell.data); }
            if (cell.formula) {
                const FormulaSlot& s = slots_[cell.formula - 1];
                out += " f=";
                escapeTo(out, s.broken ? s.source : printFormula(s.program, s.col, s.row, RefStyle::A1));
            }
            if (!cell.tag.empty()) { out += " t="; escapeTo(out, *cell.tag.text); }
            if (cell.type) out += " y=" + std::to_string(cell.type);
            if (cell.font) out += " o=" + std::to_string(cell.font);
            if (cell.color) out += " c=" + std::to_string(cell.color);
            if (cell.border) out += " b=" + std::to_string(cell.border);
            if (cell.locked) out += " l=1";
            out += '\n';
        }
    }
    out += "end\n";
    return out;
}

bool Sheet::saveToFile(const std::string& path) const {
    // The file layer writes a temporary file of its own, flushes it and
    // renames it over the target: a failed save leaves the old file as it was.
    return files::writeFile(path, saveToText());
}

// ---- Reading ------------------------------------------------------------------------------

class FileReader {
public:
    FileReader(Sheet& target, std::string_view text) : s_(target), text_(text) {}

    bool run(std::string& error) {
        // Whatever a file claims, it may not make us hold far more cells
        // than it has bytes.
        budget_ = std::max<std::size_t>(1u << 20, text_.size() * 16);
        std::size_t pos = 0;
        int lineNo = 0;
        bool sawEnd = false, sawSize = false;
        while (pos < text_.size()) {
            std::size_t nl = text_.find('\n', pos);
            std::string_view line = text_.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
            pos = nl == std::string_view::npos ? text_.size() : nl + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++lineNo;
            if (sawEnd) {
                if (!line.empty()) return fail(error, lineNo, "text after end");
                continue;
            }
            if (lineNo == 1) {
                auto f = fields(line);
                long long v = 0;
                if (f.size() != 2 || f[0] != kMagic || !toInt(f[1], 1, 1000000, v)) return fail(error, lineNo, "not a grid file");
                if (v != kVersion) return fail(error, lineNo, "unsupported version");
                continue;
            }
            if (line.empty()) continue;
            auto f = fields(line);
            std::string_view key = f[0];
            bool ok;
            if (key == "end") { ok = f.size() == 1; sawEnd = true; }
            else if (key == "size") { ok = size(f); sawSize = ok; }
            else if (!sawSize) return fail(error, lineNo, "size expected first");
            else if (key == "refstyle") ok = refstyle(f);
            else if (key == "options") ok = options(f);
            else if (key == "editenter") ok = editenter(f);
            else if (key == "colors") ok = colors(f);
            else if (key == "font") ok = font(f);
            else if (key == "type") ok = type(f);
            else if (key == "color") ok = color(f);
            else if (key == "border") ok = border(f);
            else if (key == "colwidth") ok = colwidth(f);
            else if (key == "rowheight") ok = rowheight(f);
            else if (key == "span") ok = span(f);
            else if (key == "function") ok = function(f);
            else if (key == "cell") ok = cell(f);
            else return fail(error, lineNo, "unknown line");
            if (!ok) return fail(error, lineNo, "bad line");
            if (s_.storedCells_ > budget_) return fail(error, lineNo, "too many cells for the file's size");
        }
        if (lineNo == 0) return fail(error, 0, "empty file");
        if (!sawEnd) return fail(error, lineNo, "file is cut short (no end line)");
        return true;
    }

private:
    using F = std::vector<std::string_view>;

    bool fail(std::string& error, int line, const char* why) {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    bool size(const F& f) {
        long long c = 0, r = 0;
        return f.size() == 3 && toInt(f[1], 0, kMaxCols, c) && toInt(f[2], 0, kMaxRows, r) && s_.setMaxCols(int(c)) &&
               s_.setMaxRows(int(r));
    }
    bool refstyle(const F& f) {
        long long v = 0;
        if (f.size() != 2 || !toInt(f[1], 0, 2, v)) return false;
        s_.refStyle_ = static_cast<RefStyle>(v);
        return true;
    }
    bool options(const F& f) {
        if (f.size() != 2 || f[1].size() != option::Count) return false;
        for (int i = 0; i < option::Count; ++i) {
            if (f[1][i] != '0' && f[1][i] != '1') return false;
            s_.options_[i] = f[1][i] == '1';
        }
        return true;
    }
    bool editenter(const F& f) {
        long long v = 0;
        if (f.size() != 2 || !toInt(f[1], 0, 1000, v)) return false;
        s_.editEnterAction_ = int(v);
        return true;
    }
    static bool colorValue(std::string_view s, std::uint32_t& out) {
        long long v = 0;
        if (!toInt(s, 0, 0xFFFFFFFFll, v)) return false;
        out = static_cast<std::uint32_t>(v);
        return true;
    }
    bool colors(const F& f) {
        return f.size() == 7 && colorValue(f[1], s_.lockColor_.back) && colorValue(f[2], s_.lockColor_.fore) &&
               colorValue(f[3], s_.selColor_.back) && colorValue(f[4], s_.selColor_.fore) &&
               colorValue(f[5], s_.grayColor_.back) && colorValue(f[6], s_.grayColor_.fore);
    }
    template <class T>
    static bool nextId(std::string_view s, const std::vector<T>& pool) {
        long long id = 0;
        return toInt(s, 1, kMaxPool, id) && static_cast<std::size_t>(id) == pool.size();
    }
    bool font(const F& f) {
        long long h = 0, b = 0;
        Font font;
        if (f.size() != 5 || !nextId(f[1], s_.fonts_) || !toInt(f[2], 1, 1000, h) || !toInt(f[3], 0, 1, b) ||
            !unescape(f[4], font.name))
            return false;
        font.height = int(h);
        font.bold = b == 1;
        s_.fonts_.push_back(std::move(font));
        return true;
    }
    bool type(const F& f) {
        if (f.size() != 16 || !nextId(f[1], s_.types_)) return false;
        long long code = 0, style = 0, maxLen = 0, cs = 0, cc = 0, dec = 0, sep = 0, pk = 0, bt = 0, sh = 0;
        CellType t;
        if (!toInt(f[2], 0, 255, code) || !toInt(f[3], INT64_MIN + 1, INT64_MAX, style) || !toInt(f[4], -1, 1 << 30, maxLen) ||
            !toInt(f[5], 0, 3, cs) || !toInt(f[6], 0, 2, cc) || !toInt(f[7], 0, 15, dec) || !toDouble(f[8], t.minimum) ||
            !toDouble(f[9], t.maximum) || !toInt(f[10], 0, 1, sep) || !toInt(f[11], 0, 1000, pk) ||
            !toInt(f[12], 0, 1000, bt) || !toInt(f[13], 0, 1000, sh) || !unescape(f[14], t.text))
            return false;
        switch (static_cast<CellKind>(code)) {
            case CellKind::General: case CellKind::Edit: case CellKind::StaticText: case CellKind::Button:
            case CellKind::ComboBox: case CellKind::Integer: case CellKind::CheckBox: case CellKind::Number:
            case CellKind::Currency: case CellKind::Percent: break;
            default: return false;
        }
        if (t.minimum > t.maximum) return false;
        t.kind = static_cast<CellKind>(code);
        t.style = style;
        t.maxLength = int(maxLen);
        t.charSet = int(cs);
        t.charCase = int(cc);
        t.decimals = int(dec);
        t.separator = sep == 1;
        t.pictureKind = int(pk);
        t.buttonType = int(bt);
        t.shadowSize = int(sh);
        std::string items;
        if (f[15] == "%") {
            t.items.emplace_back();
        } else {
            if (!unescape(f[15], items)) return false;
            if (!items.empty()) t.items = CellType::comboBox(0, items).items;
        }
        s_.types_.push_back(std::move(t));
        return true;
    }
    bool color(const F& f) {
        Color c;
        if (f.size() != 4 || !nextId(f[1], s_.colors_) || !colorValue(f[2], c.back) || !colorValue(f[3], c.fore)) return false;
        s_.colors_.push_back(c);
        return true;
    }
    bool border(const F& f) {
        long long t = 0, st = 0;
        Sheet::BorderStyle b;
        if (f.size() != 5 || !nextId(f[1], s_.borders_) || !toInt(f[2], 0, 0xFFFF, t) || !toInt(f[3], 0, 0xFFFF, st) ||
            !colorValue(f[4], b.color))
            return false;
        b.type = int(t);
        b.style = int(st);
        s_.borders_.push_back(b);
        return true;
    }
    bool colwidth(const F& f) {
        long long c = 0, px = 0;
        return f.size() == 3 && toInt(f[1], 0, s_.maxCols_, c) && toInt(f[2], 0, 100000, px) &&
               s_.setColWidthInPixels(int(c), int(px));
    }
    bool rowheight(const F& f) {
        long long r = 0, px = 0;
        return f.size() == 3 && toInt(f[1], 0, s_.maxRows_, r) && toInt(f[2], 0, 100000, px) &&
               s_.setRowHeightInPixels(int(r), int(px));
    }
    bool span(const F& f) {
        long long c = 0, r = 0, nc = 0, nr = 0;
        // Each new span is checked against every other one; the bound keeps
        // a file of many spans from taking quadratic time.
        if (s_.spans_.size() >= kMaxFileSpans) return false;
        return f.size() == 5 && toInt(f[1], 0, s_.maxCols_, c) && toInt(f[2], 0, s_.maxRows_, r) &&
               toInt(f[3], 1, kMaxCols, nc) && toInt(f[4], 1, kMaxRows, nr) && s_.addSpan(int(c), int(r), int(nc), int(nr));
    }
    bool function(const F& f) {
        long long lo = 0, hi = 0, fl = 0;
        if (f.size() != 5 || !toInt(f[2], 0, kMaxArguments, lo) || !toInt(f[3], 0, kMaxArguments, hi) ||
            !toInt(f[4], 0, 0xFFFF, fl))
            return false;
        for (const auto& e : s_.custom_)
            if (e.name == f[1]) return false;
        return s_.addCustomFunction(f[1], int(lo), int(hi), int(fl), nullptr);
    }
    bool cell(const F& f) {
        long long c = 0, r = 0;
        if (f.size() < 3 || !toInt(f[1], 0, s_.maxCols_, c) || !toInt(f[2], 0, s_.maxRows_, r)) return false;
        int ci = int(c), ri = int(r);
        // Each cell once: a second line for it would silently drop the first.
        // The mark lives in the cell, so that it costs no memory of its own.
        Sheet::Cell& cell = s_.touchCell(ci, ri);
        if (cell.loaded) return false;
        cell.loaded = true;
        std::string formula;
        bool hasFormula = false;
        std::string seen;
        for (std::size_t i = 3; i < f.size(); ++i) {
            std::string_view item = f[i];
            if (item.size() < 2 || item[1] != '=') return false;
            char k = item[0];
            if (seen.find(k) != std::string::npos) return false;
            seen += k;
            std::string_view v = item.substr(2);
            long long id = 0;
            switch (k) {
                case 'd':
                    if (!unescape(v, cell.data)) return false;
                    cell.dataChanged();
                    break;
                case 't': {
                    std::string tagText;
                    if (!unescape(v, tagText)) return false;
                    cell.tag.assign(tagText);
                    break;
                }
                case 'f':
                    if (!unescape(v, formula) || formula.empty() || formula.size() > kMaxSavedFormula) return false;
                    hasFormula = true;
                    break;
                case 'y': if (!toInt(v, 1, s_.types_.size() - 1, id)) return false; cell.type = std::uint32_t(id); break;
                case 'o': if (!toInt(v, 1, s_.fonts_.size() - 1, id)) return false; cell.font = std::uint32_t(id); break;
                case 'c': if (!toInt(v, 1, s_.colors_.size() - 1, id)) return false; cell.color = std::uint32_t(id); break;
                case 'b': if (!toInt(v, 1, s_.borders_.size() - 1, id)) return false; cell.border = std::uint32_t(id); break;
                case 'l': if (v != "1") return false; cell.locked = true; break;
                default: return false;
            }
        }
        if (hasFormula) {
            if (ci < 1 || ri < 1) return false;  // header cells hold no formulas
            Program program;
            bool ok = compileFormula(formula, ci, ri, RefStyle::A1, program, nullptr, kMaxSavedFormula);
            std::string shown = cell.data;
            s_.installFormula(ci, ri, std::move(program), ok ? std::string() : formula, !ok);
            // The saved value stands until the grid is recalculated.
            Sheet::FormulaSlot& slot = s_.slots_[cell.formula - 1];
            if (ok) {
                double d = 0;
                if (shown.empty()) slot.result = Value{};
                else if (ErrorCode e = parseErrorText(shown); e != ErrorCode::None) slot.result = Value::makeError(e);
                else if (parseNumber(shown, d)) slot.result = Value::makeNumber(d);
                else if (shown == "TRUE" || shown == "FALSE") slot.result = Value::makeBool(shown == "TRUE");
                else slot.result = Value::makeText(shown);
            }
            cell.data = valueToText(slot.result);
            cell.dataChanged();
        }
        return true;
    }

    Sheet& s_;
    std::string_view text_;
    std::size_t budget_ = 0;
};

bool Sheet::loadFromText(std::string_view text, std::string* error) {
    if (recalculating_) {
        if (error) *error = "the grid is being recalculated";
        return false;
    }
    Sheet fresh;
    // Counts come first in the file; while reading, every new formula is
    // only recorded, the index of who reads what is built once afterwards.
    fresh.options_[option::AutoCalc] = false;
    std::string why;
    if (text.size() > kMaxFileSize) {
        if (error) *error = "file too large";
        return false;
    }
    FileReader reader(fresh, text);
    if (!reader.run(why)) {
        if (error) *error = why;
        return false;
    }
    fresh.measure_ = std::move(measure_);
    // Handles given out before stay good.
    fresh.pictures_ = std::move(pictures_);
    fresh.checkObserver_ = std::move(checkObserver_);
    fresh.clientW_ = clientW_;
    fresh.clientH_ = clientH_;
    *this = std::move(fresh);
    dependentsValid_ = false;
    if (options_[option::AutoCalc]) recalc();
    return true;
}

bool Sheet::loadFromFile(const std::string& path) {
    std::string text;
    if (!files::readFile(path, text, kMaxFileSize)) return false;
    return loadFromText(text);
}

}  // namespace spread
