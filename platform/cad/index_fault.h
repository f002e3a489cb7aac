// What element access with an index outside its array does.
#pragma once

#include <cassert>

namespace cad {

// Called by the arrays' element access (AcArray, Kry_StringArray, Kry_Array)
// for an index outside 0..length-1, before they hand out their stand-in
// element. Debug builds stop right there, so that the fault shows where it
// is made; release builds go on with the forgiving answer callers were
// written against.
inline void elementIndexFault([[maybe_unused]] int index, [[maybe_unused]] int length) {
    assert(!"element index out of range" && index >= 0 && index < length);
}

}  // namespace cad
