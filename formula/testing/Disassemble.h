// Readable form of a slot's codes, for messages of failing checks and for
// debugging a translation by eye.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace F_mdl {

// The codes, then " | " and one token per code: "+2" a number with its
// operator, "*x", "(" a new level, ")*" a closing level combined by "*",
// ")sin" a function's closing; before bracket resolution "*(" and "sin(" are
// openings and ")" a bare closing. Constants are taken in order from index 0.
std::string Disassemble(const std::vector<std::uint8_t>& codes,
                        const std::vector<double>& constants);

// The same for a slot, as GetFCode and GetFConst report it.
std::string Disassemble(std::int32_t slot);

}  // namespace F_mdl
