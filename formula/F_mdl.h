// The formula module: a table of numbered slots, each holding one formula
// compiled into flat byte code with its constants, and the evaluator that
// runs that code for a given x.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace F_mdl {

// The most slots a table holds (numbers 0..kSlotCount - 1), and the most
// characters a formula text may have; a longer one is refused.
inline constexpr std::int32_t kSlotCount = 256;
inline constexpr std::int32_t kMaxFormulaLength = 150;

// Dimensions the slot table for slots 0..n; every slot starts empty and valid.
void InitF(std::int32_t n);

// Translates a formula text (UTF-8) into a slot; read the outcome with GetFErr.
void SetF(std::int32_t slot, std::string_view text);

// True when the slot number lies inside the table that InitF dimensioned.
bool SlotExists(std::int32_t slot);

// True when the slot's last translation failed (or the slot does not exist).
bool GetFErr(std::int32_t slot);

// The message of the stage that failed, in UTF-8.
std::string GetFErrText(std::int32_t slot);

// Evaluates the slot at x. True with the value in y; false leaves y unchanged.
bool CalcF(std::int32_t slot, double x, double& y);

// CalcF for every abscissa of xs: ok[i] = CalcF(slot, xs[i], ys[i]), the same
// values bit for bit and the same failures, ys[i] unchanged where ok[i] is
// false. ys and ok are at least as long as xs; nothing is allocated.
void CalcFBlock(std::int32_t slot, std::span<const double> xs, std::span<double> ys,
                std::span<bool> ok);

// A copy of the codes at positions 0..FCodeLen of the slot.
std::vector<std::uint8_t> GetFCode(std::int32_t slot);

// Constant k of the slot (0 for an index outside the slot's table).
double GetFConst(std::int32_t slot, std::int32_t k);

}  // namespace F_mdl
