// The block runner: every step of a program becomes one or a few kernels,
// each a loop over a block of kBlockSize values. A kernel is instantiated per
// combination of operation, operands and post-step, like the per-point
// handlers, so that its loop body is straight arithmetic the compiler can
// vectorise; a library function or the power rule is called per element.
//
// Failures travel as in the per-point form: a failed step leaves a
// non-finite value, which every later step keeps non-finite, and the value
// is tested once at the end. A check (a value the code computes and then
// discards) marks its elements as failed instead of stopping, and a division
// by a computed value turns a non-finite divisor into no value, exactly
// where the handlers do.
#include "formula/compiled/BlockRunner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formula/ByteCode.h"
#include "formula/F_mdl.h"
#include "formula/compiled/StepDispatch.h"
#include "formula/machine/FunctionLibrary.h"
#include "formula/machine/PowerRule.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl {

namespace {

constexpr std::size_t kN = kBlockSize;
using Lane = std::array<double, kN>;

// isfinite, in a form the vectoriser takes: v - v is 0 exactly for every
// finite v and NaN otherwise.
inline bool Finite(double v) { return v - v == 0.0; }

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

// What a step reads, for one block.
struct Operands {
  const double* x;
  const double* acc;
  const double* spill;
  const double* tmp;
  double k;
  double k2;
};

Operands OperandsOf(const Step& s) {
  // The planner takes no step whose spill position is out of range; such an
  // index reads the last lane rather than nothing.
  const double* spill = gBlock.spill[std::min<std::size_t>(s.index, kLevelCount - 1)].data();
  return Operands{gBlock.x, gBlock.acc.data(), spill, gBlock.tmp.data(), s.k, s.k2};
}

// Expressions over the elements of a block: At(o, i) is element i.

template <Src S>
struct Read {
  static double At(const Operands& o, std::size_t i) {
    if constexpr (S == Src::kAcc) {
      return o.acc[i];
    } else if constexpr (S == Src::kConst) {
      return o.k;
    } else if constexpr (S == Src::kX) {
      return o.x[i];
    } else if constexpr (S == Src::kX0) {
      return 0.0 + o.x[i];
    } else {
      return o.spill[i];
    }
  }
};

struct Inner {
  static double At(const Operands& o, std::size_t i) { return o.tmp[i]; }
};

// The sources that hold a computed value, which may already carry a
// failure; a division by one checks it.
constexpr bool IsComputed(Src s) { return s == Src::kAcc || s == Src::kSpill || s == Src::kX0; }

template <std::uint8_t Op, bool CheckDivisor>
double Combine(double a, double w) {
  if constexpr (Op == kAdd) {
    return a + w;
  } else if constexpr (Op == kSub) {
    return a - w;
  } else if constexpr (Op == kMul) {
    return a * w;
  } else if constexpr (Op == kDiv) {
    if constexpr (CheckDivisor) {
      const double q = a / w;
      return Finite(w) ? q : kNoValue;
    } else {
      return a / w;
    }
  } else {
    return PowerRule(a, w);
  }
}

template <std::uint8_t Op, bool CheckDivisor, class A, class B>
struct Binary {
  static double At(const Operands& o, std::size_t i) {
    return Combine<Op, CheckDivisor>(A::At(o, i), B::At(o, i));
  }
};

// The post-steps other than the square, which has kernels of its own.
template <Post P>
double ApplyPost(const Operands& o, double v, std::size_t i) {
  if constexpr (P == Post::kNone) {
    return v;
  } else if constexpr (P == Post::kAddK) {
    return v + o.k2;
  } else if constexpr (P == Post::kSubK) {
    return v - o.k2;
  } else if constexpr (P == Post::kMulK) {
    return v * o.k2;
  } else if constexpr (P == Post::kDivK) {
    return v / o.k2;
  } else if constexpr (P == Post::kSubFromK) {
    return o.k2 - v;
  } else if constexpr (P == Post::kDivIntoK) {
    return Combine<kDiv, true>(o.k2, v);
  } else if constexpr (P == Post::kAddX) {
    return v + o.x[i];
  } else if constexpr (P == Post::kSubX) {
    return v - o.x[i];
  } else if constexpr (P == Post::kMulX) {
    return v * o.x[i];
  } else {
    static_assert(P == Post::kDivX);
    return v / o.x[i];
  }
}

template <Post P, class E>
struct After {
  static double At(const Operands& o, std::size_t i) { return ApplyPost<P>(o, E::At(o, i), i); }
};

template <std::uint8_t F, class A>
struct Function {
  static double At(const Operands& o, std::size_t i) {
    constexpr library::Function kRun = library::FunctionOf(F);
    return kRun(A::At(o, i));
  }
};

// A square's base; the sign of a zero base does not matter to its square,
// so 0 + x is read as x, as the square's handler does.
template <Src S>
using SquareBase = Read<S == Src::kX0 ? Src::kX : S>;

template <ExponentPlan::Kind Kind, int Sign, class A>
struct Planned {
  static double At(const Operands& o, std::size_t i) {
    return PlannedPower<Kind, Sign>(A::At(o, i), o.k);
  }
};

// Kernels. Each takes the step it stands for.
using Kernel = void (*)(const Step&);

enum class Lanes : std::uint8_t { kAcc, kTmp };

template <Lanes D>
double* LaneOf() {
  return D == Lanes::kAcc ? gBlock.acc.data() : gBlock.tmp.data();
}

// Each kernel's body is compiled twice: for the instruction set every
// x86-64 processor has, and, where the processor has them, for the 256-bit
// vectors of AVX2 (four values per instruction instead of two). AVX2 has no
// fused multiply-add (that is FMA, a separate extension, never enabled
// here), so both give the same values bit for bit. The wide copy is chosen
// once, when the plan is made.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PLOTIKS_WIDE_KERNELS 1
#define PLOTIKS_WIDE [[gnu::target("avx2")]]
bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}
#else
#define PLOTIKS_WIDE_KERNELS 0
bool HasWideVectors() { return false; }
#endif

