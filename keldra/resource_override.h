// Which module's dialog templates, icons and pictures are found first.
//
// A module's resources are the resource module of its name and every
// resource module named "<name>_<part>" (a module may compile the resource
// scripts of its parts separately). While the override is set, all of them
// are searched before anything else; setting nests, and each set is undone
// by one restore.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ResourceScope;
}

class VhTempResourceOverride {
public:
    VhTempResourceOverride();
    ~VhTempResourceOverride();
    VhTempResourceOverride(const VhTempResourceOverride&) = delete;
    VhTempResourceOverride& operator=(const VhTempResourceOverride&) = delete;

    // Remembers the module whose resources SetDefaultResource puts first.
    void SaveDefaultResource(std::string_view module);
    const std::string& defaultResource() const { return module_; }
    // Puts the saved module's resources first. False, and nothing changed,
    // when no module was saved or none of its resources are registered.
    bool SetDefaultResource();
    // Undoes the last SetDefaultResource that succeeded; false when there is
    // none to undo.
    bool RestoreOriginalResource();
    // How many sets are in force.
    int depth() const { return int(levels_.size()); }

private:
    std::string module_;
    // One entry per SetDefaultResource, each the scopes it opened.
    std::vector<std::vector<std::unique_ptr<ui::ResourceScope>>> levels_;
};
