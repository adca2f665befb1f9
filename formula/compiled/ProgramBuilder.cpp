// From byte code to instructions, in two passes. The first reads the code as
// the walk would and builds, for every level, an expression of the values it
// combines; steps on constants alone are computed here, once, with the same
// operations the walk uses. The second lays the final expression out for
// the accumulator, putting a value aside only where both operands of a step
// are themselves computed.
#include "formula/compiled/ProgramBuilder.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/compiled/StepRules.h"
#include "formula/machine/Evaluator.h"
#include "formula/machine/FunctionLibrary.h"

namespace F_mdl {

namespace {

enum class NodeKind : std::uint8_t { kConst, kX, kX0, kBinary, kPower, kFunction };

using NodeId = std::uint16_t;

struct Node {
  NodeKind kind = NodeKind::kConst;
  std::uint8_t code = 0;  // an arithmetic operation or a function
  NodeId left = 0;        // the operands of kBinary and kPower, the argument of kFunction
  NodeId right = 0;
  double value = 0.0;  // kConst
};

// Every code position adds at most two nodes (an operand, and the step that
// takes it) to the three shared leaves and discards at most one value (the
// level a function replaces, or a level left open), and Read stops at
// kCodeSize positions, so neither table fills.
inline constexpr std::size_t kNodeCapacity = 2 * kCodeSize + 3;
static_assert(kNodeCapacity <= 0xFFFF, "a node number must fit NodeId");

// What the tree is built in, kept from one build to the next.
struct TreeStorage {
  std::array<Node, kNodeCapacity> nodes;
  std::array<NodeId, kNodeCapacity> discarded;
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

// What a final code stands for and the operation it carries, looked up
// rather than worked out for every code.
struct DecodedCode {
  CodeClass kind = CodeClass::kNone;
  std::uint8_t op = 0;
};

constexpr std::array<DecodedCode, 256> kDecoded = [] {
  std::array<DecodedCode, 256> table{};
  for (std::size_t v = 0; v < table.size(); ++v) {
    const auto code = static_cast<std::uint8_t>(v);
    table[v] = DecodedCode{ClassOf(code), OperationOf(code)};
  }
  return table;
}();

// +0, the value of a level before its first operand; -0 is a value of its own.
bool IsPositiveZero(const Node& n) {
  return n.kind == NodeKind::kConst && n.value == 0.0 && !std::signbit(n.value);
}

// The value of every level, as an expression over x and constants.
class ExpressionTree {
 public:
  // The shared leaves: +0 (the value of a level before its first operand),
  // x and 0 + x.
  static constexpr NodeId kZero = 0;
  static constexpr NodeId kX = 1;
  static constexpr NodeId kX0 = 2;

  // Builds into the storage given, from its start.
  explicit ExpressionTree(TreeStorage& storage)
      : nodes_(storage.nodes), discarded_(storage.discarded) {}

  // False when the code fails whatever x is.
  bool Read(const Slot& slot) {
    if (slot.FCodeLen >= kCodeSize) return false;
    // The leaves without a constant of their own are made once, first, and
    // shared: nodes are never changed once made.
    Constant(0.0);
    Add(Node{NodeKind::kX, 0, 0, 0, 0.0});
    Add(Node{NodeKind::kX0, 0, 0, 0, 0.0});
    // The innermost open level is kept apart from those it interrupts
    // (outer[0..depth-1]), so that closing it reads back only a value put
    // aside long before.
    std::array<NodeId, kLevelCount> outer;
    NodeId level = kZero;
    std::size_t depth = 0;
    std::size_t constIdx = 0;
    const std::size_t last = slot.FCodeLen;
    for (std::size_t i = 0; i <= last; ++i) {
      const DecodedCode code = kDecoded[slot.FCode[i]];
      // Openings, the commonest code, go first.
      if (code.kind == CodeClass::kOpen) {
        if (depth + 1 >= kLevelCount) return false;
        outer[depth++] = level;
        level = kZero;
        continue;
      }
      switch (code.kind) {
        case CodeClass::kNone:
        case CodeClass::kOpen:
          continue;
        case CodeClass::kConstant:
          if (constIdx >= kConstSize) return false;
          level = ApplyConstant(code.op, level, slot.FConst[constIdx++]);
          break;
        case CodeClass::kX:
          level = ApplyX(code.op, level);
          break;
        case CodeClass::kClose: {
          if (depth == 0) return false;
          const NodeId closed = level;
          level = Apply(code.op, outer[--depth], closed);
          break;
        }
      }
    }
    // A failure found on the way stands for the whole code, so it is asked
    // for once, here.
    if (failed_) return false;
    // Levels left open are computed but not used.
    if (depth == 0) {
      root_ = level;
    } else {
      root_ = outer[0];
      for (std::size_t d = 1; d < depth; ++d) Discard(outer[d]);
      Discard(level);
    }
    return true;
  }