// The lane D := expression E, element by element.
template <class E, Lanes D>
[[gnu::always_inline]] inline void EvalBody(const Step& s) {
  const Operands o = OperandsOf(s);
  double* out = LaneOf<D>();
  for (std::size_t i = 0; i < kN; ++i) out[i] = E::At(o, i);
}

// The lane D squared in place: products where every base is safe (the
// usual case, which vectorises), Square element by element otherwise.
template <Lanes D>
[[gnu::always_inline]] inline void SquareLaneBody() {
  double* v = LaneOf<D>();
  std::uint64_t unsafe = 0;
  for (std::size_t i = 0; i < kN; ++i) unsafe |= SquareUnsafe(v[i]);
  if (unsafe == 0) {
    for (std::size_t i = 0; i < kN; ++i) v[i] = v[i] * v[i];
  } else {
    for (std::size_t i = 0; i < kN; ++i) v[i] = Square(v[i]);
  }
}

// acc := P(B^2) for a base expression B in one pass: the products; where a
// base was not safe, the squares are taken again with Square. A base read
// from the accumulator, which the pass overwrites, is kept aside in tmp;
// any other is computed again.
template <class B, Post P>
[[gnu::always_inline]] inline void SquareEvalBody(const Step& s) {
  constexpr bool kKeepBase = std::is_same_v<B, Read<Src::kAcc>>;
  const Operands o = OperandsOf(s);
  double* out = gBlock.acc.data();
  double* base = gBlock.tmp.data();
  std::uint64_t unsafe = 0;
  for (std::size_t i = 0; i < kN; ++i) {
    const double b = B::At(o, i);
    if constexpr (kKeepBase) base[i] = b;
    unsafe |= SquareUnsafe(b);
    out[i] = ApplyPost<P>(o, b * b, i);
  }
  if (unsafe != 0) {
    for (std::size_t i = 0; i < kN; ++i) {
      const double b = kKeepBase ? base[i] : B::At(o, i);
      out[i] = ApplyPost<P>(o, Square(b), i);
    }
  }
}

