// The suite's loader module: brings in the core library's module and the
// dialog module from its own folder, in that order, and takes them out
// again in the reverse order.
#include <dlfcn.h>

#include <string>

#include "host/modules/suite_module.h"
#include "platform/cad/api_version.h"
#include "platform/cad/rx.h"
#include "platform/cad/command_line.h"
#include "platform/files/files.h"

namespace {

const char* const kSuite[] = {"Keldra.arx", "Tabix.arx"};

using suite_module::linker;

// This module's folder as a system path ending in "\\".
std::string ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname) return {};
    std::string native = info.dli_fname;
    native.erase(native.find_last_of('/') + 1);
    return files::toSystem(native.empty() ? "./" : native);
}

void loadSuite() {
    const std::string folder = ownFolder();
    for (const char* module : kSuite) {
        // Tabix links against the core library: without it there is no point going on.
        if (!linker()->loadModule((folder + module).c_str(), true)) {
            acutPrintf("The suite is not loaded: %s failed.\n", module);
            return;
        }
    }
}

void unloadSuite() {
    for (int i = int(std::size(kSuite)) - 1; i >= 0; --i)
        if (linker()->isModuleLoaded(kSuite[i])) linker()->unloadModule(kSuite[i], true);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message,
                                                                                void* appId) {
    return suite_module::handleEntry(message, appId, &loadSuite, &unloadSuite);
}
