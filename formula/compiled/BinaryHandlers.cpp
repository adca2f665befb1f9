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

constexpr bool IsPlain(Src s) { return s == Src::kConst || s == Src::kX || s == Src::kX0; }

}  // namespace

Handler BinaryHandler(const Step& step, bool last) {
  return WithOperation(step.code, [&]<std::uint8_t Op>() {
    return WithSource(step.left, [&]<Src L>() {
      return WithSource(step.right, [&]<Src R>() -> Handler {
        using S = BinaryStep<Op, L, R>;
        if constexpr (Op != kPow && BinaryTakesPosts(L, R)) {
          return WithPost(step.post, [&]<Post P>() -> Handler {
            if constexpr (IsPlain(L) && IsPlain(R)) {
              return Pick<S, P>(step, last);
            } else {
              return Pick<S, P, false>(last);
            }
          });
        } else if constexpr (IsPlain(L) && IsPlain(R)) {
          return Pick<S, Post::kNone>(step, last);
        } else {
          return Pick<S, Post::kNone, false>(last);
        }
      });
    });
  });
}

Handler PairHandler(const Step& step, bool last) {
  return WithArithmetic(step.code, [&]<std::uint8_t Op>() {
    return WithArithmetic(step.code2, [&]<std::uint8_t Op2>() {
      return WithPlainSource(step.left, [&]<Src L>() {
        return WithPlainSource(step.right, [&]<Src R>() -> Handler {
          using S = PairStep<Op, Op2, L, R>;
          if constexpr (PairTakesPosts(L, R)) {
            return WithPost(step.post, [&]<Post P>() -> Handler {
              if constexpr (PairTakesPost(P)) {
                return Pick<S, P, false>(last);
              } else {
                return nullptr;
              }
            });
          } else {
            return Pick<S, Post::kNone, false>(last);
          }
        });
      });
    });
  });
}

}  // namespace F_mdl::steps
