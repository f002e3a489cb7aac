// The information dialog: a title, lines in a read-only field the user can
// scroll and copy from, and one button that closes it.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

namespace ui {
class Window;
}

struct DlgInfoData {
    Kry_String title;
    Kry_String buttonText;  // dialString(285) "Close" when empty
    Kry_StringArray lines;
};

// The template of the dialog in the core library's resources.
inline constexpr int kDlgInfoTemplate = 8890;
inline constexpr int kDlgInfoText = 8891;

// Shows the dialog modally; true when it ran (it has no cancel of its own).
bool ExportStartDlgInfo(DlgInfoData& data, ui::Window* owner = nullptr);
