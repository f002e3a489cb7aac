// The grid model: cells, cell types, options, structure editing, spans,
// locks, fonts, sizes, view state, formulas and files. It knows nothing of
// windows; the grid control (control.h) draws it and feeds it input.
//
// Coordinates: columns and rows count from 1. The header row (column
// titles) and the header column (row titles) are addressed with `kHeader`
// (-32767); 0 is accepted for them too. Internally the header is index 0.
//
// Storage: a vector of row pointers, each row a dense vector of cells that
// grows only as far as its last written column. Inserting a row moves
// pointers only; rows and columns beyond the counts keep their content, so
// shrinking a count and growing it again gives the cells back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spread/formula.h"

namespace spread {

inline constexpr int kHeader = -32767;
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;

// ---- Numbered options ----------------------------------------------------
//
// The one table of what each numbered option means on this grid. Options
// not listed are stored and reported but change nothing.
//
//   n   meaning                                          default
//   0   typing "=" into a cell enters a formula           off
//   3   header row (column titles) shown                  on
//   4   header column (row titles) shown                  on
//   7   automatic recalculation after every change        on
//   8   redraw: drawing is held back while off            on
//  10   horizontal scroll bar                             on
//  11   vertical scroll bar                               on
//  12   columns and rows may be resized with the mouse    off
//  13   edit mode stays on as the active cell moves       off
//  18   arrow keys leave edit mode and move the cell      off
//  20   selecting several blocks                          off
//  21   Ctrl+C / Ctrl+V copy and paste the selection      on
//  22   scroll bars shown only when needed                off
//  25   Tab and Shift+Tab move the active cell            on
//  26   blocks may be moved by dragging                   off
//  30   change flag: set by every edit the user makes     off
//  32   no beep when typing into a locked cell            off
//  34   locked cells drawn in the lock colour             off
namespace option {
inline constexpr int AllowFormulas = 0;
inline constexpr int ColHeaders = 3;
inline constexpr int RowHeaders = 4;
inline constexpr int AutoCalc = 7;
inline constexpr int Redraw = 8;
inline constexpr int HScrollBar = 10;
inline constexpr int VScrollBar = 11;
inline constexpr int UserResize = 12;
inline constexpr int EditModePermanent = 13;
inline constexpr int ArrowsExitEdit = 18;
inline constexpr int MultiBlock = 20;
inline constexpr int AutoClipboard = 21;
inline constexpr int ScrollBarsWhenNeeded = 22;
inline constexpr int ProcessTab = 25;
inline constexpr int DragMove = 26;
inline constexpr int Changed = 30;
inline constexpr int NoBeep = 32;
inline constexpr int LockColor = 34;
inline constexpr int Count = 64;
}  // namespace option

// ---- Cell types -----------------------------------------------------------
//
// Type codes as `cellTypeCode` reports them, and the style values each type
// understands (other style bits are kept and reported unchanged):
//
//   code  type          style bits read
//    0    general       -
//    1    edit          0x1 centred, 0x2 right-aligned, 0x4 several lines
//    5    static text   0x1 centred, 0x2 right-aligned, 0x8 word wrap
//    7    push button   -
//    8    combo box     0x2 editable (the text need not be one of the items)
//   10    integer       0x2 right-aligned
//   12    check box     0x100 centred, 0x200 picture right of the text
//   14    number        0x200 right-aligned (the usual number look)
//   15    currency      as number, shown with the separator
//   16    percent       as number, shown as a percentage
//
// Character case of edit cells: 0 lower, 1 as typed, 2 upper. Character set:
// 0 any, 1 letters, 2 letters and digits, 3 printable ASCII.
enum class CellKind : std::uint8_t {
    General = 0, Edit = 1, StaticText = 5, Button = 7, ComboBox = 8,
    Integer = 10, CheckBox = 12, Number = 14, Currency = 15, Percent = 16,
};

// A handle of the sheet's picture table (0 = none).
using PictureHandle = std::uintptr_t;

// A picture that cell types name by handle (check-box states, button faces).
// The sheet keeps every picture its table was given, so that the pictures
// live as long as the sheet, wherever it is moved; what a picture holds is
// the window layer's business.
class Picture {
public:
    virtual ~Picture() = default;
};

struct CellType {
    CellKind kind = CellKind::General;
    std::int64_t style = 0;
    // edit
    int maxLength = -1;  // -1: no limit
    int charSet = 0;
    int charCase = 1;
    // number, integer
    int decimals = 2;
    double minimum = -1e308, maximum = 1e308;
    bool separator = false;
    // combo box: items; check box and button: caption
    std::vector<std::string> items;
    std::string text;
    // check box: pictures of the unchecked and checked states (picture kind
    // tells how the window layer reads the handles); button: its picture
    PictureHandle upPicture = 0, downPicture = 0;
    PictureHandle focusUpPicture = 0, focusDownPicture = 0;
    int pictureKind = 0;
    int buttonType = 0, shadowSize = 1;

