// Module-wide state of the frame, in one place: the box pictures, the
// registry with its pending closes, and the editor slot. The module's
// resources and their scope come from the corelib part.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tabix/corelib/corelib.h"
#include "tabix/corelib/module_resources.h"
#include "ui/bitmap.h"

namespace ui {
class Window;
}
class DlgMacro;
class DlgEditMacro;

namespace tabix {

// The 13 by 13 pictures of a ticked and an empty box (bitmaps 8134, 8136),
// loaded once at kInitAppMsg. Empty bitmaps until then.
const ui::Bitmap& checkedBoxPicture();
const ui::Bitmap& uncheckedBoxPicture();
bool loadBoxPictures();

// Index = the dialog number handed to the caller; null = an empty entry.
// The registry owns its dialogs; a closed one goes to the desktop's
// deferred delete, since the close may come from inside its own handlers.
std::vector<std::unique_ptr<DlgMacro>>& macroDialogRegistry();
// The registered dialog `number`, or null.
DlgMacro* registeredDialog(int number);
// (timer identifier, dialog number) of each deferred close.
std::vector<std::pair<unsigned, int>>& pendingCloseList();
// The modeless macro editor, or empty; owned like the registry's dialogs.
std::unique_ptr<DlgEditMacro>& editorSlot();
// False when the library attach could not register the module's resources.
bool attached();

// The timer routine of a deferred close.
void DelayedCloseTimer(int timerId);
// Kills every deferred-close timer and destroys the dialogs they wait for,
// whatever their flag says: the module is going away, and neither a timer
// nor a window may call into it afterwards.
void CancelPendingCloses();
// CancelPendingCloses, then every registered dialog and the editor are
// destroyed and freed: nothing of the module may outlive it.
void CloseEverything();
// Number of deferred closes still waiting.
int pendingCloseCount();

}  // namespace tabix
