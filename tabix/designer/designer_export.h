// Export marks of the designer's classes and functions: the module's
// TABIX_EXPORT, and TABIX_HIDDEN for what an exported class keeps inside.
#pragma once

#include "tabix/frame/tabix_export.h"

// Members of an exported class that stay inside the module: the module
// exports exactly the members its callers are promised.
#ifndef TABIX_HIDDEN
#define TABIX_HIDDEN __attribute__((visibility("hidden")))
#endif
