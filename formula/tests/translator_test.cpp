// Translations that succeed: the working text after bracketing, the final
// codes and the constants, for the worked examples and the edge cases of
// normalisation, bracketing, tokenising and bracket resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/F_mdl.h"
#include "formula/machine/SlotTable.h"
#include "formula/testing/Disassemble.h"
#include "formula/tests/TranslatorTestSupport.h"
#include "formula/translate/BracketPasses.h"
#include "formula/translate/ParseF.h"
#include "formula/translate/PrepareText.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {
namespace {

using testing_support::Describe;
using testing_support::RowName;
using testing_support::TranslateAlone;

// One formula with what it must leave after each stage. Bracketing turns "-x^2" into "-(x^2)", and
// the codes for that are 35 (opening), 36 (+x), 5 (^ with a number) and 71 (closing with minus),
// with 2 as the one constant.
struct TranslationCase {
  std::string name;
  // A view, so the row does not own its text. The string literals in the tables last for the whole
  // run, while a std::string built for a row would be gone before the test reads it.
  std::string_view text;
  std::string_view working;
  std::vector<std::uint8_t> codes;
  // In the order in which the number codes 1 to 5 use them up, one each. Codes {1, 38, 1} with {2,
  // 1} read as +2, *x, +1; the 38 carries x and takes no constant.
  std::vector<double> constants;
};

// GoogleTest finds this through the namespace of the row type, so it has to stay beside the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const TranslationCase& row, std::ostream* out) { *out << row.name; }

class TranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTest, GivesWorkingTextCodesAndConstants) {
  const TranslationCase& row = GetParam();
  TranslateAlone(row.text);
  // Ends the test on a failed translation, so the checks below do not compare leftovers and the
  // failure shows the slot's description instead.
  ASSERT_FALSE(GetFErr(0)) << Describe(0);
  EXPECT_EQ(GetFErrText(0), "");
  EXPECT_EQ(WorkingText(), row.working);
  EXPECT_EQ(GetFCode(0), row.codes) << Describe(0);
  // FCodeLen holds the index of the last code, not the count: {35, 36, 75} gives 2. A row with no
  // codes at all would make size() - 1 wrap round, so each row needs at least one.
  EXPECT_EQ(Slots()[0].FCodeLen, row.codes.size() - 1);
  // FConstIdx is the number of constants stored. The assertion must stop the test on a mismatch,
  // because the loop below reads the slot at every index of the row.
  ASSERT_EQ(Translator().FConstIdx, row.constants.size()) << Describe(0);
  for (std::size_t k = 0; k < row.constants.size(); ++k) {
    // Exact comparison on purpose: 1.2 read from the text must be the very double the compiler
    // makes of the literal 1.2.
    EXPECT_EQ(GetFConst(0, static_cast<std::int32_t>(k)), row.constants[k]) << "constant " << k;
  }
}

// Codes as numbers on purpose in the case tables: they pin the stored layout.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, TranslationTest,
    ::testing::Values(
        TranslationCase{"SinOfX", "Sin(x)", "sin(x)", {35, 36, 75}, {}},
        TranslationCase{"TwoXPlusOne", "2*x+1", "2*x+1", {1, 38, 1}, {2, 1}},
        TranslationCase{"XSquared", "x^2", "x^2", {36, 5}, {2}},
        TranslationCase{"MinusX", "-x", "-x", {37}, {}},
        TranslationCase{"TwoSinX", "2*sin(x)", "2*(sin(x))", {1, 35, 35, 36, 75, 72}, {2}},
        TranslationCase{"MinusXSquared", "-x^2", "-(x^2)", {35, 36, 5, 71}, {2}},
        TranslationCase{
            "OneOverSquare", "1/(x+1)^2", "1/((x+1)^2)", {1, 35, 35, 36, 1, 70, 5, 73}, {1, 1, 2}},
        TranslationCase{
            "LogRatio", "lg(x)/lg(2)", "lg(x)/(lg(2))", {35, 36, 101, 35, 35, 1, 101, 73}, {2}}),
    RowName{});

