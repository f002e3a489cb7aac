/*
 * Dresses a CButtonST for a dialog, with an icon resource or with a picture file whose path
 * bitmapButtonPath builds.
 */
#include "tabix/grid/dialog_buttons.h"

#include "keldra/kry_settings.h"
#include "keldra/widgets/button_st.h"
#include "ui/bitmap.h"

bool setIconButton(ui::Window* dialog, CButtonST* button, int controlId, int iconId, const Kry_String& tooltip) {
    if (!dialog || !button) return false;
    button->attach(dialog, controlId);
    button->setFlat(false, true);
    button->setFlatFocus(false);
    if (!tooltip.isEmpty()) button->setTooltipText(tooltip);
    button->setIcon(iconId);
    return true;
}

Kry_String bitmapButtonPath(const Kry_String& fileName, bool inIconsFolder) {
    // No separator is inserted, so kryDir() has to end in one: "C:\\K\\" and "a.bmp" give
    // "C:\\K\\icons\\a.bmp".
    return inIconsFolder ? gSettings.kryDir() + "icons\\" + fileName : fileName;
}

void setBitmapButton(ui::Window* dialog, CButtonST* button, int controlId, const Kry_String& fileName,
                     bool inIconsFolder, bool whiteIsTransparent, bool attach) {
    if (!dialog || !button) return;
    if (attach) button->attach(dialog, controlId);
    button->setColoredDisabled(true);
    ui::Bitmap picture;
    // A picture that fails to load is skipped without a message; the border and disabled settings
    // below still apply.
    if (ui::loadBitmapFile(bitmapButtonPath(fileName, inIconsFolder).str(), picture))
        button->setBitmap(picture, ui::Color::fromRgb(whiteIsTransparent ? 0xFFFFFF : 0xC0C0C0));
    button->setDrawBorder(false);
    button->enable(false);
}
