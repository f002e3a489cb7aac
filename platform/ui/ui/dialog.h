// Dialogs: windows built from a dialog template, run modal with a nested
// loop that `endDialog` ends, or modeless, or as a child page (a template
// with style::child, e.g. inside a tab control).
//
// The dialog manager lives in `preTranslateMessage`: Tab and Shift+Tab move
// through the tab stops (into child pages too), arrows move inside a group,
// Enter presses the focused push button or the default button, Escape sends
// id::cancel. A dialog overrides it to see keys first and calls the base for
// the usual handling.
#pragma once

#include <string>
#include <string_view>

#include "ui/resources.h"
#include "ui/window.h"

namespace ui {

class Dialog : public Window {
public:
    // `templateId` is looked up through the resource search order when the
    // window is created.
    explicit Dialog(int templateId = 0);
    ~Dialog() override;

    int templateId() const { return templateId_; }

    // --- Runs -------------------------------------------------------------
    // Creates the window (owned by `owner`), runs it modal and destroys it.
    // Answers the endDialog result; -1 when the template is missing or the
    // window could not be created.
    int doModal(Window* owner = nullptr);
    // Modeless, or a child page when the template has style::child (then
    // `parent` must be given). The window stays until destroyed.
    bool createModeless(Window* parent = nullptr);
    // Both of the above with a template made at run time.
    int doModal(const DialogTemplate& dialogTemplate, Window* owner = nullptr);
    bool createModeless(const DialogTemplate& dialogTemplate, Window* parent = nullptr);
    // Ends a modal run with `result`; a modeless dialog is hidden.
    void endDialog(int result);
    bool isModal() const { return modal_; }
    bool hasEnded() const { return ended_; }
    int result() const { return result_; }

    // --- Controls ---------------------------------------------------------
    Window* item(int id) const { return findDescendant(id); }
    template <class T>
    T* itemAs(int id) const { return dynamic_cast<T*>(item(id)); }
    bool setItemText(int id, std::string_view text);
    std::string itemText(int id) const;
    int64_t sendItemMessage(int id, uint32_t code, uint64_t wParam = 0, int64_t lParam = 0);
    // Focus to a control as the dialog manager does: an edit gets its whole
    // text selected.
    void gotoItem(Window* control);
    // Next (or previous) tab stop after `from`, wrapping; null if none.
    enum class Direction { forward, backward };
    Window* nextTabItem(Window* from, Direction direction) const;
    Window* nextGroupItem(Window* from, Direction direction) const;
    int defaultId() const;
    void setDefaultId(int id);

    // --- Units and font -----------------------------------------------------
    Size baseUnits() const { return baseUnits_; }
    Rect mapDialogRect(const Rect& dialogUnits) const { return dialogUnitsToPixels(dialogUnits, baseUnits_); }

    // --- Window order -------------------------------------------------------
    void bringToFront();
    void setForeground();

    // --- Overridables ---------------------------------------------------------
    // After the controls exist. Answer true to let the dialog put the focus
    // on its first tab stop, false when it set the focus itself.
    virtual bool onInitDialog() { return true; }
    virtual void onOK() { endDialog(id::ok); }
    virtual void onCancel() { endDialog(id::cancel); }
    bool preTranslateMessage(const Message& message) override;
    // Adds msg::initDialog, which goes to onInitDialog.
    int64_t handleMessage(const Message& message) override;

    bool acceptsFocus() const override { return false; }

protected:
    // The dialog manager's handling of one key; true when it took the key.
    // Besides Tab, arrows, Enter and Escape: Ctrl+Tab, Ctrl+Shift+Tab,
    // Ctrl+PageDown and Ctrl+PageUp switch the pages of the tab control;
    // Alt+letter (or the letter alone where the focused control takes no
    // characters) presses the control whose caption marks that letter.
    bool isDialogMessage(const Message& message);
    // The next or previous page of the tab control holding `focus` (else
    // the first tab control); false when the dialog has none.
    bool switchTabPage(Window* focus, Direction direction);
    // What a mnemonic does: a push button is clicked; a check box or radio
    // button gets the focus and is clicked; a label or group box moves the
    // focus to the control after it. Several owners of the letter: the
    // focus moves to the next of them. False when no control has it.
    bool pressMnemonic(char key, Window* focus);
    void onCommand(int id, int code, Window* source) override;
    void onClose() override { onCancel(); }
    // A top-level modeless dialog that turns visible is activated and its
    // first tab stop gets the focus (unless the focus is inside already).
    void onShownModeless();
    // Builds the window and its controls from a template.
    bool createFromTemplate(const DialogTemplate& dialogTemplate, Window* parent, bool asModal);

private:
    int templateId_ = 0;
    bool modal_ = false;
    bool ended_ = false;
    int result_ = 0;
    int defaultId_ = id::ok;
    Size baseUnits_{};
};

}  // namespace ui
