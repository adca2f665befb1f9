// A placeholder for the engine's enclosures until they are merged: it knows
// nothing of the formula, so every interval may hold any value, a failure
// or a break. Delete this file (and its line in CMakeLists.txt) when the
// real EncloseF arrives.
#include <limits>

#include "formula/EncloseF.h"

namespace F_mdl {

FEnclosure EncloseF(std::int32_t /*slot*/, double /*x0*/, double /*x1*/) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  return FEnclosure{-kInfinity, kInfinity, Surety::Maybe, Surety::Maybe};
}

}  // namespace F_mdl
