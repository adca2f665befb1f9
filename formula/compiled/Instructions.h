// The compiled form of a slot's byte code that CalcF runs (see README.md in
// this folder for its contract with the walk): a straight list of
// instructions over one running value (the accumulator), each carrying its
// handler, its constants already fetched and its spill position already
// known. Every handler does its work and jumps straight to the next one, so
// the list runs without a decoding loop. Most instructions may end with a
// post-step (an operation with a constant or x, or a square) that would
// otherwise take an instruction of its own.
//
// A failed step leaves a non-finite value in the accumulator; since every
// later arithmetic step keeps it non-finite, and the function library and
// the power rule give no value for a non-finite operand, the failure is
// caught once, at the end of the list. Only a division by a computed value
// (an infinite divisor would give 0) and the values that the code computes
// and then discards are checked on the way.
#pragma once

#include <cstdint>
#include <vector>

#include "formula/machine/PowerRule.h"

namespace F_mdl {

struct Instr;

// Runs the instruction at ip and the rest of the list. True with the value of
// the formula in y; false, leaving y alone, when the evaluation fails.
using Handler = bool (*)(const Instr* ip, double x, double acc, double& y, double* spill);

struct Instr {
  Handler run = nullptr;
  double k = 0.0;           // the constant operand or the planned exponent
  double k2 = 0.0;          // the constant of the post-step
  std::uint32_t index = 0;  // spill position, or the slot for the walk
};

// Where an operand comes from.
enum class Src : std::uint8_t {
  kAcc,    // the running value
  kConst,  // Instr::k
  kX,      // the argument x
  kX0,     // 0 + x, the first operand of a level (turns -0 into +0)
  kSpill,  // spill[Instr::index], a value put aside by kStore
};

// What an instruction does to its result before handing it on.
enum class Post : std::uint8_t {
  kNone,
  kAddK,      // + k2
  kSubK,      // - k2
  kMulK,      // * k2
  kDivK,      // / k2
  kSubFromK,  // k2 - it
  kDivIntoK,  // k2 / it
  kAddX,      // + x
  kSubX,      // - x
  kMulX,      // * x
  kDivX,      // / x
  kSquare,    // to the power 2
};

enum class StepKind : std::uint8_t {
  kLoad,                  // acc := left
  kBinary,                // acc := left (operator code) right
  kPlannedPower,          // acc := left ^ k, with the exponent planned in advance
  kFunction,              // acc := function code (left)
  kBinaryPair,            // acc := acc (code) (left (code2) right)
  kBinaryFunction,        // acc := acc (code) function code2 (left)
  kBinaryFunctionSquare,  // acc := acc (code) (function code2 (left))^2
  kPairSquare,            // acc := (left (code) right)^2
  kStore,                 // spill[index] := acc
  kCheck,                 // fail now unless acc is finite (a discarded value)
  kFail,                  // the code fails whatever x is
  kWalk,                  // the byte-by-byte walk of slot index
};

// One instruction before its handler is chosen.
struct Step {
  StepKind kind = StepKind::kFail;
  std::uint8_t code = 0;
  std::uint8_t code2 = 0;
  Src left = Src::kAcc;
  Src right = Src::kAcc;
  Post post = Post::kNone;
  bool storeFirst = false;  // spill[index] := acc before a step that starts a new value
  double k = 0.0;
  double k2 = 0.0;
  std::uint32_t index = 0;
  ExponentPlan plan;
};

// The handler that fails whatever it is given, and a list of it alone, ready
// before any code runs (CalcF points unused slot numbers at it).
bool ExecFail(const Instr* ip, double x, double acc, double& y, double* spill);
inline constexpr Instr kFailingInstruction{&ExecFail, 0.0, 0.0, 0};

// The two forms of a step's handler: next hands the value on to the next
// instruction, deliver ends the list with it (a step that ends a list is
// given this one by Assemble, so that no handler tests for the end of the
// list at run time). deliver is nullptr where the step never ends a list;
// both are nullptr for a combination that the compiler never produces.
struct Handlers {
  Handler next = nullptr;
  Handler deliver = nullptr;
};
Handlers HandlerFor(const Step& step);

// A runnable list, never empty: run code.front() with the address of code
// and the spill area. steps keeps what each instruction stands for, to
// describe the list in messages.
struct Program {
  std::vector<Instr> code;
  std::vector<Step> steps;
};

// Turns steps into a runnable list; a step without a handler makes the whole
// list fall back to the walk of slot walkSlot.
Program Assemble(const std::vector<Step>& steps, std::uint32_t walkSlot);

// The same into program, reusing the storage it already has.
void Assemble(const std::vector<Step>& steps, std::uint32_t walkSlot, Program& program);

// The same for the steps already in program.steps.
void Assemble(std::uint32_t walkSlot, Program& program);

}  // namespace F_mdl
