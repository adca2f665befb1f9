#include "formula/compiled/block/BlockDelivery.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formula/compiled/block/BlockKernels.h"

namespace F_mdl::block {

namespace {

#if defined(__SSE2__)
// Eight bytes, 0 or 1, for the eight bits of a mask, in memory order.
constexpr std::array<std::uint64_t, 256> kSpreadBits = [] {
  std::array<std::uint64_t, 256> spread{};
  for (std::size_t mask = 0; mask < spread.size(); ++mask) {
    for (std::size_t bit = 0; bit < 8; ++bit) {
      if ((mask >> bit & 1u) != 0) spread[mask] |= std::uint64_t{1} << (8 * bit);
    }
  }
  return spread;
}();
#endif

template <bool Checks>
struct DeliverBlock {
  [[gnu::always_inline]] static void Run(double* y, bool* good) {
    constexpr std::size_t kN = kBlockSize;
    if constexpr (Checks) {
      for (std::size_t i = 0; i < kN; ++i) {
        if (gBlock.failed[i] != 0) gBlock.acc[i] = kNoValue;
      }
    }
    // The usual block has a value everywhere: then it is a plain copy. v - v
    // is 0 for a finite v and NaN otherwise; the bits of all of them, or-ed
    // together in four independent chains, are 0 exactly when all are finite.
    {
      std::array<std::uint64_t, 4> bad{};
      for (std::size_t i = 0; i < kN; i += bad.size()) {
        for (std::size_t j = 0; j < bad.size(); ++j) {
          const double v = gBlock.acc[i + j];
          bad[j] |= std::bit_cast<std::uint64_t>(v - v);
        }
      }
      if ((bad[0] | bad[1] | bad[2] | bad[3]) == 0) {
        std::memcpy(y, gBlock.acc.data(), sizeof(gBlock.acc));
        std::memset(good, 1, kN);
        return;
      }
    }
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Two elements at a time, with no branch: the compiler does not
    // vectorise the mixed widths of values and verdicts by itself.
    const __m128d zero = _mm_setzero_pd();
    for (std::size_t i = 0; i < kN; i += 8) {
      int mask = 0;
      for (std::size_t j = 0; j < 8; j += 2) {
        const __m128d v = _mm_load_pd(&gBlock.acc[i + j]);
        const __m128d finite = _mm_cmpeq_pd(_mm_sub_pd(v, v), zero);
        const __m128d old = _mm_loadu_pd(y + i + j);
        _mm_storeu_pd(y + i + j, _mm_or_pd(_mm_and_pd(finite, v), _mm_andnot_pd(finite, old)));
        mask |= _mm_movemask_pd(finite) << j;
      }
      std::memcpy(good + i, &kSpreadBits[static_cast<std::size_t>(mask)], 8);
    }
#else
    for (std::size_t i = 0; i < kN; ++i) {
      const double v = gBlock.acc[i];
      good[i] = arithmetic::Finite(v);
      if (good[i]) y[i] = v;
    }
#endif
  }
};

}  // namespace

Delivery DeliveryFor(bool checks, KernelCopy copy) {
  return checks ? CopyOf<DeliverBlock<true>, double*, bool*>(copy)
                : CopyOf<DeliverBlock<false>, double*, bool*>(copy);
}

void DeliverPart(std::size_t count, bool checks, double* y, bool* good) {
  for (std::size_t i = 0; i < count; ++i) {
    const double v = gBlock.acc[i];
    good[i] = arithmetic::Finite(v) && (!checks || gBlock.failed[i] == 0);
    if (good[i]) y[i] = v;
  }
}

}  // namespace F_mdl::block
