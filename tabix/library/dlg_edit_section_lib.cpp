// Sections: 1 the dialog, 2 what the pages share, 3 groups page, 4 types
// page, 5 tables page, 6 the launcher.
#include "tabix/library/dlg_edit_section_lib.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_files.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_files.h"
#include "keldra/kry_lists.h"
#include "keldra/kry_settings.h"
#include "keldra/widgets/combos.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/grid/dlg_input_text.h"
#include "tabix/library/section_shapes.h"
#include "platform/files/files.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"

namespace {

// Grid option 30: the change flag.
constexpr int kChangedOption = 30;
// Grid option 25, on for the table grid.
constexpr int kTableGridOption = 25;
// Text kind 3 of a grid cell: its value, as opposed to its data, formula or tag.
constexpr int kValueText = 3;

bool checked(const ui::Dialog* dialog, int id) {
    // A missing control reads as unchecked.
    auto* box = dynamic_cast<ui::Button*>(dialog->item(id));
    return box && box->check() == ui::CheckState::checked;
}

void setChecked(ui::Dialog* dialog, int id, bool on) {
    if (auto* box = dynamic_cast<ui::Button*>(dialog->item(id)))
        box->setCheck(on ? ui::CheckState::checked : ui::CheckState::unchecked);
}

// The entry of `list` whose text is exactly `text`; -1 when none.
int exactEntry(const ui::ComboBox* list, const Kry_String& text) {
    if (!list) return -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i) == text.str()) return i;
    return -1;
}

// The selected entry's text; false when nothing is selected.
bool selectedText(const ui::ComboBox* list, Kry_String& text) {
    // On false the caller's text is left alone, and the store methods then keep the value they
    // already hold.
    if (!list || list->curSel() < 0) return false;
    text = Kry_String(list->itemText(list->curSel()));
    return true;
}

int ask(ui::Window* owner, const Kry_String& text, int caption, ui::MessageBoxButtons buttons,
        ui::MessageBoxIcon icon) {
    return ui::messageBox(owner, text.str(), dialString(caption).str(), buttons, icon);
}

void fillChecked(CCheckComboBox* list, const Kry_StringArray& names, const std::vector<bool>& checks, int select) {
    // Entry i stands for group or type i, so `checks` must hold a value for each name. A check is
    // set only once its entry exists. A `select` outside the names clears the selection.
    if (!list) return;
    list->resetContent();
    for (int i = 0; i < names.length(); ++i) {
        list->addString(names[i].str());
        list->SetCheck(i, checks[size_t(i)]);
    }
    list->setCurSel(select >= 0 && select < names.length() ? select : -1);
}

}  // namespace

// ============================================================================
// 1. The dialog
// ============================================================================

DlgEditSectionLib::DlgEditSectionLib(ui::Window* parent) : CAcUiTabMainDialog(kTemplateId, parent) {}

ui::TabControl* DlgEditSectionLib::tabs() const { return itemAs<ui::TabControl>(kTabs); }

SectionLibPage* DlgEditSectionLib::page(int index) {
    // Any other index, such as -1 for no selected tab, gives null.
    switch (index) {
    case 0: return &groupsPage;
    case 1: return &typesPage;
    case 2: return &tablesPage;
    default: return nullptr;
    }
}

bool DlgEditSectionLib::onInitDialog() {
    // 1. Texts.
    setText(dialString(754).str());
    setItemText(ui::id::ok, dialString(1).str());
    setItemText(ui::id::cancel, dialString(2).str());
    // 2. Size: the template's is the smallest; without a stored size the
    // dialog opens at its default place and size.
    getDlgSize(this, minWidth, minHeight, true);
    setRect(ui::Rect::fromSize(kDefaultLeft, kDefaultTop, kDefaultWidth, kDefaultHeight));
    // Set up at the default size, before ChangeDlgSize applies a stored one.
    resizer.init(this);
    resizer.add(kTabs, CResizer::stretchBoth());
    resizer.add(ui::id::ok, CResizer::moveRightDown());
    resizer.add(ui::id::cancel, CResizer::moveRightDown());
    // 3. Files, pages and the first tab.
    data.GetAvailableFiles();
    tablesPage.sysName = sysName;
    ui::TabControl* tabControl = tabs();
    for (int i = 0; i < 3; ++i) {
        SectionLibPage* p = page(i);
        // Set before createPage, since the page's onInitDialog reads it.
        p->data = &data;
        if (tabControl) tabControl->insertItem(i, dialString(755 + i).str());
        p->createPage(tabControl ? static_cast<ui::Window*>(tabControl) : this);
        p->setVisible(false);
    }
    // Follows the insertion of the tabs, as the pages are placed below the first tab's rectangle.
    layoutPages();
    // A preselected profile opens the tables tab; otherwise the groups tab comes first.
    if (tabControl) tabControl->setCurSel(sysName.isEmpty() ? 0 : 2);
    showSelectedPage();
    // 4. The stored size.
    ChangeDlgSize(this, kSizeKey, true);
    // Brings the controls and the pages in line with the size just applied.
    resizer.resize();
    layoutPages();
    return true;
}

