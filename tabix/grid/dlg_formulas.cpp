#include "tabix/grid/dlg_formulas.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/cad/command_line.h"
#include "platform/files/files.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/grid/fromtable.h"
#include "ui/controls.h"

// ---- Module-wide state -----------------------------------------------------

namespace {

Kry_Spread* CurrentGrid = nullptr;
// Lookup windows open right now, outermost first; a lookup that copies into
// its caller's grid tells the caller's window that its grid was changed.
std::vector<DlgFormulas*> OpenWindows;
int LookupDepth = 0;
bool DepthReported = false;

// Puts `currentGrid` back on every way out of a lookup.
class CurrentGridKeeper {
public:
    CurrentGridKeeper() : saved_(CurrentGrid) {}
    ~CurrentGridKeeper() { CurrentGrid = saved_; }
    CurrentGridKeeper(const CurrentGridKeeper&) = delete;
    CurrentGridKeeper& operator=(const CurrentGridKeeper&) = delete;

private:
    Kry_Spread* saved_;
};

class DepthStep {
public:
    DepthStep() { ++LookupDepth; }
    ~DepthStep() {
        // The report is made once per outermost evaluation.
        if (--LookupDepth == 0) DepthReported = false;
    }
    DepthStep(const DepthStep&) = delete;
    DepthStep& operator=(const DepthStep&) = delete;
};

bool isChecked(ui::Dialog& dialog, int id) {
    auto* box = dialog.itemAs<ui::Button>(id);
    return box && box->check() == ui::CheckState::checked;
}

void setChecked(ui::Dialog& dialog, int id, bool on) {
    if (auto* box = dialog.itemAs<ui::Button>(id)) box->setCheck(on ? ui::CheckState::checked : ui::CheckState::unchecked);
}

}  // namespace

Kry_Spread* currentGrid() { return CurrentGrid; }

void registerFromTable(Kry_Spread& grid) {
    Kry_Spread* owner = &grid;
    grid.sheet().addCustomFunction(
        fromtable::kFunctionName, fromtable::kMinArgs, fromtable::kMaxArgs, fromtable::kFlags,
        [owner](spread::Sheet&, spread::ValueRecord& result, std::span<const spread::ValueRecord> args) {
            return evaluateFromTable(owner, result, args);
        },
        [](int count, int index) { return fromtable::readsCallerCell(count, index); });
}

bool evaluateFromTable(Kry_Spread* caller, spread::ValueRecord& result, std::span<const spread::ValueRecord> args) {
    CurrentGridKeeper keeper;
    if (LookupDepth >= fromtable::kMaxDepth) {
        if (!DepthReported) {
            acutPrintf("FROMTABLE: tables refer to each other more than %d deep; no value\n", fromtable::kMaxDepth);
            DepthReported = true;
        }
        return true;
    }
    DepthStep step;
    DlgFormulas dlg;
    dlg.mode = DlgFormulas::Lookup;
    dlg.lookupResult = &result;
    dlg.lookupArgs = args.data();
    dlg.lookupArgCount = static_cast<short>(std::min<std::size_t>(args.size(), 32767));
    // The caller is the grid whose formula runs: the grid the function was
    // registered on. It is the current grid whenever a window's opening
    // evaluates, and stays right when a button recalculates later.
    dlg.callerGrid = caller;
    // Owned by the caller's window, which stays disabled (and so can be
    // neither clicked nor closed) while its recalculation waits here.
    dlg.doModal(tabix::modalOwner(caller));
    dlg.returnTable();
    return true;
}

// ---- The window --------------------------------------------------------------

DlgFormulas::DlgFormulas() : ui::Dialog(templateId) { OpenWindows.push_back(this); }

DlgFormulas::~DlgFormulas() {
    OpenWindows.erase(std::remove(OpenWindows.begin(), OpenWindows.end(), this), OpenWindows.end());
}

