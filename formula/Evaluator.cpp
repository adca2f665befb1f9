// Placeholder until the evaluation machine lands.
#include "formula/F_mdl.h"
#include "formula/SlotTable.h"

namespace F_mdl {

void RebuildProgram(std::int32_t) {}

bool CalcF(std::int32_t, double, double&) { return false; }

}  // namespace F_mdl