    static CellType general() { return {}; }
    static CellType edit(std::int64_t style, int maxLength, int charSet, int charCase);
    static CellType staticText(std::int64_t style);
    static CellType number(std::int64_t style, int decimals, double minimum, double maximum,
                           bool separator, CellKind kind = CellKind::Number);
    static CellType integer(std::int64_t style, double minimum, double maximum);
    // Items separated by the tab character.
    static CellType comboBox(std::int64_t style, std::string_view tabSeparatedItems);
    static CellType checkBox(std::int64_t style, std::string text, int pictureKind,
                             PictureHandle up, PictureHandle down,
                             PictureHandle focusUp = 0, PictureHandle focusDown = 0);
    static CellType button(std::int64_t style, std::string text, PictureHandle picture,
                           int buttonType, int shadowSize);
    bool isComboEditable() const { return (style & 0x2) != 0; }
    bool operator==(const CellType&) const = default;
};

struct Font {
    std::string name = "Tahoma";
    int height = 15;  // pixels
    bool bold = false;
    bool operator==(const Font&) const = default;
};

struct Color {  // 0x00BBGGRR, with 0x80000000 and up the window layer's system colours
    std::uint32_t back = 0xFFFFFF, fore = 0x000000;
    bool operator==(const Color&) const = default;
};

struct Span {
    int col = 0, row = 0;  // anchor
    int numCols = 1, numRows = 1;
};

// Measures text for the fit operations; the window layer installs one that
// uses the real fonts. Answers width and height in pixels.
using TextMeasure = std::function<void(const Font& font, std::string_view text, int& width, int& height)>;

// Told when a check-box cell switches between on and off, whatever switched
// it: a program call, a paste, the user, clearing a block.
using CheckBoxObserver = std::function<void(int col, int row, bool checked)>;

// Text kinds of `cellText`.
enum class TextKind : int { Data = 0, Formula = 1, Tag = 2, Value = 3 };

class Sheet {
public:
    Sheet();
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    Sheet(Sheet&&) noexcept;
    Sheet& operator=(Sheet&&) noexcept;

    // ---- Counts ---------------------------------------------------------
    int maxRows() const { return maxRows_; }
    int maxCols() const { return maxCols_; }
    // False for a negative count or one above kMaxRows / kMaxCols.
    bool setMaxRows(int rows);
    bool setMaxCols(int cols);

