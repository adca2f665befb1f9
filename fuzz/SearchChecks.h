// Checks of the two searches on whatever a slot holds.
#pragma once

#include <cstdint>
#include <string>

namespace FuzzChecks {

// Runs both searches on a few short intervals of slot (and, for the crossing,
// against other as well when other > 0); checks that every success lies
// inside its interval, is finite and is consistent with what CalcF says at
// the ends and at the result.
std::string CheckSearches(std::int32_t slot, std::int32_t other);

}  // namespace FuzzChecks
