// Paths of template files: which ones lie below the designer root.
#pragma once

#include "keldra/kry_properties.h"
#include "keldra/kry_string.h"

// The path with its "." and ".." parts resolved and "\\" between its parts.
// False for a path that climbs above its start ("C:\\..\\x", "..\\x").
bool resolveTemplatePath(const Kry_String& path, Kry_String& resolved);
// Whether `path` (resolved) lies below `root` (resolved, letter case
// ignored, as the suite's file names are); `relative` is what follows the
// root. The root itself is not below the root.
bool templatePathBelowRoot(const Kry_String& path, const Kry_String& root, Kry_String& relative);
// Whether the file holds any of the seven properties of control `index`.
bool templateFileHasControl(const Kry_PropertiesList& list, int index);
