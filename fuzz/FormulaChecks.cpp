// Formula texts from anywhere: whatever the bytes, the translation either
// fails with a message or leaves well-formed code, the evaluation never
// reports a non-finite value, and nothing depends on case, on the decimal
// comma or on what another slot holds.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/F_mdl.h"
#include "formula/machine/Evaluator.h"
#include "formula/machine/SlotTable.h"
#include "formula/tests/reference/TranslateAgainstReference.h"
#include "fuzz/BlockCheck.h"
#include "fuzz/EnclosureCheck.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/ReferenceWalk.h"
#include "fuzz/SearchChecks.h"
#include "search/Functions_Mdl.h"

namespace FuzzChecks {

namespace {

constexpr std::int32_t kFirstSlot = 0;
constexpr std::int32_t kSecondSlot = 1;
constexpr std::int32_t kBeyondTable = 2;
constexpr double kUntouched = 31415.926;

// Ordinary points, the smallest and the largest magnitudes a user meets.
constexpr std::array<double, 9> kProbes{0, 1, -1, 2, -0.5, 1e-300, -1e-300, 1e300, -1e300};

const std::string kNoFormula = "Функция не задана";
const std::string kMoreClosing =
    "Закрытых скобок больше чем открытых; или неправильное закрытие скобки";
const std::string kMoreOpening = "Открытых скобок больше чем закрытых";
const std::string kInvalidCharacter = "Недопустимый символ при написании функции:";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct Evaluation {
  bool ok = false;
  std::uint64_t bits = 0;
  bool operator==(const Evaluation&) const = default;
};

struct Outcome {
  bool err = false;
  std::string message;
  std::vector<std::uint8_t> code;
  std::vector<double> constants;
  std::array<Evaluation, kProbes.size()> evaluations{};
};

bool InAlphabet(unsigned char c) {
  return c == ' ' || (c >= '(' && c <= '/') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         c == '^' || (c >= 'a' && c <= 'z');
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

// Whether the bytes form well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07u;
    } else {
      return false;
    }
    if (i + extra >= text.size()) {
      return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      cp = (cp << 6) | (next & 0x3Fu);
    }
    constexpr std::array<std::uint32_t, 4> kSmallest{0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

// What the first stage says about an ASCII text: its message, or nullopt when
// the text passes on to the later stages.
std::optional<std::string> FirstStageMessage(std::string_view text) {
  if (text.empty() || text.size() > F_mdl::kMaxTextLength) {
    return kNoFormula;
  }
  int depth = 0;
  std::size_t kept = 0;
  for (const char c : text) {
    if (c == ' ') {
      continue;
    }
    if (!InAlphabet(static_cast<unsigned char>(c))) {
      // A NUL would cut the message short wherever it is shown as a C string,
      // so it is quoted as the replacement character.
      const std::string quoted = c == '\0' ? std::string(kReplacementCharacter) : std::string(1, c);
      return kInvalidCharacter + "  \" " + quoted + " \"";
    }
    if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth < 0) {
      return kMoreClosing;
    }
    ++kept;
  }
  if (kept == 0) {
    return kNoFormula;
  }
  if (depth > 0) {
    return kMoreOpening;
  }
  return std::nullopt;
}

std::string Where(std::int32_t slot) { return "slot " + std::to_string(slot) + ": "; }

// The compiled evaluation against the evaluator's own byte walk and, for plain
// arithmetic, against the independent one.
std::string CompareWithWalks(std::int32_t slot, double x, bool ok, double y) {
  const std::string at = " at x = " + std::to_string(x);
  double walked = kUntouched;
  const bool walkedOk = F_mdl::WalkF(slot, x, walked);
  if (walkedOk != ok ||
      (ok && std::bit_cast<std::uint64_t>(walked) != std::bit_cast<std::uint64_t>(y))) {
    return Where(slot) + "CalcF and WalkF disagree" + at;
  }
  if (const F_mdl::Slot* table = F_mdl::FindSlot(slot)) {
    if (const auto reference = ReferenceWalk(*table, x)) {
      if (reference->ok != ok ||
          (ok && std::bit_cast<std::uint64_t>(reference->y) != std::bit_cast<std::uint64_t>(y))) {
        return Where(slot) + "CalcF and the plain arithmetic walk disagree" + at;
      }
    }
  }
  return "";
}

std::string Record(std::int32_t slot, Outcome& out) {
  out.err = F_mdl::GetFErr(slot);
  out.message = F_mdl::GetFErrText(slot);
  out.code = F_mdl::GetFCode(slot);
  out.constants.clear();
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(F_mdl::kConstSize); ++k) {
    out.constants.push_back(F_mdl::GetFConst(slot, k));
  }
  for (std::size_t i = 0; i < kProbes.size(); ++i) {
    double y = kUntouched;
    const bool ok = F_mdl::CalcF(slot, kProbes[i], y);
    if (ok && !std::isfinite(y)) {
      return Where(slot) +
             "CalcF succeeded with a non-finite value at x = " + std::to_string(kProbes[i]);
    }
    if (!ok && std::bit_cast<std::uint64_t>(y) != std::bit_cast<std::uint64_t>(kUntouched)) {
      return Where(slot) + "failed CalcF changed y at x = " + std::to_string(kProbes[i]);
    }
    out.evaluations[i] = Evaluation{ok, std::bit_cast<std::uint64_t>(y)};
    if (std::string problem = CompareWithWalks(slot, kProbes[i], ok, y); !problem.empty()) {
      return problem;
    }
  }
  if (std::string problem = CheckBlockAgainstCalcF(slot, kProbes); !problem.empty()) {
    return problem;
  }
  return CheckEnclosureAgainstCalcF(slot);
}

// Successful code: only the codes the translator emits, brackets paired,
// one finite non-negative constant per number.
std::string CheckCode(std::int32_t slot, const Outcome& out) {
  if (out.code.empty() || out.code.size() > F_mdl::kCodeSize) {
    return Where(slot) + "successful translation with " + std::to_string(out.code.size()) +
           " codes";
  }
  int depth = 0;
  std::size_t numbers = 0;
  for (const std::uint8_t v : out.code) {
    // The translator writes constants and x only with an operator.
    const F_mdl::CodeClass what = F_mdl::ClassOf(v);
    if (what == F_mdl::CodeClass::kConstant && F_mdl::IsOperator(v)) {
      ++numbers;
    } else if (what == F_mdl::CodeClass::kOpen) {
      ++depth;
    } else if (what == F_mdl::CodeClass::kClose) {
      if (--depth < 0) {
        return Where(slot) + "closing bracket without an opening one";
      }
    } else if (what != F_mdl::CodeClass::kX || !F_mdl::IsOperator(F_mdl::OperationOf(v))) {
      return Where(slot) + "code " + std::to_string(v) + " in a successful translation";
    }
  }
  if (depth != 0) {
    return Where(slot) + "unclosed bracket in a successful translation";
  }
  if (numbers > F_mdl::kConstSize) {
    return Where(slot) + "more numbers than constants";
  }
  for (std::size_t k = 0; k < numbers; ++k) {
    if (!std::isfinite(out.constants[k]) || out.constants[k] < 0) {
      return Where(slot) + "constant " + std::to_string(k) + " is " +
             std::to_string(out.constants[k]);
    }
  }
  return "";
}

std::string CheckTranslation(std::int32_t slot, std::string_view text, const Outcome& out) {
  if (out.err) {
    if (out.message.empty() || !IsUtf8(out.message)) {
      return Where(slot) + "failed translation without a readable message";
    }
  } else {
    for (const char c : text) {
      if (!InAlphabet(static_cast<unsigned char>(c))) {
        return Where(slot) + "translated although the text holds a character outside the alphabet";
      }
    }
    if (std::string problem = CheckCode(slot, out); !problem.empty()) {
      return problem;
    }
  }
  if (!IsAscii(text)) {
    return "";
  }
  const std::optional<std::string> expected = FirstStageMessage(text);
  if (expected) {
    if (!out.err || out.message != *expected) {
      return Where(slot) + "expected the message \"" + *expected + "\", got " +
             (out.err ? "\"" + out.message + "\"" : "a translation");
    }
  } else if (out.err &&
             (out.message == kNoFormula || out.message == kMoreClosing ||
              out.message == kMoreOpening || out.message.starts_with(kInvalidCharacter))) {
    return Where(slot) + "a text with balanced brackets and valid characters failed with \"" +
           out.message + "\"";
  }
  return "";
}

// Same outcome: the message when both failed, everything when both succeeded.
bool SameOutcome(const Outcome& x, const Outcome& y) {
  if (x.err != y.err) {
    return false;
  }
  if (x.err) {
    return x.message == y.message;
  }
  return x.code == y.code && x.constants == y.constants && x.evaluations == y.evaluations;
}

// The text as another user might type it: capitals and decimal commas.
std::string Variant(std::string_view text) {
  std::string variant(text);
  for (char& c : variant) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c == '.') {
      c = ',';
    }
  }
  return variant;
}

