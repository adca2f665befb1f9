// The definite integral of a slot's formula over an interval, and of its
// absolute value (the area between the curve and the X axis).
#pragma once

#include <cstdint>
#include "formula/EncloseF.h"

namespace Functions_Mdl {

enum class IntegralStatus : std::uint8_t {
  Ok,        // both integrals hold their values
  NoValue,   // the formula has no value on part of the interval
  Diverges,  // the formula is unbounded there and not integrable
};

struct IntegralResult {
  IntegralStatus status = IntegralStatus::NoValue;
  double integral = 0.0;  // signed, from the smaller end to the larger one
  double area = 0.0;      // the integral of the absolute value
};

// What an enclosure tells of the integrand over an interval; the integral
// asks it, where one is given, before it trusts the quadrature's estimate.
class IntegrandShape {
 public:
  virtual ~IntegrandShape() = default;
  virtual F_mdl::FEnclosure Enclose(double x0, double x1) const = 0;
};

// The integral of the slot from min(a, b) to max(a, b). Whether the formula
// has no value somewhere or the integral diverges is judged from the
// evaluations and the quadrature's own error estimate.
IntegralResult IntegrateF(std::int32_t slot, double a, double b);

// The same, with enclosures of the slot's function deciding where they can:
// a part where the formula surely has no value, and a bounded part whose
// quadrature estimate is poor (it cannot diverge).
IntegralResult IntegrateF(std::int32_t slot, double a, double b, const IntegrandShape& shape);

// `enclose(x0, x1)` returns F_mdl::FEnclosure, as F_mdl::EncloseF bound to the slot does.
template <class EncloseFn>
IntegralResult IntegrateFEnclosed(std::int32_t slot, double a, double b, EncloseFn&& enclose) {
  class Shape final : public IntegrandShape {
   public:
    explicit Shape(EncloseFn& e) : enclose_(e) {}
    F_mdl::FEnclosure Enclose(double x0, double x1) const override { return enclose_(x0, x1); }

   private:
    EncloseFn& enclose_;
  };
  const Shape shape(enclose);
  return IntegrateF(slot, a, b, shape);
}

}  // namespace Functions_Mdl
