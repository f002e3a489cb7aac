// Set-up of the dialogs' picture buttons on the core library's CButtonST.
#pragma once

#include "keldra/kry_string.h"

class CButtonST;
namespace ui {
class Window;
}

// Turns the push button `controlId` of `dialog` into an icon button: the
// normal (not flat) look, no flat focus rectangle, `tooltip` as its tooltip
// unless that is empty, and the icon resource `iconId` of this module.
// False when `dialog` or `button` is null; true otherwise.
bool setIconButton(ui::Window* dialog, CButtonST* button, int controlId, int iconId, const Kry_String& tooltip);

// Puts the bitmap file `fileName` on a push button: in the installation's
// "icons\\" folder when `inIconsFolder`, else as given. With `attach` the
// button object is first attached to the control `controlId` of `dialog`.
// White (0xFFFFFF) is transparent when `whiteIsTransparent`, light grey
// (0xC0C0C0) otherwise; the disabled image stays coloured, no border is
// drawn, and the button is left disabled: dialogs enable it when it applies.
// Nothing when `dialog` or `button` is null.
void setBitmapButton(ui::Window* dialog, CButtonST* button, int controlId, const Kry_String& fileName,
                     bool inIconsFolder, bool whiteIsTransparent, bool attach);

// The path setBitmapButton reads for `fileName`.
Kry_String bitmapButtonPath(const Kry_String& fileName, bool inIconsFolder);
