// Numeric searches over a translated formula slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Functions_Mdl {

// Walks from a towards b with halving steps to the first local maximum
// (isMax) or minimum. True with the abscissa in x; false leaves x unchanged.
bool FindExtremum(std::int32_t slot, bool isMax, float a, float& b, double step, double& x);

// Bisects for a crossing of the slot with the X axis (other = 0) or with
// slot other - 1. True with the abscissa in x; false leaves x unchanged.
bool FindIntersection(std::int32_t slot, std::int32_t other, float a, float& b, double& x);

// The text with its first comma replaced by a point.
std::string CommaToDot(std::string_view text);

}  // namespace Functions_Mdl
