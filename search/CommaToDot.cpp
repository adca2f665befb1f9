// Displayed numbers follow the regional settings, whose decimal separator may
// be a comma; reading one back needs the point again.
#include "search/Functions_Mdl.h"

namespace Functions_Mdl {

std::string CommaToDot(std::string_view text) {
  std::string result(text);
  if (const auto comma = result.find(','); comma != std::string::npos) {
    result[comma] = '.';
  }
  return result;
}

}  // namespace Functions_Mdl
