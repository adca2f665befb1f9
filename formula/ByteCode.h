// The byte code's vocabulary: the operations, the codes built from them, and
// the words that name them in a formula. The translator writes these codes,
// the walk and the compiled form read them; every other file names a code
// through this header.
//
// Why the number of operations is fixed: a code is one byte, and the 34
// operations appear in it three times over, back to back. 1-34 is an
// operation with the next constant, 35 opens a level, 36-69 is the operation
// with x, 70-103 closes a level and applies the operation to it; while the
// tokeniser runs, 200 + pending marks an opening bracket and 200 a closing
// one. A 35th operation moves 35 and every code after it, that is, every
// stored program and every byte-code test.
//
// Adding a function is its enumerator with its row in kOperationWords, and
// its row in library::kFunctions (the function, and whether it gives -0 at
// -0); both tables are checked against the enumerators when they compile,
// and a test checks the flag. The derived codes, the tokeniser, the compiled
// form and the window tests' random formulas follow by themselves, and a
// test finds the word missing from fuzz/formula.dict. Left by hand: the
// function's line in the help text, and the fixed numbers asserted below,
// which then fail on purpose, to make the change of format a decision
// rather than an accident.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace F_mdl {

// The operations in keyword-table order: the five operators, then the named
// functions. The enumerator is the operation code.
enum Operation : std::uint8_t {
  kAdd = 1,
  kSub,
  kMul,
  kDiv,
  kPow,
  kSin,
  kCos,
  kTg,
  kSec,
  kCsc,
  kCTg,
  kArcSin,
  kArcCos,
  kArcTg,
  kArcSec,
  kArcCsc,
  kArcCTg,
  khSin,
  khCos,
  khTg,
  khSec,
  khCsc,
  khCTg,
  khArcSin,
  khArcCos,
  khArcTg,
  khArcSec,
  khArcCsc,
  khArcCTg,
  kAbs,
  kLn,
  kLg,
  kExp,
  kSqr,
};

inline constexpr std::uint8_t kLastOperator = kPow;
inline constexpr std::uint8_t kFirstFunction = kSin;
inline constexpr std::uint8_t kLastFunction = kSqr;
inline constexpr std::uint8_t kOperationCount = kLastFunction;
inline constexpr std::size_t kFunctionCount = kLastFunction - kFirstFunction + 1;

constexpr bool IsOperation(unsigned op) { return op >= kAdd && op <= kLastFunction; }
constexpr bool IsOperator(unsigned op) { return op >= kAdd && op <= kLastOperator; }
constexpr bool IsArithmetic(unsigned op) { return op >= kAdd && op <= kDiv; }
constexpr bool IsFunction(unsigned op) { return op >= kFirstFunction && op <= kLastFunction; }

// The word of every operation as the formula language spells it; entry i
// names operation i + 1.
struct OperationWord {
  Operation op;
  std::string_view word;
};
inline constexpr std::array<OperationWord, kOperationCount> kOperationWords{{
    {kAdd, "+"},           {kSub, "-"},         {kMul, "*"},           {kDiv, "/"},
    {kPow, "^"},           {kSin, "sin"},       {kCos, "cos"},         {kTg, "tg"},
    {kSec, "sec"},         {kCsc, "csc"},       {kCTg, "ctg"},         {kArcSin, "arcsin"},
    {kArcCos, "arccos"},   {kArcTg, "arctg"},   {kArcSec, "arcsec"},   {kArcCsc, "arccsc"},
    {kArcCTg, "arcctg"},   {khSin, "hsin"},     {khCos, "hcos"},       {khTg, "htg"},
    {khSec, "hsec"},       {khCsc, "hcsc"},     {khCTg, "hctg"},       {khArcSin, "harcsin"},
    {khArcCos, "harccos"}, {khArcTg, "harctg"}, {khArcSec, "harcsec"}, {khArcCsc, "harccsc"},
    {khArcCTg, "harcctg"}, {kAbs, "abs"},       {kLn, "ln"},           {kLg, "lg"},
    {kExp, "exp"},         {kSqr, "sqr"},
}};

constexpr bool WordsFollowTheEnumerators() {
  for (std::size_t i = 0; i < kOperationWords.size(); ++i) {
    if (kOperationWords[i].op != i + 1 || kOperationWords[i].word.empty()) return false;
  }
  return true;
}
static_assert(WordsFollowTheEnumerators(), "entry i of kOperationWords must be operation i + 1");

// The word of an operation, or an empty view for any other number.
constexpr std::string_view WordOf(unsigned op) {
  return IsOperation(op) ? kOperationWords[op - 1].word : std::string_view();
}

// Final codes. A constant code is the operation itself.
inline constexpr std::uint8_t kOpenCode = kOperationCount + 1;
constexpr std::uint8_t XCode(std::uint8_t op) { return static_cast<std::uint8_t>(kOpenCode + op); }
constexpr std::uint8_t CloseCode(std::uint8_t op) {
  return static_cast<std::uint8_t>(XCode(kLastFunction) + op);
}
inline constexpr std::uint8_t kLastCode = CloseCode(kLastFunction);

// What a final code stands for; kNone for the bytes that the walk skips.
enum class CodeClass : std::uint8_t { kNone, kConstant, kOpen, kX, kClose };

constexpr CodeClass ClassOf(std::uint8_t v) {
  if (v == 0 || v > kLastCode) return CodeClass::kNone;
  if (v < kOpenCode) return CodeClass::kConstant;
  if (v == kOpenCode) return CodeClass::kOpen;
  if (v <= XCode(kLastFunction)) return CodeClass::kX;
  return CodeClass::kClose;
}

// The operation a final code carries; 0 for an opening and a skipped byte.
constexpr std::uint8_t OperationOf(std::uint8_t v) {
  switch (ClassOf(v)) {
    case CodeClass::kConstant:
      return v;
    case CodeClass::kX:
      return static_cast<std::uint8_t>(v - XCode(0));
    case CodeClass::kClose:
      return static_cast<std::uint8_t>(v - CloseCode(0));
    default:
      return 0;
  }
}

// Codes while the tokeniser runs: an opening bracket carries the pending
// operation until bracket resolution pairs it with its closing.
inline constexpr std::uint8_t kPendingNone = kAdd;  // nothing before the operand
inline constexpr std::uint8_t kPendingClose = 200;
constexpr std::uint8_t PendingOpenCode(std::uint8_t pending) {
  return static_cast<std::uint8_t>(kPendingClose + pending);
}
constexpr bool IsPendingOpen(std::uint8_t v) { return v > kPendingClose; }
// The pending opening 200 + c resolves to the opening 35 and the closing 69 + c.
constexpr std::uint8_t ResolvedClose(std::uint8_t pendingOpen) {
  return CloseCode(static_cast<std::uint8_t>(pendingOpen - kPendingClose));
}

// The numbers that stored code and the tests depend on.
static_assert(kPow == 5 && kSin == 6 && kSqr == 34);
static_assert(kOpenCode == 35);
static_assert(XCode(kAdd) == 36 && XCode(kSqr) == 69);
static_assert(CloseCode(kAdd) == 70 && CloseCode(kSqr) == 103);
static_assert(PendingOpenCode(kAdd) == 201 && PendingOpenCode(kSqr) == 234);
// The ranges must not meet: a final code never reads as a pending bracket,
// and every pending opening fits the byte.
static_assert(kLastCode < kPendingClose);
static_assert(kPendingClose + kLastFunction <= 255);

}  // namespace F_mdl
