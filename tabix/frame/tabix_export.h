// Marks what leaves the module. Everything else is compiled with hidden
// visibility, so the module's dynamic symbol table lists exactly these.
#pragma once

#define TABIX_EXPORT __attribute__((visibility("default")))
