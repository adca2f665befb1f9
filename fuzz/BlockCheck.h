// CalcFBlock against CalcF, shared by the fuzz targets' checks.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace FuzzChecks {

// CalcFBlock over a sweep of two whole blocks with the probes and the
// non-finite abscissas spread through it, followed by the probes alone as a
// partial block, against CalcF element by element: the same verdicts, the
// same values bit for bit, y untouched where an element fails; with each
// copy of the block kernels that the processor runs. An empty text when all
// agree.
std::string CheckBlockAgainstCalcF(std::int32_t slot, std::span<const double> probes);

}  // namespace FuzzChecks
