// The owner every modal dialog of the module runs under.
#pragma once

#include "ui/desktop.h"
#include "ui/window.h"

namespace tabix {

// The top-level window of `caller` (the window whose handler opens the
// dialog), or the active window when there is no live caller. The owner is
// disabled for the modal run, so the window whose handler waits in it can
// be neither clicked nor closed meanwhile.
inline ui::Window* modalOwner(ui::Window* caller = nullptr) {
    if (caller && caller->isLive()) return caller->topLevel();
    return ui::desktop().activeWindow();
}

}  // namespace tabix
