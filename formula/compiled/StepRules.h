// Which steps carry which post-steps, and which may put the accumulator
// aside first: the one set of rules that the compiler asks (AcceptsPost,
// AcceptsStoreFirst), that the handler files instantiate and that the block
// runner folds by. Each is constexpr, so that a template can drop a
// combination the rules never allow.
#pragma once

#include <cstdint>

#include "formula/ByteCode.h"
#include "formula/compiled/Instructions.h"

namespace F_mdl {

// Plain operands: a constant, x or 0 + x.
constexpr bool IsPlain(Src s) { return s == Src::kConst || s == Src::kX || s == Src::kX0; }

// What a function or a square carries a post-step on: the running value or
// 0 + x (a function of a constant is computed in advance).
constexpr bool IsArgument(Src s) { return s == Src::kAcc || s == Src::kX0; }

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

// The fused bracket of a constant and x, plain or squared.
constexpr bool IsConstantAndX(Src l, Src r) {
  return (l == Src::kConst && r == Src::kX) || (l == Src::kX0 && r == Src::kConst);
}

// An operation with the post-step's constant on the right.
constexpr bool IsConstantPost(Post p) {
  return p == Post::kAddK || p == Post::kSubK || p == Post::kMulK || p == Post::kDivK;
}

// Every post-step on the pairs the compiler attaches them to; none on a
// power.
constexpr bool BinaryTakesPost(std::uint8_t op, Src l, Src r, Post p) {
  if (p == Post::kNone) return true;
  return op != kPow &&
         (IsPlainPair(l, r) || (l == Src::kAcc && (r == Src::kConst || r == Src::kX)) ||
          (l == Src::kSpill && r == Src::kAcc));
}

constexpr bool PairTakesPost(Src l, Src r, Post p) {
  return p == Post::kNone || (IsConstantAndX(l, r) && IsConstantPost(p));
}

constexpr bool FunctionTakesPost(Src l, Post p) {
  return p == Post::kNone || (IsArgument(l) && (IsConstantPost(p) || p == Post::kSquare));
}

// A square of a square is a power of its own.
constexpr bool SquareTakesPost(Src l, Post p) {
  return p == Post::kNone || (IsArgument(l) && p != Post::kSquare);
}

constexpr bool PairSquareTakesPost(Post p) {
  return p == Post::kNone || IsConstantPost(p) || p == Post::kSubFromK || p == Post::kDivIntoK;
}

// A step that starts a new value without reading the accumulator, so that
// it can put the accumulator aside first (saving a separate kStore).
constexpr bool MayStoreFirst(StepKind kind, Src l, Src r) {
  switch (kind) {
    case StepKind::kLoad:
      return IsPlain(l);
    case StepKind::kBinary:
      return IsPlain(l) && IsPlain(r);
    case StepKind::kFunction:
    case StepKind::kPlannedPower:
      return l == Src::kX || l == Src::kX0;
    case StepKind::kPairSquare:
      return true;
    default:
      return false;
  }
}

// Whether a step can carry the post-step (it has a handler for it).
constexpr bool AcceptsPost(const Step& step, Post post) {
  switch (step.kind) {
    case StepKind::kBinary:
      return BinaryTakesPost(step.code, step.left, step.right, post);
    case StepKind::kBinaryPair:
      return PairTakesPost(step.left, step.right, post);
    case StepKind::kFunction:
      return FunctionTakesPost(step.left, post);
    case StepKind::kPlannedPower:
      return step.plan.kind == ExponentPlan::Kind::kSquare ? SquareTakesPost(step.left, post)
                                                           : post == Post::kNone;
    case StepKind::kPairSquare:
      return PairSquareTakesPost(post);
    default:
      return post == Post::kNone;
  }
}

// Whether a step starts a new value without reading the accumulator, so that
// it can put the accumulator aside first (saving a separate kStore).
constexpr bool AcceptsStoreFirst(const Step& step) {
  return MayStoreFirst(step.kind, step.left, step.right);
}

// Whether a step as it stands has a handler at all: its post-step and its
// store are ones it can carry.
constexpr bool StepIsCarried(const Step& step) {
  return AcceptsPost(step, step.post) && (!step.storeFirst || AcceptsStoreFirst(step));
}

}  // namespace F_mdl