[[gnu::always_inline]] inline void StoreLaneBody(const Step& s) {
  gBlock.spill[s.index] = gBlock.acc;
}

[[gnu::always_inline]] inline void CheckLaneBody() {
  for (std::size_t i = 0; i < kN; ++i) {
    if (!Finite(gBlock.acc[i])) gBlock.failed[i] = 1;
  }
}

template <class E, Lanes D>
void Eval(const Step& s) {
  EvalBody<E, D>(s);
}
template <Lanes D>
void SquareLane(const Step&) {
  SquareLaneBody<D>();
}
template <class B, Post P>
void SquareEval(const Step& s) {
  SquareEvalBody<B, P>(s);
}
void StoreLane(const Step& s) { StoreLaneBody(s); }
void CheckLane(const Step&) { CheckLaneBody(); }

#if PLOTIKS_WIDE_KERNELS
template <class E, Lanes D>
PLOTIKS_WIDE void EvalWide(const Step& s) {
  EvalBody<E, D>(s);
}
template <Lanes D>
PLOTIKS_WIDE void SquareLaneWide(const Step&) {
  SquareLaneBody<D>();
}
template <class B, Post P>
PLOTIKS_WIDE void SquareEvalWide(const Step& s) {
  SquareEvalBody<B, P>(s);
}
PLOTIKS_WIDE void StoreLaneWide(const Step& s) { StoreLaneBody(s); }
PLOTIKS_WIDE void CheckLaneWide(const Step&) { CheckLaneBody(); }
#endif

// The kernels by the copy the processor runs best. A library function or
// the power rule is called per element whatever the vectors, so those keep
// the one copy.
template <class E, Lanes D>
Kernel EvalKernel() {
#if PLOTIKS_WIDE_KERNELS
  if (HasWideVectors()) return &EvalWide<E, D>;
#endif
  return &Eval<E, D>;
}
template <Lanes D>
Kernel SquareLaneKernel() {
#if PLOTIKS_WIDE_KERNELS
  if (HasWideVectors()) return &SquareLaneWide<D>;
#endif
  return &SquareLane<D>;
}
template <class B, Post P>
Kernel SquareEvalKernel() {
#if PLOTIKS_WIDE_KERNELS
  if (HasWideVectors()) return &SquareEvalWide<B, P>;
#endif
  return &SquareEval<B, P>;
}
Kernel StoreLaneKernel() {
#if PLOTIKS_WIDE_KERNELS
  if (HasWideVectors()) return &StoreLaneWide;
#endif
  return &StoreLane;
}
Kernel CheckLaneKernel() {
#if PLOTIKS_WIDE_KERNELS
  if (HasWideVectors()) return &CheckLaneWide;
#endif
  return &CheckLane;
}

// Operand pairs of a plain step whose post-step is folded into its loop: the
// pairs the compiler attaches post-steps to.
constexpr bool FoldsPost(Src l, Src r) {
  return (IsPlain(l) && IsPlain(r)) || (l == Src::kAcc && (r == Src::kConst || r == Src::kX)) ||
         (l == Src::kSpill && r == Src::kAcc);
}

// The kernels of a step, in the order they run, appended to a plan.
class Planner {
 public:
  explicit Planner(std::span<std::pair<Kernel, const Step*>> room) : room_(room) {}

  // False when a step has no kernels or the plan runs out of room.
  bool Add(const Step& s) {
    if (s.storeFirst) {
      if (s.index >= kLevelCount || !Push(StoreLaneKernel(), s)) return false;
    }
    if (!Main(s)) return false;
    if (post_ == Post::kNone) return true;
    // The post-step in a pass of its own.
    if (post_ == Post::kSquare) return Push(SquareLaneKernel<Lanes::kAcc>(), s);
    return Push(
        WithPostBefore<Post::kSquare>(post_,
                                      []<Post P>() -> Kernel {
                                        return EvalKernel<After<P, Read<Src::kAcc>>, Lanes::kAcc>();
                                      }),
        s);
  }

