#include "fuzz/BlockCheck.h"

#include <bit>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "formula/F_mdl.h"
#include "formula/compiled/block/BlockRunner.h"
#include "formula/testing/KernelCopies.h"

namespace FuzzChecks {

namespace {

constexpr double kUntouched = -27182.818;

// What CalcF says element by element, worked out once for both copies.
struct Single {
  bool ok;
  double y;
};

std::string CompareCopy(F_mdl::KernelCopy copy, std::int32_t slot, const std::vector<double>& xs,
                        const std::vector<Single>& singles) {
  const F_mdl::KernelCopy before = F_mdl::KernelCopyInUse();
  F_mdl::UseKernelCopy(copy);
  std::vector<double> ys(xs.size(), kUntouched);
  const std::unique_ptr<bool[]> ok(new bool[xs.size() + 1]);
  F_mdl::CalcFBlock(slot, xs, ys, std::span<bool>(ok.get(), xs.size()));
  F_mdl::UseKernelCopy(before);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const bool one = singles[i].ok;
    const double y = singles[i].y;
    if (ok[i] != one || std::bit_cast<std::uint64_t>(ys[i]) != std::bit_cast<std::uint64_t>(y)) {
      return "slot " + std::to_string(slot) + ": CalcFBlock (" +
             (copy == F_mdl::KernelCopy::kPlain ? "plain" : "AVX2") + " kernels) " +
             (ok[i] ? "succeeded with " + std::to_string(ys[i]) : std::string("failed")) +
             ", CalcF " + (one ? "succeeded with " + std::to_string(y) : std::string("failed")) +
             " at element " + std::to_string(i) + " of " + std::to_string(xs.size()) +
             ", x = " + std::to_string(xs[i]);
    }
  }
  return "";
}

// Each copy of the block kernels that the processor runs, plain and AVX2.
std::string Compare(std::int32_t slot, const std::vector<double>& xs) {
  std::vector<Single> singles(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    double y = kUntouched;
    singles[i].ok = F_mdl::CalcF(slot, xs[i], y);
    singles[i].y = y;
  }
  for (const F_mdl::KernelCopy copy : {F_mdl::KernelCopy::kPlain, F_mdl::KernelCopy::kWide}) {
    if (!F_mdl::CanRun(copy)) continue;
    if (std::string problem = CompareCopy(copy, slot, xs, singles); !problem.empty())
      return problem;
  }
  return "";
}

}  // namespace

std::string CheckBlockAgainstCalcF(std::int32_t slot, std::span<const double> probes) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double specials[] = {kInf, -kInf, std::numeric_limits<double>::quiet_NaN(), 0.0, -0.0};
  // Two whole blocks (the second read in place at an offset), then the probes
  // alone as the partial block that is padded: every path of the runner in
  // one call per kernel copy, where each block costs a whole block's work.
  constexpr std::size_t kSweep = 2 * F_mdl::kBlockSize;
  std::vector<double> xs;
  xs.reserve(kSweep + probes.size());
  for (std::size_t i = 0; i < kSweep; ++i) {
    if (i % 5 == 2 && !probes.empty()) {
      xs.push_back(probes[(i / 5) % probes.size()]);
    } else if (i % 37 == 11) {
      xs.push_back(specials[(i / 37) % std::size(specials)]);
    } else {
      xs.push_back(-6.0 + 12.0 * static_cast<double>(i) / kSweep);
    }
  }
  xs.insert(xs.end(), probes.begin(), probes.end());
  return Compare(slot, xs);
}

}  // namespace FuzzChecks
