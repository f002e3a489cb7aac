// Kry_Spread: the grid every table of the dialogs is. It is created in place
// of a placeholder control, given the house look, filled and read a column
// or row at a time, and keeps its column widths laid out on resize.
//
// Every value passes through the grid as a cell text: numbers are written
// as text and parsed back, a check box is "1" or "0", a combo box is the
// index of its chosen item. Every member answers false (counts: -1) and
// does nothing until createFromPlaceholder succeeded.
//
// "Marking changed" means setting grid option 30, the change flag that
// editors read to offer saving a table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "tabix/grid/tspread.h"
#include "ui/bitmap.h"
#include "ui/controls.h"

class DlgFindReplace;

class Kry_Spread : public TSpread {
public:
    // Header coordinate of the grid: the header row and the header column.
    static constexpr int kHeader = spread::kHeader;
    // Cell-type code of a check box.
    static constexpr int kCheckBoxCode = 12;
    // The grid's private message answered with 0 (the editor opening).
    static constexpr std::uint32_t kPrivateMessage = 0x517;
    // Bitmap resources of the check-box pictures.
    static constexpr int kUncheckedPictureId = 8136;
    static constexpr int kCheckedPictureId = 8134;
    // Command ids of the context menu's items, in item order.
    static const std::vector<int>& contextCommandIds();

    Kry_Spread();
    ~Kry_Spread() override;

    const char* runtimeClassName() const override { return "Kry_Spread"; }

    // --- Fields --------------------------------------------------------------
    bool created = false;
    int controlId = 0;
    Kry_String fontName = "Tahoma";
    int fontHeight = 15;
    // 0 none, 1 equal widths, 2 fit to text, 3 proportional, 4 one fixed
    // column, 5 listed columns with fixed widths.
    int layoutMode = 0;
    int layoutA = 0, layoutB = 0;
    std::vector<int> layoutColumns, layoutWidths;
    // The check-box pictures, loaded at the first check-box cell; each sheet
    // whose cells show them keeps them in its picture table too.
    std::shared_ptr<const spread::BitmapPicture> uncheckedPicture, checkedPicture;
    std::unique_ptr<ui::PopupMenu> contextMenu;
    std::vector<int> contextActions;
    std::unique_ptr<DlgFindReplace> findDialog;
    bool f8Toggles = true;
    int linkColumn = -1, linkedColumn = -1;

    // --- Creation and look ------------------------------------------------------
    // Replaces the parent's child control `controlId` by the grid, on that
    // control's window rectangle taken relative to the parent's window
    // rectangle; without `exactRect` moved 5 pixels left and 20 up. False
    // when the parent or the control is missing.
    bool createFromPlaceholder(ui::Window* parent, int controlId, bool exactRect);
    // Mode 1 the browse look, mode 0 the edit look.
    bool applyLook(int mode);
    // Store a layout for relayout (modes 1 to 4 / mode 5); apply nothing.
    void setLayout(int mode, int a, int b);
    void setLayoutColumns(int mode, const std::vector<int>& columns, const std::vector<int>& widths);
    void relayout();

    // --- Size and fonts ----------------------------------------------------------
    int rowCount() const;
    int colCount() const;
    // Growing copies the former last row (column with copyPrevious) into
    // every new one and gives the new cells their fonts; shrinking changes
    // nothing else.
    bool setRowCount(int n);
    bool setColCount(int n, bool copyPrevious);
    bool setFontRange(int c1, int r1, int c2, int r2, const Kry_String& name, int height, bool bold, bool withTip);
    bool setHeaderFonts();
    bool setRowFont(int row);
    bool setColFont(int col);
    bool fitColumnWidth(int col);
    bool fitRowHeight(int row);
    bool fitColumnsToText();
    bool fitRowsToText();
    bool fitAll();
    double cellTextWidth(int col, int row) const;
    double maxTextWidth(int col) const;

