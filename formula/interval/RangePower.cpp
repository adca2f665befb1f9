// For one exponent e the power is monotone on each side of 0: pow(b, e) on
// b > 0, a sign times pow(-b, e) on b < 0 where the rule gives the negative
// base a value, and the rule's own value at 0. Where e varies with x the
// single-precision gate for a negative base cannot be followed across a
// range: such a power is bounded by the magnitudes and only maybe defined.
#include "formula/interval/RangePower.h"

#include <cmath>

#include "formula/interval/RangeArithmetic.h"
#include "formula/machine/PowerRule.h"

namespace F_mdl::interval {

namespace {

// m^n by n - 1 multiplications: within 3.5 ulps of the real power for n up
// to 8, and pow within one, so the widening covers both; pow costs several
// times as much. Only where no product leaves the normal doubles.
constexpr double kSmallestFactor = 1e-280;
constexpr double kLargestFactor = 1e280;
constexpr double kMostProducts = 8.0;

double ByProducts(double m, int n) {
  double r = m;
  for (int i = 1; i < n; ++i) r *= m;
  return r;
}

// pow(m, e) over magnitudes m in [m0, m1], m0 >= 0: monotone in m.
Range MagnitudePower(Range m, double e) {
  if (e >= 1.0 && e <= kMostProducts && std::floor(e) == e) {
    const int n = static_cast<int>(e);
    const double a = ByProducts(m.lo, n);
    const double b = ByProducts(m.hi, n);
    if ((m.lo == 0.0 || a >= kSmallestFactor) && b <= kLargestFactor) return Widen(Range{a, b});
  }
  const double a = std::pow(m.lo, e);
  const double b = std::pow(m.hi, e);
  return Widen(a < b ? Range{a, b} : Range{b, a});
}

// A part of the base with one exponent: its range and verdict.
struct Piece {
  Range range{kInf, -kInf};
  Verdict verdict;
  int count = 0;

  void Add(Range r, const Verdict& v) {
    if (!v.Failed()) range = Hull(range, r);
    if (count == 0) {
      verdict = v;
    } else {
      verdict = Join(verdict, v);
    }
    ++count;
  }
};

// The power for an exponent known exactly.
Range PowerAtExponent(Range base, double e, Verdict& verdict) {
  const ExponentPlan plan = PlanExponent(e);
  if (plan.kind == ExponentPlan::Kind::kSquare) return Square(base, verdict);
  if (e == 0.0) return Point(1.0);  // pow(b, 0) is 1 for every finite b

  double negativeSign = 0.0;  // 0: a negative base has no value
  if (plan.kind == ExponentPlan::Kind::kIntegral) {
    negativeSign = std::fmod(e, 2.0) != 0.0 ? -1.0 : 1.0;
  } else if (plan.admitted) {
    negativeSign = plan.sign;
  }

  const SignParts parts = SplitAtZero(base);
  Piece piece;
  if (!IsEmpty(parts.negative)) {
    Verdict v;
    Range r{0.0, 0.0};
    if (negativeSign == 0.0) {
      v.Never();
    } else {
      r = Finite(MagnitudePower(Neg(parts.negative), e), v);
      if (negativeSign < 0.0) r = Neg(r);
    }
    piece.Add(r, v);
  }
  if (!IsEmpty(parts.zero)) {
    Verdict v;
    const double at = PowerRule(0.0, e);
    if (!IsFinite(at)) {
      v.Never();  // 0 to a negative power: a pole
      v.Break();
    }
    piece.Add(Point(IsFinite(at) ? at : 0.0), v);
  }
  if (!IsEmpty(parts.positive)) {
    Verdict v;
    const Range r = Finite(MagnitudePower(parts.positive, e), v);
    piece.Add(r, v);
  }
  // Across 0 a negative exponent has a pole.
  if (piece.count > 1 && e < 0.0) piece.verdict.Break();
  verdict.Then(piece.verdict);
  return piece.range;
}

// pow(m, e) over a box of magnitudes m >= 0 and exponents: monotone in each
// of them, so the corners bound it.
Range CornerPower(Range m, Range e, Verdict& verdict) {
  const double c[4] = {std::pow(m.lo, e.lo), std::pow(m.lo, e.hi), std::pow(m.hi, e.lo),
                       std::pow(m.hi, e.hi)};
  Range r{c[0], c[0]};
  for (const double v : c) r = Hull(r, Point(v));
  return Finite(Widen(r), verdict);
}

}  // namespace

Range EnclosePower(Range base, Range exponent, Verdict& verdict) {
  if (IsPoint(exponent)) {
    if (IsPoint(base)) {
      const double at = PowerRule(base.lo, exponent.lo);
      if (!IsFinite(at)) {
        verdict.Never();
        return base;
      }
      return Point(at);
    }
    return PowerAtExponent(base, exponent.lo, verdict);
  }
  if (base.lo > 0.0) return CornerPower(base, exponent, verdict);
  const Range m = Abs(base);
  if (m.lo == 0.0 && exponent.lo <= 0.0) {
    // 0 to a negative power fails; to the power 0 it is 1, to any other 0.
    if (exponent.lo < 0.0) verdict.Partly();
    verdict.Break();
  }
  const Range r = CornerPower(m, exponent, verdict);
  if (base.lo >= 0.0) return r;
  // A negative base: the gate, the denominator's parity and the sign all
  // change with the exponent.
  verdict.Partly();
  verdict.Break();
  return Range{-r.hi, r.hi};
}

}  // namespace F_mdl::interval
