// The core library's dialog services: sizes, file choice, the information
// dialog and small control helpers.
#pragma once

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_files.h"
#include "keldra/dialogs/dlg_info.h"
#include "keldra/dialogs/dlg_size.h"
