/*
 * Switches the default resource module through one shared override that saves "tabix" on first
 * use, and switches back only if that worked.
 */
#include "tabix/grid/grid_module_scope.h"

namespace {

VhTempResourceOverride& gridOverride() {
    static VhTempResourceOverride override;
    static const bool saved = (override.SaveDefaultResource("tabix"), true);
    (void)saved;
    return override;
}

}  // namespace

GridModuleScope::GridModuleScope() : active_(gridOverride().SetDefaultResource()) {}

GridModuleScope::~GridModuleScope() {
    if (active_) gridOverride().RestoreOriginalResource();
}
