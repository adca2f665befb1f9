// Input: a slot's byte code and constants.
// Output: the compiled program as the builder made it before it was rewritten
// for speed, kept unchanged so that the tests and the byte-code fuzz target
// can hold the builder to it, code by code.
#include "formula/tests/reference/ReferenceBuilder.h"

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/compiled/StepRules.h"
#include "formula/machine/Evaluator.h"
#include "formula/machine/FunctionLibrary.h"

namespace F_mdl::reference {

namespace {

enum class NodeKind : std::uint8_t { kConst, kX, kX0, kBinary, kPower, kFunction };

struct Node {
  NodeKind kind = NodeKind::kConst;
  std::uint8_t code = 0;  // an arithmetic operation or a function
  std::int32_t left = -1;
  std::int32_t right = -1;
  double value = 0.0;  // kConst
};

bool IsPlain(const Node& n) {
  return n.kind == NodeKind::kConst || n.kind == NodeKind::kX || n.kind == NodeKind::kX0;
}

Src SourceOf(const Node& n) {
  switch (n.kind) {
    case NodeKind::kConst:
      return Src::kConst;
    case NodeKind::kX:
      return Src::kX;
    default:
      return Src::kX0;
  }
}

bool IsCommutative(std::uint8_t op) { return op == kAdd || op == kMul; }

// The value of every level, as an expression over x and constants.
class ExpressionTree {
 public:
  // Builds into the storage given, emptied first.
  ExpressionTree(std::vector<Node>& nodes, std::vector<std::int32_t>& discarded)
      : nodes_(nodes), discarded_(discarded) {
    nodes_.clear();
    discarded_.clear();
  }

  // False when the code fails whatever x is.
  bool Read(const Slot& slot) {
    if (slot.FCodeLen >= kCodeSize) return false;
    // Only levels 0..depth are ever read, each written first.
    std::array<std::int32_t, kLevelCount> levels;
    std::size_t depth = 0;
    std::size_t constIdx = 0;
    levels[0] = Zero();
    for (std::size_t i = 0; i <= slot.FCodeLen; ++i) {
      const std::uint8_t v = slot.FCode[i];
      std::int32_t& level = levels[depth];
      switch (ClassOf(v)) {
        case CodeClass::kNone:
          continue;
        case CodeClass::kConstant:
          if (constIdx >= kConstSize) return false;
          level = Apply(v, level, Constant(slot.FConst[constIdx++]));
          break;
        case CodeClass::kOpen:
          if (depth + 1 >= kLevelCount) return false;
          levels[++depth] = Zero();
          continue;
        case CodeClass::kX:
          level = Apply(OperationOf(v), level, Variable());
          break;
        case CodeClass::kClose: {
          if (depth == 0) return false;
          const std::int32_t closed = levels[depth--];
          levels[depth] = Apply(OperationOf(v), levels[depth], closed);
          break;
        }
      }
      if (failed_) return false;
    }
    // Levels left open are computed but not used.
    for (std::size_t d = 1; d <= depth; ++d) Discard(levels[d]);
    root_ = levels[0];
    return true;
  }

  const Node& at(std::int32_t i) const { return nodes_[static_cast<std::size_t>(i)]; }
  std::int32_t root() const { return root_; }
  const std::vector<std::int32_t>& discarded() const { return discarded_; }

 private:
  std::int32_t Add(const Node& n) {
    nodes_.push_back(n);
    return static_cast<std::int32_t>(nodes_.size() - 1);
  }
  std::int32_t Constant(double v) { return Add(Node{NodeKind::kConst, 0, -1, -1, v}); }
  std::int32_t Zero() { return Constant(0.0); }
  std::int32_t Variable() { return Add(Node{NodeKind::kX, 0, -1, -1, 0.0}); }

  bool IsConst(std::int32_t i) const { return at(i).kind == NodeKind::kConst; }

  // A value that cannot be -0; then 0 + it is the value itself.
  bool NeverNegativeZero(std::int32_t i) const {
    const Node& n = at(i);
    switch (n.kind) {
      case NodeKind::kConst:
        return !(n.value == 0.0 && std::signbit(n.value));
      case NodeKind::kX:
        return false;
      case NodeKind::kX0:
        return true;
      case NodeKind::kBinary:
        // a + b is -0 only when both are; a - b only when a is.
        if (n.code == kAdd) return NeverNegativeZero(n.left) || NeverNegativeZero(n.right);
        if (n.code == kSub) return NeverNegativeZero(n.left);
        return false;
      case NodeKind::kPower:
        return false;
      case NodeKind::kFunction:
        // -0 only at -0, and only where the function's row says so.
        return !library::KeepsNegativeZero(n.code) || NeverNegativeZero(n.left);
    }
    return false;
  }

