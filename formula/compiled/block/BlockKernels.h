// The kernels of the block runner (private to its files): each a loop over
// the kBlockSize elements of a block that does one step, or a part of one,
// written as an expression over the block's lanes and instantiated per
// combination of operation, operands and folded post-step, like the
// per-point handlers, so that its loop body is straight arithmetic the
// compiler can vectorise. The arithmetic is the handlers' own
// (StepArithmetic.h) in its branch-free form; a library function or the
// power rule is called per element.
//
// Each kernel is compiled twice: for the instruction set every x86-64
// processor has, and for the 256-bit vectors of AVX2 (four values per
// instruction instead of two). AVX2 has no fused multiply-add (that is FMA,
// a separate extension, never enabled here), so both give the same values
// bit for bit. A kernel that calls the library per element gains nothing
// from wider vectors and keeps the one copy.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "formula/ByteCode.h"
#include "formula/compiled/Instructions.h"
#include "formula/compiled/StepArithmetic.h"
#include "formula/compiled/block/BlockStorage.h"
#include "formula/machine/FunctionLibrary.h"
#include "formula/machine/PowerRule.h"
#include "formula/machine/SlotTable.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PLOTIKS_WIDE_KERNELS 1
#define PLOTIKS_WIDE [[gnu::target("avx2")]]
#else
#define PLOTIKS_WIDE_KERNELS 0
#endif

namespace F_mdl::block {

// What a step reads, for one block.
struct Operands {
  const double* x;
  const double* acc;
  const double* spill;
  const double* tmp;
  double k;
  double k2;
};

inline Operands OperandsOf(const Step& s) {
  // The planner takes no step whose spill position is out of range; such an
  // index reads the last lane rather than nothing.
  const double* spill = gBlock.spill[std::min<std::size_t>(s.index, kLevelCount - 1)].data();
  return Operands{gBlock.x, gBlock.acc.data(), spill, gBlock.tmp.data(), s.k, s.k2};
}

// Element i of a block's operands, as the step arithmetic reads them.
struct ElementOf {
  const Operands& o;
  std::size_t i;
  double Acc() const { return o.acc[i]; }
  double X() const { return o.x[i]; }
  double K() const { return o.k; }
  double K2() const { return o.k2; }
  double Spill() const { return o.spill[i]; }
};

// Expressions over the elements of a block: At(o, i) is element i.

template <Src S>
struct Read {
  static double At(const Operands& o, std::size_t i) {
    return arithmetic::Read<S>(ElementOf{o, i});
  }
};

struct Inner {
  static double At(const Operands& o, std::size_t i) { return o.tmp[i]; }
};

template <std::uint8_t Op, bool CheckDivisor, class A, class B>
struct Binary {
  static double At(const Operands& o, std::size_t i) {
    return arithmetic::Combine<Op, CheckDivisor, arithmetic::Form::kBranchFree>(A::At(o, i),
                                                                                B::At(o, i));
  }
};

template <Post P, class E>
struct After {
  static double At(const Operands& o, std::size_t i) {
    return arithmetic::ApplyPost<P, arithmetic::Form::kBranchFree>(ElementOf{o, i}, E::At(o, i));
  }
};

template <std::uint8_t F, class A>
struct Function {
  static double At(const Operands& o, std::size_t i) {
    constexpr library::Function kRun = library::FunctionOf(F);
    return kRun(A::At(o, i));
  }
};

template <ExponentPlan::Kind Kind, int Sign, class A>
struct Planned {
  static double At(const Operands& o, std::size_t i) {
    return PlannedPower<Kind, Sign>(A::At(o, i), o.k);
  }
};

// 1 when the square of b would not be finite, 0 otherwise: the complement
// of square_detail::SquareIsSafe (an exponent field above 1023 + 510), in
// integer operations that vectorise: the field, shifted into place, plus
// this offset reaches the sign bit exactly when it exceeds the limit.
inline std::uint64_t SquareUnsafe(double b) {
  constexpr std::uint64_t kExponentBits = 0x7FF0000000000000u;
  constexpr std::uint64_t kOffset =
      (std::uint64_t{1} << 63) - ((square_detail::kLargestSquaredExponent + 1) << 52);
  return ((std::bit_cast<std::uint64_t>(b) & kExponentBits) + kOffset) >> 63;
}

// The lanes a kernel writes.
enum class Lanes : std::uint8_t { kAcc, kTmp };

template <Lanes D>
double* LaneOf() {
  return D == Lanes::kAcc ? gBlock.acc.data() : gBlock.tmp.data();
}

// The kinds of kernel; Run(step) is the loop, copied below.

// The lane D := expression E, element by element.
template <class E, Lanes D = Lanes::kAcc>
struct Eval {
  [[gnu::always_inline]] static void Run(const Step& s) {
    const Operands o = OperandsOf(s);
    double* out = LaneOf<D>();
    for (std::size_t i = 0; i < kBlockSize; ++i) out[i] = E::At(o, i);
  }
};

// The lane D squared in place: products where every base is safe (the
// usual case, which vectorises), Square element by element otherwise.
template <Lanes D>
struct SquareLane {
  [[gnu::always_inline]] static void Run(const Step&) {
    double* v = LaneOf<D>();
    std::uint64_t unsafe = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) unsafe |= SquareUnsafe(v[i]);
    if (unsafe == 0) {
      for (std::size_t i = 0; i < kBlockSize; ++i) v[i] = v[i] * v[i];
    } else {
      for (std::size_t i = 0; i < kBlockSize; ++i) v[i] = Square(v[i]);
    }
  }
};

