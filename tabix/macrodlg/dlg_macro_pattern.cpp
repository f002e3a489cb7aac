/*
 * Edits one bolt pattern in a dialog and hands each change on to the page that opened it.
 * RunBoltPatternDlg() puts a copy of the pattern into the dialog, onInitDialog() builds the two
 * grids, and load() spreads that copy over the controls. From then on onCommand() answers an edit
 * by calling apply(), which reads the controls back through store() and passes the copy to the
 * page. Both directions run through the same code, with ids() choosing the control ids.
 */
#include "tabix/macrodlg/dlg_macro_pattern.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/macrodlg/dlg_macro_page.h"
#include "ui/controls.h"

namespace {

// Member to check box: 0 unchecked, positive checked, negative mixed.
ui::CheckState toCheck(int value) {
    return value == 0 ? ui::CheckState::unchecked : value > 0 ? ui::CheckState::checked : ui::CheckState::indeterminate;
}

// A loaded number comes back reduced to its sign: 5 shows as checked and returns as 1, -3 shows as
// mixed and returns as -1.
int fromCheck(ui::CheckState state) {
    return state == ui::CheckState::unchecked ? 0 : state == ui::CheckState::checked ? 1 : -1;
}

}  // namespace

DlgMacroPattern::DlgMacroPattern(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

bool DlgMacroPattern::onInitDialog() {
    for (int d = 0; d < 2; ++d) {
        Kry_Spread& grid = grids[d];
        grid.createFromPlaceholder(this, ids(d).gridFrame, false);
        grid.applyLook(1);
        grid.ssSetBool(3, false);
        grid.setLayout(4, 0, 30);
    }
    setText(dialString(1034).str());
    setItemText(ui::id::ok, dialString(285).str());
    setItemText(ui::id::cancel, dialString(2).str());
    // The order matters, as dir.kind is an index into it: entries 0 to 2 are real kinds and entry
    // 3 takes any other value.
    const Kry_StringArray kinds{dialString(994), dialString(1055), dialString(996), dialString(695)};
    for (int d = 0; d < 2; ++d) {
        const DirectionIds& c = ids(d);
        setItemText(c.label, dialString(1042).str());
        setItemText(c.countCheck, dialString(1043).str());
        setItemText(c.option, dialString(1402).str());
        setItemText(c.valueLabel, dialString(1360).str());
        FillCombo(itemAs<ui::ComboBox>(c.kind), kinds);
    }
    for (int i = 0; i < 4; ++i) setItemText(kOptionIds[i], dialString(1051 + i).str());
    ShowOrHideCtrl(this, ui::id::cancel, false);
    // load() selects combo entries by index, so the lists must be filled first. The flag rises
    // only afterwards, so that a notification raised while the controls are being filled cannot
    // store a half-loaded dialog.
    load();
    initialised = true;
    return true;
}

// ---------------------------------------------------------------------------
// Loading and storing
// ---------------------------------------------------------------------------

void DlgMacroPattern::load() {
    // Both directions are loaded whatever the layout: a one-direction
    // pattern shows its second half disabled, and storing it must not reset
    // what it holds.
    const bool two = pattern.twoDirections();
    loadDirection(0);
    loadDirection(1);
    const DirectionIds& c = kDirection2;
    for (int id : {c.option, c.label, c.kind, c.countCheck, c.count, c.valueLabel, c.value}) EnDisCtrl(this, id, two);
    // With one direction enableCount(1) is left out: a ticked count box would switch on the count
    // field that was just disabled.
    enableCount(0);
    if (two) enableCount(1);
    for (int i = 0; i < 4; ++i)
        if (auto* box = itemAs<ui::Button>(kOptionIds[i])) box->setCheck(toCheck(pattern.options[size_t(i)]));
    EnDisCtrl(this, kOptionIds[0], two);
    EnDisCtrl(this, kOptionIds[1], two);
    // Must follow the setting of the boxes, because it reads the box of option 1.
    enableSecondOptions();
    fillGrid(0);
    fillGrid(1);
}

void DlgMacroPattern::loadDirection(int direction) {
    const MacroPatternDirection& dir = pattern.directions[size_t(direction)];
    const DirectionIds& c = ids(direction);
    // A kind outside 0 to 2 selects entry 3, and storeDirection() turns entry 3 into -1, so a
    // loaded 7 would be stored as -1.
    if (auto* kind = itemAs<ui::ComboBox>(c.kind)) kind->setCurSel(dir.kind >= 0 && dir.kind <= 2 ? dir.kind : 3);
    if (auto* box = itemAs<ui::Button>(c.countCheck)) box->setCheck(toCheck(dir.countOn));
    setItemText(c.count, dir.count.str());
    setItemText(c.value, dir.value2.str());
    if (auto* box = itemAs<ui::Button>(c.option))
        box->setCheck(dir.option ? ui::CheckState::checked : ui::CheckState::unchecked);
}

void DlgMacroPattern::fillGrid(int direction) {
    Kry_Spread& grid = grids[direction];
    const Kry_StringArray& distances = pattern.directions[size_t(direction)].distances;
    grid.setColCount(1, false);
    // One row per distance: three distances make three rows, and an empty list leaves the grid
    // without rows.
    grid.setRowCount(distances.length());
    grid.setComboColumn(1, Kry_StringArray{dialString(1359), dialString(695)}, true);
    grid.setColumnTexts(1, distances, false);
    grid.relayout();
}

void DlgMacroPattern::store() {
    storeDirection(0);
    if (pattern.twoDirections()) storeDirection(1);
    // The distances are texts typed into an editable combo column: read the
    // cell's text, not an item index.
    for (int d = 0; d < 2; ++d) {
        Kry_StringArray texts;
        // When the grid returns false the direction keeps the distances it had.
        if (grids[d].getColumnTexts(1, texts, 0)) pattern.directions[size_t(d)].distances = texts;
    }
    for (int i = 0; i < 4; ++i)
        if (auto* box = itemAs<ui::Button>(kOptionIds[i])) pattern.options[size_t(i)] = fromCheck(box->check());
}

// A control that is not found leaves its member as it was. Count and distance are taken as typed,
// with no check that they are numbers.
void DlgMacroPattern::storeDirection(int direction) {
    MacroPatternDirection& dir = pattern.directions[size_t(direction)];
    const DirectionIds& c = ids(direction);
    if (auto* kind = itemAs<ui::ComboBox>(c.kind)) {
        const int sel = kind->curSel();
        dir.kind = sel >= 0 && sel <= 2 ? sel : -1;
    }
    if (auto* box = itemAs<ui::Button>(c.countCheck)) dir.countOn = fromCheck(box->check());
    dir.count = Kry_String(itemText(c.count));
    dir.value2 = Kry_String(itemText(c.value));
    if (auto* box = itemAs<ui::Button>(c.option)) dir.option = box->check() == ui::CheckState::checked;
}

void DlgMacroPattern::enableCount(int direction) {
    const DirectionIds& c = ids(direction);
    auto* box = itemAs<ui::Button>(c.countCheck);
    // A mixed box counts as on here, so the count can still be typed.
    EnDisCtrl(this, c.count, box && box->check() != ui::CheckState::unchecked);
}

void DlgMacroPattern::enableSecondOptions() {
    auto* spacing = itemAs<ui::Button>(kOptionIds[1]);
    // Options 2 and 3 hang on option 1 as well as on the second direction; a mixed option 1 keeps
    // them enabled.
    const bool on = pattern.twoDirections() && spacing && spacing->check() != ui::CheckState::unchecked;
    EnDisCtrl(this, kOptionIds[2], on);
    EnDisCtrl(this, kOptionIds[3], on);
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void DlgMacroPattern::apply() {
    if (!initialised) return;
    // The controls are read before the page is looked up, so the dialog's own copy is current even
    // when the page has gone.
    store();
    auto* page = dynamic_cast<DlgMacroPage*>(pageWindow.get());
    if (!page) return;
    page->setPattern(patternIndex, pattern);
}

void DlgMacroPattern::onCommand(int id, int code, ui::Window* source) {
    const bool clicked = code == ui::notify::buttonClicked;
    for (int d = 0; d < 2; ++d) {
        const DirectionIds& c = ids(d);
        if (id == c.countCheck && clicked) {
            // The enabled state is brought up to date before apply(), since the page may act on
            // the change at once.
            enableCount(d);
            apply();
            return;
        }
        if ((id == c.kind && code == ui::notify::comboSelChange) ||
            ((id == c.count || id == c.value) && code == ui::notify::editChange) || (id == c.option && clicked)) {
            apply();
            return;
        }
        // The frame's id alone is not enough: the command must come from the grid itself. Other
        // notifications of the grid end here without storing.
        if (id == c.gridFrame && source == &grids[d]) {
            if (code == spread::notify::Change || code == spread::notify::ComboChange) apply();
            return;
        }
    }
    if (id == kOptionIds[1] && clicked) {
        enableSecondOptions();
        apply();
        return;
    }
    if ((id == kOptionIds[0] || id == kOptionIds[2] || id == kOptionIds[3]) && clicked) {
        apply();
        return;
    }
    CAcUiDialog::onCommand(id, code, source);
}

void DlgMacroPattern::onOK() {
    apply();
    CAcUiDialog::onOK();
}

// Any end but OK returns false and leaves the caller's `pattern` untouched, although the page has
// already received the edits applied until then. The scope is declared before the dialog and
// therefore outlives it.
bool RunBoltPatternDlg(DlgMacroPage& page, int patternIndex, MacroPatternProps& pattern) {
    ModuleResourceScope scope;
    DlgMacroPattern dialog(&page);
    dialog.pageWindow = page.handle();
    dialog.patternIndex = patternIndex;
    dialog.pattern = pattern;
    if (dialog.doModal(&page) != ui::id::ok) return false;
    pattern = dialog.pattern;
    return true;
}
