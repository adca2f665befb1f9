// The fixed sizes: text length in characters, malformed UTF-8, the 256-byte
// working text, 201 codes and 101 constants per slot, and slot numbers outside
// the table. None of them may be overrun, whatever the input.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/F_mdl.h"
#include "formula/machine/SlotTable.h"
#include "formula/testing/TranslatorAids.h"
#include "formula/tests/TranslatorTestSupport.h"
#include "formula/translate/BracketPasses.h"
#include "formula/translate/ParseF.h"
#include "formula/translate/TranslatorState.h"
#include "formula/translate/Utf8.h"

namespace F_mdl {
namespace {

using testing_support::Describe;
using testing_support::Repeat;
using testing_support::RowName;
using testing_support::TranslateAlone;

const std::string kNoFormula = "Функция не задана";
const std::string kMoreClosing =
    "Закрытых скобок больше чем открытых; или неправильное закрытие скобки";
const std::string kTooComplex = "Функция слишком сложная";
const std::string kNoSuchSlot = "Нет функции с таким номером";
// U+0445 looks like a Latin x but takes two bytes, which lets the rows tell a count of characters
// from a count of bytes.
const std::string kCyrillicKha = "\xD1\x85";
// U+FFFD in UTF-8, which the message quotes in place of bytes that do not decode.
const std::string kReplacement = "\xEF\xBF\xBD";

// The tests compare messages byte for byte, so the two spaces before the quote and the one on each
// side of the character matter.
std::string InvalidChar(std::string_view character) {
  return "Недопустимый символ при написании функции:  \" " + std::string(character) + " \"";
}

// --- Text length, counted in characters -----------------------------------

struct TextCase {
  std::string name;
  std::string text;
  bool accepted;
  std::string message;  // when refused
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be shown as
// raw bytes.
void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }

class TextLimitTest : public ::testing::TestWithParam<TextCase> {};

// The message is compared only for refused rows, so accepted ones leave it empty.
TEST_P(TextLimitTest, AcceptsOrNamesTheFault) {
  const TextCase& row = GetParam();
  TranslateAlone(row.text);
  EXPECT_EQ(GetFErr(0), !row.accepted) << Describe(0);
  if (!row.accepted) {
    EXPECT_EQ(GetFErrText(0), row.message) << Describe(0);
  }
}

// The limit is 150 characters, spaces included: 149 spaces and an x pass, 150 spaces and an x do
// not. Length is judged before content, so 150 x and a & give the length message although & is
// invalid as well. The last row has 1 + 74 * 2 = 149 characters.
INSTANTIATE_TEST_SUITE_P(
    Length, TextLimitTest,
    ::testing::Values(
        TextCase{"OneHundredFiftyDigits", std::string(150, '1'), true, ""},
        TextCase{"OneHundredFiftyOneDigits", std::string(151, '1'), false, kNoFormula},
        TextCase{"SpacesCountTowardsLength", std::string(149, ' ') + "x", true, ""},
        TextCase{"SpacesPastTheLimit", std::string(150, ' ') + "x", false, kNoFormula},
        TextCase{"InvalidCharacterPastTheLimit", std::string(150, 'x') + "&", false, kNoFormula},
        // 150 characters but 151 bytes: the length test must not count bytes.
        TextCase{"CyrillicLastOfOneHundredFifty", std::string(149, '1') + kCyrillicKha, false,
                 InvalidChar(kCyrillicKha)},
        TextCase{"OneHundredFiftyCyrillic", Repeat(kCyrillicKha, 150), false,
                 InvalidChar(kCyrillicKha)},
        TextCase{"OneHundredFiftyOneCyrillic", Repeat(kCyrillicKha, 151), false, kNoFormula},
        TextCase{"MegabyteOfText", std::string(1 << 20, 'x'), false, kNoFormula},
        TextCase{"SeventyFiveNumbers", "1" + Repeat("+1", 74), true, ""}),
    RowName{});

// Each kind of broken sequence must end in the same replacement character. C0 AF would decode to a
// slash, ED A0 80 to U+D800 and F4 90 80 80 to U+110000 if the decoder were lenient. The row with
// a zero byte passes its length of 4, since the string would otherwise stop at that byte. A
// bracket fault that comes before a broken byte is the one reported.
INSTANTIATE_TEST_SUITE_P(
    MalformedUtf8, TextLimitTest,
    ::testing::Values(
        TextCase{"LoneContinuationByte", "x\x80", false, InvalidChar(kReplacement)},
        TextCase{"TruncatedTwoByteSequence", "x+\xD1", false, InvalidChar(kReplacement)},
        TextCase{"TruncatedThenAscii", "\xD1x", false, InvalidChar(kReplacement)},
        TextCase{"OverlongSlash", "\xC0\xAFx", false, InvalidChar(kReplacement)},
        TextCase{"EncodedSurrogate", "x\xED\xA0\x80", false, InvalidChar(kReplacement)},
        TextCase{"AboveLastCodePoint", "\xF4\x90\x80\x80", false, InvalidChar(kReplacement)},
        TextCase{"ByteFF", "\xFF", false, InvalidChar(kReplacement)},
        TextCase{"NulCharacter", std::string("x\0+1", 4), false, InvalidChar(kReplacement)},
        TextCase{"BracketBeforeBrokenByte", ")\xFF", false, kMoreClosing},
        TextCase{"BrokenBytesCountAsCharacters", std::string(151, '\xFF'), false, kNoFormula},
        TextCase{"BrokenBytesWithinLength", std::string(150, '\xFF'), false,
                 InvalidChar(kReplacement)}),
    RowName{});

TEST(Utf8Test, KeepsWellFormedNeighboursOfABrokenSequence) {
  // E2 82 is a cut-off three-byte sequence; the "x" after it is still an "x".
  const std::vector<DecodedChar> chars = DecodeUtf8("a\xE2\x82x\xD1\x85", 10);
  // Six bytes give four characters: a, one replacement for E2 82 together, x and U+0445. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_EQ(chars[0].codePoint, U'a');
  EXPECT_FALSE(chars[1].valid);
  EXPECT_EQ(chars[1].codePoint, kReplacementChar);
  EXPECT_EQ(chars[2].codePoint, U'x');
  EXPECT_EQ(chars[3].codePoint, U'\u0445');
}

// 151 is one more than the length limit, enough to tell that a text is too long without decoding
// the rest.
TEST(Utf8Test, StopsAtTheRequestedCount) {
  EXPECT_EQ(DecodeUtf8(std::string(1000, 'x'), 151).size(), 151u);
}

// --- The 256-byte working text --------------------------------------------

// "+x^x*x^x" grows by six brackets: +((x^x)*(x^x)).
const std::string kEighteenTerms = "x" + Repeat("+x^x*x^x", 18);

// The text of 149 characters passes the length test. The first x and 18 terms of 14 characters
// make 253, and "+x^x" brings that to 257 even before its own brackets.
TEST(WorkingTextLimitTest, LongChainOfPowersAndProductsIsTooComplex) {
  const std::string text = kEighteenTerms + "+x^x";
  ASSERT_EQ(text.size(), 149u);
  TranslateAlone(text);
  EXPECT_TRUE(GetFErr(0));
  EXPECT_EQ(GetFErrText(0), kTooComplex);
  EXPECT_LE(WorkingText().size(), kBufSize);
}

// 253 characters and "+12" make exactly 256, which leaves no room for a 0 after the text. An
// operator shares a code with the operand or bracket after it, so "+((x^x)*(x^x))" takes ten
// codes, not fourteen.
TEST(WorkingTextLimitTest, ExactlyFullWorkingTextStillTranslates) {
  TranslateAlone(kEighteenTerms + "+12");
  ASSERT_FALSE(GetFErr(0)) << Describe(0);
  EXPECT_EQ(WorkingText().size(), kBufSize);
  // One code for the first x, ten per term, one for the last number.
  EXPECT_EQ(GetFCode(0).size(), 1u + 18u * 10u + 1u);
  EXPECT_EQ(GetFConst(0, 0), 12.0);
}

// 253 + 4 = 257, one more than the buffer holds.
TEST(WorkingTextLimitTest, OneCharacterMoreIsTooComplex) {
  TranslateAlone(kEighteenTerms + "+123");
  EXPECT_TRUE(GetFErr(0));
  EXPECT_EQ(GetFErrText(0), kTooComplex);
}

// For tests that call the stages directly. SetF is not there to choose the slot, so FCur is set by
// hand, after InitF has made a fresh table with slot 0 alone.
class StageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitF(0);
    Translator().FCur = 0;
  }
};

