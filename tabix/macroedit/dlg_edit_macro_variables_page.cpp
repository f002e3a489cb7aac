/*
 * Shows variables, dimension values and equations from `data`, and writes the edited variables and
 * equations back. refresh() copies the lists into the controls and store() reads them out again,
 * so whatever is not stored before a refresh is overwritten; activate() therefore runs them in
 * that order. Equations go through two static converters between a list and multi-line text.
 * shownEquations_ remembers the texts last shown or stored, which lets store() complain only about
 * equations that are new or changed.
 */
#include "tabix/macroedit/dlg_edit_macro_variables_page.h"

#include <string>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_editor.h"
#include "keldra/macro/macro_equations.h"
#include "platform/cad/command_line.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/macroedit/page_grids.h"
#include "tabix/macroedit/shown_numbers.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"

namespace {

constexpr int kAddIcon = 212, kRemoveIcon = 206;
constexpr int kMaxValueText = 100;
// The kinds of a variable, in the order of their positions.
constexpr int kKindTexts[DlgEditMacroVariablesPage::kKindCount] = {900, 895, 893, 901, 902, 1325, 1326, 1327};

// An entry's position in this list is the number kept in variableKinds, so the order of kKindTexts
// must not change.
Kry_StringArray kindEntries() {
    Kry_StringArray entries;
    for (int text : kKindTexts) entries.append(dialString(text));
    return entries;
}

}  // namespace

bool DlgEditMacroVariablesPage::onInitDialog() {
    dimensionsGrid.createFromPlaceholder(this, kDimensionsFrame, true);
    variablesGrid.createFromPlaceholder(this, kVariablesFrame, true);
    equationsText = itemAs<ui::Edit>(kEquations);
    setIconButton(this, &addButton, kAddVariable, kAddIcon, dialString(896));
    setIconButton(this, &removeButton, kRemoveVariable, kRemoveIcon, dialString(897));
    setItemText(kVariablesGroup, dialString(875).str());
    setItemText(kDimensionsGroup, dialString(898).str());
    setItemText(kEquationsGroup, dialString(899).str());
    resizer.init(this);
    static constexpr int anchors[][3] = {
        {kVariablesGroup, 6, 2},  {kVariablesFrame, 6, 2},  {kAddVariable, 5, 3}, {kRemoveVariable, 5, 3},
        {kDimensionsGroup, 6, 4}, {kDimensionsFrame, 6, 4}, {kEquationsGroup, 6, 5}, {kEquations, 6, 5}};
    for (const auto& a : anchors) resizer.setAnchors(a[0], a[1], a[2]);
    for (Kry_Spread* grid : {&variablesGrid, &dimensionsGrid}) {
        grid->applyLook(1);
        grid->ssSetBool(4, false);
    }
    // refresh() and store() do nothing until this is set, so it comes after the grids and the edit
    // are in place and before the first fill.
    ready = true;
    refresh(true);
    return true;
}

void DlgEditMacroVariablesPage::setVariableCellTypes(int firstRow, int lastRow) {
    // With no variables refresh() passes rows 1 to 0, and there is nothing to format.
    if (firstRow > lastRow) return;
    variablesGrid.setEditCells(kValueColumn, firstRow, kValueColumn, lastRow, 0, kMaxValueText);
    gridSetComboRange(&variablesGrid, kKindColumn, firstRow, kKindColumn, lastRow, kindEntries(), false);
}

void DlgEditMacroVariablesPage::refresh(bool reset) {
    if (!ready || !data) return;
    // Variables.
    const int n = data->variableNames.length();
    // Only a reset discards the existing rows; otherwise the row count is adjusted and the cells
    // are written over.
    if (reset) variablesGrid.setRowCount(0);
    variablesGrid.setColCount(3, false);
    variablesGrid.setRowCount(n);
    variablesGrid.setColumnHeaders(Kry_StringArray{dialString(87), dialString(86), dialString(101)});
    setVariableCellTypes(1, n);
    for (int i = 0; i < n; ++i) {
        variablesGrid.ssSetData(kNameColumn, i + 1, data->variableNames[i].str());
        // The names decide the number of rows. A value or kind missing from its shorter list shows
        // as 0.
        setNumberCell(variablesGrid, kValueColumn, i + 1,
                      data->variableValues.isValid(i) ? data->variableValues[i] : 0.0);
        const int kind = data->variableKinds.isValid(i) ? data->variableKinds[i] : 0;
        // For a drop-down cell the value is the position of its entry, matching what store() reads
        // back.
        variablesGrid.ssSetValue(kKindColumn, i + 1, std::to_string(kind));
    }
    // Dimension values, for reference only.
    const int m = data->dimensionNames.length();
    if (reset) dimensionsGrid.setRowCount(0);
    dimensionsGrid.setColCount(2, false);
    dimensionsGrid.setRowCount(m);
    dimensionsGrid.setColumnHeaders(Kry_StringArray{dialString(87), dialString(86)});
    for (int i = 0; i < m; ++i) {
        dimensionsGrid.ssSetData(1, i + 1, data->dimensionNames[i].str());
        dimensionsGrid.ssSetData(2, i + 1, data->dimensionValues[i].str());
    }
    for (Kry_Spread* grid : {&variablesGrid, &dimensionsGrid}) gridEqualColumns(grid, false, 0);
    // Equations.
    shownEquations_ = data->equations;
    if (equationsText) equationsText->setText(equationsForEdit(data->equations).str());
}

