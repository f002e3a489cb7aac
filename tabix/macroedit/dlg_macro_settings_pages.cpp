// Sections: the page base; page A (angle filters); page B (path and size
// filters); page C (entries); page D (named values); page E (two texts and
// a table).
#include "tabix/macroedit/dlg_macro_settings_pages.h"

#include <algorithm>
#include <string>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "keldra/widgets/combos.h"
#include "tabix/designer/designer_data.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/macroedit/page_grids.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace {

constexpr int kAddIcon = 212, kDeleteIcon = 206;
// Passed as the upper text limit for the editable number cells of pages A and D.
constexpr int kMaxCellText = 100;

// list[i] := value. A list too short for i grows (with defaults) only when
// the value is not the default the page showed for the missing entry, so
// that a filter merely looked at leaves its record as it was.
template <class T, class V>
void setAt(std::vector<T>& list, int i, V value, T shownDefault = T()) {
    // -1 stands for "no filter" on these pages, so a negative index is ignored.
    if (i < 0) return;
    if (size_t(i) < list.size()) {
        list[size_t(i)] = T(value);
    } else if (T(value) != shownDefault) {
        // Places skipped while growing get the default. A list holding only {7}, set at index 2 to
        // 5 with default 0, becomes {7, 0, 5}.
        list.resize(size_t(i) + 1, shownDefault);
        list[size_t(i)] = T(value);
    }
}

template <class T>
T valueAt(const std::vector<T>& list, int i, T missing = T()) {
    // The filter lists may be shorter than their list of names, so a read past the end gives the
    // default instead. The result is a copy; changing it does not touch the record.
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : missing;
}

// Rebuilds the list from nothing, with a missing on-flag shown as unmarked. Callers choose the
// current entry again afterwards.
void fillCheckCombo(CCheckComboBox* combo, const Kry_StringArray& names, const std::vector<bool>& on) {
    if (!combo) return;
    combo->resetContent();
    for (int i = 0; i < names.length(); ++i) {
        combo->addString(names[i].str());
        combo->SetCheck(i, valueAt(on, i, false));
    }
}

// Fills a filter group's check combo (its marks mirror the on-flags),
// enables the group's combo, switch and frame only when there are filters,
// and chooses the first filter. Answers the filter to show, -1 for none.
int showFilterGroup(ui::Dialog* page, int comboId, int onId, int groupId, const Kry_StringArray& names,
                    const std::vector<bool>& on) {
    fillCheckCombo(page->itemAs<CCheckComboBox>(comboId), names, on);
    const bool any = names.length() > 0;
    for (int id : {comboId, onId, groupId}) EnDisCtrl(page, id, any);
    if (auto* combo = page->itemAs<ui::ComboBox>(comboId)) combo->setCurSel(any ? 0 : -1);
    // The answer goes straight to the page's show function, which takes -1 as "nothing to show"
    // and disables the remaining controls.
    return any ? 0 : -1;
}

int comboSel(const ui::Dialog* page, int id) {
    const auto* combo = page->itemAs<ui::ComboBox>(id);
    // A missing combo answers -1 like one without a choice, and the show functions accept both.
    return combo ? combo->curSel() : -1;
}

void setUpRowButtons(ui::Dialog* page, CButtonST& add, int addId, int addTip, CButtonST& remove, int removeId,
                     int removeTip) {
    setIconButton(page, &add, addId, kAddIcon, dialString(addTip));
    setIconButton(page, &remove, removeId, kDeleteIcon, dialString(removeTip));
}

}  // namespace

// ============================================================================
// The page base
// ============================================================================

DlgMacroSettingsPage::DlgMacroSettingsPage(int templateId) : CAdUiBaseDialog(templateId) {}

DlgMacroSettingsPage::~DlgMacroSettingsPage() = default;

// Handles Escape and Enter before the normal dialog processing sees them. A focused control that
// asks for the key keeps it; otherwise Escape cancels the owning dialog and Enter is swallowed.
// Every other message passes through unchanged.
bool DlgMacroSettingsPage::preTranslateMessage(const ui::Message& message) {
    if (message.code != ui::msg::keyDown) return CAdUiBaseDialog::preTranslateMessage(message);
    const auto key = static_cast<ui::Key>(message.wParam);
    ui::Window* focus = ui::desktop().focus();
    // The wishes of a focused control count only when it lies inside this page; in any other case
    // neither key is held back for it.
    const unsigned wants = focus && focus->isSelfOrDescendantOf(this) ? focus->dialogKeys() : 0;
    if (key == ui::Key::escape && !(wants & ui::wantEscape)) {
        ui::Dialog* owner = nullptr;
        if (getDlgOwner(this, owner) && owner) owner->onCancel();
        // Reported as handled even when no owner is found, so Escape goes no further.
        return true;
    }
    if (key == ui::Key::enter && !(wants & ui::wantEnter)) return true;
    return CAdUiBaseDialog::preTranslateMessage(message);
}