void DlgEditSectionLib::layoutPages() {
    ui::TabControl* tabControl = tabs();
    if (!tabControl) return;
    // Below the row of tab items, inside the frame.
    const ui::Rect display = tabControl->adjustRect(ui::TabControl::Adjust::toDisplay, ui::Rect{});
    const ui::Rect client = tabControl->clientRect();
    const int x = display.left;
    const int y = (tabControl->count() > 0 ? tabControl->itemRect(0).bottom : display.top) + 2;
    const ui::Rect place = ui::Rect::fromSize(x, y, client.width() - x - 3, client.height() - y - 2);
    // Pages without a window are skipped, so a size message that comes before they are created
    // does no harm.
    for (int i = 0; i < 3; ++i)
        if (page(i)->isLive()) page(i)->placePage(place);
}

void DlgEditSectionLib::showSelectedPage() {
    ui::TabControl* tabControl = tabs();
    const int selected = tabControl ? tabControl->curSel() : 0;
    // The page left keeps its edits in the data, so that the other pages
    // (and a page shown again) see them.
    if (shownPage == 0) groupsPage.storeGroup(groupsPage.current);
    // Stored while the group ids still match the list on the page; refreshLists below replaces
    // them.
    if (shownPage == 1) typesPage.storeType(typesPage.current);
    // Groups and tables may have changed on the other pages, so the types page reads its lists
    // again before it is shown.
    if (selected == 1) {
        typesPage.refreshLists();
        typesPage.showType(typesPage.current, true);
    }
    for (int i = 0; i < 3; ++i) page(i)->setVisible(i == selected);
    if (SectionLibPage* shown = page(selected)) shown->bringToTop();
    shownPage = selected;
}

void DlgEditSectionLib::onOK() {
    // The step that can refuse runs first: Cancel in its question, or a failed save, keeps the
    // dialog open with nothing stored.
    if (!tablesPage.leaveModifiedTable()) return;
    groupsPage.storeGroup(groupsPage.current);
    typesPage.storeType(typesPage.current);
    CAcUiTabMainDialog::onOK();
}

void DlgEditSectionLib::onCommand(int id, int code, ui::Window* source) {
    if (id == kTabs && code == ui::notify::tabSelChange)
        showSelectedPage();
    else
        CAcUiTabMainDialog::onCommand(id, code, source);
}

void DlgEditSectionLib::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = {minWidth, minHeight}; }

void DlgEditSectionLib::onSize(ui::Size size) {
    CAcUiTabMainDialog::onSize(size);
    resizer.resize();
    layoutPages();
}

void DlgEditSectionLib::onDestroy() {
    // Written before the base class handles the destruction, while the window still has its size.
    WriteDlgSize(this, kSizeKey);
    CAcUiTabMainDialog::onDestroy();
}

// ============================================================================
// 2. What the pages share
// ============================================================================

DlgEditSectionLib* SectionLibPage::owner() const {
    // The cast lets a const method call topLevel. The result is null when the top window is not
    // this dialog.
    return dynamic_cast<DlgEditSectionLib*>(const_cast<SectionLibPage*>(this)->topLevel());
}

void SectionLibPage::onCancel() {
    // Cancelling in a page ends the whole dialog, not just the page.
    if (DlgEditSectionLib* dialog = owner()) dialog->endDialog(ui::id::cancel);
}

void SectionLibPage::setupNamesGrid(int frameId) {
    // The grid has one column and one row per language. The row count set here later fixes how
    // many names showNames writes.
    grid.createFromPlaceholder(this, frameId, true);
    grid.applyLook(1);
    grid.setLayout(1, 0, 0);
    grid.setColCount(1, false);
    Kry_StringArray languages;
    gMacroLangs.GetAllLanguages(languages);
    grid.setRowCount(languages.length());
    grid.setColumnHeaders(Kry_StringArray{dialString(87)});
    grid.setRowHeaders(languages);
    grid.relayout();
}

void SectionLibPage::showNames(const Kry_StringArray& langs) {
    Kry_StringArray shown = langs;
    // Brings the names to one per grid row. An empty array becomes blanks, which overwrite the
    // names of the entry shown before.
    shown.setLogicalLength(grid.rowCount());
    grid.setColumnTexts(1, shown, false);
}

Kry_StringArray SectionLibPage::namesFromGrid() const {
    Kry_StringArray names;
    grid.getColumnTexts(1, names, kValueText);
    return names;
}

// ============================================================================
// 3. Groups page
// ============================================================================

CCheckComboBox* SectionGroupsPage::groupList() const { return itemAs<CCheckComboBox>(kGroups); }

