#pragma once
#include <cstdint>
namespace F_mdl {
// How sure an enclosure is of a property over its whole interval.
enum class Surety : std::uint8_t { SurelyNot, Maybe, Surely };
// What a slot's formula does over an x-interval [x0, x1].
struct FEnclosure {
  double lo, hi;      // every value CalcF gives for x in [x0, x1] lies in [lo, hi];
                      // may be -inf/+inf when not bounded (or not known to be);
                      // meaningless (lo > hi allowed) when defined == SurelyNot
  Surety defined;     // Surely: CalcF succeeds at every x of [x0, x1]; SurelyNot: at none
  Surety continuous;  // Surely: no pole and no jump inside [x0, x1]
};
// The enclosure of the slot's function over [x0, x1], x0 <= x1 (x0 == x1 allowed).
// A slot that does not exist or holds an error: defined == SurelyNot.
// Allocates nothing; safe for any doubles (NaN or infinite ends give SurelyNot or Maybe,
// never a crash).
FEnclosure EncloseF(std::int32_t slot, double x0, double x1);

// The enclosure with one of the derivative: f'(x) lies in [dlo, dhi] at every x of
// [x0, x1] where the formula's function is differentiable, each step taken as the
// real function of the values the walk encloses (a formula whose rounding swamps
// its values, as (x + 1e17) - 1e17, is answered for its steps, not its samples).
// -inf/+inf where nothing is known: a step that may fail or jump there, or a
// function without a rule (the rules: + - * /, powers, Sin, Cos, Tg, Exp, Ln, Lg,
// Sqr, Abs, ArcTg, hSin, hCos, hTg). The value part is EncloseF's, bit for bit.
struct FSlope : FEnclosure {
  double dlo;
  double dhi;
};
FSlope EncloseDF(std::int32_t slot, double x0, double x1);
}  // namespace F_mdl
