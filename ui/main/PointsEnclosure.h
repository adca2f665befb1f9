// The enclosures the points of interest walk over. A stand-in until the
// engine's F_mdl::EncloseF is part of the program: it knows nothing of any
// piece, so the searches fall back on their samples everywhere.
#pragma once

#include <cstdint>

#include "formula/EncloseF.h"

F_mdl::FEnclosure PointsEnclosure(std::int32_t slot, double x0, double x1);
