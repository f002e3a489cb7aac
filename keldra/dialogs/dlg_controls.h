// Small helpers the dialogs use on their controls.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

namespace ui {
class Window;
class Dialog;
class ComboBox;
class ListBox;
class Button;
}

// Replaces the entries of a combo box (or list box) by exactly `items`, in
// their order, even for a sorted one; no entry is selected afterwards. False
// for a null control.
bool FillCombo(ui::ComboBox* combo, const Kry_StringArray& items);
bool FillList(ui::ListBox* list, const Kry_StringArray& items);

// Enables or disables, shows or hides the control `id` of `dialog` (found
// anywhere below it); false when there is no such control.
bool EnDisCtrl(ui::Window* dialog, int id, bool enable);
bool ShowOrHideCtrl(ui::Window* dialog, int id, bool show);

// The dialog that owns `window`: the nearest dialog at or above it that is
// not a child page. False, and `owner` null, when there is none.
bool getDlgOwner(ui::Window* window, ui::Dialog*& owner);

// Makes a three-state box a two-state one of the same kind (automatic or
// not); a box showing the mixed state becomes unchecked, as the click that
// just reached the third state would have given on a two-state box. False
// when `id` is no check box.
bool disableTriState(ui::Window* dialog, int id);
bool disableTriState(ui::Button* box);

// Flips a check box as a click on its label should: the mixed state is
// removed first (disableTriState), then checked becomes unchecked and the
// other way round. The parent is not notified. False when `id` is no check box.
bool changeCheckStatus(ui::Window* dialog, int id);
