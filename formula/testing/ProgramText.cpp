// Input: the steps of a compiled list.
// Output: one phrase per step, such as "2 * x, then + 1" or "sin(x0)".
#include "formula/testing/ProgramText.h"

#include <cstdio>
#include <string>

#include "formula/ByteCode.h"
#include "formula/ProgramTable.h"

namespace F_mdl {

namespace {

// Joins texts by appending: GCC 12 warns falsely (-Wrestrict) about
// "literal" + std::string.
std::string Cat(std::string head, const std::string& tail) {
  head += tail;
  return head;
}

// Seventeen significant digits tell any two different doubles apart, at the price of longer texts:
// 0.1 shows as 0.10000000000000001.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A step has a single k and a single index, so the text of a constant or a spill depends on the
// step and not on which side the operand stands.
std::string Operand(Src s, const Step& step) {
  switch (s) {
    case Src::kAcc:
      return "acc";
    case Src::kConst:
      return Number(step.k);
    case Src::kX:
      return "x";
    case Src::kX0:
      return "x0";
    case Src::kSpill:
      return Cat("spill ", std::to_string(step.index));
  }
  return "?";
}

// An operator or a function by its word; a code that is neither shows as
// its number, so that a slip in the compiler stays visible.
std::string Word(std::uint8_t op) {
  const std::string_view word = WordOf(op);
  return word.empty() ? Cat("op", std::to_string(op)) : std::string(word);
}

// A leading "?" marks a code standing in the wrong place: a function where an operator belongs
// shows as "?sin", and a code without a word as "?op" and its number. Function below does the same
// for an operator in a function's place.
std::string Operation(std::uint8_t op) { return IsOperator(op) ? Word(op) : Cat("?", Word(op)); }

std::string Function(std::uint8_t code) {
  return IsFunction(code) ? Word(code) : Cat("?", Word(code));
}

// The constant here is k2, apart from the k of the main operation, so "2 * x, then + 1" has k = 2
// and k2 = 1.
std::string PostText(const Step& step) {
  switch (step.post) {
    case Post::kNone:
      return "";
    case Post::kAddK:
      return Cat(", then + ", Number(step.k2));
    case Post::kSubK:
      return Cat(", then - ", Number(step.k2));
    case Post::kMulK:
      return Cat(", then * ", Number(step.k2));
    case Post::kDivK:
      return Cat(", then / ", Number(step.k2));
    // In the two reversed forms the result so far is the right operand: k2 = 3 gives ", then 3 -
    // it".
    case Post::kSubFromK:
      return Cat(Cat(", then ", Number(step.k2)), " - it");
    case Post::kDivIntoK:
      return Cat(Cat(", then ", Number(step.k2)), " / it");
    case Post::kAddX:
      return ", then + x";
    case Post::kSubX:
      return ", then - x";
    case Post::kMulX:
      return ", then * x";
    case Post::kDivX:
      return ", then / x";
    case Post::kSquare:
      return ", then ^ 2";
  }
  return "";
}

std::string PlanText(const ExponentPlan& plan) {
  switch (plan.kind) {
    case ExponentPlan::Kind::kSquare:
      return "";
    case ExponentPlan::Kind::kIntegral:
      return " (integral)";
    case ExponentPlan::Kind::kFractional:
      // admitted is tested before sign, because sign holds -1 by default and means nothing for a
      // refused base.
      if (!plan.admitted) return " (negative base refused)";
      return plan.sign > 0.0 ? " (negative base gives +)" : " (negative base gives -)";
  }
  return "";
}

// The phrase is built in the order store, operation, post-step, for example "store 0, then sin(x),
// then + 1".
std::string StepText(const Step& step) {
  std::string text;
  if (step.storeFirst) {
    text = "store ";
    text += std::to_string(step.index);
    text += ", then ";
  }
  // Built with += throughout: g++ 12 warns falsely (-Wrestrict) on chains of +.
  const auto binary = [&step](Src left, std::uint8_t op, Src right) {
    std::string part = Operand(left, step);
    part += " ";
    part += Operation(op);
    part += " ";
    part += Operand(right, step);
    return part;
  };
  const auto call = [&step](std::uint8_t function, Src argument) {
    std::string part = Function(function);
    part += "(";
    part += Operand(argument, step);
    part += ")";
    return part;
  };
  // The left operand of these kinds is the accumulator, which the step does not name; left and
  // right describe only the inner part.
  const auto accumulated = [&text](std::uint8_t op) {
    text += "acc ";
    text += Operation(op);
    text += " ";
  };
  switch (step.kind) {
    case StepKind::kLoad:
      text += Operand(step.left, step);
      break;
    case StepKind::kBinary:
      text += binary(step.left, step.code, step.right);
      break;
    // The exponent is taken from k, and neither code nor right is consulted: left kX with k = 3
    // and an integral plan reads "x ^ 3 (integral)".
    case StepKind::kPlannedPower:
      text += Operand(step.left, step);
      text += " ^ ";
      text += Number(step.k);
      text += PlanText(step.plan);
      break;
    case StepKind::kFunction:
      text += call(step.code, step.left);
      break;
    // code joins the accumulator to the pair and code2 works inside it: "+" and "*" with left kX,
    // right kConst and k = 2 give "acc + (x * 2)".
    case StepKind::kBinaryPair:
      accumulated(step.code);
      text += "(";
      text += binary(step.left, step.code2, step.right);
      text += ")";
      break;
    case StepKind::kBinaryFunction:
      accumulated(step.code);
      text += call(step.code2, step.left);
      break;
    // The square belongs to the function's value and not to the whole sum, as in "acc + sin(x)^2".
    case StepKind::kBinaryFunctionSquare:
      accumulated(step.code);
      text += call(step.code2, step.left);
      text += "^2";
      break;
    // Without an accumulator operand the inner operator is in code, not in code2 as for
    // kBinaryPair.
    case StepKind::kPairSquare:
      text += "(";
      text += binary(step.left, step.code, step.right);
      text += ")^2";
      break;
    case StepKind::kStore:
      text += "store ";
      text += std::to_string(step.index);
      break;
    case StepKind::kCheck:
      text += "check";
      break;
    case StepKind::kFail:
      text += "fail";
      break;
    // Here index is a slot number, not a spill position.
    case StepKind::kWalk:
      text += "walk slot ";
      text += std::to_string(step.index);
      break;
  }
  text += PostText(step);
  return text;
}

}  // namespace

// An empty list gives an empty text, which differs from the "no program" of DescribeProgram.
std::string Describe(const std::vector<Step>& steps) {
  std::string text;
  for (const Step& step : steps) {
    if (!text.empty()) text += "; ";
    text += StepText(step);
  }
  return text;
}

std::string DescribeProgram(std::int32_t slot) {
  // The conversion turns a negative slot into a huge index (-1 becomes 4294967295), so the one
  // comparison below refuses it along with slots past the end.
  const auto index = static_cast<std::uint32_t>(slot);
  if (index >= gPrograms.size()) return "no program";
  return Describe(gPrograms[index].steps);
}

}  // namespace F_mdl
