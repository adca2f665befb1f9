// Kernels that call the library per element: the functions, and the powers
// to an integral or fractional exponent planned in advance. One copy each.
#include "formula/compiled/StepDispatch.h"
#include "formula/compiled/block/BlockKernels.h"

namespace F_mdl::block {

Kernel FunctionKernel(std::uint8_t code, Src left, Lanes into) {
  return WithFunction(code, [&]<std::uint8_t F>() {
    return WithSource(ArgumentSource{}, left, [&]<Src L>() -> Kernel {
      if (into == Lanes::kAcc) return ScalarKernelOf<Eval<Function<F, Read<L>>, Lanes::kAcc>>();
      // The inner value of a step is a function of 0 + x.
      if constexpr (L == Src::kX0) {
        return ScalarKernelOf<Eval<Function<F, Read<L>>, Lanes::kTmp>>();
      } else {
        return nullptr;
      }
    });
  });
}

Kernel PlannedPowerKernel(const Step& s) {
  return WithSource(ArgumentSource{}, s.left, [&]<Src L>() {
    return WithPlannedPower(s.plan, [&]<ExponentPlan::Kind Kind, int Sign>() {
      return ScalarKernelOf<Eval<Planned<Kind, Sign, Read<L>>>>();
    });
  });
}

}  // namespace F_mdl::block
