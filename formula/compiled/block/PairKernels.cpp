// Kernels of the fused brackets: acc op (left op2 right) over plain
// operands, with the post-steps the bracket of a constant and x carries.
#include "formula/compiled/StepDispatch.h"
#include "formula/compiled/StepRules.h"
#include "formula/compiled/block/BlockKernels.h"

namespace F_mdl::block {

using arithmetic::IsComputed;

// The bracket's value may carry a failure, so a division by it is checked.
Kernel PairKernel(const Step& s, Post folded, KernelCopy copy) {
  return WithArithmetic(s.code, [&]<std::uint8_t Op>() {
    return WithArithmetic(s.code2, [&]<std::uint8_t Op2>() {
      return WithSource(PlainSource{}, s.left, [&]<Src L>() {
        return WithSource(PlainSource{}, s.right, [&]<Src R>() -> Kernel {
          using E = Binary<Op, true, Read<Src::kAcc>, Binary<Op2, IsComputed(R), Read<L>, Read<R>>>;
          if constexpr (!IsPlainPair(L, R)) {
            return nullptr;
          } else {
            return WithPostBefore<Post::kSquare>(folded, [&]<Post P>() -> Kernel {
              if constexpr (PairTakesPost(L, R, P)) {
                return KernelOf<Eval<After<P, E>>>(copy);
              } else {
                return nullptr;
              }
            });
          }
        });
      });
    });
  });
}

}  // namespace F_mdl::block
