// The functions by operation code, for the byte walk and for computing a
// function of a constant once, when a formula is compiled.
#include "formula/machine/FunctionLibrary.h"

namespace F_mdl {

double ApplyFunction(std::uint8_t code, double v) {
  if (!IsFunction(code)) return kNoValue;
  return library::FunctionOf(code)(v);
}

}  // namespace F_mdl