bool DlgFormulas::onInitDialog() {
    ui::Dialog::onInitDialog();
    // In front even when another program is: a lookup may open while the
    // user works elsewhere, and a window behind would look like a hang.
    bringToFront();
    setForeground();
    setItemText(fileNameId, fileName.str());

    grid.createFromPlaceholder(this, gridPlaceholderId, true);
    grid.ssSetBool(spread::option::UserResize, true);
    grid.ssSetBool(spread::option::AutoCalc, false);
    setChecked(*this, autoCalculateId, false);
    setChecked(*this, styleDefaultId, true);

    registerFromTable(grid);
    grid.ssSetMaxRows(10);
    grid.ssSetMaxCols(8);
    grid.setAutoSizeVisible(4, 5);
    grid.ssSetCellTypeRange(1, 1, 6, 6, spread::CellType::number(0x10000200, 2, -9999, 9999, true));

    if (!fileName.isEmpty()) {
        if (fromtable::loadTable(grid.sheet(), fileName.str())) {
            sourceFile_ = fileName.str();
            acutPrintf("Loading spreadsheet:%s\n", fileName.c_str());
        } else {
            acutPrintf("Load failed:%s\n", fileName.c_str());
        }
        // Loading replaces the grid's functions.
        registerFromTable(grid);
    }

    if (mode == ReadFile) {
        if (outColumnTitles && outRows) fromtable::readTable(grid.sheet(), outTitle, *outColumnTitles, *outRows);
        endDialog(ui::id::ok);
        return false;
    }

    CurrentGrid = &grid;
    const ui::WindowHandle self = handle();
    if (mode == EvaluateCell) {
        grid.sheet().recalcCell(evalCol, evalRow);
        evalText = Kry_String(grid.sheet().data(evalCol, evalRow));
    } else if (mode == Lookup) {
        runLookup();
    }
    CurrentGrid = callerGrid;
    // Lookups ran modal loops; the window may be gone since.
    if (self.isWindow()) {
        grid.setFocus();
        // Taking the focus makes a cell active; what the user does from
        // here on keeps the table from being handed on.
        if (mode == Lookup && loaded_.present) rememberViewState();
    }
    return false;
}

bool DlgFormulas::loadLookupTable(const std::string& tableName) {
    spread::Sheet& sheet = grid.sheet();
    loaded_ = LoadedTable{};
    if (!fromtable::tableCache().load(tableName, sheet, loaded_.table)) return false;
    // The parsed grid may have been shown by another window.
    ui::Rect client = grid.clientRect();
    sheet.setClientSize(client.width(), client.height());
    loaded_.present = true;
    return true;
}

void DlgFormulas::rememberViewState() {
    const spread::Sheet& sheet = grid.sheet();
    sheet.activeCell(loaded_.activeCol, loaded_.activeRow);
    loaded_.hasBlock = sheet.selectBlock(loaded_.c1, loaded_.r1, loaded_.c2, loaded_.r2);
    loaded_.topRow = sheet.topRow();
    loaded_.leftCol = sheet.leftCol();
    loaded_.refStyle = sheet.refStyle();
    for (int i = 0; i < spread::option::Count; ++i) loaded_.options[i] = sheet.getBool(i);
}

void DlgFormulas::runLookup() {
    if (!lookupResult || !lookupArgs || !callerGrid || lookupArgCount < 1) return;
    const std::span<const spread::ValueRecord> args(lookupArgs, static_cast<std::size_t>(lookupArgCount));
    if (!fromtable::usableArguments(args)) return;
    const std::string table = tablePath(args[0].text);
    if (!loadLookupTable(table)) return;
    sourceFile_ = table;
    // Tables may use "FROMTABLE" themselves.
    registerFromTable(grid);

    spread::Sheet& sheet = grid.sheet();
    int col = 0, row = 0;
    if (!fromtable::findCell(sheet, callerGrid->sheet(), args, col, row, &loaded_.table.index)) return;
    sheet.recalcCell(col, row);

    if (fromtable::isCopyForm(args.size())) {
        const spread::ValueRecord& target = args.back();
        if (target.type != spread::ValueRecord::CellRef) return;
        callerGrid->ssSetData(target.col, target.row, sheet.data(col, row));
        for (DlgFormulas* w : OpenWindows)
            if (&w->grid == callerGrid) w->loaded_.changed = true;
        return;
    }
    // A formula that itself came out without a value (a lookup that gave
    // none, deeper down) passes that on rather than an empty text.
    if (sheet.hasFormula(col, row) && sheet.cellValue(col, row).type == spread::Value::Type::Empty) return;
    fromtable::readResult(sheet, col, row, *lookupResult);
    fromtable::printResult(*lookupResult);
}

