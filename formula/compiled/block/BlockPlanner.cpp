// The planner: each step becomes its kernels. A step's post-step is folded
// into its own loop where a handler carries it too, except the square,
// which takes a pass of its own (that vectorises), and the post-step of a
// function, whose kernel calls the library per element and keeps one form
// per function; any post-step not folded runs as a pass of its own.
#include "formula/compiled/block/BlockPlanner.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "formula/compiled/StepRules.h"

namespace F_mdl::block {

namespace {

bool SameStep(const Step& a, const Step& b) {
  return a.kind == b.kind && a.code == b.code && a.code2 == b.code2 && a.left == b.left &&
         a.right == b.right && a.post == b.post && a.storeFirst == b.storeFirst &&
         std::bit_cast<std::uint64_t>(a.k) == std::bit_cast<std::uint64_t>(b.k) &&
         std::bit_cast<std::uint64_t>(a.k2) == std::bit_cast<std::uint64_t>(b.k2) &&
         a.index == b.index && a.plan.kind == b.plan.kind && a.plan.admitted == b.plan.admitted &&
         std::bit_cast<std::uint64_t>(a.plan.sign) == std::bit_cast<std::uint64_t>(b.plan.sign);
}

// The post-step that the step's main kernel applies itself.
Post FoldedPost(const Step& s) {
  const bool folds =
      s.post != Post::kSquare && s.kind != StepKind::kFunction && AcceptsPost(s, s.post);
  return folds ? s.post : Post::kNone;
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

// The kernels of one step after another, appended to a plan.
class Planner {
 public:
  Planner(std::vector<PlannedKernel>& plan, KernelCopy copy) : plan_(plan), copy_(copy) {}

  // False when the step has no kernels.
  bool Add(const Step& s) {
    const bool usesSpill = s.left == Src::kSpill || s.right == Src::kSpill;
    const bool storesFirst = s.storeFirst || s.kind == StepKind::kStore;
    if ((usesSpill || storesFirst) && s.index >= kLevelCount) return false;
    if (s.storeFirst && !Push(StoreKernel(copy_), s)) return false;
    const Post folded = FoldedPost(s);
    if (!AddMain(s, folded)) return false;
    return folded == s.post || Push(PostKernel(s.post, copy_), s);
  }

  bool Push(Kernel run, const Step& s) {
    if (run == nullptr) return false;
    plan_.push_back({run, &s});
    return true;
  }

  bool AddMain(const Step& s, Post folded) {
    switch (s.kind) {
      case StepKind::kLoad:
        return Push(LoadKernel(s.left, copy_), s);
      case StepKind::kBinary:
        return Push(BinaryKernel(s, folded, copy_), s);
      case StepKind::kBinaryPair:
        return Push(PairKernel(s, folded, copy_), s);
      case StepKind::kFunction:
        return Push(FunctionKernel(s.code, s.left, Lanes::kAcc), s);
      case StepKind::kBinaryFunction:
      case StepKind::kBinaryFunctionSquare:
        return AddBinaryFunction(s);
      case StepKind::kPairSquare:
        return Push(PairSquareKernel(s, folded, copy_), s);
      case StepKind::kPlannedPower:
        return AddPlannedPower(s, folded);
      case StepKind::kStore:
        return Push(StoreKernel(copy_), s);
      case StepKind::kCheck:
        return Push(CheckKernel(copy_), s);
      case StepKind::kFail:
      case StepKind::kWalk:
        return false;
    }
    return false;
  }

  // acc op F(0 + x), or acc op F(0 + x)^2: the function's value in tmp,
  // squared there, then combined.
  bool AddBinaryFunction(const Step& s) {
    if (s.left != Src::kX0) return false;
    if (!Push(FunctionKernel(s.code2, s.left, Lanes::kTmp), s)) return false;
    if (s.kind == StepKind::kBinaryFunctionSquare &&
        !Push(SquareLaneKernel(Lanes::kTmp, copy_), s)) {
      return false;
    }
    return Push(CombineInnerKernel(s.code, copy_), s);
  }

  bool AddPlannedPower(const Step& s, Post folded) {
    if (s.plan.kind == ExponentPlan::Kind::kSquare) {
      return Push(SquareKernel(s.left, folded, copy_), s);
    }
    return Push(PlannedPowerKernel(s), s);
  }

  std::vector<PlannedKernel>& plan_;
  KernelCopy copy_;
};

}  // namespace

bool BlockPlan::Prepare(const std::vector<Step>& steps, KernelCopy copy) {
  const bool same = planned_ && copy == copy_ &&
                    std::equal(steps.begin(), steps.end(), steps_.begin(), steps_.end(), SameStep);
  if (!same) {
    steps_ = steps;
    copy_ = copy;
    planned_ = true;
    if (!Plan(copy)) kernels_.clear();
  }
  return !kernels_.empty();
}

bool BlockPlan::Plan(KernelCopy copy) {
  kernels_.clear();
  Planner planner{kernels_, copy};
  for (const Step& s : steps_) {
    if (!planner.Add(s)) return false;
  }
  if (kernels_.empty()) return false;
  checks_ = std::any_of(steps_.begin(), steps_.end(),
                        [](const Step& s) { return s.kind == StepKind::kCheck; });
  startsFromZero_ = ReadsAccumulator(steps_.front());
  return true;
}

}  // namespace F_mdl::block
