/*
 * Lists the constraints as grid rows and edits one of them at a time in the controls below. Data
 * goes from the shared `data` lists through refresh and showRow into the controls, and comes back
 * through commitRow, which hands a changed row on with UpdateConstraint. `current`, detailShown_,
 * group2Start and imageCount describe what the controls hold at the moment, so a pending edit must
 * be committed before another row is shown or the list is sorted. Sorting, deleting and menu
 * actions go through refresh, which finds the row again by its constraint id because its index may
 * have changed.
 */
#include "tabix/macroedit/dlg_edit_macro_constraints_page.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_editor.h"
#include "platform/cad/command_line.h"
#include "spread/control.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "ui/bitmap.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace {

// The image buttons' pictures: magenta is transparent.
constexpr ui::Color kImageTransparent{255, 0, 255};
constexpr int kDeleteIcon = 206;
constexpr int kDeleteTooltip = 882;
// The detail controls a shown row may bring back.
constexpr int kDetailIds[] = {DlgEditMacroConstraintsPage::kValue,    DlgEditMacroConstraintsPage::kValueLabel,
                              DlgEditMacroConstraintsPage::kName,     DlgEditMacroConstraintsPage::kNameLabel,
                              DlgEditMacroConstraintsPage::kOptions,  DlgEditMacroConstraintsPage::kOptionsLabel,
                              DlgEditMacroConstraintsPage::kSwitchA,  DlgEditMacroConstraintsPage::kSwitchB,
                              DlgEditMacroConstraintsPage::kCutDialog};
// The checked image buttons' face is lighter by this much.
constexpr int kPressedOffset = 30;
// The highest menu position whose choice is acted on.
constexpr int kLastMenuPosition = 5;

const char kQuote = '"';

}  // namespace

// Runs while the grid, the buttons and the resizer still exist; members are destructed only after
// this body.
DlgEditMacroConstraintsPage::~DlgEditMacroConstraintsPage() { destroy(); }

// Records the press before the base class handles it, so that a notification sent during that
// handling already finds the new position. The record is reset first: a press outside the cells
// leaves column and row at -1, which both the header and the right-click handler reject.
void DlgEditMacroConstraintsPage::Grid::onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers m) {
    press = Press{};
    int col = 0, row = 0;
    if (cellAt(p, col, row)) {
        press.col = col;
        press.row = row;
    }
    // Kept in screen coordinates because the context menu is opened at this point.
    press.screen = clientToScreen(p);
    Kry_Spread::onMouseDown(button, p, m);
}

// ============================================================================
// Initialisation and layout
// ============================================================================

bool DlgEditMacroConstraintsPage::onInitDialog() {
    grid_.createFromPlaceholder(this, kGridFrame, true);
    grid_.applyLook(1);
    // A list: no row titles, and no cell is edited in place.
    grid_.ssSetBool(spread::option::RowHeaders, false);
    setItemText(kGroupBox, dialString(879).str());
    setItemText(kValueLabel, dialString(880).str());
    setItemText(kNameLabel, dialString(221).str());
    setItemText(kOptionsLabel, dialString(228).str());
    setItemText(kSwitchA, dialString(881).str());
    setItemText(kSwitchB, dialString(1328).str());
    setItemText(kCutDialog, dialString(862).str());
    setIconButton(this, &deleteButton, kDelete, kDeleteIcon, dialString(kDeleteTooltip));
    for (size_t i = 0; i < imageButtons.size(); ++i) {
        CButtonST& b = imageButtons[i];
        // A push-like check box; its picture comes with the shown row.
        b.CreateImageCheck(this, kImageIds[i], 0);
        b.setFlat(true);
        b.setFlatFocus(true);
        b.setPressedColorOffset(kPressedOffset);
        // Tooltips count from 1, like the button numbers stored as image choices, where 0 means
        // that no button is chosen.
        b.setTooltipText("Enum " + Kry_String(int(i) + 1));
    }

    resizer_.init(this);
    resizer_.add(grid_.controlId, CResizer::stretchBoth());
    for (int id : {kGroupBox, kName, kOptions, kCutDialog}) resizer_.add(id, CResizer::stretchWidthAtBottom());
    for (int id : {kValue, kValueLabel, kSwitchA, kSwitchB, kDelete}) resizer_.add(id, CResizer::moveRightDown());
    for (int id : {kNameLabel, kOptionsLabel}) resizer_.add(id, CResizer::moveDown());
    for (int id : kImageIds) resizer_.add(id, CResizer::moveDown());
    grid_.setLayout(1, 0, 0);

    // Until this is set, onSize leaves the resizer and the grid alone and refresh returns at once,
    // so it has to come after the set-up and before the first refresh.
    ready = true;
    refresh(true);
    return false;
}