Kry_String DlgEditMacroVariablesPage::equationsForEdit(const Kry_StringArray& equations) {
    // The core library's form: every equation followed by a line feed and a
    // carriage return. The edit breaks lines at a carriage return followed
    // by a line feed, so each pair is turned round for it; else every
    // equation after the first would start with a stray carriage return.
    Kry_String joined;
    // For "a=1" and "b=2" this builds "a=1\n\rb=2\n\r", which the replacement turns into
    // "a=1\r\nb=2\r\n".
    for (const Kry_String& equation : equations) joined += equation + "\n\r";
    return joined.replaced("\n\r", "\r\n");
}

// Cuts the text at the edit's own line starts. From "a=1\r\n\r\nb=2" come the equations "a=1" and
// "b=2" with line numbers 1 and 3, so a message can name the line the user sees although the blank
// one is skipped.
Kry_StringArray DlgEditMacroVariablesPage::equationsFromEdit(const ui::Edit& edit, std::vector<int>* lineNumbers) {
    Kry_StringArray equations;
    if (lineNumbers) lineNumbers->clear();
    const std::string& text = edit.text();
    const int lines = edit.lineCount();
    for (int line = 0; line < lines; ++line) {
        const size_t start = size_t(edit.lineStart(line));
        // The last line has no following start and runs to the end of the text.
        const size_t end = line + 1 < lines ? size_t(edit.lineStart(line + 1)) : text.size();
        // A line ends at its line feed; carriage returns of either order of
        // the pair belong to no equation.
        Kry_String equation(text.substr(start, end - start));
        equation = equation.replaced("\r", "").replaced("\n", "");
        // Trimming serves only this test; an equation that is kept retains its spaces.
        if (equation.trimmed().isEmpty()) continue;
        equations.append(equation);
        if (lineNumbers) lineNumbers->push_back(line + 1);
    }
    return equations;
}

void DlgEditMacroVariablesPage::store() {
    if (!ready || !data) return;
    // The three lists are emptied together and each grid row appends to all of them, so index r -
    // 1 means the same variable in each. Rows with an empty name are stored too.
    data->variableNames.removeAll();
    data->variableValues.removeAll();
    data->variableKinds.removeAll();
    for (int r = 1; r <= variablesGrid.rowCount(); ++r) {
        Kry_String name, kind;
        variablesGrid.getCellText(kNameColumn, r, name, 0);
        data->variableNames.append(name);
        data->variableValues.append(numberCell(variablesGrid, kValueColumn, r));
        variablesGrid.getCellText(kKindColumn, r, kind, 3);
        // A drop-down without a choice (a row just added) reads -1: kind 0.
        int position = 0;
        // Text that is no number, -1 and anything from 8 upwards all become kind 0.
        if (!kind.toInt(position) || position < 0 || position >= kKindCount) position = 0;
        data->variableKinds.append(short(position));
    }
    std::vector<int> lineNumbers;
    if (equationsText) data->equations = equationsFromEdit(*equationsText, &lineNumbers);
    // UpdateVarsEqs gets the record through a pointer, so this copy preserves the texts that
    // lineNumbers was built for, whatever the call does to data->equations.
    const Kry_StringArray written = data->equations;
    UpdateVarsEqs(data);
    // Has to run before shownEquations_ is replaced, since it compares against the previous texts.
    // The equations have already been handed over, so the message does not hold them back.
    if (equationsText) reportUnreadable(written, lineNumbers);
    shownEquations_ = written;
}

// Expects lineNumbers to have one entry per equation, as equationsFromEdit() delivers them.
void DlgEditMacroVariablesPage::reportUnreadable(const Kry_StringArray& equations, const std::vector<int>& lineNumbers) {
    Kry_String lines;
    for (int i = 0; i < equations.length(); ++i) {
        EquationFault fault = EquationFault::none;
        int position = 0;
        // The comparison is by text, not by place: an equation merely moved to another line is not
        // checked again. readEquation() runs only for texts that were not shown before.
        if (shownEquations_.contains(equations[i]) || readEquation(equations[i], fault, position)) continue;
        lines += dialString(963) + " " + Kry_String(lineNumbers[size_t(i)]) + " " + dialString(964) + ":\n    " +
                 equations[i] + "\n";
    }
    if (lines.isEmpty()) return;
    const Kry_String message = lines + "\n" + dialString(965) + "\n" + dialString(966);
    // Committed while the editor is out of sight (closing): the command
    // line says it.
    ui::Dialog* owner = nullptr;
    if (!isLive() || !getDlgOwner(this, owner) || !owner || !owner->isVisible()) {
        acutPrintf("%s\n", message.c_str());
        return;
    }
    ui::messageBox(owner, message.str(), dialString(899).str(), ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
}

void DlgEditMacroVariablesPage::activate() {
    store();
    refresh(false);
}

void DlgEditMacroVariablesPage::onAddVariable() {
    // The new row has no cell types yet, so the value limit and the drop-down are set for this one
    // row. `data` learns of it at the next store().
    const int row = insertRowBelowActive(variablesGrid);
    setVariableCellTypes(row, row);
}

void DlgEditMacroVariablesPage::onCommand(int id, int code, ui::Window* source) {
    if (id == kAddVariable && code == ui::notify::buttonClicked) {
        onAddVariable();
    } else if (id == kRemoveVariable && code == ui::notify::buttonClicked) {
        // Removes the row from the grid only; the variable leaves `data` when store() rebuilds the
        // lists.
        gridDeleteActiveRow(&variablesGrid);
    } else {
        DlgEditMacroPage::onCommand(id, code, source);
    }
}

void DlgEditMacroVariablesPage::onSize(ui::Size size) {
    DlgEditMacroPage::onSize(size);
    resizer.apply();
    // The columns can be spread only once onInitDialog() has created both grids.
    if (!ready) return;
    for (Kry_Spread* grid : {&variablesGrid, &dimensionsGrid}) gridEqualColumns(grid, false, 0);
}
