// The reading of a slot's codes that both walks over ranges share: it follows
// WalkF code by code, with the same levels and the same limits of the tables
// (which fail every x alike), and a value of type Level in every level.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "formula/ByteCode.h"
#include "formula/interval/Range.h"
#include "formula/machine/FunctionLibrary.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl::interval {

// Working storage of one walk, one instance per kind of walk; reset at the
// start of every walk.
template <class Level>
struct CodeWalkState {
  std::array<Level, kLevelCount> level{};
  std::uint8_t depth = 0;
  std::uint8_t constIdx = 0;
};

// The walk of a valid slot with x standing for the variable: step(op, a, w,
// verdict) takes operation op on a level's a with operand w, constant(c)
// makes a level of a number.
template <class Level, class Step, class Constant>
Level WalkCodes(const Slot& slot, const Level& x, Verdict& verdict, CodeWalkState<Level>& m,
                Step step, Constant constant) {
  m.depth = 0;
  m.constIdx = 0;
  // The open level stays in a local: the walk is one chain of dependent
  // steps, and a store and reload in every step would lengthen it.
  Level level = constant(0.0);
  const std::size_t last = slot.FCodeLen;
  if (last >= kCodeSize) {
    verdict.Never();
    return x;
  }
  for (std::size_t i = 0; i <= last && !verdict.Failed(); ++i) {
    const std::uint8_t v = slot.FCode[i];
    switch (ClassOf(v)) {
      case CodeClass::kNone:
        break;
      case CodeClass::kConstant: {
        if (m.constIdx >= kConstSize) {
          verdict.Never();
          break;
        }
        const double c = slot.FConst[m.constIdx];
        if (IsFinite(c)) {
          level = step(v, level, constant(c), verdict);
        } else if (v == kDiv && std::isinf(c)) {
          level = constant(0.0);  // a finite number over an infinity is a zero
        } else {
          verdict.Never();  // every other step with a NaN or an infinity fails
        }
        ++m.constIdx;
        break;
      }
      case CodeClass::kOpen:
        if (m.depth + 1u >= kLevelCount) {
          verdict.Never();
          break;
        }
        m.level[m.depth] = level;
        ++m.depth;
        level = constant(0.0);
        break;
      case CodeClass::kX:
        level = step(OperationOf(v), level, x, verdict);
        break;
      case CodeClass::kClose: {
        if (m.depth == 0) {
          verdict.Never();
          break;
        }
        --m.depth;
        const Level closed = level;
        level = step(OperationOf(v), m.level[m.depth], closed, verdict);
        break;
      }
    }
  }
  return m.depth == 0 ? level : m.level[0];
}

}  // namespace F_mdl::interval