// SetF, held to the reference translator on the same text and slot.
std::string Translate(std::int32_t slot, std::string_view text) {
  const std::string problem = F_mdl::reference::TranslateAgainstReference(slot, text);
  if (problem.empty()) return "";
  return Where(slot) + "the translator and its reference differ: " + problem;
}

std::string CheckOutsideTable(std::string_view text) {
  for (const std::int32_t slot : {-1, kBeyondTable, F_mdl::kMaxSlot + 1}) {
    F_mdl::SetF(slot, text);
    double y = kUntouched;
    float b = 1;
    double x = kUntouched;
    if (!F_mdl::GetFErr(slot) || !F_mdl::GetFCode(slot).empty() || F_mdl::GetFConst(slot, 0) != 0 ||
        F_mdl::CalcF(slot, 0, y) || Functions_Mdl::FindExtremum(slot, true, 0, b, 0.1, x) ||
        Functions_Mdl::FindIntersection(slot, 0, -1, b, x)) {
      return Where(slot) + "a slot outside the table answered as if it existed";
    }
    if (std::string problem = CheckBlockAgainstCalcF(slot, kProbes); !problem.empty()) {
      return problem;
    }
  }
  return "";
}

// Brackets around a whole formula that translates change nothing: when the
// bracketed text translates as well (it may not, near the length limits), it
// has the same values (a zero may lose its sign, since a level starts at +0).
std::string CheckBracketed(std::string_view text, const Outcome& plain) {
  if (plain.err || text.size() + 2 > F_mdl::kMaxTextLength) {
    return "";
  }
  if (std::string problem = Translate(kFirstSlot, "(" + std::string(text) + ")");
      !problem.empty()) {
    return problem;
  }
  if (F_mdl::GetFErr(kFirstSlot)) {
    return "";
  }
  Outcome bracketed;
  if (std::string problem = Record(kFirstSlot, bracketed); !problem.empty()) {
    return problem;
  }
  for (std::size_t i = 0; i < kProbes.size(); ++i) {
    const Evaluation& p = plain.evaluations[i];
    const Evaluation& b = bracketed.evaluations[i];
    if (p.ok != b.ok || (p.ok && std::bit_cast<double>(p.bits) != std::bit_cast<double>(b.bits))) {
      return "brackets around the formula changed its value at x = " + std::to_string(kProbes[i]);
    }
  }
  return "";
}

}  // namespace