    // ---- Texts ----------------------------------------------------------
    // Every coordinate operation answers false (or an empty text) for a
    // cell outside 0..count; the header coordinates address row/column 0.
    bool isValidCell(int col, int row) const;
    // Stores the text as typed. A cell holds either data or a formula, so
    // this removes a formula of the cell. Recalculates dependents when
    // automatic recalculation is on.
    bool setData(int col, int row, std::string_view text);
    const std::string& data(int col, int row) const;
    // Sets the cell as its type reads values: a combo box takes the index
    // of the item, a check box "1"/"0", a number cell a number; other
    // types store the text.
    bool setValue(int col, int row, std::string_view text);
    // The value as text: a combo box's selected index ("-1" for none), a
    // check box's "1"/"0", a number cell's number with its decimals, a
    // formula's computed value; otherwise the data.
    std::string value(int col, int row) const;
    // A formula text with or without "="; an empty text removes the
    // formula. False when the text does not compile: the cell then keeps
    // the text as its formula and shows #NAME?.
    bool setFormula(int col, int row, std::string_view text);
    // The formula in the current reference style, "" when none.
    std::string formula(int col, int row) const;
    bool hasFormula(int col, int row) const;
    bool setTag(int col, int row, std::string_view tag);
    const std::string& tag(int col, int row) const;
    // One entry point for the four kinds; false when the cell is invalid
    // or the text is empty.
    bool cellText(int col, int row, TextKind kind, std::string& out) const;
    // The cell's value as a number (check box 1/0, combo index, parsed
    // text); false when the value is not a number.
    bool getFloat(int col, int row, double& out) const;
    // Computed value as formulas see it.
    Value cellValue(int col, int row) const;
    // Empties content, formulas and tags of a block (types stay).
    bool clearRange(int c1, int r1, int c2, int r2);
    // One observer; an empty one stops the calls. A box is on when its data
    // is "1", as `value` reads it. Copies, swaps, inserts and file loads
    // move boxes with their locks and are not told.
    void setCheckBoxObserver(CheckBoxObserver observer) { checkObserver_ = std::move(observer); }

    // Clipboard form of a block, as spreadsheet programs exchange it: the
    // data texts, cells separated by tab, rows ended by CR LF; a text with a
    // tab or a line end, or starting with a double quote, in double quotes
    // with its quotes doubled. Header coordinates are allowed.
    std::string clipText(int c1, int r1, int c2, int r2) const;
    // Writes such a text with its first cell at (col, row): rows end in
    // CR LF, LF or CR; what reaches past the counts is dropped, locked cells
    // are skipped. Answers whether any cell changed.
    bool pasteText(int col, int row, std::string_view text);

    // ---- Cell types, locks, fonts, colours -------------------------------
    bool setCellType(int col, int row, const CellType& type);
    bool setCellTypeRange(int c1, int r1, int c2, int r2, const CellType& type);
    const CellType& cellType(int col, int row) const;
    int cellTypeCode(int col, int row) const { return static_cast<int>(cellType(col, row).kind); }
    bool setLock(int col, int row, bool locked);
    bool setLockRange(int c1, int r1, int c2, int r2, bool locked);
    bool isLocked(int col, int row) const;
    bool setFont(int col, int row, const Font& font);
    bool setFontRange(int c1, int r1, int c2, int r2, const Font& font);
    const Font& font(int col, int row) const;
    const Font& defaultFont() const { return fonts_[0]; }
    bool setColor(int col, int row, Color color);
    bool setColorRange(int c1, int r1, int c2, int r2, Color color);
    Color color(int col, int row) const;
    // Border of a cell: type bits and style as the caller gives them.
    bool setBorder(int col, int row, int type, int style, std::uint32_t color);
    bool setBorderRange(int c1, int r1, int c2, int r2, int type, int style, std::uint32_t color);
    bool border(int col, int row, int& type, int& style, std::uint32_t& color) const;

    // ---- Spans ------------------------------------------------------------
    // False when the block leaves the grid, is a single cell, or overlaps
    // another span.
    bool addSpan(int col, int row, int numCols, int numRows);
    bool removeSpan(int col, int row);
    // Whether the cell lies in a span; the span (with its anchor) is copied out.
    bool spanAt(int col, int row, Span& span) const;
    const std::vector<Span>& spans() const { return spans_; }

