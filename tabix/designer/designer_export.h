// Export marks of the designer's classes and functions.
//
// The module's own export header defines TABIX_EXPORT; until a build has it,
// the same meaning is given here, so that the designer builds on its own.
#pragma once

#if __has_include("tabix/frame/tabix_export.h")
#include "tabix/frame/tabix_export.h"
#endif

#ifndef TABIX_EXPORT
#define TABIX_EXPORT __attribute__((visibility("default")))
#endif

// Members of an exported class that stay inside the module: the module
// exports exactly the members its callers are promised.
#ifndef TABIX_HIDDEN
#define TABIX_HIDDEN __attribute__((visibility("hidden")))
#endif
