// The handlers that need no templates, the choice of a handler for a step,
// and the assembly of a list.
#include "formula/compiled/Instructions.h"

#include "formula/compiled/point/PointKernels.h"
#include "formula/machine/Evaluator.h"

namespace F_mdl {

namespace {

using namespace steps;

// The index is a spill position here and is not checked at run time, so it must lie inside the
// array passed as spill. The accumulator goes on unchanged.
bool ExecStore(const Instr* ip, double x, double acc, double& y, double* spill) {
  spill[ip->index] = acc;
  return Finish<Tail::kNext>(ip, x, acc, y, spill);
}

// A non-finite value ends the whole evaluation with y untouched, since no later instruction is
// called; a finite one is only tested and goes on as it was.
bool ExecCheck(const Instr* ip, double x, double acc, double& y, double* spill) {
  if (!IsFinite(acc)) return false;
  return Finish<Tail::kNext>(ip, x, acc, y, spill);
}

// The index holds a slot number here, not a spill position. ip[1] is never read, so the same
// function can stand as both forms of the handler.
bool ExecWalk(const Instr* ip, double x, double, double& y, double*) {
  return WalkF(static_cast<std::int32_t>(ip->index), x, y);
}

template <Src L>
struct LoadStep {
  static double Apply(const Instr& in, double acc, double x, const double* spill) {
    return Read<L>(in, acc, x, spill);
  }
};

}  // namespace

bool ExecFail(const Instr*, double, double, double&, double*) { return false; }

Handlers HandlerFor(const Step& step) {
  if (!StepIsCarried(step)) return {};
  switch (step.kind) {
    case StepKind::kLoad:
      return WithSource(PlainSource{}, step.left,
                        [&]<Src L>() { return Pick<LoadStep<L>, Post::kNone>(step); });
    case StepKind::kBinary:
      return BinaryHandler(step);
    case StepKind::kBinaryPair:
      return PairHandler(step);
    case StepKind::kFunction:
      return FunctionHandler(step);
    case StepKind::kBinaryFunction:
    case StepKind::kBinaryFunctionSquare:
      return BinaryFunctionHandler(step);
    case StepKind::kPairSquare:
      return PairSquareHandler(step);
    case StepKind::kPlannedPower:
      return PowerHandler(step);
    case StepKind::kStore:
      // Without a delivering form, a list that ends in a store or a check makes Assemble fall back
      // to the walk.
      return {&ExecStore, nullptr};
    case StepKind::kCheck:
      return {&ExecCheck, nullptr};
    case StepKind::kFail:
      return {&ExecFail, &ExecFail};
    case StepKind::kWalk:
      return {&ExecWalk, &ExecWalk};
  }
  return {};
}

Program Assemble(const std::vector<Step>& steps, std::uint32_t walkSlot) {
  Program program;
  Assemble(steps, walkSlot, program);
  return program;
}

void Assemble(const std::vector<Step>& steps, std::uint32_t walkSlot, Program& program) {
  program.steps.assign(steps.begin(), steps.end());
  Assemble(walkSlot, program);
}

void Assemble(std::uint32_t walkSlot, Program& program) {
  // Read once: a write into the list could otherwise alias the vectors.
  const std::size_t count = program.steps.size();
  program.code.resize(count);
  const Step* const steps = program.steps.data();
  Instr* const code = program.code.data();
  // Every step but the last goes on to the next; the last delivers.
  std::size_t made = 0;
  // With three steps the loop fills places 0 and 1 and leaves made at 2; the delivering form then
  // takes it to 3. Testing made + 1 < count keeps a count of 0 from wrapping.
  for (; made + 1 < count; ++made) {
    const Step& step = steps[made];
    const Handler run = HandlerFor(step).next;
    if (run == nullptr) break;
    code[made] = Instr{run, step.k, step.k2, step.index};
  }
  if (made + 1 == count) {
    const Step& step = steps[made];
    const Handler run = HandlerFor(step).deliver;
    if (run != nullptr) code[made++] = Instr{run, step.k, step.k2, step.index};
  }
  // An empty list has made equal to count, so it needs a test of its own. Replacing the steps too
  // keeps both vectors at one entry each.
  if (made != count || count == 0) {
    Step walk;
    walk.kind = StepKind::kWalk;
    walk.index = walkSlot;
    program.steps.assign(1, walk);
    program.code.assign(1, Instr{&ExecWalk, 0.0, 0.0, walkSlot});
  }
}

}  // namespace F_mdl