void DlgEditMacroConstraintsPage::layoutColumns() {
    if (grid_.isLive()) gridEqualColumns(&grid_, false, 0);
}

void DlgEditMacroConstraintsPage::onSize(ui::Size size) {
    DlgEditMacroPage::onSize(size);
    if (!ready) return;
    resizer_.resize();
    layoutColumns();
}

void DlgEditMacroConstraintsPage::setHeaders() {
    const int cols = grid_.colCount();
    Kry_StringArray headers{dialString(87), dialString(883), append(string(2333), 1), append(string(2333), 2)};
    // Cuts the four titles to the columns present; an empty list has no columns and so gets no
    // titles.
    headers.setLogicalLength(std::min(cols, headers.length()));
    grid_.setColumnHeaders(headers);
}

// ============================================================================
// Redraw and the detail area
// ============================================================================

void DlgEditMacroConstraintsPage::refresh(bool reset) {
    // Refills the grid from the lists and then shows the row of the remembered constraint id.
    // Whatever is still typed in the detail controls is dropped, so callers that want to keep it
    // call commitRow first.
    if (!ready || !data || !grid_.isLive()) return;
    const int rows = data->constraintRows.length();
    // The first row decides the column count for the whole grid.
    const int cols = rows > 0 ? data->constraintRows[0].length() : 0;
    if (reset) {
        if (grid_.rowCount() > 0 && grid_.colCount() > 0)
            grid_.sheet().clearRange(1, 1, grid_.colCount(), grid_.rowCount());
        grid_.setRowCount(0);
        grid_.setColCount(cols, false);
        grid_.setRowCount(rows);
    } else {
        // Without a reset the existing rows stay and only added ones get the row font: going from
        // 5 to 7 rows, the loop treats rows 6 and 7.
        const int before = grid_.rowCount();
        grid_.setColCount(cols, false);
        grid_.setRowCount(rows);
        for (int r = before + 1; r <= rows; ++r) grid_.setRowFont(r);
    }
    layoutColumns();
    setHeaders();
    for (int r = 0; r < rows; ++r) grid_.setRowTexts(r + 1, data->constraintRows[r]);
    // With no rows or no columns the range would end before it starts.
    if (rows > 0 && cols > 0) grid_.ssSetLockRange(1, 1, cols, rows, true);
    // No row counts as shown now. Without this, showRow would return early whenever the index
    // happened to equal the old `current`, and the controls would keep outdated values.
    current = -1;
    detailShown_ = false;
    // Row 0 is the fallback when the remembered id is no longer in the list. For an empty list
    // showRow(0) is still useful, as it clears the detail area before it gives up.
    int index = 0;
    for (int i = 0; i < data->constraintIds.length(); ++i)
        if (data->constraintIds[i] == data->currentConstraintId) {
            index = i;
            break;
        }
    // Grid rows count from 1 because row 0 is the header; list indexes count from 0.
    if (rows > 0) grid_.ssSetActiveCell(1, index + 1);
    showRow(index);
}

bool DlgEditMacroConstraintsPage::currentValid() const {
    return data && current >= 0 && current < data->constraintCount() && data->constraintIds.isValid(current) &&
           data->constraintAspects.isValid(current);
}

