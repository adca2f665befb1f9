// Assembly looks most handlers up in tables made from the handler choosers
// when the program is compiled; a table that read a field the chooser
// ignores, or missed one it reads, would give a step another step's
// handler. Every combination of the fields, in range and just beyond, must
// find what the chooser gives.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "formula/ByteCode.h"
#include "formula/compiled/Instructions.h"
#include "formula/compiled/ProgramText.h"

namespace F_mdl {
namespace {

// The five ways of a planned power, as PlanExponent gives them.
constexpr std::array<ExponentPlan, 5> kPlans{{
    {ExponentPlan::Kind::kSquare, false, -1.0},
    {ExponentPlan::Kind::kIntegral, false, -1.0},
    {ExponentPlan::Kind::kFractional, false, -1.0},
    {ExponentPlan::Kind::kFractional, true, 1.0},
    {ExponentPlan::Kind::kFractional, true, -1.0},
}};

constexpr std::array<StepKind, 6> kKinds{StepKind::kBinary,     StepKind::kBinaryPair,
                                         StepKind::kFunction,   StepKind::kPlannedPower,
                                         StepKind::kPairSquare, StepKind::kLoad};

TEST(HandlerTableTest, EveryStepFindsTheHandlerItsChooserGives) {
  constexpr int kSources = static_cast<int>(Src::kSpill) + 1;
  constexpr int kPosts = static_cast<int>(Post::kSquare) + 1;
  int found = 0;
  Step step;
  for (const StepKind kind : kKinds) {
    step.kind = kind;
    for (int code = 0; code <= kLastFunction + 1; ++code) {
      step.code = static_cast<std::uint8_t>(code);
      for (int code2 = 0; code2 <= kLastOperator + 1; ++code2) {
        step.code2 = static_cast<std::uint8_t>(code2);
        for (int left = 0; left < kSources; ++left) {
          step.left = static_cast<Src>(left);
          for (int right = 0; right < kSources; ++right) {
            step.right = static_cast<Src>(right);
            for (int post = 0; post < kPosts; ++post) {
              step.post = static_cast<Post>(post);
              for (const bool storeFirst : {false, true}) {
                step.storeFirst = storeFirst;
                for (const ExponentPlan& plan : kPlans) {
                  step.plan = plan;
                  const Handler chosen = HandlerFor(step).next;
                  ASSERT_EQ(NextHandlerFor(step), chosen) << Describe({step});
                  if (chosen != nullptr) ++found;
                }
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace F_mdl