  // A value computed and then dropped still fails the evaluation if it fails.
  void Discard(std::int32_t i) {
    if (!IsConst(i)) discarded_.push_back(i);
  }

  // Operation op on the level value a with the operand w; a constant when
  // both are constants (failed_ when that constant has no value).
  std::int32_t Apply(std::uint8_t op, std::int32_t a, std::int32_t w) {
    const bool isFunction = IsFunction(op);
    if (IsConst(w) && (isFunction || IsConst(a))) {
      const double value = ApplyOperation(op, at(a).value, at(w).value);
      if (!IsFinite(value)) failed_ = true;
      if (isFunction) Discard(a);
      return Constant(value);
    }
    if (isFunction) {
      Discard(a);
      return Add(Node{NodeKind::kFunction, op, w, -1, 0.0});
    }
    if (op == kPow) {
      // A power to a constant without a value fails on every x.
      if (IsConst(w) && !IsFinite(at(w).value)) failed_ = true;
      return Add(Node{NodeKind::kPower, op, a, w, 0.0});
    }
    const bool positiveZero = IsConst(a) && at(a).value == 0.0 && !std::signbit(at(a).value);
    if (op == kAdd && positiveZero) {
      // The first operand of a level: 0 + w.
      if (at(w).kind == NodeKind::kX) return Add(Node{NodeKind::kX0, 0, -1, -1, 0.0});
      if (NeverNegativeZero(w)) return w;
    }
    return Add(Node{NodeKind::kBinary, op, a, w, 0.0});
  }

  std::vector<Node>& nodes_;
  std::vector<std::int32_t>& discarded_;
  std::int32_t root_ = -1;
  bool failed_ = false;
};

// The post-step for acc op leaf, if there is one.
Post PostFor(std::uint8_t op, const Node& leaf) {
  const bool constant = leaf.kind == NodeKind::kConst;
  if (!constant && leaf.kind != NodeKind::kX) return Post::kNone;
  switch (op) {
    case kAdd:
      return constant ? Post::kAddK : Post::kAddX;
    case kSub:
      return constant ? Post::kSubK : Post::kSubX;
    case kMul:
      return constant ? Post::kMulK : Post::kMulX;
    case kDiv:
      return constant ? Post::kDivK : Post::kDivX;
    default:
      return Post::kNone;
  }
}

// Lays expressions out as steps for the accumulator.
class Emitter {
 public:
  // Lays out into steps, emptied first.
  Emitter(const ExpressionTree& tree, std::vector<Step>& steps) : tree_(tree), steps_(steps) {
    steps_.clear();
  }

  // Steps that leave the value of node i in the accumulator.
  void Value(std::int32_t i) {
    const Node& n = tree_.at(i);
    switch (n.kind) {
      case NodeKind::kConst:
      case NodeKind::kX:
      case NodeKind::kX0:
        Emit(StepKind::kLoad, 0, SourceOf(n), Src::kAcc, n.value);
        return;
      case NodeKind::kBinary:
        return Binary(n.code, n.left, n.right);
      case NodeKind::kPower:
        return Power(n.left, n.right);
      case NodeKind::kFunction: {
        const Node& arg = tree_.at(n.left);
        if (IsPlain(arg)) {
          Emit(StepKind::kFunction, n.code, SourceOf(arg), Src::kAcc, 0.0);
        } else {
          Value(n.left);
          Emit(StepKind::kFunction, n.code, Src::kAcc, Src::kAcc, 0.0);
        }
        return;
      }
    }
  }

  void Check() { Emit(StepKind::kCheck, 0, Src::kAcc, Src::kAcc, 0.0); }

  bool overflowed() const { return overflowed_; }
  const std::vector<Step>& steps() const { return steps_; }

 private:
  static double ConstantOf(const Node& a, const Node& b) {
    if (a.kind == NodeKind::kConst) return a.value;
    return b.kind == NodeKind::kConst ? b.value : 0.0;
  }

  Step& Emit(StepKind kind, std::uint8_t code, Src left, Src right, double k) {
    // Made in place in the kept storage, without a copy.
    Step& step = steps_.emplace_back();
    step.kind = kind;
    step.code = code;
    step.left = left;
    step.right = right;
    step.k = k;
    return step;
  }

