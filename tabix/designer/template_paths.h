// Paths of template files: which ones lie below the designer root.
#pragma once

#include "keldra/kry_string.h"

// The path with its "." and ".." parts resolved, trailing dots and blanks
// dropped from each name (as the system does: "a.txt. " is "a.txt") and
// "\\" between its parts.
// False for a path that climbs above its start ("C:\\..\\x", "..\\x").
bool resolveTemplatePath(const Kry_String& path, Kry_String& resolved);
// Whether `path` (resolved) lies below `root` (resolved, letter case
// ignored, as the suite's file names are); `relative` is what follows the
// root. The root itself is not below the root.
bool templatePathBelowRoot(const Kry_String& path, const Kry_String& root, Kry_String& relative);
// Whether `path` lies below `root` both by its name and by what it finally
// names on the machine: a file or folder link below the root that leads out
// of it is outside.
bool templatePathInsideRoot(const Kry_String& path, const Kry_String& root);
