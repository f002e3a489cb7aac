// The core library's services that need no window.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_files.h"
#include "keldra/kry_lists.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "keldra/kry_string.h"
