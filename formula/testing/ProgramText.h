// The compiled form in words, for the messages of failing checks and for the
// tests that pin what each formula compiles to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formula/compiled/Instructions.h"

namespace F_mdl {

// One phrase per instruction, joined by "; ", such as "x0 * x, then * x",
// "sin(x0)", "acc ^ 2", "store 0", "spill 0 - acc, then + x"; a list that
// fell back to the byte walk reads "walk slot n".
std::string Describe(const std::vector<Step>& steps);

// The compiled form of a slot in words; "no program" for a slot without one.
std::string DescribeProgram(std::int32_t slot);

}  // namespace F_mdl
