// Refused formulas: the exact message the user sees, and which fault wins when
// a text has several. The texts are written out here rather than taken from
// the translator's constants, so a slip in either shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formula/F_mdl.h"
#include "formula/tests/TranslatorTestSupport.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {
namespace {

using testing_support::Describe;
using testing_support::RowName;
using testing_support::TranslateAlone;

// The rows are grouped by the stage that refuses the text: the check of characters and brackets,
// then the bracketing of names and powers, then the tokeniser. A stage runs over the whole text
// before the next one starts, so a fault of an earlier stage wins even when it stands further
// right. The first three groups are run by one parameterised test on slot 0. The retranslation
// tests then call SetF repeatedly without InitF in between, to see what one translation leaves for
// the next.
const std::string kNoFormula = "Функция не задана";
const std::string kMoreClosing =
    "Закрытых скобок больше чем открытых; или неправильное закрытие скобки";
const std::string kMoreOpening = "Открытых скобок больше чем закрытых";
const std::string kNoArgument = "После имени функции в скобках должен быть указан аргумент";
const std::string kPowerFirst = "Первым не может быть знак возведения в степень: \" ^ \"";
const std::string kMulDivFirst = "Первыми не могут быть знаки \" * \" или \" / \"";
const std::string kGrammar = "Отсутствие арифметического знака или два знака подряд";

// Takes a whole character, which may be several bytes: the euro sign is passed as its three.
std::string InvalidChar(std::string_view character) {
  return "Недопустимый символ при написании функции:  \" " + std::string(character) + " \"";
}

// The word is expected as it stands in the working text, that is, in lower case and with whatever
// the tokeniser took along with it.
std::string UnknownWord(std::string_view word) {
  return "Невозможно идентифицировать символы: \" " + std::string(word) + " \"";
}

struct FaultCase {
  std::string name;
  // A view, so a row needs text that outlives the test run, as string literals do. A literal is
  // also cut at its first NUL.
  std::string_view text;
  std::string message;
  std::string_view working = {};  // checked when given: how far the bracketing got
};

void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.name; }

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, ReportsTheWinningMessage) {
  const FaultCase& row = GetParam();
  TranslateAlone(row.text);
  EXPECT_TRUE(GetFErr(0)) << Describe(0);
  EXPECT_EQ(GetFErrText(0), row.message) << Describe(0);
  // Shows whether the brackets were already inserted when the fault was found, which tells the
  // stages apart.
  if (!row.working.empty()) {
    EXPECT_EQ(WorkingText(), row.working);
  }
}

// The scan goes from left to right and stops at the first bad character or at a closing bracket
// with no partner. ")x(" has equal numbers of both but fails on its first character. Brackets left
// open can be known only at the end, so in "(x&" the "&" is reported first. A capital letter
// outside the alphabet is named as typed, not in lower case.
INSTANTIATE_TEST_SUITE_P(
    TextCheck, FaultTest,
    ::testing::Values(FaultCase{"Empty", "", kNoFormula},
                      FaultCase{"OnlySpaces", "   ", kNoFormula},
                      FaultCase{"ClosingWithoutOpening", "x+1)", kMoreClosing},
                      FaultCase{"OpeningLeftOpen", "(x+1", kMoreOpening},
                      FaultCase{"ClosingBeforeOpening", ")x(", kMoreClosing},
                      FaultCase{"Ampersand", "x&2", InvalidChar("&")},
                      FaultCase{"InvalidCharBeforeBracket", "x&+1)", InvalidChar("&")},
                      FaultCase{"BracketBeforeInvalidChar", "x+1)&", kMoreClosing},
                      FaultCase{"InvalidCharBeatsOpenBracket", "(x&", InvalidChar("&")},
                      FaultCase{"CyrillicKha", "2*\xD1\x85", InvalidChar("\xD1\x85")},
                      FaultCase{"CapitalCyrillicA", "\xD0\x90+x", InvalidChar("\xD0\x90")},
                      FaultCase{"Tab", "x\t+1", InvalidChar("\t")},
                      FaultCase{"Semicolon", "x;2", InvalidChar(";")},
                      FaultCase{"EqualsSign", "y=x", InvalidChar("=")},
                      FaultCase{"Exclamation", "x!", InvalidChar("!")},
                      FaultCase{"Underscore", "x_1", InvalidChar("_")},
                      FaultCase{"SquareBracket", "[x]", InvalidChar("[")},
                      FaultCase{"Euro", "x+\xE2\x82\xAC", InvalidChar("\xE2\x82\xAC")},
                      FaultCase{"EmojiFourBytes", "\xF0\x9F\x98\x80",
                                InvalidChar("\xF0\x9F\x98\x80")}),
    RowName{});

