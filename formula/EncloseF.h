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
}  // namespace F_mdl