  std::size_t size() const { return used_; }

 private:
  bool Push(Kernel run, const Step& s) {
    if (run == nullptr || used_ == room_.size()) return false;
    room_[used_++] = {run, &s};
    return true;
  }

  // The step's own kernels; leaves in post_ the post-step still to apply.
  bool Main(const Step& s) {
    post_ = s.post;
    const bool usesSpill = s.left == Src::kSpill || s.right == Src::kSpill;
    if ((usesSpill || s.kind == StepKind::kStore) && s.index >= kLevelCount) return false;
    switch (s.kind) {
      case StepKind::kLoad:
        return Push(
            WithSource(AnySource{}, s.left,
                       []<Src L>() -> Kernel { return EvalKernel<Read<L>, Lanes::kAcc>(); }),
            s);
      case StepKind::kBinary:
        return Push(BinaryKernel(s), s);
      case StepKind::kBinaryPair:
        return Push(PairKernel(s), s);
      case StepKind::kFunction:
        return Push(WithFunction(s.code,
                                 [&]<std::uint8_t F>() {
                                   return WithSource(
                                       ArgumentSource{}, s.left, []<Src L>() -> Kernel {
                                         return &Eval<Function<F, Read<L>>, Lanes::kAcc>;
                                       });
                                 }),
                    s);
      case StepKind::kBinaryFunction:
      case StepKind::kBinaryFunctionSquare: {
        if (s.left != Src::kX0) return false;
        const Kernel inner = WithFunction(s.code2, []<std::uint8_t F>() -> Kernel {
          return &Eval<Function<F, Read<Src::kX0>>, Lanes::kTmp>;
        });
        if (!Push(inner, s)) return false;
        if (s.kind == StepKind::kBinaryFunctionSquare &&
            !Push(SquareLaneKernel<Lanes::kTmp>(), s)) {
          return false;
        }
        return Push(
            WithArithmetic(
                s.code,
                []<std::uint8_t Op>() -> Kernel {
                  return EvalKernel<Binary<Op, true, Read<Src::kAcc>, Inner>, Lanes::kAcc>();
                }),
            s);
      }
      case StepKind::kPairSquare: {
        const bool xPlusK = s.left == Src::kX0 && s.right == Src::kConst;
        const bool kTimesX = s.left == Src::kConst && s.right == Src::kX;
        if (!xPlusK && !kTimesX) return false;
        post_ = Post::kNone;
        return Push(
            WithArithmetic(
                s.code,
                [&]<std::uint8_t Op>() {
                  return WithPostBefore<Post::kSquare>(s.post, [&]<Post P>() -> Kernel {
                    if (xPlusK) {
                      return SquareEvalKernel<Binary<Op, false, Read<Src::kX0>, Read<Src::kConst>>,
                                              P>();
                    }
                    return SquareEvalKernel<Binary<Op, false, Read<Src::kConst>, Read<Src::kX>>,
                                            P>();
                  });
                }),
            s);
      }
      case StepKind::kPlannedPower:
        if (s.plan.kind == ExponentPlan::Kind::kSquare && s.post != Post::kSquare) {
          post_ = Post::kNone;
          return Push(WithSource(ArgumentSource{}, s.left,
                                 [&]<Src L>() {
                                   return WithPostBefore<Post::kSquare>(
                                       s.post, []<Post P>() -> Kernel {
                                         return SquareEvalKernel<SquareBase<L>, P>();
                                       });
                                 }),
                      s);
        }
        return Push(PowerKernel(s), s) && (s.plan.kind != ExponentPlan::Kind::kSquare ||
                                           Push(SquareLaneKernel<Lanes::kAcc>(), s));
      case StepKind::kStore:
        return Push(StoreLaneKernel(), s);
      case StepKind::kCheck:
        return Push(CheckLaneKernel(), s);
      case StepKind::kFail:
      case StepKind::kWalk:
        return false;
    }
    return false;
  }