using InsertCharTest = StageFixture;

// InsertChar returns true when it refuses. The text must then be as it was, with no character
// pushed out at the end.
TEST_F(InsertCharTest, RefusesWhenTheWorkingTextIsFull) {
  const std::string full(kBufSize, 'x');
  SetWorkingText(full);
  EXPECT_TRUE(InsertChar(0, '('));
  EXPECT_EQ(GetFErrText(0), kTooComplex);
  EXPECT_EQ(WorkingText(), full);
  // FBufEnd is the index of the last character, not a count: 255 for 256 characters.
  EXPECT_EQ(Translator().FBufEnd, kBufSize - 1);
}

// 255 characters fill positions 0 to 254, so inserting at 255 appends, the last insertion that
// fits.
TEST_F(InsertCharTest, FillsTheLastPosition) {
  SetWorkingText(std::string(kBufSize - 1, 'x'));
  EXPECT_FALSE(InsertChar(static_cast<std::int32_t>(kBufSize - 1), ')'));
  EXPECT_EQ(WorkingText(), std::string(kBufSize - 1, 'x') + ")");
}

// With three characters, position 3 would append; 4 would leave a gap and -1 lies before the text.
TEST_F(InsertCharTest, RefusesAPositionPastTheEnd) {
  SetWorkingText("x+1");
  EXPECT_TRUE(InsertChar(4, ')'));
  EXPECT_TRUE(InsertChar(-1, '('));
  EXPECT_EQ(WorkingText(), "x+1");
}