  const Node* nodes() const { return nodes_.data(); }
  NodeId root() const { return root_; }
  std::span<const NodeId> discarded() const { return {discarded_.data(), discardedCount_}; }

 private:
  NodeId Add(const Node& n) {
    nodes_[count_] = n;
    return static_cast<NodeId>(count_++);
  }
  NodeId Constant(double v) { return Add(Node{NodeKind::kConst, 0, 0, 0, v}); }

  const Node& at(NodeId i) const { return nodes_[i]; }

  // Whether node a is +0; most often it is the shared +0 a level starts from.
  bool IsPositiveZeroAt(NodeId a) const { return a == kZero || IsPositiveZero(at(a)); }

  // A value that cannot be -0; then 0 + it is the value itself.
  bool NeverNegativeZero(NodeId i) const {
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
  void Discard(NodeId i) {
    if (at(i).kind == NodeKind::kConst) return;
    discarded_[discardedCount_++] = i;
  }

  // op on the level value a and the constant k, computed now: a is a
  // constant too, or op is a function (which ignores a). A constant without
  // a value fails on every x.
  NodeId Fold(std::uint8_t op, NodeId a, double k) {
    const double value = ApplyOperation(op, at(a).value, k);
    if (!IsFinite(value)) failed_ = true;
    if (IsFunction(op)) Discard(a);
    return Constant(value);
  }

  // Apply with the constant k as the operand, which is folded unless a is
  // computed and op is an operator.
  NodeId ApplyConstant(std::uint8_t op, NodeId a, double k) {
    if (IsFunction(op) || at(a).kind == NodeKind::kConst) return Fold(op, a, k);
    // A power to a constant without a value fails on every x.
    if (op == kPow && !IsFinite(k)) failed_ = true;
    const NodeId w = Constant(k);
    return Add(Node{op == kPow ? NodeKind::kPower : NodeKind::kBinary, op, a, w, 0.0});
  }

  // Apply with x as the operand, which is never a constant.
  NodeId ApplyX(std::uint8_t op, NodeId a) {
    if (IsFunction(op)) {
      Discard(a);
      return Add(Node{NodeKind::kFunction, op, kX, 0, 0.0});
    }
    if (op == kAdd && IsPositiveZeroAt(a)) return kX0;  // 0 + x
    return Add(Node{op == kPow ? NodeKind::kPower : NodeKind::kBinary, op, a, kX, 0.0});
  }

  // Operation op on the level value a with the operand w; a constant when
  // both are constants (failed_ when that constant has no value).
  NodeId Apply(std::uint8_t op, NodeId a, NodeId w) {
    const Node& left = at(a);
    const Node& right = at(w);
    const bool isFunction = IsFunction(op);
    const bool constantOperand = right.kind == NodeKind::kConst;
    if (constantOperand && (isFunction || left.kind == NodeKind::kConst)) {
      return Fold(op, a, right.value);
    }
    if (isFunction) {
      Discard(a);
      return Add(Node{NodeKind::kFunction, op, w, 0, 0.0});
    }
    if (op == kPow) {
      // A power to a constant without a value fails on every x.
      if (constantOperand && !IsFinite(right.value)) failed_ = true;
      return Add(Node{NodeKind::kPower, op, a, w, 0.0});
    }
    if (op == kAdd && IsPositiveZeroAt(a)) {
      // The first operand of a level: 0 + w.
      if (right.kind == NodeKind::kX) return kX0;
      if (NeverNegativeZero(w)) return w;
    }
    return Add(Node{NodeKind::kBinary, op, a, w, 0.0});
  }

  std::array<Node, kNodeCapacity>& nodes_;
  std::array<NodeId, kNodeCapacity>& discarded_;
  std::size_t count_ = 0;
  std::size_t discardedCount_ = 0;
  NodeId root_ = 0;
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
  Emitter(const ExpressionTree& tree, std::vector<Step>& steps)
      : nodes_(tree.nodes()), steps_(steps) {
    steps_.clear();
  }

  // Steps that leave the value of node i in the accumulator.
  void Value(NodeId i) {
    const Node& n = at(i);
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
        const Node& arg = at(n.left);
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

  // A store followed by a step that starts a new value becomes that step's
  // first action. Whether it can be depends only on what is set here, never
  // on what is added to the step later. Either way the step is filled where
  // it stays, field by field: a copy of a step just written would read it
  // back before its bytes are stored. A store keeps every other field as a
  // new step has it, and its spill position is the one the step stores to.
  Step& Emit(StepKind kind, std::uint8_t code, Src left, Src right, double k) {
    Step* step = nullptr;
    if (lastIsStore_ && MayStoreFirst(kind, left, right)) {
      step = &steps_.back();
      step->storeFirst = true;
    } else {
      step = &steps_.emplace_back();
    }
    lastIsStore_ = kind == StepKind::kStore;
    step->kind = kind;
    step->code = code;
    step->left = left;
    step->right = right;
    step->k = k;
    return *step;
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
  void Binary(std::uint8_t op, NodeId a, NodeId b) {
    const Node& left = at(a);
    const Node& right = at(b);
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
  bool Fused(std::uint8_t op, NodeId a, const Node& b) {
    if (b.kind == NodeKind::kBinary) {
      const Node& p = at(b.left);
      const Node& q = at(b.right);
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
    if (b.kind == NodeKind::kPower && IsFunctionOfX0(at(b.left)) && IsSquare(b.right)) {
      Value(a);
      Emit(StepKind::kBinaryFunctionSquare, op, Src::kX0, Src::kAcc, 0.0).code2 = at(b.left).code;
      return true;
    }
    return false;
  }

  bool IsFunctionOfX0(const Node& n) const {
    return n.kind == NodeKind::kFunction && at(n.left).kind == NodeKind::kX0;
  }

  bool IsSquare(NodeId exponent) const {
    const Node& e = at(exponent);
    return e.kind == NodeKind::kConst && PlanExponent(e.value).kind == ExponentPlan::Kind::kSquare;
  }

  // (p op q)^2 in one step, for a bracket of 0 + x and a constant or of a
  // constant and x, as in (x+1)^2 or (2*x)^2.
  bool SquaredPair(const Node& base) {
    if (base.kind != NodeKind::kBinary) return false;
    const Node& p = at(base.left);
    const Node& q = at(base.right);
    const bool xWithConstant = p.kind == NodeKind::kX0 && q.kind == NodeKind::kConst;
    const bool constantWithX = p.kind == NodeKind::kConst && q.kind == NodeKind::kX;
    if (!xWithConstant && !constantWithX) return false;
    Emit(StepKind::kPairSquare, base.code, SourceOf(p), SourceOf(q), ConstantOf(p, q));
    return true;
  }

  void Power(NodeId a, NodeId b) {
    const Node& base = at(a);
    const Node& exponent = at(b);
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

  const Node& at(NodeId i) const { return nodes_[i]; }

  const Node* nodes_;
  std::vector<Step>& steps_;
  std::uint32_t spillTop_ = 0;
  bool lastIsStore_ = false;  // the last step is a kStore
  bool overflowed_ = false;
};

// A list of the one step, in program's storage.
void SingleStep(const Step& step, std::uint32_t walkSlot, Program& program) {
  program.steps.assign(1, step);
  Assemble(walkSlot, program);
}

void Failing(Program& program) {
  Step fail;
  fail.kind = StepKind::kFail;
  SingleStep(fail, 0, program);
}

void Walking(std::uint32_t slotIndex, Program& program) {
  Step walk;
  walk.kind = StepKind::kWalk;
  walk.index = slotIndex;
  SingleStep(walk, slotIndex, program);
}

// The tree of one build, kept for the next so that a translation does not
// allocate it again; builds never overlap, since only one translation runs
// at a time.
TreeStorage& Storage() {
  static TreeStorage storage;
  return storage;
}

}  // namespace

Program FailingProgram() {
  Program program;
  Failing(program);
  return program;
}

Program WalkProgram(std::uint32_t slotIndex) {
  Program program;
  Walking(slotIndex, program);
  return program;
}

Program BuildProgram(const Slot& slot, std::uint32_t slotIndex) {
  Program program;
  BuildProgram(slot, slotIndex, program);
  return program;
}

void BuildProgram(const Slot& slot, std::uint32_t slotIndex, Program& program) {
  ExpressionTree tree(Storage());
  if (!tree.Read(slot)) return Failing(program);
  // The steps are laid out where the program keeps them.
  Emitter emitter(tree, program.steps);
  for (const NodeId dropped : tree.discarded()) {
    emitter.Value(dropped);
    emitter.Check();
  }
  emitter.Value(tree.root());
  if (emitter.overflowed()) return Walking(slotIndex, program);
  Assemble(slotIndex, program);
}

}  // namespace F_mdl