  // Folds post into the step that has just produced the accumulator.
  bool Attach(Post post, double k2) {
    if (post == Post::kNone || steps_.empty()) return false;
    Step& last = steps_.back();
    if (last.post != Post::kNone || !AcceptsPost(last, post)) return false;
    last.post = post;
    last.k2 = k2;
    return true;
  }

  // acc := acc op leaf.
  void AccOpLeaf(std::uint8_t op, const Node& leaf) {
    if (Attach(PostFor(op, leaf), leaf.value)) return;
    Emit(StepKind::kBinary, op, Src::kAcc, SourceOf(leaf), leaf.value);
  }

  // acc := leaf op acc, for - / and ^.
  void LeafOpAcc(std::uint8_t op, const Node& leaf) {
    if (leaf.kind == NodeKind::kConst) {
      const Post post = op == kSub ? Post::kSubFromK : op == kDiv ? Post::kDivIntoK : Post::kNone;
      if (Attach(post, leaf.value)) return;
    }
    Emit(StepKind::kBinary, op, SourceOf(leaf), Src::kAcc, leaf.value);
  }

  // op is an operator here; the power of a constant exponent goes through Power.
  void Binary(std::uint8_t op, std::int32_t a, std::int32_t b) {
    const Node& left = tree_.at(a);
    const Node& right = tree_.at(b);
    if (IsPlain(left) && IsPlain(right)) {
      Emit(StepKind::kBinary, op, SourceOf(left), SourceOf(right), ConstantOf(left, right));
    } else if (IsPlain(right)) {
      Value(a);
      if (op == kPow) {
        Emit(StepKind::kBinary, op, Src::kAcc, SourceOf(right), right.value);
      } else {
        AccOpLeaf(op, right);
      }
    } else if (IsPlain(left)) {
      Value(b);
      if (IsCommutative(op)) {
        AccOpLeaf(op, left);
      } else {
        LeafOpAcc(op, left);
      }
    } else if (op != kPow && Fused(op, a, right)) {
      // done
    } else {
      Value(a);
      const std::uint32_t slot = spillTop_++;
      if (slot >= kLevelCount) overflowed_ = true;
      Emit(StepKind::kStore, 0, Src::kAcc, Src::kAcc, 0.0).index = slot;
      Value(b);
      Emit(StepKind::kBinary, op, Src::kSpill, Src::kAcc, 0.0).index = slot;
      --spillTop_;
    }
  }

  // acc op (p op2 q) and acc op F(0 + x) in one step, when b has that shape.
  bool Fused(std::uint8_t op, std::int32_t a, const Node& b) {
    if (b.kind == NodeKind::kBinary) {
      const Node& p = tree_.at(b.left);
      const Node& q = tree_.at(b.right);
      if (!IsPlain(p) || !IsPlain(q)) return false;
      Value(a);
      Emit(StepKind::kBinaryPair, op, SourceOf(p), SourceOf(q), ConstantOf(p, q)).code2 = b.code;
      return true;
    }
    if (IsFunctionOfX0(b)) {
      Value(a);
      Emit(StepKind::kBinaryFunction, op, Src::kX0, Src::kAcc, 0.0).code2 = b.code;
      return true;
    }
    // acc op F(0 + x)^2, as in sin(x)^2 + cos(x)^2.
    if (b.kind == NodeKind::kPower && IsFunctionOfX0(tree_.at(b.left)) && IsSquare(b.right)) {
      Value(a);
      Emit(StepKind::kBinaryFunctionSquare, op, Src::kX0, Src::kAcc, 0.0).code2 =
          tree_.at(b.left).code;
      return true;
    }
    return false;
  }

  bool IsFunctionOfX0(const Node& n) const {
    return n.kind == NodeKind::kFunction && tree_.at(n.left).kind == NodeKind::kX0;
  }

  bool IsSquare(std::int32_t exponent) const {
    const Node& e = tree_.at(exponent);
    return e.kind == NodeKind::kConst && PlanExponent(e.value).kind == ExponentPlan::Kind::kSquare;
  }

