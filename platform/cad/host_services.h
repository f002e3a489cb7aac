// What only the host program itself calls: the end of a session and the
// host's view of the loaded modules.
#pragma once

namespace cad {

// Unloads every module, locked or not: first the modules loaded from the
// command line or a script, last loaded first (each may unload what it
// loaded itself), then whatever is left, again last first.
void unloadAllModules();

}  // namespace cad
