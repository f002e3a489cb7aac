// The grid model: storage, cell types, options, structure editing, view state.
// Formula evaluation lives in calc.cpp, files in file.cpp.
//
// Sections: cell types - construction - addressing - counts - texts (and
// clipboard text) - formats - spans - structure - sizes - options and
// settings - view state - custom functions
#include "spread/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace spread {

namespace {

// data() and tag() return references, so they need an object that outlives the call when the cell
// is not stored or has no tag. A temporary string would leave the caller with a dangling
// reference.
const std::string kEmpty;

// Changes ASCII letters and leaves other bytes alone, so the result does not depend on the locale
// and multi-byte characters are not broken.
char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string fixedText(double v, int decimals) {
    // Room for the longest result: the largest double has 309 digits before the point, and a sign,
    // the point and 15 decimals bring that to 326 characters plus the terminator.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 15), v);
    return buf;
}

}  // namespace

// ---- Cell types ----------------------------------------------------------------

CellType CellType::edit(std::int64_t style, int maxLength, int charSet, int charCase) {
    CellType t;
    t.kind = CellKind::Edit;
    t.style = style;
    t.maxLength = maxLength;
    t.charSet = charSet;
    t.charCase = charCase;
    return t;
}

CellType CellType::staticText(std::int64_t style) {
    CellType t;
    t.kind = CellKind::StaticText;
    t.style = style;
    return t;
}

// Shared by the numeric kinds, which differ in `kind` but use the same decimals, bounds and
// separator fields. The decimals are held to 0..15, the same range fixedText() accepts.
CellType CellType::number(std::int64_t style, int decimals, double minimum, double maximum, bool separator,
                          CellKind kind) {
    CellType t;
    t.kind = kind;
    t.style = style;
    t.decimals = std::clamp(decimals, 0, 15);
    // Callers pass the bounds in either order.
    t.minimum = std::min(minimum, maximum);
    // Bounds given as (100, 0) become minimum 0 and maximum 100. setValue() passes both to
    // std::clamp, which is undefined when the lower bound exceeds the upper one.
    t.maximum = std::max(minimum, maximum);
    t.separator = separator;
    return t;
}

// Zero decimals make value() print the number rounded to a whole one.
CellType CellType::integer(std::int64_t style, double minimum, double maximum) {
    CellType t = number(style, 0, minimum, maximum, false, CellKind::Integer);
    return t;
}

