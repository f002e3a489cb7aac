// Module-wide state and the library's attach and detach. Everything lives
// in this one file so that its construction order is the order written
// here (the attach comes last) and its destruction the reverse (the detach
// runs first, while the state it cleans up still exists).
#include "tabix/frame/module_state.h"

#include "platform/cad/editor.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "tabix/macrodlg/dlg_macro_dialog.h"
#include "ui/resources.h"

// Made by ui_add_resources for the module's resource script.
void uiRegisterResources_tabix();

namespace {

ui::Bitmap CheckedBox, UncheckedBox;
bool BoxPicturesLoaded = false;
std::vector<std::unique_ptr<DlgMacro>> MacroDialogRegistry;
std::vector<std::pair<unsigned, int>> PendingCloseList;
std::unique_ptr<DlgEditMacro> EditorSlot;
bool Attached = false;

struct LibraryEntry {
    // Process attach. The resources are registered here rather than by their
    // own static initialiser, whose order against this one is not fixed.
    LibraryEntry() {
        uiRegisterResources_tabix();
        tabix::resourceOverride().SaveDefaultResource(tabix::moduleInstance());
        Attached = cad::registerExtensionModule(tabix::moduleInstance());
    }
    // Process detach. After an unload message nothing is left to cancel;
    // this covers a host that unloads without one, so that no timer or
    // window calls into the unmapped module.
    ~LibraryEntry() {
        tabix::CloseEverything();
        if (Attached) cad::unregisterExtensionModule(tabix::moduleInstance());
        Attached = false;
    }
} Entry;

}  // namespace

namespace tabix {

const ui::Bitmap& checkedBoxPicture() { return CheckedBox; }
const ui::Bitmap& uncheckedBoxPicture() { return UncheckedBox; }
std::vector<std::unique_ptr<DlgMacro>>& macroDialogRegistry() { return MacroDialogRegistry; }
DlgMacro* registeredDialog(int number) {
    if (number < 0 || number >= int(MacroDialogRegistry.size())) return nullptr;
    return MacroDialogRegistry[size_t(number)].get();
}
std::vector<std::pair<unsigned, int>>& pendingCloseList() { return PendingCloseList; }
std::unique_ptr<DlgEditMacro>& editorSlot() { return EditorSlot; }
bool attached() { return Attached; }

bool loadBoxPictures() {
    if (BoxPicturesLoaded) return true;
    ModuleResourceScope scope;
    BoxPicturesLoaded = ui::loadBitmapResource(8134, CheckedBox) && ui::loadBitmapResource(8136, UncheckedBox);
    return BoxPicturesLoaded;
}

}  // namespace tabix
