// Handlers of the function steps: a function of the accumulator, of x or of
// 0 + x, and an operation of the accumulator with a function of 0 + x.
#include "formula/compiled/point/PointKernels.h"

namespace F_mdl::steps {

namespace {

template <std::uint8_t F, Src L>
struct FunctionStep {
  static double Apply(const Instr& in, double acc, double x, const double* spill) {
    constexpr library::Function kRun = library::FunctionOf(F);
    return kRun(Read<L>(in, acc, x, spill));
  }
};

// acc op F(left), or acc op F(left)^2; the function's value may carry a
// failure, so a division by it is checked.
template <std::uint8_t Op, std::uint8_t F, Src L, bool Squared>
struct BinaryFunctionStep {
  static double Apply(const Instr& in, double acc, double x, const double* spill) {
    constexpr library::Function kRun = library::FunctionOf(F);
    const double w = kRun(Read<L>(in, acc, x, spill));
    if constexpr (Squared) {
      return Combine<Op, true>(acc, Square(w));
    } else {
      return Combine<Op, true>(acc, w);
    }
  }
};

}  // namespace

Handlers FunctionHandler(const Step& step) {
  return WithFunction(step.code, [&]<std::uint8_t F>() {
    return WithSource(ArgumentSource{}, step.left, [&]<Src L>() {
      return WithPost(step.post, [&]<Post P>() -> Handlers {
        if constexpr (FunctionTakesPost(L, P)) {
          return PickFor<FunctionStep<F, L>, P, StepKind::kFunction, L>(step);
        } else {
          return {};
        }
      });
    });
  });
}

Handlers BinaryFunctionHandler(const Step& step) {
  if (step.left != Src::kX0) return {};
  const bool squared = step.kind == StepKind::kBinaryFunctionSquare;
  return WithArithmetic(step.code, [&]<std::uint8_t Op>() {
    return WithFunction(step.code2, [&]<std::uint8_t F>() {
      if (squared) return Pick<BinaryFunctionStep<Op, F, Src::kX0, true>, Post::kNone, false>();
      return Pick<BinaryFunctionStep<Op, F, Src::kX0, false>, Post::kNone, false>();
    });
  });
}

}  // namespace F_mdl::steps
