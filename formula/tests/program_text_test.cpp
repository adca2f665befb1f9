// What formulas compile to. The compiled form falls back to the byte walk
// whenever a step has no handler, and the equality tests cannot see that
// (they compare with the walk): these tests pin the instruction lists of the
// benchmark formulas and of a few more shapes, and require that no formula
// of the translate fuzz corpus falls back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formula/F_mdl.h"
#include "formula/testing/Disassemble.h"
#include "formula/testing/ProgramText.h"

namespace F_mdl {
namespace {

struct ProgramCase {
  const char* name;
  const char* formula;
  const char* program;
};

void PrintTo(const ProgramCase& row, std::ostream* out) { *out << row.formula; }

struct RowName {
  std::string operator()(const ::testing::TestParamInfo<ProgramCase>& info) const {
    return info.param.name;
  }
};

class ProgramTextTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTextTest, CompilesToTheseInstructions) {
  const ProgramCase& row = GetParam();
  InitF(0);
  SetF(0, row.formula);
  ASSERT_FALSE(GetFErr(0)) << GetFErrText(0);
  EXPECT_EQ(DescribeProgram(0), row.program) << Disassemble(0);
}

// The twelve formulas of the benchmark, in its order.
INSTANTIATE_TEST_SUITE_P(
    BenchmarkFormulas, ProgramTextTest,
    ::testing::Values(
        ProgramCase{"X", "x", "x0"}, ProgramCase{"Linear", "2*x+1", "2 * x, then + 1"},
        ProgramCase{"Square", "x^2", "x0 ^ 2"},
        ProgramCase{"ScaledCosine", "4*cos(2*x)", "2 * x; cos(acc), then * 4"},
        ProgramCase{"Pythagoras", "sin(x)^2+cos(x)^2", "sin(x0), then ^ 2; acc + cos(x0)^2"},
        ProgramCase{"Quadratic", "3*x^2+2*x+1", "x0 ^ 2, then * 3; acc + (2 * x), then + 1"},
        ProgramCase{"ReciprocalSquare", "1/(x+1)^2", "(x0 + 1)^2, then 1 / it"},
        ProgramCase{"LogRatio", "ln(abs(x)+1)/ln(2)",
                    "abs(x0), then + 1; ln(acc), then / 0.69314718055994529"},
        ProgramCase{"Mixed", "sqr(abs(x))*sin(3*x)-cos(x)/2",
                    "abs(x0); sqr(acc); store 0, then 3 * x; sin(acc); spill 0 * acc; "
                    "store 0, then cos(x0), then / 2; spill 0 - acc"},
        ProgramCase{"Cubic", "x*x*x-2*x*x+x-5",
                    "x0 * x, then * x; store 0, then 2 * x, then * x; spill 0 - acc, then + x; "
                    "acc - 5"},
        ProgramCase{"ArcTangentPlusTanh", "arctg(x)+htg(x)", "arctg(x0); acc + htg(x0)"},
        ProgramCase{"ExpPlusPower", "exp(x)+abs(x)^exp(2)",
                    "exp(x0); store 0, then abs(x0); "
                    "acc ^ 7.3890560989306504 (negative base refused); spill 0 + acc"}),
    RowName{});

// The remaining step shapes: each power plan, a power to x, a leading minus,
// a quotient with a computed divisor and fused brackets.
INSTANTIATE_TEST_SUITE_P(
    MoreShapes, ProgramTextTest,
    ::testing::Values(
        ProgramCase{"MinusX", "-x", "0 - x"},
        ProgramCase{"MinusSquare", "-x^2", "x0 ^ 2, then 0 - it"},
        ProgramCase{"Cube", "x^3", "x0 ^ 3 (integral)"},
        ProgramCase{"CubeRoot", "x^(1/3)", "x0 ^ 0.33333333333333331 (negative base gives -)"},
        ProgramCase{"RootOfReciprocal", "x^(-0.5)", "x0 ^ -0.5 (negative base refused)"},
        ProgramCase{"PowerOfTwo", "2^x", "2 ^ x"}, ProgramCase{"XToTheX", "x^x", "x0 ^ x"},
        ProgramCase{"SineTimesCosine", "sin(x)*cos(x)", "sin(x0); acc * cos(x0)"},
        ProgramCase{"ProductOfBrackets", "(x+1)*(x-1)", "x0 + 1; acc * (x0 - 1)"},
        ProgramCase{"QuotientByBracket", "x/(x-1)", "x0 - 1; x0 / acc"},
        ProgramCase{"ConstantFunctionFolded", "lg(x)/lg(2)", "lg(x0), then / 0.30102999566398114"},
        ProgramCase{"Nested", "sin(cos(x))", "cos(x0); sin(acc)"},
        ProgramCase{"OneMinusSquare", "1-(x+1)^2", "(x0 + 1)^2, then 1 - it"}),
    RowName{});

// Corpus files that may fall back to the walk, each with its reason. None
// today: every formula of the corpus compiles.
const std::set<std::string> kMayWalk = {};

// A corpus file is what the translate fuzzer reads: a formula, and after a
// line feed a second one.
std::vector<std::string> FormulasOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t split = data.find('\n');
  if (split == std::string::npos) return {data};
  return {data.substr(0, split), data.substr(split + 1)};
}

TEST(TranslateCorpusTest, NoFormulaFallsBackToTheWalk) {
  const std::filesystem::path corpus(PLOTIKS_TRANSLATE_CORPUS);
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int compiled = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    if (kMayWalk.count(name) != 0) continue;
    for (const std::string& formula : FormulasOf(entry.path())) {
      InitF(0);
      SetF(0, formula);
      if (GetFErr(0)) continue;
      ++compiled;
      EXPECT_EQ(DescribeProgram(0).rfind("walk", 0), std::string::npos)
          << name << ": \"" << formula << "\" compiles to the walk; codes " << Disassemble(0);
    }
  }
  EXPECT_GT(compiled, 50) << "the corpus should hold many formulas that translate";
}

}  // namespace
}  // namespace F_mdl