    // ---- Structure -----------------------------------------------------------
    // Insert empty rows/columns before `at`; the content below/right moves
    // with its formats, spans, sizes, and formulas are adjusted. Counts
    // stay; what moves past the count is kept beyond it.
    bool insertRows(int at, int count = 1);
    bool deleteRows(int at, int count = 1);
    bool insertCols(int at, int count = 1);
    bool deleteCols(int at, int count = 1);
    // Copies content and formats of the block (header cells allowed) to the
    // block whose top-left corner is (destCol, destRow); relative formula
    // references move with the copy. Overlapping blocks are copied as if
    // through a buffer.
    bool copyRange(int c1, int r1, int c2, int r2, int destCol, int destRow);
    // Swaps two equal blocks that do not overlap.
    bool swapRange(int c1, int r1, int c2, int r2, int destCol, int destRow);

    // ---- Sizes (pixels and grid units) ------------------------------------
    // A column width unit is 7 pixels (an average character of the default
    // font); a row height unit is a point, 4/3 pixel.
    static double pixelsToColUnits(int px) { return px / 7.0; }
    static int colUnitsToPixels(double units);
    static double pixelsToRowUnits(int px) { return px * 0.75; }
    static int rowUnitsToPixels(double units);
    bool setColWidthInPixels(int col, int px);
    int colWidthInPixels(int col) const;
    bool setColWidth(int col, double units) { return setColWidthInPixels(col, colUnitsToPixels(units)); }
    double colWidth(int col) const { return pixelsToColUnits(colWidthInPixels(col)); }
    bool setRowHeightInPixels(int row, int px);
    int rowHeightInPixels(int row) const;
    bool setRowHeight(int row, double units) { return setRowHeightInPixels(row, rowUnitsToPixels(units)); }
    double rowHeight(int row) const { return pixelsToRowUnits(rowHeightInPixels(row)); }
    // Text extent of the cell's value text in its font, in grid units
    // (width in column units, height in row units), plus a small margin.
    bool maxTextCellSize(int col, int row, double& width, double& height) const;
    void setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
    void measureText(const Font& font, std::string_view text, int& width, int& height) const;

    // ---- Options and settings ------------------------------------------------
    bool setBool(int index, bool on);
    bool getBool(int index) const;
    void setRefStyle(RefStyle style) { refStyle_ = style; }
    RefStyle refStyle() const { return refStyle_; }
    void setEditEnterAction(int action) { editEnterAction_ = action; }
    int editEnterAction() const { return editEnterAction_; }
    void setLockColor(Color c) { lockColor_ = c; }
    Color lockColor() const { return lockColor_; }
    void setSelColor(Color c) { selColor_ = c; }
    Color selColor() const { return selColor_; }
    void setGrayAreaColor(Color c) { grayColor_ = c; }
    Color grayAreaColor() const { return grayColor_; }
    void setBackColorStyle(int s) { backColorStyle_ = s; }
    int backColorStyle() const { return backColorStyle_; }
    void setCursor(int kind, std::intptr_t cursor) { cursors_[kind] = cursor; }
    std::intptr_t cursor(int kind) const;
    // Keyboard action keys: 0 clear, 1 current, 2 read-only toggle. A key
    // of 0 means none.
    void setActionKey(int action, int key, bool shift, bool ctrl);
    int actionKey(int action) const;
    void setAppearance(int a) { appearance_ = a; }
    int appearance() const { return appearance_; }
    // Text tips: status 0 off, 1 on; delay in milliseconds.
    void setTextTip(int status, int delay, const Font& font, Color color);
    int textTipStatus() const { return tipStatus_; }
    Color textTipColor() const { return tipColor_; }

