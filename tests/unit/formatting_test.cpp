// Formatting of the colour in its three notations and the channel readouts.
#include <gtest/gtest.h>

#include <climits>

#include "core/colour_codes.h"

namespace kolorvik {
namespace {

// One colour and the six texts it must give. The channels are plain 32-bit values and may lie far
// outside 0 to 255, since the formatting is pinned down for those too.
struct FormatCase {
  ColourState c;
  const char* rgb;
  const char* hex888;
  const char* hex565;
  const char* readoutRed;
  const char* readoutGreen;
  const char* readoutBlue;
};

class Formatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, WritesEveryNotation) {
  const FormatCase& f = GetParam();
  EXPECT_EQ(FormatRgbText(f.c), f.rgb);
  EXPECT_EQ(FormatHex888(f.c), f.hex888);
  EXPECT_EQ(FormatHex565(f.c), f.hex565);
  // The divisors are those of the 5-6-5 notation: red and blue drop three bits (127 / 8 = 15),
  // green drops two (127 / 4 = 31).
  EXPECT_EQ(FormatChannelReadout(f.c.red, 8), f.readoutRed);
  EXPECT_EQ(FormatChannelReadout(f.c.green, 4), f.readoutGreen);
  EXPECT_EQ(FormatChannelReadout(f.c.blue, 8), f.readoutBlue);
}

// The codes are sums of weighted channels, not joined digit pairs. For 176, 191, 26 the short code
// is 22 * 2048 + 47 * 32 + 3 = 46563, or B5E3. Out of range, channels borrow from or carry into
// their neighbours: 300, -5, 0 sums to 12BFB00, whose first six digits are 12BFB0. In the row of
// extremes, both red products wrap to 0; green's 2147483647 * 256 wraps to -256, and adding the
// blue minimum wraps to 7FFFFF00, cut to 7FFFFF.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamplesAndOutOfRange, Formatting,
    ::testing::Values(
        FormatCase{
            {127, 127, 127}, "RGB( 127, 127, 127)", "&H7F7F7F", "&H7BEF", "127 / 15", "127 / 31", "127 / 15"},
        FormatCase{{0, 0, 0}, "RGB( 0, 0, 0)", "&H000000", "&H0000", "0 / 0", "0 / 0", "0 / 0"},
        FormatCase{
            {255, 255, 255}, "RGB( 255, 255, 255)", "&HFFFFFF", "&HFFFF", "255 / 31", "255 / 63", "255 / 31"},
        FormatCase{
            {176, 191, 26}, "RGB( 176, 191, 26)", "&HB0BF1A", "&HB5E3", "176 / 22", "191 / 47", "26 / 3"},
        FormatCase{{255, 128, 0}, "RGB( 255, 128, 0)", "&HFF8000", "&HFC00", "255 / 31", "128 / 32", "0 / 0"},
        FormatCase{{0, 0, 1}, "RGB( 0, 0, 1)", "&H000001", "&H0000", "0 / 0", "0 / 0", "1 / 0"},
        // Too many digits: the right-hand end is cut off.
        FormatCase{{256, 0, 0}, "RGB( 256, 0, 0)", "&H100000", "&H1000", "256 / 32", "0 / 0", "0 / 0"},
        FormatCase{{1000, 0, 0}, "RGB( 1000, 0, 0)", "&H3E8000", "&H3E80", "1000 / 125", "0 / 0", "0 / 0"},
        // Negative codes have sixteen hex digits, so the field shows F's.
        FormatCase{{-1, 0, 0}, "RGB( -1, 0, 0)", "&HFFFFFF", "&H0000", "-1 / 0", "0 / 0", "0 / 0"},
        FormatCase{{-8, 0, 0}, "RGB( -8, 0, 0)", "&HFFFFFF", "&HFFFF", "-8 / -1", "0 / 0", "0 / 0"},
        FormatCase{{0, 0, -1}, "RGB( 0, 0, -1)", "&HFFFFFF", "&H0000", "0 / 0", "0 / 0", "-1 / 0"},
        FormatCase{{300, -5, 0}, "RGB( 300, -5, 0)", "&H12BFB0", "&H127E", "300 / 37", "-5 / -1", "0 / 0"},
        // The 32-bit products wrap without overflow trouble at the extremes.
        FormatCase{{INT32_MIN, INT32_MAX, INT32_MIN},
                   "RGB( -2147483648, 2147483647, -2147483648)",
                   "&H7FFFFF",
                   "&HFFFF",
                   "-2147483648 / -268435456",
                   "2147483647 / 536870911",
                   "-2147483648 / -268435456"},
        FormatCase{{INT32_MAX, 0, 0},
                   "RGB( 2147483647, 0, 0)",
                   "&HFFFFFF",
                   "&HFFFF",
                   "2147483647 / 268435455",
                   "0 / 0",
                   "0 / 0"}));

// The most negative value has no positive 32-bit counterpart, so a conversion that first negates
// in 32 bits would overflow on it.
TEST(FormattingParts, DecimalTextHasNoPaddingAndHandlesTheMostNegative) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(-2147483648), "-2147483648");
  EXPECT_EQ(DecimalText(2147483647), "2147483647");
  EXPECT_EQ(DecimalText(-7), "-7");
}

// Negatives are sign-extended to 64 bits before conversion, while INT32_MAX keeps its eight
// digits. This is why a negative code fills the field with F's once FitToWidth has kept the
// leftmost digits.
TEST(FormattingParts, HexDigitsWidensNegativesToSixteenDigits) {
  EXPECT_EQ(HexDigits(0), "0");
  EXPECT_EQ(HexDigits(255), "FF");
  EXPECT_EQ(HexDigits(INT32_MAX), "7FFFFFFF");
  EXPECT_EQ(HexDigits(-1), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(HexDigits(-65536), "FFFFFFFFFFFF0000");
}

// Cutting on the right keeps the leading digits: seven-digit "1000000" loses its last zero, not
// its 1. A text of exactly the width passes unchanged, and an empty one becomes all padding.
TEST(FormattingParts, FitToWidthPadsLeftAndCutsRight) {
  EXPECT_EQ(FitToWidth("1F", 4, '0'), "001F");
  EXPECT_EQ(FitToWidth("1000000", 6, '0'), "100000");
  EXPECT_EQ(FitToWidth("ABCDEF", 6, '0'), "ABCDEF");
  EXPECT_EQ(FitToWidth("", 2, '0'), "00");
}

// Tells division from an arithmetic shift, which rounds down: -12 / 8 is -1 where a shift by three
// gives -2, and -1 / 8 is 0 where the shift gives -1.
TEST(FormattingParts, ReadoutDividesTowardZero) {
  EXPECT_EQ(FormatChannelReadout(-12, 8), "-12 / -1");
  EXPECT_EQ(FormatChannelReadout(-12, 4), "-12 / -3");
  EXPECT_EQ(FormatChannelReadout(-1, 8), "-1 / 0");
}

}  // namespace
}  // namespace kolorvik
