// Kernels of the squares: a square of the running value or of x, and the
// square of a bracket of a constant and x, each with its folded post-step.
#include "formula/compiled/StepDispatch.h"
#include "formula/compiled/StepRules.h"
#include "formula/compiled/block/BlockKernels.h"

namespace F_mdl::block {

Kernel SquareKernel(Src left, Post folded, KernelCopy copy) {
  return WithSource(ArgumentSource{}, left, [&]<Src L>() {
    return WithPostBefore<Post::kSquare>(folded, [&]<Post P>() -> Kernel {
      if constexpr (SquareTakesPost(L, P)) {
        return KernelOf<SquareEval<Read<arithmetic::SquareBase(L)>, P>>(copy);
      } else {
        return nullptr;
      }
    });
  });
}

// (x0 op k)^2 or (k op x)^2.
Kernel PairSquareKernel(const Step& s, Post folded, KernelCopy copy) {
  if (!IsConstantAndX(s.left, s.right)) return nullptr;
  const bool xPlusK = s.left == Src::kX0;
  return WithArithmetic(s.code, [&]<std::uint8_t Op>() {
    return WithPostBefore<Post::kSquare>(folded, [&]<Post P>() -> Kernel {
      if constexpr (!PairSquareTakesPost(P)) {
        return nullptr;
      } else if (xPlusK) {
        return KernelOf<SquareEval<Binary<Op, false, Read<Src::kX0>, Read<Src::kConst>>, P>>(copy);
      } else {
        return KernelOf<SquareEval<Binary<Op, false, Read<Src::kConst>, Read<Src::kX>>, P>>(copy);
      }
    });
  });
}

}  // namespace F_mdl::block