    // ---- View state ------------------------------------------------------
    // The active cell; false when there is none.
    bool activeCell(int& col, int& row) const;
    bool setActiveCell(int col, int row);
    // The selected block; false when none. Whole rows/columns use -1.
    bool selectBlock(int& c1, int& r1, int& c2, int& r2) const;
    bool setSelectBlock(int c1, int r1, int c2, int r2);
    void clearSelection() { hasBlock_ = false; }
    // Edit mode: the cell editor holds a copy of the active cell's text;
    // leaving edit mode with `commit` writes it back (as a formula when it
    // starts with "=" and option 0 is on) and sets the change flag.
    bool setEditMode(bool on, bool commit = true);
    bool editMode() const { return editing_; }
    const std::string& editText() const { return editText_; }
    bool setEditText(std::string_view text);
    bool setSel(int start, int end);
    bool getSel(int& start, int& end) const;
    // Top-left scrolled cell of the data area.
    bool setTopLeft(int col, int row);
    int topRow() const { return topRow_; }
    int leftCol() const { return leftCol_; }
    void setClientSize(int width, int height) { clientW_ = width; clientH_ = height; }
    int clientWidth() const { return clientW_; }
    int clientHeight() const { return clientH_; }
    // Visible area wanted by the owner, in columns and rows.
    void setAutoSizeVisible(int cols, int rows) { visCols_ = cols; visRows_ = rows; }
    int visibleColsWanted() const { return visCols_; }
    int visibleRowsWanted() const { return visRows_; }

    // ---- Formulas -----------------------------------------------------------
    // Registers (or replaces) a function; names are case-insensitive
    // letters, digits, "_" and ".". False for a bad name or counts.
    // `readsCaller` tells which reference arguments it reads in this grid
    // (see ReferenceUse).
    bool addCustomFunction(std::string_view name, int minArgs, int maxArgs, int flags,
                           CustomFunction function, ReferenceUse readsCaller = {});
    bool removeCustomFunction(std::string_view name);
    void clearCustomFunctions() {
        custom_.clear();
        dependentsValid_ = false;
    }
    struct CustomInfo { std::string name; int minArgs = 0, maxArgs = 0, flags = 0; bool bound = false; };
    std::vector<CustomInfo> customFunctions() const;
    // Whole grid in dependency order; cycles give #CIRC! in every cell of
    // the cycle. False while a recalculation of this grid is running.
    bool recalc();
    // One cell, after whatever it depends on.
    bool recalcCell(int col, int row);
    int formulaCount() const;

    // ---- Files ----------------------------------------------------------------
    // The whole grid in the text format described in file.cpp, in files
    // named by system paths (see platform/files/files.h). Loading
    // replaces everything, the registered custom functions included (the
    // names saved with the file come back unbound); a damaged file is
    // refused and leaves the grid as it was.
    bool saveToFile(const std::string& path) const;
    bool loadFromFile(const std::string& path);
    std::string saveToText() const;
    bool loadFromText(std::string_view text, std::string* error = nullptr);

    // Number of cells stored (for bounding what a file may make us allocate).
    std::size_t storedCells() const { return storedCells_; }

    // ---- Pictures -------------------------------------------------------
    // Keeps `picture` and answers the handle that cell types name it by
    // (never 0); a picture kept already answers its handle again. 0 for null.
    PictureHandle addPicture(std::shared_ptr<const Picture> picture);
    // The picture of a handle; null for 0 or a handle the sheet never gave.
    const Picture* picture(PictureHandle handle) const;
    std::size_t pictureCount() const { return pictures_.size(); }

private:
    friend class Evaluator;
    friend class FileReader;

