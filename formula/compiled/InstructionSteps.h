// Building blocks of the handlers (private to the handler files): the step
// arithmetic at one point, and the templates that turn a step into a
// handler. A handler is instantiated per combination of step,
// post-step and "store the accumulator first" that the compiler produces,
// in two forms (going on, or ending the list) unless it stores first.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "formula/ByteCode.h"
#include "formula/compiled/Instructions.h"
#include "formula/compiled/StepArithmetic.h"
#include "formula/compiled/StepDispatch.h"
#include "formula/compiled/StepRules.h"
#include "formula/machine/FunctionLibrary.h"
#include "formula/machine/PowerRule.h"

namespace F_mdl::steps {

// An instruction's operands at one point, as the step arithmetic reads them.
struct PointOperands {
  const Instr& in;
  double acc;
  double x;
  const double* spill;
  double Acc() const { return acc; }
  double X() const { return x; }
  double K() const { return in.k; }
  double K2() const { return in.k2; }
  double Spill() const { return spill[in.index]; }
};

using arithmetic::IsComputed;

template <Src S>
double Read(const Instr& in, double acc, double x, const double* spill) {
  return arithmetic::Read<S>(PointOperands{in, acc, x, spill});
}

template <std::uint8_t Op, bool CheckDivisor>
double Combine(double a, double w) {
  return arithmetic::Combine<Op, CheckDivisor, arithmetic::Form::kBranching>(a, w);
}

template <Post P>
double ApplyPost(const Instr& in, double v, double x) {
  return arithmetic::ApplyPost<P, arithmetic::Form::kBranching>(PointOperands{in, 0.0, x, nullptr},
                                                                v);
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
constexpr Handlers Pick() {
  if constexpr (StoreFirst) {
    return {&Exec<S, P, true, Tail::kNext>, nullptr};
  } else {
    return {&Exec<S, P, false, Tail::kNext>, &Exec<S, P, false, Tail::kDeliver>};
  }
}

template <class S, Post P>
constexpr Handlers Pick(const Step& step) {
  return step.storeFirst ? Pick<S, P, true>() : Pick<S, P, false>();
}

// Both forms, or the going-on form alone where the rules let no step of
// this kind and these operands store first.
template <class S, Post P, StepKind Kind, Src L, Src R = Src::kAcc>
constexpr Handlers PickFor(const Step& step) {
  if constexpr (MayStoreFirst(Kind, L, R)) {
    return Pick<S, P>(step);
  } else {
    return Pick<S, P, false>();
  }
}

// The going-on handlers of a family looked up rather than chosen: a
// family's chooser runs, when the program is compiled, on a step for every
// combination of the fields it reads, and a step at run time finds its
// entry by those fields. Each field is a type with kCount values; Get gives
// a step's value, kCount or more for one the chooser has no handler for,
// and Set writes a value into a step.
template <std::uint8_t First, std::size_t Count>
struct CodeField {
  static constexpr std::size_t kCount = Count;
  static constexpr std::size_t Get(const Step& s) { return s.code - std::size_t{First}; }
  static constexpr void Set(Step& s, std::size_t v) {
    s.code = static_cast<std::uint8_t>(First + v);
  }
};

template <std::uint8_t First, std::size_t Count>
struct Code2Field {
  static constexpr std::size_t kCount = Count;
  static constexpr std::size_t Get(const Step& s) { return s.code2 - std::size_t{First}; }
  static constexpr void Set(Step& s, std::size_t v) {
    s.code2 = static_cast<std::uint8_t>(First + v);
  }
};

// Every source, in the order of the enumerators.
template <Src Step::*Side>
struct SourceField {
  static constexpr std::size_t kCount = static_cast<std::size_t>(Src::kSpill) + 1;
  static constexpr std::size_t Get(const Step& s) { return static_cast<std::size_t>(s.*Side); }
  static constexpr void Set(Step& s, std::size_t v) { s.*Side = static_cast<Src>(v); }
};

// The three sources of a set such as PlainSource or ArgumentSource.
template <Src Step::*Side, Src A, Src B, Src C>
struct SourceOfThreeField {
  static constexpr std::size_t kCount = 3;
  static constexpr std::size_t Get(const Step& s) {
    const Src v = s.*Side;
    return v == A ? 0 : v == B ? 1 : v == C ? 2 : kCount;
  }
  static constexpr void Set(Step& s, std::size_t v) { s.*Side = v == 0 ? A : v == 1 ? B : C; }
};
template <Src Step::*Side>
using PlainSourceField = SourceOfThreeField<Side, Src::kConst, Src::kX, Src::kX0>;
template <Src Step::*Side>
using ArgumentSourceField = SourceOfThreeField<Side, Src::kAcc, Src::kX, Src::kX0>;

// The post-steps before Count in their order.
template <std::size_t Count = kPostCount>
struct PostField {
  static constexpr std::size_t kCount = Count;
  static constexpr std::size_t Get(const Step& s) { return static_cast<std::size_t>(s.post); }
  static constexpr void Set(Step& s, std::size_t v) { s.post = static_cast<Post>(v); }
};

struct StoreFirstField {
  static constexpr std::size_t kCount = 2;
  static constexpr std::size_t Get(const Step& s) { return s.storeFirst ? 1 : 0; }
  static constexpr void Set(Step& s, std::size_t v) { s.storeFirst = v == 1; }
};

// The five ways of a planned power: the square, an integral exponent, and
// a fractional one refusing a negative base or giving it + or -.
struct PlanField {
  static constexpr std::size_t kCount = 5;
  static constexpr std::size_t Get(const Step& s) {
    switch (s.plan.kind) {
      case ExponentPlan::Kind::kSquare:
        return 0;
      case ExponentPlan::Kind::kIntegral:
        return 1;
      case ExponentPlan::Kind::kFractional:
        if (!s.plan.admitted) return 2;
        return s.plan.sign > 0.0 ? 3 : 4;
    }
    return kCount;
  }
  static constexpr void Set(Step& s, std::size_t v) {
    constexpr ExponentPlan::Kind kKinds[kCount] = {
        ExponentPlan::Kind::kSquare, ExponentPlan::Kind::kIntegral, ExponentPlan::Kind::kFractional,
        ExponentPlan::Kind::kFractional, ExponentPlan::Kind::kFractional};
    s.plan.kind = kKinds[v];
    s.plan.admitted = v >= 3;
    s.plan.sign = v == 3 ? 1.0 : -1.0;
  }
};

// The table of one family: the step of kind Kind with the fields F.
template <StepKind Kind, class... F>
struct HandlerTable {
  static constexpr std::size_t kCount = (F::kCount * ...);

  // The entry of a step; kCount when a field has a value without a handler.
  static constexpr std::size_t KeyOf(const Step& step) {
    std::size_t key = 0;
    bool known = true;
    const auto put = [&](std::size_t value, std::size_t count) {
      known = known && value < count;
      key = key * count + value;
    };
    (put(F::Get(step), F::kCount), ...);
    return known ? key : kCount;
  }

  // The step that entry key stands for; every other field as a new step has it.
  static constexpr Step StepOf(std::size_t key) {
    Step step;
    step.kind = Kind;
    std::size_t stride = kCount;
    static_cast<void>(((stride /= F::kCount, F::Set(step, key / stride % F::kCount)), ...));
    return step;
  }

  // What choose gives each entry's step (nothing where the rules refuse it).
  template <class Choose>
  static constexpr std::array<Handler, kCount> Build(Choose choose) {
    std::array<Handler, kCount> table{};
    for (std::size_t key = 0; key < kCount; ++key) {
      const Step step = StepOf(key);
      if (StepIsCarried(step)) table[key] = choose(step).next;
    }
    return table;
  }

  static Handler Find(const std::array<Handler, kCount>& table, const Step& step) {
    const std::size_t key = KeyOf(step);
    return key < kCount ? table[key] : nullptr;
  }
};

// The handlers of the step families, in the handler files; none for a
// combination that the compiler never produces.
Handlers BinaryHandler(const Step& step);
Handlers PairHandler(const Step& step);
Handlers FunctionHandler(const Step& step);
Handlers BinaryFunctionHandler(const Step& step);
Handlers PowerHandler(const Step& step);
Handlers PairSquareHandler(const Step& step);

// The going-on handlers of the common families, looked up: what
// BinaryHandler, PairHandler, FunctionHandler and PowerHandler give as next
// for a step that HandlerFor would take to them.
Handler BinaryNext(const Step& step);
Handler PairNext(const Step& step);
Handler FunctionNext(const Step& step);
Handler PowerNext(const Step& step);

}  // namespace F_mdl::steps
