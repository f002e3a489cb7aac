// DlgEditMacroPage: what every page of the macro editor offers the editor's
// frame DlgEditMacro, and how the frame hosts it.
//
// Hosting, in this order (DlgEditMacro::buildPages):
//   1. the frame makes the page object (DlgEditMacro::makePage, one case per
//      tab) and sets its `data` to the frame's EditConstrData copy;
//   2. createPage(tabControl) creates the page window from its template (a
//      child dialog) as a child of the frame's tab control; the page's
//      onInitDialog builds its controls and ends with refresh(true);
//   3. the frame places it over the tab's display area (placePage) on every
//      size change, and shows only the page of the selected tab;
//   4. choosing its tab: the frame hides all pages, calls unhighlight() on
//      the page that was active, then activate() on the chosen one and shows
//      it;
//   5. module change, rename and closing commit every page (commit(), in tab
//      order) before the frame calls the core library; afterwards the
//      frame calls refresh(false) on every page;
//   6. destruction of the frame (modal or modeless, every way of closing):
//      unhighlight() on the active page, commit() on every page in tab
//      order, then the pages are destroyed.
// Escape pressed inside a page is handed to the frame's OK action (see
// onCancel); Enter inside a page does nothing (onOK).
#pragma once

#include "keldra/macro/edit_constr_data.h"
#include "platform/cad/adui.h"

class DlgEditMacro;

class DlgEditMacroPage : public CAcUiDialog {
public:
    // The frame's EditConstrData copy; set before createPage, null until then.
    EditConstrData* data = nullptr;

    // Creates the page window as a child of `parent` (the frame's tab
    // control); false when it cannot be made.
    bool createPage(ui::Window* parent) { return parent && createModeless(parent); }
    // Places the page in `rect` (the tab control's client coordinates).
    virtual void placePage(const ui::Rect& rect) { setRect(rect); }

    // --- What the frame calls --------------------------------------------------------
    // Redraws from `data`; with `reset` the page's grids are rebuilt from scratch.
    virtual void refresh(bool reset) = 0;
    // Pushes the page's pending edits to the core library.
    virtual void commit() {}
    // The page's tab was chosen (before it is shown).
    virtual void activate() {}
    // Removes what the page highlighted in the drawing (its tab is left).
    virtual void unhighlight() {}

    // The frame above the page, null when there is none.
    DlgEditMacro* editor() const;

protected:
    explicit DlgEditMacroPage(int templateId) : CAcUiDialog(templateId, nullptr) {}

    // Enter inside a page does nothing: a push button with the focus is
    // pressed, a control that takes Enter gets it, otherwise the key ends
    // here rather than at the editor's default button.
    void onOK() override {}
    bool preTranslateMessage(const ui::Message& message) override;
    // Escape inside a page ends the editor as its OK does.
    void onCancel() override;
};
