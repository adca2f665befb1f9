// Runtime choices of a step turned into template arguments, shared by the
// per-point handlers and the block runner. Each chooser calls
// visit.template operator()<V>() for the value V of the choice and gives
// that call's result; for a value outside its set it gives Result{}, so
// that only the values a caller names are instantiated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "formula/ByteCode.h"
#include "formula/compiled/Instructions.h"
#include "formula/machine/PowerRule.h"

namespace F_mdl {

// The sources a step may read, as a set for WithSource.
template <Src... S>
struct Sources {};
using AnySource = Sources<Src::kAcc, Src::kConst, Src::kX, Src::kX0, Src::kSpill>;
// Plain operands: a constant, x or 0 + x.
using PlainSource = Sources<Src::kConst, Src::kX, Src::kX0>;
// What a function or a square is applied to: the running value, x or 0 + x
// (a function of a constant is computed in advance).
using ArgumentSource = Sources<Src::kAcc, Src::kX, Src::kX0>;

template <Src... S, class Visit>
auto WithSource(Sources<S...>, Src s, Visit visit) {
  std::common_type_t<decltype(visit.template operator()<S>())...> found{};
  static_cast<void>(((s == S ? (found = visit.template operator()<S>(), true) : false) || ...));
  return found;
}

// The four arithmetic operations, for the fused steps (no power is
// instantiated).
template <class Visit>
auto WithArithmetic(std::uint8_t op, Visit visit) {
  switch (op) {
    case kAdd:
      return visit.template operator()<kAdd>();
    case kSub:
      return visit.template operator()<kSub>();
    case kMul:
      return visit.template operator()<kMul>();
    case kDiv:
      return visit.template operator()<kDiv>();
    default:
      return decltype(visit.template operator()<kAdd>()){};
  }
}

// The five operations: the four above and the power.
template <class Visit>
auto WithOperation(std::uint8_t op, Visit visit) {
  if (op == kPow) return visit.template operator()<kPow>();
  return WithArithmetic(op, visit);
}

// The forms of a power to an integral or fractional exponent planned in
// advance: visit.template operator()<Kind, Sign>(), Sign as PlannedPower
// takes it.
template <class Visit>
auto WithPlannedPower(const ExponentPlan& plan, Visit visit) {
  using Kind = ExponentPlan::Kind;
  if (plan.kind == Kind::kIntegral) return visit.template operator()<Kind::kIntegral, 0>();
  if (!plan.admitted) return visit.template operator()<Kind::kFractional, 0>();
  if (plan.sign > 0.0) return visit.template operator()<Kind::kFractional, 1>();
  return visit.template operator()<Kind::kFractional, -1>();
}

template <class Visit, std::size_t... I>
auto WithPostAt(Post p, Visit visit, std::index_sequence<I...>) {
  decltype(visit.template operator()<Post::kNone>()) found{};
  static_cast<void>(((p == static_cast<Post>(I)
                          ? (found = visit.template operator()<static_cast<Post>(I)>(), true)
                          : false) ||
                     ...));
  return found;
}

inline constexpr std::size_t kPostCount = static_cast<std::size_t>(Post::kSquare) + 1;

// Every post-step, the square included.
template <class Visit>
auto WithPost(Post p, Visit visit) {
  return WithPostAt(p, visit, std::make_index_sequence<kPostCount>{});
}

// The post-steps before End in their order (the square is the last).
template <Post End, class Visit>
auto WithPostBefore(Post p, Visit visit) {
  return WithPostAt(p, visit, std::make_index_sequence<static_cast<std::size_t>(End)>{});
}

template <class Visit, std::size_t... I>
auto WithFunctionAt(std::uint8_t code, Visit visit, std::index_sequence<I...>) {
  decltype(visit.template operator()<kFirstFunction>()) found{};
  static_cast<void>(
      ((static_cast<std::size_t>(code) == kFirstFunction + I
            ? (found = visit.template operator()<static_cast<std::uint8_t>(kFirstFunction + I)>(),
               true)
            : false) ||
       ...));
  return found;
}

template <class Visit>
auto WithFunction(std::uint8_t code, Visit visit) {
  return WithFunctionAt(code, visit, std::make_index_sequence<kFunctionCount>{});
}

}  // namespace F_mdl
