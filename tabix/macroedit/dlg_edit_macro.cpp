/*
 * Runs the macro editor window: it creates the tab pages, keeps the module combo in step with the
 * core library, and hides itself while a command works in the drawing. All pages share the
 * editor's `data` by pointer, so a change follows one path: pending page edits are committed, a
 * core function is called on `data`, then the combo and the pages are refilled from it. Work in
 * the drawing may end with the editor destroyed, so handlers keep a window handle in a local and
 * test it before touching a member again. Closing goes through closeEditor, and onDestroy commits
 * the pages a last time before giving them up.
 */
#include "tabix/macroedit/dlg_edit_macro.h"

#include <new>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_editor.h"
#include "keldra/macro/macro_settings.h"
#include "keldra/macro/macro_ops.h"
#include "platform/cad/command_line.h"
#include "tabix/frame/launchers.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/grid/dlg_input_text.h"
#include "tabix/macroedit/dlg_edit_macro_commands_page.h"
#include "tabix/macroedit/dlg_edit_macro_constraints_page.h"
#include "tabix/macroedit/dlg_edit_macro_geometry_page.h"
#include "tabix/macroedit/dlg_edit_macro_page.h"
#include "tabix/macroedit/dlg_edit_macro_variables_page.h"
#include "tabix/macroedit/dlg_macro_settings.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace {

// Icon buttons: control, icon resource, tooltip text number.
struct IconButton {
    int id;
    int icon;
    int tooltip;
};
// The order must match the `buttons` array in onInitDialog, which pairs the two by index.
constexpr IconButton kIconButtons[] = {
    {DlgEditMacro::kSelect, 217, 865},
    {DlgEditMacro::kAddModule, 212, 866},
    {DlgEditMacro::kRemoveModule, 206, 867},
    {DlgEditMacro::kZoom, 234, 868},
};
// Tab captions, by tab.
constexpr int kTabTexts[DlgEditMacro::kTabCount] = {873, 874, 875, 876};

}  // namespace

// ============================================================================
// Pages: the one place that knows the page classes
// ============================================================================

std::unique_ptr<DlgEditMacroPage> DlgEditMacro::makePage(int tab) {
    // The nothrow form turns a failed allocation into a null pointer, which buildPages treats like
    // a tab without a page.
    switch (tab) {
    case kConstraintsTab: return std::unique_ptr<DlgEditMacroPage>(new (std::nothrow) DlgEditMacroConstraintsPage());
    case kGeometryTab: return std::unique_ptr<DlgEditMacroPage>(new (std::nothrow) DlgEditMacroGeometryPage());
    case kVariablesTab: return std::unique_ptr<DlgEditMacroPage>(new (std::nothrow) DlgEditMacroVariablesPage());
    case kCommandsTab: return std::unique_ptr<DlgEditMacroPage>(new (std::nothrow) DlgEditMacroCommandsPage());
    default: return nullptr;
    }
}

// ============================================================================
// Construction
// ============================================================================

DlgEditMacro::DlgEditMacro(ui::Window* parent) : CAcUiTabMainDialog(kTemplate, parent) {}

DlgEditMacro::~DlgEditMacro() {
    // A frame deleted while its window lives is destroyed here, while it is
    // still a DlgEditMacro, so that its pages commit.
    destroy();
}

DlgEditMacroConstraintsPage* DlgEditMacro::constraintsPage() const {
    // Null when the page is missing, since dynamic_cast passes a null pointer through.
    return dynamic_cast<DlgEditMacroConstraintsPage*>(page(kConstraintsTab));
}

DlgEditMacroPage* DlgEditMacro::page(int tab) const {
    // The range check lets callers pass activeTab while it is still -1, or the -1 from tabAt, and
    // get null.
    return tab >= 0 && tab < kTabCount ? pages_[size_t(tab)].get() : nullptr;
}

int DlgEditMacro::tabPosition(int tab) const { return tab >= 0 && tab < kTabCount ? positions_[size_t(tab)] : -1; }

