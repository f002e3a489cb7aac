// The value pages of the macro dialog: a child page per macro tab, built
// from three layers: the tab's page template (bound by control type to the
// tab's named values), a fallback grid with one row per value the template
// has no control for, and the fixed controls of the page's resource.
//
// DlgMacroPage holds what both page classes share: building, binding, the
// grid, loading and storing values, apply and its triggers, the keyboard
// (Escape, F12, Tab through the three layers) and the focus memory. Its two
// kinds are DlgMacroPatternPage (value tabs) and DlgMacroProfPage (profile
// tabs).
//
// Owner protocol: the page's top-level dialog (found with getDlgOwner) must
// implement MacroPageOwner; every operation silently does nothing when there
// is no owner or the owner has no tab for the page's index.
#pragma once

#include <memory>
#include <vector>

#include "platform/cad/adui.h"
#include "keldra/macro/macro_data.h"
#include "tabix/designer/designer_data.h"
#include "tabix/grid/kry_spread.h"
#include "tabix/macrodlg/macro_page_focus.h"

class DlgMacroPage;

// What a page asks of the macro dialog that holds it.
class MacroPageOwner {
public:
    virtual ~MacroPageOwner() = default;
    // The tab of page `pageIndex`; null when out of range.
    virtual MacroTabData* tabEntry(int pageIndex) = 0;
    virtual MacroData& macroData() = 0;
    virtual MacroPageFocus& pageFocus() = 0;
    virtual AcArray<AcDbObjectId> objectIds() const = 0;
    // Closes the macro dialog as its close button does.
    virtual void closeMacroDialog() = 0;
    // Compares the tab before and after, updates the drawing, refreshes all
    // pages and re-issues the command prompt.
    virtual void liveUpdate(ui::Window* page, const Kry_String& moduleName, const MacroTabData& tabBefore,
                            const MacroTabData& tabAfter) = 0;
};

class DlgMacroPage : public CAcUiDialog {
public:
    // Template child-window ids.
    static constexpr int kFirstTemplateId = 33000;
    static constexpr int kLastTemplateId = 33099;
    // The page's private messages: 0x508 applies; the others are answered
    // with 0 and do nothing.
    static constexpr uint32_t kMsgApply = 0x508;

    // --- Page protocol (what the macro dialog calls) ---------------------------
    // Tells the page which tab it shows; call before createPage.
    void setPageIndex(int index) { pageIndex_ = index; }
    int pageIndex() const { return pageIndex_; }
    // Creates the page window as a child of `parent` (the tab control) and
    // builds it from its tab. False when the window cannot be made.
    bool createPage(ui::Window* parent);
    // Places the page (parent client coordinates) and lays its grid out.
    void placePage(const ui::Rect& rect);
    void showPage(bool show);
    // First show: focus to the first template control, else the grid, else
    // the first fixed control.
    void firstShow();
    // Show again: the remembered focus comes back.
    void showAgain();
    // Records where the focus is in the owner's MacroPageFocus.
    void rememberFocus();
    // Loads all values of the tab into the controls.
    virtual void refresh();
    // Writes all values of the controls into the tab.
    virtual void store();
    // Before storing all pages: makes column 3, row 1 of the grid the active
    // cell, which ends an edit in progress.
    void endGridEdit();
    // Store, compare with the tab before, live update; guarded by initialised.
    void apply();
    // The size the page needs (Sizes rule); the owner adds its frame.
    void requiredSize(int& width, int& height) const;
    // The action of the page's advanced button (the profile page's profile
    // advanced dialog; the pattern page's bolt pattern advanced dialog).
    virtual void runAdvanced() = 0;
    virtual int tabKind() const = 0;

    // Set-pattern operation, called by the bolt pattern dialog with its
    // result: copies the tab, assigns the pattern, live update.
    void setPattern(int patternIndex, const MacroPatternProps& pattern);

    // --- State visible to the owner and tests --------------------------------
    bool isInitialised() const { return initialised; }
    MacroTabData* tab() const;
    MacroPageOwner* owner() const;
    Kry_DlgDesignerData& pageTemplate() { return template_; }
    Kry_Spread& grid() { return grid_; }
    const std::vector<int>& fixedIds() const { return fixedIds_; }

    // The extra height of the page's fixed controls by tab kind.
    virtual int extraHeight() const = 0;

protected:
    DlgMacroPage(int templateId, int gridFrameId, std::vector<int> fixedIds);

    // --- Building -----------------------------------------------------------------
    // Resets the tab's references, reads and binds the template, fills the
    // grid, sets the flex/fix buttons.
    void buildPage();
    // One line on the command line when the tab's template file, or the
    // picture beside it, cannot be read; the page is built all the same.
    void reportUnreadableTemplate(const Kry_String& file, bool read) const;
    // False when the control cannot be bound (it is then removed).
    bool bindControl(Kry_DesignerControl& control);
    void fillGrid();
    void setFlexFixButtons();
    void layoutGrid();
    Kry_String fitCaption(const Kry_DesignerControl& control, const Kry_String& caption) const;
    // The drawing folder of a type-27 control.
    static Kry_String drawingFolder(const Kry_DesignerControl& control);

    // --- Values -------------------------------------------------------------------
    void loadCommon();
    void storeCommon();

    // --- Events -------------------------------------------------------------------
    bool onInitDialog() override;
    void onCommand(int id, int code, ui::Window* source) override;
    bool preTranslateMessage(const ui::Message& message) override;
    int64_t onMessage(const ui::Message& message) override;
    bool onEraseBackground(ui::DeviceContext& dc) override;
    void onSize(ui::Size size) override;
    void onOK() override {}
    void onCancel() override;
    // The kind's own initialisation (texts, fixed controls), after the grid exists.
    virtual void initFixed() = 0;
    // The kind's fixed controls' commands; true when taken.
    virtual bool onFixedCommand(int id, int code) = 0;
    // Template controls' clicks the kind handles (types 14 and 17 on a profile page).
    virtual bool onTemplateClick(int resourceId, Kry_ControlType type);

    void onTemplateCommand(int resourceId, int code);
    void onGridButton(int col, int row);
    bool handleTab(bool backward);
    void derivedDimension(const Kry_DesignerControl& control);
    void openPatternDialog(int patternIndex);
    void openArrayDialog(int arrayIndex);

    void focusFixed(int id, bool selectAll);

    Kry_DlgDesignerData template_;
    Kry_Spread grid_;
    int gridFrameId_ = 0;
    int pageIndex_ = -1;
    bool inInit_ = false;
    bool initialised = false;
    // Stays false in this system: the page never asks for a deferred rebuild.
    bool rebuildPending_ = false;
    std::vector<int> fixedIds_;
};

// Private page messages that are answered with 0 and do nothing.
inline constexpr uint32_t kMacroPageIgnored[] = {0x502, 0x503, 0x509, 0x521};

// The page class for a tab kind: 0, 1, 3 a pattern page, 2 a profile page,
// anything else none.
std::unique_ptr<DlgMacroPage> createMacroPage(int kind);