// --- Codes and constants, driven on working texts too long to be typed ----

struct ParseLimitCase {
  std::string name;
  // Goes straight into the buffer, past the length limit of 150 and the bracket passes.
  std::string working;
  bool accepted;
  std::size_t codes;      // codes written (the count, when refused)
  std::size_t constants;  // constants stored
};

void PrintTo(const ParseLimitCase& row, std::ostream* out) { *out << row.name; }

class ParseLimitTest : public StageFixture, public ::testing::WithParamInterface<ParseLimitCase> {};

TEST_P(ParseLimitTest, StaysInsideTheSlot) {
  const ParseLimitCase& row = GetParam();
  SetWorkingText(row.working);
  // Makes sure the whole row reached the buffer; a text cut short would not test the limit it is
  // named after.
  ASSERT_EQ(WorkingText(), row.working);
  const bool failed = ParseF();
  EXPECT_EQ(failed, !row.accepted) << Describe(0);
  const Slot& slot = Slots()[0];
  // After success FCodeLen is the index of the last code, after a refusal the number of codes
  // written: 201 codes leave 200 when accepted, and the 202nd is refused with FCodeLen at 201.
  if (row.accepted) {
    EXPECT_EQ(slot.FCodeLen + 1u, row.codes);
  } else {
    EXPECT_EQ(slot.FErrText, kTooComplex);
    EXPECT_EQ(slot.FCodeLen, row.codes);
  }
  // Counts the constants stored, in refused rows too: the "+1" after 201 codes still stores its
  // constant before its code is refused.
  EXPECT_EQ(Translator().FConstIdx, row.constants);
}

// levels must not be negative, since the cast would turn it into an enormous length.
std::string Nested(int levels, std::string_view inner) {
  return std::string(static_cast<std::size_t>(levels), '(') + std::string(inner) +
         std::string(static_cast<std::size_t>(levels), ')');
}

// Nested(100, "x") gives 100 + 1 + 100 = 201 codes, a full table. A number takes one code together
// with its sign, so 101 numbers fill the constants while the codes are only half used. The final
// "+" of the last row has no operand and adds no code: 1 + 127 = 128.
INSTANTIATE_TEST_SUITE_P(
    Tables, ParseLimitTest,
    ::testing::Values(
        ParseLimitCase{"TwoHundredOneCodes", Nested(100, "x"), true, 201, 0},
        ParseLimitCase{"TwoHundredTwoCodes", Nested(100, "x") + "+1", false, 201, 1},
        ParseLimitCase{"FullBufferOfBrackets", Nested(127, "x") + "+", false, 201, 0},
        ParseLimitCase{"OneHundredOneConstants", "1" + Repeat("+1", 100), true, 101, 101},
        ParseLimitCase{"OneHundredTwoConstants", "1" + Repeat("+1", 101), false, 101, 101},
        // 256 characters and no 0 after them: the end is read past the buffer.
        ParseLimitCase{"FullBufferWithoutEndMark", "x" + Repeat("+x", 127) + "+", true, 128, 0}),
    RowName{});

