/*
 * Runs a modal dialog on a working copy of cutting-stock data and shows the three tables of one
 * group in three grids. Edits live in the grids until storeGroup copies them into `data`, so
 * switching groups, saving, loading and OK call it first, and showGroup refills the grids from
 * `data` afterwards. List files go into tables 2 and 3 of a group in `data` and reach the screen
 * only through showGroup. Positions in the drop-down list are also the indexes into groupIds and
 * groupNames, so these three must change together.
 */
#include "tabix/production/dlg_csp2.h"

#include <array>
#include <string>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_files.h"
#include "keldra/dialogs/dlg_info.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "platform/cad/command_line.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/grid/dlg_input_text.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"

namespace {

// The split point of a row: texts 0 to 2 go into cells and those from index 3 on into the tag.
// Showing and storing must use the same count, or texts would be lost or doubled.
constexpr int kShownColumns = 3;

// The grid, frame and row buttons of each table, and its list buttons
// (0 for table 1, which has none).
struct TableControls {
    // An id of 0 means that the table has no such button; onInitDialog and placeGrids test for it
    // before they use the id.
    int grid, frame, addRow, deleteRow, open, save;
};
constexpr TableControls kTables[3] = {
    {DlgCSP2::kGrid1, DlgCSP2::kFrame1, DlgCSP2::kAddRow1, DlgCSP2::kDeleteRow1, 0, 0},
    {DlgCSP2::kGrid2, DlgCSP2::kFrame2, DlgCSP2::kAddRow2, DlgCSP2::kDeleteRow2, DlgCSP2::kOpenStock,
     DlgCSP2::kSaveStock},
    {DlgCSP2::kGrid3, DlgCSP2::kFrame3, DlgCSP2::kAddRow3, DlgCSP2::kDeleteRow3, DlgCSP2::kOpenPurchase,
     DlgCSP2::kSavePurchase},
};

// The position of an entry in kIconButtons picks the element of `buttons` that is attached to the
// control, so both arrays hold ten. `tooltip` is a dialString number.
struct IconButton {
    int id, icon, tooltip;
};
constexpr IconButton kIconButtons[10] = {
    {DlgCSP2::kAddRow1, 212, 616},    {DlgCSP2::kDeleteRow1, 206, 617}, {DlgCSP2::kAddRow2, 212, 616},
    {DlgCSP2::kDeleteRow2, 206, 617}, {DlgCSP2::kAddRow3, 212, 616},    {DlgCSP2::kDeleteRow3, 206, 617},
    {DlgCSP2::kOpenStock, 232, 618},  {DlgCSP2::kSaveStock, 233, 619},  {DlgCSP2::kOpenPurchase, 232, 618},
    {DlgCSP2::kSavePurchase, 233, 619},
};

// What each list button does: the table, open or save, and its list kind.
struct ListButton {
    // `table` counts from 1, as table() expects, whereas grids and kTables are indexed from 0.
    int id, table;
    bool isOpen;
};
constexpr ListButton kListButtons[4] = {
    {DlgCSP2::kOpenStock, 2, true},
    {DlgCSP2::kSaveStock, 2, false},
    {DlgCSP2::kOpenPurchase, 3, true},
    {DlgCSP2::kSavePurchase, 3, false},
};

// Each number but 2 gives the purchase list's extension here and its description below; the
// callers pass 2 or 3 only.
const char* extensionOf(int table) { return table == 2 ? "shp" : "buy"; }
int descriptionTextOf(int table) { return table == 2 ? 626 : 627; }

// A row's texts beyond the shown three ride in the tag of its first cell,
// each after a separator byte, so that they move with the row when rows are
// added or deleted above it and come back when the group is stored.
std::string extrasTag(const Kry_StringArray& row) {
    // A row a, b, c, d, e gives separator, d, separator, e. A row of three texts or fewer gives an
    // empty tag, which appendExtras takes as nothing to add.
    std::string tag;
    for (int i = kShownColumns; i < row.length(); ++i) tag.append(1, kListSeparator).append(row[i].str());
    return tag;
}

void appendExtras(const std::string& tag, Kry_StringArray& row) {
    if (tag.empty()) return;
    // The leading separator is cut off before the split, so that the first piece is the first
    // extra text. Since `row` already holds the three shown texts, the pieces land at index 3 and
    // up, where they came from.
    const Kry_StringArray parts = strToArr(Kry_String(tag.substr(1)), kListSeparator);
    row.append(parts);
}

bool checked(const ui::Dialog* dialog, int id) {
    // A control that is missing or is not a button counts as not checked.
    auto* box = dialog ? dynamic_cast<ui::Button*>(dialog->item(id)) : nullptr;
    return box && box->check() == ui::CheckState::checked;
}

Kry_String quoted(const Kry_String& text) { return Kry_String(" \"") + text + "\" "; }

Kry_String fileDate(std::time_t time) {
    std::tm local{};
    char buffer[128];
    // strftime returns 0 when the result does not fit, and the buffer's content is then
    // unspecified, so the date is left empty instead of being read from it.
    if (!::localtime_r(&time, &local) || std::strftime(buffer, sizeof buffer, "%d %B, %Y (%H:%M)", &local) == 0)
        return Kry_String();
    return Kry_String(buffer);
}

// The path with its file name (not its folder, which is matched as it
// exists) in lower case, and "." + ext added when it does not end in it.
Kry_String normalisedListPath(const Kry_String& path, const Kry_String& ext) {
    // Lower case comes before the extension test, so with ext "shp" the name "Plan.SHP" becomes
    // "plan.shp" and not "plan.shp.shp"; "Plan" becomes "plan.shp" as well. The test expects `ext`
    // itself in lower case.
    Kry_String result = getPath(path) + getFileName(path).toLower();
    if (!result.endsWith("." + ext)) result += "." + ext;
    return result;
}

}  // namespace