std::string CheckFormulaInput(std::string_view data) {
  const std::size_t split = data.find('\n');
  const std::string_view first = data.substr(0, split);
  const bool hasOther = split != std::string_view::npos;
  const std::string_view second = hasOther ? data.substr(split + 1) : std::string_view{};

  F_mdl::InitF(kSecondSlot);
  if (std::string problem = Translate(kFirstSlot, first); !problem.empty()) {
    return problem;
  }
  if (hasOther) {
    if (std::string problem = Translate(kSecondSlot, second); !problem.empty()) {
      return problem;
    }
  }

  Outcome firstOutcome;
  Outcome secondOutcome;
  if (std::string problem = Record(kFirstSlot, firstOutcome); !problem.empty()) {
    return problem;
  }
  if (std::string problem = Record(kSecondSlot, secondOutcome); !problem.empty()) {
    return problem;
  }
  if (std::string problem = CheckTranslation(kFirstSlot, first, firstOutcome); !problem.empty()) {
    return problem;
  }
  if (hasOther) {
    if (std::string problem = CheckTranslation(kSecondSlot, second, secondOutcome);
        !problem.empty()) {
      return problem;
    }
  }

  if (std::string problem = CheckSearches(kFirstSlot, hasOther ? kSecondSlot + 1 : 0);
      !problem.empty()) {
    return problem;
  }
  float b = 1;
  double x = kUntouched;
  if (Functions_Mdl::FindIntersection(kFirstSlot, kFirstSlot + 1, -1, b, x)) {
    return "a formula crossed itself";
  }

  if (std::string problem = CheckOutsideTable(first); !problem.empty()) {
    return problem;
  }

  // Nothing carries over from one translation to the next, and translating a
  // slot leaves the other alone.
  if (std::string problem = Translate(kFirstSlot, Variant(first)); !problem.empty()) {
    return problem;
  }
  Outcome variantOutcome;
  if (std::string problem = Record(kFirstSlot, variantOutcome); !problem.empty()) {
    return problem;
  }
  if (!SameOutcome(firstOutcome, variantOutcome)) {
    return "capitals and decimal commas changed the translation or its values";
  }
  Outcome secondAgain;
  if (std::string problem = Record(kSecondSlot, secondAgain); !problem.empty()) {
    return problem;
  }
  if (!SameOutcome(secondOutcome, secondAgain) ||
      secondOutcome.evaluations != secondAgain.evaluations) {
    return "translating slot 0 changed slot 1";
  }
  return CheckBracketed(first, firstOutcome);
}

}  // namespace FuzzChecks