// The first constant differs from the others, so a late one written over index 0 would show. The
// last valid index is 100.
TEST_F(StageFixture, LastConstantOfAFullTableIsKept) {
  SetWorkingText("2" + Repeat("+3", 100));
  ASSERT_FALSE(ParseF()) << Describe(0);
  EXPECT_EQ(GetFConst(0, 0), 2.0);
  EXPECT_EQ(GetFConst(0, 100), 3.0);
}

// Tokens that run into the last position of a full working text (256
// characters, no 0 after them): a name is compared eight characters at a time,
// a number may take the slow reading, and neither may look past the buffer.
struct BufferEndCase {
  std::string name;
  std::string working;
  std::size_t codes;    // codes written (the count)
  std::string message;  // empty when accepted
  // 0.0 stands for no check, so a row cannot expect a constant of zero.
  double constant;      // the last constant stored, if any
};

void PrintTo(const BufferEndCase& row, std::ostream* out) { *out << row.name; }

class BufferEndTest : public StageFixture, public ::testing::WithParamInterface<BufferEndCase> {};

TEST_P(BufferEndTest, ReadsUpToTheLastPositionOnly) {
  const BufferEndCase& row = GetParam();
  // A row with a wrong repeat count would have free positions after its text and would no longer
  // test the end of the buffer.
  ASSERT_EQ(row.working.size(), kBufSize);
  SetWorkingText(row.working);
  const bool failed = ParseF();
  const Slot& slot = Slots()[0];
  EXPECT_EQ(failed, !row.message.empty()) << Describe(0);
  // The same two meanings of FCodeLen as in ParseLimitTest: last index on success, count on
  // failure.
  EXPECT_EQ(slot.FCodeLen + (failed ? 0u : 1u), row.codes);
  if (failed) {
    EXPECT_EQ(slot.FErrText, row.message);
  }
  if (row.constant != 0.0) {
    ASSERT_EQ(Translator().FConstIdx, 1);
    EXPECT_EQ(slot.FConst[0], row.constant);
  }
}

const std::string kUnknownS = "Невозможно идентифицировать символы: \" s \"";
const std::string kUnknownHarcs = "Невозможно идентифицировать символы: \" harcs \"";

// Each text is 256 characters, such as 1 + 123 * 2 + 9 in the first row. There sin starts at
// position 249, so eight characters read from it would reach 256, one past the end. A sin cut off
// before its bracket is accepted and adds no code. The sixteen digits are below 2^53, so the
// double holds them exactly and can be compared with ==.
INSTANTIATE_TEST_SUITE_P(
    Tables, BufferEndTest,
    ::testing::Values(BufferEndCase{"NameInTheLastEightPositions",
                                    "x" + Repeat("+x", 123) + "+(sin(x))", 129, "", 0.0},
                      BufferEndCase{"NameEndingAtTheLastPosition",
                                    "x" + Repeat("+x", 125) + "+(sin", 127, "", 0.0},
                      BufferEndCase{"OneLetterAtTheLastPosition", "x" + Repeat("+x", 126) + "+(s",
                                    128, kUnknownS, 0.0},
                      BufferEndCase{"NameCutByTheEnd", "x" + Repeat("+x", 124) + "+(harcs", 126,
                                    kUnknownHarcs, 0.0},
                      BufferEndCase{"SixteenDigitsUpToTheEnd",
                                    "x" + Repeat("+x", 119) + "+1234567890123456", 121, "",
                                    1234567890123456.0}),
    RowName{});

// --- Slot numbers ---------------------------------------------------------

struct SlotNumberCase {
  std::string name;
  std::int32_t slot;
};

void PrintTo(const SlotNumberCase& row, std::ostream* out) { *out << row.name; }

class OutsideTableTest : public ::testing::TestWithParam<SlotNumberCase> {};

