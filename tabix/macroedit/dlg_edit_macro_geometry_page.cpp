/*
 * Fills a four-column grid from the lists in `data` and turns grid notifications into core library
 * calls. refresh() is the hub: setup, activation and both edit handlers end in it, so the grid
 * shows what the library left in `data`. Selecting a row moves a highlight in the drawing, held as
 * an object id because row numbers may shift when the lists change. `ready` keeps refresh() and
 * the handlers away from the grid until it is built.
 */
#include "tabix/macroedit/dlg_edit_macro_geometry_page.h"

#include <algorithm>
#include <string>

#include "keldra/kry_settings.h"
#include "keldra/macro/macro_editor.h"
#include "platform/cad/command_line.h"

bool DlgEditMacroGeometryPage::onInitDialog() {
    grid.createFromPlaceholder(this, kGridFrame, true);
    grid.ssSetAppearance(1);
    grid.applyLook(1);
    grid.ssSetBool(4, false);
    resizer.init(this);
    resizer.setAnchors(kGridFrame, 6, 6);
    // Must be set before refresh(true), which returns at once while the page is not ready.
    ready = true;
    refresh(true);
    return true;
}

void DlgEditMacroGeometryPage::refresh(bool reset) {
    if (!ready || !data) return;
    const int rows = data->geometryRows.length();
    const int cols = rows > 0 ? 4 : 0;
    // Dropping to no rows first makes the grid build its rows anew; without reset, surviving rows
    // keep their cell types.
    if (reset) grid.setRowCount(0);
    grid.setColCount(cols, false);
    grid.setRowCount(rows);
    if (rows > 0) {
        grid.lockColumn(kNameColumn);
        grid.lockColumn(kTypeColumn);
    }
    grid.setColumnHeaders(Kry_StringArray{dialString(889), dialString(890), dialString(891), dialString(892)});
    layoutColumns();
    for (int i = 0; i < rows; ++i) {
        Kry_StringArray texts;
        const Kry_StringArray& row = data->geometryRows[i];
        // At most three texts are copied; the fourth column is filled from constrGeomFlag further
        // down.
        for (int c = 0; c < row.length() && c < 3; ++c) texts.append(row[c]);
        grid.setRowTexts(i + 1, texts);
    }
    if (rows > 0) {
        gridSetComboRange(&grid, kLevelColumn, 1, kLevelColumn, rows,
                          Kry_StringArray{dialString(893), dialString(894), dialString(895)}, false);
        for (int i = 0; i < rows && i < data->flexibility.length(); ++i)
            grid.ssSetValue(kLevelColumn, i + 1, std::to_string(data->flexibility[i]));
    }
    for (int i = 0; i < rows; ++i) {
        // A row that showed a box before (or took one over from the row
        // above when the grid grew) loses it when its object has none.
        const int flag = data->constrGeomFlag.isValid(i) ? data->constrGeomFlag[i] : -1;
        // An index without a flag counts as -1 and gets an empty, locked cell. Flag 1 shows a
        // ticked box, while 0 and any higher value show an empty one.
        if (flag >= 0) {
            grid.setCheckBoxCell(kConstrGeomColumn, i + 1, false);
            grid.ssSetData(kConstrGeomColumn, i + 1, flag == 1 ? "1" : "0");
            grid.setCellLock(kConstrGeomColumn, i + 1, false);
        } else {
            grid.ssSetCellType(kConstrGeomColumn, i + 1, spread::CellType::general());
            grid.ssSetData(kConstrGeomColumn, i + 1, "");
            grid.setCellLock(kConstrGeomColumn, i + 1, true);
        }
    }
    // The row of the highlighted object, wherever the new lists put it.
    current = -1;
    // The search runs to the end, so if an object were listed twice the last row would win.
    for (int i = 0; !currentObject_.isNull() && i < data->objectIds.length(); ++i)
        if (data->objectIds[i] == currentObject_) current = i;
    if (current < 0 && !currentObject_.isNull()) {
        // Gone from the lists (another module): its highlight goes too.
        unhighlight();
        // Cleared only after unhighlight(), which needs the id to reach the object.
        currentObject_ = AcDbObjectId();
    }
}