bool DlgMacroSettingsPage::isChecked(int id) const {
    // A control that cannot be found reads as not checked.
    const auto* box = itemAs<ui::Button>(id);
    return box && box->check() == ui::CheckState::checked;
}

void DlgMacroSettingsPage::setChecked(int id, bool on) {
    if (auto* box = itemAs<ui::Button>(id)) box->setCheck(on ? ui::CheckState::checked : ui::CheckState::unchecked);
}

void DlgMacroSettingsPage::setTexts(std::initializer_list<std::pair<int, int>> idAndText) {
    for (const auto& [id, text] : idAndText) setItemText(id, dialString(text).str());
}

// ============================================================================
// Page A: angle filters
// ============================================================================

bool DlgMacroSettingsAnglePage::onInitDialog() {
    setTexts({{kAnglesOn, 922}, {kAxisGroup, 923}, {kAxisOn, 925}, {kModeAxes, 928}, {kModePlane, 929},
              {kMinLabel, 926}, {kMaxLabel, 927}, {kSectionGroup, 924}, {kSectionOn, 930}});
    setBitmapButton(this, &pictureAxes, kPictureAxes, "MacroFilterAngle90.bmp", true, false, true);
    setBitmapButton(this, &picturePlane, kPicturePlane, "MacroFilterAngle180.bmp", true, false, true);
    setBitmapButton(this, &pictureSection, kPictureSection, "MacroFilterSectionAngle.bmp", true, false, true);
    setUpRowButtons(this, addRow, kAddRow, 920, deleteRow, kDeleteRow, 921);
    grid.createFromPlaceholder(this, kGridFrame, true);
    grid.applyLook(1);
    grid.ssSetBool(4, false);
    grid.setColCount(kPairColumns, false);
    grid.setColumnHeaders(Kry_StringArray{dialString(931), dialString(932)});
    grid.setLayout(1, 0, 0);
    grid.relayout();
    // Without a record the page still has its captions and an empty grid, but no filter is shown.
    // The grid has to be complete by now because showSectionFilter() fills it.
    if (!settings) return true;
    setChecked(kAnglesOn, settings->angleFiltersOn);
    // showFilterGroup() chooses the first filter in the combo, and its answer, 0 or -1, makes
    // showAxisFilter() load the matching values.
    showAxisFilter(showFilterGroup(this, kAxisCombo, kAxisOn, kAxisGroup, settings->axisFilterNames,
                                   settings->axisFilterOn));
    showSectionFilter(showFilterGroup(this, kSectionCombo, kSectionOn, kSectionGroup, settings->sectionFilterNames,
                                      settings->sectionFilterOn));
    return true;
}

// Loads filter i into the controls and records it in shownAxisFilter, the index that
// storeAxisFilter() later checks. An index outside the names becomes -1, and the controls are then
// only disabled, not emptied.
void DlgMacroSettingsAnglePage::showAxisFilter(int i) {
    shownAxisFilter = settings && settings->axisFilterNames.isValid(i) ? i : -1;
    if (shownAxisFilter < 0) {
        enableAxisControls();
        return;
    }
    setChecked(kAxisOn, valueAt(settings->axisFilterOn, i, false));
    shownModeAxes_ = valueAt(settings->axisFilterMode, i, 0) == 0;
    setChecked(kModeAxes, shownModeAxes_);
    setChecked(kModePlane, !shownModeAxes_);
    min_.show(this, kMinValue, valueAt(settings->axisFilterValue1, i, 0.0));
    max_.show(this, kMaxValue, valueAt(settings->axisFilterValue2, i, 0.0));
    // Comes last because the enabling depends on the check box set above.
    enableAxisControls();
}

void DlgMacroSettingsAnglePage::storeAxisFilter(int i) {
    // The controls hold the values of the shown filter only, so storing under another index would
    // copy one filter's values into another. The test also ends the call when nothing is shown.
    if (!settings || !settings->axisFilterNames.isValid(i) || i != shownAxisFilter) return;
    const bool on = isChecked(kAxisOn);
    setAt(settings->axisFilterOn, i, on, false);
    // The mark in the drop-down list repeats the filter's switch and has to follow it here.
    if (auto* combo = itemAs<CCheckComboBox>(kAxisCombo)) combo->SetCheck(i, on);
    // Any mode but 0 shows as the second radio; it stays as it came until
    // the user picks a radio.
    const bool modeAxes = isChecked(kModeAxes);
    if (modeAxes != shownModeAxes_) setAt(settings->axisFilterMode, i, modeAxes ? 0 : 1, 0);
    setAt(settings->axisFilterValue1, i, min_.read(this, kMinValue), 0.0);
    setAt(settings->axisFilterValue2, i, max_.read(this, kMaxValue), 0.0);
}

