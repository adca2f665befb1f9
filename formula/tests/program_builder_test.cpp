// BuildProgram against the reference builder (the builder as it was before
// it was rewritten for speed): for translated formulas and for random codes
// written straight into a slot, both must make the same program, step for
// step and instruction for instruction, whatever the slot held before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formula/F_mdl.h"
#include "formula/ProgramTable.h"
#include "formula/compiled/ProgramBuilder.h"
#include "formula/machine/SlotTable.h"
#include "formula/testing/Disassemble.h"
#include "formula/testing/ProgramText.h"
#include "formula/tests/EvaluationSamples.h"
#include "formula/tests/EvaluatorTestSupport.h"
#include "formula/tests/reference/ReferenceBuilder.h"

namespace F_mdl {
namespace {

using namespace evaluator_testing;

// The program CalcF runs for slot 0 against the reference's.
void CheckSlotZero() {
  const Slot& slot = Slots().at(0);
  const Program expected = reference::ReferenceProgram(slot, 0);
  const std::string problem = reference::FirstProgramDifference(gPrograms.at(0), expected);
  EXPECT_TRUE(problem.empty()) << problem << "; codes " << Disassemble(0) << "; built "
                               << DescribeProgram(0) << "; reference " << Describe(expected.steps);
}

TEST(ProgramBuilderTest, TranslatedFormulasBuildWhatTheReferenceBuilds) {
  InitF(0);
  for (const char* text : kFormulas) {
    SCOPED_TRACE(text);
    SetF(0, text);
    CheckSlotZero();
  }
}

// Long codes, short codes (where folding and fusing meet their corner
// cases), and lengths that disagree with the codes; one slot throughout, so
// every program is built in the storage of the one before.
TEST(ProgramBuilderTest, RandomCodesBuildWhatTheReferenceBuilds) {
  InitF(0);
  RandomCodes random(2026);
  for (int program = 0; program < 30000; ++program) {
    std::vector<std::uint8_t> codes = random.Codes();
    if (program % 2 == 1) codes.resize(std::min<std::size_t>(codes.size(), 1 + program % 16));
    Load(0, codes, random.Constants(), random.CodeLen(codes.size()));
    CheckSlotZero();
    if (HasFailure()) break;
  }
}

// The value-returning form builds the same as the in-place one.
TEST(ProgramBuilderTest, BothFormsBuildTheSame) {
  InitF(0);
  RandomCodes random(7);
  for (int program = 0; program < 2000; ++program) {
    Load(0, random.Codes(), random.Constants());
    const std::string problem =
        reference::FirstProgramDifference(BuildProgram(Slots().at(0), 0), gPrograms.at(0));
    EXPECT_TRUE(problem.empty()) << problem << "; codes " << Disassemble(0);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace F_mdl