int DlgEditMacro::tabAt(int position) const {
    // Tabs without an item hold -1 in positions_, so a negative position must be refused;
    // otherwise tabAt(-1) would return the first such tab.
    for (int t = 0; t < kTabCount; ++t)
        if (position >= 0 && positions_[size_t(t)] == position) return t;
    return -1;
}

// ============================================================================
// Initialisation
// ============================================================================

bool DlgEditMacro::onInitDialog() {
    // Both pointers are fetched first because fillModules, buildPages and layoutPages do nothing
    // while they are null.
    modules_ = itemAs<ui::ComboBox>(kModules);
    tabs_ = itemAs<ui::TabControl>(kTabs);

    CButtonST* const buttons[] = {&selectButton, &addModuleButton, &removeModuleButton, &zoomButton};
    for (size_t i = 0; i < 4; ++i) setIconButton(this, buttons[i], kIconButtons[i].id, kIconButtons[i].icon,
                                                 dialString(kIconButtons[i].tooltip));
    // The caption names the macro, so that two editors' pictures differ.
    Kry_String caption = dialString(869);
    if (!data.macroName.isEmpty()) caption += " - " + data.macroName;
    setText(caption.str());
    setItemText(ui::id::ok, dialString(285).str());
    setItemText(kSelect, dialString(870).str());
    setItemText(kRenameModule, dialString(871).str());
    setItemText(kSettings, dialString(872).str());

    getDlgSize(this, minWidth, minHeight, true);
    resizer_.init(this);
    resizer_.add(kTabs, CResizer::stretchBoth());
    resizer_.add(kModules, CResizer::stretchWidth());
    resizer_.add(kSelect, CResizer::fixed());
    for (int id : {kAddModule, kRenameModule, kRemoveModule}) resizer_.add(id, CResizer::moveRight());
    for (int id : {kSettings, kZoom}) resizer_.add(id, CResizer::moveDown());
    resizer_.add(ui::id::ok, CResizer::moveRightDown());

    // The combo is filled, and its entry for data.moduleName selected, before the pages are
    // created.
    fillModules(true);
    buildPages();

    selectTab(kConstraintsTab);
    // Done after selectTab, so that the page is already visible when the focus moves into it.
    if (ui::Window* name = page(kConstraintsTab) ? page(kConstraintsTab)->item(1000) : nullptr) {
        if (auto* dialog = dynamic_cast<ui::Dialog*>(page(kConstraintsTab))) dialog->gotoItem(name);
    }
    // Uses the key under which onDestroy writes the size, and runs once the controls are
    // registered with the resizer. The pages are not registered there, so layoutPages has to
    // follow.
    ChangeDlgSize(this, "DLG_EDIT_MACRO", false);
    layoutPages();
    // False when the focus already lies inside the editor, for example after gotoItem above; true
    // when it is elsewhere or nowhere.
    return !(ui::desktop().focus() && ui::desktop().focus()->isSelfOrDescendantOf(this));
}

void DlgEditMacro::buildPages() {
    if (!tabs_) return;
    // Counts tab items, not tabs, and advances only when a page was created. If the page of tab 1
    // fails, tab 2 gets position 1 and tab 3 position 2, so tabAt(1) then gives 2.
    int position = 0;
    for (int t = 0; t < kTabCount; ++t) {
        std::unique_ptr<DlgEditMacroPage> made = makePage(t);
        if (!made) continue;
        // Set before createPage, so that the page has its data while its window is being made.
        made->data = &data;
        tabs_->insertItem(position, dialString(kTabTexts[t]).str());
        if (!made->createPage(tabs_)) {
            // Takes back the item just inserted; `position` stays as it is and the next page
            // reuses it.
            tabs_->deleteItem(position);
            ui::desktop().deleteLater(std::move(made));
            continue;
        }
        made->setVisible(false);
        positions_[size_t(t)] = position++;
        pages_[size_t(t)] = std::move(made);
    }
    layoutPages();
}