    // --- Texts ------------------------------------------------------------------------
    // Column and row arguments beyond the counts answer false; lists longer
    // than the grid are cut, shorter ones leave the other cells alone.
    bool setColumnTexts(int col, const Kry_StringArray& texts, bool asValue);
    bool setRowTexts(int row, const Kry_StringArray& texts);
    bool setColumnHeaders(const Kry_StringArray& texts);
    bool setRowHeaders(const Kry_StringArray& texts);
    // kind: 0 data, 1 formula, 2 tag, 3 value. `text` is emptied first; true
    // when the read gave a text.
    bool getCellText(int col, int row, Kry_String& text, int kind) const;
    // One entry per row 1..rowCount, an empty text for a failed read.
    bool getColumnTexts(int col, Kry_StringArray& texts, int kind) const;
    bool getColumnHeaders(Kry_StringArray& texts) const;
    bool getRowTexts(int row, Kry_StringArray& texts) const;
    bool getAllRows(std::vector<Kry_StringArray>& rows) const;
    bool setColumnInts(int col, const std::vector<int>& ints);
    bool setColumnDoubles(int col, const std::vector<double>& doubles);
    bool setColumnBools(int col, const std::vector<bool>& bools);
    // Texts that are no number read as 0; a bool is true exactly for "1".
    bool getColumnInts(int col, std::vector<int>& ints) const;
    bool getColumnDoubles(int col, std::vector<double>& doubles) const;
    bool getColumnBools(int col, std::vector<bool>& bools) const;
    // Combo-box columns: an index outside 0..rowCount is written as 0.
    bool setColumnIndices(int col, const std::vector<int>& ints);
    bool getColumnIndices(int col, std::vector<int>& ints) const;
    bool setCellDouble(int col, int row, double value);
    bool getCellDouble(int col, int row, double& value) const;
    bool setCellBool(int col, int row, bool value);
    // Only the texts "1" and "0" read as a bool.
    bool getCellBool(int col, int row, bool& value) const;

    // --- Cell types ---------------------------------------------------------------------
    bool setComboColumn(int col, const Kry_StringArray& items, bool editable);
    bool setCheckBoxColumn(int col, bool withBorder, bool spanHeader);
    bool setCheckBoxCell(int col, int row, bool withBorder);
    bool setCheckBoxRow(const Kry_StringArray& labels, const std::vector<bool>& values, int row);
    // The cell of `linkedColumn` is locked exactly while the check box of
    // `linkColumn` in its row is off; kept so as the user clicks.
    bool linkCheckBoxColumns(int linkColumn, int linkedColumn);
    bool setButtonCell(int col, int row, const Kry_String& text);
    bool setCellLock(int col, int row, bool lock);
    bool lockColumn(int col);
    bool setEditCells(int c1, int r1, int c2, int r2, std::int64_t style, int maxLength);

    // --- Structure editing (each marks the grid changed) ------------------------------------
    bool insertRow(int row, bool askName, bool copyNeighbour);
    bool insertColumn(int col, bool askName, bool copyNeighbour);
    bool insertRowBelowCurrent(bool copy);
    bool deleteRow(int row);
    bool deleteColumn(int col);
    bool deleteCurrentRow();
    bool copyRow(int source, int target);
    bool copyColumn(int source, int target);
    bool moveRows(int first, int last, int target);
    bool moveCurrentRowUp();
    bool moveCurrentRowDown();
    bool setCheckBoxesInSelection(bool checked);
    bool markChanged();

    // --- Selection and keyboard ------------------------------------------------------
    // Makes (1, 1) active when no cell is.
    bool getActiveCell(int& col, int& row);
    int currentCol() const;
    int currentRow() const;
    bool setSelection(int c1, int r1, int c2, int r2);
    bool selectRow(int row);
    bool getEditSelection(int& start, int& end) const;
    // Whether this grid (or a window inside it) has the keyboard focus.
    bool isGridWindow() const;
    // For dialogs' key handling: true when the grid decides about a Tab;
    // `result` 3 leaves to the previous control, 2 to the next, 0 stays in
    // the grid. False with `result` 1 otherwise.
    bool tabExit(int key, int& result);
    bool selectFirstOrLastUnlocked(bool first);
    // A free cell is unlocked, and so is the anchor of a span around it.
    bool findFirstFree(int& col, int& row) const;
    bool findLastFree(int& col, int& row) const;
    bool preTranslateMessage(const ui::Message& message) override;