    // A text most cells never have, kept out of line so that a cell stays
    // one cache line.
    struct SideText {
        std::unique_ptr<std::string> text;
        SideText() = default;
        SideText(const SideText& o) : text(o.text ? std::make_unique<std::string>(*o.text) : nullptr) {}
        SideText(SideText&&) noexcept = default;
        SideText& operator=(const SideText& o) { if (this != &o) text = o.text ? std::make_unique<std::string>(*o.text) : nullptr; return *this; }
        SideText& operator=(SideText&&) noexcept = default;
        bool empty() const { return !text || text->empty(); }
        void clear() { text.reset(); }
        void assign(std::string_view v) { if (v.empty()) text.reset(); else text = std::make_unique<std::string>(v); }
    };
    // 72 bytes: a cache line and the number its data reads as. (Aligning
    // cells to lines measured slower: the aligned allocations spread the
    // rows further apart.)
    struct Cell {
        std::string data;
        // `data` read as a number, kept from the first read until the data
        // changes (every write of `data` calls dataChanged).
        mutable double number = 0;
        SideText tag;
        std::uint32_t formula = 0;  // slot + 1, 0 = none
        std::uint32_t type = 0;     // index into types_
        std::uint32_t font = 0;     // index into fonts_
        std::uint32_t color = 0;    // index into colors_, 0 = default
        std::uint32_t border = 0;   // index into borders_, 0 = none
        bool locked = false;
        bool loaded = false;        // read from a line of the file being loaded
        mutable std::uint8_t numberState = 0;  // 0 not read yet, 1 `number` holds it, 2 not a number
        void dataChanged() { numberState = 0; }
    };
    static_assert(sizeof(Cell) <= 72, "a cell fills one cache line and a number at most");
    struct Row {
        std::vector<Cell> cells;
        int height = -1;  // pixels, -1 default
    };
    struct FormulaSlot {
        Program program;
        std::string source;  // kept only for formulas that did not compile
        int col = 0, row = 0;
        Value result;
        bool broken = false;
        bool alive = false;
        std::uint32_t generation = 0;
        // scratch of the dependency walk
        std::uint32_t index = 0, low = 0;
        std::uint32_t mark = 0;
        bool onStack = false;
        bool pending = false;  // listed in pending_
    };
    struct BorderStyle { int type = 0, style = 0; std::uint32_t color = 0; bool operator==(const BorderStyle&) const = default; };
    struct CustomEntry {
        std::string name;
        int minArgs = 0, maxArgs = 0, flags = 0;
        CustomFunction function;
        ReferenceUse readsCaller;
    };

    // internal index of a coordinate: header -> 0; -1 when out of range.
    // Inline: every cell access starts here.
    int colIndex(int col) const {
        if (col == kHeader || col == 0) return 0;
        return (col >= 1 && col <= maxCols_) ? col : -1;
    }
    int rowIndex(int row) const {
        if (row == kHeader || row == 0) return 0;
        return (row >= 1 && row <= maxRows_) ? row : -1;
    }
    const Cell* findCell(int ci, int ri) const;
    Cell& touchCell(int ci, int ri);
    template <class T> std::uint32_t intern(std::vector<T>& pool, const T& v);
    // Interns `value` in `pool` and points `field` of every cell of the range at it.
    template <class T>
    bool setPooledRange(int c1, int r1, int c2, int r2, std::vector<T>& pool, const T& value,
                        std::uint32_t Cell::*field);
    // The entry of `pool` that `field` of the cell names; the default entry
    // for a cell never made.
    template <class T>
    const T& pooledAt(int col, int row, const std::vector<T>& pool, std::uint32_t Cell::*field) const;

    std::uint32_t newSlot();
    void freeSlot(std::uint32_t slot);
    void removeFormula(Cell& cell);
    void installFormula(int ci, int ri, Program program, std::string source, bool broken);
    void afterChange(int ci, int ri);
    void rebuildDependents();
    void addDependents(std::uint32_t slot);
    void adjustFormulas(bool rows, int at, int count, bool insert);
    void writeResult(FormulaSlot& slot);
    Value dataValue(const Cell& cell) const;
    // Whether the data of a cell that is no check box or combo box reads as
    // a number, and which; the number is kept in the cell.
    bool plainNumber(const Cell& cell, double& out) const {
        const CellKind kind = types_[cell.type].kind;
        if (kind == CellKind::CheckBox || kind == CellKind::ComboBox || cell.data.empty()) return false;
        if (cell.numberState == 0) cell.numberState = parseNumber(cell.data, cell.number) ? 1 : 2;
        if (cell.numberState != 1) return false;
        out = cell.number;
        return true;
    }
    bool evaluateOrder(const std::vector<std::uint32_t>& roots, bool all, std::vector<std::uint32_t>& order,
                       std::vector<std::uint8_t>& cyclic);
    void evaluateSlots(const std::vector<std::uint32_t>& order, const std::vector<std::uint8_t>& cyclic);
    void precedents(const FormulaSlot& slot, std::vector<std::uint32_t>& out) const;
    // Marks the Ref and Range tokens of `program` that are arguments a custom
    // function does not read in this grid; false (nothing marked) when there
    // are none.
    bool unreadReferences(const Program& program, std::vector<std::uint8_t>& unread) const;
    const CustomEntry* findCustom(std::string_view upperName) const;
    void clearAll();

