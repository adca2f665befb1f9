/*
 * Answers any interval with unbounded values and Maybe for both sureties, excluding nothing.
 */
#include "ui/main/PointsEnclosure.h"

#include <limits>

F_mdl::FEnclosure PointsEnclosure(std::int32_t, double, double) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  return F_mdl::FEnclosure{-kInf, kInf, F_mdl::Surety::Maybe, F_mdl::Surety::Maybe};
}