// These rows fix what happens to the text before any bracketing: spaces vanish even inside names
// and numbers, capitals become small and a comma becomes a point. "1,5,5" shows the steps meeting:
// it turns into "1.5.5", the number ends at the second point, and only 1.5 is stored.
INSTANTIATE_TEST_SUITE_P(
    Normalisation, TranslationTest,
    ::testing::Values(TranslationCase{"SpacesAndCapitals", "Sin (X)", "sin(x)", {35, 36, 75}, {}},
                      TranslationCase{"DecimalComma", "3,5*X", "3.5*x", {1, 38}, {3.5}},
                      TranslationCase{"SpaceInsideName", "S in(x)", "sin(x)", {35, 36, 75}, {}},
                      TranslationCase{"SpaceInsideNumber", "1 000*x", "1000*x", {1, 38}, {1000}},
                      TranslationCase{"TwoCommas", "1,5,5", "1.5.5", {1}, {1.5}},
                      TranslationCase{"AllCapitals", "HARCSEC(X)", "harcsec(x)", {35, 36, 96}, {}}),
    RowName{});

// Precedence reaches the codes only as bracket levels. An operation whose left operand starts the
// text or a level gets no brackets, hence the Unchanged rows. One pair serves a whole chain: in
// "x-2*x/4+1" the "*" adds the brackets, and the "/" then meets that "(" on its way left and adds
// none. In PythagoreanSum the call pass first brackets cos(x), and the power pass then wraps that
// bracket together with its exponent, which gives the double opening.
INSTANTIATE_TEST_SUITE_P(
    Precedence, TranslationTest,
    ::testing::Values(
        TranslationCase{"CallInsideArgument",
                        "sin(2*cos(x))",
                        "sin(2*(cos(x)))",
                        {35, 1, 35, 35, 36, 76, 72, 75},
                        {2}},
        TranslationCase{"MinusCall", "-sin(x)", "-(sin(x))", {35, 35, 36, 75, 71}, {}},
        TranslationCase{"ProductOfPower", "2*x^2", "2*(x^2)", {1, 35, 36, 5, 72}, {2, 2}},
        TranslationCase{"SumOfPowers",
                        "1+x^2+x^3",
                        "1+(x^2)+(x^3)",
                        {1, 35, 36, 5, 70, 35, 36, 5, 70},
                        {1, 2, 3}},
        TranslationCase{
            "PowerChainAfterProduct", "2*x^2^3", "2*(x^2^3)", {1, 35, 36, 5, 5, 72}, {2, 2, 3}},
        TranslationCase{"PythagoreanSum",
                        "sin(x)^2+cos(x)^2",
                        "sin(x)^2+((cos(x))^2)",
                        {35, 36, 75, 5, 35, 35, 35, 36, 76, 70, 5, 70},
                        {2, 2}},
        TranslationCase{"CallAsExponent",
                        "exp(x)+x^exp(2)",
                        "exp(x)+(x^(exp(2)))",
                        {35, 36, 102, 35, 36, 35, 35, 1, 102, 74, 70},
                        {2}},
        TranslationCase{"SumOfProducts",
                        "x+x*x+x*x",
                        "x+(x*x)+(x*x)",
                        {36, 35, 36, 38, 70, 35, 36, 38, 70},
                        {}},
        TranslationCase{"ProductChainAfterMinus",
                        "x-2*x/4+1",
                        "x-(2*x/4)+1",
                        {36, 35, 1, 38, 4, 71, 1},
                        {2, 4, 1}},
        TranslationCase{"Polynomial",
                        "3*x^2+2*x+1",
                        "3*(x^2)+(2*x)+1",
                        {1, 35, 36, 5, 72, 35, 1, 38, 70, 1},
                        {3, 2, 2, 1}},
        TranslationCase{"MinusProduct", "-x*2", "-(x*2)", {35, 36, 3, 71}, {2}},
        TranslationCase{"PowerAtStartUnchanged", "x^2", "x^2", {36, 5}, {2}},
        TranslationCase{"BracketedPowerUnchanged", "(x^2)", "(x^2)", {35, 36, 5, 70}, {2}},
        TranslationCase{"ProductChainUnchanged", "2/x*3", "2/x*3", {1, 39, 3}, {2, 3}},
        TranslationCase{
            "ProductWithBracketUnchanged", "x*(x+1)", "x*(x+1)", {36, 35, 36, 1, 72}, {1}},
        TranslationCase{"SumOfCalls",
                        "sin(x)+cos(x)+tg(x)+ln(x)+lg(x)+abs(x)",
                        "sin(x)+(cos(x))+(tg(x))+(ln(x))+(lg(x))+(abs(x))",
                        {35, 36, 75,  35, 35, 36, 76, 70,  35, 35, 36, 77, 70, 35,
                         35, 36, 100, 70, 35, 35, 36, 101, 70, 35, 35, 36, 99, 70},
                        {}},
        TranslationCase{"SumOfManyPowers",
                        "x+x^2+x^3+x^4",
                        "x+(x^2)+(x^3)+(x^4)",
                        {36, 35, 36, 5, 70, 35, 36, 5, 70, 35, 36, 5, 70},
                        {2, 3, 4}},
        TranslationCase{"BracketedNegativeExponent", "x^(-2)", "x^(-2)", {36, 35, 2, 74}, {2}}),
    RowName{});

