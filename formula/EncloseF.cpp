// The third way to run a slot's program: over an x-interval, by the walk
// over ranges in formula/interval/.
#include "formula/EncloseF.h"

#include <cmath>

#include "formula/interval/RangeWalk.h"
#include "formula/interval/SlopeWalk.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl {

FEnclosure EncloseF(std::int32_t slot, double x0, double x1) {
  using interval::kInf;
  const Slot* s = FindSlot(slot);
  if (s == nullptr || s->FErr) return FEnclosure{kInf, -kInf, Surety::SurelyNot, Surety::SurelyNot};
  if (!(x0 <= x1) || !std::isfinite(x0) || !std::isfinite(x1)) {
    // Nothing is known of an x at infinity or of a NaN: a formula without x
    // still has its value there, and 1/x has one at infinity.
    return FEnclosure{-kInf, kInf, Surety::Maybe, Surety::Maybe};
  }
  interval::Verdict verdict;
  const interval::Range y = interval::WalkRange(*s, interval::Range{x0, x1}, verdict);
  if (verdict.Failed()) return FEnclosure{kInf, -kInf, Surety::SurelyNot, Surety::SurelyNot};
  const Surety defined =
      verdict.defined == interval::Surety::Surely ? Surety::Surely : Surety::Maybe;
  FEnclosure e{y.lo, y.hi, defined, verdict.continuous ? Surety::Surely : Surety::Maybe};
  // Ranges that reach the end of the doubles stand for "not bounded".
  if (e.lo <= -interval::kLargest) e.lo = -kInf;
  if (e.hi >= interval::kLargest) e.hi = kInf;
  return e;
}

FSlope EncloseDF(std::int32_t slot, double x0, double x1) {
  using interval::kInf;
  FSlope out{};
  out.dlo = -kInf;
  out.dhi = kInf;
  const Slot* s = FindSlot(slot);
  if (s == nullptr || s->FErr) {
    static_cast<FEnclosure&>(out) = FEnclosure{kInf, -kInf, Surety::SurelyNot, Surety::SurelyNot};
    return out;
  }
  if (!(x0 <= x1) || !std::isfinite(x0) || !std::isfinite(x1)) {
    static_cast<FEnclosure&>(out) = FEnclosure{-kInf, kInf, Surety::Maybe, Surety::Maybe};
    return out;
  }
  interval::Verdict verdict;
  const interval::Jet y = interval::WalkSlope(*s, interval::Range{x0, x1}, verdict);
  if (verdict.Failed()) {
    static_cast<FEnclosure&>(out) = FEnclosure{kInf, -kInf, Surety::SurelyNot, Surety::SurelyNot};
    return out;
  }
  const Surety defined =
      verdict.defined == interval::Surety::Surely ? Surety::Surely : Surety::Maybe;
  FEnclosure e{y.value.lo, y.value.hi, defined,
               verdict.continuous ? Surety::Surely : Surety::Maybe};
  if (e.lo <= -interval::kLargest) e.lo = -kInf;
  if (e.hi >= interval::kLargest) e.hi = kInf;
  static_cast<FEnclosure&>(out) = e;
  if (y.slope.lo >= -interval::kLargest && y.slope.hi <= interval::kLargest) {
    out.dlo = y.slope.lo;
    out.dhi = y.slope.hi;
  }
  return out;
}

}  // namespace F_mdl
