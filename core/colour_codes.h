// The current colour, its three code notations and the channel readouts, and
// the parsing of typed codes back into a colour. Pure functions that never fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kolorvik {

struct ColourState {
  int32_t red;
  int32_t green;
  int32_t blue;
};

// Which code field started a refresh and is therefore left as typed.
enum class UpdateOrigin { None = 0, RgbText = 1, Hex888 = 2, Hex565 = 3 };

// Building blocks of the formatters.
std::string DecimalText(int32_t v);
std::string HexDigits(int32_t v);  // upper case; negatives as 16 digits
std::string FitToWidth(std::string_view text, size_t n, char fill);

// red*65536 + green*256 + blue and (red/8)*2048 + (green/4)*32 + blue/8,
// wrapping in 32 bits, divisions truncating toward zero.
int32_t Code888(const ColourState& c);
int32_t Code565(const ColourState& c);

std::string FormatRgbText(const ColourState& c);
std::string FormatHex888(const ColourState& c);
std::string FormatHex565(const ColourState& c);
std::string FormatChannelReadout(int32_t value, int32_t divisor);

// The one text-to-number rule: spaces and tabs, one sign, then decimal digits,
// hex after "$" or binary after "%"; 64 bits, wrapping.
int64_t NumericValue(std::string_view text);
ColourState ParseRgbText(std::string_view text);
int32_t ParseCodeNumber(std::string_view text);
ColourState UnpackHex888(int32_t n);
ColourState ExpandHex565(int32_t n);

// Text operations under the parsers (ASCII case folding only).
std::string RemoveIgnoringCase(std::string_view text, std::string_view pattern);
// Every pattern in the text, left to right, by its replacement; the
// replacement is not scanned again. Named members, so the two cannot swap.
struct Substitution {
  std::string_view pattern;
  std::string_view with;
};
std::string ReplaceAll(std::string_view text, Substitution substitution);
std::string_view TrimSpaces(std::string_view text);
bool ContainsIgnoringCase(std::string_view text, std::string_view pattern);
std::string_view FieldAt(std::string_view text, int32_t n, char separator);  // n from 1

}  // namespace kolorvik
