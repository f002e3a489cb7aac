/*
 * Lets the user edit a table of texts in a modal grid and hands the edited rows back.
 * startGridDialog copies the caller's data into the dialog's fields, onInitDialog builds the grid
 * and fills it through setUpGrid, and onOK rebuilds the dialog's rows from the grid before
 * closing. Only after OK do these rows replace the caller's.
 */
#include "tabix/grid/dlg_string_array.h"

#include "tabix/corelib/modal_owner.h"

#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "tabix/corelib/module_resources.h"

DlgStringArrayGrid::DlgStringArrayGrid() : ui::Dialog(templateId) {}

bool DlgStringArrayGrid::onInitDialog() {
    grid.createFromPlaceholder(this, frameId, false);
    grid.applyLook(1);
    grid.setLayout(1, 0, 0);

    int width = 0, height = 0;
    if (getDlgSize(this, width, height, true)) minimumSize = {width, height};
    // The layout gets its controls and anchors before ChangeDlgSize, because a size change reaches
    // layout_.apply through onSize.
    layout_.init(this);
    layout_.setAnchors(frameId, 6, 6);
    layout_.setAnchors(ui::id::ok, 3, 5);
    layout_.setAnchors(ui::id::cancel, 3, 5);
    layout_.setAnchors(addId, 5, 5);
    layout_.setAnchors(removeId, 5, 5);
    ChangeDlgSize(this, sizeKey, false);
    setText(title.str());
    setItemText(ui::id::ok, dialString(1).str());
    setItemText(ui::id::cancel, dialString(2).str());
    setItemText(addId, dialString(606).str());
    setItemText(removeId, dialString(607).str());
    if (!allowAddRemove) {
        for (int id : {addId, removeId})
            if (ui::Window* w = item(id)) w->setVisible(false);
    }
    setUpGrid();
    return true;
}

void DlgStringArrayGrid::setUpGrid() {
    if (!grid.created) return;
    grid.ssSetBool(8, false);
    for (int index : {12, 7, 26, 10}) grid.ssSetBool(index, false);
    for (int index : {25, 21, 13, 32, 18, 0, 11, 22}) grid.ssSetBool(index, true);
    grid.ssSetEditEnterAction(5);
    grid.ssSetCursor(1, -1);
    grid.ssSetGrayAreaColor(0xC0C0C0, 0x8000000B);
    grid.setColCount(columnTitles.length(), false);
    grid.ssSetBool(4, !rowTitles.isEmpty());
    grid.setRowCount(static_cast<int>(rows.size()));
    int cols = grid.colCount(), count = grid.rowCount();
    if (cols >= 1) grid.setFontRange(1, Kry_Spread::kHeader, cols, Kry_Spread::kHeader, "Tahoma", 15, true, false);
    // Without rows the range would run from row 1 to row 0, hence the check on both counts.
    if (cols >= 1 && count >= 1) grid.setFontRange(1, 1, cols, count, "Tahoma", 15, false, false);
    gridEqualColumns(&grid, false, -1);
    grid.ssSetBool(8, true);

    grid.setColumnHeaders(columnTitles);
    grid.setRowHeaders(rowTitles);
    if (!rows.empty()) {
        // The first row's length serves as the width for all rows, since startGridDialog admits
        // only rows as long as columnTitles. Grid rows count from 1, so rows[0] goes to grid row
        // 1.
        grid.setEditCells(1, 1, rows.front().length(), static_cast<int>(rows.size()), 0x110000, 200);
        for (std::size_t r = 0; r < rows.size(); ++r) grid.setRowTexts(static_cast<int>(r) + 1, rows[r]);
    }
}

void DlgStringArrayGrid::onOK() {
    // The editor stays open as the focus leaves the grid (option 13); what
    // was typed into it belongs to the rows handed back.
    if (grid.created) grid.setEditMode(false, true);
    // Rebuilding from the grid takes in added and removed rows without tracking them. A grid with
    // no rows left gives an empty vector and still counts as OK.
    rows.clear();
    Kry_String text;
    for (int r = 1; r <= grid.rowCount(); ++r) {
        Kry_StringArray texts;
        for (int c = 1; c <= grid.colCount(); ++c) {
            grid.getCellText(c, r, text, 0);
            texts.append(text);
        }
        rows.push_back(std::move(texts));
    }
    endDialog(ui::id::ok);
}

void DlgStringArrayGrid::onCommand(int id, int code, ui::Window* source) {
    if (code == ui::notify::buttonClicked && id == addId) {
        gridInsertRowBelowActive(&grid);
        return;
    }
    if (code == ui::notify::buttonClicked && id == removeId) {
        gridDeleteActiveRow(&grid);
        return;
    }
    ui::Dialog::onCommand(id, code, source);
}

void DlgStringArrayGrid::onSize(ui::Size size) {
    ui::Dialog::onSize(size);
    layout_.apply();
}

void DlgStringArrayGrid::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = minimumSize; }

void DlgStringArrayGrid::onDestroy() {
    // Stored before the base handler runs, while the window can still be measured, and after
    // Cancel as well as OK.
    WriteDlgSize(this, sizeKey);
    ui::Dialog::onDestroy();
}

bool startGridDialog(const Kry_StringArray& columnTitles, const Kry_StringArray& rowTitles,
                     std::vector<Kry_StringArray>& rows, bool allowAddRemove, const Kry_String& sizeKey,
                     const Kry_String& title) {
    if (columnTitles.isEmpty()) return false;
    // Declared before the dialog, so it is destroyed after it and covers the dialog's whole life.
    ModuleResourceScope scope;
    DlgStringArrayGrid dlg;
    dlg.allowAddRemove = allowAddRemove;
    dlg.title = title;
    dlg.sizeKey = sizeKey.isEmpty() ? Kry_String(DlgStringArrayGrid::defaultSizeKey) : sizeKey;
    dlg.columnTitles = columnTitles;
    dlg.rowTitles = rowTitles;
    // With three column titles a row of two texts is left out here; after OK it is also gone from
    // the caller's rows, which are replaced as a whole.
    for (const Kry_StringArray& row : rows)
        if (row.length() == columnTitles.length()) dlg.rows.push_back(row);
    if (dlg.doModal(tabix::modalOwner()) != ui::id::ok) return false;
    rows = std::move(dlg.rows);
    return true;
}
