// The module's entry point: what it does on the host's load and unload
// messages.
#include "platform/cad/api_version.h"
#include "platform/cad/rx.h"
#include "tabix/frame/launchers.h"
#include "tabix/frame/module_state.h"
#include "tabix/frame/tabix_export.h"
#include "ui/desktop.h"

extern "C" TABIX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
    case AcRx::kInitAppMsg: {
        // A module whose resources could not be registered cannot show a
        // single dialog; refusing the load is the only safe answer.
        if (!tabix::attached()) return AcRx::kRetError;
        if (auto* linker = dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker"))) {
            linker->unlockApplication(appId);
            linker->registerAppMDIAware(appId);
        }
        tabix::loadBoxPictures();
        break;
    }
    case AcRx::kUnloadAppMsg: {
        if (auto* commands = dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS")))
            commands->removeGroup("ARDOVAN_TABIX");
        DestroyAllMacroDlgs();
        EndDlgEditConstraints();
        // Closes still deferred would leave timers behind that call into
        // the module after it is gone.
        tabix::CancelPendingCloses();
        // The module's code goes with it: no window of its classes may be
        // left waiting to be freed.
        ui::desktop().freeDeferredWindows();
        break;
    }
    default:
        break;
    }
    return AcRx::kRetOK;
}
