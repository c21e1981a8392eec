// Reading the three code fields back into a colour, and the round trips.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "core/colour_codes.h"
#include "tests/colour_printing.h"

namespace kolorvik {
namespace {

// Tables of text and expected results pin down how the readers treat signs, radix prefixes,
// separators and stray characters. NumericValue comes first, then ParseRgbText for three-part
// text, then ParseCodeNumber, whose number goes through both UnpackHex888 and ExpandHex565. The
// round trips start from a colour or a code instead, format it, read it back and compare. The
// tables use EXPECT, so one run reports each bad row, while the long loops use ASSERT and stop at
// the first mismatch.
struct NumericCase {
  const char* text;
  int64_t value;
};

// Leading blanks are skipped, then come an optional sign and an optional $ for hexadecimal or %
// for binary. The digits must follow at once: "- 5" gives 0, "-$10" gives -16. A digit foreign to
// the radix ends the number, so "%102" reads binary 10, which is 2.
TEST(NumericValue, ReadsSignPrefixAndDigitsUpToTheFirstOtherCharacter) {
  const NumericCase cases[] = {
      {"", 0},
      {"127", 127},
      {"  \t 42x", 42},
      {"-5", -5},
      {"+7", 7},
      {"- 5", 0},
      {"$ 1F", 0},
      {"$1f", 31},
      {"$FFg", 255},
      {"%101", 5},
      {"%102", 2},
      {"12.9", 12},
      {"--5", 0},
      {"+-5", 0},
      {"&HFF", 0},
      {"0x1F", 0},
      {"-$10", -16},
      {"$", 0},
      {"%", 0},
      {"abc", 0},
      // 64-bit wrap-around, no saturation.
      {"18446744073709551616", 0},
      {"18446744073709551615", -1},
      {"9223372036854775808", INT64_MIN},
      {"-9223372036854775808", INT64_MIN},
      {"$FFFFFFFFFFFFFFFFF", -1},
  };
  for (const NumericCase& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

struct RgbCase {
  const char* text;
  ColourState c;
};

// Commas count as spaces, runs of spaces as one, and the first three fields become red, green and
// blue. Brackets vanish without separating, so "(1)(2)(3)" is the single field 123. "Red =
// RGB(255, 0, 0)" yields 0 for "Red", 0 for "=" and 255 as blue. A channel keeps the low 32 bits,
// so 4294967296 becomes 0.
TEST(ParseRgbText, WorkedExamples) {
  const RgbCase cases[] = {
      {"RGB( 127, 127, 127)", {127, 127, 127}},
      {" RGB(176, 191, 26)", {176, 191, 26}},
      {"rgb(1,2,3)", {1, 2, 3}},
      {"1,2,3", {1, 2, 3}},
      {"RGB(1 2 3)", {1, 2, 3}},
      {"RGB( 10, 20, 30) red", {10, 20, 30}},
      {"RGB( 1 ,2,3 ,4)", {1, 2, 3}},
      {"RGB(1, 2)", {1, 2, 0}},
      {"RGB(1,,3)", {1, 3, 0}},
      {"", {0, 0, 0}},
      {"RGB(300, -5, 12abc)", {300, -5, 12}},
      {"RGB($FF, %101, 7)", {255, 5, 7}},
      {"RGB(&HFF, 0, 0)", {0, 0, 0}},
      {"RGB(0xFF, 1, 2)", {0, 1, 2}},
      {"RGB(- 5, +7, 12.9)", {0, 5, 7}},
      {"Red = RGB(255, 0, 0)", {0, 0, 255}},
      {"(1)(2)(3)", {123, 0, 0}},
      {"RGB(4294967296, 0, 0)", {0, 0, 0}},
      {"RGB(2147483648, 0, 0)", {INT32_MIN, 0, 0}},
      {"RGB( -1, 0, 0)", {-1, 0, 0}},
      // Tabs are no separators, but a field's leading tabs are skipped.
      {"\t5 \t6\t7", {5, 6, 0}},
      {"rGbRgB(1,2,3)", {1, 2, 3}},
      {"RRGBGB(9,8,7)", {0, 8, 7}},  // one pass: the "R" and "GB" left over form "RGB9"
      {"     ", {0, 0, 0}},
  };
  for (const RgbCase& c : cases) EXPECT_EQ(ParseRgbText(c.text), c.c) << '"' << c.text << '"';
}

struct CodeCase {
  const char* text;
  int32_t number;
  ColourState as888;
  ColourState as565;
};

// Without a marker, hexadecimal letters decide the radix: "7F7F7F" is hexadecimal, but "808080" is
// decimal, which is 0x0C5490 and so unpacks to 12, 84, 144. After a marker the digits are
// hexadecimal even behind a "%": "&H%1111" is 0x1111, or 4369.
TEST(ParseCodeNumber, WorkedExamplesThroughBothUnpackers) {
  const CodeCase cases[] = {
      {"&H7F7F7F", 8355711, {127, 127, 127}, {120, 236, 248}},
      {"7F7F7F", 8355711, {127, 127, 127}, {120, 236, 248}},
      {"#7f7f7f", 8355711, {127, 127, 127}, {120, 236, 248}},
      {"0X7f7f7f", 8355711, {127, 127, 127}, {120, 236, 248}},
      {"$7F7F7F", 8355711, {127, 127, 127}, {120, 236, 248}},
      {"&h7f7f7f", 8355711, {127, 127, 127}, {120, 236, 248}},
      {"0x1F", 31, {0, 0, 31}, {0, 0, 248}},
      {"&H7BEF", 31727, {0, 123, 239}, {120, 124, 120}},
      {"&HFF8000", 16744448, {255, 128, 0}, {128, 0, 0}},
      {"808080", 808080, {12, 84, 144}, {80, 144, 128}},
      {"16711680", 16711680, {255, 0, 0}, {0, 0, 0}},
      {"65535", 65535, {0, 255, 255}, {248, 252, 248}},
      {"%1111", 15, {0, 0, 15}, {0, 0, 120}},
      {"&H%1111", 4369, {0, 17, 17}, {16, 32, 136}},
      {"-1", -1, {255, 255, 255}, {248, 252, 248}},
      {"&H-1", 0, {0, 0, 0}, {0, 0, 0}},
      {"-FF", 0, {0, 0, 0}, {0, 0, 0}},
      {"7F 7F 7F", 127, {0, 0, 127}, {0, 12, 248}},
      {"&HFFFFFFFFF", -1, {255, 255, 255}, {248, 252, 248}},
      {"", 0, {0, 0, 0}, {0, 0, 0}},
      {"&H", 0, {0, 0, 0}, {0, 0, 0}},
      {"xyz", 0, {0, 0, 0}, {0, 0, 0}},
      {"&H0000", 0, {0, 0, 0}, {0, 0, 0}},
      {"  ff  ", 255, {0, 0, 255}, {0, 28, 248}},
      {"ff", 255, {0, 0, 255}, {0, 28, 248}},
      {"x12", 0, {0, 0, 0}, {0, 0, 0}},  // "x" alone is no marker
      {"&12", 0, {0, 0, 0}, {0, 0, 0}},  // nor "&"
  };
  for (const CodeCase& c : cases) {
    // Parsed once, so a failure shows whether the number or one of the unpackers is at fault.
    const int32_t n = ParseCodeNumber(c.text);
    EXPECT_EQ(n, c.number) << '"' << c.text << '"';
    EXPECT_EQ(UnpackHex888(n), c.as888) << '"' << c.text << '"';
    EXPECT_EQ(ExpandHex565(n), c.as565) << '"' << c.text << '"';
  }
}

TEST(Unpackers, IgnoreHighBitsAndLeaveLowBitsZero) {
  // The top byte 0xAB is dropped; the other three are red, green and blue from high to low.
  EXPECT_EQ(UnpackHex888(static_cast<int32_t>(0xAB123456u)), (ColourState{0x12, 0x34, 0x56}));
  EXPECT_EQ(ExpandHex565(static_cast<int32_t>(0xFFFF0000u)), (ColourState{0, 0, 0}));
  // Five bits times 8 reach 31 * 8 = 248 and six bits times 4 reach 63 * 4 = 252, so no 16-bit
  // code expands to full white.
  EXPECT_EQ(ExpandHex565(0xFFFF), (ColourState{248, 252, 248}));
}

TEST(TextOperations, ScanLeftToRightWithoutOverlap) {
  EXPECT_EQ(RemoveIgnoringCase("aAaA", "aa"), "");
  EXPECT_EQ(RemoveIgnoringCase("xRgBy", "rgb"), "xy");
  EXPECT_EQ(RemoveIgnoringCase("&h&H", "&H"), "");
  EXPECT_EQ(ReplaceAll("a,,b", {.pattern = ",", .with = " "}), "a  b");
  EXPECT_EQ(ReplaceAll("aaa", {.pattern = "aa", .with = "a"}), "aa");  // the replacement is not scanned again
  EXPECT_EQ(TrimSpaces("  a b \t "), "a b \t");
  EXPECT_TRUE(ContainsIgnoringCase("10X", "0x"));
  EXPECT_FALSE(ContainsIgnoringCase("x0", "0x"));
  // Fields count from 1, and one past the last is empty rather than an error.
  EXPECT_EQ(FieldAt("a b c", 2, ' '), "b");
  EXPECT_EQ(FieldAt("a b", 3, ' '), "");
  EXPECT_EQ(FieldAt("a=b=c", 2, '='), "b");
  EXPECT_EQ(FieldAt("abc", 2, '='), "");
}

// Every text the program writes reads back to the colour it came from.
TEST(RoundTrip, RgbTextReadsBackToAnyChannelValues) {
  // The fixed seed lets a failing run be repeated.
  std::mt19937 rng(20261220);
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
  const int32_t edges[] = {INT32_MIN, INT32_MIN + 1, -256, -1, 0, 1, 255, 256, INT32_MAX};
  for (int32_t r : edges) {
    for (int32_t g : edges) {
      // Negated with wrap-around: -INT32_MIN is itself, not undefined.
      const ColourState c{r, g, static_cast<int32_t>(0u - static_cast<uint32_t>(r))};
      ASSERT_EQ(ParseRgbText(FormatRgbText(c)), c);
    }
  }
  for (int i = 0; i < 20000; ++i) {
    const ColourState c{any(rng), any(rng), any(rng)};
    ASSERT_EQ(ParseRgbText(FormatRgbText(c)), c);
  }
}

TEST(RoundTrip, Hex888ReadsBackForEveryInRangeChannel) {
  for (int32_t v = 0; v < 256; ++v) {
    // Single channels expose a swapped or shifted byte; the mixed colour has all three vary
    // together. XOR with 0x5A keeps a byte within 0 to 255, so v = 0 gives 0, 255, 90.
    for (const ColourState c : {ColourState{v, 0, 0}, ColourState{0, v, 0}, ColourState{0, 0, v},
                                ColourState{v, 255 - v, v ^ 0x5A}}) {
      ASSERT_EQ(UnpackHex888(ParseCodeNumber(FormatHex888(c))), c);
    }
  }
  EXPECT_EQ(UnpackHex888(ParseCodeNumber("&HFFFFFF")), (ColourState{255, 255, 255}));
}

TEST(RoundTrip, Every565CodeSurvivesExpandThenReformat) {
  for (int32_t code = 0; code <= 0xFFFF; ++code) {
    // Starts from the code because expansion loses nothing of it: 0x7BEF becomes 120, 124, 120,
    // and dividing by 8, 4, 8 gives back 15, 31, 15. The text must also mark itself as
    // hexadecimal, since a bare "1234" would read as decimal 1234, not 4660.
    const std::string text = FormatHex565(ExpandHex565(code));
    ASSERT_EQ(ParseCodeNumber(text), code) << text;
  }
  // The start colour's low bits are lost on the way.
  EXPECT_EQ(ExpandHex565(ParseCodeNumber("&H7BEF")), (ColourState{120, 124, 120}));
}

}  // namespace
}  // namespace kolorvik
