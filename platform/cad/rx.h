// The CAD host's run-time extension interface: entry-point messages, the
// system registry, the dynamic linker that loads modules, and the command
// stack that holds the commands modules register.
//
// A module is a shared object with the extension ".arx" that exports
//   extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);
//   extern "C" int acrxGetApiVersion();   // see api_version.h
// The host sends kInitAppMsg after loading it and kUnloadAppMsg before
// unloading it. `appId` names the module in the dynamic linker's calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace AcRx {

enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kQuitMsg = 5,
};

enum AppRetCode {
    kRetOK = 0,
    kRetError = 3,
};

}  // namespace AcRx

using AcRxEntryPointFunction = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
using AcRxApiVersionFunction = int (*)();
// A registered command: it reads its input through cad::getString and the
// picks of editor.h and reports a failure with cad::failCommand.
using AcRxFunctionPtr = void (*)();

// Everything the system registry holds derives from this.
class AcRxObject {
public:
    virtual ~AcRxObject() = default;
};

// The system registry: services by name. The host enters "DynamicLinker"
// and "ACAD_REGISTERED_COMMANDS"; `at` answers null for any other name.
class AcRxDictionary {
public:
    virtual ~AcRxDictionary() = default;
    virtual AcRxObject* at(const char* name) const = 0;
};
AcRxDictionary* acrxSysRegistry();

// Loads and unloads modules. Module names are file names ("Tabix.arx"),
// compared without regard to letter case; paths are system paths.
class AcRxDynamicLinker : public AcRxObject {
public:
    // Loads the module, checks its exports and API version and sends
    // kInitAppMsg. A file that is missing, is not a shared object, lacks an
    // export, has another API version or whose initialisation answers
    // kRetError is refused with one line on the command line, and nothing
    // stays loaded. Loading a loaded module again changes nothing and
    // answers true. `printIt` adds a line for a successful load.
    virtual bool loadModule(const char* path, bool printIt) = 0;
    // Sends kUnloadAppMsg and unloads: the module's commands are removed and
    // it is no longer loaded; its code stays mapped until the process ends,
    // so that loading it again finds its static data as the unload left it.
    // False, with a line, for a module that is not loaded or is still
    // locked (modules are locked until they call unlockApplication).
    virtual bool unloadModule(const char* nameOrPath, bool printIt) = 0;
    virtual bool isModuleLoaded(const char* nameOrPath) const = 0;
    // Names of the loaded modules in load order.
    virtual std::vector<std::string> loadedModules() const = 0;

    // `appId` is the value the module's entry point received.
    virtual bool unlockApplication(void* appId) = 0;
    virtual bool lockApplication(void* appId) = 0;
    virtual bool isApplicationLocked(const char* nameOrPath) const = 0;
    virtual bool registerAppMDIAware(void* appId) = 0;
    virtual bool isAppMDIAware(const char* nameOrPath) const = 0;
    // An exported symbol of a loaded module (by its linker name), or null.
    virtual void* getSymbolAddress(const char* nameOrPath, const char* symbol) const = 0;
};

// The commands modules register, in named groups. A name typed on the
// command line finds the command of the group registered last that has it.
class AcEdCommandStack : public AcRxObject {
public:
    // False when the group already has a command of that global name.
    virtual bool addCommand(const char* groupName, const char* globalName, const char* localName,
                            int flags, AcRxFunctionPtr function) = 0;
    virtual bool removeCmd(const char* groupName, const char* globalName) = 0;
    // False when there is no such group.
    virtual bool removeGroup(const char* groupName) = 0;
    virtual bool hasGroup(const char* groupName) const = 0;
    // By global or local name, letter case ignored; null when unknown.
    virtual AcRxFunctionPtr lookupCmd(const char* name) const = 0;
    virtual std::vector<std::string> groupNames() const = 0;
    // The global names of a group's commands, in the order they were added.
    virtual std::vector<std::string> commandNames(const char* groupName) const = 0;
};

namespace cad {

// What the host's HELP says of a command a module registers: its answers in
// the order it asks for them ("<number> <macro name>") and one line on what
// it does. Describing a command again replaces its text.
struct CommandHelp {
    std::string arguments;
    std::string summary;
};
void describeCommand(std::string_view name, std::string_view arguments, std::string_view summary);
// False when no module described the command (letter case ignored).
bool commandHelp(std::string_view name, CommandHelp& help);

}  // namespace cad