void DlgMacroSettingsAnglePage::showSectionFilter(int i) {
    shownSectionFilter = settings && settings->sectionFilterNames.isValid(i) ? i : -1;
    // Forgets the previous filter's rows, so that they cannot serve as the comparison for this
    // one.
    shownPairs_.clear();
    if (shownSectionFilter < 0) {
        resetRows(grid, 0);
        enableSectionControls();
        return;
    }
    setChecked(kSectionOn, valueAt(settings->sectionFilterOn, i, false));
    const std::vector<double> pairs = valueAt(settings->sectionFilterPairs, i);
    // The values are stored flat, two to a row. Five values give two rows, and the fifth is not
    // shown.
    const int rows = int(pairs.size() / 2);
    // A filter without pairs still gets one empty row to type in.
    resetRows(grid, std::max(rows, 1));
    grid.setEditCells(1, 1, kPairColumns, grid.rowCount(), 0, kMaxCellText);
    for (int k = 1; k <= rows; ++k) {
        // Row k takes the values at 2k - 2 and 2k - 1, so row 2 shows those at 2 and 3.
        setNumberCell(grid, 1, k, pairs[size_t(2 * k - 2)]);
        setNumberCell(grid, 2, k, pairs[size_t(2 * k - 1)]);
    }
    // Read back from the grid rather than built from the numbers, so the later comparison is
    // between texts as the grid presents them.
    shownPairs_ = rowTexts(grid, kPairColumns);
    enableSectionControls();
}

void DlgMacroSettingsAnglePage::storeSectionFilter(int i) {
    if (!settings || !settings->sectionFilterNames.isValid(i) || i != shownSectionFilter) return;
    const bool on = isChecked(kSectionOn);
    setAt(settings->sectionFilterOn, i, on, false);
    if (auto* combo = itemAs<CCheckComboBox>(kSectionCombo)) combo->SetCheck(i, on);
    // Untouched rows leave the stored numbers alone, so they are not replaced by what their
    // displayed texts would read as. The switch has been stored already.
    if (rowTexts(grid, kPairColumns) == shownPairs_) return;
    std::vector<double> pairs;
    for (int r = 1; r <= grid.rowCount(); ++r) {
        const double first = numberCell(grid, 1, r), second = numberCell(grid, 2, r);
        // A row where both numbers read 0 stands for no pair and is dropped; 0 together with
        // another number is kept.
        if (first == 0 && second == 0) continue;
        pairs.push_back(first);
        pairs.push_back(second);
    }
    // An odd last value has no row to be edited in; it stays behind the pairs.
    const std::vector<double> before = valueAt(settings->sectionFilterPairs, i);
    // If {1, 2, 3, 4, 9} was stored and the first row was deleted, the grid yields {3, 4} and the
    // result is {3, 4, 9}.
    if (before.size() % 2 == 1) pairs.push_back(before.back());
    setAt(settings->sectionFilterPairs, i, pairs, std::vector<double>());
    // Makes the rows just stored the new baseline, since storing also happens while the page stays
    // open and goes on being edited.
    shownPairs_ = rowTexts(grid, kPairColumns);
}

void DlgMacroSettingsAnglePage::enableAxisControls() {
    // The values can be edited only while a filter is shown and its own switch is on. Disabled
    // controls keep their contents and are still read when the filter is stored.
    const bool on = shownAxisFilter >= 0 && isChecked(kAxisOn);
    for (int id : {kMinLabel, kMaxLabel, kMinValue, kMaxValue, kModeAxes, kModePlane}) EnDisCtrl(this, id, on);
}

void DlgMacroSettingsAnglePage::enableSectionControls() {
    const bool on = shownSectionFilter >= 0 && isChecked(kSectionOn);
    grid.setEnabled(on);
    EnDisCtrl(this, kAddRow, on);
    EnDisCtrl(this, kDeleteRow, on);
}

void DlgMacroSettingsAnglePage::onAddRow() {
    const int row = insertRowBelowActive(grid);
    // Cell types are set by row range when a filter is shown, so a row added later needs its own.
    grid.setEditCells(1, row, kPairColumns, row, 0, kMaxCellText);
}