// Covers input that is odd but accepted. An operator with nothing after it leaves no code, so "x+"
// gives just {36}. A lone point counts as the number 0, and the ".3" of "1.2.3*x" leaves neither
// code nor constant, yet "*x" after it is still translated.
INSTANTIATE_TEST_SUITE_P(
    Tokens, TranslationTest,
    ::testing::Values(
        TranslationCase{
            "ScaledCosine", "4*cos(2*x)", "4*(cos(2*x))", {1, 35, 35, 1, 38, 76, 72}, {4, 2}},
        TranslationCase{"TrailingPlusDropped", "x+", "x+", {36}, {}},
        TranslationCase{"TrailingTimesDropped", "x*", "x*", {36}, {}},
        TranslationCase{"UnaryPlus", "+x", "+x", {36}, {}},
        TranslationCase{"SecondPointEndsNumber", "1.2.3*x", "1.2.3*x", {1, 38}, {1.2}},
        TranslationCase{"LeadingPoint", ".5*x", ".5*x", {1, 38}, {0.5}},
        TranslationCase{"TrailingPoint", "7.*x", "7.*x", {1, 38}, {7}},
        TranslationCase{"LonePointIsZero", "x*.", "x*.", {36, 3}, {0}},
        TranslationCase{"PowerChain", "x^2^3", "x^2^3", {36, 5, 5}, {2, 3}},
        TranslationCase{"LongestCallFirst", "harcsec(x)", "harcsec(x)", {35, 36, 96}, {}}),
    RowName{});

// The operation standing before an opening ends up in its closing code, 69 plus the operation:
// minus is 2, so "-(x+1)" closes with 71. With nothing in front, plus is taken, so "(x)" closes
// with 70. abs is 30 and closes with 99, after which the quotient goes on as a plain 4.
INSTANTIATE_TEST_SUITE_P(
    BracketResolution, TranslationTest,
    ::testing::Values(
        TranslationCase{"SingleLevel", "(x)", "(x)", {35, 36, 70}, {}},
        TranslationCase{"DoubleLevel", "((x))", "((x))", {35, 35, 36, 70, 70}, {}},
        TranslationCase{"MinusLevel", "-(x+1)", "-(x+1)", {35, 36, 1, 71}, {1}},
        TranslationCase{"CallThenQuotient", "abs(x-1)/2", "abs(x-1)/2", {35, 36, 2, 99, 4}, {1, 2}},
        TranslationCase{"NoBrackets", "2*x+1", "2*x+1", {1, 38, 1}, {2, 1}}),
    RowName{});

// Every function name of the keyword table, typed as name(x), must reach the
// evaluator as its own closing code 69 + function code.
struct FunctionCase {
  std::string name;
  std::uint8_t code;
};

void PrintTo(const FunctionCase& row, std::ostream* out) { *out << row.name; }

