// The modeless macro-dialog registry with its deferred closes, the modal
// macro dialog, and the macro editor's launchers and slot.
#include <new>
#include <utility>
#include <vector>

#include "platform/cad/editor.h"
#include "platform/cad/command_line.h"
#include "tabix/frame/dlg_edit_macro.h"
#include "tabix/macrodlg/dlg_macro_dialog.h"
#include "tabix/frame/launchers.h"
#include "tabix/frame/module_state.h"
#include "ui/desktop.h"

namespace {

constexpr uint64_t kDelayedCloseMs = 50;

bool isRegistered(int number) {
    return number >= 0 && number < int(tabix::macroDialogRegistry().size()) && tabix::macroDialogRegistry()[size_t(number)];
}

// Destroys the window; false when it is still there afterwards.
bool destroyWindow(ui::Window& window) {
    window.destroy();
    return !window.isLive();
}

}  // namespace

namespace tabix {

void DelayedCloseTimer(int timerId) {
    acutPrintf("Delayed timer called.\n");
    const unsigned id = unsigned(timerId);
    size_t at = 0;
    while (at < tabix::pendingCloseList().size() && tabix::pendingCloseList()[at].first != id) ++at;
    if (at == tabix::pendingCloseList().size()) return;
    const int number = tabix::pendingCloseList()[at].second;
    ui::desktop().killTimer(timerId);
    EndDlgMacroModeless(number);
    // EndDlgMacroModeless may have appended a new entry; drop the old one by its id.
    for (size_t i = 0; i < tabix::pendingCloseList().size(); ++i)
        if (tabix::pendingCloseList()[i].first == id) {
            tabix::pendingCloseList().erase(tabix::pendingCloseList().begin() + long(i));
            break;
        }
}

void CancelPendingCloses() {
    for (const auto& [timerId, number] : tabix::pendingCloseList()) {
        ui::desktop().killTimer(int(timerId));
        if (isRegistered(number)) {
            DlgMacro* dialog = tabix::macroDialogRegistry()[size_t(number)];
            dialog->destroy();
            retireWindow(dialog);
            tabix::macroDialogRegistry()[size_t(number)] = nullptr;
        }
    }
    tabix::pendingCloseList().clear();
    while (!tabix::macroDialogRegistry().empty() && !tabix::macroDialogRegistry().back()) tabix::macroDialogRegistry().pop_back();
    deleteRetiredWindows();
}

int pendingCloseCount() { return int(tabix::pendingCloseList().size()); }

}  // namespace tabix

void StartDlgMacro(MacroData& data) {
    tabix::deleteRetiredWindows();
    DlgMacro dialog(nullptr);
    dialog.macro = data;
    dialog.doModal(nullptr);
    data = dialog.macro;
}

bool StartDlgMacroModeless(bool keepFocus, MacroData& data, int& number) {
    ModuleResourceScope scope;
    tabix::deleteRetiredWindows();
    number = -1;
    for (size_t i = 0; i < tabix::macroDialogRegistry().size(); ++i)
        if (!tabix::macroDialogRegistry()[i]) number = int(i);
    if (number < 0) {
        number = int(tabix::macroDialogRegistry().size());
        tabix::macroDialogRegistry().push_back(nullptr);
    }
    ui::Window* main = cad::mainWindow();
    DlgMacro* dialog = new (std::nothrow) DlgMacro(main);
    if (!dialog) return false;
    dialog->registryIndex = number;
    dialog->macro = data;
    if (!dialog->createModeless(main)) {
        // Without its template the dialog cannot exist; the entry stays empty.
        delete dialog;
        return false;
    }
    dialog->setVisible(true);
    tabix::macroDialogRegistry()[size_t(number)] = dialog;
    if (!keepFocus && main) {
        main->setFocus();
        // The focus moves, the dialog stays in front of the drawing.
        dialog->bringToTop();
    }
    return true;
}

bool GetDlgMacroData(int number, MacroData& data) {
    ModuleResourceScope scope;
    if (!isRegistered(number)) return false;
    data = tabix::macroDialogRegistry()[size_t(number)]->macro;
    return true;
}

bool EndDlgMacroModeless(int number) {
    if (!isRegistered(number)) return false;
    DlgMacro* dialog = tabix::macroDialogRegistry()[size_t(number)];
    if (dialog->macro.deferClose) {
        const int timerId = ui::desktop().setTimer(kDelayedCloseMs, [](int id) { tabix::DelayedCloseTimer(id); });
        tabix::pendingCloseList().emplace_back(unsigned(timerId), number);
        return true;
    }
    if (!destroyWindow(*dialog)) return false;
    tabix::retireWindow(dialog);
    tabix::macroDialogRegistry()[size_t(number)] = nullptr;
    // A close requested twice while deferred left two timers; once the
    // dialog is gone the other one must not close whatever dialog gets the
    // number next.
    auto& pending = tabix::pendingCloseList();
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second == number) {
            ui::desktop().killTimer(int(it->first));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    if (number == int(tabix::macroDialogRegistry().size()) - 1)
        for (int i = number; i >= 0 && !tabix::macroDialogRegistry()[size_t(i)]; --i) tabix::macroDialogRegistry().pop_back();
    acedPostCommandPrompt();
    return true;
}

void DestroyAllMacroDlgs() {
    for (int i = int(tabix::macroDialogRegistry().size()) - 1; i >= 0; --i) EndDlgMacroModeless(i);
}

bool StartDlgEditConstrModal(EditConstrData& data) {
    ModuleResourceScope scope;
    tabix::deleteRetiredWindows();
    DlgEditMacro editor(cad::mainWindow());
    editor.data = data;
    return editor.doModal(cad::mainWindow()) == ui::id::ok;
}

bool StartDlgEditConstraints(EditConstrData& data) {
    ModuleResourceScope scope;
    tabix::deleteRetiredWindows();
    if (tabix::editorSlot()) return true;
    ui::Window* main = cad::mainWindow();
    DlgEditMacro* editor = new (std::nothrow) DlgEditMacro(main);
    if (!editor) return true;
    tabix::editorSlot() = editor;
    editor->data = data;
    editor->modeless = true;
    if (editor->createModeless(main)) editor->setVisible(true);
    if (main) {
        main->setFocus();
        editor->bringToTop();
    }
    return true;
}

void EndDlgEditConstraints() {
    if (!tabix::editorSlot()) return;
    DlgEditMacro* editor = tabix::editorSlot();
    const bool destroyed = destroyWindow(*editor);
    tabix::retireWindow(editor);
    tabix::editorSlot() = nullptr;
    if (!destroyed) acutPrintf("Erase window failed\n");
    acedPostCommandPrompt();
}