void DlgMacroSettingsAnglePage::onCommand(int id, int code, ui::Window* source) {
    if (id == kAxisCombo && code == ui::notify::comboSelChange) {
        // The combo already stands on the new filter while the controls still hold the old one.
        // The old filter is therefore stored under shownAxisFilter before the new one is loaded
        // over it.
        storeAxisFilter(shownAxisFilter);
        showAxisFilter(comboSel(this, kAxisCombo));
    } else if (id == kSectionCombo && code == ui::notify::comboSelChange) {
        storeSectionFilter(shownSectionFilter);
        showSectionFilter(comboSel(this, kSectionCombo));
    } else if ((id == kAxisCombo || id == kSectionCombo) && code == CCheckComboBox::checkChanged) {
        // The marks only mirror the on-checks: a mark the user flipped in
        // the list goes back to what its filter says.
        if (settings) {
            // The check boxes are stored first, so the marks are rebuilt from current on-flags and
            // not from those last saved.
            storeAxisFilter(shownAxisFilter);
            storeSectionFilter(shownSectionFilter);
            fillCheckCombo(itemAs<CCheckComboBox>(kAxisCombo), settings->axisFilterNames, settings->axisFilterOn);
            fillCheckCombo(itemAs<CCheckComboBox>(kSectionCombo), settings->sectionFilterNames,
                           settings->sectionFilterOn);
            // The lists were filled anew, so each combo is put back on the filter its controls are
            // showing.
            if (auto* combo = itemAs<ui::ComboBox>(kAxisCombo)) combo->setCurSel(shownAxisFilter);
            if (auto* combo = itemAs<ui::ComboBox>(kSectionCombo)) combo->setCurSel(shownSectionFilter);
        }
    } else if (id == kAxisOn && code == ui::notify::buttonClicked) {
        // Storing at once brings the mark in the list into line with the switch; after that the
        // controls are enabled or disabled to match.
        storeAxisFilter(shownAxisFilter);
        enableAxisControls();
    } else if (id == kSectionOn && code == ui::notify::buttonClicked) {
        storeSectionFilter(shownSectionFilter);
        enableSectionControls();
    } else if (id == kAddRow && code == ui::notify::buttonClicked) {
        onAddRow();
    } else if (id == kDeleteRow && code == ui::notify::buttonClicked) {
        // Only the grid loses the row here. The stored pairs change when the filter is next
        // stored.
        gridDeleteActiveRow(&grid);
    } else {
        DlgMacroSettingsPage::onCommand(id, code, source);
    }
}

void DlgMacroSettingsAnglePage::onDestroy() {
    // The controls must be read before the base class finishes the destruction. This happens
    // however the dialog ends; on Cancel the changed record is simply not taken over by the
    // caller.
    if (settings) {
        settings->angleFiltersOn = isChecked(kAnglesOn);
        storeAxisFilter(shownAxisFilter);
        storeSectionFilter(shownSectionFilter);
    }
    DlgMacroSettingsPage::onDestroy();
}

// ============================================================================
// Page B: path distance and section size filters
// ============================================================================

namespace {

// Index k ties these tables to the value lists: field k, label k and list k belong together, so
// the order must agree with pathValues() and sizeValues().
constexpr int kPathFields[] = {DlgMacroSettingsSizePage::kPathMin, DlgMacroSettingsSizePage::kPathMax};
constexpr int kPathLabels[] = {DlgMacroSettingsSizePage::kPathMinLabel, DlgMacroSettingsSizePage::kPathMaxLabel};
constexpr int kSizeFields[] = {DlgMacroSettingsSizePage::kSize1, DlgMacroSettingsSizePage::kSize2,
                               DlgMacroSettingsSizePage::kSize3, DlgMacroSettingsSizePage::kSize4};
constexpr int kSizeLabels[] = {DlgMacroSettingsSizePage::kSizeLabel1, DlgMacroSettingsSizePage::kSizeLabel2,
                               DlgMacroSettingsSizePage::kSizeLabel3, DlgMacroSettingsSizePage::kSizeLabel4};

// Callers pass 0 or 1; anything other than 0 selects the second list.
std::vector<double>* pathValues(MacroSettingsData& s, int k) {
    return k == 0 ? &s.pathFilterValue1 : &s.pathFilterValue2;
}
std::vector<double>* sizeValues(MacroSettingsData& s, int k) {
    // Picks one of the four parallel lists by position. k must lie between 0 and 3, as it is not
    // checked.
    std::vector<double>* lists[] = {&s.sizeFilterValue1, &s.sizeFilterValue2, &s.sizeFilterValue3,
                                    &s.sizeFilterValue4};
    return lists[k];
}

}  // namespace

