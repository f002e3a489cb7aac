// Marks what leaves the module. Everything else is compiled with hidden
// visibility, so the module's dynamic symbol table lists exactly these.
// Code outside the module that carries one of the module's data classes
// itself (the host's core library does, as it would link their import
// library) keeps them to itself.
#pragma once

#ifdef TABIX_BUILDING
#define TABIX_EXPORT __attribute__((visibility("default")))
#else
#define TABIX_EXPORT
#endif
