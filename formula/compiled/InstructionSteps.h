// Building blocks of the handlers (private to the handler files): reading an
// operand, the operations, the post-steps, and the templates that turn a
// step into a handler. A handler is instantiated per combination of step,
// post-step and "store the accumulator first" that the compiler produces,
// in two forms (going on, or ending the list) unless it stores first.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>

#include "formula/ByteCode.h"
#include "formula/compiled/Instructions.h"
#include "formula/compiled/StepDispatch.h"
#include "formula/machine/FunctionLibrary.h"
#include "formula/machine/PowerRule.h"

namespace F_mdl::steps {

template <Src S>
double Read(const Instr& in, double acc, double x, const double* spill) {
  if constexpr (S == Src::kAcc) {
    return acc;
  } else if constexpr (S == Src::kConst) {
    return in.k;
  } else if constexpr (S == Src::kX) {
    return x;
  } else if constexpr (S == Src::kX0) {
    return 0.0 + x;
  } else {
    return spill[in.index];
  }
}

// A source that holds the result of a step, which may already carry a
// failure: the accumulator, a value put aside, and 0 + x (a step of its own,
// which fails for an infinite x, where a plain x is only an operand).
constexpr bool IsComputed(Src s) { return s == Src::kAcc || s == Src::kSpill || s == Src::kX0; }

template <std::uint8_t Op, bool CheckDivisor>
double Combine(double a, double w) {
  if constexpr (Op == kAdd) {
    return a + w;
  } else if constexpr (Op == kSub) {
    return a - w;
  } else if constexpr (Op == kMul) {
    return a * w;
  } else if constexpr (Op == kDiv) {
    // A failed divisor would otherwise turn into a quotient of 0.
    if constexpr (CheckDivisor) {
      if (!IsFinite(w)) return kNoValue;
    }
    return a / w;
  } else {
    return PowerRule(a, w);
  }
}

template <Post P>
double ApplyPost(const Instr& in, double v, double x) {
  if constexpr (P == Post::kNone) {
    return v;
  } else if constexpr (P == Post::kAddK) {
    return v + in.k2;
  } else if constexpr (P == Post::kSubK) {
    return v - in.k2;
  } else if constexpr (P == Post::kMulK) {
    return v * in.k2;
  } else if constexpr (P == Post::kDivK) {
    return v / in.k2;
  } else if constexpr (P == Post::kSubFromK) {
    return in.k2 - v;
  } else if constexpr (P == Post::kDivIntoK) {
    return Combine<kDiv, true>(in.k2, v);
  } else if constexpr (P == Post::kAddX) {
    return v + x;
  } else if constexpr (P == Post::kSubX) {
    return v - x;
  } else if constexpr (P == Post::kMulX) {
    return v * x;
  } else if constexpr (P == Post::kDivX) {
    return v / x;
  } else {
    return Square(v);  // a non-finite value stays non-finite
  }
}

// The accumulator as the value of the formula: true with it in y when it is
// finite.
inline bool Deliver(double acc, double& y) {
  if (!IsFinite(acc)) return false;
  y = acc;
  return true;
}

// How an instruction ends: by jumping to the next one, or, as the last of
// its list, by delivering the accumulator. The place is a form of its own
// rather than a test at run time: a test, or a jump to an instruction that
// only delivers, costs a tenth of the time of the short formulas.
enum class Tail : std::uint8_t { kNext, kDeliver };

template <Tail T>
bool Finish(const Instr* ip, double x, double acc, double& y, double* spill) {
  if constexpr (T == Tail::kNext) {
    return ip[1].run(ip + 1, x, acc, y, spill);
  } else {
    return Deliver(acc, y);
  }
}

// S::Apply gives the instruction's value before its post-step. StoreFirst:
// the step starts a new value, and the old one goes to spill[index] first.
template <class S, Post P, bool StoreFirst, Tail T>
bool Exec(const Instr* ip, double x, double acc, double& y, double* spill) {
  if constexpr (StoreFirst) spill[ip->index] = acc;
  return Finish<T>(ip, x, ApplyPost<P>(*ip, S::Apply(*ip, acc, x, spill), x), y, spill);
}

// Both forms of a handler. A step that stores first starts a value that a
// later step combines with the one put aside, so it never ends a list and
// has no delivering form.
template <class S, Post P, bool StoreFirst>
Handlers Pick() {
  if constexpr (StoreFirst) {
    return {&Exec<S, P, true, Tail::kNext>, nullptr};
  } else {
    return {&Exec<S, P, false, Tail::kNext>, &Exec<S, P, false, Tail::kDeliver>};
  }
}

template <class S, Post P>
Handlers Pick(const Step& step) {
  return step.storeFirst ? Pick<S, P, true>() : Pick<S, P, false>();
}

// Which steps carry which post-steps and which may store first; the handler
// files instantiate exactly these.

// The plain pairs that a step of two operands meets: a constant with x, and
// 0 + x with anything plain. (Two constants are folded in advance, and a
// level never starts with a bare x.)
constexpr bool IsPlainPair(Src l, Src r) {
  return (l == Src::kConst && (r == Src::kX || r == Src::kX0)) ||
         (l == Src::kX0 && (r == Src::kConst || r == Src::kX || r == Src::kX0));
}

// The operands of a binary step: a plain pair, the running value with a
// plain operand on either side, and a value put aside with the running one.
constexpr bool IsBinaryPair(Src l, Src r) {
  return IsPlainPair(l, r) || (l == Src::kAcc && IsPlain(r)) ||
         ((l == Src::kConst || l == Src::kX0 || l == Src::kSpill) && r == Src::kAcc);
}

constexpr bool BinaryTakesPosts(Src l, Src r) {
  return IsPlainPair(l, r) || (l == Src::kAcc && (r == Src::kConst || r == Src::kX)) ||
         (l == Src::kSpill && r == Src::kAcc);
}

constexpr bool FunctionTakesPost(Post p) {
  return p == Post::kNone || p == Post::kAddK || p == Post::kSubK || p == Post::kMulK ||
         p == Post::kDivK || p == Post::kSquare;
}

// The fused bracket of a constant and x takes the constant post-steps.
constexpr bool PairTakesPosts(Src l, Src r) {
  return (l == Src::kConst && r == Src::kX) || (l == Src::kX0 && r == Src::kConst);
}

constexpr bool PairTakesPost(Post p) {
  return p == Post::kNone || p == Post::kAddK || p == Post::kSubK || p == Post::kMulK ||
         p == Post::kDivK;
}

// The squared bracket of a constant and x takes the constant post-steps.
constexpr bool PairSquareTakesPost(Post p) {
  return PairTakesPost(p) || p == Post::kSubFromK || p == Post::kDivIntoK;
}

// The handlers of the step families, in the handler files; none for a
// combination that the compiler never produces.
Handlers BinaryHandler(const Step& step);
Handlers PairHandler(const Step& step);
Handlers FunctionHandler(const Step& step);
Handlers BinaryFunctionHandler(const Step& step);
Handlers PowerHandler(const Step& step);
Handlers PairSquareHandler(const Step& step);

}  // namespace F_mdl::steps