bool DlgMacroSettingsSizePage::onInitDialog() {
    setTexts({{kSizesOn, 1351}, {kPathGroup, 933}, {kPathOn, 934}, {kPathMinLabel, 935}, {kPathMaxLabel, 936},
              {kSizeGroup, 937}, {kSizeOn, 934}, {kSizeLabel1, 938}, {kSizeLabel2, 939}, {kSizeLabel3, 940},
              {kSizeLabel4, 941}});
    setBitmapButton(this, &picturePath, kPicturePath, "MacroFilterPathDistance.bmp", true, false, true);
    setBitmapButton(this, &pictureSize, kPictureSize, "MacroFilterSectionSize.bmp", true, false, true);
    // With no record the filter groups are left as the template made them.
    if (!settings) return true;
    setChecked(kSizesOn, settings->sizeFiltersOn);
    // The first path filter, if there is one, is chosen in the combo and loaded in the same step.
    showPathFilter(showFilterGroup(this, kPathCombo, kPathOn, kPathGroup, settings->pathFilterNames,
                                   settings->pathFilterOn));
    showSizeFilter(showFilterGroup(this, kSizeCombo, kSizeOn, kSizeGroup, settings->sizeFilterNames,
                                   settings->sizeFilterOn));
    return true;
}

// Works like showAxisFilter(): the index is recorded first, then the switch and both distances are
// loaded, and enabling comes last because it reads the switch. With no valid filter the fields
// keep their old texts but are disabled.
void DlgMacroSettingsSizePage::showPathFilter(int i) {
    shownPathFilter = settings && settings->pathFilterNames.isValid(i) ? i : -1;
    if (shownPathFilter >= 0) {
        setChecked(kPathOn, valueAt(settings->pathFilterOn, i, false));
        for (int k = 0; k < 2; ++k) path_[size_t(k)].show(this, kPathFields[k], valueAt(*pathValues(*settings, k), i, 0.0));
    }
    enablePathControls();
}

void DlgMacroSettingsSizePage::storePathFilter(int i) {
    // Only the filter now in the controls may be stored, so a stale index or -1 ends here.
    if (!settings || !settings->pathFilterNames.isValid(i) || i != shownPathFilter) return;
    const bool on = isChecked(kPathOn);
    setAt(settings->pathFilterOn, i, on, false);
    if (auto* combo = itemAs<CCheckComboBox>(kPathCombo)) combo->SetCheck(i, on);
    // Each field goes back to its own list at index i. A 0 for a filter beyond the end of the list
    // does not lengthen it.
    for (int k = 0; k < 2; ++k) setAt(*pathValues(*settings, k), i, path_[size_t(k)].read(this, kPathFields[k]), 0.0);
}

void DlgMacroSettingsSizePage::showSizeFilter(int i) {
    shownSizeFilter = settings && settings->sizeFilterNames.isValid(i) ? i : -1;
    if (shownSizeFilter >= 0) {
        setChecked(kSizeOn, valueAt(settings->sizeFilterOn, i, false));
        // Four lists supply one value each for filter i. For i = 1 the fields show the second
        // element of every list, or 0 where a list is too short.
        for (int k = 0; k < 4; ++k) size_[size_t(k)].show(this, kSizeFields[k], valueAt(*sizeValues(*settings, k), i, 0.0));
    }
    enableSizeControls();
}

void DlgMacroSettingsSizePage::storeSizeFilter(int i) {
    if (!settings || !settings->sizeFilterNames.isValid(i) || i != shownSizeFilter) return;
    const bool on = isChecked(kSizeOn);
    setAt(settings->sizeFilterOn, i, on, false);
    if (auto* combo = itemAs<CCheckComboBox>(kSizeCombo)) combo->SetCheck(i, on);
    // The lists are handled one by one, so a non-zero third size can lengthen the third list while
    // the others stay short. Reading through valueAt() copes with such unequal lengths.
    for (int k = 0; k < 4; ++k) setAt(*sizeValues(*settings, k), i, size_[size_t(k)].read(this, kSizeFields[k]), 0.0);
}

void DlgMacroSettingsSizePage::enablePathControls() {
    // Labels and fields follow the filter's own switch; kSizesOn, the switch for the whole page,
    // does not affect them.
    const bool on = shownPathFilter >= 0 && isChecked(kPathOn);
    for (int k = 0; k < 2; ++k) {
        EnDisCtrl(this, kPathLabels[k], on);
        EnDisCtrl(this, kPathFields[k], on);
    }
}

void DlgMacroSettingsSizePage::enableSizeControls() {
    const bool on = shownSizeFilter >= 0 && isChecked(kSizeOn);
    for (int k = 0; k < 4; ++k) {
        EnDisCtrl(this, kSizeLabels[k], on);
        EnDisCtrl(this, kSizeFields[k], on);
    }
}

