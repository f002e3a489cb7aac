// The modeless macro-dialog registry with its deferred closes, the modal
// macro dialog, and the macro editor's launchers and slot.
#include <new>
#include <utility>
#include <vector>

#include "platform/cad/editor.h"
#include "platform/cad/command_line.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "tabix/macrodlg/dlg_macro_dialog.h"
#include "tabix/frame/launchers.h"
#include "tabix/frame/module_state.h"
#include "ui/desktop.h"

namespace {

constexpr uint64_t kDelayedCloseMs = 50;

bool isRegistered(int number) { return tabix::registeredDialog(number) != nullptr; }

// Destroys the window; false when it is still there afterwards.
bool destroyWindow(ui::Window& window) {
    window.destroy();
    return !window.isLive();
}

// Empties entry `number` and hands its destroyed dialog to the desktop,
// which frees it once no handler of it can still be running.
void freeEntry(int number) {
    auto& registry = tabix::macroDialogRegistry();
    ui::desktop().deleteLater(std::move(registry[size_t(number)]));
    registry[size_t(number)].reset();
}

void dropTrailingEmptyEntries() {
    auto& registry = tabix::macroDialogRegistry();
    while (!registry.empty() && !registry.back()) registry.pop_back();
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
    // Destroying a dialog runs its handlers, which may ask for closes of
    // their own: work on the list as it is now, and go round again for
    // whatever was added meanwhile.
    while (!tabix::pendingCloseList().empty()) {
        std::vector<std::pair<unsigned, int>> pending;
        pending.swap(tabix::pendingCloseList());
        for (const auto& [timerId, number] : pending) {
            ui::desktop().killTimer(int(timerId));
            if (isRegistered(number)) freeEntry(number);
        }
    }
    dropTrailingEmptyEntries();
}

void CloseEverything() {
    CancelPendingCloses();
    for (int i = int(tabix::macroDialogRegistry().size()) - 1; i >= 0; --i)
        if (i < int(tabix::macroDialogRegistry().size()) && isRegistered(i)) freeEntry(i);
    dropTrailingEmptyEntries();
    if (tabix::editorSlot()) ui::desktop().deleteLater(std::move(tabix::editorSlot()));
    tabix::editorSlot().reset();
    ui::desktop().freeDeferredWindows();
}

int pendingCloseCount() { return int(tabix::pendingCloseList().size()); }

}  // namespace tabix

void StartDlgMacro(MacroData& data) {
    DlgMacro dialog(nullptr);
    dialog.macro = data;
    dialog.doModal(nullptr);
    data = dialog.macro;
}

bool StartDlgMacroModeless(bool keepFocus, MacroData& data, int& number) {
    ModuleResourceScope scope;
    auto& registry = tabix::macroDialogRegistry();
    number = -1;
    for (size_t i = 0; i < registry.size(); ++i)
        if (!registry[i]) number = int(i);
    if (number < 0) {
        number = int(registry.size());
        registry.emplace_back();
    }
    ui::Window* main = cad::mainWindow();
    std::unique_ptr<DlgMacro> made(new (std::nothrow) DlgMacro(main));
    if (!made) return false;
    made->registryIndex = number;
    made->macro = data;
    if (!made->createModeless(main)) {
        // Without its template the dialog cannot exist; the entry stays
        // empty. Its window may have lived for a moment: freed the usual way.
        ui::desktop().deleteLater(std::move(made));
        return false;
    }
    DlgMacro* dialog = made.get();
    ui::WindowHandle window = dialog->handle();
    // The number is registered before anything else runs, so that a close
    // the dialog asks for from here on finds it.
    registry[size_t(number)] = std::move(made);
    dialog->setVisible(true);
    if (!window.isWindow()) return false;
    if (!keepFocus && main) {
        main->setFocus();
        // The focus moves, the dialog stays in front of the drawing.
        if (window.isWindow()) dialog->bringToTop();
    }
    return window.isWindow();
}

bool GetDlgMacroData(int number, MacroData& data) {
    ModuleResourceScope scope;
    DlgMacro* dialog = tabix::registeredDialog(number);
    if (!dialog) return false;
    data = dialog->macro;
    return true;
}

bool EndDlgMacroModeless(int number) {
    DlgMacro* dialog = tabix::registeredDialog(number);
    if (!dialog) return false;
    if (dialog->macro.deferClose) {
        const int timerId = ui::desktop().setTimer(kDelayedCloseMs, [](int id) { tabix::DelayedCloseTimer(id); });
        tabix::pendingCloseList().emplace_back(unsigned(timerId), number);
        return true;
    }
    if (!destroyWindow(*dialog)) return false;
    // Destroying ran the dialog's handlers; the entry is looked up again.
    if (tabix::registeredDialog(number) == dialog) freeEntry(number);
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
    auto& registry = tabix::macroDialogRegistry();
    if (number == int(registry.size()) - 1)
        for (int i = number; i >= 0 && !registry[size_t(i)]; --i) registry.pop_back();
    acedPostCommandPrompt();
    return true;
}

void DestroyAllMacroDlgs() {
    for (int i = int(tabix::macroDialogRegistry().size()) - 1; i >= 0; --i) EndDlgMacroModeless(i);
}

bool StartDlgEditConstrModal(EditConstrData& data) {
    ModuleResourceScope scope;
    DlgEditMacro editor(cad::mainWindow());
    editor.data = data;
    return editor.doModal(cad::mainWindow()) == ui::id::ok;
}

bool StartDlgEditConstraints(EditConstrData& data) {
    ModuleResourceScope scope;
    if (tabix::editorSlot()) return true;
    ui::Window* main = cad::mainWindow();
    std::unique_ptr<DlgEditMacro> made(new (std::nothrow) DlgEditMacro(main));
    if (!made) return false;
    made->data = data;
    made->modeless = true;
    DlgEditMacro* editor = made.get();
    tabix::editorSlot() = std::move(made);
    const bool created = editor->createModeless(main);
    ui::WindowHandle window = editor->handle();
    if (created && window.isWindow()) editor->setVisible(true);
    if (!created || !window.isWindow()) {
        // No editor to show: the slot must not keep a dead one, or every
        // later start would find it and show nothing.
        if (tabix::editorSlot().get() == editor) ui::desktop().deleteLater(std::move(tabix::editorSlot()));
        tabix::editorSlot().reset();
        acutPrintf("Macro editor could not be opened\n");
        return false;
    }
    if (main) {
        main->setFocus();
        if (window.isWindow()) editor->bringToTop();
    }
    return true;
}

void EndDlgEditConstraints() {
    if (!tabix::editorSlot()) return;
    DlgEditMacro* editor = tabix::editorSlot().get();
    const bool destroyed = destroyWindow(*editor);
    // Destroying ran the editor's handlers; the slot is looked at again.
    if (tabix::editorSlot().get() == editor) ui::desktop().deleteLater(std::move(tabix::editorSlot()));
    tabix::editorSlot().reset();
    if (!destroyed) acutPrintf("Erase window failed\n");
    acedPostCommandPrompt();
}