class FunctionNameTest : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(FunctionNameTest, CallOfXClosesWithItsCode) {
  const FunctionCase& row = GetParam();
  TranslateAlone(row.name + "(x)");
  ASSERT_FALSE(GetFErr(0)) << Describe(0);
  // Three codes and no more, because a call at the start of the text gets no extra brackets. For
  // sin, code 6, they are 35, 36 and 75.
  const std::vector<std::uint8_t> expected{kOpenCode, XCode(kAdd), CloseCode(row.code)};
  EXPECT_EQ(GetFCode(0), expected) << Describe(0);
}

// Many names contain others: "harcsin" ends in "arcsin", which ends in "sin". Matching a shorter
// one would give another closing code and fail the row. The list is written out by hand, so a new
// word in the keyword table needs its own row here.
INSTANTIATE_TEST_SUITE_P(
    KeywordTable, FunctionNameTest,
    ::testing::Values(FunctionCase{"sin", kSin}, FunctionCase{"cos", kCos}, FunctionCase{"tg", kTg},
                      FunctionCase{"sec", kSec}, FunctionCase{"csc", kCsc},
                      FunctionCase{"ctg", kCTg}, FunctionCase{"arcsin", kArcSin},
                      FunctionCase{"arccos", kArcCos}, FunctionCase{"arctg", kArcTg},
                      FunctionCase{"arcsec", kArcSec}, FunctionCase{"arccsc", kArcCsc},
                      FunctionCase{"arcctg", kArcCTg}, FunctionCase{"hsin", khSin},
                      FunctionCase{"hcos", khCos}, FunctionCase{"htg", khTg},
                      FunctionCase{"hsec", khSec}, FunctionCase{"hcsc", khCsc},
                      FunctionCase{"hctg", khCTg}, FunctionCase{"harcsin", khArcSin},
                      FunctionCase{"harccos", khArcCos}, FunctionCase{"harctg", khArcTg},
                      FunctionCase{"harcsec", khArcSec}, FunctionCase{"harccsc", khArcCsc},
                      FunctionCase{"harcctg", khArcCTg}, FunctionCase{"abs", kAbs},
                      FunctionCase{"ln", kLn}, FunctionCase{"lg", kLg}, FunctionCase{"exp", kExp},
                      FunctionCase{"sqr", kSqr}),
    RowName{});

// The fuzz target's dictionary lists the language's words for the fuzzer to
// splice in; a word missing there is one the fuzzer rarely spells, and a word
// the language lost would only waste its time. Entries of letters alone, in
// any case, must be words of the keyword table or the variable.
std::vector<std::string> DictionaryEntries() {
  // A file that cannot be opened gives no lines and so an empty list, which the test reports
  // instead of passing over.
  std::ifstream file(PLOTIKS_FUZZ_DICTIONARY);
  std::vector<std::string> entries;
  std::string line;
  while (std::getline(file, line)) {
    // Takes what lies between the first and the last quote, so a label before the text does no
    // harm: in kw="sin" the quotes stand at 3 and 7 and the entry is the 3 characters from 4.
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    // The last condition drops a line with a single quote, where both searches find the same
    // place. An empty pair of quotes gets through as an empty entry.
    if (line.starts_with('#') || open == std::string::npos || close <= open) continue;
    entries.push_back(line.substr(open + 1, close - open - 1));
  }
  return entries;
}

