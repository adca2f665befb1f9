// Building blocks of the handlers (private to the handler files): the step
// arithmetic at one point, and the templates that turn a step into a
// handler. A handler is instantiated per combination of step,
// post-step and "store the accumulator first" that the compiler produces,
// in two forms (going on, or ending the list) unless it stores first.
#pragma once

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

// Both forms, or the going-on form alone where the rules let no step of
// this kind and these operands store first.
template <class S, Post P, StepKind Kind, Src L, Src R = Src::kAcc>
Handlers PickFor(const Step& step) {
  if constexpr (MayStoreFirst(Kind, L, R)) {
    return Pick<S, P>(step);
  } else {
    return Pick<S, P, false>();
  }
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
