/*
 * One static table drives the whole page: an entry ties a control id to a picture file, a caption
 * number and a command code. Dialog initialisation walks the table to attach and dress the button
 * objects, and a click is looked up in the same table so that its code can go to the editor. The
 * button objects are matched to entries by position alone, so table and array must keep the same
 * order and length.
 */
#include "tabix/macroedit/dlg_edit_macro_commands_page.h"

#include "keldra/kry_settings.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "ui/bitmap.h"
#include "ui/controls.h"

namespace {

// Light grey is the pictures' transparent colour.
constexpr ui::Color kTransparent{192, 192, 192};

}  // namespace

const std::array<DlgEditMacroCommandsPage::Command, DlgEditMacroCommandsPage::kCommandCount>&
DlgEditMacroCommandsPage::commands() {
    static const std::array<Command, kCommandCount> table{{
        {1024, "Parallel.bmp", 903, 0},
        {1025, "Perpendicular.bmp", 904, 1},
        {1026, "Coincident.bmp", 905, 2},
        {1027, "Symmetric.bmp", 906, 3},
        {1028, "Tangent.bmp", 907, 4},
        {1029, "Concentric.bmp", 908, 5},
        {1030, "EqualRadius.bmp", 909, 6},
        {1031, "Distance.bmp", 910, 7},
        {1032, "Angle.bmp", 911, 8},
        {1033, "Radius.bmp", 912, 9},
        {1034, "", 0, 10},
        {1035, "AddModule.bmp", 913, 11},
        {1036, "BoltPattern.bmp", 914, 12},
        {1037, "CoordSys.bmp", 915, 13},
    }};
    return table;
}

int DlgEditMacroCommandsPage::commandCode(int id) {
    for (const Command& c : commands())
        if (c.id == id) return c.code;
    // Codes start at 0, so a negative number is free to mean that no entry matched.
    return -1;
}

const CButtonST* DlgEditMacroCommandsPage::button(int id) const {
    for (size_t i = 0; i < commands().size(); ++i)
        if (commands()[i].id == id) return &buttons_[i];
    return nullptr;
}

bool DlgEditMacroCommandsPage::onInitDialog() {
    const Kry_String folder = gSettings.kryDir() + "icons\\";
    for (size_t i = 0; i < commands().size(); ++i) {
        const Command& c = commands()[i];
        CButtonST& b = buttons_[i];
        // A control that cannot be attached is skipped on its own; the remaining buttons are still
        // set up.
        if (!b.attach(this, c.id)) continue;
        b.setFlat(false);
        b.setFlatFocus(false);
        b.setPictureAbove(true);
        if (c.caption > 0) setItemText(c.id, dialString(c.caption).str());
        if (*c.picture) {
            ui::Bitmap picture;
            // A missing picture leaves the caption alone on the button.
            if (ui::loadBitmapFile((folder + c.picture).str(), picture)) b.setBitmap(picture, kTransparent);
        }
    }
    return false;
}

void DlgEditMacroCommandsPage::onCommand(int id, int code, ui::Window* source) {
    const int command = commandCode(id);
    // The test is `< 0`, not `<= 0`, because button 1024 has code 0.
    if (command < 0 || code != ui::notify::buttonClicked) {
        DlgEditMacroPage::onCommand(id, code, source);
        return;
    }
    // Only a page inside an editor starts commands.
    if (!parent()) return;
    if (DlgEditMacro* e = editor()) e->runCommand(command);
}
