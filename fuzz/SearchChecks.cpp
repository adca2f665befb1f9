// The searches on arbitrary slots: whatever the formula, a success lies
// inside the interval, is finite and stands on a point the formula can be
// evaluated at; a failure leaves x alone.
#include "fuzz/SearchChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "formula/F_mdl.h"
#include "search/Functions_Mdl.h"

namespace FuzzChecks {

namespace {

constexpr double kUntouched = -7777.25;

struct Interval {
  float a;
  float b;
  double step;
};

// Short intervals in both directions, as a selection on the plot gives them.
constexpr std::array<Interval, 3> kIntervals{{
    {-2.0F, 2.0F, 0.1},
    {3.0F, -1.0F, 0.25},
    {0.5F, 0.75F, 0.01},
}};

std::string Describe(const char* what, const Interval& i) {
  return std::string(what) + " on " + std::to_string(i.a) + ".." + std::to_string(i.b);
}

bool Evaluates(std::int32_t slot, double x) {
  double y = 0;
  return F_mdl::CalcF(slot, x, y);
}

// The sign of F - G at t, or false when the difference cannot be had.
bool SignAt(std::int32_t slot, std::int32_t other, double t, int& sign) {
  double f = 0;
  double g = 0;
  if (!F_mdl::CalcF(slot, t, f) || (other > 0 && !F_mdl::CalcF(other - 1, t, g))) {
    return false;
  }
  const double d = f - g;
  if (!std::isfinite(d)) {
    return false;
  }
  sign = (d > 0) - (d < 0);
  return true;
}

std::string CheckExtremum(std::int32_t slot, bool isMax, const Interval& i) {
  float b = i.b;
  double x = kUntouched;
  const bool found = Functions_Mdl::FindExtremum(slot, isMax, i.a, b, i.step, x);
  const float lo = std::min(i.a, i.b);
  const float hi = std::max(i.a, i.b);
  if (b != hi) {
    return Describe("extremum left b other than the larger end", i);
  }
  if (!found) {
    return x == kUntouched ? "" : Describe("failed extremum changed x", i);
  }
  if (!std::isfinite(x)) {
    return Describe("extremum found a non-finite x", i);
  }
  const auto single = static_cast<float>(x);
  if (single < lo || single > hi) {
    return Describe("extremum left the interval", i) + ": x = " + std::to_string(x);
  }
  // The search evaluates both ends and every point it keeps.
  if (!Evaluates(slot, x)) {
    return Describe("extremum ended on a point that does not evaluate", i);
  }
  if (!Evaluates(slot, i.a) || !Evaluates(slot, i.b)) {
    return Describe("extremum succeeded although an end does not evaluate", i);
  }
  return "";
}

std::string CheckCrossing(std::int32_t slot, std::int32_t other, const Interval& i) {
  float b = i.b;
  double x = kUntouched;
  const bool found = Functions_Mdl::FindIntersection(slot, other, i.a, b, x);
  if (!found) {
    return x == kUntouched ? "" : Describe("failed crossing changed x", i);
  }
  int signA = 0;
  int signB = 0;
  if (!SignAt(slot, other, i.a, signA) || !SignAt(slot, other, i.b, signB) || signA == signB) {
    return Describe("crossing found without a change of sign at the ends", i);
  }
  const double lo = std::min(i.a, i.b);
  const double hi = std::max(i.a, i.b);
  if (!std::isfinite(x) || x < lo || x > hi) {
    return Describe("crossing outside the interval", i) + ": x = " + std::to_string(x);
  }
  if (!Evaluates(slot, x)) {
    return Describe("crossing ended on a point that does not evaluate", i);
  }
  return "";
}

}  // namespace

std::string CheckSearches(std::int32_t slot, std::int32_t other) {
  for (const Interval& i : kIntervals) {
    for (const bool isMax : {true, false}) {
      if (std::string problem = CheckExtremum(slot, isMax, i); !problem.empty()) {
        return (isMax ? "maximum: " : "minimum: ") + problem;
      }
    }
    if (std::string problem = CheckCrossing(slot, 0, i); !problem.empty()) {
      return "axis: " + problem;
    }
    if (other > 0) {
      if (std::string problem = CheckCrossing(slot, other, i); !problem.empty()) {
        return "other formula: " + problem;
      }
    }
  }
  return "";
}

}  // namespace FuzzChecks
