// The translator against the reference (the translator as it was before its
// stages were made fast): on the fuzz corpus, on every short text over an
// alphabet of pieces and on generated formulas up to and past the length
// limit, both must leave the same slot bit for bit, remains of failed
// translations included, the same working text and the same program.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/F_mdl.h"
#include "formula/tests/TranslatorTestSupport.h"
#include "formula/tests/reference/TranslateAgainstReference.h"

namespace F_mdl {
namespace {

using reference::TranslateAgainstReference;
using testing_support::Repeat;

void Check(std::string_view text) {
  const std::string problem = TranslateAgainstReference(0, text);
  ASSERT_TRUE(problem.empty()) << "\"" << text << "\": " << problem;
}

// Slot 0 is translated over and over without InitF, so every text starts
// from the remains of the one before.
class ReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override { InitF(0); }
};

TEST_F(ReferenceTest, AgreesOnTheFuzzCorpus) {
  const std::filesystem::path corpus(PLOTIKS_TRANSLATE_CORPUS);
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int texts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fuzzer reads a formula, and after a line feed a second one; the
    // whole file is a text too.
    const std::size_t split = data.find('\n');
    for (const std::string& text :
         {data, data.substr(0, split), split == std::string::npos ? "" : data.substr(split + 1)}) {
      Check(text);
      if (HasFatalFailure()) return;
      ++texts;
    }
  }
  EXPECT_GT(texts, 100);
}

// Pieces that reach every stage's branches: keywords whole and in part,
// capitals, the comma, spaces, characters outside the alphabet and broken
// UTF-8.
constexpr std::array<std::string_view, 24> kPieces{
    "x", "2", ".",   "(",  ")", "+", "-", "*",  "/", "^",        "sin",  "e",
    "p", "h", "arc", "Tg", ",", " ", "&", "ln", "S", "\xD1\x85", "\xFF", "0.5"};

