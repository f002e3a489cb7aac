// The module's resources ("tabix" and every "tabix_<part>" resource module)
// and the one way to put them first. Every part that shows a dialog or
// loads a picture of the module holds a ModuleResourceScope for as long as
// it needs them.
#pragma once

#include <string>

#include "keldra/resource_override.h"

namespace tabix {

// The name under which the module's resources are registered: "tabix".
const std::string& moduleInstance();
// The module's one override. It knows the module's name from its first use,
// so parts linked without the frame (as their tests are) find the same
// resources as the module does.
VhTempResourceOverride& resourceOverride();

}  // namespace tabix

// Makes the module's resources the first source of dialog templates and
// pictures while it lives. Every launcher that shows a dialog holds one for
// the dialog's whole run; it is released on every way out. Nests.
class ModuleResourceScope {
public:
    ModuleResourceScope() : active_(tabix::resourceOverride().SetDefaultResource()) {}
    ~ModuleResourceScope() {
        if (active_) tabix::resourceOverride().RestoreOriginalResource();
    }
    ModuleResourceScope(const ModuleResourceScope&) = delete;
    ModuleResourceScope& operator=(const ModuleResourceScope&) = delete;

private:
    bool active_;
};
