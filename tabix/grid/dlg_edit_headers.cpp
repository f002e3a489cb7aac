/*
 * Lets the user edit a grid's size and header titles in a modal dialog and writes the result back
 * only after OK. editGridHeaders copies titles, counts and header sizes from the grid into the
 * dialog's fields. While the dialog runs, the two title lists are the lasting store and the
 * preview grids show the part within the present counts. Each accepted count change therefore
 * saves the preview into its list, resizes the preview and fills it again from the list.
 */
#include "tabix/grid/dlg_edit_headers.h"

#include "keldra/kry_settings.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/kry_spread.h"

// The window class is registered here, before doModal builds the template and its grid controls.
DlgGridHeaders::DlgGridHeaders() : ui::Dialog(templateId) { registerGridWindowClass(); }

void DlgGridHeaders::readTitles(const TSpread* grid, bool columns, Kry_StringArray& list) {
    if (!grid) return;
    int count = columns ? grid->ssGetMaxCols() : grid->ssGetMaxRows();
    std::string text;
    // Grid positions count from 1 and list positions from 0: column title 3 sits in cell (3, 1)
    // and goes to list[2]. The list is lengthened only when i passes its end, so a shorter grid
    // leaves the later titles alone.
    for (int i = 1; i <= count; ++i) {
        grid->ssGetText(columns ? i : 1, columns ? 1 : i, 0, text);
        if (i > list.length()) list.setLogicalLength(i);
        list[i - 1] = Kry_String(text);
    }
}

void DlgGridHeaders::writeTitles(TSpread* grid, bool columns, int count, const Kry_StringArray& list) {
    if (!grid) return;
    // Positions never titled read as empty texts from the list.
    for (int i = 1; i <= count; ++i)
        grid->ssSetData(columns ? i : 1, columns ? 1 : i, list.isValid(i - 1) ? list[i - 1].str() : std::string());
}

void DlgGridHeaders::setUpColumnGrid() {
    if (!columnGrid) return;
    columnGrid->ssSetMaxCols(columnCount);
    columnGrid->ssSetMaxRows(1);
    columnGrid->ssSetBool(10, true);
    for (int index : {11, 3, 4}) columnGrid->ssSetBool(index, false);
    columnGrid->ssSetRowHeightInPixels(1, headerHeight);
    // Filled after the resize, so that cells exist for every title up to the new count.
    writeTitles(columnGrid, true, columnCount, columnTitleList);
}

void DlgGridHeaders::setUpRowGrid() {
    if (!rowGrid) return;
    rowGrid->ssSetMaxCols(1);
    rowGrid->ssSetMaxRows(rowCount);
    rowGrid->ssSetBool(10, false);
    rowGrid->ssSetBool(11, true);
    for (int index : {3, 4}) rowGrid->ssSetBool(index, false);
    rowGrid->ssSetColWidthInPixels(1, headerWidth);
    writeTitles(rowGrid, false, rowCount, rowTitleList);
}

bool DlgGridHeaders::onInitDialog() {
    setText(dialString(1369).str());
    setItemText(1016, dialString(1373).str());
    setItemText(1018, dialString(1374).str());
    setItemText(1020, dialString(1375).str());
    setItemText(1022, dialString(1376).str());
    setItemText(1026, (dialString(1370) + "\n" + dialString(1371)).str());
    setItemText(1027, dialString(1372).str());
    setItemText(ui::id::ok, dialString(1).str());
    setItemText(ui::id::cancel, dialString(2).str());
    columnGrid = itemAs<TSpread>(columnGridId);
    rowGrid = itemAs<TSpread>(rowGridId);
    setUpColumnGrid();
    setUpRowGrid();
    setItemText(columnCountId, std::to_string(columnCount));
    setItemText(rowCountId, std::to_string(rowCount));
    setItemText(headerHeightId, std::to_string(headerHeight));
    setItemText(headerWidthId, std::to_string(headerWidth));
    // Set last, because filling the edit fields above can itself raise editChange; until then
    // onCommand passes such notices to the base class and doesn't treat them as typing.
    ready_ = true;
    return true;
}

bool DlgGridHeaders::fieldNumber(int id, int maximum, int& value) const {
    int n = 0;
    // Zero is accepted, a negative number is not. On failure `value` keeps what it had, and the
    // callers leave the preview as it is while the text is unusable.
    if (!Kry_String(itemText(id)).toInt(n) || n < 0 || n > maximum) return false;
    value = n;
    return true;
}

void DlgGridHeaders::onCommand(int id, int code, ui::Window* source) {
    if (ready_ && code == ui::notify::editChange) {
        int n = 0;
        switch (id) {
            case columnCountId:
                if (fieldNumber(id, maxColumns, n)) {
                    // Must come before columnCount changes, while the preview still holds the old
                    // columns. Going from 5 to 3 first saves five titles, then shrinks the grid;
                    // back at 5, titles 4 and 5 return from the list. Typing 12 passes through 1
                    // in the same way without losing titles.
                    readTitles(columnGrid, true, columnTitleList);
                    columnCount = n;
                    setUpColumnGrid();
                }
                return;
            case rowCountId:
                if (fieldNumber(id, maxRows, n)) {
                    readTitles(rowGrid, false, rowTitleList);
                    rowCount = n;
                    setUpRowGrid();
                }
                return;
            case headerHeightId:
                if (fieldNumber(id, 32767, n)) {
                    headerHeight = n;
                    if (columnGrid) columnGrid->ssSetRowHeightInPixels(1, n);
                }
                return;
            case headerWidthId:
                if (fieldNumber(id, 32767, n)) {
                    headerWidth = n;
                    if (rowGrid) rowGrid->ssSetColWidthInPixels(1, n);
                }
                return;
            default: break;
        }
    }
    ui::Dialog::onCommand(id, code, source);
}

void DlgGridHeaders::onOK() {
    // Titles typed since the last count change exist only in the preview grids, so they are
    // fetched before the dialog closes.
    readTitles(columnGrid, true, columnTitleList);
    readTitles(rowGrid, false, rowTitleList);
    endDialog(ui::id::ok);
}

// --- The grid helper that opens it -------------------------------------------------

bool editGridHeaders(Kry_Spread* grid) {
    if (!grid || !grid->created) return false;
    ModuleResourceScope scope;
    DlgGridHeaders dlg;
    grid->getColumnHeaders(dlg.columnTitleList);
    grid->getColumnTexts(Kry_Spread::kHeader, dlg.rowTitleList, 3);
    dlg.columnCount = grid->colCount();
    dlg.rowCount = grid->rowCount();
    dlg.headerHeight = grid->ssGetRowHeightInPixels(Kry_Spread::kHeader);
    dlg.headerWidth = grid->ssGetColWidthInPixels(Kry_Spread::kHeader);
    // Any other way out leaves the grid untouched, since the edits so far live only in `dlg`.
    if (dlg.doModal(grid->topLevel()) != ui::id::ok) return false;
    // The counts go first, because the title loops below run to the grid's own new counts.
    // Indexing the lists there relies on onOK having grown them to at least those counts.
    grid->setColCount(dlg.columnCount, false);
    grid->setRowCount(dlg.rowCount);
    grid->ssSetColWidthInPixels(0, dlg.headerWidth);
    grid->ssSetRowHeightInPixels(0, dlg.headerHeight);
    for (int c = 1; c <= grid->colCount(); ++c) grid->ssSetData(c, 0, dlg.columnTitleList[c - 1].str());
    for (int r = 1; r <= grid->rowCount(); ++r) grid->ssSetData(0, r, dlg.rowTitleList[r - 1].str());
    grid->markChanged();
    return true;
}
