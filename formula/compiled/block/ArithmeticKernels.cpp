// Kernels of the arithmetic steps: a load, an operation on two operands
// with its folded post-step, a post-step or a square in a pass of its own,
// the operation of a step with its inner value, and the lanes put aside or
// checked.
#include "formula/compiled/StepDispatch.h"
#include "formula/compiled/StepRules.h"
#include "formula/compiled/block/BlockKernels.h"

namespace F_mdl::block {

using arithmetic::IsComputed;

Kernel LoadKernel(Src left, KernelCopy copy) {
  return WithSource(PlainSource{}, left, [&]<Src L>() { return KernelOf<Eval<Read<L>>>(copy); });
}

Kernel BinaryKernel(const Step& s, Post folded, KernelCopy copy) {
  return WithOperation(s.code, [&]<std::uint8_t Op>() {
    return WithSource(AnySource{}, s.left, [&]<Src L>() {
      return WithSource(AnySource{}, s.right, [&]<Src R>() -> Kernel {
        using E = Binary<Op, IsComputed(R), Read<L>, Read<R>>;
        if constexpr (!IsBinaryPair(L, R)) {
          return nullptr;
        } else {
          return WithPostBefore<Post::kSquare>(folded, [&]<Post P>() -> Kernel {
            if constexpr (BinaryTakesPost(Op, L, R, P)) {
              return KernelOf<Eval<After<P, E>>>(copy);
            } else {
              return nullptr;
            }
          });
        }
      });
    });
  });
}

Kernel PostKernel(Post p, KernelCopy copy) {
  if (p == Post::kSquare) return SquareLaneKernel(Lanes::kAcc, copy);
  return WithPostBefore<Post::kSquare>(
      p, [&]<Post P>() { return KernelOf<Eval<After<P, Read<Src::kAcc>>>>(copy); });
}

// The inner value may carry a failure, so a division by it is checked.
Kernel CombineInnerKernel(std::uint8_t op, KernelCopy copy) {
  return WithArithmetic(op, [&]<std::uint8_t Op>() {
    return KernelOf<Eval<Binary<Op, true, Read<Src::kAcc>, Inner>>>(copy);
  });
}

Kernel SquareLaneKernel(Lanes lane, KernelCopy copy) {
  return lane == Lanes::kAcc ? KernelOf<SquareLane<Lanes::kAcc>>(copy)
                             : KernelOf<SquareLane<Lanes::kTmp>>(copy);
}

Kernel StoreKernel(KernelCopy copy) { return KernelOf<StoreLane>(copy); }

Kernel CheckKernel(KernelCopy copy) { return KernelOf<CheckLane>(copy); }

}  // namespace F_mdl::block
