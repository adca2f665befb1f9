// How a fuzz target reports a broken check: the problem and the input on
// standard error, then abort, which libFuzzer records as a crash.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzChecks.h"

namespace FuzzChecks {

void AbortOnProblem(const std::string& problem, std::span<const std::uint8_t> data) {
  if (problem.empty()) {
    return;
  }
  std::fprintf(stderr, "check failed: %s\ninput (%zu bytes):", problem.c_str(), data.size());
  for (const std::uint8_t byte : data) {
    std::fprintf(stderr, " %02x", byte);
  }
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace FuzzChecks
