// Numeric searches over a translated formula slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Functions_Mdl {

// The abscissa of the largest (isMax) or smallest value of the slot on the
// closed interval a..b: samples at the given step from a, the last one at b,
// the best refined by a walk with halving steps (an end that keeps improving
// is given exactly; among equal values the one nearest a). True with the
// abscissa in x; false, x unchanged, when any evaluation fails. When a > b,
// b receives a.
bool FindExtremum(std::int32_t slot, bool isMax, float a, float& b, double step, double& x);

// Bisects for a crossing of the slot with the X axis (other = 0) or with
// slot other - 1. True with the abscissa in x; false leaves x unchanged.
bool FindIntersection(std::int32_t slot, std::int32_t other, float a, float& b, double& x);

// The text with its first comma replaced by a point.
std::string CommaToDot(std::string_view text);

}  // namespace Functions_Mdl
