// Translates and evaluates one formula through the embedded library.
#include <cstdio>

#include "formula/F_mdl.h"

int main() {
  F_mdl::InitF(0);
  F_mdl::SetF(0, "2*x^2+1");
  double y = 0;
  if (F_mdl::GetFErr(0) || !F_mdl::CalcF(0, 3, y) || y != 19) {
    std::fprintf(stderr, "2*x^2+1 at x = 3 gave %g, not 19\n", y);
    return 1;
  }
  std::printf("2*x^2+1 at x = 3 is %g\n", y);
  return 0;
}