    int maxRows_ = 0, maxCols_ = 0;
    std::vector<Row> rows_;  // index 0 = header row; an empty row holds no cells
    std::vector<int> colWidths_;              // index 0 = header column, -1 default
    std::size_t storedCells_ = 0;
    std::vector<std::shared_ptr<const Picture>> pictures_;
    std::vector<CellType> types_;
    std::vector<Font> fonts_;
    std::vector<Color> colors_;
    std::vector<BorderStyle> borders_;
    std::vector<Span> spans_;

    std::vector<FormulaSlot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    // Who reads a cell: single references by cell key, blocks in a list.
    struct Dependent { std::uint32_t slot, generation; };
    struct RangeDependent { int c1, r1, c2, r2; std::uint32_t slot, generation; };
    std::unordered_map<std::uint64_t, std::vector<Dependent>> cellDependents_;
    std::vector<RangeDependent> rangeDependents_;
    // Blocks by the rows they cover, so that a change finds its readers
    // without a scan of every block: one list per kRangeBlockRows rows,
    // holding indices into rangeDependents_; blocks over more than
    // kMaxRangeBlocks such groups are listed in wideRanges_ instead.
    static constexpr int kRangeBlockRows = 64;
    static constexpr int kMaxRangeBlocks = 16;
    std::vector<std::vector<std::uint32_t>> rangeBlocks_;
    std::vector<std::uint32_t> wideRanges_;
    // Formulas a change made stale and that wait for the next read: a
    // change whose dependents are many, or one that comes while others
    // wait, is not calculated at once, so that entering many formulas that
    // read each other costs one calculation (see afterChange). A grid with
    // custom functions calculates every change at once.
    static constexpr std::size_t kImmediateRecalc = 64;
    std::vector<std::uint32_t> pending_;
    void flushPending() const {
        if (!pending_.empty()) const_cast<Sheet*>(this)->calculatePending();
    }
    void calculatePending();
    void clearPending();
    bool dependentsValid_ = true;
    std::uint32_t walkMark_ = 0;
    bool recalculating_ = false;

    std::vector<CustomEntry> custom_;
    RefStyle refStyle_ = RefStyle::Default;
    bool options_[option::Count] = {};
    int editEnterAction_ = 0;
    Color lockColor_{0xE6E6E6, 0x000000};
    Color selColor_{0x6A240A, 0xFFFFFF};
    Color grayColor_{0xC0C0C0, 0x000000};
    int backColorStyle_ = 0;
    std::map<int, std::intptr_t> cursors_;
    std::map<int, int> actionKeys_;
    int appearance_ = 0;
    int tipStatus_ = 0, tipDelay_ = 0;
    Font tipFont_;
    Color tipColor_{0xE1FFFF, 0x000000};
    TextMeasure measure_;
    CheckBoxObserver checkObserver_;

    int activeCol_ = 0, activeRow_ = 0;
    bool hasBlock_ = false;
    int blockC1_ = 0, blockR1_ = 0, blockC2_ = 0, blockR2_ = 0;
    bool editing_ = false;
    std::string editText_;
    int selStart_ = 0, selEnd_ = 0;
    int topRow_ = 1, leftCol_ = 1;
    int clientW_ = 0, clientH_ = 0;
    int visCols_ = 0, visRows_ = 0;
};

}  // namespace spread
