// The evaluation machine that runs a slot's byte code for one x. WalkF is
// the machine read byte by byte; CalcF runs the same code compiled by
// RebuildProgram and gives the same results, bit for bit, failures included.
#pragma once

#include <array>
#include <cstdint>

#include "formula/ByteCode.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl {

// Working storage of the machine, one instance for the module (gEvaluator,
// defined with the engine's other state in EngineState.cpp); reset at the
// start of every evaluation. The compiled form puts its spilled values in FLevel
// too.
struct EvaluatorState {
  std::array<double, kLevelCount> FLevel{};  // running value of each open level
  std::uint8_t FDepth = 0;                   // current level
  std::uint8_t FConstIdx = 0;                // next constant of the slot
};

extern EvaluatorState gEvaluator;

// Operation op (kAdd..kLastFunction) on running value a with operand w:
// + - * / ^, or the function of w (a discarded). Non-finite when the step
// fails.
double ApplyOperation(std::uint8_t op, double a, double w);

// The byte-by-byte walk of the slot's code at x. False (y unchanged) when the
// evaluation fails: a step without a finite value, a closing bracket at level
// 0, a level beyond the last of kLevelCount, a constant beyond the slot's
// kConstSize or a code length beyond its kCodeSize positions.
bool WalkF(std::int32_t slot, double x, double& y);

}  // namespace F_mdl