DlgCSP2::DlgCSP2(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

// `number` is 1, 2 or 3; anything other than 1 and 2 ends at list3. Code that loops over the grids
// from 0 passes t + 1.
DlgCSP2Table& DlgCSP2::table(int number) {
    return number == 1 ? data.list1 : number == 2 ? data.list2 : data.list3;
}

// Returns a position in groupIds, not a group id. No selection, a missing list control and a
// position outside groupIds all give -1, so callers need a single test before they index the
// arrays.
int DlgCSP2::selectedGroup() const {
    const auto* list = itemAs<ui::ComboBox>(kGroupList);
    const int sel = list ? list->curSel() : -1;
    return data.groupIds.isValid(sel) ? sel : -1;
}

void DlgCSP2::warn(const Kry_String& text) {
    ui::messageBox(this, text.str(), dialString(620).str(), ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
}

bool DlgCSP2::onInitDialog() {
    for (int t = 0; t < 3; ++t) {
        Kry_Spread& grid = grids[t];
        grid.createFromPlaceholder(this, kTables[t].grid, true);
        grid.applyLook(1);
        grid.ssSetBool(4, false);
        grid.setColCount(kShownColumns, false);
        grid.setLayout(1, 0, 0);
    }
    // The size reported here becomes the smallest size the user can drag the dialog to, which
    // onGetMinMaxInfo hands out; 200 by 130 stands in when there is none.
    int width = 0, height = 0;
    if (getDlgSize(this, width, height, true)) {
        minWidth = width;
        minHeight = height;
    } else {
        minWidth = 200;
        minHeight = 130;
    }
    layout.init(this);
    static constexpr std::array<int, 3> anchors[] = {
        {kGroupLabel, 3, 3}, {kGroupList, 6, 3},  {kAddGroup, 5, 3},    {kRemoveGroup, 5, 3},
        {kListsFrame, 6, 6}, {kFrame1, 2, 6},     {kFrame2, 0, 6},      {kFrame3, 4, 6},
        {ui::id::ok, 3, 5},  {ui::id::cancel, 3, 5}, {kAskFileName, 5, 5}, {kAllGroups, 5, 5}};
    for (const auto& a : anchors) layout.setAnchors(a[0], a[1], a[2]);
    // The grids and their buttons follow their frames (placeGrids); here
    // they only keep their size.
    for (const TableControls& c : kTables)
        for (int id : {c.grid, c.addRow, c.deleteRow, c.open, c.save})
            if (id) layout.setAnchors(id, 3, 3);

    setText(dialString(620).str());
    static constexpr std::pair<int, int> texts[] = {
        {kGroupLabel, 621}, {kAddGroup, 622}, {kRemoveGroup, 623}, {kListsFrame, 624}, {kFrame1, 625},
        {kFrame2, 626},     {kFrame3, 627},   {kAskFileName, 630}, {ui::id::ok, 1},    {ui::id::cancel, 2}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    // The same button has two jobs, chosen by stockOnly in onAllGroups, and its label has to
    // follow that choice.
    setItemText(kAllGroups, dialString(data.stockOnly ? 628 : 629).str());
    for (int k = 0; k < 10; ++k)
        setIconButton(this, &buttons[k], kIconButtons[k].id, kIconButtons[k].icon, dialString(kIconButtons[k].tooltip));

    if (auto* list = itemAs<ui::ComboBox>(kGroupList)) {
        FillCombo(list, data.groupNames);
        list->setCurSel(data.groupIds.isEmpty() ? -1 : 0);
    }
    // Without groups currentGroupId stays -1, and showGroup then leaves the grids with headings
    // and no rows.
    if (!data.groupIds.isEmpty()) currentGroupId = data.groupIds[0];
    showGroup(currentGroupId);
    // With stockOnly, tables 1 and 3 and the buttons that add or remove groups are disabled, yet
    // all three grids are still filled and stored, so their rows pass through unchanged. Without
    // it the file name box is hidden, because onAllGroups reads that box only in stock-only mode.
    if (data.stockOnly) {
        for (int id : {kAddGroup, kRemoveGroup, kListsFrame, kFrame1, kFrame3, kGrid1, kGrid3, kAddRow1, kDeleteRow1,
                       kAddRow3, kDeleteRow3, kOpenPurchase, kSavePurchase})
            EnDisCtrl(this, id, false);
    } else {
        ShowOrHideCtrl(this, kAskFileName, false);
    }
    // A resize caused by this call finds `initialised` still false, so onSize then applies the
    // layout but does not place the grids. The explicit placeGrids call afterwards fits them to
    // the final frames, and later resizes do it through onSize.
    ChangeDlgSize(this, kSizeKey, false);
    placeGrids();
    initialised = true;
    return true;
}

// ---------------------------------------------------------------------------
// Showing and storing a group
// ---------------------------------------------------------------------------

void DlgCSP2::showGroup(int id) {
    // An id that is not in `data` is allowed: the old rows are cleared and the titles set, but no
    // rows follow.
    const bool any = data.groupIndex(id) >= 0;
    for (int t = 0; t < 3; ++t) {
        Kry_Spread& grid = grids[t];
        const DlgCSP2Table& list = table(t + 1);
        grid.ssSetBool(8, false);
        grid.setRowCount(0);
        Kry_StringArray titles;
        for (int c = 0; c < kShownColumns; ++c) titles.append(list.headers.isValid(c) ? list.headers[c] : "");
        grid.setColumnHeaders(titles);
        if (any) {
            // Every row of the group, also when a caller left them apart.
            const Kry_Array<Kry_StringArray> rows = list.groupRows(id);
            grid.setRowCount(rows.length());
            for (int r = 0; r < rows.length(); ++r) {
                Kry_StringArray shown;
                // A row with fewer than three texts is padded with empty ones for display. After
                // the next storeGroup it has three texts in `data` too.
                for (int c = 0; c < kShownColumns; ++c) shown.append(rows[r].isValid(c) ? rows[r][c] : "");
                grid.setRowTexts(r + 1, shown);
                grid.sheet().setTag(1, r + 1, extrasTag(rows[r]));
            }
        }
        grid.ssSetBool(8, true);
        grid.relayout();
    }
}

// Rebuilds the group's rows entirely from the grids, so they must be showing this very group;
// another id would receive the wrong rows. An id that `data` does not know, such as one already
// removed, changes nothing.
void DlgCSP2::storeGroup(int id) {
    if (data.groupIndex(id) < 0) return;
    for (int t = 0; t < 3; ++t) {
        const Kry_Spread& grid = grids[t];
        Kry_Array<Kry_StringArray> rows;
        for (int r = 1; r <= grid.rowCount(); ++r) {
            Kry_StringArray row;
            // Grid columns and rows count from 1 while the arrays count from 0, so cell (1, r)
            // becomes text 0 of row r - 1.
            for (int c = 1; c <= kShownColumns; ++c) {
                Kry_String text;
                grid.getCellText(c, r, text, 0);
                row.append(text);
            }
            std::string tag;
            // Reads back the tag that showGroup put on the row's first cell. A row added by the
            // user has none unless the grid gives it one, and an empty tag leaves the row at its
            // three texts.
            grid.ssGetText(1, r, 2, tag);
            appendExtras(tag, row);
            rows.append(row);
        }
        table(t + 1).replaceGroupRows(id, rows);
    }
}

// ---------------------------------------------------------------------------
// List files
// ---------------------------------------------------------------------------

bool DlgCSP2::groupFolder(const Kry_String& name, Kry_String& folder) {
    // The name is checked before it is joined to the library folder, and `folder` is assigned only
    // on success. No folder is created here; openOrSaveList does that, while loadNewestLists
    // treats a bad name like a group without files.
    Kry_String path;
    if (checkFileName(name) != FileNameFault::ok || !pathInFolder(gSettings.libDir() + "Cutting Stock\\", name, path))
        return false;
    folder = path + "\\";
    return true;
}

Kry_String DlgCSP2::newestFile(const Kry_String& folder, const Kry_String& pattern, std::time_t* time) {
    Kry_StringArray files;
    ObjectExportFindFiles(folder, pattern, files);
    Kry_String newest;
    std::time_t newestTime = 0;
    for (const Kry_String& file : files) {
        std::time_t t = 0;
        // A file whose time cannot be read is left out altogether, so it can never be the answer,
        // not even as the only match.
        if (!ObjectExportGetFileTime(file, t)) continue;
        // The test for an empty name lets the first readable file in whatever its time is, even
        // one at or before time 0. The strict comparison after it keeps the earlier find when
        // times are equal.
        if (newest.isEmpty() || t > newestTime) {
            newest = file;
            newestTime = t;
        }
    }
    if (time) *time = newestTime;
    return newest;
}

int DlgCSP2::highestStockNumber(const Kry_String& folder, const Kry_String& ext) {
    Kry_StringArray files;
    ObjectExportFindFiles(folder, "Stock*." + ext, files);
    int highest = 0;
    for (const Kry_String& file : files) {
        const Kry_String name = getFileName(file);
        // Cuts out what stands between "Stock" (5 characters) and the dot with the extension:
        // "Stock12.shp" has 11 characters, 11 - 5 - 4 = 2, which leaves "12". Names whose middle
        // part does not convert to a number are passed over.
        const Kry_String number = name.mid(5, name.length() - 5 - (ext.length() + 1));
        int n = 0;
        if (number.toInt(n) && n > highest) highest = n;
    }
    return highest;
}

bool DlgCSP2::openOrSaveList(int group, int tableNumber, bool isOpen, bool ask, const Kry_String& title,
                             const Kry_String& description, const Kry_String& ext) {
    // Edits on screen go into `data` first. A save then writes what the user sees, and a load does
    // not lose edits in the other two tables when showGroup refills all three grids below. The
    // group stored is the shown one, which need not be the one at position `group`.
    if (selectedGroup() >= 0) storeGroup(currentGroupId);
    // 1. The group and its folder.
    if (!data.groupIds.isValid(group)) return false;
    const int id = data.groupIds[group];
    Kry_String folder;
    if (!groupFolder(data.groupNames[group], folder)) {
        warnInvalidFileName(data.groupNames[group], this);
        return false;
    }
    if (!ObjectExportCreateDirectory(folder)) {
        warn(dialString(641) + "\n" + folder);
        return false;
    }
    // 2. The proposed path.
    Kry_String path;
    // Loading proposes the newest list, or the bare pattern such as "*.shp" when the folder holds
    // none.
    if (isOpen) {
        path = newestFile(folder, "*." + ext);
        if (path.isEmpty()) path = folder + "*." + ext;
    } else {
        // The proposed number is one above the highest in use, so gaps are not filled: with Stock1
        // and Stock3 present the proposal is Stock4. An empty folder starts with Stock1.
        path = folder + "Stock" + Kry_String(highestStockNumber(folder, ext) + 1) + "." + ext;
    }
    // 3. The file dialog.
    if (ask) {
        ui::FileDialogRequest request;
        request.mode = isOpen ? ui::FileDialogMode::open : ui::FileDialogMode::save;
        request.owner = this;
        request.title = title.str();
        request.filter = (description + " (*." + ext + ")|*." + ext + "||").str();
        request.defaultExtension = ext.str();
        request.initialFolder = folder.str();
        request.fileName = path.str();
        request.overwritePrompt = !isOpen;
        request.fileMustExist = isOpen;
        // Cancelling, an empty name and a path that is too long all end here without a message,
        // and nothing is written or loaded.
        if (!ui::fileDialog(request) || request.fileName.empty() ||
            request.fileName.size() > static_cast<size_t>(kMaxPathLength))
            return false;
        path = Kry_String(request.fileName);
    }
    // 4. Lower case and the extension.
    path = normalisedListPath(path, ext);
    // 5. Write or read.
    DlgCSP2Table& list = table(tableNumber);
    if (!isOpen) {
        Kry_StringArray lines;
        // Joining the rows into lines can fail before any file is touched. That case has its own
        // message, with string 643 added to the one used for a failed write.
        if (!arrArrToArr(list.groupRows(id), lines, kListSeparator)) {
            acutPrintf("Save failed\n");
            warn(dialString(640) + "\n" + path + "\n" + dialString(643));
            return false;
        }
        if (!ObjectExportWriteFile(path, lines)) {
            acutPrintf("Save failed\n");
            warn(dialString(640) + "\n" + path);
            return false;
        }
        return true;
    }
    Kry_StringArray lines;
    if (!ObjectExportReadFile(path, lines)) {
        acutPrintf("Load failed\n");
        warn(dialString(639) + "\n" + path);
        return false;
    }
    Kry_Array<Kry_StringArray> rows;
    arrToArrArr(lines, rows, kListSeparator);
    // The group's rows are replaced, not added to, and only after the file has been read, so a
    // failed read leaves the table as it was.
    list.replaceGroupRows(id, rows);
    showGroup(currentGroupId);
    return true;
}

// Each group adds four lines: its stock line, an empty line, its purchase line and a rule. With
// the rule at the top, two groups give 1 + 2 * 4 = 9 lines, and no groups give the one rule. The
// caller has to store the grids before and show the group again after, since only `data` is
// changed here.
Kry_StringArray DlgCSP2::loadNewestLists() {
    const Kry_String rule(std::string(kReportRuleLength, '-'));
    Kry_StringArray report;
    report.append(rule);
    struct Kind {
        int table, found, missing;
    };
    static constexpr Kind kinds[2] = {{2, 635, 633}, {3, 638, 637}};
    for (int g = 0; g < data.groupIds.length(); ++g) {
        const int id = data.groupIds[g];
        const Kry_String& name = data.groupNames[g];
        Kry_String folder;
        const bool goodFolder = groupFolder(name, folder);
        for (int k = 0; k < 2; ++k) {
            // The empty line is added before the purchase list is looked up, so it is there even
            // when the stock list was missing or unreadable.
            if (k == 1) report.append("");
            const Kind& kind = kinds[k];
            std::time_t time = 0;
            const Kry_String file =
                goodFolder ? newestFile(folder, Kry_String("*.") + extensionOf(kind.table), &time) : Kry_String();
            if (file.isEmpty()) {
                report.append(dialString(kind.missing) + " " + dialString(634) + " \"" + name + "\".");
                continue;
            }
            Kry_StringArray lines;
            if (!ObjectExportReadFile(file, lines)) {
                // The table keeps its rows; the line says why.
                report.append(dialString(639) + quoted(getFileName(file)) + dialString(634) + " \"" + name + "\".");
                continue;
            }
            Kry_Array<Kry_StringArray> rows;
            arrToArrArr(lines, rows, kListSeparator);
            // Works by group id, so groups that are not on screen are loaded as well.
            table(kind.table).replaceGroupRows(id, rows);
            report.append(dialString(kind.found) + quoted(getFileName(file)) + dialString(634) + quoted(name) +
                          dialString(636) + fileDate(time));
        }
        report.append(rule);
    }
    return report;
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void DlgCSP2::onCommand(int id, int code, ui::Window* source) {
    if (id == kGroupList && code == ui::notify::comboSelChange) {
        onGroupChanged();
        return;
    }
    if (code == ui::notify::buttonClicked) {
        switch (id) {
        case kAddGroup: onAddGroup(); return;
        case kRemoveGroup: onRemoveGroup(); return;
        case kAllGroups: onAllGroups(); return;
        default: break;
        }
        for (int t = 0; t < 3; ++t) {
            if (id == kTables[t].addRow) return onAddRow(t);
            if (id == kTables[t].deleteRow) return onDeleteRow(t);
        }
        for (const ListButton& b : kListButtons) {
            if (id != b.id) continue;
            // A list button needs a chosen group. Without one the click does nothing, but it still
            // counts as handled and does not reach the base class.
            const int group = selectedGroup();
            if (group >= 0)
                openOrSaveList(group, b.table, b.isOpen, true, dialString(b.isOpen ? 618 : 619),
                               dialString(descriptionTextOf(b.table)), extensionOf(b.table));
            return;
        }
    }
    CAcUiDialog::onCommand(id, code, source);
}

void DlgCSP2::onGroupChanged() {
    const int sel = selectedGroup();
    if (sel < 0) return;
    // By now the list shows the new choice while the grids still hold the old group's rows, so
    // they are stored under currentGroupId before it changes. Storing after the assignment would
    // put them into the new group.
    if (currentGroupId != -1) storeGroup(currentGroupId);
    currentGroupId = data.groupIds[sel];
    showGroup(currentGroupId);
}

void DlgCSP2::onAddGroup() {
    DlgInputText input;
    input.title = dialString(631);
    input.labelText = dialString(632);
    input.editText = dialString(171);
    input.okText = dialString(1);
    input.cancelText = dialString(2);
    input.doModal(this);
    if (!input.accepted) return;
    // The name becomes a folder name.
    if (warnInvalidFileName(input.editText, this)) return;
    // The previous group's edits are stored only once the new name is accepted; after a cancel or
    // a bad name the grids stay as they are and nothing needs storing.
    if (currentGroupId != -1) storeGroup(currentGroupId);
    const int id = data.newGroupId();
    data.groupIds.append(id);
    data.groupNames.append(input.editText);
    if (auto* list = itemAs<ui::ComboBox>(kGroupList)) {
        list->addString(input.editText.str());
        list->setCurSel(data.groupIds.length() - 1);
    }
    currentGroupId = id;
    showGroup(currentGroupId);
}

void DlgCSP2::onRemoveGroup() {
    const int s = selectedGroup();
    if (s < 0) return;
    // The grids are not stored first, because their rows belong to the group that goes away.
    data.removeGroup(s);
    auto* list = itemAs<ui::ComboBox>(kGroupList);
    if (list) list->deleteString(s);
    // The group that moves up into the freed position is chosen next, or the one before when the
    // last was removed. Of three groups, removing position 0 selects 0, removing position 2
    // selects 1, and removing the only group gives -1.
    const int next = data.groupIds.isEmpty() ? -1 : s < data.groupIds.length() ? s : s - 1;
    if (list) list->setCurSel(next);
    currentGroupId = next >= 0 ? data.groupIds[next] : -1;
    showGroup(currentGroupId);
}

void DlgCSP2::onAddRow(int t) {
    Kry_Spread& grid = grids[t];
    // Without rows there is no current row to insert below.
    if (grid.rowCount() == 0) grid.insertRow(1, false, false);
    else grid.insertRowBelowCurrent(false);
}

void DlgCSP2::onDeleteRow(int t) {
    if (grids[t].rowCount() > 0) grids[t].deleteCurrentRow();
}

void DlgCSP2::onAllGroups() {
    if (data.stockOnly) {
        const bool ask = checked(this, kAskFileName);
        // A group whose save fails or is cancelled does not stop the others, as the result is not
        // looked at. With `ask` set, the file dialog comes up once for each group with a usable
        // folder.
        for (int g = 0; g < data.groupIds.length(); ++g)
            openOrSaveList(g, 2, false, ask, dialString(619), dialString(626), "shp");
        return;
    }
    // The showGroup call below refills all three grids from `data`. Without this store, edits in
    // table 1, and in lists for which no file is found, would be lost.
    if (selectedGroup() >= 0) storeGroup(currentGroupId);
    DlgInfoData info;
    info.lines = loadNewestLists();
    showGroup(currentGroupId);
    info.title = dialString(652);
    info.buttonText = dialString(285);
    ExportStartDlgInfo(info, this);
}

void DlgCSP2::onOK() {
    // StartDlgCSP2 takes over `data`, not the grids, so the last edits must be in it before the
    // dialog closes.
    if (selectedGroup() >= 0) storeGroup(currentGroupId);
    CAcUiDialog::onOK();
}

// ---------------------------------------------------------------------------
// Size
// ---------------------------------------------------------------------------

// Each grid fills its frame; the row buttons sit below its left end and the
// list buttons below its right end.
void DlgCSP2::placeGrids() {
    for (int t = 0; t < 3; ++t) {
        const TableControls& c = kTables[t];
        ui::Window* frame = item(c.frame);
        if (!frame) continue;
        const ui::Rect f = frame->rect();
        ui::Window* addRow = item(c.addRow);
        // The add button's current size serves for the whole row of buttons; 24 by 22 is used when
        // that button is missing.
        const ui::Size button = addRow ? addRow->rect().size() : ui::Size{24, 22};
        const int margin = 8, top = 18, gap = 4;
        // For a frame from (0, 0) to (300, 200) and buttons of 24 by 22, buttonsTop is 200 - 8 -
        // 22 = 170 and the grid becomes (8, 18, 292, 166). The buttons start at x = 8, 34, 242 and
        // 268, the last one ending at the grid's right edge.
        const int buttonsTop = f.bottom - margin - button.height;
        grids[t].setRect(ui::Rect{f.left + margin, f.top + top, f.right - margin, buttonsTop - gap});
        const int row[4] = {c.addRow, c.deleteRow, c.open, c.save};
        const int lefts[4] = {f.left + margin, f.left + margin + button.width + 2,
                              f.right - margin - 2 * button.width - 2, f.right - margin - button.width};
        for (int k = 0; k < 4; ++k)
            if (ui::Window* b = row[k] ? item(row[k]) : nullptr)
                b->setRect(ui::Rect{lefts[k], buttonsTop, lefts[k] + button.width, buttonsTop + button.height});
    }
}

void DlgCSP2::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = {minWidth, minHeight}; }

void DlgCSP2::onSize(ui::Size size) {
    CAcUiDialog::onSize(size);
    layout.apply();
    // The frames have just been moved by the layout, and the grids are derived from them, so the
    // order of these two calls matters.
    if (initialised) placeGrids();
}

void DlgCSP2::onDestroy() {
    // The size is written before the base class handles the destruction, while the window can
    // still be measured.
    WriteDlgSize(this, kSizeKey);
    CAcUiDialog::onDestroy();
}

bool StartDlgCSP2(DlgCSP2Data& data) {
    // Declared before the dialog and therefore destroyed after it, so the scope covers the
    // dialog's whole life.
    ModuleResourceScope scope;
    DlgCSP2 dialog(tabix::modalOwner());
    dialog.data = data;
    const bool ok = dialog.doModal(tabix::modalOwner()) == ui::id::ok;
    if (ok) data = dialog.data;
    return ok;
}
