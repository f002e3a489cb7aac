// The core library's controls for the dialogs.
#pragma once

#include "keldra/widgets/button_st.h"
#include "keldra/widgets/combos.h"
#include "keldra/widgets/image_list_ctrl.h"
#include "keldra/widgets/resizer.h"
