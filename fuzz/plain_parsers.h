// The parsers written the slow, plain way: each step as the rules state it,
// with text operations of their own (the space step really repeats until no
// two spaces remain). The fast forms in core/ must give identical results;
// the fuzz targets and the long-input tests hold them to that.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/colour_codes.h"

namespace kolorvik::plain {

int64_t NumericValue(std::string_view text);
ColourState ParseRgbText(std::string_view text);
int32_t ParseCodeNumber(std::string_view text);

}  // namespace kolorvik::plain
