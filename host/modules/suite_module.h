// What the suite's own modules share at their entry: the host's dynamic
// linker and the usual answer to the load and unload messages.
#pragma once

#include "platform/cad/rx.h"

namespace suite_module {

inline AcRxDynamicLinker* linker() {
    return dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker"));
}

// On kInitAppMsg the module is unlocked (so that it can be unloaded again)
// and declared able to work with several open drawings, then `onInit` runs;
// on kUnloadAppMsg `onUnload` runs. Other messages are ignored. The answer
// is always kRetOK.
inline AcRx::AppRetCode handleEntry(AcRx::AppMsgCode message, void* appId, void (*onInit)(), void (*onUnload)()) {
    switch (message) {
    case AcRx::kInitAppMsg:
        linker()->unlockApplication(appId);
        linker()->registerAppMDIAware(appId);
        onInit();
        break;
    case AcRx::kUnloadAppMsg:
        onUnload();
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}

}  // namespace suite_module