  Kernel BinaryKernel(const Step& s) {
    const bool folds = s.code != kPow && FoldsPost(s.left, s.right) && s.post != Post::kSquare;
    if (folds) post_ = Post::kNone;
    return WithOperation(s.code, [&]<std::uint8_t Op>() {
      return WithSource(AnySource{}, s.left, [&]<Src L>() {
        return WithSource(AnySource{}, s.right, [&]<Src R>() -> Kernel {
          using E = Binary<Op, IsComputed(R), Read<L>, Read<R>>;
          if constexpr (Op != kPow && FoldsPost(L, R)) {
            if (folds) {
              return WithPostBefore<Post::kSquare>(s.post, []<Post P>() -> Kernel {
                return EvalKernel<After<P, E>, Lanes::kAcc>();
              });
            }
          }
          return EvalKernel<E, Lanes::kAcc>();
        });
      });
    });
  }

  // acc op (left op2 right) over plain operands; the bracket's value may
  // carry a failure, so a division by it is checked.
  Kernel PairKernel(const Step& s) {
    const bool folds = (s.left == Src::kConst && s.right == Src::kX) ||
                       (s.left == Src::kX0 && s.right == Src::kConst);
    const bool foldsThis = folds && s.post != Post::kSquare;
    if (foldsThis) post_ = Post::kNone;
    return WithArithmetic(s.code, [&]<std::uint8_t Op>() {
      return WithArithmetic(s.code2, [&]<std::uint8_t Op2>() {
        return WithSource(PlainSource{}, s.left, [&]<Src L>() {
          return WithSource(PlainSource{}, s.right, [&]<Src R>() -> Kernel {
            using E =
                Binary<Op, true, Read<Src::kAcc>, Binary<Op2, IsComputed(R), Read<L>, Read<R>>>;
            if constexpr ((L == Src::kConst && R == Src::kX) ||
                          (L == Src::kX0 && R == Src::kConst)) {
              if (foldsThis) {
                return WithPostBefore<Post::kSquare>(s.post, []<Post P>() -> Kernel {
                  return EvalKernel<After<P, E>, Lanes::kAcc>();
                });
              }
            }
            return EvalKernel<E, Lanes::kAcc>();
          });
        });
      });
    });
  }

  // A square leaves its base in the accumulator (the square kernel follows);
  // the sign of a zero base does not matter to its square, so 0 + x is read
  // as x, as the square's handler does.
  static Kernel PowerKernel(const Step& s) {
    using Kind = ExponentPlan::Kind;
    if (s.plan.kind == Kind::kSquare) {
      return WithSource(ArgumentSource{}, s.left, []<Src L>() -> Kernel {
        if constexpr (L == Src::kX0) {
          return EvalKernel<Read<Src::kX>, Lanes::kAcc>();
        } else {
          return EvalKernel<Read<L>, Lanes::kAcc>();
        }
      });
    }
    return WithSource(AnySource{}, s.left, [&]<Src L>() -> Kernel {
      if (s.plan.kind == Kind::kIntegral)
        return &Eval<Planned<Kind::kIntegral, 0, Read<L>>, Lanes::kAcc>;
      if (!s.plan.admitted) return &Eval<Planned<Kind::kFractional, 0, Read<L>>, Lanes::kAcc>;
      if (s.plan.sign > 0.0) return &Eval<Planned<Kind::kFractional, 1, Read<L>>, Lanes::kAcc>;
      return &Eval<Planned<Kind::kFractional, -1, Read<L>>, Lanes::kAcc>;
    });
  }

  std::span<std::pair<Kernel, const Step*>> room_;
  std::size_t used_ = 0;
  Post post_ = Post::kNone;
};

