// Module-wide state of the frame, in one place: the box pictures, the
// registry's pending closes and the dialogs waiting to be deleted. The
// module's resources and their scope come from the corelib part.
#pragma once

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
std::vector<DlgMacro*>& macroDialogRegistry();
// (timer identifier, dialog number) of each deferred close.
std::vector<std::pair<unsigned, int>>& pendingCloseList();
// The modeless macro editor, or null.
DlgEditMacro*& editorSlot();
// False when the library attach could not register the module's resources.
bool attached();

// The timer routine of a deferred close.
void DelayedCloseTimer(int timerId);
// Kills every deferred-close timer and destroys the dialogs they wait for,
// whatever their flag says: the module is going away, and neither a timer
// nor a window may call into it afterwards.
void CancelPendingCloses();
// Number of deferred closes still waiting.
int pendingCloseCount();

// A destroyed dialog is deleted later, at the next call of a launcher or at
// unload, because the close may come from inside one of its own handlers.
void retireWindow(ui::Window* window);
void deleteRetiredWindows();

}  // namespace tabix
