#include "tabix/macrodlg/dlg_macro_dialog.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/live_macros.h"
#include "keldra/macro/macro_ops.h"
#include "platform/cad/command_line.h"
#include "tabix/frame/launchers.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/macrodlg/dlg_macro_pattern_page.h"
#include "tabix/macrodlg/dlg_macro_prof_page.h"
#include "tabix/macrodlg/dlg_open_save_filtered.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace {

// View directions of the four view buttons (the core library's
// Kry_ViewDirection values); 3 is also the view a closing dialog leaves.
constexpr int kCloseViewDirection = 3;

// The change code of a read-only value that a loaded file differs in: the
// core library reports it in the first change list, but it is never set.
constexpr int kReadOnlyChange = -12;

// Icon buttons: control, icon resource, tooltip text number.
struct ToolButton {
    int id;
    int icon;
    int tooltip;
};
constexpr ToolButton kToolButtons[] = {
    {DlgMacro::kSelectOther, 217, 973}, {DlgMacro::kViewIso, 218, 974},  {DlgMacro::kViewFront, 220, 975},
    {DlgMacro::kViewSide, 222, 976},    {DlgMacro::kViewTop, 221, 977},  {DlgMacro::kLoadProps, 232, 978},
    {DlgMacro::kSaveProps, 233, 979},
};
constexpr int kClashIcon = 237;
constexpr int kClashTooltip = 980;

bool isValueTab(int kind) { return kind == 0 || kind == 1 || kind == 3; }

}  // namespace

// ============================================================================
// Construction and the owner's accessors
// ============================================================================

DlgMacro::DlgMacro(ui::Window* parent)
    : CAcUiDialog(kTemplate, parent) {
    // The core library reaches the copy this dialog edits through it (for
    // instance to defer the close while an update runs).
    AttachLiveMacro(macro);
}

DlgMacro::~DlgMacro() {
    // A dialog deleted while its window lives is destroyed here, while it
    // is still a DlgMacro, so that onDestroy stores its size and frees the
    // pages.
    destroy();
    DetachLiveMacro(macro);
}

MacroTabData* DlgMacro::tabEntry(int index) {
    if (index < 0 || index >= macro.tabs.length()) return nullptr;
    return &macro.tabs[index];
}

const CButtonST* DlgMacro::toolButton(int controlId) const {
    switch (controlId) {
    case kSelectOther: return &selectOther_;
    case kViewIso: return &viewIso_;
    case kViewFront: return &viewFront_;
    case kViewSide: return &viewSide_;
    case kViewTop: return &viewTop_;
    case kClash: return &clash_;
    case kLoadProps: return &loadProps_;
    case kSaveProps: return &saveProps_;
    default: return nullptr;
    }
}

DlgMacroPage* DlgMacro::page(int index) const {
    return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)].get() : nullptr;
}

int DlgMacro::pageKind(int index) const {
    return index >= 0 && index < int(pageKinds_.size()) ? pageKinds_[size_t(index)] : -1;
}

Kry_String DlgMacro::sizeKeyFor(const MacroData& data) {
    Kry_String suffix = "EDITVARS_";
    const int macros = data.objectIds.length();
    if (macros == 1) {
        if (data.instanceKeys.length() > 0) suffix += data.instanceKeys[0];
    } else if (data.groupKeys.length() >= 1 && data.groupIndex >= 0 && data.groupIndex < data.groupKeys.length()) {
        suffix += "GROUP_";
        suffix += data.groupKeys[data.groupIndex];
    } else {
        suffix += Kry_String(std::to_string(macros));
        suffix += "_MACROS";
    }
    return Kry_String("DLG_MACRO_") + suffix;
}

Kry_String DlgMacro::sizeKey() const { return sizeKeyFor(macro); }

// ============================================================================
// Initialisation
// ============================================================================

