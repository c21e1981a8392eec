// Texts as long as an edit field holds: the fast parsers give exactly what the
// plain, step-by-step forms give, and what such pastes are read as.
#include <gtest/gtest.h>

#include <string>

#include "core/colour_codes.h"
#include "fuzz/plain_parsers.h"
#include "tests/colour_printing.h"
#include "tests/long_texts.h"

namespace kolorvik {
namespace {

std::string Repeat(const std::string& unit, size_t times) {
  std::string out;
  out.reserve(unit.size() * times);
  for (size_t k = 0; k < times; ++k) out += unit;
  return out;
}

// The plain parsers serve as the reference, so this shows agreement only; the test below pins the
// actual values. The length is asserted first, because LongText cuts the repeated unit to fit and
// a wrong size would mean the intended limit was not tried.
TEST(LongInputs, FastParsersAgreeWithThePlainForms) {
  for (const LongTextKind& kind : kLongTextKinds) {
    for (const size_t length : {size_t{1000}, size_t{4097}, kEditFieldLimit}) {
      const std::string text = LongText(kind, length);
      ASSERT_EQ(text.size(), length) << kind.name;
      EXPECT_EQ(NumericValue(text), plain::NumericValue(text)) << kind.name << " " << length;
      EXPECT_EQ(ParseRgbText(text), plain::ParseRgbText(text)) << kind.name << " " << length;
      EXPECT_EQ(ParseCodeNumber(text), plain::ParseCodeNumber(text)) << kind.name << " " << length;
    }
  }
}

TEST(LongInputs, PastedRunsReadLikeTheirShortForms) {
  struct Case {
    const char* what;
    std::string text;
    ColourState rgb;
    int32_t code;
  };
  const std::string spaces = Repeat(" ", 31990);
  // The repeat counts keep each text within kEditFieldLimit: 31990 spaces and the 7 characters of
  // "1, 2, 3" make 31997, and 15999 times "&H" with "FF" makes exactly 32000.
  const Case cases[] = {
      {"spaces before", spaces + "1, 2, 3", {1, 2, 3}, 1},
      {"one run between", "1" + spaces + "2 3", {1, 2, 3}, 1},
      {"many short runs", Repeat("1  ", 10666), {1, 1, 1}, 1},
      {"commas", Repeat(",", 31999) + "4", {4, 0, 0}, 0},
      {"RGB repeated", Repeat("RGB", 10664) + "(1,2,3)", {1, 2, 3}, 0},
      {"&H repeated", Repeat("&H", 15999) + "FF", {0, 0, 0}, 255},
      {"( repeated", Repeat("(", 31995) + "5,6,7", {5, 6, 7}, 0},
      {"tabs", Repeat("\t", 31999) + "8", {8, 0, 0}, 8},
      {"leading zeros", Repeat("0", 31990) + "42", {42, 0, 0}, 42},
      {"0x repeated", Repeat("0x", 15999) + "1F", {0, 0, 0}, 31},
  };
  // Each text goes through both parsers, whose answers may differ: the repeated "&H" ending in FF
  // is 0, 0, 0 as a colour but 255 as a code, and the repeated "RGB" ending in (1,2,3) is the
  // reverse, a colour with code 0.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRgbText(c.text), c.rgb) << c.what;
    EXPECT_EQ(ParseCodeNumber(c.text), c.code) << c.what;
  }
}

}  // namespace
}  // namespace kolorvik
