// The arithmetic of one element of a step, written once for the per-point
// handlers and the block kernels, which must agree bit for bit. An operand
// is read through a view: a type with Acc(), X(), K(), K2() and Spill() (an
// instruction and its registers for a handler, one element of a block's
// lanes for a kernel). A divisor that may carry a failure is checked in one
// of two forms of the same result: a branch for the handlers, arithmetic
// alone for the block loops, which vectorise only without a branch.
#pragma once

#include <cstdint>

#include "formula/ByteCode.h"
#include "formula/compiled/Instructions.h"
#include "formula/machine/FunctionLibrary.h"
#include "formula/machine/PowerRule.h"

namespace F_mdl::arithmetic {

enum class Form : std::uint8_t { kBranching, kBranchFree };

// isfinite, in a form the vectoriser takes: v - v is 0 exactly for every
// finite v and NaN otherwise.
inline bool Finite(double v) { return v - v == 0.0; }

template <Src S, class View>
double Read(const View& v) {
  if constexpr (S == Src::kAcc) {
    return v.Acc();
  } else if constexpr (S == Src::kConst) {
    return v.K();
  } else if constexpr (S == Src::kX) {
    return v.X();
  } else if constexpr (S == Src::kX0) {
    return 0.0 + v.X();
  } else {
    return v.Spill();
  }
}

// A source that holds the result of a step, which may already carry a
// failure: the accumulator, a value put aside, and 0 + x (a step of its own,
// which fails for an infinite x, where a plain x is only an operand).
constexpr bool IsComputed(Src s) { return s == Src::kAcc || s == Src::kSpill || s == Src::kX0; }

// Where a square reads its base: the sign of a zero base does not matter to
// its square, so 0 + x is read as x.
constexpr Src SquareBase(Src s) { return s == Src::kX0 ? Src::kX : s; }

template <std::uint8_t Op, bool CheckDivisor, Form F>
double Combine(double a, double w) {
  if constexpr (Op == kAdd) {
    return a + w;
  } else if constexpr (Op == kSub) {
    return a - w;
  } else if constexpr (Op == kMul) {
    return a * w;
  } else if constexpr (Op == kDiv) {
    // A failed divisor would otherwise turn into a quotient of 0.
    if constexpr (!CheckDivisor) {
      return a / w;
    } else if constexpr (F == Form::kBranching) {
      if (!IsFinite(w)) return kNoValue;
      return a / w;
    } else {
      // w - w is +0 for a finite w, and subtracting +0 leaves every value
      // as it is, the sign of a zero quotient included; it is NaN otherwise.
      return a / w - (w - w);
    }
  } else {
    return PowerRule(a, w);
  }
}

// The post-step P applied to v. The square branches (its rare overflow
// takes the library's pow), so the block loops square in passes of their own.
template <Post P, Form F, class View>
double ApplyPost(const View& e, double v) {
  if constexpr (P == Post::kNone) {
    return v;
  } else if constexpr (P == Post::kAddK) {
    return v + e.K2();
  } else if constexpr (P == Post::kSubK) {
    return v - e.K2();
  } else if constexpr (P == Post::kMulK) {
    return v * e.K2();
  } else if constexpr (P == Post::kDivK) {
    return v / e.K2();
  } else if constexpr (P == Post::kSubFromK) {
    return e.K2() - v;
  } else if constexpr (P == Post::kDivIntoK) {
    return Combine<kDiv, true, F>(e.K2(), v);
  } else if constexpr (P == Post::kAddX) {
    return v + e.X();
  } else if constexpr (P == Post::kSubX) {
    return v - e.X();
  } else if constexpr (P == Post::kMulX) {
    return v * e.X();
  } else if constexpr (P == Post::kDivX) {
    return v / e.X();
  } else {
    static_assert(F == Form::kBranching, "the block runner squares in a pass of its own");
    return Square(v);  // a non-finite value stays non-finite
  }
}

}  // namespace F_mdl::arithmetic