void SweepFrom(std::string& text, int depth) {
  Check(text);
  if (depth == 0 || ::testing::Test::HasFatalFailure()) return;
  for (std::string_view piece : kPieces) {
    const std::size_t size = text.size();
    text += piece;
    SweepFrom(text, depth - 1);
    text.resize(size);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST_F(ReferenceTest, AgreesOnEveryTextOfFourPieces) {
  std::string text;
  SweepFrom(text, 4);
}

// A formula that mostly translates: operands, operators, signs and calls of
// every function, nested at random; the alphabet's other characters and
// broken pieces now and then, so that every fault is reached too.
class FormulaMaker {
 public:
  explicit FormulaMaker(std::uint32_t seed) : random_(seed) {}

  std::string Make() {
    std::string text;
    Expression(text, 0);
    return text;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  void Operand(std::string& text, int depth) {
    switch (Pick(depth > 6 ? 3 : 6)) {
      case 0:
        text += Pick(2) == 0 ? "x" : "X";
        break;
      case 1:
        text += std::to_string(Pick(1000));
        break;
      case 2: {
        constexpr std::array<std::string_view, 8> kNumbers{
            "0.5", "2,25", ".75", "7.", "1.2.3", "0000000000000000012", "3.14159265358979323846",
            "."};
        if (Pick(2) == 0) {
          text += kNumbers[static_cast<std::size_t>(Pick(kNumbers.size()))];
        } else {
          Digits(text);
        }
        break;
      }
      case 3:
        text += "(";
        Expression(text, depth + 1);
        text += ")";
        break;
      default: {
        const std::string_view word =
            WordOf(static_cast<std::uint8_t>(kFirstFunction + Pick(kFunctionCount)));
        text += word;
        text += "(";
        Expression(text, depth + 1);
        text += ")";
        break;
      }
    }
  }

  // 1 to 24 random digits with a point somewhere or nowhere: around 15
  // digits a number stops being exact as a whole number of digits.
  void Digits(std::string& text) {
    const int count = 1 + Pick(24);
    const int point = Pick(count + 2);
    for (int k = 0; k < count; ++k) {
      if (k == point) text += '.';
      text += static_cast<char>('0' + Pick(10));
    }
  }

  void Expression(std::string& text, int depth) {
    if (Pick(5) == 0) text += Pick(2) == 0 ? "-" : "+";
    Operand(text, depth);
    const int more = Pick(depth > 3 ? 2 : 5);
    for (int k = 0; k < more; ++k) {
      text += "+-*/^"[Pick(5)];
      if (Pick(40) == 0) Noise(text);
      Operand(text, depth);
    }
  }

  void Noise(std::string& text) {
    constexpr std::array<std::string_view, 10> kNoise{" ", "(",   ")",  "*",        "^",
                                                      "e", "sin", "\t", "\xD0\x90", "\xC3"};
    text += kNoise[static_cast<std::size_t>(Pick(kNoise.size()))];
  }

  std::mt19937 random_;
};

TEST_F(ReferenceTest, AgreesOnGeneratedFormulas) {
  FormulaMaker maker(20261225);
  int translated = 0;
  for (int k = 0; k < 20000; ++k) {
    std::string text = maker.Make();
    // Long ones are cut to just under, at and just past the length limit.
    if (text.size() > 160) text.resize(148 + static_cast<std::size_t>(k % 4));
    Check(text);
    if (HasFatalFailure()) return;
    translated += GetFErr(0) ? 0 : 1;
  }
  // The maker is meant to reach success as well as faults.
  EXPECT_GT(translated, 5000);
}

// Texts that the bracket passes grow past kCodeSize characters, which the
// tokeniser reads with every check on FBuf and FCode: signs before powers
// and calls, each of which gains brackets; now and then a long number, an
// unknown word or a grammar fault among them.
TEST_F(ReferenceTest, AgreesOnWorkingTextsLongerThanTheCodeTable) {
  constexpr std::array<std::string_view, 9> kGrowing{
      "-x^2", "-sin(x)^2", "*(-x^2)", "-(-x)^2", "^2", "-2^x", "/x^2", "+abs(x)^x", "-x^(-x)^2"};
  constexpr std::array<std::string_view, 7> kRare{
      "-1.5^x", "-12345678901234567.5^2", "-.5^x", "-e^2", "-sinh(x)^2", "-2x^2", "-ln(x)(x)^2"};
  std::mt19937 random(20261226);
  const auto pick = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  int longTranslated = 0;
  int longRefused = 0;
  for (int k = 0; k < 3000; ++k) {
    std::string text = "x";
    for (;;) {
      const std::string_view piece =
          pick(8) == 0 ? kRare[pick(kRare.size())] : kGrowing[pick(kGrowing.size())];
      if (text.size() + piece.size() > kMaxTextLength) break;
      text += piece;
    }
    Check(text);
    if (HasFatalFailure()) return;
    if (WorkingText().size() > kCodeSize) ++(GetFErr(0) ? longRefused : longTranslated);
  }
  // Both outcomes must come from texts too long for the unchecked reading.
  EXPECT_GT(longTranslated, 200);
  EXPECT_GT(longRefused, 200);
}

// Pieces joined into one text.
std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  return text;
}

TEST_F(ReferenceTest, AgreesAtTheLimitsOfTheTables) {
  const std::vector<std::string> texts{
      Join({"x", Repeat("+x^x*x^x", 18), "+x^x"}),       // the working text overflows
      Join({"x", Repeat("+x^x*x^x", 17), "+x^x"}),       // one step short of that
      Join({Repeat("(", 74), "x", Repeat(")", 74)}),     // many levels
      Join({"1", Repeat("+1", 74)}),                     // 75 constants
      Join({Repeat("sin(", 37), "x", Repeat(")", 37)}),  // nested calls
      Join({"2*", Repeat("sin(x)*", 20), "x"}),          // many wrapped calls
      Join({Repeat("x^", 74), "x"}),                     // a long chain of powers
      Join({std::string(150, ' '), "x"}),                // too long, though mostly spaces
      std::string(150, '9'),                             // a number past every double
      Join({"0.", std::string(148, '0')}),               // a long zero
      Join({"1.", std::string(140, '3'), "*x"}),         // more digits than a double holds
  };
  for (const std::string& text : texts) {
    Check(text);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace F_mdl