bool DlgMacro::onInitDialog() {
    tabs_ = itemAs<ui::TabControl>(kTabs);
    groupSelector_ = itemAs<ui::ComboBox>(kGroupSelector);
    instanceSelector_ = itemAs<ui::ComboBox>(kInstanceSelector);

    setItemText(ui::id::ok, dialString(285).str());
    CButtonST* const buttons[] = {&selectOther_, &viewIso_, &viewFront_, &viewSide_, &viewTop_, &loadProps_,
                                  &saveProps_};
    for (size_t i = 0; i < std::size(kToolButtons); ++i) {
        const ToolButton& b = kToolButtons[i];
        setIconButton(this, buttons[i], b.id, b.icon, dialString(b.tooltip));
    }
    clash_.CreateImageCheck(this, kClash, kClashIcon);
    clash_.setFlat(false);
    clash_.setFlatFocus(false);
    clash_.setTooltipText(dialString(kClashTooltip));
    setItemText(kGroupBox, dialString(755).str());
    setItemText(kInstanceBox, dialString(981).str());
    setItemText(kReApply, dialString(982).str());

    getDlgSize(this, minWidth, minHeight, true);
    resizer_.init(this);
    resizer_.add(kTabs, CResizer::stretchBoth());
    for (int id : {kSelectOther, kViewIso, kViewFront, kViewSide, kViewTop, kClash, kReApply})
        resizer_.add(id, CResizer::moveDown());
    const CResizer::Rule groupBox{CResizer::near(), CResizer::keepSize(), CResizer::proportional(), CResizer::far()};
    resizer_.add(kGroupBox, groupBox);
    // The combo keeps its inset inside the box, so its right edge scales
    // the same way as the box's.
    resizer_.add(kGroupSelector, groupBox);
    resizer_.add(kInstanceBox, {CResizer::edgeOf(kGroupBox, CResizer::Side::right), CResizer::keepSize(),
                                CResizer::far(), CResizer::far()});
    resizer_.add(kInstanceSelector,
                 {CResizer::proportional(), CResizer::keepSize(), CResizer::far(), CResizer::far()});
    for (int id : {kLoadProps, kSaveProps, int(ui::id::ok)}) resizer_.add(id, CResizer::moveRightDown());

    buildPages();

    const int start = macro.findTab(macro.startTab);
    if (start >= 0 && tabs_ && start < tabs_->count()) {
        tabs_->setCurSel(start);
        showSelectedPage();
        if (macro.openAdvancedAtStart && pageKind(start) == kProfileTab)
            if (DlgMacroPage* prof = page(start)) prof->runAdvanced();
    }

    fillCaptionAndSelectors();
    ChangeDlgSize(this, sizeKey(), false);
    fitWindow();

    clashInitDlgStarted(registryIndex);
    clashResetInfo(registryIndex, macro.objectIds);
    setClashButton();
    clashcheck(registryIndex, macro.objectIds);

    ui::desktop().setCursor(ui::Cursor::arrow);
    // The shown page put the focus on its first control and keeps it. Only
    // when no page took it (a macro without pages) the dialog manager puts
    // it on the first tab stop, as activating the window would.
    ui::Window* focus = ui::desktop().focus();
    return !(focus && focus->isSelfOrDescendantOf(this));
}

// ============================================================================
// Pages
// ============================================================================

void DlgMacro::destroyPages() {
    if (tabs_) tabs_->deleteAllItems();
    // A page may be running one of its handlers right now (Escape, or a
    // nested loop in which a deferred close fired): the desktop frees it
    // once that has returned.
    for (std::unique_ptr<DlgMacroPage>& p : pages_)
        if (p) ui::desktop().deleteLater(std::move(p));
    pages_.clear();
    pageKinds_.clear();
    currentPage_ = -1;
}

