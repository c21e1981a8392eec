// Comparison and printing of colours for test assertions.
#pragma once

#include <ostream>

#include "core/colour_codes.h"

namespace kolorvik {

inline bool operator==(const ColourState& a, const ColourState& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline void PrintTo(const ColourState& c, std::ostream* os) {
  *os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

}  // namespace kolorvik
