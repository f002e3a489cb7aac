// DlgMacroSettings (dialog resource 8141): the modal, tabbed dialog in
// which the macro editor's settings button edits one macro's
// MacroSettingsData: its filters (pages A and B), the entries of its
// selection list (page C), its named values (page D) and its two-text table
// (page E). The caller stores the record only when the dialog ends with OK;
// Cancel and Escape (from any page) discard every change.
#pragma once

#include <array>
#include <memory>

#include "keldra/macro/macro_settings.h"
#include "platform/cad/adui.h"
#include "tabix/macroedit/dlg_macro_settings_pages.h"

class DlgMacroSettings : public CAcUiTabMainDialog {
public:
    static constexpr int kTemplateId = 8141;
    enum : int { kTabs = 8097 };
    static constexpr int kPageCount = 5;

    explicit DlgMacroSettings(ui::Window* parent = nullptr);
    // Destroyed while still whole, so that the pages write into `settings`.
    ~DlgMacroSettings() override;

    MacroSettingsData settings;

    DlgMacroSettingsAnglePage anglePage;
    DlgMacroSettingsSizePage sizePage;
    DlgMacroSettingsEntriesPage entriesPage;
    DlgMacroSettingsValuesPage valuesPage;
    DlgMacroSettingsTablePage tablePage;

    // The pages in tab order.
    std::array<DlgMacroSettingsPage*, kPageCount> pages();
    // Hides every page and shows the selected tab's.
    void showSelectedPage();

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCommand(int id, int code, ui::Window* source) override;

private:
    void layoutPages();
};