// The squares of acc := P(B^2) taken again where a base was not safe,
// with Square element by element: rare, so a plain function of its own. A
// base read from the accumulator, which the pass overwrote, was kept aside
// in tmp; any other is computed again.
template <class B, Post P>
[[gnu::noinline]] void SquareUnsafeBases(const Step& s) {
  constexpr bool kKept = std::is_same_v<B, Read<Src::kAcc>>;
  const Operands o = OperandsOf(s);
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    const double b = kKept ? gBlock.tmp[i] : B::At(o, i);
    if (SquareUnsafe(b) != 0) {
      gBlock.acc[i] =
          arithmetic::ApplyPost<P, arithmetic::Form::kBranchFree>(ElementOf{o, i}, Square(b));
    }
  }
}

// acc := P(B^2) for a base expression B in one pass of products, then the
// rare unsafe bases again.
template <class B, Post P>
struct SquareEval {
  [[gnu::always_inline]] static void Run(const Step& s) {
    constexpr bool kKeepBase = std::is_same_v<B, Read<Src::kAcc>>;
    const Operands o = OperandsOf(s);
    double* out = gBlock.acc.data();
    double* base = gBlock.tmp.data();
    std::uint64_t unsafe = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
      const double b = B::At(o, i);
      if constexpr (kKeepBase) base[i] = b;
      unsafe |= SquareUnsafe(b);
      out[i] = arithmetic::ApplyPost<P, arithmetic::Form::kBranchFree>(ElementOf{o, i}, b * b);
    }
    if (unsafe != 0) SquareUnsafeBases<B, P>(s);
  }
};

// spill[index] := acc.
struct StoreLane {
  [[gnu::always_inline]] static void Run(const Step& s) { gBlock.spill[s.index] = gBlock.acc; }
};

// A value the code computes and then discards: its non-finite elements fail.
struct CheckLane {
  [[gnu::always_inline]] static void Run(const Step&) {
    for (std::size_t i = 0; i < kBlockSize; ++i) {
      if (!arithmetic::Finite(gBlock.acc[i])) gBlock.failed[i] = 1;
    }
  }
};

// The two copies of a loop K::Run, and the choice between them: one
// template for every kind of kernel and for the delivery of a block.
template <class K, class... A>
void PlainCopy(A... a) {
  K::Run(a...);
}

#if PLOTIKS_WIDE_KERNELS
template <class K, class... A>
PLOTIKS_WIDE void WideCopy(A... a) {
  K::Run(a...);
}
#endif

template <class K, class... A>
auto CopyOf(KernelCopy copy) -> void (*)(A...) {
#if PLOTIKS_WIDE_KERNELS
  if (copy == KernelCopy::kWide) return &WideCopy<K, A...>;
#endif
  static_cast<void>(copy);
  return &PlainCopy<K, A...>;
}

using Kernel = void (*)(const Step&);

template <class K>
Kernel KernelOf(KernelCopy copy) {
  return CopyOf<K, const Step&>(copy);
}

// A kernel that calls the library or the power rule per element.
template <class K>
Kernel ScalarKernelOf() {
  return &PlainCopy<K, const Step&>;
}

// The kernels of the step families, in the kernel files; nullptr for a
// combination that no handler carries either. folded is the post-step the
// kernel applies in its own loop (Post::kNone for none).

// ArithmeticKernels.cpp
Kernel LoadKernel(Src left, KernelCopy copy);
Kernel BinaryKernel(const Step& s, Post folded, KernelCopy copy);
Kernel PostKernel(Post p, KernelCopy copy);                   // acc := P(acc), the square included
Kernel CombineInnerKernel(std::uint8_t op, KernelCopy copy);  // acc := acc op tmp
Kernel SquareLaneKernel(Lanes lane, KernelCopy copy);
Kernel StoreKernel(KernelCopy copy);
Kernel CheckKernel(KernelCopy copy);
// PairKernels.cpp
Kernel PairKernel(const Step& s, Post folded, KernelCopy copy);
// SquareKernels.cpp
Kernel SquareKernel(Src left, Post folded, KernelCopy copy);  // acc := P(left^2)
Kernel PairSquareKernel(const Step& s, Post folded, KernelCopy copy);
// ScalarKernels.cpp
Kernel FunctionKernel(std::uint8_t code, Src left, Lanes into);
Kernel PlannedPowerKernel(const Step& s);  // an integral or fractional exponent

}  // namespace F_mdl::block