void DlgMacroSettingsSizePage::onCommand(int id, int code, ui::Window* source) {
    if (id == kPathCombo && code == ui::notify::comboSelChange) {
        // Saves the filter being left before its fields are overwritten by the newly chosen one.
        storePathFilter(shownPathFilter);
        showPathFilter(comboSel(this, kPathCombo));
    } else if (id == kSizeCombo && code == ui::notify::comboSelChange) {
        storeSizeFilter(shownSizeFilter);
        showSizeFilter(comboSel(this, kSizeCombo));
    } else if ((id == kPathCombo || id == kSizeCombo) && code == CCheckComboBox::checkChanged) {
        if (settings) {
            // A mark clicked in either list is undone here: both filters are stored from their
            // switches, the marks are refilled from the on-flags, and both combos return to the
            // filters they showed.
            storePathFilter(shownPathFilter);
            storeSizeFilter(shownSizeFilter);
            fillCheckCombo(itemAs<CCheckComboBox>(kPathCombo), settings->pathFilterNames, settings->pathFilterOn);
            fillCheckCombo(itemAs<CCheckComboBox>(kSizeCombo), settings->sizeFilterNames, settings->sizeFilterOn);
            if (auto* combo = itemAs<ui::ComboBox>(kPathCombo)) combo->setCurSel(shownPathFilter);
            if (auto* combo = itemAs<ui::ComboBox>(kSizeCombo)) combo->setCurSel(shownSizeFilter);
        }
    } else if (id == kPathOn && code == ui::notify::buttonClicked) {
        // Storing first updates the on-flag and the mark, then the fields are switched to match.
        storePathFilter(shownPathFilter);
        enablePathControls();
    } else if (id == kSizeOn && code == ui::notify::buttonClicked) {
        storeSizeFilter(shownSizeFilter);
        enableSizeControls();
    } else {
        DlgMacroSettingsPage::onCommand(id, code, source);
    }
}

void DlgMacroSettingsSizePage::onDestroy() {
    if (settings) {
        // Only the two shown filters still need storing; any filter shown earlier was stored when
        // the user moved on from it.
        settings->sizeFiltersOn = isChecked(kSizesOn);
        storePathFilter(shownPathFilter);
        storeSizeFilter(shownSizeFilter);
    }
    DlgMacroSettingsPage::onDestroy();
}

// ============================================================================
// Page C: entries with texts and page template
// ============================================================================

bool DlgMacroSettingsEntriesPage::onInitDialog() {
    setTexts({{kNote, 957}, {kEntryLabel, 958}, {kTextsGroup, 959}, {kImageLabel, 960}});
    setUpRowButtons(this, addRow, kAddRow, 961, deleteRow, kDeleteRow, 962);
    grid.createFromPlaceholder(this, kGridFrame, true);
    grid.applyLook(1);
    grid.ssSetBool(4, false);
    // A single column is enough, since an entry's texts form a plain list with one text per row.
    grid.setColCount(1, false);
    grid.setColumnHeaders(Kry_StringArray{dialString(85)});
    grid.setLayout(1, 0, 0);
    grid.relayout();
    // The names are the page's own copies, which DlgMacroSettings fills in before it creates this
    // window.
    FillCombo(itemAs<ui::ComboBox>(kEntry), entryNames);
    Kry_StringArray images;
    getModuleImages(images);
    FillCombo(itemAs<ui::ComboBox>(kImage), images);
    if (auto* combo = itemAs<ui::ComboBox>(kEntry)) combo->setCurSel(isValidEntry(0) ? 0 : -1);
    // Loads the first entry directly. When the lists are empty or do not match, this only marks
    // that nothing is shown.
    showEntry(0);
    return true;
}

// Names, texts and images run in parallel, so an index counts only when all three have the same
// length. With three names but two text lists no entry is valid, and nothing is shown or stored.
bool DlgMacroSettingsEntriesPage::isValidEntry(int i) const {
    return entryNames.isValid(i) && size_t(entryNames.length()) == entryTexts.size() &&
           entryNames.length() == entryImages.length();
}

void DlgMacroSettingsEntriesPage::showEntry(int i) {
    if (!isValidEntry(i)) {
        // The grid and the image text stay as they are, but with -1 storeEntry() will not write
        // them to any entry.
        shown = -1;
        return;
    }
    shown = i;
    const Kry_StringArray& texts = entryTexts[size_t(i)];
    resetRows(grid, texts.length());
    grid.setColumnTexts(1, texts, false);
    // The image is held as text and not as a position in the combo's list.
    setItemText(kImage, entryImages[i].str());
}

void DlgMacroSettingsEntriesPage::storeEntry(int i) {
    // Guards against writing the grid under an index other than the entry it was filled from.
    if (!isValidEntry(i) || i != shown) return;
    Kry_StringArray texts;
    grid.getColumnTexts(1, texts, 0);
    // Replaces the entry's whole list, so added and deleted rows need no separate bookkeeping. The
    // change stays in the page's copies until writeBack().
    entryTexts[size_t(i)] = texts;
    entryImages[i] = Kry_String(itemText(kImage));
}