void DlgEditMacro::layoutPages() {
    if (!tabs_) return;
    // Left of the first tab's rectangle; 2 pixels below its bottom; the
    // width and height of the tab control less that corner and 3 and 2.
    const ui::Rect client = tabs_->clientRect();
    // Without any tab item there is no item rectangle to measure, so the corner comes from
    // adjustRect on an empty rectangle.
    const ui::Rect first = tabs_->count() > 0 ? tabs_->itemRect(0)
                                              : tabs_->adjustRect(ui::TabControl::Adjust::toDisplay, ui::Rect{});
    const int x = first.left;
    const int y = first.bottom + 2;
    // With a client area of 400 by 300 and a first tab with left 2 and bottom 22, x is 2 and y is
    // 24, and the page becomes 395 wide and 274 high.
    const ui::Rect place = ui::Rect::fromSize(x, y, client.width() - x - 3, client.height() - y - 2);
    for (const auto& p : pages_)
        if (p && p->isLive()) p->placePage(place);
}

void DlgEditMacro::onSize(ui::Size size) {
    CAcUiTabMainDialog::onSize(size);
    // The resizer goes first because layoutPages measures the tab control, which must have its new
    // size by then.
    resizer_.resize();
    layoutPages();
}

void DlgEditMacro::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = {minWidth, minHeight}; }

// ============================================================================
// Tabs
// ============================================================================

void DlgEditMacro::selectTab(int tab) {
    // A tab without an item has position -1: the control keeps its selection, yet activateTab
    // still hides the pages and records the tab.
    const int position = tabPosition(tab);
    if (tabs_ && position >= 0) tabs_->setCurSel(position);
    activateTab(tab);
}

void DlgEditMacro::onTabChanged() { activateTab(tabs_ ? tabAt(tabs_->curSel()) : -1); }

void DlgEditMacro::unhighlightActive() {
    if (DlgEditMacroPage* active = page(activeTab)) active->unhighlight();
}

void DlgEditMacro::activateTab(int tab) {
    for (const auto& p : pages_)
        if (p) p->setVisible(false);
    // Must run before activeTab changes, because it finds the page to clean up through the old
    // value.
    unhighlightActive();
    activeTab = tab;
    DlgEditMacroPage* shown = page(tab);
    // With no page for `tab`, as for -1, the pages simply stay hidden.
    if (!shown) return;
    shown->activate();
    shown->setVisible(true);
    shown->bringToTop();
}

void DlgEditMacro::commitPages() {
    for (const auto& p : pages_)
        if (p) p->commit();
}

void DlgEditMacro::refreshPages(bool reset) {
    // The commands page is left out; it is not redrawn from `data` here.
    for (int t : {kConstraintsTab, kGeometryTab, kVariablesTab})
        if (DlgEditMacroPage* p = page(t)) p->refresh(reset);
}

// ============================================================================
// Modules
// ============================================================================

void DlgEditMacro::fillModules(bool fromCore) {
    if (!modules_) return;
    // With `fromCore` the names are read anew by MacroGetModules; otherwise the list already held
    // in `data` is shown.
    Kry_StringArray names = data.moduleNames;
    if (fromCore) MacroGetModules(&data, names);
    modules_->resetContent();
    for (const Kry_String& n : names) modules_->addString(n.str());
    // resetContent dropped the selection, so it is restored by name rather than by position.
    selectModule(data.moduleName);
}

void DlgEditMacro::selectModule(const Kry_String& name) {
    if (!modules_) return;
    // Cleared first, so that a name missing from the combo leaves nothing selected. The comparison
    // is exact, and the first match wins.
    modules_->setCurSel(-1);
    for (int i = 0; i < modules_->count(); ++i)
        if (modules_->itemText(i) == name.str()) {
            modules_->setCurSel(i);
            return;
        }
}

void DlgEditMacro::setCurrentModuleFromCombo() {
    if (!modules_) return;
    const int selected = modules_->curSel();
    // Without a selection the name becomes empty, and SetCurrentModule is still called with it.
    data.moduleName = selected >= 0 ? Kry_String(modules_->itemText(selected)) : Kry_String();
    SetCurrentModule(&data, data.moduleName);
    refreshPages(false);
}

void DlgEditMacro::onModuleChanged() {
    // Both steps run while data.moduleName still names the module being left; the combo already
    // shows the new one.
    unhighlightActive();
    commitPages();
    setCurrentModuleFromCombo();
}

