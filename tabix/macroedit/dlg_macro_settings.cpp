/*
 * Hosts five pages on a tab control and shows one at a time, all working on the one `settings`
 * record. onInitDialog() hands each page the record and creates its window, then places the pages
 * and shows the first. Four pages write their controls into the record when their windows are
 * destroyed; the entries page edits copies that onOK() writes back.
 */
#include "tabix/macroedit/dlg_macro_settings.h"

#include "keldra/kry_settings.h"
#include "ui/controls.h"

namespace {

// Tab captions in tab order.
constexpr int kTabTexts[DlgMacroSettings::kPageCount] = {917, 918, 919, 875, 755};

}  // namespace

DlgMacroSettings::DlgMacroSettings(ui::Window* parent) : CAcUiTabMainDialog(kTemplateId, parent) {}

DlgMacroSettings::~DlgMacroSettings() { destroy(); }

std::array<DlgMacroSettingsPage*, DlgMacroSettings::kPageCount> DlgMacroSettings::pages() {
    // The order must match kTabTexts, because a tab's index selects both its caption and its page.
    return {&anglePage, &sizePage, &entriesPage, &valuesPage, &tablePage};
}

bool DlgMacroSettings::onInitDialog() {
    setText(dialString(916).str());
    setItemText(ui::id::ok, dialString(1).str());
    setItemText(ui::id::cancel, dialString(2).str());
    // Copied before the pages are created, since the entries page fills its controls from these
    // lists as it opens.
    entriesPage.entryNames = settings.entryNames;
    entriesPage.entryTexts = settings.entryTexts;
    entriesPage.entryImages = settings.entryImages;
    auto* tabs = itemAs<ui::TabControl>(kTabs);
    const auto all = pages();
    for (int i = 0; i < kPageCount; ++i) {
        if (tabs) tabs->insertItem(i, dialString(kTabTexts[i]).str());
        // Set before createPage(), because the pages read the record while initializing.
        all[size_t(i)]->settings = &settings;
        all[size_t(i)]->createPage(tabs ? static_cast<ui::Window*>(tabs) : this);
    }
    layoutPages();
    if (tabs) tabs->setCurSel(0);
    showSelectedPage();
    return true;
}

void DlgMacroSettings::layoutPages() {
    auto* tabs = itemAs<ui::TabControl>(kTabs);
    if (!tabs) return;
    // As the macro editor lays out its pages: the display area's left, 2
    // pixels below the row of tab items.
    const ui::Rect display = tabs->adjustRect(ui::TabControl::Adjust::toDisplay, ui::Rect{});
    const ui::Rect client = tabs->clientRect();
    const int x = display.left;
    const int y = (tabs->count() > 0 ? tabs->itemRect(0).bottom : display.top) + 2;
    // With a client area of 400 by 300, x = 4 and a tab row ending at 22, y is 24 and the page
    // becomes 393 wide and 274 high.
    const ui::Rect place = ui::Rect::fromSize(x, y, client.width() - x - 3, client.height() - y - 2);
    for (DlgMacroSettingsPage* page : pages())
        if (page->isLive()) page->placePage(place);
}

void DlgMacroSettings::showSelectedPage() {
    const auto* tabs = itemAs<ui::TabControl>(kTabs);
    const int selected = tabs ? tabs->curSel() : -1;
    const auto all = pages();
    // Hiding all pages first means that no page stays visible when nothing is selected or the
    // selected page has no window.
    for (DlgMacroSettingsPage* page : all) page->setVisible(false);
    if (selected >= 0 && selected < kPageCount && all[size_t(selected)]->isLive()) {
        all[size_t(selected)]->setVisible(true);
        all[size_t(selected)]->bringToTop();
    }
}

void DlgMacroSettings::onCommand(int id, int code, ui::Window* source) {
    if (id == kTabs && code == ui::notify::tabSelChange)
        showSelectedPage();
    else
        CAcUiTabMainDialog::onCommand(id, code, source);
}

void DlgMacroSettings::onOK() {
    // Page C edits copies; the other pages write as their windows go.
    entriesPage.writeBack();
    CAcUiTabMainDialog::onOK();
}
