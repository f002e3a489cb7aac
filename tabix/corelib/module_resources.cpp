#include "tabix/corelib/module_resources.h"

namespace tabix {

const std::string& moduleInstance() {
    static const std::string name = "tabix";
    return name;
}

VhTempResourceOverride& resourceOverride() {
    // Made on first use, so it outlives every static that used it while
    // being made (the frame's attach among them).
    static VhTempResourceOverride override;
    static const bool saved = (override.SaveDefaultResource(moduleInstance()), true);
    (void)saved;
    return override;
}

}  // namespace tabix