bool SectionGroupsPage::onInitDialog() {
    static constexpr std::pair<int, int> texts[] = {{kNew, 758}, {kDelete, 759}, {kPropertiesBox, 760},
                                                    {kEnabled, 761}, {kPictureLabel, 762}, {kNamesBox, 763}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    // The grid must exist before showGroup writes names into it.
    setupNamesGrid(kGrid);
    layout.init(this);
    static constexpr std::array<int, 3> anchors[] = {
        {kGroups, 6, 3},      {kNew, 5, 3},      {kDelete, 5, 3}, {kPictureLabel, 5, 3}, {kPictures, 5, 3},
        {kPropertiesBox, 6, 6}, {kNamesBox, 6, 6}, {kGrid, 6, 6},   {kEnabled, 3, 3}};
    for (const auto& a : anchors) layout.setAnchors(a[0], a[1], a[2]);
    FillCombo(itemAs<ui::ComboBox>(kPictures), data ? data->pictureNames : Kry_StringArray());
    showGroup(data && data->groups.length() > 0 ? 0 : -1, true);
    return false;
}

// Makes a group current and overwrites the controls with it, so edits worth keeping must be stored
// first. With `refill` the list is rebuilt from the data; without it only the selection moves,
// which leaves the entries of an open list in place.
void SectionGroupsPage::showGroup(int index, bool refill) {
    if (!data) return;
    const SectionGroupArray& groups = data->groups;
    if (refill) {
        Kry_StringArray names;
        std::vector<bool> checks;
        for (int i = 0; i < groups.length(); ++i) {
            names.append(groups.getName(i));
            checks.push_back(groups.getEnabled(i));
        }
        fillChecked(groupList(), names, checks, index);
    } else if (CCheckComboBox* list = groupList()) {
        list->setCurSel(index);
    }
    // An invalid index, such as 0 in an empty library, becomes -1: no group is current, and the
    // names and the picture selection are cleared.
    current = groups.isValid(index) ? index : -1;
    const bool valid = current >= 0;
    // New and the list stay usable, so that a library without groups can
    // get its first one.
    for (int id : {int(kDelete), int(kEnabled)}) EnDisCtrl(this, id, valid);
    // A disabled group keeps Delete and the enabled box usable, so that it can be switched on
    // again, while its picture and names are locked.
    const bool enabled = valid && groups.getEnabled(current);
    for (int id : {int(kPictureLabel), int(kPictures)}) EnDisCtrl(this, id, enabled);
    grid.setEnabled(enabled);
    setChecked(this, kEnabled, enabled);
    auto* pictures = itemAs<ui::ComboBox>(kPictures);
    // A picture missing from the list shows no selection, and storeGroup then leaves the stored
    // one alone.
    if (pictures) pictures->setCurSel(valid ? exactEntry(pictures, groups.getImage(current)) : -1);
    showNames(valid ? groups.getLangs(current) : Kry_StringArray());
}

// Writes the controls into group `index`, which must therefore be the group they show. With -1,
// when no group is current, nothing is written.
void SectionGroupsPage::storeGroup(int index) {
    if (!data || !data->groups.isValid(index)) return;
    SectionGroupArray& groups = data->groups;
    groups.setEnabled(index, checked(this, kEnabled));
    // A picture the list does not offer stays as it was.
    Kry_String picture;
    if (selectedText(itemAs<ui::ComboBox>(kPictures), picture)) groups.setImage(index, picture);
    groups.setLangs(index, namesFromGrid());
}

void SectionGroupsPage::onCommand(int id, int code, ui::Window* source) {
    if (id == kGroups && code == ui::notify::comboSelChange)
        onSelChange();
    else if (id == kGroups && code == CCheckComboBox::checkChanged)
        onCheckChanged();
    else if (id == kNew && code == ui::notify::buttonClicked)
        onNewGroup();
    else if (id == kDelete && code == ui::notify::buttonClicked)
        onDeleteGroup();
    else if (id == kEnabled && code == ui::notify::buttonClicked)
        onEnabled();
    else
        SectionLibPage::onCommand(id, code, source);
}

void SectionGroupsPage::onSelChange() {
    // Runs while `current` is still the group being left; the list already has the new selection.
    storeGroup(current);
    CCheckComboBox* list = groupList();
    showGroup(list ? list->curSel() : -1, true);
}

void SectionGroupsPage::onNewGroup() {
    storeGroup(current);
    data->groups.appendNewGrp();
    // The new group is shown at the last index, where the append put it.
    showGroup(data->groups.length() - 1, true);
}

void SectionGroupsPage::onDeleteGroup() {
    // Edits of the removed group are not stored. Deleting index 1 of 3 shows the group that moved
    // into its place, deleting index 2 of 3 shows index 1, and deleting the only group gives -1,
    // which clears the page.
    if (current < 0) return;
    data->groups.removeAt(current);
    showGroup(current < data->groups.length() ? current : current - 1, true);
}

void SectionGroupsPage::onEnabled() {
    // Storing and showing again makes the check in the list and the locked controls follow the
    // box.
    storeGroup(current);
    showGroup(current, true);
}

// A check flipped in the open list is that group's enabled switch.
void SectionGroupsPage::onCheckChanged() {
    CCheckComboBox* list = groupList();
    if (!list) return;
    // Must come before the loop, because it writes the enabled box into the current group. The
    // other way round, the old state of the box would undo a check just flipped in the list.
    storeGroup(current);
    for (int i = 0; i < data->groups.length() && i < list->count(); ++i) data->groups.setEnabled(i, list->GetCheck(i));
    // No refill here, as that would empty and rebuild the list the user is working in.
    showGroup(current, false);
}

// ============================================================================
// 4. Types page
// ============================================================================

CCheckComboBox* SectionTypesPage::typeList() const { return itemAs<CCheckComboBox>(kTypes); }

bool SectionTypesPage::onInitDialog() {
    static constexpr std::pair<int, int> texts[] = {
        {kNew, 764},         {kDelete, 765},     {kPropertiesBox, 760}, {kEnabled, 761}, {kPictureLabel, 762},
        {kGroupLabel, 769},  {kTableLabel, 770}, {kNamesBox, 771}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    setupNamesGrid(kGrid);
    layout.init(this);
    static constexpr std::array<int, 3> anchors[] = {
        {kTypes, 6, 3},     {kPropertiesBox, 6, 6}, {kNamesBox, 6, 6},   {kGrid, 6, 6},       {kEnabled, 6, 3},
        {kNew, 5, 3},       {kDelete, 5, 3},        {kPictureLabel, 5, 3}, {kGroupLabel, 5, 3}, {kTableLabel, 5, 3},
        {kPictures, 5, 3},  {kGroups, 5, 3},        {kTables, 5, 3}};
    for (const auto& a : anchors) layout.setAnchors(a[0], a[1], a[2]);
    FillCombo(itemAs<ui::ComboBox>(kPictures), data ? data->pictureNames : Kry_StringArray());
    // The group and table lists must be filled before showType looks up the type's entries in
    // them.
    refreshLists();
    showType(data && data->types.length() > 0 ? 0 : -1, true);
    return false;
}

void SectionTypesPage::refreshLists() {
    if (!data) return;
    Kry_StringArray names;
    // `groupIds` runs parallel to the names: entry i of the group list stands for groupIds[i].
    // showType and storeType translate with it, so the names and the ids are replaced together.
    data->groups.namesOfAllGroups(names, groupIds);
    FillCombo(itemAs<ui::ComboBox>(kGroups), names);
    FillCombo(itemAs<ui::ComboBox>(kTables), data->tableNames);
}

// The counterpart of showGroup, under the same rule: edits worth keeping are stored before the
// controls are overwritten.
void SectionTypesPage::showType(int index, bool refill) {
    if (!data) return;
    const Kry_Array<SectionType>& types = data->types;
    if (refill) {
        Kry_StringArray names;
        std::vector<bool> checks;
        for (int i = 0; i < types.length(); ++i) {
            names.append(types[i].getName());
            checks.push_back(types[i].enabled);
        }
        fillChecked(typeList(), names, checks, index);
    } else if (CCheckComboBox* list = typeList()) {
        list->setCurSel(index);
    }
    current = types.isValid(index) ? index : -1;
    // Null when no type is current, which the lines below test before they read from it.
    const SectionType* type = types.at(current);
    for (int id : {int(kDelete), int(kEnabled)}) EnDisCtrl(this, id, type != nullptr);
    const bool enabled = type && type->enabled;
    for (int id : {int(kPictureLabel), int(kPictures), int(kGroupLabel), int(kGroups), int(kTableLabel), int(kTables)})
        EnDisCtrl(this, id, enabled);
    grid.setEnabled(enabled);
    setChecked(this, kEnabled, enabled);
    if (auto* pictures = itemAs<ui::ComboBox>(kPictures))
        pictures->setCurSel(type ? exactEntry(pictures, type->image) : -1);
    // A type whose group id is not in the list shows no group.
    int group = -1;
    for (int i = 0; type && i < groupIds.length(); ++i)
        if (groupIds[i] == type->groupId) group = i;
    if (auto* groups = itemAs<ui::ComboBox>(kGroups)) groups->setCurSel(group);
    if (auto* tables = itemAs<ui::ComboBox>(kTables)) tables->setCurSel(type ? exactEntry(tables, type->tableName) : -1);
    showNames(type ? type->langs : Kry_StringArray());
}

// As with groups, `index` must be the type the controls show.
void SectionTypesPage::storeType(int index) {
    if (!data || !data->types.isValid(index)) return;
    SectionType& type = data->types[index];
    type.enabled = checked(this, kEnabled);
    // A picture or table the lists do not offer stays as it was.
    Kry_String text;
    if (selectedText(itemAs<ui::ComboBox>(kPictures), text)) type.image = text;
    const auto* groups = itemAs<ui::ComboBox>(kGroups);
    const int group = groups ? groups->curSel() : -1;
    // Unlike the picture and the table, an empty selection is stored here: the type then gets -1.
    // With the ids 4, 7 and 9 and entry 1 selected, it gets 7.
    type.groupId = groupIds.isValid(group) ? groupIds[group] : -1;
    if (selectedText(itemAs<ui::ComboBox>(kTables), text)) type.tableName = text;
    type.langs = namesFromGrid();
}

void SectionTypesPage::onCommand(int id, int code, ui::Window* source) {
    if (id == kTypes && code == ui::notify::comboSelChange)
        onSelChange();
    else if (id == kTypes && code == CCheckComboBox::checkChanged)
        onCheckChanged();
    else if (id == kNew && code == ui::notify::buttonClicked)
        onNewType();
    else if (id == kDelete && code == ui::notify::buttonClicked)
        onDeleteType();
    else if (id == kEnabled && code == ui::notify::buttonClicked)
        onEnabled();
    else
        SectionLibPage::onCommand(id, code, source);
}

void SectionTypesPage::onSelChange() {
    // Stores the type being left before `current` moves to the list's new selection.
    storeType(current);
    CCheckComboBox* list = typeList();
    showType(list ? list->curSel() : -1, true);
}

void SectionTypesPage::onNewType() {
    storeType(current);
    // The array is given this pointer, and nothing here deletes it.
    auto* type = new SectionType;
    type->langs = Kry_StringArray{"Nieuw type", "New type", "Nouveau type", "New type"};
    data->types.append(type);
    showType(data->types.length() - 1, true);
}

void SectionTypesPage::onDeleteType() {
    // After the removal the next type is shown, or the previous one when the last was deleted, or
    // none.
    if (current < 0) return;
    data->types.removeAt(current);
    showType(current < data->types.length() ? current : current - 1, true);
}

void SectionTypesPage::onEnabled() {
    // The stored switch decides which controls showType unlocks, so the box goes into the data
    // first.
    storeType(current);
    showType(current, true);
}

void SectionTypesPage::onCheckChanged() {
    CCheckComboBox* list = typeList();
    if (!list) return;
    // The enabled box is stored first, so that the checks in the list have the last word, for the
    // current type too.
    storeType(current);
    for (int i = 0; i < data->types.length() && i < list->count(); ++i) data->types[i].enabled = list->GetCheck(i);
    showType(current, false);
}

// ============================================================================
// 5. Tables page
// ============================================================================

bool SectionTablesPage::onInitDialog() {
    static constexpr std::pair<int, int> texts[] = {
        {kNew, 779}, {kDelete, 780}, {kEditHeaders, 781}, {kRename, 782}, {kShapeBox, 783}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    // Entry i of the button table is drawn by pictureButtons[i], so a button added to the table
    // needs its place in that array.
    for (size_t i = 0; i < kPictureButtons.size(); ++i) {
        const PictureButton& b = kPictureButtons[i];
        setIconButton(this, &pictureButtons[i], b.id, b.icon, dialString(b.tip));
    }
    grid.createFromPlaceholder(this, kGrid, true);
    grid.applyLook(0);
    grid.setColCount(1, false);
    grid.setRowCount(4);
    grid.ssSetBool(kTableGridOption, true);
    grid.setContextMenu({2, 3, 1, 4, 5, 1, 6, 7, 1, 8, 9});
    layout.init(this);
    static constexpr std::array<int, 3> anchors[] = {
        {kTables, 6, 3},    {kShapes, 6, 3},   {kShapeBox, 6, 3},   {kNew, 5, 3},        {kDelete, 5, 3},
        {kEditHeaders, 5, 3}, {kRename, 3, 3},  {kCopy, 3, 3},       {kPaste, 3, 3},      {kInsertRow, 3, 3},
        {kDeleteRow, 3, 3}, {kRowUp, 3, 3},    {kRowDown, 3, 3},    {kFind, 3, 3},       {kGrid, 6, 6}};
    for (const auto& a : anchors) layout.setAnchors(a[0], a[1], a[2]);
    // Comes before showTable, which selects the table's shape in this list.
    fillShapes();

    // The preselected profile: its table, then its row.
    int first = 0;
    // For "HEA-100x100" the text before the first dash, "HEA", selects the table without regard to
    // case. Without such a table, or without a dash after the first character, the first table is
    // shown.
    const int dash = sysName.find('-');
    if (dash > 0) {
        const int named = indexOfTable(sysName.left(dash), -1);
        if (named >= 0) first = named;
    }
    showTable(data && data->tableNames.length() > 0 ? first : -1, true);
    // The row is found by the whole name, made of table, dash and system name and compared
    // exactly. Grid rows count from 1, so row r of the table is grid row r + 1.
    if (current >= 0 && !sysName.isEmpty())
        for (int r = 0; r < table.rows.length(); ++r)
            if (table.rows[r].length() > 0 && data->tableNames[current] + "-" + table.rows[r][0] == sysName) {
                grid.selectRow(r + 1);
                grid.showCell(1, r + 1);
                break;
            }
    return false;
}

void SectionTablesPage::fillShapes() {
    Kry_StringArray shapes;
    // The built-in shapes come first, numbered from 1, and the user's sections follow.
    for (int n = 1; n <= kBuiltInShapeCount; ++n) shapes.append(shapeListText(Kry_String(n)));
    if (data) shapes.append(data->userSectionNames);
    FillCombo(itemAs<ui::ComboBox>(kShapes), shapes);
}

// `except` leaves one index out of the search, as a rename needs for the table itself; -1 leaves
// out none.
int SectionTablesPage::indexOfTable(const Kry_String& name, int except) const {
    // Table names are file names, which the file system compares without
    // case.
    for (int i = 0; data && i < data->tableNames.length(); ++i)
        if (i != except && data->tableNames[i].equal(name, false)) return i;
    return -1;
}

bool SectionTablesPage::tableFile(const Kry_String& name, Kry_String& path) {
    return profTablePath(name + ".pr", path);
}

void SectionTablesPage::enableControls() {
    // New and the table list are not locked, so that a library without tables can get its first
    // one.
    const bool any = current >= 0;
    for (int id : {int(kDelete), int(kEditHeaders), int(kRename), int(kShapes)}) EnDisCtrl(this, id, any);
    for (const PictureButton& b : kPictureButtons) EnDisCtrl(this, b.id, any);
    grid.setEnabled(any);
}

// Makes a table current. With `load` it is read from its file into the grid; without it the table
// and the grid stay as they are, which onNewTable needs for a table that has no file yet. Nothing
// is asked about unsaved edits here, so that is up to the callers.
void SectionTablesPage::showTable(int index, bool load) {
    if (!data) return;
    FillCombo(itemAs<ui::ComboBox>(kTables), data->tableNames);
    current = data->tableNames.isValid(index) ? index : -1;
    // Selected again because the list has just been refilled.
    if (auto* list = itemAs<ui::ComboBox>(kTables)) list->setCurSel(current);
    if (load) {
        // A fresh object, so that nothing of the previous table remains when the next one is read.
        table = Kry_ProfValuesTable();
        if (current >= 0) {
            table.name = data->tableNames[current];
            table.readFromFile(data->tableNames[current] + ".pr");
        }
        // A table without rows still shows its columns, so that saving it
        // keeps its column line.
        if (!table.setToTabix(grid) && !table.columns.isEmpty()) {
            grid.setColCount(table.columns.length(), false);
            grid.setColumnHeaders(table.columns);
            // Filling the grid is no edit by the user, so the change flag is cleared.
            grid.ssSetBool(kChangedOption, false);
        }
        if (auto* shapes = itemAs<ui::ComboBox>(kShapes)) shapes->setCurSel(exactEntry(shapes, shapeListText(table.headerText)));
    }
    enableControls();
}

// Overwrites a table with what the controls show. Callers pass a copy of the loaded table, and
// without a selected shape the copy keeps its headerText.
void SectionTablesPage::storeGridInto(Kry_ProfValuesTable& into) {
    if (!into.getFromTabix(grid)) {
        // Columns without rows: the titles are the grid's header.
        grid.getColumnHeaders(into.columns);
        into.rows.removeAll();
    }
    Kry_String shape;
    if (selectedText(itemAs<ui::ComboBox>(kShapes), shape)) into.headerText = shapeFromListText(shape);
}

bool SectionTablesPage::saveTable(int index) {
    // The contents come from the grid, so `index` must be the table shown there.
    if (!data || !data->tableNames.isValid(index)) return false;
    // The work is done on a copy: when the path or the write fails, the table in memory and the
    // change flag stay as they were, and the user can try again.
    Kry_ProfValuesTable saved = table;
    storeGridInto(saved);
    saved.name = data->tableNames[index];
    Kry_String path;
    if (!tableFile(saved.name, path) || !saved.writeToFile(saved.name + ".pr")) {
        ask(this, dialString(1459) + "\n" + path, 1488, ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
        return false;
    }
    table = saved;
    grid.ssSetBool(kChangedOption, false);
    return true;
}

bool SectionTablesPage::leaveModifiedTable() {
    // True means that the caller may leave the table. An unchanged table gives true at once; No
    // gives true and saves nothing; Cancel and a failed save give false.
    if (current < 0 || !grid.ssGetBool(kChangedOption)) return true;
    const Kry_String text = dialString(785) + " <" + data->tableNames[current] + "> " + dialString(786);
    const int answer = ask(this, text, 784, ui::MessageBoxButtons::yesNoCancel, ui::MessageBoxIcon::question);
    if (answer == ui::id::cancel) return false;
    if (answer == ui::id::yes) return saveTable(current);
    return true;
}

void SectionTablesPage::applyShape(bool withQuestion) {
    Kry_String listText;
    if (!selectedText(itemAs<ui::ComboBox>(kShapes), listText)) return;
    const Kry_String shape = shapeFromListText(listText);
    const int builtIn = builtInShape(shape);
    // Titles come with a built-in shape or a .dwg section, in any letter case; for anything else
    // the grid is left as it is.
    if (builtIn == 0 && !shape.endsWith(".dwg", false)) return;
    Kry_StringArray titles = standardColumns();
    titles.append(shapeDimensionColumns(builtIn));
    // Widened before the headers are read, so that `all` has an entry for each title written into
    // it below.
    if (grid.colCount() < titles.length()) grid.setColCount(titles.length(), false);
    Kry_StringArray all;
    grid.getColumnHeaders(all);
    // With 8 titles and 10 columns, columns 1 to 8 are renamed, while 9 and 10 keep their titles.
    for (int c = 0; c < titles.length(); ++c) all[c] = titles[c];
    grid.setColumnHeaders(all);
    // Grid column 2 is field 1 of a row, the active flag.
    grid.setCheckBoxColumn(2, false, false);
    // Surplus columns hold data, so they are cut only after a yes. For a user's section they stay
    // without a question.
    if (builtIn > 0 && withQuestion && grid.colCount() > titles.length()) {
        const Kry_String text = dialString(793) + " " + listText + " " + dialString(794) + "\n" + dialString(795);
        if (ask(this, text, 792, ui::MessageBoxButtons::yesNo, ui::MessageBoxIcon::question) == ui::id::yes)
            grid.setColCount(titles.length(), false);
    }
}

void SectionTablesPage::onCommand(int id, int code, ui::Window* source) {
    if (code == ui::notify::comboSelChange && id == kTables) return onSelChange();
    if (code == ui::notify::comboSelChange && id == kShapes) return onShapeChosen();
    if (code != ui::notify::buttonClicked) return SectionLibPage::onCommand(id, code, source);
    switch (id) {
    case kNew: return onNewTable();
    case kDelete: return onDeleteTable();
    case kRename: return onRenameTable();
    case kEditHeaders: return onEditHeaders();
    case kCopy: grid.ssClipboardCopy(); return;
    case kPaste:
        // A paste that fails does not mark the table as changed.
        if (grid.ssClipboardPaste()) grid.markChanged();
        return;
    case kInsertRow: grid.insertRowBelowCurrent(true); return;
    case kDeleteRow: grid.deleteCurrentRow(); return;
    case kRowUp: grid.moveCurrentRowUp(); return;
    case kRowDown: grid.moveCurrentRowDown(); return;
    case kFind: grid.showFindDialog(false); return;
    default: return SectionLibPage::onCommand(id, code, source);
    }
}

void SectionTablesPage::onSelChange() {
    auto* list = itemAs<ui::ComboBox>(kTables);
    const int chosen = list ? list->curSel() : -1;
    // Choosing the current table again must not reload it, as that would drop unsaved edits.
    if (chosen == current) return;
    if (!leaveModifiedTable()) {
        // The list has already moved to the new choice, so a refusal puts it back on the table
        // still shown.
        if (list) list->setCurSel(current);
        return;
    }
    showTable(chosen, true);
}

void SectionTablesPage::onNewTable() {
    if (!leaveModifiedTable()) return;
    Kry_ProfValuesTable made;
    // The name must be free in the list, because the table's file is named after it.
    made.name = findNonExistingString(data->tableNames, dialString(779));
    made.columns = standardColumns();
    made.columns.append(append(dialString(86), 1));
    made.columns.append(append(dialString(86), 2));
    // One row of the standard columns' width: empty name, active, an empty
    // display name per language, and two zero values.
    auto* first = new Kry_StringArray{"", "1"};
    // The first two and the last two fields are set separately, so the row gets exactly as many
    // fields as there are columns: with 8 columns, 2 + 4 + 2.
    for (int c = 2; c < made.columns.length() - 2; ++c) first->append(Kry_String());
    first->append(Kry_String("0"));
    first->append(Kry_String("0"));
    made.rows.append(first);
    data->tableNames.append(made.name);
    table = made;
    // Without loading, since the file does not exist yet; the grid is filled from `table` in the
    // next step.
    showTable(data->tableNames.length() - 1, false);
    table.setToTabix(grid);
    // The new table has no shape until the user picks one.
    if (auto* shapes = itemAs<ui::ComboBox>(kShapes)) shapes->setCurSel(-1);
    // Marked after the grid is filled. The table exists only in memory, and this flag is what
    // makes leaveModifiedTable offer to save it.
    grid.markChanged();
}

void SectionTablesPage::onDeleteTable() {
    if (current < 0) return;
    const Kry_String name = data->tableNames[current];
    const Kry_String text = dialString(788) + " <" + name + "> " + dialString(789);
    if (ask(this, text, 787, ui::MessageBoxButtons::yesNo, ui::MessageBoxIcon::warning) != ui::id::yes) return;
    data->tableNames.removeAt(current);
    Kry_String path;
    // A new table that was never saved has no file to delete.
    if (tableFile(name, path) && files::isFile(path.str())) deleteFile(path);
    // The edits went with the table, so no later question should offer to save them.
    grid.ssSetBool(kChangedOption, false);
    // When no table is left, index 0 is invalid and showTable makes it -1.
    showTable(0, true);
}

void SectionTablesPage::onRenameTable() {
    if (current < 0) return;
    const Kry_String oldName = data->tableNames[current];
    DlgInputText input;
    input.title = dialString(790);
    input.labelText = dialString(791);
    input.editText = oldName;
    input.okText = dialString(1);
    input.cancelText = dialString(2);
    input.doModal(this);
    const Kry_String newName = input.editText;
    // Names that differ only in case count as the same. Both paths could then mean one file, and
    // deleting the old one after the write would remove the table just saved.
    if (!input.accepted || newName.equal(oldName, false)) return;
    Kry_String oldPath, newPath;
    if (warnInvalidFileName(newName, this) || !tableFile(oldName, oldPath) || !tableFile(newName, newPath)) return;
    // Another table of that name is replaced only when the user says so.
    const int other = indexOfTable(newName, current);
    // Both are checked, because a listed table may not have been saved yet and a file may exist
    // without being in the list.
    if (other >= 0 || files::exists(newPath.str())) {
        const Kry_String text = dialString(1460) + " <" + newName + "> " + dialString(1461);
        if (ask(this, text, 790, ui::MessageBoxButtons::yesNo, ui::MessageBoxIcon::warning) != ui::id::yes) return;
    }
    // The new file first: the old one goes only once the table is safe.
    Kry_ProfValuesTable renamed = table;
    // Unsaved edits in the grid go into the renamed file as well.
    storeGridInto(renamed);
    renamed.name = newName;
    if (!renamed.writeToFile(newName + ".pr")) {
        ask(this, dialString(1459) + "\n" + newPath, 1488, ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
        return;
    }
    if (files::isFile(oldPath.str())) deleteFile(oldPath);
    data->tableNames[current] = newName;
    if (other >= 0) {
        data->tableNames.removeAt(other);
        // Removing an earlier entry moves the renamed table down by one. With tables A, B and C,
        // renaming C to A removes index 0, and `current` goes from 2 to 1.
        if (other < current) --current;
    }
    // Types refer to their table by name, so the new name is carried over to them.
    for (int t = 0; t < data->types.length(); ++t)
        if (data->types[t].tableName.equal(oldName, false)) data->types[t].tableName = newName;
    // Reads the table back from the new file, so that the grid and the lists show what was saved.
    showTable(current, true);
}

void SectionTablesPage::onEditHeaders() {
    if (!editGridHeaders(&grid)) return;
    Kry_StringArray rowTitles;
    rowTitles.setLogicalLength(grid.rowCount());
    // The row headers repeat the table's name, one per grid row.
    for (int r = 0; r < rowTitles.length(); ++r) rowTitles[r] = table.name;
    grid.setRowHeaders(rowTitles);
    // Runs after the user's edit, so the shape's own titles return in the columns it defines and
    // changed titles last only in the columns beyond them. No question about surplus columns is
    // asked here.
    applyShape(false);
    grid.fitAll();
}

void SectionTablesPage::onShapeChosen() {
    applyShape(true);
    // Marked whatever the answer about surplus columns was, because the chosen shape is itself
    // saved with the table.
    grid.markChanged();
}

// ============================================================================
// 6. The launcher
// ============================================================================

bool StartDlgEditLibSections(DlgEditLibData& data, const Kry_String& sysName) {
    // Declared before the dialog, so it is released only after the dialog is destroyed. The dialog
    // works on a copy of the data, and Cancel leaves the caller's groups, types and table names as
    // they were. Table files are another matter: saving, renaming and deleting act on the disk at
    // once, and Cancel does not undo them.
    ModuleResourceScope scope;
    DlgEditSectionLib dialog(tabix::modalOwner());
    dialog.data = data;
    dialog.sysName = sysName;
    if (dialog.doModal(tabix::modalOwner()) != ui::id::ok) return false;
    data = dialog.data;
    return true;
}
