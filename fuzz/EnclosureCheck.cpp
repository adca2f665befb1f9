#include "fuzz/EnclosureCheck.h"

#include <array>
#include <cstdio>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"

namespace FuzzChecks {

namespace {

struct Span {
  double x0, x1;
};
constexpr std::array<Span, 6> kSpans{{
    {0.5, 0.5},
    {1.0, 1.0 + 1e-9},
    {-1.0, 1.0},
    {2.0, 3.5},
    {-1e-300, 1e-300},
    {-1e3, 1e3},
}};
constexpr int kInside = 5;  // points between the ends

const char* Name(F_mdl::Surety s) {
  if (s == F_mdl::Surety::Surely) return "surely";
  return s == F_mdl::Surety::Maybe ? "maybe" : "surely not";
}

}  // namespace

std::string CheckEnclosureAgainstCalcF(std::int32_t slot) {
  if (F_mdl::GetFErr(slot)) return {};
  for (const Span& span : kSpans) {
    const F_mdl::FEnclosure e = F_mdl::EncloseF(slot, span.x0, span.x1);
    for (int i = 0; i <= kInside + 1; ++i) {
      const double x =
          i == kInside + 1 ? span.x1 : span.x0 + (span.x1 - span.x0) * i / (kInside + 1);
      double y = 0.0;
      const bool ok = F_mdl::CalcF(slot, x, y);
      const bool wrong = ok ? (e.defined == F_mdl::Surety::SurelyNot || !(e.lo <= y && y <= e.hi))
                            : e.defined == F_mdl::Surety::Surely;
      if (!wrong) continue;
      char text[300];
      std::snprintf(text, sizeof text,
                    "slot %d: CalcF(%.17g) %s %.17g, the enclosure over [%.17g, %.17g] is "
                    "[%.17g, %.17g], defined %s",
                    static_cast<int>(slot), x, ok ? "=" : "fails, y", y, span.x0, span.x1, e.lo,
                    e.hi, Name(e.defined));
      return text;
    }
  }
  return {};
}

}  // namespace FuzzChecks