bool DlgEditMacro::beginDrawingWork() { return BeginEditorCommand(); }

bool DlgEditMacro::endDrawingWork() {
    // Tested before and after CompleteEditorCommand, since the window may vanish during the work
    // or during that call; a false answer tells the caller to return at once.
    if (!isLive()) return false;
    CompleteEditorCommand();
    return isLive();
}

void DlgEditMacro::onSelect() {
    // Pending edits belong to the macro shown now.
    commitPages();
    // A local copy, because after SelectOtherMacro the editor itself may be gone and its members
    // unreadable.
    const ui::WindowHandle self = handle();
    beginDrawingWork();
    const bool chosen = SelectOtherMacro(&data);
    // isWindow comes first, and the short circuit keeps endDrawingWork from being called on a
    // destroyed editor. It also comes before the test of `chosen`, so that the editor returns when
    // the selection was abandoned.
    if (!self.isWindow() || !endDrawingWork()) return;
    if (!chosen) return;
    fillModules(true);
    setCurrentModuleFromCombo();
}

void DlgEditMacro::onRename() {
    DlgInputText prompt;
    prompt.title = dialString(877);
    prompt.labelText = dialString(878);
    prompt.editText = data.moduleName;
    prompt.okText = dialString(1);
    prompt.cancelText = dialString(2);
    const ui::WindowHandle self = handle();
    prompt.doModal(this);
    // The editor can be closed while the prompt is open, so the handle is asked before anything
    // else; `prompt` is a local and stays readable.
    if (!self.isWindow() || !prompt.accepted) return;
    commitPages();
    // A refused rename leaves the combo and the current module as they were; the pending edits are
    // committed by then.
    if (!RenameModule(&data, prompt.editText)) return;
    // The core library may order the names anew: the entry with the new name
    // is selected, not the old position.
    fillModules(true);
    selectModule(data.moduleName);
    setCurrentModuleFromCombo();
}

void DlgEditMacro::onRemove() {
    if (!modules_) return;
    const int p = modules_->curSel();
    const Kry_String name = p >= 0 ? Kry_String(modules_->itemText(p)) : Kry_String();
    // Pending edits are written while the module still exists.
    commitPages();
    RemoveModule(&data, name);
    fillModules(true);
    const int count = modules_->count();
    // Keeps the same position, or steps back one when the last entry went. Of three modules with p
    // = 2, two remain and entry 1 is selected; with p = 0 and none left the result is -1, no
    // selection.
    modules_->setCurSel(count <= p ? p - 1 : p);
    setCurrentModuleFromCombo();
}

void DlgEditMacro::runCommand(int code) {
    // Pending edits go first, while the lists still describe what the page shows.
    commitPages();
    const ui::WindowHandle self = handle();
    beginDrawingWork();
    const bool ran = StartMacroCommand(&data, code);
    if (!self.isWindow() || !endDrawingWork()) return;
    if (!ran) return;
    // After codes 0 to 10 the constraints page comes to the front, and the combo is refilled from
    // the names in `data` without asking the core library.
    if (code >= 0 && code <= 10) {
        selectTab(kConstraintsTab);
        fillModules(false);
        refreshPages(false);
    } else if (code == kAddModuleCommand) {
        // The new module is the current one; the list is ordered by name, so
        // its entry is found by name rather than taken as the last one.
        fillModules(true);
        // Fallback for when no entry equals data.moduleName: the last one is taken, so that
        // setCurrentModuleFromCombo does not set an empty name.
        if (modules_ && modules_->curSel() < 0 && modules_->count() > 0) modules_->setCurSel(modules_->count() - 1);
        setCurrentModuleFromCombo();
    }
}

void DlgEditMacro::onZoom() {
    // Ignores a second click that arrives while a zoom is still running.
    if (zoomBusy != 0) return;
    zoomBusy = 1;
    const ui::WindowHandle self = handle();
    beginDrawingWork();
    ZoomCommand();
    // zoomBusy is not reset on this path, because the editor, and the member with it, may no
    // longer exist.
    if (!self.isWindow() || !endDrawingWork()) return;
    zoomBusy = 0;
}

