// ParseRgbText (one pass over the spaces) against the plain form that repeats
// the replacement of two spaces by one until none remain; and the texts that
// the program writes itself read back whatever follows them.
#include "fuzz/fuzz_check.h"
#include "fuzz/plain_parsers.h"

using kolorvik::ColourState;
using kolorvik::fuzz::Check;
using kolorvik::fuzz::Same;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = kolorvik::fuzz::AsText(data, size);
  const ColourState parsed = kolorvik::ParseRgbText(text);
  Check(Same(parsed, kolorvik::plain::ParseRgbText(text)), "fast and plain ParseRgbText agree");
  Check(Same(kolorvik::ParseRgbText(kolorvik::fuzz::UpperAscii(text)), parsed),
        "letter case does not matter");

  // The call form of any colour, even with this text after it, reads back.
  const ColourState written = {kolorvik::fuzz::Leading32(data, size), parsed.green, parsed.red ^ parsed.blue};
  const std::string form = kolorvik::FormatRgbText(written);
  Check(Same(kolorvik::ParseRgbText(form), written), "the call form reads back");
  Check(Same(kolorvik::ParseRgbText(form + " " + std::string(text)), written),
        "words after the call form are ignored");
  Check(Same(kolorvik::ParseRgbText(kolorvik::FormatRgbText(parsed)), parsed), "a parsed colour reads back");
  return 0;
}