void DlgMacro::buildPages() {
    const int selected = tabs_ && tabs_->curSel() >= 0 ? tabs_->curSel() : 0;
    destroyPages();
    const int count = macro.tabs.length();
    pages_.clear();
    pages_.resize(size_t(count));
    pageKinds_.assign(size_t(count), -1);
    int items = 0;
    for (int i = 0; i < count; ++i) {
        const MacroTabData& tab = macro.tabs[i];
        DlgMacroPage* made = nullptr;
        if (isValueTab(tab.kind)) {
            made = new (std::nothrow) DlgMacroPatternPage();
        } else if (tab.kind == kProfileTab) {
            auto* prof = new (std::nothrow) DlgMacroProfPage();
            if (prof && macro.singleSelect && macro.singleIds.length() == 1) prof->setHandedOverId(macro.singleIds[0]);
            made = prof;
        }
        // Other kinds, and a page that could not be made, get no tab item.
        if (!made) continue;
        pages_[size_t(i)].reset(made);
        pageKinds_[size_t(i)] = tab.kind;
        made->setPageIndex(i);
        if (tabs_) tabs_->insertItem(items++, tab.caption.str());
        if (!made->createPage(tabs_ ? static_cast<ui::Window*>(tabs_) : this)) {
            ui::desktop().deleteLater(std::move(pages_[size_t(i)]));
            pages_[size_t(i)].reset();
            pageKinds_[size_t(i)] = -1;
            if (tabs_) tabs_->deleteItem(--items);
        }
    }
    layoutPages();
    if (tabs_ && tabs_->count() > 0) tabs_->setCurSel(selected < tabs_->count() ? selected : 0);
    showSelectedPage();
    Kry_StringArray list;
    const bool props = macro.propListAllowed(list);
    EnDisCtrl(this, kLoadProps, props);
    EnDisCtrl(this, kSaveProps, props);
}

void DlgMacro::layoutPages() {
    if (!tabs_) return;
    // x is the display area's left offset; y lies 2 pixels below the row of
    // tab items. (The bottom offset of an adjusted empty rectangle is
    // negative and would lay the pages over the items, where they would
    // take the clicks meant for the tabs.)
    const ui::Rect display = tabs_->adjustRect(ui::TabControl::Adjust::toDisplay, ui::Rect{});
    const ui::Rect client = tabs_->clientRect();
    const int x = display.left;
    const int y = (tabs_->count() > 0 ? tabs_->itemRect(0).bottom : display.top) + 2;
    const ui::Rect place = ui::Rect::fromSize(x, y, client.width() - x - 3, client.height() - y - 2);
    for (const auto& p : pages_)
        if (p && p->isLive()) p->placePage(place);
}

DlgMacroPage* DlgMacro::selectedPage() const {
    // The item's position is the tab's index only while every earlier tab
    // has a page; map the position through the pages that exist.
    if (!tabs_) return nullptr;
    int position = tabs_->curSel();
    for (const auto& p : pages_) {
        if (!p) continue;
        if (position-- == 0) return p.get();
    }
    return nullptr;
}

void DlgMacro::showSelectedPage() {
    if (DlgMacroPage* last = page(currentPage_)) last->rememberFocus();
    for (const auto& p : pages_)
        if (p) p->showPage(false);
    DlgMacroPage* shown = selectedPage();
    if (!shown) return;
    shown->showPage(true);
    shown->bringToTop();
    if (pagesShown_)
        shown->showAgain();
    else
        shown->firstShow();
    pagesShown_ = true;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == shown) currentPage_ = int(i);
}