// InitF(2) makes slots 0 to 2, so 3 is the first number outside. 256 cut to a byte would be 0,
// which is why slot 0 is filled first and its codes are checked afterwards.
TEST_P(OutsideTableTest, IsRefusedNotRead) {
  const std::int32_t slot = GetParam().slot;
  InitF(2);
  SetF(0, "2*x");
  SetF(slot, "x^2");
  EXPECT_TRUE(GetFErr(slot));
  EXPECT_EQ(GetFErrText(slot), kNoSuchSlot);
  EXPECT_TRUE(GetFCode(slot).empty());
  EXPECT_EQ(GetFConst(slot, 0), 0.0);
  EXPECT_EQ(Slots().size(), 3u);
  EXPECT_EQ(GetFCode(0), (std::vector<std::uint8_t>{1, 38}))
      << "a refused slot number touches no slot";
  EXPECT_FALSE(GetFErr(1));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, OutsideTableTest,
    ::testing::Values(SlotNumberCase{"MinusOne", -1}, SlotNumberCase{"JustPastTheDimension", 3},
                      SlotNumberCase{"LastByteValue", 255},
                      SlotNumberCase{"PastLastByteValue", 256}, SlotNumberCase{"Thousand", 1000},
                      SlotNumberCase{"Int32Min", INT32_MIN}, SlotNumberCase{"Int32Max", INT32_MAX}),
    RowName{});

// An empty slot still reports one code, 0, and not an empty list; the empty list belongs to slot
// numbers outside the table.
TEST(InitFTest, FreshSlotsAreEmptyAndValid) {
  InitF(2);
  EXPECT_FALSE(GetFErr(1));
  EXPECT_EQ(GetFErrText(1), "");
  EXPECT_EQ(GetFCode(2), std::vector<std::uint8_t>{0});
  EXPECT_EQ(GetFConst(2, 0), 0.0);
}

// One slot is left with codes and a constant, the other with an error, so the second InitF has
// both kinds of remains to clear.
TEST(InitFTest, DiscardsEarlierTranslations) {
  InitF(1);
  SetF(0, "2*sin(x)");
  SetF(1, "sinx");
  ASSERT_TRUE(GetFErr(1));
  InitF(1);
  for (std::int32_t slot = 0; slot <= 1; ++slot) {
    EXPECT_FALSE(GetFErr(slot)) << "slot " << slot;
    EXPECT_EQ(GetFErrText(slot), "") << "slot " << slot;
    EXPECT_EQ(GetFCode(slot), std::vector<std::uint8_t>{0}) << "slot " << slot;
    EXPECT_EQ(GetFConst(slot, 0), 0.0) << "slot " << slot;
  }
}

TEST(InitFTest, LargestTableHoldsSlot255) {
  InitF(255);
  EXPECT_EQ(Slots().size(), 256u);
  SetF(255, "x");
  EXPECT_FALSE(GetFErr(255));
  EXPECT_EQ(GetFCode(255), std::vector<std::uint8_t>{36});
}

// The dimension is capped at 255 instead of being refused, so slot 255 works and 256 is outside.
TEST(InitFTest, DimensionAboveLastSlotStopsAtIt) {
  InitF(1000);
  EXPECT_EQ(Slots().size(), 256u);
  EXPECT_FALSE(GetFErr(255));
  EXPECT_TRUE(GetFErr(256));
}

// A dimension of n gives n + 1 slots, so -1 gives none and even slot 0 is refused.
TEST(InitFTest, NegativeDimensionLeavesNoSlot) {
  InitF(-1);
  EXPECT_TRUE(Slots().empty());
  SetF(0, "x");
  EXPECT_TRUE(GetFErr(0));
  InitF(INT32_MIN);
  EXPECT_TRUE(Slots().empty());
}

// 75 numbers fill indices 0 to 74. The table ends at 100, so 101 is the first index outside it.
TEST(GetFConstTest, IndexOutsideTheTableReadsZero) {
  TranslateAlone("1" + Repeat("+1", 74));
  ASSERT_FALSE(GetFErr(0));
  EXPECT_EQ(GetFConst(0, 74), 1.0);
  EXPECT_EQ(GetFConst(0, -1), 0.0);
  EXPECT_EQ(GetFConst(0, 101), 0.0);
  EXPECT_EQ(GetFConst(0, INT32_MAX), 0.0);
}

}  // namespace
}  // namespace F_mdl
