// Handlers of the arithmetic steps: an operation on two operands, and an
// operation of the accumulator with a bracket of two plain operands.
#include "formula/compiled/point/PointKernels.h"

namespace F_mdl::steps {

namespace {

template <std::uint8_t Op, Src L, Src R>
struct BinaryStep {
  static double Apply(const Instr& in, double acc, double x, const double* spill) {
    return Combine<Op, IsComputed(R)>(Read<L>(in, acc, x, spill), Read<R>(in, acc, x, spill));
  }
};

// acc op (left op2 right). The bracket's value may carry a failure (a
// division by zero), so a division by it is checked.
template <std::uint8_t Op, std::uint8_t Op2, Src L, Src R>
struct PairStep {
  static double Apply(const Instr& in, double acc, double x, const double* spill) {
    const double w =
        Combine<Op2, IsComputed(R)>(Read<L>(in, acc, x, spill), Read<R>(in, acc, x, spill));
    return Combine<Op, true>(acc, w);
  }
};

}  // namespace

Handlers BinaryHandler(const Step& step) {
  return WithOperation(step.code, [&]<std::uint8_t Op>() {
    return WithSource(AnySource{}, step.left, [&]<Src L>() {
      return WithSource(AnySource{}, step.right, [&]<Src R>() -> Handlers {
        if constexpr (!IsBinaryPair(L, R)) {
          return {};
        } else {
          return WithPost(step.post, [&]<Post P>() -> Handlers {
            if constexpr (BinaryTakesPost(Op, L, R, P)) {
              return PickFor<BinaryStep<Op, L, R>, P, StepKind::kBinary, L, R>(step);
            } else {
              return {};
            }
          });
        }
      });
    });
  });
}

Handlers PairHandler(const Step& step) {
  return WithArithmetic(step.code, [&]<std::uint8_t Op>() {
    return WithArithmetic(step.code2, [&]<std::uint8_t Op2>() {
      return WithSource(PlainSource{}, step.left, [&]<Src L>() {
        return WithSource(PlainSource{}, step.right, [&]<Src R>() -> Handlers {
          if constexpr (!IsPlainPair(L, R)) {
            return {};
          } else {
            return WithPost(step.post, [&]<Post P>() -> Handlers {
              if constexpr (PairTakesPost(L, R, P)) {
                return Pick<PairStep<Op, Op2, L, R>, P, false>();
              } else {
                return {};
              }
            });
          }
        });
      });
    });
  });
}

}  // namespace F_mdl::steps
