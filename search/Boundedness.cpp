// The boundedness question bound to a slot: the engine's enclosures and
// CalcF's values.
#include "search/Boundedness.h"

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "search/SearchSupport.h"

namespace Functions_Mdl {

bool UnboundedF(std::int32_t slot, bool above, double a, double b) {
  if (!detail::SlotExists(slot)) return false;
  return Unbounded([slot](double x0, double x1) { return F_mdl::EncloseF(slot, x0, x1); },
                   [slot](double x, double& y) { return F_mdl::CalcF(slot, x, y); }, above, a, b);
}

}  // namespace Functions_Mdl
