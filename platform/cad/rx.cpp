// The system registry, the dynamic linker and the command stack.
#include "platform/cad/rx.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "platform/cad/host_services.h"
#include "platform/cad/host_version.h"
#include "platform/cad/command_line.h"
#include "platform/files/files.h"

namespace {

// Loads shared objects as modules, keeps the commands they register and finds both again by name
// without regard to letter case. loadModule checks the file and its exports, records the module
// and sends it the init message, during which it can reach the linker and the command stack
// through the system registry. Unloading sends the unload message, then drops the commands whose
// code lies in that module, and last its record. The linker therefore works on the same command
// stack that the registry hands out. Help texts are kept apart from the commands, by lower-case
// name.
std::string lower(std::string_view text) {
    std::string out(text);
    // The cast matters: tolower is undefined for a negative char, which bytes above 127 are where
    // char is signed.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The module name of a path: its last part.
std::string fileNameOf(std::string_view path) {
    // Both kinds of separator count, so "mods\Tabix.arx" and "mods/Tabix.arx" give "Tabix.arx". A
    // path that ends in a separator gives an empty name, which loadModule refuses.
    size_t cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// --- Command stack -------------------------------------------------------------

class CommandStack final : public AcEdCommandStack {
public:
    bool addCommand(const char* groupName, const char* globalName, const char* localName, int flags,
                    AcRxFunctionPtr function) override {
        if (!groupName || !globalName || !*globalName || !function) return false;
        Group* group = findGroup(groupName);
        if (!group) {
            groups_.push_back({groupName, {}});
            // Taken after push_back, which may move the groups and would leave an earlier pointer
            // dangling.
            group = &groups_.back();
        }
        // Only global names within this one group are compared. The same name may stand in another
        // group, where lookupCmd decides between them.
        for (const Command& c : group->commands)
            if (lower(c.globalName) == lower(globalName)) return false;
        group->commands.push_back({globalName, localName && *localName ? localName : globalName, flags,
                                   function});
        return true;
    }
    bool removeCmd(const char* groupName, const char* globalName) override {
        Group* group = findGroup(groupName ? groupName : "");
        if (!group || !globalName) return false;
        auto& list = group->commands;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const Command& c) { return lower(c.globalName) == lower(globalName); });
        if (it == list.end()) return false;
        // The group stays even when this was its last command, so hasGroup() still answers true
        // until the group itself is removed.
        list.erase(it);
        return true;
    }
    bool removeGroup(const char* groupName) override {
        if (!groupName) return false;
        auto it = std::find_if(groups_.begin(), groups_.end(),
                               [&](const Group& g) { return lower(g.name) == lower(groupName); });
        if (it == groups_.end()) return false;
        groups_.erase(it);
        return true;
    }
    bool hasGroup(const char* groupName) const override {
        if (!groupName) return false;
        for (const Group& g : groups_)
            if (lower(g.name) == lower(groupName)) return true;
        return false;
    }
    AcRxFunctionPtr lookupCmd(const char* name) const override {
        if (!name) return nullptr;
        const std::string key = lower(name);
        // Groups are searched from the newest to the oldest, commands within a group from the
        // oldest on. If groups A and then B both hold "OPEN", the one in B runs; removing B brings
        // back the one in A.
        for (auto g = groups_.rbegin(); g != groups_.rend(); ++g)
            for (const Command& c : g->commands)
                if (lower(c.globalName) == key || lower(c.localName) == key) return c.function;
        return nullptr;
    }
    std::vector<std::string> groupNames() const override {
        std::vector<std::string> names;
        for (const Group& g : groups_) names.push_back(g.name);
        return names;
    }
    std::vector<std::string> commandNames(const char* groupName) const override {
        std::vector<std::string> names;
        for (const Group& g : groups_)
            if (groupName && lower(g.name) == lower(groupName))
                for (const Command& c : g.commands) names.push_back(c.globalName);
        return names;
    }
    // Drops every command whose routine lies in the shared object at `base`,
    // so that no name on the command line leads into unmapped code.
    std::vector<std::string> removeCommandsOf(const void* base) {
        std::vector<std::string> dropped;
        for (Group& g : groups_) {
            auto& list = g.commands;
            for (auto it = list.begin(); it != list.end();) {
                Dl_info info{};
                // dladdr reports the load address of the shared object that contains the routine.
                // Comparing it with the module's base finds the module's commands whatever group
                // they were put in.
                if (dladdr(reinterpret_cast<void*>(it->function), &info) != 0 && info.dli_fbase == base) {
                    dropped.push_back(g.name + " " + it->globalName);
                    it = list.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Erased only after the loop, which still walks the groups. Any group without commands
        // goes, including one that was already empty.
        std::erase_if(groups_, [](const Group& g) { return g.commands.empty(); });
        return dropped;
    }

private:
    struct Command {
        std::string globalName, localName;
        int flags = 0;
        AcRxFunctionPtr function = nullptr;
    };
    struct Group {
        std::string name;
        std::vector<Command> commands;
    };
    Group* findGroup(std::string_view name) {
        for (Group& g : groups_)
            if (lower(g.name) == lower(name)) return &g;
        return nullptr;
    }
    std::vector<Group> groups_;
};

// --- Dynamic linker --------------------------------------------------------------

struct Module {
    std::string name;
    std::string path;
    void* handle = nullptr;
    // Load address of the shared object, compared with that of each command's routine on release.
    const void* base = nullptr;
    AcRxEntryPointFunction entry = nullptr;
    // Modules start locked, so an ordinary unload is refused until the module has called
    // unlockApplication with its appId.
    bool locked = true;
    bool mdiAware = false;
    // Set before the unload message is sent, so that a module asking for its own unload from there
    // does not get the message again.
    bool unloading = false;
    std::string loadedBy;  // the module whose initialisation loaded this one
};

class DynamicLinker final : public AcRxDynamicLinker {
public:
    explicit DynamicLinker(CommandStack& commands) : commands_(commands) {}

    bool loadModule(const char* path, bool printIt) override {
        const std::string systemPath = path ? path : "";
        const std::string name = fileNameOf(systemPath);
        if (name.empty()) return refuse(systemPath, "no file name was given");
        // Only the file name counts: a file of the same name in another folder is taken for the
        // loaded module, and the call succeeds without opening it.
        if (find(name)) {
            if (printIt) acutPrintf("Module %s is already loaded.\n", name.c_str());
            return true;
        }
        // Five characters are the least, as in "a.arx"; the length test also keeps the subtraction
        // from wrapping round for shorter names.
        if (name.size() < 5 || lower(name.substr(name.size() - 4)) != ".arx")
            return refuse(systemPath, "a module is a file with the extension \".arx\"");
        if (!files::isFile(systemPath)) return refuse(systemPath, "there is no such file");
        const std::string native = files::toNative(systemPath);
        // Unloading ends the module's life (its unload message, its commands,
        // its entry in the list) but leaves its code mapped: the window
        // layer keeps routines that modules and their libraries register
        // (window classes, paint routines) and cannot take them back, and
        // those must stay callable until the process ends.
        void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            const char* why = dlerror();
            return refuse(systemPath, std::string("it is not a module (") + (why ? why : "unreadable") + ")");
        }
        auto entry = reinterpret_cast<AcRxEntryPointFunction>(dlsym(handle, "acrxEntryPoint"));
        auto version = reinterpret_cast<AcRxApiVersionFunction>(dlsym(handle, "acrxGetApiVersion"));
        if (!entry) {
            dlclose(handle);
            return refuse(systemPath, "it is not a module: it exports no acrxEntryPoint");
        }
        if (!version) {
            dlclose(handle);
            return refuse(systemPath, "it is not a module: it exports no acrxGetApiVersion");
        }
        // Checked before the entry point is called, since a module built against another interface
        // must not touch the host's classes.
        if (version() != cad::kApiVersion) {
            const int got = version();
            dlclose(handle);
            return refuse(systemPath, "it was built for module interface " + std::to_string(got) +
                                          ", this host offers " + std::to_string(cad::kApiVersion));
        }
        Dl_info info{};
        auto record = std::make_unique<Module>();
        record->name = name;
        record->path = systemPath;
        record->handle = handle;
        record->base = dladdr(reinterpret_cast<void*>(entry), &info) != 0 ? info.dli_fbase : nullptr;
        record->entry = entry;
        // The innermost module still initialising counts as the loader: if the init message of
        // A.arx loads B.arx, B records "A.arx". A load from outside any initialisation leaves this
        // empty, which unloadAll relies on.
        record->loadedBy = initialising_.empty() ? std::string() : initialising_.back();
        Module* module = record.get();
        // The record must be in the list before the init message, because unlockApplication and
        // the other appId calls look it up there. It also makes a module that loads itself while
        // initialising get the "already loaded" answer.
        modules_.push_back(std::move(record));

        initialising_.push_back(name);
        const AcRx::AppRetCode answer = entry(AcRx::kInitAppMsg, module);
        initialising_.pop_back();
        // A failed module gets no unload message; release still drops any commands it had
        // registered before it gave up.
        if (answer != AcRx::kRetOK) {
            release(module);
            return refuse(systemPath, "its initialisation failed");
        }
        if (printIt) acutPrintf("Module %s loaded.\n", name.c_str());
        return true;
    }

    bool unloadModule(const char* nameOrPath, bool printIt) override {
        return unload(nameOrPath ? nameOrPath : "", printIt, false);
    }

    bool unload(const std::string& nameOrPath, bool printIt, bool force) {
        Module* module = find(nameOrPath);
        if (!module) {
            if (printIt) acutPrintf("Module %s is not loaded.\n", fileNameOf(nameOrPath).c_str());
            return false;
        }
        if (module->unloading) return false;
        // The refusal is printed even when printIt is false; only unloadAll passes force and gets
        // past the lock.
        if (module->locked && !force) {
            acutPrintf("Module %s is locked and cannot be unloaded.\n", module->name.c_str());
            return false;
        }
        module->unloading = true;
        // Copied, because the record is destroyed before the last message is printed.
        const std::string name = module->name;
        module->entry(AcRx::kUnloadAppMsg, module);
        // The unload message may have unloaded other modules; look it up again.
        module = find(name);
        if (module) release(module);
        if (printIt) acutPrintf("Module %s unloaded.\n", name.c_str());
        return true;
    }

    void unloadAll() {
        // The search starts afresh each round, since an unload changes the list and may take other
        // modules with it. If A loads B while initialising and C is loaded afterwards, the order
        // is C, A, and then B unless A has unloaded it itself.
        for (;;) {
            Module* next = nullptr;
            for (auto it = modules_.rbegin(); it != modules_.rend() && !next; ++it)
                if ((*it)->loadedBy.empty() && !(*it)->unloading) next = it->get();
            // Runs only when no module loaded from outside is left to unload.
            for (auto it = modules_.rbegin(); it != modules_.rend() && !next; ++it)
                if (!(*it)->unloading) next = it->get();
            if (!next) return;
            unload(next->name, true, true);
        }
    }

    // Already true while the module handles its init message, and still true during its unload
    // message.
    bool isModuleLoaded(const char* nameOrPath) const override { return nameOrPath && find(nameOrPath); }
    std::vector<std::string> loadedModules() const override {
        std::vector<std::string> names;
        for (const auto& m : modules_) names.push_back(m->name);
        return names;
    }
    bool unlockApplication(void* appId) override { return setFlag(appId, &Module::locked, false); }
    bool lockApplication(void* appId) override { return setFlag(appId, &Module::locked, true); }
    bool isApplicationLocked(const char* nameOrPath) const override {
        const Module* m = nameOrPath ? find(nameOrPath) : nullptr;
        return m && m->locked;
    }
    bool registerAppMDIAware(void* appId) override { return setFlag(appId, &Module::mdiAware, true); }
    bool isAppMDIAware(const char* nameOrPath) const override {
        const Module* m = nameOrPath ? find(nameOrPath) : nullptr;
        return m && m->mdiAware;
    }
    void* getSymbolAddress(const char* nameOrPath, const char* symbol) const override {
        const Module* m = nameOrPath ? find(nameOrPath) : nullptr;
        // dlsym on a handle also searches the libraries the module depends on, so a symbol of one
        // of those can be found as well.
        return m && symbol ? dlsym(m->handle, symbol) : nullptr;
    }

private:
    bool refuse(const std::string& path, const std::string& why) {
        acutPrintf("Unable to load %s: %s.\n", path.c_str(), why.c_str());
        return false;
    }
    Module* find(std::string_view nameOrPath) const {
        const std::string key = lower(fileNameOf(nameOrPath));
        // loadModule lets in no second module of the same name, so the first match is the only
        // one.
        for (const auto& m : modules_)
            if (lower(m->name) == key) return m.get();
        return nullptr;
    }
    bool setFlag(void* appId, bool Module::*flag, bool value) {
        // appId is only compared with the live records and not dereferenced, so null or an unknown
        // value simply answers false.
        for (auto& m : modules_)
            if (m.get() == appId) {
                m.get()->*flag = value;
                return true;
            }
        return false;
    }
    void release(Module* module) {
        // Commands go first, while the record can still supply the base address and the name for
        // the message.
        for (const std::string& left : commands_.removeCommandsOf(module->base))
            acutPrintf("Command %s of module %s removed on unload.\n", left.c_str(), module->name.c_str());
        // Saved because the erase destroys the record; the caller's module pointer is dangling
        // from then on.
        void* handle = module->handle;
        std::erase_if(modules_, [&](const std::unique_ptr<Module>& m) { return m.get() == module; });
        dlclose(handle);
    }

    CommandStack& commands_;
    // Held by pointer so that a record keeps its address when the list grows: that address is the
    // appId the module was given.
    std::vector<std::unique_ptr<Module>> modules_;
    std::vector<std::string> initialising_;
};

// --- System registry ---------------------------------------------------------------

class SystemRegistry final : public AcRxDictionary {
public:
    SystemRegistry() : linker_(commands_) {}
    AcRxObject* at(const char* name) const override {
        if (!name) return nullptr;
        const std::string key = name;
        // Service names must match exactly, letter case included, unlike module and command names.
        // The cast hands out a changeable service from a const method; the registry object itself
        // is not const.
        if (key == "DynamicLinker") return const_cast<DynamicLinker*>(&linker_);
        if (key == "ACAD_REGISTERED_COMMANDS") return const_cast<CommandStack*>(&commands_);
        return nullptr;
    }
    DynamicLinker& linker() { return linker_; }

private:
    // Must stand before linker_, which keeps a reference to it; members are built in this order
    // and destroyed in reverse.
    CommandStack commands_;
    DynamicLinker linker_;
};

SystemRegistry& registry() {
    // Made on first use, so it is ready even for calls during static initialisation. Its
    // destruction sends no unload messages; unloadAllModules has to be called for that.
    static SystemRegistry instance;
    return instance;
}

}  // namespace

AcRxDictionary* acrxSysRegistry() { return &registry(); }

namespace cad {
void unloadAllModules() { registry().linker().unloadAll(); }
}  // namespace cad

namespace cad {

namespace {

std::map<std::string, CommandHelp>& helpTexts() {
    static std::map<std::string, CommandHelp> texts;  // by lower-case name
    return texts;
}

}  // namespace

void describeCommand(std::string_view name, std::string_view arguments, std::string_view summary) {
    helpTexts()[lower(name)] = CommandHelp{std::string(arguments), std::string(summary)};
}

bool commandHelp(std::string_view name, CommandHelp& help) {
    // Found only under the name it was described with; a local name leads to the text only if it
    // was described too. help is left unchanged when nothing is found.
    auto found = helpTexts().find(lower(name));
    if (found == helpTexts().end()) return false;
    help = found->second;
    return true;
}

}  // namespace cad
