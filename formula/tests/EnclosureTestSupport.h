// Helpers of the enclosure tests: random intervals of every width, the
// points at which CalcF is held against an enclosure, and the check itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"

namespace F_mdl::enclosure_testing {

inline const char* Name(Surety s) {
  switch (s) {
    case Surety::SurelyNot:
      return "surely not";
    case Surety::Maybe:
      return "maybe";
    default:
      return "surely";
  }
}

// An interval of width 1e-12 to 1e6 (log-uniform) around a centre of any
// magnitude from 1e-3 to 1e4 or near 0, either sign.
inline void RandomInterval(std::mt19937& random, double& x0, double& x1) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double width = std::pow(10.0, -12.0 + 18.0 * unit(random));
  double centre = std::pow(10.0, -3.0 + 7.0 * unit(random));
  if (unit(random) < 0.15) centre = 0.0;
  if (unit(random) < 0.5) centre = -centre;
  x0 = centre - width * unit(random);
  x1 = x0 + width;
}

// The x at which an interval is sampled: its ends, and points between them.
inline double SamplePoint(std::mt19937& random, double x0, double x1, int i) {
  if (i == 0) return x0;
  if (i == 1) return x1;
  const double x = x0 + (x1 - x0) * std::uniform_real_distribution<double>(0.0, 1.0)(random);
  return std::fmin(std::fmax(x, x0), x1);
}

// Empty when CalcF at x agrees with the enclosure e of [x0, x1]; otherwise
// what is wrong.
inline std::string Disagreement(std::int32_t slot, double x0, double x1, const FEnclosure& e,
                                double x) {
  double y = 0.0;
  const bool ok = CalcF(slot, x, y);
  char text[320];
  if (ok && e.defined == Surety::SurelyNot) {
    std::snprintf(text, sizeof text,
                  "CalcF(%.17g) = %.17g, but the enclosure over [%.17g, %.17g] is surely undefined",
                  x, y, x0, x1);
    return text;
  }
  if (ok && !(e.lo <= y && y <= e.hi)) {
    std::snprintf(text, sizeof text,
                  "CalcF(%.17g) = %.17g lies outside [%.17g, %.17g], the enclosure over "
                  "[%.17g, %.17g] (defined %s)",
                  x, y, e.lo, e.hi, x0, x1, Name(e.defined));
    return text;
  }
  if (!ok && e.defined == Surety::Surely) {
    std::snprintf(text, sizeof text,
                  "CalcF fails at %.17g, but the enclosure over [%.17g, %.17g] is surely defined",
                  x, x0, x1);
    return text;
  }
  return {};
}

// The first disagreement at `points` points of [x0, x1], or empty.
inline std::string CheckInterval(std::mt19937& random, std::int32_t slot, double x0, double x1,
                                 int points) {
  const FEnclosure e = EncloseF(slot, x0, x1);
  for (int i = 0; i < points; ++i) {
    std::string wrong = Disagreement(slot, x0, x1, e, SamplePoint(random, x0, x1, i));
    if (!wrong.empty()) return wrong;
  }
  return {};
}

}  // namespace F_mdl::enclosure_testing
