// The module's exported launchers of the frame: the modeless macro-dialog
// registry and the macro editor's slot. Called by the core library.
#pragma once

#include "tabix/corelib/corelib.h"
#include "tabix/frame/tabix_export.h"

// --- Macro dialogs ---------------------------------------------------------
// Runs the macro dialog modal without a parent; copies the dialog's data
// back into `data` however the dialog ended.
TABIX_EXPORT void StartDlgMacro(MacroData& data);
// Opens a modeless macro dialog on a copy of `data` and answers its number
// in `number` (the highest empty registry entry, else a new one at the
// end). With `keepFocus` false the main window keeps the keyboard focus.
// False, with `number` left at the reserved entry, when the dialog could
// not be made.
TABIX_EXPORT bool StartDlgMacroModeless(bool keepFocus, MacroData& data, int& number);
// Copies the open dialog's current data; false for an unknown number.
TABIX_EXPORT bool GetDlgMacroData(int number, MacroData& data);
// Closes dialog `number`. While its data has `deferClose` set the close is
// retried every 50 ms (and true is answered at once). False for an unknown
// number, or when the window refused to go.
TABIX_EXPORT bool EndDlgMacroModeless(int number);
// EndDlgMacroModeless for every number, the last first.
TABIX_EXPORT void DestroyAllMacroDlgs();

// --- Macro editor ------------------------------------------------------------
// Runs the editor modal on a copy of `data`; true when it ended with OK.
TABIX_EXPORT bool StartDlgEditConstrModal(EditConstrData& data);
// Opens the modeless editor unless one is open; always true.
TABIX_EXPORT bool StartDlgEditConstraints(EditConstrData& data);
// Closes the modeless editor when one is open.
TABIX_EXPORT void EndDlgEditConstraints();