// The order of precedence here is: characters and brackets, a name without its argument, "^" in
// first place, then "*" or "/" in first place. Thus "^sin" reports the name, and "sinx+1)" reports
// the bracket although the name comes earlier. "pi" is taken as a name that lacks an argument, not
// as a number.
INSTANTIATE_TEST_SUITE_P(
    Bracketing, FaultTest,
    ::testing::Values(FaultCase{"NameWithoutBrackets", "sinx", kNoArgument},
                      FaultCase{"NameThenDigit", "sin2", kNoArgument},
                      FaultCase{"Pi", "pi", kNoArgument}, FaultCase{"TwoPi", "2*pi", kNoArgument},
                      FaultCase{"NameWithSpaceBeforeX", "sin x", kNoArgument},
                      FaultCase{"NameAtEnd", "x+ln", kNoArgument},
                      FaultCase{"LetterOtherThanPAfterX", "2*exq(x)", kNoArgument},
                      FaultCase{"PowerFirst", "^x", kPowerFirst},
                      FaultCase{"NameFaultBeatsPowerFirst", "^sin", kNoArgument},
                      FaultCase{"PowerFirstBeatsTimesNext", "^*x", kPowerFirst},
                      FaultCase{"TimesFirst", "*x", kMulDivFirst},
                      FaultCase{"DivideFirst", "/x", kMulDivFirst},
                      FaultCase{"SpaceThenTimes", " *x", kMulDivFirst},
                      FaultCase{"NameFaultBeatsTimesFirst", "*sinx", kNoArgument},
                      FaultCase{"BracketFaultBeatsNameFault", "sinx+1)", kMoreClosing},
                      FaultCase{"InvalidCharBeatsNameFault", "x&2+sinx", InvalidChar("&")},
                      FaultCase{"NameFaultBeatsUnknownWord", "foo(x)+sinx", kNoArgument}),
    RowName{});

// These texts pass bracketing and fail in the tokeniser, so "4cos(2x)" already reads "4(cos(2x))"
// when the missing sign is noticed. An unknown word runs up to the next "(" or to the end of the
// working text, taking "^" and ")" with it: "foo(x)" gives "foo", but "x+(ab^2)" gives "ab^2)". In
// "sinh(x)" the known name is taken first, which leaves "h".
INSTANTIATE_TEST_SUITE_P(
    Tokens, FaultTest,
    ::testing::Values(
        FaultCase{"ImplicitProducts", "4cos(2x)", kGrammar, "4(cos(2x))"},
        FaultCase{"NumberThenX", "2x", kGrammar}, FaultCase{"XThenBracket", "x(2)", kGrammar},
        FaultCase{"SignAfterTimes", "2*-x", kGrammar},
        FaultCase{"SignAfterPower", "x^-2", kGrammar, "x^-2"},
        FaultCase{"TwoMinuses", "x--1", kGrammar}, FaultCase{"EmptyBrackets", "()", kGrammar},
        FaultCase{"EmptyArgument", "sin()", kGrammar}, FaultCase{"LoneMinus", "-", kGrammar},
        FaultCase{"LonePlus", "+", kGrammar}, FaultCase{"TimesAfterBracket", "(*x)", kGrammar},
        FaultCase{"PowerOfName", "2*sin^2(x)", kGrammar, "2*(sin^2)(x)"},
        FaultCase{"CallThenCall", "sin(x)sin(x)", kGrammar},
        FaultCase{"TwoNumbersSpaced", "2 x", kGrammar},
        FaultCase{"NameAfterName", "sincos(x)", kGrammar},
        FaultCase{"EToThePowerX", "e^x", UnknownWord("e^x")},
        FaultCase{"TwoTimesEToThePowerX", "2*e^x", UnknownWord("e^x"), "2*(e^x"},
        FaultCase{"XPlusEToThePowerX", "x+e^x", UnknownWord("e^x")},
        FaultCase{"UnknownName", "foo(x)", UnknownWord("foo")},
        FaultCase{"KeywordThenLetter", "sinh(x)", UnknownWord("h")},
        FaultCase{"WordRunsToEnd", "x+(ab^2)", UnknownWord("ab^2)")},
        FaultCase{"CapitalUnknownName", "Foo(X)", UnknownWord("foo")}),
    RowName{});

// A failure after a success leaves the error flag up even though the earlier
// codes are still in the slot; the next good text clears it again.
TEST(RetranslationTest, EveryTranslationStartsAfresh) {
  TranslateAlone("2*sin(x)");
  ASSERT_FALSE(GetFErr(0));
  // Kept aside because the SetF calls below write to the same slot.
  const std::vector<std::uint8_t> goodCodes = GetFCode(0);

  SetF(0, "x+1)");
  EXPECT_TRUE(GetFErr(0));
  EXPECT_EQ(GetFErrText(0), kMoreClosing);
  EXPECT_EQ(GetFCode(0), goodCodes) << "a text refused before tokenising leaves the codes alone";

  // The success has to clear both the flag and the message left by the refusal, and to replace the
  // codes of "2*sin(x)".
  SetF(0, "x^2");
  EXPECT_FALSE(GetFErr(0));
  EXPECT_EQ(GetFErrText(0), "");
  // 36 is x, and 5 covers "^2" in one code, with the 2 itself stored as constant 0.
  EXPECT_EQ(GetFCode(0), (std::vector<std::uint8_t>{36, 5})) << Describe(0);
  EXPECT_EQ(GetFConst(0, 0), 2.0);

  // This refusal comes from the tokeniser, a later stage than the bracket fault above, and must
  // raise the flag again after a success.
  SetF(0, "2x");
  EXPECT_TRUE(GetFErr(0));
  EXPECT_EQ(GetFErrText(0), kGrammar);
}

// Slot 1 is translated after slot 0 has failed, so a flag or message shared between slots would
// show up in one of them.
TEST(RetranslationTest, SlotsKeepTheirOwnOutcome) {
  InitF(1);
  SetF(0, "x&");
  SetF(1, "x*2");
  EXPECT_TRUE(GetFErr(0));
  EXPECT_EQ(GetFErrText(0), InvalidChar("&"));
  EXPECT_FALSE(GetFErr(1));
  EXPECT_EQ(GetFCode(1), (std::vector<std::uint8_t>{36, 3})) << Describe(1);
  EXPECT_EQ(GetFConst(1, 0), 2.0);
}

}  // namespace
}  // namespace F_mdl