void DlgMacroSettingsEntriesPage::writeBack() {
    if (!settings) return;
    // The entry on display has not been stored yet and must go into the copies before they are
    // handed over. DlgMacroSettings::onOK() calls this while the window still exists; on Cancel
    // the record's entries remain untouched.
    storeEntry(shown);
    settings->entryNames = entryNames;
    settings->entryTexts = entryTexts;
    settings->entryImages = entryImages;
}

void DlgMacroSettingsEntriesPage::onAddRow() { insertRowBelowActive(grid); }

void DlgMacroSettingsEntriesPage::onCommand(int id, int code, ui::Window* source) {
    if (id == kEntry && code == ui::notify::comboSelChange) {
        // Without this the edits to the entry being left would be lost when showEntry() refills
        // the grid.
        storeEntry(shown);
        showEntry(comboSel(this, kEntry));
    } else if (id == kAddRow && code == ui::notify::buttonClicked) {
        onAddRow();
    } else if (id == kDeleteRow && code == ui::notify::buttonClicked) {
        gridDeleteActiveRow(&grid);
    } else {
        DlgMacroSettingsPage::onCommand(id, code, source);
    }
}

// ============================================================================
// Page D: named values
// ============================================================================

bool DlgMacroSettingsValuesPage::onInitDialog() {
    setTexts({{kOption1Label, 1388}, {kOption2Label, 1392}, {kOption3Label, 1407}});
    setItemText(kNote, (dialString(942) + ".\n" + dialString(943) + ".").str());
    // stringArr drops the empty texts that fill its unused places, so each
    // list holds exactly its entries.
    FillCombo(itemAs<ui::ComboBox>(kOption1), stringArr(dialString(1385), dialString(1386), dialString(1387)));
    FillCombo(itemAs<ui::ComboBox>(kOption2), stringArr(dialString(1389), dialString(1390), dialString(1391)));
    FillCombo(itemAs<ui::ComboBox>(kOption3), stringArr("0", "1", "2", "3"));
    setUpRowButtons(this, addRow, kAddRow, 896, deleteRow, kDeleteRow, 897);
    grid.createFromPlaceholder(this, kGridFrame, true);
    grid.applyLook(1);
    grid.ssSetBool(4, false);
    grid.setColCount(2, false);
    grid.setColumnHeaders(Kry_StringArray{dialString(87), dialString(86)});
    grid.setLayout(1, 0, 0);
    grid.relayout();
    if (!settings) return true;
    if (auto* combo = itemAs<ui::ComboBox>(kOption1)) {
        combo->setCurSel(settings->valueOption1);
        // Reads back what the combo really shows, which need not be the stored number. onDestroy()
        // compares with this value, so an option the list cannot show is not mistaken for a user's
        // change.
        shownOption1_ = combo->curSel();
    }
    if (auto* combo = itemAs<ui::ComboBox>(kOption2)) {
        combo->setCurSel(settings->valueOption2);
        shownOption2_ = combo->curSel();
    }
    // This option is compared as text, unlike the two before it, and is turned into a number again
    // only if the text changes.
    shownOption3_ = Kry_String(settings->valueOption3);
    setItemText(kOption3, shownOption3_.str());
    const int rows = settings->valueNames.length();
    // With no named values there is still one empty row, which onDestroy() leaves out again.
    resetRows(grid, std::max(rows, 1));
    grid.setEditCells(kValueColumn, 1, kValueColumn, grid.rowCount(), 0, kMaxCellText);
    grid.setColumnTexts(kNameColumn, settings->valueNames, false);
    // Names determine the rows; a name without a stored value shows 0.
    for (int r = 1; r <= rows; ++r) setNumberCell(grid, kValueColumn, r, valueAt(settings->valueValues, r - 1, 0.0));
    // Taken once everything is filled in, so that onDestroy() can tell an edited grid from an
    // untouched one.
    shownRows_ = gridTexts();
    return true;
}

std::vector<Kry_StringArray> DlgMacroSettingsValuesPage::gridTexts() const { return rowTexts(grid, 2); }

void DlgMacroSettingsValuesPage::onAddRow() {
    const int row = insertRowBelowActive(grid);
    // The rows present at the start got their value cells in onInitDialog(); this gives the added
    // row the same.
    grid.setEditCells(kValueColumn, row, kValueColumn, row, 0, kMaxCellText);
}

void DlgMacroSettingsValuesPage::onCommand(int id, int code, ui::Window* source) {
    if (id == kAddRow && code == ui::notify::buttonClicked) {
        onAddRow();
    } else if (id == kDeleteRow && code == ui::notify::buttonClicked) {
        gridDeleteActiveRow(&grid);
    } else {
        DlgMacroSettingsPage::onCommand(id, code, source);
    }
}

