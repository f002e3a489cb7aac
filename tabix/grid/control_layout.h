// ControlLayout: remembers where the controls of a resizable dialog sat and
// moves or stretches them when the dialog's size changes.
//
// Dialogs call init and setAnchors while they initialise and apply from
// their size-change handler. Flags, one set per direction (bits):
//   2  the left (top) edge keeps its distance from the dialog's left (top) edge
//   1  the width (height) stays the same
//   4  the right (bottom) edge keeps its distance from the dialog's right (bottom) edge
// The combinations in use: 3 fixed, 5 keeps its size and follows the right
// (bottom) edge, 6 left (top) fixed and right (bottom) follows: stretch.
// A child left at flags 0 scales with the dialog in both directions.
#pragma once

#include "ui/geometry.h"
#include "ui/window.h"

#include <vector>

class ControlLayout {
public:
    enum Flags : int { keepSize = 1, keepNear = 2, keepFar = 4 };

    struct Entry {
        ui::Rect rect{};         // in the dialog's client coordinates at init
        ui::WindowHandle window;
        int horizontal = 0;
        int vertical = 0;
    };

    std::vector<Entry> entries;  // one per registered child, in window order
    ui::WindowHandle dialog;
    ui::Rect initialRect{};      // the dialog's window rectangle at init

    // Stores the window and empties the list; nothing more when the window
    // does not exist. Otherwise takes the dialog's window rectangle and
    // registers each direct child from the top one in window order, except
    // toolbars (class "ToolbarWindow32", compared without case).
    void init(ui::Window* dialogWindow);
    // Sets the flags of the entry of the dialog's control `controlId`; false
    // when no entry has that window (for instance a control made after init).
    bool setAnchors(int controlId, int horizontal, int vertical);
    // Moves every registered child for the dialog's present size; all moves
    // are worked out first and carried out together, z-order untouched.
    // Nothing when the dialog no longer exists.
    void apply();

    // Where apply puts an entry for a dialog of window size (width, height).
    ui::Rect placeFor(const Entry& entry, int width, int height) const;
};
