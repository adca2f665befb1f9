// Handlers of the powers to an exponent known in advance: the square, which
// has handlers of its own, and the integral and fractional exponents.
#include "formula/compiled/point/PointKernels.h"

namespace F_mdl::steps {

namespace {

using PlanKind = ExponentPlan::Kind;

// The operand is mapped by the same rule that SquareKernel uses, so the point and block forms
// square the same source.
template <Src L>
double SquareBase(const Instr& in, double acc, double x, const double* spill) {
  return Read<arithmetic::SquareBase(L)>(in, acc, x, spill);
}

// The rare call of pow sits in a function of its own, reached by a jump, so
// the common path of the square needs no frame.
template <Src L, Post P, bool StoreFirst, Tail T>
[[gnu::noinline]] bool ExecSquareByPow(const Instr* ip, double x, double acc, double& y,
                                       double* spill) {
  if constexpr (StoreFirst) spill[ip->index] = acc;
  // The base is worked out again instead of being passed in: the signature then stays that of
  // every handler, which lets the call be a plain jump.
  const double value = SquareByPow(SquareBase<L>(*ip, acc, x, spill));  // the library's pow
  return Finish<T>(ip, x, ApplyPost<P>(*ip, value, x), y, spill);
}

template <Src L, Post P, bool StoreFirst, Tail T>
bool ExecSquare(const Instr* ip, double x, double acc, double& y, double* spill) {
  const double b = SquareBase<L>(*ip, acc, x, spill);
  // This test comes before the store and leaves acc as it was, because the pow form starts the
  // step over and does its own store.
  if (!square_detail::SquareIsSafe(b)) {
    return ExecSquareByPow<L, P, StoreFirst, T>(ip, x, acc, y, spill);
  }
  if constexpr (StoreFirst) spill[ip->index] = acc;
  // Only a bare square that ends the list may skip the finite test in Deliver. A post-step can
  // still turn a finite square into a non-finite value, so that case goes through Finish.
  if constexpr (T == Tail::kDeliver && P == Post::kNone) {
    // A safe base lies below 2^511, so its square is finite.
    y = b * b;
    return true;
  } else {
    return Finish<T>(ip, x, ApplyPost<P>(*ip, b * b, x), y, spill);
  }
}

template <Src L, Post P, bool StoreFirst>
Handlers SquareForms() {
  // A step that stores first has no delivering form, as in Pick; these handlers are listed by hand
  // because the choice between b * b and pow does not fit the S::Apply shape.
  if constexpr (StoreFirst) {
    return {&ExecSquare<L, P, true, Tail::kNext>, nullptr};
  } else {
    return {&ExecSquare<L, P, false, Tail::kNext>, &ExecSquare<L, P, false, Tail::kDeliver>};
  }
}

// (left op right)^2 for a bracket of a constant and x: the bracket, then
// the square as above.
template <std::uint8_t Op, Src L, Src R>
double PairBase(const Instr& in, double x) {
  // The accumulator is given as 0 and the spill pointer as null, so L and R may only be the
  // constant or a form of x; a spill operand would read through null. For an addition with x = 2
  // and k = 3 the base is 5, and the step's square 25.
  return Combine<Op, IsComputed(R)>(Read<L>(in, 0.0, x, nullptr), Read<R>(in, 0.0, x, nullptr));
}

template <std::uint8_t Op, Src L, Src R, Post P, bool StoreFirst, Tail T>
[[gnu::noinline]] bool ExecPairSquareByPow(const Instr* ip, double x, double acc, double& y,
                                           double* spill) {
  if constexpr (StoreFirst) spill[ip->index] = acc;
  const double value = SquareByPow(PairBase<Op, L, R>(*ip, x));
  return Finish<T>(ip, x, ApplyPost<P>(*ip, value, x), y, spill);
}

template <std::uint8_t Op, Src L, Src R, Post P, bool StoreFirst, Tail T>
bool ExecPairSquare(const Instr* ip, double x, double acc, double& y, double* spill) {
  const double b = PairBase<Op, L, R>(*ip, x);
  if (!square_detail::SquareIsSafe(b)) {
    return ExecPairSquareByPow<Op, L, R, P, StoreFirst, T>(ip, x, acc, y, spill);
  }
  if constexpr (StoreFirst) spill[ip->index] = acc;
  // Unlike ExecSquare, this has no shortcut for a bare square at the end of a list: the delivering
  // form runs the finite test in Deliver as well.
  return Finish<T>(ip, x, ApplyPost<P>(*ip, b * b, x), y, spill);
}

template <std::uint8_t Op, Src L, Src R, Post P, bool StoreFirst>
Handlers PairSquareForms() {
  if constexpr (StoreFirst) {
    return {&ExecPairSquare<Op, L, R, P, true, Tail::kNext>, nullptr};
  } else {
    return {&ExecPairSquare<Op, L, R, P, false, Tail::kNext>,
            &ExecPairSquare<Op, L, R, P, false, Tail::kDeliver>};
  }
}

// left ^ k for an integral or fractional exponent.
template <Src L, PlanKind Kind, int Sign>
struct PlannedPowerStep {
  // The exponent travels in in.k, which Assemble copies from the step, while its kind and sign are
  // fixed in the template. Changing k in a step without planning it again would leave the two out
  // of accord.
  static double Apply(const Instr& in, double acc, double x, const double* spill) {
    return PlannedPower<Kind, Sign>(Read<L>(in, acc, x, spill), in.k);
  }
};

template <Src L, PlanKind Kind, int Sign>
Handlers PickPlanned(const Step& step) {
  using S = PlannedPowerStep<L, Kind, Sign>;
  // The post-step is fixed at kNone and step.post is not read on this path, so a planned power
  // that is not a square applies none.
  return PickFor<S, Post::kNone, StepKind::kPlannedPower, L>(step);
}

}  // namespace

Handlers PowerHandler(const Step& step) {
  if (step.plan.kind == PlanKind::kSquare) {
    return WithSource(ArgumentSource{}, step.left, [&]<Src L>() {
      return WithPost(step.post, [&]<Post P>() -> Handlers {
        if constexpr (!SquareTakesPost(L, P)) {
          // An empty pair makes Assemble replace the whole list by a walk, so a combination
          // refused here costs speed and not the result.
          return {};
        } else if constexpr (!MayStoreFirst(StepKind::kPlannedPower, L, Src::kAcc)) {
          return SquareForms<L, P, false>();
        } else {
          return step.storeFirst ? SquareForms<L, P, true>() : SquareForms<L, P, false>();
        }
      });
    });
  }
  return WithSource(ArgumentSource{}, step.left, [&]<Src L>() {
    return WithPlannedPower(
        step.plan, [&]<PlanKind Kind, int Sign>() { return PickPlanned<L, Kind, Sign>(step); });
  });
}

Handlers PairSquareHandler(const Step& step) {
  // Both operands are compared, since PairBase can read no others; any other pair gets no handler.
  const bool xPlusK = step.left == Src::kX0 && step.right == Src::kConst;
  const bool kTimesX = step.left == Src::kConst && step.right == Src::kX;
  if (!xPlusK && !kTimesX) return {};
  return WithArithmetic(step.code, [&]<std::uint8_t Op>() {
    return WithPost(step.post, [&]<Post P>() -> Handlers {
      if constexpr (!PairSquareTakesPost(P)) {
        return {};
      } else {
        // Op and P are already fixed here, so L and R are chosen by a run-time test between two
        // pairs, which keeps the instantiations to those two.
        auto pick = [&]<Src L, Src R>() -> Handlers {
          if (step.storeFirst) return PairSquareForms<Op, L, R, P, true>();
          return PairSquareForms<Op, L, R, P, false>();
        };
        if (xPlusK) return pick.template operator()<Src::kX0, Src::kConst>();
        return pick.template operator()<Src::kConst, Src::kX>();
      }
    });
  });
}

}  // namespace F_mdl::steps
