// The API-version handshake every module exports. Include this header in
// exactly one source file of a module: it defines the export.
#pragma once

#include "platform/cad/host_version.h"

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() {
    return cad::kApiVersion;
}
