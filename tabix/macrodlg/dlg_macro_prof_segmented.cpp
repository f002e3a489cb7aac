/*
 * Edits a list of segmented profiles in a modal dialog, one entry at a time. The launcher hands
 * the dialog a copy of the list and takes the copy back on OK. The combo box picks an entry,
 * showEntry puts it into the controls and the point table, and storeEntry reads them back;
 * `current` says which entry the controls belong to. The shown entry has to be stored before
 * another one is shown, because the controls hold edits that the list does not have yet.
 */
#include "tabix/macrodlg/dlg_macro_prof_segmented.h"

#include <charconv>
#include <cstdlib>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/macrodlg/dlg_macro_prof_page.h"
#include "ui/controls.h"

namespace {

// Two decimals, as the dialog shows numbers, unless that would not read back
// as the same value: then the shortest text that does, so that OK without an
// edit changes nothing.
Kry_String shownNumber(double value) {
    // 12.5 becomes "12.50", which reads back as 12.5 and is used. 0.125 does not survive two
    // decimals, so it goes on to to_chars and is shown as "0.125".
    const Kry_String two(value, 2, false);
    double back = 0;
    if (two.toDouble(back) && back == value) return two;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no closing zero, so the text ends at result.ptr. The shortest form of a
    // double fits in 32 characters.
    return Kry_String(std::string(buffer, result.ptr));
}

}  // namespace