ui::Size DlgMacro::requiredSize() const {
    int width = 0, height = 0;
    for (const auto& p : pages_) {
        if (!p) continue;
        int w = 0, h = 0;
        p->requiredSize(w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
    return {std::max(width + kFrameWidth, minWidth), std::max(height + kFrameHeight, minHeight)};
}

ui::Size DlgMacro::minimumSize() const {
    if (!sized_) return {kDefaultMinWidth, kDefaultMinHeight};
    return requiredSize();
}

void DlgMacro::fitWindow() {
    // The top-left corner stays where it is.
    resize(requiredSize());
}

void DlgMacro::onSize(ui::Size size) {
    sized_ = true;
    CAcUiDialog::onSize(size);
    resizer_.resize();
    layoutPages();
}

void DlgMacro::onGetMinMaxInfo(ui::MinMaxInfo& info) { info.minTrackSize = minimumSize(); }

// ============================================================================
// Live update, refresh and store
// ============================================================================

void DlgMacro::liveUpdate(ui::Window* pageWindow, const Kry_String& moduleName, const MacroTabData& tabBefore,
                          const MacroTabData& tabAfter) {
    Kry_StringArray names;
    AcArray<int> changedA, changedB;
    tabBefore.differences(tabAfter, names, changedA, changedB);
    if (changedA.length() == 0 && changedB.length() == 0) return;
    ui::Dialog* owner = nullptr;
    if (!getDlgOwner(pageWindow, owner)) return;
    auto* dialog = dynamic_cast<DlgMacro*>(owner);
    if (!dialog) return;
    if (UpdateModule(moduleName, dialog->macro, changedA, changedB))
        clashcheck(dialog->registryIndex, dialog->macro.objectIds);
    dialog->refreshAll(true);
    acedPostCommandPrompt();
}

void DlgMacro::refreshAll(bool rememberFocusFirst) {
    // A change applied from a sub-dialog (bolt pattern, array, ...) leaves
    // the focus in that dialog and the page's focus memory as it was.
    ui::Window* focus = ui::desktop().focus();
    const bool focusElsewhere = focus && focus->topLevel() != this;
    if (rememberFocusFirst && !focusElsewhere)
        if (DlgMacroPage* last = page(currentPage_)) last->rememberFocus();
    for (const auto& p : pages_)
        if (p) p->refresh();
    if (DlgMacroPage* shown = selectedPage(); shown && !focusElsewhere) shown->showAgain();
    setClashButton();
}

void DlgMacro::storeAllPages() {
    // Pages and tabs run in parallel; a rebuild that left them apart must
    // not write one tab's values into another.
    if (macro.tabs.length() < int(pages_.size()) || pageKinds_.size() < pages_.size()) return;
    for (size_t i = 0; i < pages_.size(); ++i) {
        DlgMacroPage* p = pages_[i].get();
        if (!p) continue;
        const MacroTabData before = macro.tabs[int(i)];
        if (pageKinds_[i] != kProfileTab) p->endGridEdit();
        p->store();
        Kry_StringArray names;
        AcArray<int> changedA, changedB;
        before.differences(macro.tabs[int(i)], names, changedA, changedB);
        UpdateModule(macro.tabs[int(i)].moduleName, macro, changedA, changedB);
    }
    clashcheck(registryIndex, macro.objectIds);
}

// ============================================================================
// Caption, selectors and the whole-macro commands
// ============================================================================

void DlgMacro::fillCaptionAndSelectors() {
    setText(macro.caption.str());
    if (groupSelector_) {
        FillCombo(groupSelector_, macro.groupNames);
        groupSelector_->setCurSel(macro.groupIndex);
    }
    if (instanceSelector_) {
        FillCombo(instanceSelector_, macro.instanceNames);
        instanceSelector_->setCurSel(macro.instanceIndex);
    }
}

void DlgMacro::onCommand(int id, int code, ui::Window* source) {
    if (id == kTabs && code == ui::notify::tabSelChange) {
        showSelectedPage();
    } else if ((id == kGroupSelector || id == kInstanceSelector) && code == ui::notify::comboSelChange) {
        onSelectorChanged(id == kGroupSelector);
    } else if (code != ui::notify::buttonClicked) {
        CAcUiDialog::onCommand(id, code, source);
    } else if (id == kSelectOther) {
        onSelectOther();
    } else if (id == kViewIso) {
        onView(3);
    } else if (id == kViewFront) {
        onView(0);
    } else if (id == kViewSide) {
        onView(1);
    } else if (id == kViewTop) {
        onView(2);
    } else if (id == kClash) {
        onClashToggled();
    } else if (id == kReApply) {
        onReApply();
    } else if (id == kLoadProps) {
        onLoadProps();
    } else if (id == kSaveProps) {
        onSaveProps();
    } else {
        CAcUiDialog::onCommand(id, code, source);
    }
}

void DlgMacro::onSelectorChanged(bool groupChanged) {
    macro.groupIndex = groupSelector_ ? groupSelector_->curSel() : -1;
    macro.instanceIndex = instanceSelector_ ? instanceSelector_->curSel() : -1;
    UpdateAllFilterModified(macro, groupChanged);
    buildPages();
    fillCaptionAndSelectors();
    fitWindow();
}

void DlgMacro::onSelectOther() {
    const ui::WindowHandle self = handle();
    setVisible(false);
    const bool chosen = SelectOtherMacros(macro);
    // Picking runs the host's loop, in which a deferred close may fire.
    if (!self.isWindow()) return;
    setVisible(true);
    if (!chosen) return;
    buildPages();
    fillCaptionAndSelectors();
    clashResetInfo(registryIndex, macro.objectIds);
    fitWindow();
}

MacroTabData* DlgMacro::selectedTab() {
    DlgMacroPage* shown = selectedPage();
    for (size_t i = 0; i < pages_.size(); ++i)
        if (shown && pages_[i].get() == shown) return tabEntry(int(i));
    return nullptr;
}

void DlgMacro::onView(int direction) {
    if (MacroTabData* tab = selectedTab()) macro.changeView(tab->moduleName, direction);
}

void DlgMacro::setClashButton() {
    bool status = true;
    clashGetStatus(status);
    clash_.setChecked(status);
}

void DlgMacro::onClashToggled() { clashSetStatus(clash_.isChecked()); }

void DlgMacro::onReApply() {
    if (macro.reApply()) closeDialog();
}

bool DlgMacro::chooseProps(int mode, Kry_String& file) {
    DlgOpenSaveFiltered files(this);
    macro.getPropFiles(files.folder, files.extension, files.altNames, files.names);
    files.mode = mode;
    if (files.doModal(this) != ui::id::ok) return false;
    file = files.fullPath(files.chosenName);
    return true;
}

void DlgMacro::onLoadProps() {
    if (DlgMacroPage* last = page(currentPage_)) last->rememberFocus();
    Kry_StringArray list;
    if (!macro.propListAllowed(list)) return;
    Kry_String file;
    const ui::WindowHandle self = handle();
    // The file dialog runs a modal loop, in which a deferred close may fire.
    if (!chooseProps(DlgOpenSaveFiltered::kOpen, file) || !self.isWindow()) return;
    const MacroData before = macro;
    int unknownCount = 0;
    // A file that cannot be read changes nothing; the user learns which one.
    if (!macro.readFromFile(file, unknownCount))
        acutPrintf("The property file \"%s\" cannot be read.\n", file.c_str());
    Kry_StringArray names;
    AcArray<int> changedA, changedB;
    macro.differences(before, names, changedA, changedB);
    if (unknownCount != 0) {
        const Kry_String text = dialString(1507) + ".\n" + dialString(1508) + " " +
                                Kry_String(std::to_string(unknownCount)) + " " + dialString(1509) + ".\n\n" +
                                dialString(1510);
        ui::messageBox(this, text.str(), title.str(), ui::MessageBoxButtons::ok, ui::MessageBoxIcon::information);
        if (!self.isWindow()) return;
    }
    // The lists are parallel: an entry leaves both, or setAllToMacro would
    // pair the remaining kinds with the wrong indexes.
    AcArray<int> applyA, applyB;
    for (int i = 0; i < changedA.length() && i < changedB.length(); ++i)
        if (changedA[i] != kReadOnlyChange) {
            applyA.append(changedA[i]);
            applyB.append(changedB[i]);
        }
    setAllToMacro(macro, applyA, applyB);
    refreshAll(false);
    clashcheck(registryIndex, macro.objectIds);
}

void DlgMacro::onSaveProps() {
    storeAllPages();
    Kry_StringArray list;
    if (!macro.propListAllowed(list)) return;
    Kry_String file;
    const ui::WindowHandle self = handle();
    if (!chooseProps(DlgOpenSaveFiltered::kSave, file) || !self.isWindow()) return;
    macro.writeToFile(file);
}

// ============================================================================
// Close and destroy
// ============================================================================

void DlgMacro::closeDialog() {
    // A close from inside the close (the registry destroying the window
    // sends no second one, but a page's Escape during re-apply could).
    if (closing_) return;
    closing_ = true;
    onView(kCloseViewDirection);
    macro.closed = true;
    if (registryIndex >= 0) {
        // The registry destroys the window; nothing of it may be touched
        // afterwards. While the close is deferred the dialog stays usable.
        if (EndDlgMacroModeless(registryIndex) && isLive()) closing_ = false;
        return;
    }
    acedPostCommandPrompt();
    endDialog(ui::id::cancel);
    closing_ = false;
}

void DlgMacro::onDestroy() {
    WriteDlgSize(this, sizeKey());
    clashDlgClosed(registryIndex);
    destroyPages();
    // The controls go with the window; nothing may reach them afterwards.
    tabs_ = nullptr;
    groupSelector_ = nullptr;
    instanceSelector_ = nullptr;
    CAcUiDialog::onDestroy();
}
