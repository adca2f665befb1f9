// The value of one step over an x-interval: a range that holds every double
// the walk can compute there, and what is known of the step's failures.
//
// The ranges enclose the walk's rounded results, not the real functions: a
// correctly rounded operation (+ - * / sqrt) is monotone in each operand, so
// its results over a box lie between its results at the box's corners,
// computed in the same rounding; no change of rounding mode is needed. The
// math library's transcendental functions are only faithful to an ulp or
// two, so their corner values are widened (Widen).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace F_mdl::interval {

inline constexpr double kLargest = std::numeric_limits<double>::max();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kTiniest = std::numeric_limits<double>::denorm_min();

struct Range {
  double lo;
  double hi;
};

inline Range Point(double v) { return Range{v, v}; }
inline bool IsPoint(Range r) { return r.lo == r.hi; }
inline Range Hull(Range a, Range b) {
  return Range{a.lo < b.lo ? a.lo : b.lo, a.hi > b.hi ? a.hi : b.hi};
}
inline constexpr Range kAll{-kLargest, kLargest};

// What is known of the evaluations that reach a step: whether each of them
// succeeds, and whether the values may jump or run off to a pole.
// Whether the evaluations succeed: at none, at some maybe, at all; in this
// order, so that a chain of steps is as sure as its least sure step.
enum class Surety : std::uint8_t { SurelyNot, Maybe, Surely };

struct Verdict {
  Surety defined = Surety::Surely;
  bool continuous = true;

  bool Failed() const { return defined == Surety::SurelyNot; }
  // Some of the evaluations may fail here, not all.
  void Partly() {
    if (defined == Surety::Surely) defined = Surety::Maybe;
  }
  void Never() { defined = Surety::SurelyNot; }
  void Break() { continuous = false; }
  // A later step (or a part) with its own verdict: it fails where either does.
  void Then(const Verdict& step) {
    if (step.defined < defined) defined = step.defined;
    continuous = continuous && step.continuous;
  }
};

// The verdict over an interval cut into parts evaluated apart.
inline Verdict Join(const Verdict& a, const Verdict& b) {
  Verdict joined;
  joined.defined = a.defined == b.defined ? a.defined : Surety::Maybe;
  joined.continuous = a.continuous && b.continuous;
  return joined;
}

// A bound pushed outwards by some eight ulps and a few of the smallest
// steps: twice the error of the library's functions, and then some.
// An infinity stays one (an overflow is not widened into a NaN).
inline double Down(double v) {
  return std::isinf(v) ? v : v - (std::fabs(v) * 0x1p-49 + 4.0 * kTiniest);
}
inline double Up(double v) {
  return std::isinf(v) ? v : v + (std::fabs(v) * 0x1p-49 + 4.0 * kTiniest);
}
inline Range Widen(Range r) { return Range{Down(r.lo), Up(r.hi)}; }

// A step's range is done: results beyond the doubles (or NaN) are failures
// of the walk, and the evaluations that survive carry finite values.
inline Range Finite(Range r, Verdict& verdict) {
  if (r.lo >= -kLargest && r.hi <= kLargest) return r;  // the common case; false for a NaN
  if (std::isnan(r.lo) || std::isnan(r.hi)) {
    verdict.Partly();
    verdict.Break();
    return kAll;
  }
  if (r.lo > kLargest || r.hi < -kLargest) {
    verdict.Never();
    return r;
  }
  if (r.lo < -kLargest) {
    verdict.Partly();
    verdict.Break();
    r.lo = -kLargest;
  }
  if (r.hi > kLargest) {
    verdict.Partly();
    verdict.Break();
    r.hi = kLargest;
  }
  return r;
}

}  // namespace F_mdl::interval
