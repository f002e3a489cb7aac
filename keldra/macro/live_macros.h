// The macro records that open dialogs edit. A dialog announces its own copy
// while it lives, so that the core library can reach the copy it works on
// (for instance to set `deferClose` while an update runs), found by the id
// of the first edited instance.
#pragma once

#include "keldra/macro/macro_data.h"

// Announces `macro` (the dialog's own copy) until DetachLiveMacro. Attaching
// the same record twice keeps one entry.
void AttachLiveMacro(MacroData& macro);
void DetachLiveMacro(MacroData& macro);
// The live record whose objectIds starts with `id`, the one attached last
// when several do; null when none.
MacroData* FindLiveMacro(AcDbObjectId id);
