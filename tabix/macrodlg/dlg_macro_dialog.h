// DlgMacro: the macro parameter dialog (dialog resource 8131).
//
// The user edits the values of one or more placed macro instances while
// the drawing follows every change. The dialog is a frame: a tab control
// with one child page per macro tab (a value page for tab kinds 0, 1 and
// 3, a profile page for kind 2, nothing for any other kind), a row of tool
// buttons and the group and instance selectors under it. It owns `macro`,
// its copy of the caller's record, and edits it in place; the pages store
// their values into its tabs and call `liveUpdate`, which hands the
// changes to the core library's UpdateModule at once. There is no cancel
// that undoes what was applied.
//
// Run modal through StartDlgMacro or modeless through
// StartDlgMacroModeless; `registryIndex` is -1 for a modal run and the
// dialog's number in the module's registry otherwise. Every way of closing
// (close button, the window's close box, Escape on a page, a successful
// re-apply) applies view direction 3, sets `macro.closed` and then ends
// the modal run or asks the registry (EndDlgMacroModeless) to destroy the
// window.
#pragma once

#include <memory>
#include <vector>

#include "platform/cad/adui.h"
#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "keldra/macro/macro_data.h"
#include "keldra/widgets/button_st.h"
#include "keldra/widgets/resizer.h"
#include "platform/cad/acarray.h"
#include "platform/cad/acdb.h"
#include "tabix/macrodlg/dlg_macro_page.h"
#include "tabix/macrodlg/macro_page_focus.h"

namespace ui {
class ComboBox;
class TabControl;
}  // namespace ui

class DlgMacro : public CAcUiDialog, public MacroPageOwner {
public:
    static constexpr int kTemplate = 8131;
    // Controls of the template.
    static constexpr int kTabs = 8097;
    static constexpr int kSelectOther = 1176;
    static constexpr int kViewIso = 1181;    // direction 3, also applied on close
    static constexpr int kViewFront = 1182;  // direction 0
    static constexpr int kViewSide = 1183;   // direction 1
    static constexpr int kViewTop = 1184;    // direction 2
    static constexpr int kClash = 1292;
    static constexpr int kReApply = 1293;
    static constexpr int kLoadProps = 1299;
    static constexpr int kSaveProps = 1302;
    static constexpr int kGroupSelector = 1177;
    static constexpr int kInstanceSelector = 1178;
    static constexpr int kGroupBox = 1179;
    static constexpr int kInstanceBox = 1180;
    // Tab kinds and what they get.
    static constexpr int kProfileTab = 2;
    // The minimum track size until the first size event.
    static constexpr int kDefaultMinWidth = 280;
    static constexpr int kDefaultMinHeight = 300;
    // What the frame adds around the largest page.
    static constexpr int kFrameWidth = 47;
    static constexpr int kFrameHeight = 160;

    explicit DlgMacro(ui::Window* parent = nullptr);
    ~DlgMacro() override;
    DlgMacro(const DlgMacro&) = delete;
    DlgMacro& operator=(const DlgMacro&) = delete;

    // --- State (as the registry and the launchers use it) ------------------
    int registryIndex = -1;
    Kry_String title = "Macro";
    MacroData macro;

    // --- What the pages ask of their owner ---------------------------------
    // The tab of page `index`; null when out of range.
    MacroTabData* tabEntry(int index) override;
    MacroData& macroData() override { return macro; }
    MacroPageFocus& pageFocus() override { return focus_; }
    AcArray<AcDbObjectId> objectIds() const override { return macro.objectIds; }
    void closeMacroDialog() override { closeDialog(); }
    // Called by a page after it stored its values: hands the differences
    // between `tabBefore` and `tabAfter` to UpdateModule, runs the clash
    // check when the drawing changed, reloads every page and issues the
    // command prompt again. Nothing when nothing differs or `pageWindow`
    // has no macro dialog above it.
    void liveUpdate(ui::Window* pageWindow, const Kry_String& moduleName, const MacroTabData& tabBefore,
                    const MacroTabData& tabAfter) override;
    // Every page reloads its values; with `rememberFocusFirst` the page
    // shown last first remembers where its focus was. The shown page then
    // takes its remembered focus again and the clash button its status.
    void refreshAll(bool rememberFocusFirst);
    // Lets every page store its values into its tab and passes each tab's
    // differences to UpdateModule, then runs the clash check. Nothing when
    // the tabs are fewer than the pages.
    void storeAllPages();
    // Every way of closing ends here.
    void closeDialog();

    // --- What tests and callers may read ---------------------------------------
    // "DLG_MACRO_EDITVARS_" and the suffix for the present selection: the
    // first instance key for a single macro, "GROUP_" + the group key when a
    // group is selected, else the number of macros + "_MACROS".
    Kry_String sizeKey() const;
    static Kry_String sizeKeyFor(const MacroData& macro);
    // The picture button object of tool button `controlId` (1176,
    // 1181-1184, 1292, 1299, 1302); null for any other id.
    const CButtonST* toolButton(int controlId) const;
    int pageCount() const { return int(pages_.size()); }
    // Null for a tab without a page.
    DlgMacroPage* page(int index) const;
    int pageKind(int index) const;
    int currentPage() const { return currentPage_; }
    bool sized() const { return sized_; }
    // The minimum track size in force now.
    ui::Size minimumSize() const;
    // Width and height of the largest page plus the frame, raised to the
    // template's size.
    ui::Size requiredSize() const;
    int minWidth = 50;
    int minHeight = 50;

    // A modeless macro dialog stays open while the user works in the
    // drawing, so it keeps the focus when the user turns to the command line.
    bool keepFocus() const override { return true; }

protected:
    bool onInitDialog() override;
    void onOK() override { closeDialog(); }
    void onCancel() override { closeDialog(); }
    void onCommand(int id, int code, ui::Window* source) override;
    void onDestroy() override;
    void onSize(ui::Size size) override;
    void onGetMinMaxInfo(ui::MinMaxInfo& info) override;

private:
    // --- Pages ---------------------------------------------------------------
    void buildPages();
    void destroyPages();
    void layoutPages();
    void showSelectedPage();
    void fitWindow();
    DlgMacroPage* selectedPage() const;
    // --- Whole-macro operations -----------------------------------------------
    void fillCaptionAndSelectors();
    void onSelectorChanged(bool groupChanged);
    void onSelectOther();
    void onView(int direction);
    void onClashToggled();
    void onReApply();
    void onLoadProps();
    void onSaveProps();
    // Fills and runs the filtered file dialog; false unless it ended with
    // OK, else `file` is the chosen full path.
    bool chooseProps(int mode, Kry_String& file);
    void setClashButton();
    MacroTabData* selectedTab();

    ui::TabControl* tabs_ = nullptr;
    CButtonST selectOther_, viewIso_, viewFront_, viewSide_, viewTop_, clash_, loadProps_, saveProps_;
    ui::ComboBox* groupSelector_ = nullptr;
    ui::ComboBox* instanceSelector_ = nullptr;
    std::vector<std::unique_ptr<DlgMacroPage>> pages_;
    std::vector<int> pageKinds_;
    bool sized_ = false;
    bool pagesShown_ = false;
    bool closing_ = false;
    CResizer resizer_;
    MacroPageFocus focus_;
    int currentPage_ = -1;
};
