// What the module takes from the core library: texts, lists, property
// lists, settings, texts by number, dialog sizes, file helpers, widgets,
// the macro records and the resource override.
#pragma once

#include "keldra/keldra.h"
#include "keldra/macro/live_macros.h"
#include "keldra/macro/macro_data.h"
#include "keldra/resource_override.h"