// Checks both directions: the table against the file, then the file against the table.
TEST(KeywordTableTest, FuzzDictionaryHasEveryWordAndNoOther) {
  const std::vector<std::string> entries = DictionaryEntries();
  ASSERT_FALSE(entries.empty()) << "no entries read from " << PLOTIKS_FUZZ_DICTIONARY;
  for (const OperationWord& entry : kOperationWords) {
    // This search minds case, so the file must hold the word just as the table spells it; a
    // variant in capitals alone does not count.
    EXPECT_NE(std::find(entries.begin(), entries.end(), entry.word), entries.end())
        << "\"" << entry.word << "\" is missing from " << PLOTIKS_FUZZ_DICTIONARY;
  }
  for (const std::string& entry : entries) {
    // The test for empty is needed because all_of is true of an empty string. The cast keeps bytes
    // above 127 from reaching isalpha as negative values, for which it is undefined.
    const bool letters = !entry.empty() && std::all_of(entry.begin(), entry.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
    if (!letters) continue;
    // Lowered in a copy, so that the message below can quote the entry as the file has it.
    std::string word = entry;
    std::transform(word.begin(), word.end(), word.begin(), [](char c) {
      return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    // "x" is the variable and is allowed apart from the table; the first loop does not demand that
    // it be present.
    const bool known =
        word == "x" || std::any_of(kOperationWords.begin(), kOperationWords.end(),
                                   [&](const OperationWord& w) { return w.word == word; });
    EXPECT_TRUE(known) << "\"" << entry << "\" in the dictionary is no word of the language";
  }
}

// The codes as the tokeniser leaves them, before bracket resolution: openings
// carry 200 + the pending code and every closing is a bare 200.
struct RawCodesCase {
  std::string name;
  std::string_view text;
  std::vector<std::uint8_t> codes;
};

void PrintTo(const RawCodesCase& row, std::ostream* out) { *out << row.name; }

class TokeniserCodesTest : public ::testing::TestWithParam<RawCodesCase> {};

// Runs the translator's steps by hand and stops after ParseF, since a full translation would
// already have resolved the brackets.
TEST_P(TokeniserCodesTest, WritesPendingCodesIntoBrackets) {
  const RawCodesCase& row = GetParam();
  InitF(0);
  // The steps work on the current slot, which must be the one read back below.
  Translator().FCur = 0;
  // Each step returns true when it fails. The bracket passes need normalised, balanced text, so
  // this one comes first, and the assertions keep a step from running on text that an earlier one
  // rejected.
  ASSERT_FALSE(PrepareText(row.text));
  ASSERT_FALSE(BracketFuncPow());
  ASSERT_FALSE(BracketMulDiv());
  ASSERT_FALSE(ParseF()) << Describe(0);
  EXPECT_EQ(GetFCode(0), row.codes) << Describe(0);
}

// The same formulas have their final codes in the tables above. Resolution pairs each 200 with the
// nearest open bracket: in {1, 203, 206, 36, 200, 200} the first 200 belongs to 206 and becomes
// 75, the second to 203 and becomes 72, and both openings become 35.
INSTANTIATE_TEST_SUITE_P(
    BeforeResolution, TokeniserCodesTest,
    ::testing::Values(RawCodesCase{"TwoSinX", "2*sin(x)", {1, 203, 206, 36, 200, 200}},
                      RawCodesCase{"SingleLevel", "(x)", {201, 36, 200}},
                      RawCodesCase{"DoubleLevel", "((x))", {201, 201, 36, 200, 200}},
                      RawCodesCase{"MinusLevel", "-(x+1)", {202, 36, 1, 200}},
                      RawCodesCase{"CallThenQuotient", "abs(x-1)/2", {230, 36, 2, 200, 4}}),
    RowName{});

// Failure messages of these tests rely on the disassembler; it must say what the codes mean.
TEST(DisassembleTest, NamesEveryKindOfCode) {
  EXPECT_EQ(Disassemble({1, 35, 35, 36, 75, 72}, {2}), "1 35 35 36 75 72 | +2 ( ( +x )sin )*");
  // Before resolution the operation is shown at the opening and the closings stay bare; in the
  // final codes above it is the other way round.
  EXPECT_EQ(Disassemble({1, 203, 206, 36, 200, 200}, {2}),
            "1 203 206 36 200 200 | +2 *( sin( +x ) )");
  // The brackets here do not match, so each code must be named on its own. The 5 takes the
  // constant 0.5, while 40 is a power of x and takes none; 0 and 255 belong to no kind and come
  // out as "?".
  EXPECT_EQ(Disassemble({40, 5, 74, 103, 0, 255}, {0.5}),
            "40 5 74 103 0 255 | ^x ^0.5 )^ )sqr ? ?");
}

}  // namespace
}  // namespace F_mdl
