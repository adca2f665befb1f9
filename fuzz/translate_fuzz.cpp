// libFuzzer entry: any bytes as formula text (a line feed starts the other
// formula), translated, evaluated and searched.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzChecks::AbortOnProblem(FuzzChecks::CheckFormulaInput(text), bytes);
  return 0;
}