// Empties the detail area, checks the row's lists and only then fills the controls. When the lists
// do not fit, the area stays empty and `current` keeps its old value; detailShown_ then tells
// commitRow that the controls no longer belong to `current`.
bool DlgEditMacroConstraintsPage::showRow(int index) {
    if (!data || index == current) return false;
    const int rows = data->constraintRows.length();
    // 1. The names may have changed.
    for (int i = 0; i < rows && i < grid_.rowCount(); ++i)
        if (data->constraintRows[i].length() > 0) grid_.ssSetData(1, i + 1, data->constraintRows[i][0].str());
    // 2. An empty detail area, which holds no row until one is shown.
    detailShown_ = false;
    imageCount = 0;
    group2Start = -1;
    for (size_t b = 0; b < imageButtons.size(); ++b) {
        imageButtons[b].setChecked(false);
        imageButtons[b].setBitmap(ui::Bitmap(), kImageTransparent);
        if (ui::Window* w = item(kImageIds[b])) w->setVisible(false);
    }
    for (int id : kDetailIds)
        if (ui::Window* w = item(id)) w->setVisible(false);
    if (ui::Window* del = item(kDelete)) del->setVisible(data->constraintCount() > 0);
    // 3. The lists the row needs.
    const auto has = [&](int aspect) { return data->hasAspect(index, aspect); };
    // Every list the later steps index is tested before a detail is shown. Lists tied to an aspect
    // count only for rows with that aspect: a constraint without a value is shown even if
    // constraintValues is too short.
    bool valid = index >= 0 && index < rows && data->constraintIds.isValid(index) &&
                 data->constraintCategory.isValid(index) && data->constraintAspects.isValid(index) &&
                 data->constraintImages.isValid(index);
    if (valid) {
        if (has(EditConstrData::kAspectValue) && !data->constraintValues.isValid(index)) valid = false;
        if (has(EditConstrData::kAspectName) && !data->constraintNames.isValid(index)) valid = false;
        if (has(EditConstrData::kAspectOptions) &&
            (!data->optionLists.isValid(index) || !data->optionIndex.isValid(index)))
            valid = false;
        if (has(EditConstrData::kAspectSwitches) && (!data->switchA.isValid(index) || !data->switchB.isValid(index)))
            valid = false;
        if (data->constraintImages[index].length() > 0 && !data->imageChoice.isValid(index)) valid = false;
    }
    if (!valid) return false;
    // 4. The cut dialog.
    if (data->constraintCategory[index] == 1)
        if (ui::Window* w = item(kCutDialog)) w->setVisible(true);
    // 5. The aspects.
    auto show = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            if (ui::Window* w = item(id)) w->setVisible(true);
    };
    if (has(EditConstrData::kAspectValue)) {
        show({kValue, kValueLabel});
        setItemText(kValue, data->constraintValues[index].str());
    } else {
        // The field is hidden but would otherwise keep the text of the row shown before.
        setItemText(kValue, "");
    }
    if (has(EditConstrData::kAspectName)) {
        show({kName, kNameLabel});
        setItemText(kName, data->constraintNames[index].str());
    } else {
        setItemText(kName, "");
    }
    auto* a = itemAs<ui::Button>(kSwitchA);
    auto* b = itemAs<ui::Button>(kSwitchB);
    if (has(EditConstrData::kAspectSwitches)) {
        show({kSwitchA, kSwitchB});
        if (a) a->setCheck(data->switchA[index] ? ui::CheckState::checked : ui::CheckState::unchecked);
        if (b) b->setCheck(data->switchB[index] ? ui::CheckState::checked : ui::CheckState::unchecked);
    } else {
        if (a) a->setCheck(ui::CheckState::unchecked);
        if (b) b->setCheck(ui::CheckState::unchecked);
    }
    auto* options = itemAs<ui::ComboBox>(kOptions);
    // Emptied for every row, so that a hidden box does not keep another constraint's options.
    if (options) options->resetContent();
    if (has(EditConstrData::kAspectOptions)) {
        show({kOptions, kOptionsLabel});
        if (options) {
            FillCombo(options, data->optionLists[index]);
            options->setCurSel(data->optionIndex[index]);
        }
    }
    // 6. The image buttons in their groups.
    const Kry_StringArray& images = data->constraintImages[index];
    // Gives the reference below something to bind to: imageChoice was not checked for a row
    // without images and may have no entry there.
    const AcArray<int> none;
    const AcArray<int>& choice = images.length() > 0 ? data->imageChoice[index] : none;
    // Checks the chosen button of one group and unchecks the others. `entry` is the group's place
    // in the choice list; a missing entry counts as 0, which matches no button. The limit of 5 is
    // needed because a long list can push `last` beyond the existing buttons.
    auto checkGroup = [&](int first, int last, int entry) {
        const int chosen = choice.isValid(entry) ? choice[entry] : 0;
        for (int n = first; n <= last && n <= 5; ++n)
            if (n >= 1) imageButtons[size_t(n - 1)].setChecked(n == chosen);
    };
    // `counter` is the number the next image gets, running on across both groups. For two images,
    // a marker and three more images, the marker closes group 1 to 2 and sets group2Start to 3;
    // the end of the list leaves the counter at 6 and closes group 3 to 5. Choices 2 and 4 then
    // check buttons 2 and 4.
    int counter = 1;
    int markers = 0;
    group2Start = -1;
    for (const Kry_String& entry : images) {
        if (entry != EditConstrData::kRadioBreak) {
            if (counter <= 5) {
                ui::Bitmap picture;
                if (ui::loadBitmapFile(entry.str(), picture))
                    imageButtons[size_t(counter - 1)].setBitmap(picture, kImageTransparent);
            }
            // Advances even when the picture failed to load or no button is left, so the numbers
            // keep matching the stored choices.
            ++counter;
            continue;
        }
        // A marker takes no button number. From the third one on, markers change nothing.
        ++markers;
        if (markers == 1) {
            checkGroup(1, counter - 1, 0);
            group2Start = counter;
        } else if (markers == 2) {
            checkGroup(group2Start, counter - 1, 1);
        }
    }
    // A group still open at the end closes there.
    if (markers == 0) checkGroup(1, counter - 1, 0);
    else if (markers == 1 && counter > group2Start) checkGroup(group2Start, counter - 1, 1);
    // The counter stands one past the last image: seven images leave it at 8, and 7 is cut to the
    // five buttons there are.
    imageCount = std::min(counter - 1, 5);
    for (int n = 1; n <= imageCount; ++n)
        if (ui::Window* w = item(kImageIds[size_t(n - 1)])) w->setVisible(true);
    // 7. The second switch follows the first.
    EnDisCtrl(this, kSwitchB, a && a->check() == ui::CheckState::checked);
    // 8. The shown row.
    current = index;
    // Set only after the controls are filled; from here on commitRow may read them as the values
    // of `current`.
    detailShown_ = true;
    // The id outlives a change of order, so refresh can find this constraint at its new index.
    data->currentConstraintId = data->constraintIds[index];
    // 9. In the drawing too.
    HighlightConstraint(data, index);
    acedUpdateDisplay();
    return true;
}