void DlgEditMacroGeometryPage::layoutColumns() {
    // The box column is 20 pixels wide, or as wide as its title needs.
    const int titleWidth =
        grid.colCount() >= kConstrGeomColumn
            ? spread::Sheet::colUnitsToPixels(grid.cellTextWidth(kConstrGeomColumn, Kry_Spread::kHeader))
            : 0;
    gridEqualColumns(&grid, false, std::max(kConstrGeomWidth, titleWidth));
}

void DlgEditMacroGeometryPage::activate() {
    if (!data) return;
    GetGeomFlexibility(data);
    refresh(false);
    highlightCurrent();
}

void DlgEditMacroGeometryPage::highlightCurrent() {
    if (currentObject_.isNull()) return;
    HighlightObject(currentObject_);
    highlighted_ = true;
    acedUpdateDisplay();
}

// Keeps currentObject_, so activate() can highlight the same object when the tab is chosen again.
// A second call does nothing.
void DlgEditMacroGeometryPage::unhighlight() {
    if (currentObject_.isNull() || !highlighted_) return;
    UnHighlightObject(currentObject_);
    highlighted_ = false;
    acedUpdateDisplay();
}

void DlgEditMacroGeometryPage::onCommand(int id, int code, ui::Window* source) {
    if (id != kGridFrame || !ready) {
        DlgEditMacroPage::onCommand(id, code, source);
        return;
    }
    int col = 0, row = 0;
    if (!grid.ssGetActiveCell(col, row)) return;
    if (code == spread::notify::ComboChange && col == kLevelColumn) {
        onLevelChanged(row);
    } else if (code == spread::notify::Checked || code == spread::notify::Unchecked) {
        onCheckBoxClicked(col, row);
    } else if (code == spread::notify::Click) {
        onRowSelected(row);
    }
}

void DlgEditMacroGeometryPage::onLevelChanged(int row) {
    const int i = row - 1;
    if (!data->objectIds.isValid(i) || !data->objectKeys.isValid(i)) return;
    Kry_String position;
    grid.getCellText(kLevelColumn, row, position, 3);
    int level = 0;
    if (!position.toInt(level)) return;
    // The drop-down position goes to the library plus one: position 0 is passed as 1, position 2
    // as 3.
    UpdateGeomFlexibility(data, data->objectIds[i], data->objectKeys[i], level + 1);
    refresh(false);
}

void DlgEditMacroGeometryPage::onCheckBoxClicked(int col, int row) {
    const int i = row - 1;
    if (col != kConstrGeomColumn || !data->constrGeomFlag.isValid(i) || !data->objectIds.isValid(i)) return;
    const int stored = data->constrGeomFlag[i];
    if (stored != 0 && stored != 1) return;
    bool value = false;
    // A box that already agrees with the stored flag causes no update.
    if (!grid.getCellBool(col, row, value) || int(value) == stored) return;
    UpdateConstrGeom(data, data->objectIds[i], value);
    refresh(false);
}

void DlgEditMacroGeometryPage::onRowSelected(int row) {
    const int i = row - 1;
    if (!ready || !data->objectIds.isValid(i) || i == current) return;
    // The old object must lose its highlight before currentObject_ is replaced, or its id would be
    // lost.
    unhighlight();
    current = i;
    currentObject_ = data->objectIds[i];
    highlightCurrent();
}

void DlgEditMacroGeometryPage::onSize(ui::Size size) {
    DlgEditMacroPage::onSize(size);
    resizer.apply();
    if (ready) layoutColumns();
}

void DlgEditMacroGeometryPage::onDestroy() {
    unhighlight();
    DlgEditMacroPage::onDestroy();
}