    // --- Context menu and find ---------------------------------------------------------
    // Kinds: 1 separator, 2 copy, 3 paste, 4 insert row, 5 delete row, 6 insert
    // column, 7 delete column, 8 check selected boxes, 9 clear them. Other
    // kinds are dropped. An empty list means no menu.
    bool setContextMenu(const std::vector<int>& actions);
    // Builds the menu as a right click shows it.
    bool buildContextMenu(ui::PopupMenu& menu) const;
    bool runContextAction(int kind);
    bool showFindDialog(bool replace);
    // The find dialog's window went away; the desktop frees it once its own
    // handlers have returned.
    void forgetFindDialog();
    bool findInRow(const Kry_String& text, int row, int fromCol, int& foundCol) const;
    bool findNext(const Kry_String& text, int fromCol, int fromRow, int& foundCol, int& foundRow) const;
    bool findInCell(const Kry_String& text, int col, int row, int& start, int& length) const;
    bool selectFoundText(const Kry_String& text, int col, int row);
    // Puts the cell in the editor with the characters start..start+length selected.
    bool selectTextAt(int col, int row, int start, int length);
    bool replaceInCell(int col, int row, const Kry_String& find, const Kry_String& replacement);

protected:
    void onSize(ui::Size size) override;
    void onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onDoubleClick(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onChar(char32_t ch, ui::Modifiers m) override;
    void onCommand(int id, int code, ui::Window* source) override;
    int64_t onMessage(const ui::Message& message) override;

private:
    bool ensurePictures();
    spread::CellType checkBoxType();
    void applyLinkRule(int row);
    // Every switch of a box: a program's keeps the rule of linked columns at
    // once; the user's is told to this window's command handler (59 / 60)
    // once the input has been handled, as the parent hears of it.
    void onCheckBoxSwitched(int col, int row, bool checked, SwitchedBy by) override;
    void tellUserSwitch();
    int pendingUserSwitch_ = 0;  // 59 or 60 while a user's switch waits
};

// --- Free helpers: each does nothing for a null grid ---------------------------------

struct GridFontStyle {
    Kry_String faceName = "Tahoma";
    int height = 15;
    bool bold = false;
    bool withTip = false;
};

void gridInsertRowBelowActive(Kry_Spread* grid);
void gridDeleteActiveRow(Kry_Spread* grid);
void gridSetFontRange(Kry_Spread* grid, int c1, int r1, int c2, int r2, const GridFontStyle& style);
void gridSetEditCells(Kry_Spread* grid, int c1, int r1, int c2, int r2);
void gridSetupListGrid(Kry_Spread* grid, int rowCount);
void gridSetComboRange(Kry_Spread* grid, int c1, int r1, int c2, int r2, const Kry_StringArray& items, bool editable);
bool gridCellText(Kry_Spread* grid, int col, int row, Kry_String& text, int kind);
bool gridCellText(Kry_Spread* grid, int col, int row, std::string& text, int kind);

// Column-width layouts, in pixels of the grid's client width W. The header
// column counts as one slot when it is shown (option 4). Divisions drop the
// remainder; a layout that would divide by zero leaves the widths as they are.
//
// Equal widths E = W / slots; with a fixed width F >= 1 that is not above E,
// the fixed column (column 1 with fixedFirst, else the last) gets F and the
// others (W - F) / (slots - 1).
void gridEqualColumns(Kry_Spread* grid, bool fixedFirst, int fixedWidth);
// The first `count` columns (the last -count when negative) share `percent`
// of W; the others (and a shown header) share the rest.
void gridProportionalColumns(Kry_Spread* grid, int count, int percent);
// Column `col` (0 or kHeader: the header) gets `width`, the others share the rest.
void gridFixedColumn(Kry_Spread* grid, int col, int width);
// Listed columns get their widths, the others share the rest.
void gridColumnWidths(Kry_Spread* grid, const std::vector<int>& columns, const std::vector<int>& widths);

// Opens the header editor on the grid and applies what it gives back.
bool editGridHeaders(Kry_Spread* grid);
// Asks for the title of a new row or column, modal under `caller`'s
// top-level window (the active window without one); cancelling keeps the
// proposal.
Kry_String askRowOrColumnName(bool isRow, ui::Window* caller = nullptr);
