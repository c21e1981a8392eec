// The formatters written the slow, plain way: each step as the rules state
// it, in 64-bit arithmetic and with text built digit by digit, sharing no
// code with core/. The whole-program fuzz target expects the fields to show
// exactly these texts.
#pragma once

#include <cstdint>
#include <string>

#include "core/colour_codes.h"

namespace kolorvik::plain {

std::string DecimalText(int32_t v);
std::string HexDigits(int32_t v);
std::string FitToWidth(const std::string& text, size_t n, char fill);
int32_t Code888(const ColourState& c);
int32_t Code565(const ColourState& c);
std::string FormatRgbText(const ColourState& c);
std::string FormatHex888(const ColourState& c);
std::string FormatHex565(const ColourState& c);
std::string FormatChannelReadout(int32_t value, int32_t divisor);

}  // namespace kolorvik::plain