  // (p op q)^2 in one step, for a bracket of 0 + x and a constant or of a
  // constant and x, as in (x+1)^2 or (2*x)^2.
  bool SquaredPair(const Node& base) {
    if (base.kind != NodeKind::kBinary) return false;
    const Node& p = tree_.at(base.left);
    const Node& q = tree_.at(base.right);
    const bool xWithConstant = p.kind == NodeKind::kX0 && q.kind == NodeKind::kConst;
    const bool constantWithX = p.kind == NodeKind::kConst && q.kind == NodeKind::kX;
    if (!xWithConstant && !constantWithX) return false;
    Emit(StepKind::kPairSquare, base.code, SourceOf(p), SourceOf(q), ConstantOf(p, q));
    return true;
  }

  void Power(std::int32_t a, std::int32_t b) {
    const Node& base = tree_.at(a);
    const Node& exponent = tree_.at(b);
    if (exponent.kind != NodeKind::kConst) return Binary(kPow, a, b);
    const ExponentPlan plan = PlanExponent(exponent.value);
    if (plan.kind == ExponentPlan::Kind::kSquare && SquaredPair(base)) return;
    Src from = Src::kAcc;
    if (IsPlain(base)) {
      from = SourceOf(base);
    } else {
      Value(a);
      if (plan.kind == ExponentPlan::Kind::kSquare && Attach(Post::kSquare, 0.0)) return;
    }
    Emit(StepKind::kPlannedPower, kPow, from, Src::kConst, exponent.value).plan = plan;
  }

  const ExpressionTree& tree_;
  std::vector<Step>& steps_;
  std::uint32_t spillTop_ = 0;
  bool overflowed_ = false;
};

// A store followed by a step that starts a new value becomes that step's
// first action.
void MergeStores(const std::vector<Step>& steps, std::vector<Step>& merged) {
  merged.clear();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (step.kind == StepKind::kStore && i + 1 < steps.size() && AcceptsStoreFirst(steps[i + 1])) {
      Step next = steps[++i];
      next.storeFirst = true;
      next.index = step.index;
      merged.push_back(next);
    } else {
      merged.push_back(step);
    }
  }
}

}  // namespace

Program ReferenceProgram(const Slot& slot, std::uint32_t slotIndex) {
  std::vector<Node> nodes;
  std::vector<std::int32_t> discarded;
  ExpressionTree tree(nodes, discarded);
  if (!tree.Read(slot)) {
    Step fail;
    fail.kind = StepKind::kFail;
    return Assemble({fail}, 0);
  }
  std::vector<Step> steps;
  Emitter emitter(tree, steps);
  for (const std::int32_t dropped : tree.discarded()) {
    emitter.Value(dropped);
    emitter.Check();
  }
  emitter.Value(tree.root());
  if (emitter.overflowed()) {
    Step walk;
    walk.kind = StepKind::kWalk;
    walk.index = slotIndex;
    return Assemble({walk}, slotIndex);
  }
  std::vector<Step> merged;
  MergeStores(emitter.steps(), merged);
  return Assemble(merged, slotIndex);
}

namespace {

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameStep(const Step& a, const Step& b) {
  return a.kind == b.kind && a.code == b.code && a.code2 == b.code2 && a.left == b.left &&
         a.right == b.right && a.post == b.post && a.storeFirst == b.storeFirst &&
         SameBits(a.k, b.k) && SameBits(a.k2, b.k2) && a.index == b.index &&
         a.plan.kind == b.plan.kind && a.plan.admitted == b.plan.admitted &&
         SameBits(a.plan.sign, b.plan.sign);
}

bool SameInstruction(const Instr& a, const Instr& b) {
  return a.run == b.run && SameBits(a.k, b.k) && SameBits(a.k2, b.k2) && a.index == b.index;
}

}  // namespace

std::string FirstProgramDifference(const Program& mine, const Program& theirs) {
  if (mine.steps.size() != theirs.steps.size()) {
    return std::to_string(mine.steps.size()) + " steps against " +
           std::to_string(theirs.steps.size());
  }
  for (std::size_t i = 0; i < mine.steps.size(); ++i) {
    if (!SameStep(mine.steps[i], theirs.steps[i])) return "step " + std::to_string(i);
  }
  if (mine.code.size() != theirs.code.size()) {
    return std::to_string(mine.code.size()) + " instructions against " +
           std::to_string(theirs.code.size());
  }
  for (std::size_t i = 0; i < mine.code.size(); ++i) {
    if (!SameInstruction(mine.code[i], theirs.code[i])) return "instruction " + std::to_string(i);
  }
  return {};
}

}  // namespace F_mdl::reference