DlgMacroProfSegmented::DlgMacroProfSegmented(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

bool DlgMacroProfSegmented::onInitDialog() {
    pointGrid.createFromPlaceholder(this, kPointFrame, false);
    pointGrid.applyLook(1);
    // The header column stays narrow; the two columns share the rest.
    pointGrid.setLayout(4, 0, 30);
    setIconButton(this, &insertButton, kInsertRow, 212, dialString(1025));
    setIconButton(this, &deleteButton, kDeleteRow, 206, dialString(1026));
    static constexpr std::pair<int, int> texts[] = {{1248, 1028}, {1081, 63},  {1123, 1029},        {1124, 266},
                                                    {1249, 1030}, {1090, 1031}, {ui::id::ok, 1}, {ui::id::cancel, 2}};
    setText(dialString(1027).str());
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    int width = 0, height = 0;
    // Read before ChangeDlgSize below, so that the size of the template becomes the lower limit.
    // If it cannot be read, the limit stays 50 by 50.
    if (getDlgSize(this, width, height, true)) {
        minWidth = width;
        minHeight = height;
    }
    layout.init(this);
    static constexpr std::array<int, 3> anchors[] = {
        {1248, 3, 3}, {1247, 6, 3}, {1081, 6, 6}, {1196, 6, 6}, {1123, 5, 3}, {1000, 5, 3}, {1124, 5, 3},
        {1232, 5, 3}, {1249, 5, 3}, {1088, 5, 5}, {1089, 5, 5}, {1090, 5, 5}, {ui::id::ok, 3, 5},
        {ui::id::cancel, 3, 5}};
    for (const auto& a : anchors) layout.setAnchors(a[0], a[1], a[2]);
    ChangeDlgSize(this, kSizeKey, false);
    fillSelector();
    if (auto* selector = itemAs<ui::ComboBox>(kSelector); selector && selector->count() > 0) selector->setCurSel(0);
    // With an empty list index 0 is not valid, and this call disables the detail controls.
    showEntry(0);
    return true;
}

void DlgMacroProfSegmented::fillSelector() {
    Kry_StringArray names;
    // The texts follow the order of `entries`, because onSelectorChanged uses the combo index as
    // an index into that list.
    for (const auto& e : entries) names.append(e.name + " - " + e.description);
    FillCombo(itemAs<ui::ComboBox>(kSelector), names);
}

void DlgMacroProfSegmented::showEntry(int index) {
    // An index outside the list, such as -1 for no selection, disables the controls and leaves
    // `current` at -1. storeEntry and onNewPoint then do nothing.
    const bool valid = entries.isValid(index);
    for (int id : kDetailIds) EnDisCtrl(this, id, valid);
    if (pointGrid.created) pointGrid.setEnabled(valid);
    // The entry shown is the one stored later: the first entry's edits must
    // not be lost at the first switch or OK.
    current = valid ? index : -1;
    if (!valid) return;
    const MacroProfSegmentedData& e = entries[index];
    setItemText(kName, e.name.str());
    setItemText(kClearance, shownNumber(e.clearance).str());
    if (auto* box = itemAs<ui::Button>(kBreakAtPoints))
        box->setCheck(e.breakAtPoints ? ui::CheckState::checked : ui::CheckState::unchecked);
    pointGrid.setColCount(2, false);
    pointGrid.setColumnHeaders(Kry_StringArray{dialString(1032) + " nr.", dialString(1033)});
    // The row count comes from the point numbers; number and value of a point share a row, in
    // columns 1 and 2.
    pointGrid.setRowCount(e.pointNumbers.length());
    std::vector<int> numbers(e.pointNumbers.begin(), e.pointNumbers.end());
    pointGrid.setColumnInts(1, numbers);
    Kry_StringArray values;
    for (double v : e.pointValues) values.append(shownNumber(v));
    pointGrid.setColumnTexts(2, values, false);
    pointGrid.relayout();
}

void DlgMacroProfSegmented::storeEntry(int index) {
    if (!entries.isValid(index)) return;
    MacroProfSegmentedData& e = entries[index];
    e.name = Kry_String(itemText(kName));
    // atof gives 0 for text that does not start with a number.
    e.clearance = std::atof(itemText(kClearance).c_str());
    if (auto* box = itemAs<ui::Button>(kBreakAtPoints)) e.breakAtPoints = box->check() == ui::CheckState::checked;
    // Ends cell editing before the columns are read, so that a value still being typed is stored
    // too.
    if (pointGrid.created) pointGrid.setEditMode(false, true);
    std::vector<int> numbers;
    std::vector<double> values;
    pointGrid.getColumnInts(1, numbers);
    pointGrid.getColumnDoubles(2, values);
    // Both lists are rebuilt from the table, which is how inserted and deleted rows reach the
    // entry.
    e.pointNumbers.removeAll();
    e.pointValues.removeAll();
    for (int n : numbers) e.pointNumbers.append(n);
    for (double v : values) e.pointValues.append(v);
}

void DlgMacroProfSegmented::onCommand(int id, int code, ui::Window* source) {
    const bool clicked = code == ui::notify::buttonClicked;
    if (id == kSelector && code == ui::notify::comboSelChange)
        onSelectorChanged();
    else if (id == kInsertRow && clicked)
        pointGrid.insertRow(pointGrid.currentRow(), false, false);
    else if (id == kDeleteRow && clicked)
        pointGrid.deleteRow(pointGrid.currentRow());
    else if (id == kNewPoint && clicked)
        onNewPoint();
    else
        CAcUiDialog::onCommand(id, code, source);
}

void DlgMacroProfSegmented::onSelectorChanged() {
    // Must come before showEntry, which overwrites the controls and moves `current`.
    storeEntry(current);
    auto* selector = itemAs<ui::ComboBox>(kSelector);
    showEntry(selector ? selector->curSel() : -1);
}

// A new point at the end of the table, numbered one past the highest, its
// value cell active for typing.
void DlgMacroProfSegmented::onNewPoint() {
    if (current < 0) return;
    std::vector<int> numbers;
    pointGrid.getColumnInts(1, numbers);
    // Numbers 1, 2 and 5 give 6, so gaps are not filled; an empty table gives 1.
    int next = 1;
    for (int n : numbers) next = std::max(next, n + 1);
    const int row = pointGrid.rowCount() + 1;
    pointGrid.setRowCount(row);
    pointGrid.ssSetData(1, row, std::to_string(next));
    pointGrid.ssSetData(2, row, "0.00");
    pointGrid.setSelection(2, row, 2, row);
    pointGrid.ssSetActiveCell(2, row);
}

void DlgMacroProfSegmented::onOK() {
    // The controls are read while the dialog is still open; the launcher copies `entries` after it
    // has closed.
    storeEntry(current);
    CAcUiDialog::onOK();
}

void DlgMacroProfSegmented::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = {minWidth, minHeight}; }

void DlgMacroProfSegmented::onSize(ui::Size size) {
    CAcUiDialog::onSize(size);
    layout.apply();
}

void DlgMacroProfSegmented::onDestroy() {
    WriteDlgSize(this, kSizeKey);
    CAcUiDialog::onDestroy();
}

bool RunSegmentedProfilesDlg(DlgMacroProfPage& page, AcArray<MacroProfSegmentedData>& segments) {
    // Declared first, so that it is released only after the dialog has been destroyed.
    ModuleResourceScope scope;
    DlgMacroProfSegmented dialog(&page);
    dialog.entries = segments;
    if (dialog.doModal(&page) != ui::id::ok) return false;
    segments = dialog.entries;
    return true;
}
