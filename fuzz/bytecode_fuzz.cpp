// libFuzzer entry: any bytes as a slot's codes and constants, evaluated and
// searched without the translator in between.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  FuzzChecks::AbortOnProblem(FuzzChecks::CheckByteCodeInput(bytes), bytes);
  return 0;
}
