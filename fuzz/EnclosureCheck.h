// EncloseF against CalcF, shared by the fuzz targets' checks.
#pragma once

#include <cstdint>
#include <string>

namespace FuzzChecks {

// The enclosures of a few x-intervals (a point, narrow ones, wide ones,
// across 0) against CalcF at their ends and a few points inside: every
// value inside the range, no success under "surely not defined", no failure
// under "surely defined". An empty text when all agree; a slot holding an
// error is not checked.
std::string CheckEnclosureAgainstCalcF(std::int32_t slot);

}  // namespace FuzzChecks
