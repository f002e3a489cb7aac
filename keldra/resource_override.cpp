#include "keldra/resource_override.h"

#include "ui/resources.h"

VhTempResourceOverride::VhTempResourceOverride() = default;

VhTempResourceOverride::~VhTempResourceOverride() {
    while (RestoreOriginalResource()) {
    }
}

void VhTempResourceOverride::SaveDefaultResource(std::string_view module) { module_ = module; }

bool VhTempResourceOverride::SetDefaultResource() {
    if (module_.empty()) return false;
    std::vector<std::string> names;
    const std::string prefix = module_ + "_";
    // The search order lists every registered module, so it names the parts.
    for (const std::string& name : ui::resourceSearchOrder())
        if ((name == module_ || name.rfind(prefix, 0) == 0) && ui::findResourceModule(name)) {
            bool seen = false;
            for (const std::string& n : names) seen = seen || n == name;
            if (!seen) names.push_back(name);
        }
    if (names.empty()) return false;
    std::vector<std::unique_ptr<ui::ResourceScope>> scopes;
    // Scopes search the innermost first; open the main module last so that
    // its own templates win over those of its parts.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        if (*it != module_) scopes.push_back(std::make_unique<ui::ResourceScope>(*it));
    for (const std::string& n : names)
        if (n == module_) scopes.push_back(std::make_unique<ui::ResourceScope>(n));
    levels_.push_back(std::move(scopes));
    return true;
}

bool VhTempResourceOverride::RestoreOriginalResource() {
    if (levels_.empty()) return false;
    auto& scopes = levels_.back();
    // Scopes end in the reverse of their making.
    while (!scopes.empty()) scopes.pop_back();
    levels_.pop_back();
    return true;
}