// Room for the kernels of the longest program: a step takes at most five.
constexpr std::size_t kPlanRoom = 5 * (kCodeSize + kConstSize);
std::array<std::pair<Kernel, const Step*>, kPlanRoom> gPlan;

// The number of kernels planned for the steps, or 0 when they cannot run
// in blocks.
std::size_t PlanSteps(const std::vector<Step>& steps) {
  Planner planner{std::span(gPlan)};
  for (const Step& s : steps) {
    if (!planner.Add(s)) return 0;
  }
  return planner.size();
}

// Whether the step reads the accumulator before it writes it (the first
// step of a list may, and then reads the 0 that CalcF starts from).
bool ReadsAccumulator(const Step& s) {
  if (s.storeFirst) return true;
  switch (s.kind) {
    case StepKind::kLoad:
    case StepKind::kFunction:
    case StepKind::kPlannedPower:
      return s.left == Src::kAcc;
    case StepKind::kBinary:
    case StepKind::kPairSquare:
      return s.left == Src::kAcc || s.right == Src::kAcc;
    default:
      return true;
  }
}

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

// A whole block's values and verdicts: y keeps its value where the element
// failed. Checks: failed holds the elements that failed on the way.
template <bool Checks>
[[gnu::always_inline]] inline void DeliverBody(double* y, bool* good) {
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
  // Two elements at a time, with no branch: the compiler does not vectorise
  // the mixed widths of values and verdicts by itself.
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
    good[i] = Finite(v);
    if (good[i]) y[i] = v;
  }
#endif
}

template <bool Checks>
void Deliver(double* y, bool* good) {
  DeliverBody<Checks>(y, good);
}
#if PLOTIKS_WIDE_KERNELS
template <bool Checks>
PLOTIKS_WIDE void DeliverWide(double* y, bool* good) {
  DeliverBody<Checks>(y, good);
}
#endif

}  // namespace

void RunBlocks(const std::vector<Step>& steps, std::int32_t slot, std::span<const double> xs,
               std::span<double> ys, std::span<bool> ok) {
  const std::size_t n = std::min({xs.size(), ys.size(), ok.size()});
  if (n == 0) return;
  const std::size_t planned = PlanSteps(steps);
  if (planned == 0) {
    for (std::size_t i = 0; i < n; ++i) ok[i] = CalcF(slot, xs[i], ys[i]);
    return;
  }
  const bool checks = std::any_of(steps.begin(), steps.end(),
                                  [](const Step& s) { return s.kind == StepKind::kCheck; });
  const bool startsFromZero = ReadsAccumulator(steps.front());
  void (*deliver)(double*, bool*) = checks ? &Deliver<true> : &Deliver<false>;
#if PLOTIKS_WIDE_KERNELS
  if (HasWideVectors()) deliver = checks ? &DeliverWide<true> : &DeliverWide<false>;
#endif
  for (std::size_t start = 0; start < n; start += kN) {
    const std::size_t count = std::min(kN, n - start);
    if (count == kN) {
      gBlock.x = xs.data() + start;
    } else {
      // The last block is filled up with its last abscissa; those values are
      // computed and dropped.
      std::copy_n(xs.begin() + static_cast<std::ptrdiff_t>(start), count, gBlock.xPad.begin());
      std::fill(gBlock.xPad.begin() + static_cast<std::ptrdiff_t>(count), gBlock.xPad.end(),
                xs[start + count - 1]);
      gBlock.x = gBlock.xPad.data();
    }
    if (startsFromZero) gBlock.acc.fill(0.0);  // the accumulator CalcF starts from
    if (checks) gBlock.failed.fill(0);
    for (std::size_t k = 0; k < planned; ++k) gPlan[k].first(*gPlan[k].second);
    double* y = ys.data() + start;
    bool* good = ok.data() + start;
    if (count == kN) {
      deliver(y, good);
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        const double v = gBlock.acc[i];
        good[i] = Finite(v) && (!checks || gBlock.failed[i] == 0);
        if (good[i]) y[i] = v;
      }
    }
  }
}

}  // namespace F_mdl
