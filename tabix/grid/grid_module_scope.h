// Puts the module's resources ("tabix" and its parts' "tabix_<part>"
// modules) first in the search order while it lives, as every launcher of
// a dialog needs for the dialog's whole run. Nests; released on every way out.
#pragma once

#include "keldra/resource_override.h"

class GridModuleScope {
public:
    GridModuleScope();
    ~GridModuleScope();
    GridModuleScope(const GridModuleScope&) = delete;
    GridModuleScope& operator=(const GridModuleScope&) = delete;

private:
    bool active_;
};
