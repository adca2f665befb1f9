// Handlers of the arithmetic steps: an operation on two operands, and an
// operation of the accumulator with a bracket of two plain operands.
#include "formula/compiled/InstructionSteps.h"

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
        using S = BinaryStep<Op, L, R>;
        constexpr bool kMayStoreFirst = IsPlain(L) && IsPlain(R);
        if constexpr (!IsBinaryPair(L, R)) {
          return {};
        } else if constexpr (Op != kPow && BinaryTakesPosts(L, R)) {
          return WithPost(step.post, [&]<Post P>() -> Handlers {
            if constexpr (kMayStoreFirst) {
              return Pick<S, P>(step);
            } else {
              return Pick<S, P, false>();
            }
          });
        } else if constexpr (kMayStoreFirst) {
          return Pick<S, Post::kNone>(step);
        } else {
          return Pick<S, Post::kNone, false>();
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
          using S = PairStep<Op, Op2, L, R>;
          if constexpr (!IsPlainPair(L, R)) {
            return {};
          } else if constexpr (PairTakesPosts(L, R)) {
            return WithPost(step.post, [&]<Post P>() -> Handlers {
              if constexpr (PairTakesPost(P)) {
                return Pick<S, P, false>();
              } else {
                return {};
              }
            });
          } else {
            return Pick<S, Post::kNone, false>();
          }
        });
      });
    });
  });
}

}  // namespace F_mdl::steps