// Gives the highest checked button number in the range, or 0 when none is checked. `last` may
// exceed 5, and an empty range gives 0.
int DlgEditMacroConstraintsPage::checkedIn(int first, int last) const {
    int chosen = 0;
    for (int n = first; n <= last && n <= 5; ++n)
        if (n >= 1 && imageButtons[size_t(n - 1)].isChecked()) chosen = n;
    return chosen;
}

// Reads the controls, compares them with the stored lists and writes only if something differs. An
// unchanged row costs no library call, so other methods can commit before each switch without
// testing first.
bool DlgEditMacroConstraintsPage::commitRow() {
    if (!data || data->constraintCount() == 0) return false;
    // An emptied detail area (a row that could not be shown) holds nothing
    // of `current`.
    if (!currentValid() || !detailShown_) return true;
    const int i = current;
    const Kry_String value(itemText(kValue));
    const Kry_String name(itemText(kName));
    auto* a = itemAs<ui::Button>(kSwitchA);
    auto* b = itemAs<ui::Button>(kSwitchB);
    const bool switchA = a && a->check() == ui::CheckState::checked;
    const bool switchB = b && b->check() == ui::CheckState::checked;
    auto* options = itemAs<ui::ComboBox>(kOptions);
    const int option = options ? options->curSel() : -1;
    // Image choices only for a constraint that has images.
    const bool hasImages = imageCount > 0;
    AcArray<int> choices;
    if (hasImages) {
        // One entry per group, in the form showRow reads them. With group2Start 3 and five images
        // the ranges are 1 to 2 and 3 to 5; without a marker a single range covers all images.
        choices.append(checkedIn(1, group2Start >= 1 ? group2Start - 1 : imageCount));
        if (group2Start >= 1) choices.append(checkedIn(group2Start, imageCount));
    }
    const auto has = [&](int aspect) { return data->hasAspect(i, aspect); };
    bool changed = false;
    // Values are compared as text, so 10 and 10.0 count as a change.
    if (has(EditConstrData::kAspectValue) && data->constraintValues[i] != value) changed = true;
    if (has(EditConstrData::kAspectName) && data->constraintNames[i] != name) changed = true;
    if (has(EditConstrData::kAspectSwitches) && (data->switchA[i] != switchA || data->switchB[i] != switchB))
        changed = true;
    if (has(EditConstrData::kAspectOptions) && data->optionIndex[i] != option) changed = true;
    bool imagesComparable = false;
    if (hasImages && data->imageChoice.isValid(i)) {
        // A stored choice list of another length cannot be matched to the groups on screen. It is
        // reported and left as it is, while changes to the other aspects are still stored.
        if (data->imageChoice[i].length() != choices.length()) {
            acutPrintf("*Error* Array size mismatch.\n");
        } else {
            imagesComparable = true;
            if (data->imageChoice[i] != choices) changed = true;
        }
    }
    if (!changed) return true;
    // Only the constraint's own aspects are stored.
    if (has(EditConstrData::kAspectValue)) data->constraintValues[i] = value;
    if (has(EditConstrData::kAspectName)) data->constraintNames[i] = name;
    if (has(EditConstrData::kAspectSwitches)) {
        data->switchA[i] = switchA;
        data->switchB[i] = switchB;
    }
    if (has(EditConstrData::kAspectOptions)) data->optionIndex[i] = option;
    if (imagesComparable) data->imageChoice[i] = choices;
    // Comes after the lists are written, because the call is given only the data and an index and
    // not the new values.
    UpdateConstraint(data, i);
    return true;
}

