// TSpread: the grid control as the dialogs' code calls it. Each member is
// one operation of the grid (the SS... calls the wrapper is written
// against), carried out on spread::GridWindow and its Sheet. Kry_Spread
// derives from it; dialogs whose templates hold a grid control get one of
// these for it (window class "fpSpread70").
//
// Coordinates count from 1; spread::kHeader (-32767) or 0 address the
// header row and the header column.
//
// A few setters are virtual, so that a class derived from the wrapper can
// see the sequence of settings a grid is given (the house look is checked
// that way); each passes straight on to the grid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "spread/control.h"

class TSpread : public spread::GridWindow {
public:
    TSpread();
    ~TSpread() override;

    // Run-time class query: the name of the most derived wrapper class.
    virtual const char* runtimeClassName() const { return "TSpread"; }

    // --- Counts --------------------------------------------------------------
    int ssGetMaxRows() const { return sheet().maxRows(); }
    int ssGetMaxCols() const { return sheet().maxCols(); }
    bool ssSetMaxRows(int rows) { return sheet().setMaxRows(rows); }
    bool ssSetMaxCols(int cols) { return sheet().setMaxCols(cols); }

    // --- Options and settings --------------------------------------------------
    virtual bool ssSetBool(int index, bool on);
    bool ssGetBool(int index) const { return sheet().getBool(index); }
    virtual void ssSetEditEnterAction(int action);
    virtual void ssSetGrayAreaColor(std::uint32_t back, std::uint32_t fore);
    virtual void ssSetCursor(int kind, std::intptr_t cursor);
    virtual void ssSetSelColor(std::uint32_t back, std::uint32_t fore);
    virtual void ssSetLockColor(std::uint32_t back, std::uint32_t fore);
    void ssSetBackColorStyle(int style) { sheet().setBackColorStyle(style); }
    void ssSetAppearance(int appearance) { sheet().setAppearance(appearance); }
    // Removes the key of a keyboard action (0 clear, 1 current, 2 read-only).
    void ssClearActionKey(int action) { sheet().setActionKey(action, 0, false, false); }
    void ssSetTextTip(int status, int delay, const spread::Font& font, spread::Color colors) {
        sheet().setTextTip(status, delay, font, colors);
    }
    spread::Color ssGetTextTipColor() const { return sheet().textTipColor(); }

    // --- Texts -------------------------------------------------------------------
    // While the cell is being edited its editor shows the written text too,
    // as the grid's own editor follows its cell.
    bool ssSetData(int col, int row, std::string_view text);
    bool ssSetValue(int col, int row, std::string_view text);
    // The text of one kind (0 data, 1 formula, 2 tag, 3 value) with its
    // length: the length query and the read into a buffer are one call on
    // this grid. Answers the length, 0 (and an empty text) when the cell is
    // invalid or holds no such text.
    int ssGetText(int col, int row, int kind, std::string& out) const;

    // --- Cell types, locks, borders, spans, fonts ---------------------------------
    bool ssSetCellType(int col, int row, const spread::CellType& type) { return sheet().setCellType(col, row, type); }
    bool ssSetCellTypeRange(int c1, int r1, int c2, int r2, const spread::CellType& type) {
        return sheet().setCellTypeRange(c1, r1, c2, r2, type);
    }
    int ssGetCellTypeCode(int col, int row) const { return sheet().cellTypeCode(col, row); }
    bool ssSetLock(int col, int row, bool lock) { return sheet().setLock(col, row, lock); }
    bool ssSetLockRange(int c1, int r1, int c2, int r2, bool lock) { return sheet().setLockRange(c1, r1, c2, r2, lock); }
    bool ssGetLock(int col, int row) const { return sheet().isLocked(col, row); }
    bool ssSetBorder(int col, int row, int type, int style, std::uint32_t color) {
        return sheet().setBorder(col, row, type, style, color);
    }
    bool ssSetBorderRange(int c1, int r1, int c2, int r2, int type, int style, std::uint32_t color) {
        return sheet().setBorderRange(c1, r1, c2, r2, type, style, color);
    }
    bool ssAddCellSpan(int col, int row, int numCols, int numRows) { return sheet().addSpan(col, row, numCols, numRows); }
    bool ssGetCellSpan(int col, int row, spread::Span& span) const { return sheet().spanAt(col, row, span); }
    bool ssSetFontRange(int c1, int r1, int c2, int r2, const spread::Font& font) {
        return sheet().setFontRange(c1, r1, c2, r2, font);
    }

    // --- Structure -------------------------------------------------------------------
    bool ssInsRow(int row) { return sheet().insertRows(row, 1); }
    // The count stays, as insertion keeps it: the last row comes back empty
    // and the caller shrinks the grid when it wants to.
    bool ssDelRow(int row);
    bool ssInsCol(int col) { return sheet().insertCols(col, 1); }
    bool ssDelCol(int col);
    bool ssCopyRange(int c1, int r1, int c2, int r2, int destCol, int destRow) {
        return sheet().copyRange(c1, r1, c2, r2, destCol, destRow);
    }
    bool ssSwapRange(int c1, int r1, int c2, int r2, int destCol, int destRow) {
        return sheet().swapRange(c1, r1, c2, r2, destCol, destRow);
    }

    // --- Sizes ------------------------------------------------------------------------
    bool ssSetColWidth(int col, double units) { return sheet().setColWidth(col, units); }
    bool ssSetRowHeight(int row, double units) { return sheet().setRowHeight(row, units); }
    bool ssSetColWidthInPixels(int col, int px) { return sheet().setColWidthInPixels(col, px); }
    bool ssSetRowHeightInPixels(int row, int px) { return sheet().setRowHeightInPixels(row, px); }
    int ssGetColWidthInPixels(int col) const { return sheet().colWidthInPixels(col); }
    int ssGetRowHeightInPixels(int row) const { return sheet().rowHeightInPixels(row); }
    bool ssGetMaxTextCellSize(int col, int row, double& width, double& height) const {
        return sheet().maxTextCellSize(col, row, width, height);
    }
    // Width of the client area in pixels.
    int ssGetClientWidth() const { return clientRect().width(); }

    // --- View state -------------------------------------------------------------------
    bool ssGetActiveCell(int& col, int& row) const { return sheet().activeCell(col, row); }
    bool ssSetActiveCell(int col, int row);
    bool ssGetSelectBlock(int& c1, int& r1, int& c2, int& r2) const { return sheet().selectBlock(c1, r1, c2, r2); }
    bool ssSetSelectBlock(int c1, int r1, int c2, int r2) { return sheet().setSelectBlock(c1, r1, c2, r2); }
    bool ssGetEditMode() const { return sheet().editMode(); }
    // Opens or closes the cell editor of the active cell, with the edit messages.
    bool ssSetEditMode(bool on) { return setEditMode(on, true); }
    bool ssGetSel(int& start, int& end) const { return sheet().getSel(start, end); }
    bool ssSetSel(int start, int end) { return sheet().setSel(start, end); }

    // --- Clipboard --------------------------------------------------------------------
    bool ssClipboardCopy() { return copyToClipboard(); }
    bool ssClipboardPaste() { return pasteFromClipboard(); }
};

// Makes dialog templates able to hold grid controls: registers the window
// class "fpSpread70" (a TSpread) unless a class of that name exists.
void registerGridWindowClass();