std::string DlgFormulas::tablePath(const std::string& name) const {
    const bool absolute = name.find(':') != std::string::npos || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
    if (absolute) return name;
    for (const DlgFormulas* w : OpenWindows) {
        if (&w->grid != callerGrid || w->sourceFile_.empty()) continue;
        const std::size_t cut = w->sourceFile_.find_last_of("\\/");
        if (cut == std::string::npos) return name;
        return w->sourceFile_.substr(0, cut + 1) + name;
    }
    return name;
}

bool DlgFormulas::gridUntouched() const {
    const spread::Sheet& sheet = grid.sheet();
    if (loaded_.changed || sheet.getBool(spread::option::Changed) || sheet.editMode()) return false;
    int col = 0, row = 0;
    sheet.activeCell(col, row);
    if (col != loaded_.activeCol || row != loaded_.activeRow) return false;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (sheet.selectBlock(c1, r1, c2, r2) != loaded_.hasBlock) return false;
    if (loaded_.hasBlock && (c1 != loaded_.c1 || r1 != loaded_.r1 || c2 != loaded_.c2 || r2 != loaded_.r2))
        return false;
    if (sheet.topRow() != loaded_.topRow || sheet.leftCol() != loaded_.leftCol) return false;
    if (sheet.refStyle() != loaded_.refStyle) return false;
    for (int i = 0; i < spread::option::Count; ++i)
        if (sheet.getBool(i) != loaded_.options[i]) return false;
    return true;
}

void DlgFormulas::returnTable() {
    if (mode != Lookup || !loaded_.present || isLive() || !gridUntouched()) return;
    loaded_.present = false;
    spread::Sheet table;
    std::swap(table, grid.sheet());
    // The function is bound to this window's grid, which is going away; the
    // next window that takes the table registers its own.
    table.removeCustomFunction(fromtable::kFunctionName);
    fromtable::tableCache().give(std::move(loaded_.table), std::move(table));
}

// ---- Buttons -------------------------------------------------------------------

void DlgFormulas::onCommand(int id, int code, ui::Window* source) {
    if (id != ui::id::ok && id != ui::id::cancel) loaded_.changed = true;
    if (code == ui::notify::buttonClicked) {
        switch (id) {
            case styleDefaultId: onStyle(spread::RefStyle::Default); return;
            case styleA1Id: onStyle(spread::RefStyle::A1); return;
            case styleR1C1Id: onStyle(spread::RefStyle::R1C1); return;
            case saveId: onSave(); return;
            case loadId: onLoad(); return;
            case autoCalculateId: onAutoCalculate(); return;
            case recalculateId: onRecalculate(); return;
            default: break;
        }
    }
    ui::Dialog::onCommand(id, code, source);
}

void DlgFormulas::onStyle(spread::RefStyle style) {
    spread::Sheet& sheet = grid.sheet();
    sheet.setRefStyle(style);
    // Column 4 holds the sample formulas; column 1 shows them as written in
    // the chosen style.
    for (int row = 1; row <= 4; ++row) grid.ssSetData(1, row, sheet.formula(4, row));
    const std::string fifth = sheet.formula(4, 5);
    if (!fifth.empty()) grid.ssSetData(1, 5, fifth);
    grid.ssSetColWidth(1, grid.maxTextWidth(1));
}

void DlgFormulas::onSave() {
    if (!fromtable::saveTable(grid.sheet(), itemText(fileNameId))) acutPrintf("Save failed\n");
}

void DlgFormulas::onLoad() {
    const std::string name = itemText(fileNameId);
    if (fromtable::loadTable(grid.sheet(), name)) sourceFile_ = name;
    else acutPrintf("Load failed\n");
    registerFromTable(grid);
}

void DlgFormulas::onAutoCalculate() {
    const bool on = isChecked(*this, autoCalculateId);
    grid.ssSetBool(spread::option::AutoCalc, on);
    if (ui::Window* button = item(recalculateId)) button->setEnabled(!on);
}

void DlgFormulas::onRecalculate() {
    // The grid's formulas evaluate with it as the current grid, as during
    // the window's opening.
    CurrentGridKeeper keeper;
    CurrentGrid = &grid;
    grid.sheet().recalc();
}