void DlgEditMacroConstraintsPage::activate() {
    // Has to come first, since refresh overwrites the controls from the lists.
    commitRow();
    refresh(false);
}

void DlgEditMacroConstraintsPage::unhighlight() {
    UnHighlightConstraints();
    acedUpdateDisplay();
}

// ============================================================================
// Events
// ============================================================================

void DlgEditMacroConstraintsPage::onNameLeft() {
    // Checks the name when the field loses focus and only warns. The tests run in order and the
    // first that applies gives the message: name in use, then an arithmetic sign at the end, then
    // a number at the start.
    if (!currentValid() || !data->hasAspect(current, EditConstrData::kAspectName) ||
        !data->constraintNames.isValid(current))
        return;
    const Kry_String name(itemText(kName));
    // A name that equals the stored one is not tested.
    if (name == data->constraintNames[current]) return;
    Kry_String quoted;
    quoted += kQuote;
    quoted += name;
    quoted += kQuote;
    quoted += "\n";
    bool inUse = false;
    Kry_String text, caption;
    if (VarNameInUse(data, name, inUse) && inUse) {
        text = quoted + dialString(857) + ".\n" + dialString(858) + ".";
        caption = dialString(856);
    } else if (endsWith(name, "+", true) || endsWith(name, "-", true) || endsWith(name, "*", true) ||
               endsWith(name, "/", true)) {
        // The message opens with the name in quotes on its own line, so for w+ the user sees "w+"
        // and the explanation below it.
        text = quoted + dialString(1455) + ".\n" + dialString(1456) + ".\n\n" + dialString(888) + ".";
        caption = dialString(884);
    } else if (startsWithNumber(name)) {
        text = quoted + dialString(885) + ".\n" + dialString(886) + ".\n" + dialString(887) + ".\n\n" +
               dialString(888) + ".";
        caption = dialString(884);
    }
    // The typed name stays in the field and is committed with the row.
    if (!text.isEmpty())
        ui::messageBox(this, text.str(), caption.str(), ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
}

void DlgEditMacroConstraintsPage::onGridClick() {
    int col = 0, row = 0;
    if (!ready || !data || !grid_.ssGetActiveCell(col, row)) return;
    const int index = row - 1;
    // A click on the row already shown changes nothing, so an edit in progress stays in the
    // controls.
    if (index < 0 || index >= data->constraintCount() || index == current) return;
    // Must precede showRow, which refills the controls with the new row.
    commitRow();
    grid_.ssSetActiveCell(1, row);
    showRow(index);
}

void DlgEditMacroConstraintsPage::onHeaderClick() {
    const Press& p = grid_.press;
    // Row 0 is the header. A press outside the cells left -1 and is ignored as well.
    if (!ready || !data || p.row != 0) return;
    const int c = p.col;
    if (c < 1 || c > 4 || c == sortColumn) return;
    // The column sorted by last goes along as the third argument. The first sort has none and
    // takes the next column, with 4 wrapping to 1. Clicking 2 and then 4 gives the calls (2, 3)
    // and (4, 2). Clicking the same header twice in a row does nothing, as the test above returns.
    if (sortColumn < 1) sortColumn = c == 4 ? 1 : c + 1;
    // `current` is an index, and after the sort it could stand for another constraint; the edit
    // has to be stored while it still fits.
    commitRow();
    SortConstraints(data, c, sortColumn);
    sortColumn = c;
    refresh(false);
}

void DlgEditMacroConstraintsPage::onRightClick() {
    const Press p = grid_.press;
    // Column 4 has no context menu, and neither have the headers.
    if (!ready || !data || p.row < 1 || p.col < 1 || p.col > 3) return;
    const int index = p.row - 1;
    if (index >= data->constraintCount()) return;
    // The edit pending on the shown row goes first.
    if (index != current) commitRow();
    showRow(index);
    grid_.ssSetActiveCell(p.col, p.row);
    Kry_StringArray texts;
    AcArray<int> checked;
    if (!ConstrContextMenu(data, index, texts, menuActions, checked)) return;
    ui::PopupMenu menu;
    for (int i = 0; i < texts.length(); ++i) {
        if (texts[i] == "%BREAK%") {
            menu.appendSeparator();
            continue;
        }
        // Item ids are the position plus 1, because a result of 0 or less is taken as no choice.
        // Separators use up a position too: in a list of item, break, item the ids are 1 and 3,
        // and choosing 3 gives position 2, the matching index in menuActions.
        menu.append(i + 1, texts[i].str(), checked.contains(i) ? ui::MenuItemState::checked : ui::MenuItemState::normal);
    }
    // Taken before the menu opens, as the page may be destroyed while it runs. Only this local
    // copy may be asked afterwards; no member may be touched until it confirms the window.
    const ui::WindowHandle self = handle();
    const int chosen = menu.track(this, p.screen);
    if (!self.isWindow() || chosen <= 0) return;
    const int position = chosen - 1;
    if (position > kLastMenuPosition || !menuActions.isValid(position)) return;
    DlgEditMacro* e = editor();
    if (e) e->beginDrawingWork();
    ContextMenuAction(data, current, menuActions[position]);
    // A false result ends the handler before any member of the page is used again.
    if (e && !e->endDrawingWork()) return;
    if (!self.isWindow()) return;
    refresh(false);
}

void DlgEditMacroConstraintsPage::onDelete() {
    if (!ready || !currentValid()) return;
    // Aims at the row above the deleted one: after index 3 goes, index 2 is shown. Deleting index
    // 0 gives -1, which is turned back into 0 below.
    int p = current - 1;
    DeleteConstraint(data, current);
    // Sets the new row count and resets `current` before the row is chosen. If it has already
    // shown row p, the showRow call at the end returns without doing anything.
    refresh(false);
    if (p < 0 || p >= data->constraintCount()) p = 0;
    if (data->constraintCount() > 0) grid_.ssSetActiveCell(1, p + 1);
    showRow(p);
}

void DlgEditMacroConstraintsPage::onCutDialog() {
    if (!data) return;
    // A local variable receives the result because the page, and with it escAfterCut, may be gone
    // when the dialog returns.
    bool escConsumed = false;
    const ui::WindowHandle self = handle();
    const bool ok = StartEditMacroCutDlg(data->macroId, data->moduleName, data->currentConstraintId, escConsumed);
    if (!self.isWindow()) return;
    escAfterCut = escConsumed;
    // The cut's new name shows in the list.
    if (ok && FillEditConstrData(*data)) refresh(false);
}

void DlgEditMacroConstraintsPage::onImageClicked(int button) {
    // The click has switched the button's own check already.
    if (group2Start < 1) return;
    // Keeps the other buttons of the clicked group unchecked. With group2Start 3 and five images,
    // a click on 4 clears 3 and 5 and leaves 1 and 2 alone. The clicked button is set again, so
    // clicking a chosen one does not switch it off.
    const bool inFirst = button < group2Start;
    const int first = inFirst ? 1 : group2Start;
    const int last = inFirst ? group2Start - 1 : imageCount;
    for (int n = first; n <= last && n <= 5; ++n) imageButtons[size_t(n - 1)].setChecked(n == button);
}

void DlgEditMacroConstraintsPage::onCommand(int id, int code, ui::Window* source) {
    // All notifications of the grid end here, including codes that none of the three handlers
    // takes.
    if (id == grid_.controlId || (source && source == &grid_)) {
        if (code == spread::notify::Click) onGridClick();
        else if (code == spread::notify::HeaderClick) onHeaderClick();
        else if (code == spread::notify::RightClick) onRightClick();
        return;
    }
    if (id == kName && code == ui::notify::editKillFocus) {
        onNameLeft();
        return;
    }
    if (code == ui::notify::buttonClicked) {
        for (size_t i = 0; i < kImageIds.size(); ++i)
            if (id == kImageIds[i]) {
                onImageClicked(int(i) + 1);
                return;
            }
        if (id == kDelete) {
            onDelete();
            return;
        }
        if (id == kCutDialog) {
            onCutDialog();
            return;
        }
        if (id == kSwitchA) {
            auto* a = itemAs<ui::Button>(kSwitchA);
            // The same rule as in showRow, applied while the user clicks. Only the enabled state
            // of the second switch changes; its check mark stays and is still read by commitRow.
            EnDisCtrl(this, kSwitchB, a && a->check() == ui::CheckState::checked);
            return;
        }
    }
    DlgEditMacroPage::onCommand(id, code, source);
}

bool DlgEditMacroConstraintsPage::preTranslateMessage(const ui::Message& message) {
    if (message.code == ui::msg::keyDown && static_cast<ui::Key>(message.wParam) == ui::Key::escape &&
        ui::desktop().focus() && ui::desktop().focus()->isSelfOrDescendantOf(this)) {
        // Works once: the flag is cleared here, so the next Escape closes the editor.
        if (escAfterCut) {
            // The cut dialog took an Escape already: this one ends nothing.
            escAfterCut = false;
            return true;
        }
        // Escape closes the editor with the OK id, not with a cancel. The key counts as handled
        // even when there is no editor.
        if (DlgEditMacro* e = editor()) e->closeEditor(ui::id::ok);
        return true;
    }
    return DlgEditMacroPage::preTranslateMessage(message);
}