void DlgMacroSettingsValuesPage::onDestroy() {
    if (settings) {
        // A choice or text left as shown keeps the value it came with, also
        // one outside its list.
        if (const int sel = comboSel(this, kOption1); sel != shownOption1_) settings->valueOption1 = sel;
        if (const int sel = comboSel(this, kOption2); sel != shownOption2_) settings->valueOption2 = sel;
        // atoi reads leading digits, so "3" gives 3, and a text that does not begin with a number
        // gives 0.
        if (const Kry_String text(itemText(kOption3)); text != shownOption3_)
            settings->valueOption3 = std::atoi(text.c_str());
        // Any difference in a name, a value or the number of rows rebuilds both lists completely.
        // An unchanged grid leaves the stored numbers exactly as they came.
        if (gridTexts() != shownRows_) {
            settings->valueNames.removeAll();
            settings->valueValues.clear();
            for (int r = 1; r <= grid.rowCount(); ++r) {
                Kry_String name;
                grid.getCellText(kNameColumn, r, name, 0);
                const double value = numberCell(grid, kValueColumn, r);
                // The grid always shows a row; left empty it stands for no value.
                if (name.isEmpty() && value == 0) continue;
                // Name and value are appended together, which keeps the two lists equally long. A
                // row with a value but no name is kept.
                settings->valueNames.append(name);
                settings->valueValues.push_back(value);
            }
        }
    }
    DlgMacroSettingsPage::onDestroy();
}

// ============================================================================
// Page E: two texts and a table
// ============================================================================

bool DlgMacroSettingsTablePage::onInitDialog() {
    const Kry_String q("\"");
    setItemText(kNote1,
                (dialString(947) + "\n" + dialString(948) + " " + string(10320) + ": " + q + dialString(949) + q).str());
    setItemText(kNote2, (dialString(950) + "\n" + dialString(951) + "\n" + string(10320) + ": " + q + dialString(952) + q)
                            .str());
    setItemText(kNote3, (dialString(953) + "\n" + dialString(954) + "\n" + dialString(955)).str());
    grid.createFromPlaceholder(this, kGridFrame, true);
    grid.applyLook(1);
    grid.ssSetBool(4, false);
    grid.setColCount(3, false);
    grid.setColumnHeaders(Kry_StringArray{dialString(944), dialString(945), dialString(946)});
    grid.setLayout(4, 3, kRowColumnWidth);
    if (!settings) return true;
    // Both texts are remembered as loaded, and onDestroy() writes a text back only if its field
    // differs.
    shownText1_ = settings->tableText1;
    shownText2_ = settings->tableText2;
    setItemText(kText1, shownText1_.str());
    setItemText(kText2, shownText2_.str());
    // The first column alone sets the number of rows. The page has no buttons to add or delete
    // any.
    const int rows = settings->tableColumn1.length();
    resetRows(grid, rows);
    grid.setColumnTexts(1, settings->tableColumn1, false);
    // The first column is for reading only; the user edits the second and third.
    grid.lockColumn(1);
    grid.setColumnTexts(2, settings->tableColumn2, false);
    Kry_StringArray choices{dialString(956)};
    // A fixed text takes position 0 and the row numbers follow, so position r names row r. Three
    // rows give four choices, at positions 0 to 3.
    for (int r = 1; r <= rows; ++r) choices.append(Kry_String(r));
    grid.setComboColumn(3, choices, false);
    std::vector<int> positions(size_t(rows), 0);
    // The third column is stored as positions in that list. Rows beyond the end of the stored
    // column get 0, the fixed text.
    for (int r = 0; r < rows; ++r) positions[size_t(r)] = valueAt(settings->tableColumn3, r, 0);
    grid.setColumnIndices(3, positions);
    grid.relayout();
    // The comparison copy has to wait until all three columns are filled, or the page would look
    // edited when it closes.
    shownRows_ = gridTexts();
    return true;
}

std::vector<Kry_StringArray> DlgMacroSettingsTablePage::gridTexts() const { return rowTexts(grid, 3); }

void DlgMacroSettingsTablePage::onDestroy() {
    if (settings) {
        if (const Kry_String text(itemText(kText1)); text != shownText1_) settings->tableText1 = text;
        if (const Kry_String text(itemText(kText2)); text != shownText2_) settings->tableText2 = text;
        // One changed cell writes back all three columns, so they end up describing the same rows.
        // Without a change a stored third column that was too short stays short.
        if (gridTexts() != shownRows_) {
            grid.getColumnTexts(1, settings->tableColumn1, 0);
            grid.getColumnTexts(2, settings->tableColumn2, 0);
            grid.getColumnIndices(3, settings->tableColumn3);
        }
    }
    // Comes last, because the texts and the grid above are read from controls that must still
    // exist.
    DlgMacroSettingsPage::onDestroy();
}