void DlgEditMacro::onSettings() {
    DlgMacroSettings dialog(this);
    // The dialog works on its own copy of the settings; they are written back only after OK, so
    // any other way out changes nothing.
    GetMacroSettings(data.macroId, dialog.settings);
    if (dialog.doModal(this) == ui::id::ok) SetMacroSettings(data.macroId, dialog.settings);
}

void DlgEditMacro::onCommand(int id, int code, ui::Window* source) {
    // Tab and combo notifications are tested before the buttonClicked check, which would otherwise
    // pass them to the base class.
    if (id == kTabs && code == ui::notify::tabSelChange) {
        onTabChanged();
    } else if (id == kModules && code == ui::notify::comboSelChange) {
        onModuleChanged();
    } else if (code != ui::notify::buttonClicked) {
        CAcUiTabMainDialog::onCommand(id, code, source);
    } else if (id == kSelect) {
        onSelect();
    } else if (id == kAddModule) {
        runCommand(kAddModuleCommand);
    } else if (id == kRenameModule) {
        onRename();
    } else if (id == kRemoveModule) {
        onRemove();
    } else if (id == kZoom) {
        onZoom();
    } else if (id == kSettings) {
        onSettings();
    } else {
        CAcUiTabMainDialog::onCommand(id, code, source);
    }
}

// ============================================================================
// Closing and destruction
// ============================================================================

void DlgEditMacro::closeEditor(int result) {
    // Stops a second close request that arrives while the first is still being carried out.
    if (closing_) return;
    closing_ = true;
    if (modeless) {
        // The slot destroys the window and frees the editor: nothing of it
        // may be touched afterwards.
        EndDlgEditConstraints();
        return;
    }
    endDialog(result);
    // A modal editor object is still there after endDialog, so the guard is released; the modeless
    // branch must not do this.
    closing_ = false;
}

void DlgEditMacro::onDestroy() {
    // The commits and the saving of the size happen once, even if onDestroy runs again. They must
    // precede the release of the pages below, since they work through page().
    if (!destroyed_) {
        destroyed_ = true;
        if (DlgEditMacroPage* constraints = page(kConstraintsTab)) constraints->commit();
        unhighlightActive();
        commitPages();
        WriteDlgSize(this, "DLG_EDIT_MACRO");
    }
    // A page may be running one of its handlers right now (Escape): the
    // desktop frees it once that has returned.
    for (auto& p : pages_)
        if (p) ui::desktop().deleteLater(std::move(p));
    // Later calls of fillModules, selectModule or layoutPages then return early instead of using
    // controls that are gone.
    modules_ = nullptr;
    tabs_ = nullptr;
    CAcUiTabMainDialog::onDestroy();
}

// ============================================================================
// Pages
// ============================================================================

DlgEditMacro* DlgEditMacroPage::editor() const {
    // The direct parent of a page is the tab control it was created on, so the search climbs until
    // it meets the editor; null when there is none above.
    for (ui::Window* w = parent(); w; w = w->parent())
        if (auto* e = dynamic_cast<DlgEditMacro*>(w)) return e;
    return nullptr;
}

void DlgEditMacroPage::onCancel() {
    // Escape in a page closes the whole editor rather than the page alone, and with the result ok,
    // unlike the editor's own onCancel.
    if (DlgEditMacro* e = editor()) e->closeEditor(ui::id::ok);
}

bool DlgEditMacroPage::preTranslateMessage(const ui::Message& message) {
    // The base class has the first say; only Enter presses it leaves over are looked at below.
    if (CAcUiDialog::preTranslateMessage(message)) return true;
    if (message.code != ui::msg::keyDown || static_cast<ui::Key>(message.wParam) != ui::Key::enter) return false;
    ui::Window* focus = ui::desktop().focus();
    // Swallows Enter when the focus is inside this page, unless the focused control asks for the
    // key through wantEnter.
    return focus && focus->isSelfOrDescendantOf(this) && !(focus->dialogKeys() & ui::wantEnter);
}