CellType CellType::comboBox(std::int64_t style, std::string_view items) {
    CellType t;
    t.kind = CellKind::ComboBox;
    t.style = style;
    // An empty list gives no items at all; without this test the loop would add one empty item.
    if (!items.empty()) {
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = items.find('\t', start);
            // Empty pieces are kept, because an item's position is its value in setValue() and
            // value(): "a\t\tb" gives "a", "" and "b", and a trailing tab adds an empty last item.
            t.items.emplace_back(items.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
    }
    return t;
}

CellType CellType::checkBox(std::int64_t style, std::string text, int pictureKind, PictureHandle up,
                            PictureHandle down, PictureHandle focusUp, PictureHandle focusDown) {
    CellType t;
    t.kind = CellKind::CheckBox;
    t.style = style;
    t.text = std::move(text);
    t.pictureKind = pictureKind;
    t.upPicture = up;
    t.downPicture = down;
    t.focusUpPicture = focusUp;
    t.focusDownPicture = focusDown;
    return t;
}

CellType CellType::button(std::int64_t style, std::string text, PictureHandle picture, int buttonType,
                          int shadowSize) {
    CellType t;
    t.kind = CellKind::Button;
    t.style = style;
    t.text = std::move(text);
    // A button has a single picture, kept in the field a check box uses for its "up" state.
    t.upPicture = picture;
    t.buttonType = buttonType;
    t.shadowSize = shadowSize;
    return t;
}

// ---- Construction ------------------------------------------------------------------

Sheet::Sheet() { clearAll(); }
Sheet::~Sheet() = default;
Sheet::Sheet(Sheet&&) noexcept = default;
Sheet& Sheet::operator=(Sheet&&) noexcept = default;

// Handles are the position in pictures_ plus one, so 0 can mean "no picture". The search compares
// pointers, not image contents: adding the same shared object twice returns the first handle,
// while an equal copy gets a new one.
PictureHandle Sheet::addPicture(std::shared_ptr<const Picture> picture) {
    if (!picture) return 0;
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (pictures_[i] == picture) return PictureHandle(i + 1);
    pictures_.push_back(std::move(picture));
    return PictureHandle(pictures_.size());
}

// The sheet keeps ownership; the returned pointer is null for handle 0 or one that was not given
// out.
const Picture* Sheet::picture(PictureHandle handle) const {
    if (handle == 0 || handle > pictures_.size()) return nullptr;
    return pictures_[handle - 1].get();
}

// Returns cells, formulas, formats, spans and options to the state of a new grid, and the
// constructor relies on it to set up the pools. Pictures, custom functions, cursors, action keys
// and the view state are not touched, so picture handles stay usable.
void Sheet::clearAll() {
    maxRows_ = maxCols_ = 0;
    rows_.clear();
    // Index 0 exists from the start, for rows as for columns; the cells that can become active
    // begin at 1.
    rows_.emplace_back();
    colWidths_.assign(1, -1);
    storedCells_ = 0;
    // Entry 0 of each pool is the default format. A new cell's ids refer to it, and intern() and
    // pooledAt() read pool[0] without checking, so no pool may be left empty.
    types_.assign(1, CellType{});
    fonts_.assign(1, Font{});
    colors_.assign(1, Color{});
    borders_.assign(1, BorderStyle{});
    spans_.clear();
    slots_.clear();
    freeSlots_.clear();
    cellDependents_.clear();
    rangeDependents_.clear();
    rangeBlocks_.clear();
    wideRanges_.clear();
    pending_.clear();
    // With no formulas left, the empty dependent tables are already correct and need no rebuild.
    dependentsValid_ = true;
    std::fill(std::begin(options_), std::end(options_), false);
    for (int o : {option::ColHeaders, option::RowHeaders, option::AutoCalc, option::Redraw, option::HScrollBar,
                  option::VScrollBar, option::AutoClipboard, option::ProcessTab})
        options_[o] = true;
}

// ---- Addressing --------------------------------------------------------------------

bool Sheet::isValidCell(int col, int row) const { return colIndex(col) >= 0 && rowIndex(row) >= 0; }

// Takes grid indices as colIndex() and rowIndex() return them, so a negative one from a refused
// coordinate simply gives null. Null also means the cell was not stored yet, which callers treat
// as an empty cell with default formats. The pointer does not survive growth of the row or of
// rows_.
const Sheet::Cell* Sheet::findCell(int ci, int ri) const {
    if (ri < 0 || ci < 0 || static_cast<std::size_t>(ri) >= rows_.size()) return nullptr;
    const Row& r = rows_[ri];
    if (static_cast<std::size_t>(ci) >= r.cells.size()) return nullptr;
    return &r.cells[ci];
}

// Creates the cell if needed, together with the rows before it. Both indices must already be
// checked as non-negative. The reference is good until the row's cells or rows_ grow or shrink, so
// it must not be kept across calls that may do so.
Sheet::Cell& Sheet::touchCell(int ci, int ri) {
    if (static_cast<std::size_t>(ri) >= rows_.size()) rows_.resize(ri + 1);
    Row& r = rows_[ri];
    if (static_cast<std::size_t>(ci) >= r.cells.size()) {
        // Grow to the grid's width at once so that filling a row cell by
        // cell does not reallocate for every column.
        std::size_t want = std::max<std::size_t>(ci + 1, std::min<std::size_t>(maxCols_ + 1, ci + 16));
        // With 100 columns, touching column 1 of an empty row makes min(101, 17) = 17 cells, and
        // touching column 20 later extends the row to 36. With 5 columns the row gets its full 6
        // cells at once. storedCells_ counts these blank cells too, so code that resizes a row has
        // to keep it in step.
        storedCells_ += want - r.cells.size();
        r.cells.resize(want);
    }
    return r.cells[ci];
}

// Returns the id a cell stores for a format. Equal values can have several ids: red, blue, red
// gives 1, 2 and 3, since only the default and the last entry are compared. Compare the pooled
// values, not the ids, to tell whether two cells look alike.
template <class T>
std::uint32_t Sheet::intern(std::vector<T>& pool, const T& v) {
    // Ranges usually repeat the last format given, so only the default and
    // the newest entries are checked before a new one is added.
    if (pool[0] == v) return 0;
    if (pool.size() > 1 && pool.back() == v) return static_cast<std::uint32_t>(pool.size() - 1);
    pool.push_back(v);
    return static_cast<std::uint32_t>(pool.size() - 1);
}

// ---- Counts ----------------------------------------------------------------------------

bool Sheet::setMaxRows(int rows) {
    if (rows < 0 || rows > kMaxRows) return false;
    // Only the count changes. Rows already stored beyond a smaller count keep their cells in
    // rows_.
    maxRows_ = rows;
    return true;
}

bool Sheet::setMaxCols(int cols) {
    if (cols < 0 || cols > kMaxCols) return false;
    maxCols_ = cols;
    return true;
}

// ---- Texts -----------------------------------------------------------------------------

bool Sheet::setData(int col, int row, std::string_view text) {
    int ci = colIndex(col), ri = rowIndex(row);
    if (ci < 0 || ri < 0) return false;
    // The cell is created even for an empty text, so writing "" to an untouched position still
    // takes storage.
    Cell& cell = touchCell(ci, ri);
    // A custom function may write into its calling grid while that grid is
    // being recalculated; the formula table must not change under it, so
    // the formula stays and only its shown text is replaced.
    if (cell.formula && !recalculating_) removeFormula(cell);
    // Only a grid with an observer pays for the type look-up.
    bool wasOn = false, box = checkObserver_ && types_[cell.type].kind == CellKind::CheckBox;
    // The old state has to be read before the text is replaced below. Only the exact text "1"
    // counts as on; "0", "" and anything else are off, so going from "" to "0" tells the observer
    // nothing.
    if (box) wasOn = cell.data == "1";
    cell.data.assign(text);
    // Each direct edit of cell.data in the grid code is followed by this call; new code that
    // changes the text in place needs it as well.
    cell.dataChanged();
    if (box && wasOn != (text == "1")) {
        // The observer may write into the sheet; `cell` is not used after it.
        if (slots_.size() != freeSlots_.size()) afterChange(ci, ri);
        // The observer gets grid indices and the new state, which is the opposite of the old one
        // because the two were just found to differ. Dependent formulas were handled first, so it
        // does not run ahead of them.
        checkObserver_(ci, ri, !wasOn);
        return true;
    }
    // Checked here as well as inside: a grid without formulas is the common
    // case and a column fill should not pay a call per cell for it.
    if (slots_.size() != freeSlots_.size()) afterChange(ci, ri);
    return true;
}

// The text of a formula cell is its shown result, so pending work is flushed before the cell is
// read. The reference points into the cell itself; copy the text if the sheet may change while it
// is in use.
const std::string& Sheet::data(int col, int row) const {
    flushPending();
    const Cell* c = findCell(colIndex(col), rowIndex(row));
    return c ? c->data : kEmpty;
}

// Stores a value in the form the cell's type expects, then hands the text to setData(), which does
// the actual write. A false answer means a coordinate off the sheet or, for the numeric kinds, a
// text that is no number; the cell then stays as it was.
bool Sheet::setValue(int col, int row, std::string_view text) {
    int ci = colIndex(col), ri = rowIndex(row);
    if (ci < 0 || ri < 0) return false;
    const CellType& type = cellType(col, row);
    switch (type.kind) {
        case CellKind::ComboBox: {
            double index = -1;
            // A text that is no index is kept as typed in an editable combo box and stored as
            // blank in one that allows list items only.
            if (!parseNumber(text, index)) return setData(col, row, type.isComboEditable() ? text : "");
            // The index counts from 0 and is rounded: with three items, "1.6" picks the last one.
            // An index outside the list clears the cell instead of failing.
            long i = std::lround(index);
            return setData(col, row, (i >= 0 && static_cast<std::size_t>(i) < type.items.size())
                                         ? std::string_view(type.items[i]) : std::string_view());
        }
        case CellKind::CheckBox: {
            double v = 0;
            // Any non-zero number switches the box on, so "2" and "50%" do; texts that are not
            // numbers, such as "yes", switch it off.
            bool on = text == "1" || (parseNumber(text, v) && v != 0);
            return setData(col, row, on ? "1" : "0");
        }
        case CellKind::Number: case CellKind::Currency: case CellKind::Percent: case CellKind::Integer: {
            double v = 0;
            // Must come before parseNumber(), which rejects an empty text; otherwise a numeric
            // cell could not be cleared this way.
            if (text.empty()) return setData(col, row, "");
            if (!parseNumber(text, v)) return false;
            // A number outside the bounds is moved to the nearest one without an error: with a
            // maximum of 100, "250" is stored as "100". The decimals of the type are not applied
            // here but when value() prints the number.
            v = std::clamp(v, type.minimum, type.maximum);
            return setData(col, row, formatNumber(v));
        }
        default:
            return setData(col, row, text);
    }
}

// The counterpart of setValue(): a combo box answers the index of its item, a check box "0" or
// "1", and numeric kinds the number with the type's decimals. data() returns the stored text
// instead.
std::string Sheet::value(int col, int row) const {
    flushPending();
    int ci = colIndex(col), ri = rowIndex(row);
    const Cell* c = findCell(ci, ri);
    if (!c) {
        if (ci < 0 || ri < 0) return {};
        const CellType& type = cellType(col, row);
        if (type.kind == CellKind::CheckBox) return "0";
        if (type.kind == CellKind::ComboBox) return "-1";
        return {};
    }
    const CellType& type = types_[c->type];
    // Formula cells are answered from the computed result before the type is considered, so a
    // combo box holding a formula gives the result and not an index. The id in the cell is the
    // slot position plus one, leaving 0 for "no formula". With one decimal, a numeric result of
    // 2.34 reads "2.3"; errors and texts go through valueToText().
    if (c->formula) {
        const Value& v = slots_[c->formula - 1].result;
        bool number = type.kind == CellKind::Number || type.kind == CellKind::Currency ||
                      type.kind == CellKind::Percent || type.kind == CellKind::Integer;
        return number && v.type == Value::Type::Number ? fixedText(v.number, type.decimals) : valueToText(v);
    }
    switch (type.kind) {
        case CellKind::ComboBox: {
            // The first match wins when the list holds the same text twice. A text that is not in
            // the list gives "-1".
            for (std::size_t i = 0; i < type.items.size(); ++i)
                if (type.items[i] == c->data) return std::to_string(i);
            return "-1";
        }
        case CellKind::CheckBox: return c->data == "1" ? "1" : "0";
        case CellKind::Number: case CellKind::Currency: case CellKind::Percent: case CellKind::Integer: {
            double v = 0;
            // Text that is not a number, including an empty one, is returned as it stands, because
            // setData() can put any text into a numeric cell.
            if (!parseNumber(c->data, v)) return c->data;
            return fixedText(v, type.decimals);
        }
        default: return c->data;
    }
}

// False has two meanings. For a bad coordinate or during a recalculation nothing has changed; for
// a text that does not compile, the formula is installed all the same, marked broken and with its
// source kept, so the user can see and correct it.
bool Sheet::setFormula(int col, int row, std::string_view text) {
    int ci = colIndex(col), ri = rowIndex(row);
    if (ci < 0 || ri < 0 || recalculating_) return false;
    Cell& cell = touchCell(ci, ri);
    // The old formula goes before the new text is looked at, so a blank or broken entry replaces
    // it too.
    removeFormula(cell);
    std::string_view trimmed = text;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    // Nothing but spaces means "remove the formula": the shown text is cleared as well, and
    // dependents are told through afterChange().
    if (trimmed.empty()) {
        cell.data.clear();
        cell.dataChanged();
        afterChange(ci, ri);
        return true;
    }
    Program program;
    // Formulas are compiled for cells from column 1 and row 1 on. In a header cell the test fails
    // before compiling, and the text is kept as a broken formula.
    bool ok = ci >= 1 && ri >= 1 && compileFormula(text, ci, ri, refStyle_, program);
    std::string source;
    if (!ok) {
        // The kept source is cut to kMaxFormulaLength and given a leading "=" if it has none, so
        // formula() returns it in the same form as a printed one. It can thus be one character
        // longer than the limit.
        source.assign(text.substr(0, kMaxFormulaLength));
        if (source.empty() || source.front() != '=') source.insert(0, "=");
    }
    installFormula(ci, ri, std::move(program), std::move(source), !ok);
    afterChange(ci, ri);
    return ok;
}

// A working formula is printed from its compiled program, so the text follows the current
// reference style and may differ in spelling from what was typed. A broken one has no usable
// program and gives back its source.
std::string Sheet::formula(int col, int row) const {
    const Cell* c = findCell(colIndex(col), rowIndex(row));
    if (!c || !c->formula) return {};
    const FormulaSlot& s = slots_[c->formula - 1];
    if (s.broken) return s.source;
    return printFormula(s.program, s.col, s.row, refStyle_);
}

bool Sheet::hasFormula(int col, int row) const {
    const Cell* c = findCell(colIndex(col), rowIndex(row));
    return c && c->formula;
}

bool Sheet::setTag(int col, int row, std::string_view tag) {
    int ci = colIndex(col), ri = rowIndex(row);
    if (ci < 0 || ri < 0) return false;
    touchCell(ci, ri).tag.assign(tag);
    return true;
}

const std::string& Sheet::tag(int col, int row) const {
    const Cell* c = findCell(colIndex(col), rowIndex(row));
    // tag.text is a pointer that is null for a cell without a tag, so the test is needed before it
    // is dereferenced.
    return c && c->tag.text ? *c->tag.text : kEmpty;
}

// False covers both a coordinate off the sheet and an empty text; `out` is empty in either case.
bool Sheet::cellText(int col, int row, TextKind kind, std::string& out) const {
    out.clear();
    if (!isValidCell(col, row)) return false;
    switch (kind) {
        case TextKind::Data: out = data(col, row); break;
        case TextKind::Formula: out = formula(col, row); break;
        case TextKind::Tag: out = tag(col, row); break;
        case TextKind::Value: out = value(col, row); break;
    }
    return !out.empty();
}

// Booleans count as 1 or 0. For empty cells, texts and errors the answer is false and `out` keeps
// its old content.
bool Sheet::getFloat(int col, int row, double& out) const {
    if (!isValidCell(col, row)) return false;
    Value v = cellValue(col, row);
    if (v.type == Value::Type::Number || v.type == Value::Type::Bool) { out = v.number; return true; }
    return false;
}

// Removes formulas, texts and tags but leaves types, fonts, colors, borders and locks. The corners
// may come in any order, and locked cells are cleared like others. The loops stop at the stored
// cells, so clearing a huge, mostly empty block is cheap.
bool Sheet::clearRange(int c1, int r1, int c2, int r2) {
    int a = colIndex(c1), b = rowIndex(r1), c = colIndex(c2), d = rowIndex(r2);
    if (a < 0 || b < 0 || c < 0 || d < 0 || recalculating_) return false;
    if (a > c) std::swap(a, c);
    if (b > d) std::swap(b, d);
    std::vector<std::pair<int, int>> switchedOff;
    for (int ri = b; ri <= d && static_cast<std::size_t>(ri) < rows_.size(); ++ri) {
        Row* r = &rows_[ri];
        for (int ci = a; ci <= c && static_cast<std::size_t>(ci) < r->cells.size(); ++ci) {
            Cell& cell = r->cells[ci];
            removeFormula(cell);
            // Has to be asked before the text is cleared, since the old "1" is the only sign that
            // the box was on.
            if (checkObserver_ && cell.data == "1" && types_[cell.type].kind == CellKind::CheckBox)
                switchedOff.emplace_back(ci, ri);
            cell.data.clear();
            cell.dataChanged();
            cell.tag.clear();
        }
    }
    // One recalculation for the whole block instead of one per cell.
    if (options_[option::AutoCalc]) recalc();
    // Told after the whole block is cleared, so an observer sees it as it ends.
    for (auto [ci, ri] : switchedOff) checkObserver_(ci, ri, false);
    return true;
}

namespace {

// The clipboard form spreadsheet programs exchange: cells separated by tab,
// rows ended by a line end; a cell holding a tab or a line end, or starting
// with a double quote, is written in double quotes with its quotes doubled.
void appendClipField(std::string& out, std::string_view text) {
    // A quote inside the text needs no quoting, but one at the start does, as the reader would
    // take it for an opening quote: a"b is written as it is, while "a becomes """a".
    if (text.empty() || (text.front() != '"' && text.find_first_of("\t\r\n") == std::string_view::npos)) {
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

// One cell of the clipboard form from `pos`; `pos` is left on the tab or
// line end after it, or at the end. A quote that is never closed leaves the
// field as it stands, so a stray quote cannot swallow the rest of the text.
std::string readClipField(std::string_view text, std::size_t& pos) {
    if (pos < text.size() && text[pos] == '"') {
        std::string field;
        std::size_t i = pos + 1;
        while (i < text.size()) {
            if (text[i] == '"') {
                // Two quotes in a row stand for one and do not end the field: "a""b"c is read as
                // a"bc, the last letter being the text after the closing quote.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                break;
            }
            field += text[i++];
        }
        // `i` stands on the closing quote if there was one. Otherwise control falls through to the
        // plain reading below, which starts again at `pos` and keeps the opening quote as text.
        if (i < text.size()) {
            // What follows the closing quote up to the separator is kept.
            std::size_t end = std::min(text.find_first_of("\t\r\n", i + 1), text.size());
            field.append(text.substr(i + 1, end - i - 1));
            pos = end;
            return field;
        }
    }
    // find_first_of() gives npos, the largest size value, when no separator follows, so the
    // minimum is then the end of the text.
    std::size_t end = std::min(text.find_first_of("\t\r\n", pos), text.size());
    std::string field(text.substr(pos, end - pos));
    pos = end;
    return field;
}

}  // namespace

// Writes the shown texts, not formulas or typed values. A cell that is not stored still gets its
// tab, so columns stay aligned, and the last row also ends with a line end, which pasteText() does
// not take for another row.
std::string Sheet::clipText(int c1, int r1, int c2, int r2) const {
    flushPending();
    int a = colIndex(c1), b = rowIndex(r1), c = colIndex(c2), d = rowIndex(r2);
    if (a < 0 || b < 0 || c < 0 || d < 0) return {};
    if (a > c) std::swap(a, c);
    if (b > d) std::swap(b, d);
    std::string out;
    for (int ri = b; ri <= d; ++ri) {
        for (int ci = a; ci <= c; ++ci) {
            if (ci > a) out += '\t';
            if (const Cell* cell = findCell(ci, ri)) appendClipField(out, cell->data);
        }
        out += "\r\n";
    }
    return out;
}

// Writes the block with its first cell at (col, row): "x\ty\r\nz" at column 2, row 3 puts x in
// (2,3), y in (3,3) and z in (2,4). The answer tells whether a cell was changed, so false can also
// mean that everything was locked or already equal.
bool Sheet::pasteText(int col, int row, std::string_view text) {
    int c0 = colIndex(col), r0 = rowIndex(row);
    if (c0 < 0 || r0 < 0 || recalculating_) return false;
    bool changed = false;
    int ri = r0, ci = c0;
    std::size_t pos = 0;
    while (true) {
        // Runs at least once, so pasting an empty text empties the target cell unless it is
        // locked.
        std::string item = readClipField(text, pos);
        // Fields beyond the last column or on a locked cell are read and dropped, and the rest
        // keep their places. A formula is replaced even if its shown text equals the pasted one,
        // since the paste turns the cell into plain text.
        if (ci <= maxCols_ && !isLocked(ci, ri) && (data(ci, ri) != item || hasFormula(ci, ri))) {
            setData(ci, ri, item);
            changed = true;
        }
        if (pos >= text.size()) break;
        if (text[pos] == '\t') {
            ++pos;
            ++ci;
            continue;
        }
        // CR LF, LF or CR ends a row; the last line end ends the block.
        pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
        // The position is tested before the row moves on, so "a\r\n" fills one row while
        // "a\r\n\r\n" also writes an empty field in the next. Rows below the grid are not read.
        if (pos >= text.size() || ++ri > maxRows_) break;
        ci = c0;
    }
    return changed;
}

// ---- Formats ---------------------------------------------------------------------------

namespace {
// Formats are stored per cell, so a range call makes every cell of the
// range; a range beyond this many cells is refused rather than allocated.
constexpr long long kMaxRangeCells = 1ll << 26;

// Calls `f` with grid indices, row by row. Negative indices, which colIndex() and rowIndex() give
// for bad coordinates, refuse the whole range before any cell is touched, and the corners may come
// in any order.
template <class F>
bool forRange(int a, int b, int c, int d, F f) {
    if (a < 0 || b < 0 || c < 0 || d < 0) return false;
    if (a > c) std::swap(a, c);
    if (b > d) std::swap(b, d);
    // The product is taken in 64 bits because two large extents can overflow an int. The limit is
    // 67,108,864 cells: 1000 columns by 67,108 rows pass, one row more is refused.
    if (static_cast<long long>(c - a + 1) * (d - b + 1) > kMaxRangeCells) return false;
    for (int ri = b; ri <= d; ++ri)
        for (int ci = a; ci <= c; ++ci) f(ci, ri);
    return true;
}
}  // namespace

// A range with a coordinate off the sheet is refused before anything is
// interned; a range too large for forRange is refused after, as the value
// may still be in use elsewhere.
template <class T>
bool Sheet::setPooledRange(int c1, int r1, int c2, int r2, std::vector<T>& pool, const T& value,
                           std::uint32_t Cell::*field) {
    if (colIndex(c1) < 0 || colIndex(c2) < 0 || rowIndex(r1) < 0 || rowIndex(r2) < 0) return false;
    // Interned once, so all cells of the range share one id; `field` selects which of the cell's
    // format ids receives it.
    const std::uint32_t id = intern(pool, value);
    return forRange(colIndex(c1), rowIndex(r1), colIndex(c2), rowIndex(r2),
                    [&](int ci, int ri) { touchCell(ci, ri).*field = id; });
}

// Reads the format a cell points to, or the default entry when the cell is not stored or the
// coordinate is off the sheet. The reference points into the pool's vector, which may move when a
// new format is added, so do not hold it across a setter.
template <class T>
const T& Sheet::pooledAt(int col, int row, const std::vector<T>& pool, std::uint32_t Cell::*field) const {
    const Cell* c = findCell(colIndex(col), rowIndex(row));
    return c ? pool[c->*field] : pool[0];
}

bool Sheet::setCellType(int col, int row, const CellType& type) {
    return setCellTypeRange(col, row, col, row, type);
}

bool Sheet::setCellTypeRange(int c1, int r1, int c2, int r2, const CellType& type) {
    return setPooledRange(c1, r1, c2, r2, types_, type, &Cell::type);
}

const CellType& Sheet::cellType(int col, int row) const {
    return pooledAt(col, row, types_, &Cell::type);
}

bool Sheet::setLock(int col, int row, bool locked) { return setLockRange(col, row, col, row, locked); }

// The lock is a plain flag in the cell, not a pooled format, so it goes straight through
// forRange().
bool Sheet::setLockRange(int c1, int r1, int c2, int r2, bool locked) {
    return forRange(colIndex(c1), rowIndex(r1), colIndex(c2), rowIndex(r2),
                    [&](int ci, int ri) { touchCell(ci, ri).locked = locked; });
}

// pasteText() and setEditMode() respect the lock; setData(), setValue(), setFormula() and
// clearRange() write without asking. A cell that is not stored counts as unlocked.
bool Sheet::isLocked(int col, int row) const {
    const Cell* c = findCell(colIndex(col), rowIndex(row));
    return c && c->locked;
}

bool Sheet::setFont(int col, int row, const Font& f) { return setFontRange(col, row, col, row, f); }

bool Sheet::setFontRange(int c1, int r1, int c2, int r2, const Font& f) {
    return setPooledRange(c1, r1, c2, r2, fonts_, f, &Cell::font);
}

const Font& Sheet::font(int col, int row) const {
    return pooledAt(col, row, fonts_, &Cell::font);
}

bool Sheet::setColor(int col, int row, Color color) { return setColorRange(col, row, col, row, color); }

bool Sheet::setColorRange(int c1, int r1, int c2, int r2, Color color) {
    return setPooledRange(c1, r1, c2, r2, colors_, color, &Cell::color);
}

Color Sheet::color(int col, int row) const {
    return pooledAt(col, row, colors_, &Cell::color);
}

bool Sheet::setBorder(int col, int row, int type, int style, std::uint32_t color) {
    return setBorderRange(col, row, col, row, type, style, color);
}

bool Sheet::setBorderRange(int c1, int r1, int c2, int r2, int type, int style, std::uint32_t color) {
    return setPooledRange(c1, r1, c2, r2, borders_, BorderStyle{type, style, color}, &Cell::border);
}

// Id 0 is the default border and is reported as "no border", leaving the outputs untouched.
// Setting a style equal to the default therefore takes a border away, as intern() maps it to 0.
bool Sheet::border(int col, int row, int& type, int& style, std::uint32_t& color) const {
    const Cell* c = findCell(colIndex(col), rowIndex(row));
    if (!c || !c->border) return false;
    const BorderStyle& b = borders_[c->border];
    type = b.type;
    style = b.style;
    color = b.color;
    return true;
}

// ---- Spans ------------------------------------------------------------------------------

bool Sheet::addSpan(int col, int row, int numCols, int numRows) {
    int ci = colIndex(col), ri = rowIndex(row);
    // A span of a single cell would join nothing and is refused; deleteRows() and deleteCols()
    // drop spans that shrink to that size.
    if (ci < 0 || ri < 0 || numCols < 1 || numRows < 1 || (numCols == 1 && numRows == 1)) return false;
    // A span may reach past the count (a header title over the last column
    // and its neighbour), but not past the largest grid.
    if (ci + numCols - 1 > kMaxCols || ri + numRows - 1 > kMaxRows) return false;
    // Two blocks are apart when one ends before the other begins in either direction. A span of 3
    // columns from column 2 covers 2 to 4, so a new one may start at column 5, since 2 + 3 <= 5.
    for (const Span& s : spans_) {
        bool apart = ci + numCols <= s.col || s.col + s.numCols <= ci || ri + numRows <= s.row ||
                     s.row + s.numRows <= ri;
        if (!apart) return false;
    }
    spans_.push_back(Span{ci, ri, numCols, numRows});
    return true;
}

// Finds a span by its first cell only; any other cell it covers gives false. spanAt() can be used
// to find that first cell.
bool Sheet::removeSpan(int col, int row) {
    int ci = colIndex(col), ri = rowIndex(row);
    for (auto it = spans_.begin(); it != spans_.end(); ++it)
        if (it->col == ci && it->row == ri) { spans_.erase(it); return true; }
    return false;
}

bool Sheet::spanAt(int col, int row, Span& span) const {
    int ci = colIndex(col), ri = rowIndex(row);
    if (ci < 0 || ri < 0) return false;
    for (const Span& s : spans_) {
        if (ci >= s.col && ci < s.col + s.numCols && ri >= s.row && ri < s.row + s.numRows) {
            span = s;
            return true;
        }
    }
    return false;
}

// ---- Structure ----------------------------------------------------------------------------

bool Sheet::insertRows(int at, int count) {
    // `at` may be one past the last row, which inserts at the end. maxRows_ is not raised here,
    // while deleteRows() does lower it.
    if (recalculating_ || count < 1 || count > kMaxRows || at < 1 || at > maxRows_ + 1) return false;
    // If no stored row lies at or below `at`, there are no cells to move, but spans and formulas
    // still have to be adjusted.
    if (static_cast<std::size_t>(at) < rows_.size()) {
        std::vector<Row> blanks(count);
        rows_.insert(rows_.begin() + at, std::make_move_iterator(blanks.begin()), std::make_move_iterator(blanks.end()));
        // Rows pushed past the largest grid are gone; drop their formulas first.
        while (rows_.size() > static_cast<std::size_t>(kMaxRows) + 1) {
            for (Cell& c : rows_.back().cells) removeFormula(c);
            storedCells_ -= rows_.back().cells.size();
            rows_.pop_back();
        }
    }
    // Inserting 2 rows at 5 moves a span that starts in row 5 to row 7. One that covers rows 3 to
    // 6 starts above the insertion and keeps its place and size.
    for (Span& s : spans_) if (s.row >= at) s.row += count;
    spans_.erase(std::remove_if(spans_.begin(), spans_.end(), [](const Span& s) { return s.row + s.numRows - 1 > kMaxRows; }),
                 spans_.end());
    // Runs after the cells have reached their new places. In the four structure edits the first
    // argument is true for rows and false for columns, the last is true for inserting and false
    // for deleting.
    adjustFormulas(true, at, count, true);
    return true;
}

bool Sheet::deleteRows(int at, int count) {
    if (recalculating_ || count < 1 || at < 1 || at > maxRows_) return false;
    // Clipped to the rows that exist: deleting 5 rows from row 9 of 10 removes 2. Spans, formulas
    // and the count below all use the clipped number.
    count = std::min(count, maxRows_ - at + 1);
    std::size_t end = std::min<std::size_t>(rows_.size(), static_cast<std::size_t>(at) + count);
    if (static_cast<std::size_t>(at) < rows_.size()) {
        for (std::size_t r = at; r < end; ++r) {
            // Formulas are released while their cells still exist; erasing the row first would
            // leave their slots in use with no cell to refer to them.
            for (Cell& c : rows_[r].cells) removeFormula(c);
            storedCells_ -= rows_[r].cells.size();
        }
        rows_.erase(rows_.begin() + at, rows_.begin() + end);
    }
    std::vector<Span> kept;
    for (Span s : spans_) {
        // A span starting inside the deleted rows disappears, one below moves up, and one starting
        // above loses the rows it shared with them. A span of rows 3 to 7 with 3 rows deleted from
        // row 5 loses min(3, 3 + 5 - 5) = 3 rows and keeps rows 3 and 4.
        if (s.row >= at && s.row < at + count) continue;
        if (s.row >= at + count) s.row -= count;
        else if (s.row + s.numRows > at) s.numRows = std::max(1, s.numRows - std::min(count, s.row + s.numRows - at));
        if (s.numRows > 1 || s.numCols > 1) kept.push_back(s);
    }
    spans_ = std::move(kept);
    adjustFormulas(true, at, count, false);
    // Lowered last, so adjustFormulas() still sees the old count.
    maxRows_ -= count;
    return true;
}

bool Sheet::insertCols(int at, int count) {
    if (recalculating_ || count < 1 || count > kMaxCols || at < 1 || at > maxCols_ + 1) return false;
    for (Row& row : rows_) {
        Row* r = &row;
        // A row that ends before `at` has no cells to shift and stays short.
        if (r->cells.size() <= static_cast<std::size_t>(at)) continue;
        r->cells.insert(r->cells.begin() + at, count, Cell{});
        storedCells_ += count;
        // Cells pushed past the largest grid are dropped from the end, each giving up its formula
        // first, and storedCells_ follows one by one.
        while (r->cells.size() > static_cast<std::size_t>(kMaxCols) + 1) {
            removeFormula(r->cells.back());
            r->cells.pop_back();
            --storedCells_;
        }
    }
    if (colWidths_.size() > static_cast<std::size_t>(at)) {
        // -1 marks a column without a width of its own, for which colWidthInPixels() answers the
        // default. Existing widths move along with their columns.
        colWidths_.insert(colWidths_.begin() + at, count, -1);
        if (colWidths_.size() > static_cast<std::size_t>(kMaxCols) + 1) colWidths_.resize(kMaxCols + 1);
    }
    for (Span& s : spans_) if (s.col >= at) s.col += count;
    spans_.erase(std::remove_if(spans_.begin(), spans_.end(), [](const Span& s) { return s.col + s.numCols - 1 > kMaxCols; }),
                 spans_.end());
    adjustFormulas(false, at, count, true);
    return true;
}

bool Sheet::deleteCols(int at, int count) {
    if (recalculating_ || count < 1 || at < 1 || at > maxCols_) return false;
    count = std::min(count, maxCols_ - at + 1);
    for (Row& row : rows_) {
        Row* r = &row;
        if (r->cells.size() <= static_cast<std::size_t>(at)) continue;
        // The row may end inside the deleted columns, so the end is limited to the cells it has;
        // storedCells_ drops by what is really removed, not by `count`.
        std::size_t end = std::min<std::size_t>(r->cells.size(), static_cast<std::size_t>(at) + count);
        for (std::size_t c = at; c < end; ++c) removeFormula(r->cells[c]);
        storedCells_ -= end - at;
        r->cells.erase(r->cells.begin() + at, r->cells.begin() + end);
    }
    if (colWidths_.size() > static_cast<std::size_t>(at))
        colWidths_.erase(colWidths_.begin() + at,
                         colWidths_.begin() + std::min<std::size_t>(colWidths_.size(), static_cast<std::size_t>(at) + count));
    std::vector<Span> kept;
    for (Span s : spans_) {
        if (s.col >= at && s.col < at + count) continue;
        if (s.col >= at + count) s.col -= count;
        else if (s.col + s.numCols > at) s.numCols = std::max(1, s.numCols - std::min(count, s.col + s.numCols - at));
        if (s.numRows > 1 || s.numCols > 1) kept.push_back(s);
    }
    spans_ = std::move(kept);
    adjustFormulas(false, at, count, false);
    maxCols_ -= count;
    return true;
}

bool Sheet::copyRange(int c1, int r1, int c2, int r2, int destCol, int destRow) {
    int a = colIndex(c1), b = rowIndex(r1), c = colIndex(c2), d = rowIndex(r2);
    int dc = colIndex(destCol), dr = rowIndex(destRow);
    if (a < 0 || b < 0 || c < 0 || d < 0 || dc < 0 || dr < 0 || recalculating_) return false;
    if (a > c) std::swap(a, c);
    if (b > d) std::swap(b, d);
    int w = c - a + 1, h = d - b + 1;
    // The block has to fit completely within the grid; a copy is refused rather than cut off at
    // the edge.
    if (dc + w - 1 > maxCols_ || dr + h - 1 > maxRows_) return false;
    // Through a buffer of the stored source cells, so overlapping blocks copy
    // as the source was and the work follows the cells that exist, not the
    // size of the block.
    struct Copied { int x = 0, y = 0; Cell cell; bool hasFormula = false; Program program; std::string source; bool broken = false; };
    std::vector<Copied> buffer;
    auto storedRow = [&](int ri) -> const Row* {
        return ri >= 0 && static_cast<std::size_t>(ri) < rows_.size() ? &rows_[ri] : nullptr;
    };
    for (int y = 0; y < h; ++y) {
        const Row* row = storedRow(b + y);
        if (!row) { if (static_cast<std::size_t>(b + y) >= rows_.size()) break; continue; }
        // Negative when the row ends before column `a`; the loop then does not run.
        int xEnd = std::min<int>(w, static_cast<int>(row->cells.size()) - a);
        for (int x = 0; x < xEnd; ++x) {
            const Cell& src = row->cells[a + x];
            // Cells without text, tag, formula or format need no copy, because the target cells
            // are reset to blank before the copies are placed.
            if (src.data.empty() && src.tag.empty() && !src.formula && !src.type && !src.font && !src.color &&
                !src.border && !src.locked)
                continue;
            Copied k;
            k.x = x;
            k.y = y;
            k.cell = src;
            // The copy must not carry the slot id. Two cells would then share one formula slot,
            // and removing the formula from one would take it from the other.
            k.cell.formula = 0;
            if (src.formula) {
                // The program and source are copied out now, as emptying an overlapping target
                // below may release the source's own slot.
                const FormulaSlot& fs = slots_[src.formula - 1];
                k.hasFormula = true;
                k.program = fs.program;
                k.source = fs.source;
                k.broken = fs.broken;
            }
            buffer.push_back(std::move(k));
        }
    }
    // Empty the target block where it has cells, then place the copies.
    for (int y = 0; y < h; ++y) {
        int tr = dr + y;
        if (static_cast<std::size_t>(tr) >= rows_.size()) break;
        Row& row = rows_[tr];
        int xEnd = std::min<int>(w, static_cast<int>(row.cells.size()) - dc);
        for (int x = 0; x < xEnd; ++x) {
            Cell& dst = row.cells[dc + x];
            // Must come before the cell is reset, which would otherwise lose the id and leave the
            // slot occupied.
            removeFormula(dst);
            dst = Cell{};
        }
    }
    for (Copied& k : buffer) {
        int ti = dc + k.x, tr = dr + k.y;
        Cell& dst = touchCell(ti, tr);
        dst = std::move(k.cell);
        // Header cells take the copied text and formats but no formula, in line with setFormula(),
        // which compiles none there.
        if (k.hasFormula && ti >= 1 && tr >= 1) {
            // The shift is target minus source: copying B2 to D5 moves relative references by 2
            // columns and 3 rows, so =A1 becomes =C4, while $A$1 stays.
            shiftRelative(k.program, ti - (a + k.x), tr - (b + k.y));
            installFormula(ti, tr, std::move(k.program), std::move(k.source), k.broken);
        }
    }
    // Many formulas may have changed their place or references, so the dependent tables are marked
    // for rebuilding as a whole instead of being updated one by one. This has to precede recalc().
    dependentsValid_ = false;
    if (options_[option::AutoCalc]) recalc();
    return true;
}

bool Sheet::swapRange(int c1, int r1, int c2, int r2, int destCol, int destRow) {
    int a = colIndex(c1), b = rowIndex(r1), c = colIndex(c2), d = rowIndex(r2);
    int dc = colIndex(destCol), dr = rowIndex(destRow);
    if (a < 0 || b < 0 || c < 0 || d < 0 || dc < 0 || dr < 0 || recalculating_) return false;
    if (a > c) std::swap(a, c);
    if (b > d) std::swap(b, d);
    int w = c - a + 1, h = d - b + 1;
    if (dc + w - 1 > maxCols_ || dr + h - 1 > maxRows_) return false;
    // The blocks may touch but not overlap: an overlapping pair has no clear result when swapped
    // cell by cell.
    bool apart = dc + w <= a || a + w <= dc || dr + h <= b || b + h <= dr;
    if (!apart) return dc == a && dr == b;  // swapping a block with itself changes nothing
    for (int y = 0; y < h; ++y) {
        // Only as far as either row has cells: the rest of both is empty.
        auto stored = [&](int ri, int from) {
            if (static_cast<std::size_t>(ri) >= rows_.size()) return 0;
            return std::max(0, static_cast<int>(rows_[ri].cells.size()) - from);
        };
        int xEnd = std::min(w, std::max(stored(b + y, a), stored(dr + y, dc)));
        for (int x = 0; x < xEnd; ++x) {
            // If neither side is stored there is nothing to exchange, and creating two blank cells
            // would waste memory.
            if (!findCell(a + x, b + y) && !findCell(dc + x, dr + y)) continue;
            Cell& p = touchCell(a + x, b + y);
            Cell& q = touchCell(dc + x, dr + y);
            std::swap(p, q);
            // The formulas keep pointing at the cells they read, as a move does;
            // only their home cell changes.
            if (p.formula) { slots_[p.formula - 1].col = a + x; slots_[p.formula - 1].row = b + y; }
            if (q.formula) { slots_[q.formula - 1].col = dc + x; slots_[q.formula - 1].row = dr + y; }
        }
    }
    // Row heights are per row: swapping whole rows swaps them too.
    if (a == 0 || (a == 1 && w >= maxCols_)) {
        for (int y = 0; y < h; ++y) {
            if (static_cast<std::size_t>(b + y) < rows_.size() && static_cast<std::size_t>(dr + y) < rows_.size())
                std::swap(rows_[b + y].height, rows_[dr + y].height);
        }
    }
    dependentsValid_ = false;
    if (options_[option::AutoCalc]) recalc();
    return true;
}

// ---- Sizes -----------------------------------------------------------------------------------

int Sheet::colUnitsToPixels(double units) {
    // Written as a negated comparison so that NaN is refused along with negative numbers. The -1
    // is turned down by setColWidthInPixels(). A width of 10 units gives 70 pixels, and the cap
    // keeps the product well inside an int.
    if (!(units >= 0)) return -1;
    return static_cast<int>(std::lround(std::min(units, 1e5) * 7.0));
}

int Sheet::rowUnitsToPixels(double units) {
    if (!(units >= 0)) return -1;
    // One pixel is 0.75 units, so a height of 15 gives 20 pixels, the default row height.
    return static_cast<int>(std::lround(std::min(units, 1e5) / 0.75));
}

bool Sheet::setColWidthInPixels(int col, int px) {
    int ci = colIndex(col);
    if (ci < 0 || px < 0 || px > 100000) return false;
    // Columns between the old end and this one are filled with -1 and so keep the default width.
    if (colWidths_.size() <= static_cast<std::size_t>(ci)) colWidths_.resize(ci + 1, -1);
    colWidths_[ci] = px;
    return true;
}

int Sheet::colWidthInPixels(int col) const {
    int ci = colIndex(col);
    if (ci < 0) return 0;
    // 0 is a real stored width; only a negative entry falls back to the default, which is narrower
    // for column 0.
    if (static_cast<std::size_t>(ci) < colWidths_.size() && colWidths_[ci] >= 0) return colWidths_[ci];
    return ci == 0 ? 40 : 64;
}

bool Sheet::setRowHeightInPixels(int row, int px) {
    int ri = rowIndex(row);
    if (ri < 0 || px < 0 || px > 100000) return false;
    // Setting a height creates the row and those before it, but no cells.
    if (static_cast<std::size_t>(ri) >= rows_.size()) rows_.resize(ri + 1);
    rows_[ri].height = px;
    return true;
}

int Sheet::rowHeightInPixels(int row) const {
    int ri = rowIndex(row);
    if (ri < 0) return 0;
    if (static_cast<std::size_t>(ri) < rows_.size() && rows_[ri].height >= 0) return rows_[ri].height;
    return 20;
}

void Sheet::measureText(const Font& f, std::string_view text, int& width, int& height) const {
    if (measure_) { measure_(f, text, width, height); return; }
    // Without the window layer: an average glyph is about half as wide as
    // the font is high, a little wider in bold.
    int lines = 1, longest = 0, current = 0;
    // Finds the longest line and counts the lines. "ab\nabcd" in a plain font of height 10 gives 4
    // characters and 2 lines, so 21 by 24 pixels. It counts bytes, so a character of several bytes
    // is taken as wider.
    for (char c : text) {
        if (c == '\n') { ++lines; current = 0; continue; }
        longest = std::max(longest, ++current);
    }
    double glyph = f.height * (f.bold ? 0.58 : 0.52);
    width = static_cast<int>(std::lround(longest * glyph));
    height = static_cast<int>(std::lround(lines * f.height * 1.2));
}

bool Sheet::maxTextCellSize(int col, int row, double& width, double& height) const {
    if (!isValidCell(col, row)) return false;
    const CellType& type = cellType(col, row);
    // For a combo box, value() would give the index; the width depends on the item text, which
    // data() holds.
    std::string text = type.kind == CellKind::ComboBox || type.kind == CellKind::CheckBox ? data(col, row) : value(col, row);
    if (type.kind == CellKind::Button || type.kind == CellKind::CheckBox) text = type.text + text;
    int w = 0, h = 0;
    measureText(font(col, row), text, w, h);
    if (type.kind == CellKind::CheckBox) w += 17;  // the box and its gap
    if (type.kind == CellKind::ComboBox) w += 16;  // the drop-down button
    // The added pixels leave a margin around the text before converting to the sheet's units.
    width = pixelsToColUnits(w + 6);
    height = pixelsToRowUnits(h + 4);
    return true;
}

// ---- Options and settings -------------------------------------------------------------------

bool Sheet::setBool(int index, bool on) {
    if (index < 0 || index >= option::Count) return false;
    bool was = options_[index];
    options_[index] = on;
    // Switching automatic calculation on catches up with edits made while it was off; setting it
    // again when it is already on costs nothing.
    if (index == option::AutoCalc && on && !was) recalc();
    return true;
}

bool Sheet::getBool(int index) const { return index >= 0 && index < option::Count && options_[index]; }

std::intptr_t Sheet::cursor(int kind) const {
    auto it = cursors_.find(kind);
    return it == cursors_.end() ? 0 : it->second;
}

void Sheet::setActionKey(int action, int key, bool shift, bool ctrl) {
    // Packs key and modifiers into one number: key 65 with Ctrl is stored as 0x20041. Key 0 stores
    // 0 whatever the modifiers, which actionKey() keeps apart from the -1 of an action that was
    // not set.
    actionKeys_[action] = key ? (key | (shift ? 0x10000 : 0) | (ctrl ? 0x20000 : 0)) : 0;
}

int Sheet::actionKey(int action) const {
    auto it = actionKeys_.find(action);
    return it == actionKeys_.end() ? -1 : it->second;
}

void Sheet::setTextTip(int status, int delay, const Font& f, Color c) {
    tipStatus_ = status;
    tipDelay_ = delay;
    tipFont_ = f;
    tipColor_ = c;
}

// ---- View state --------------------------------------------------------------------------------

bool Sheet::activeCell(int& col, int& row) const {
    // Checked on reading because the counts can shrink, through setMaxRows() or deleteRows() for
    // instance, without moving the active cell.
    if (activeCol_ < 1 || activeRow_ < 1 || activeCol_ > maxCols_ || activeRow_ > maxRows_) return false;
    col = activeCol_;
    row = activeRow_;
    return true;
}

bool Sheet::setActiveCell(int col, int row) {
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_) return false;
    // An open edit is written to the old cell, so this must run before the active position
    // changes: setEditMode() stores the text at activeCol_ and activeRow_.
    if (editing_ && (col != activeCol_ || row != activeRow_)) setEditMode(false, true);
    activeCol_ = col;
    activeRow_ = row;
    return true;
}

bool Sheet::selectBlock(int& c1, int& r1, int& c2, int& r2) const {
    if (!hasBlock_) return false;
    c1 = blockC1_; r1 = blockR1_; c2 = blockC2_; r2 = blockR2_;
    return true;
}

bool Sheet::setSelectBlock(int c1, int r1, int c2, int r2) {
    // Besides real columns and rows, the header and whole-line markers -1, kHeader and 0 are
    // accepted. The corners are stored as given, neither resolved nor ordered, so users of
    // selectBlock() must expect both.
    auto ok = [](int v, int n) { return v == -1 || v == kHeader || v == 0 || (v >= 1 && v <= n); };
    if (!ok(c1, maxCols_) || !ok(c2, maxCols_) || !ok(r1, maxRows_) || !ok(r2, maxRows_)) return false;
    // A single cell is no block: the active cell stands for it.
    if (c1 == c2 && r1 == r2 && c1 >= 1 && r1 >= 1) {
        hasBlock_ = false;
        return setActiveCell(c1, r1);
    }
    hasBlock_ = true;
    blockC1_ = c1; blockR1_ = r1; blockC2_ = c2; blockR2_ = r2;
    // Only a block whose first corner is a real cell moves the active cell, and with it ends an
    // edit elsewhere; a selection given by markers leaves it where it was.
    if (c1 >= 1 && r1 >= 1) setActiveCell(c1, r1);
    return true;
}

// Entering copies the cell's text into editText_ and selects it all; leaving writes it back if
// `commit` is set and discards it otherwise. Asking for the mode already in force succeeds without
// doing anything.
bool Sheet::setEditMode(bool on, bool commit) {
    if (on == editing_) return true;
    if (on) {
        if (!activeCell(activeCol_, activeRow_) || isLocked(activeCol_, activeRow_)) return false;
        const CellType& t = cellType(activeCol_, activeRow_);
        // These kinds have no text to type into; check boxes and buttons show a state or caption
        // instead.
        if (t.kind == CellKind::CheckBox || t.kind == CellKind::Button || t.kind == CellKind::StaticText) return false;
        editing_ = true;
        // A formula cell is edited as its formula, not as its result.
        editText_ = hasFormula(activeCol_, activeRow_) ? formula(activeCol_, activeRow_) : data(activeCol_, activeRow_);
        selStart_ = 0;
        selEnd_ = static_cast<int>(editText_.size());
        return true;
    }
    // Cleared before the text is written, so code reached from that write, such as a custom
    // function moving the active cell, finds no open edit to commit a second time.
    editing_ = false;
    if (commit) {
        std::string text = std::move(editText_);
        // With AllowFormulas off, a text starting with "=" is stored like any other text.
        bool asFormula = options_[option::AllowFormulas] && !text.empty() && text.front() == '=';
        // An unchanged text is not written back, so merely opening and closing a cell does not
        // touch it. Plain text over a formula counts as a change even if it equals the shown
        // result.
        bool changed = asFormula ? formula(activeCol_, activeRow_) != text : (hasFormula(activeCol_, activeRow_) || data(activeCol_, activeRow_) != text);
        if (changed) {
            // The text kinds store what was typed. A combo box must go this way because setValue()
            // would read a typed "2" as an index. The remaining kinds go through setValue(), which
            // checks and clamps numbers.
            if (asFormula) setFormula(activeCol_, activeRow_, text);
            else if (cellType(activeCol_, activeRow_).kind == CellKind::ComboBox ||
                     cellType(activeCol_, activeRow_).kind == CellKind::Edit ||
                     cellType(activeCol_, activeRow_).kind == CellKind::General)
                setData(activeCol_, activeRow_, text);
            else
                setValue(activeCol_, activeRow_, text);
            options_[option::Changed] = true;
        }
    }
    editText_.clear();
    selStart_ = selEnd_ = 0;
    return true;
}

bool Sheet::setEditText(std::string_view text) {
    if (!editing_) return false;
    std::string t(text);
    const CellType& type = cellType(activeCol_, activeRow_);
    if (type.kind == CellKind::Edit) {
        // charCase 0 makes lower case and 2 upper case; any other value leaves the text as typed.
        // A negative maxLength means no limit, and the length is counted in bytes.
        if (type.charCase == 0) for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (type.charCase == 2) for (char& c : t) c = upperChar(c);
        if (type.maxLength >= 0 && t.size() > static_cast<std::size_t>(type.maxLength)) t.resize(type.maxLength);
    }
    editText_ = std::move(t);
    int n = static_cast<int>(editText_.size());
    // The new text may be shorter than the old one, so the selection is pulled back to its end.
    selStart_ = std::min(selStart_, n);
    selEnd_ = std::min(selEnd_, n);
    return true;
}

bool Sheet::setSel(int start, int end) {
    if (!editing_) return false;
    int n = static_cast<int>(editText_.size());
    // -1 as the end selects to the end, as edit controls take it.
    if (end < 0) end = n;
    // Out-of-range positions are limited and a reversed pair is put in order. In "hello", (3, -1)
    // selects from 3 to 5 and (4, 1) selects from 1 to 4.
    selStart_ = std::clamp(start, 0, n);
    selEnd_ = std::clamp(end, 0, n);
    if (selStart_ > selEnd_) std::swap(selStart_, selEnd_);
    return true;
}

bool Sheet::getSel(int& start, int& end) const {
    if (!editing_) return false;
    start = selStart_;
    end = selEnd_;
    return true;
}

bool Sheet::setTopLeft(int col, int row) {
    // An empty grid still accepts (1, 1), so the view has a valid corner before any rows or
    // columns exist.
    if (col < 1 || row < 1 || col > std::max(1, maxCols_) || row > std::max(1, maxRows_)) return false;
    leftCol_ = col;
    topRow_ = row;
    return true;
}

// ---- Custom functions -----------------------------------------------------------------------------

namespace {
// A name starts with a letter, has at most 64 characters and goes on with letters, digits, "_" or
// ".". The casts to unsigned char are needed because the character tests are undefined for
// negative values.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > 64 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
    return true;
}
std::string upperName(std::string_view name) {
    std::string s(name);
    for (char& c : s) c = upperChar(c);
    return s;
}
}  // namespace

bool Sheet::addCustomFunction(std::string_view name, int minArgs, int maxArgs, int flags, CustomFunction function,
                              ReferenceUse readsCaller) {
    // Also limits the arguments to kMaxArguments, the most the formula language allows in a call.
    if (!validName(name) || minArgs < 0 || maxArgs < minArgs || maxArgs > kMaxArguments) return false;
    std::string key = upperName(name);
    // What a formula reads may change with the registration.
    dependentsValid_ = false;
    for (CustomEntry& e : custom_) {
        // Names are stored in upper case, so "Rate" and "RATE" are one function. Registering it
        // again replaces the entry in its place instead of adding a second one.
        if (e.name == key) {
            e.minArgs = minArgs; e.maxArgs = maxArgs; e.flags = flags; e.function = std::move(function);
            e.readsCaller = std::move(readsCaller);
            return true;
        }
    }
    custom_.push_back(CustomEntry{std::move(key), minArgs, maxArgs, flags, std::move(function), std::move(readsCaller)});
    return true;
}

bool Sheet::removeCustomFunction(std::string_view name) {
    std::string key = upperName(name);
    for (auto it = custom_.begin(); it != custom_.end(); ++it)
        if (it->name == key) {
            custom_.erase(it);
            // Which arguments count as read can depend on the registration, so the dependents must
            // be rebuilt. Nothing is recalculated here.
            dependentsValid_ = false;
            return true;
        }
    return false;
}

std::vector<Sheet::CustomInfo> Sheet::customFunctions() const {
    std::vector<CustomInfo> out;
    // The last field tells whether a callable is attached, since a name can be registered with an
    // empty function.
    for (const CustomEntry& e : custom_) out.push_back(CustomInfo{e.name, e.minArgs, e.maxArgs, e.flags, bool(e.function)});
    return out;
}

// Compares exactly, so the name must already be in upper case. The pointer goes stale when a
// function is added or removed.
const Sheet::CustomEntry* Sheet::findCustom(std::string_view name) const {
    for (const CustomEntry& e : custom_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace spread
