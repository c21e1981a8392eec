// ParseCodeNumber against its plain form, and the round trips of the two
// hexadecimal fields through their unpackers.
#include "fuzz/fuzz_check.h"
#include "fuzz/plain_parsers.h"

using kolorvik::ColourState;
using kolorvik::fuzz::Check;
using kolorvik::fuzz::Same;

// Parses the input as a code number, compares the result with the plain parser, and checks that
// upper-casing changes nothing. It then unpacks two codes both ways, checks the channel ranges,
// and formats and parses the channels again. A broken rule aborts inside Check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = kolorvik::fuzz::AsText(data, size);
  const int32_t n = kolorvik::ParseCodeNumber(text);
  Check(n == kolorvik::plain::ParseCodeNumber(text), "fast and plain ParseCodeNumber agree");
  Check(kolorvik::ParseCodeNumber(kolorvik::fuzz::UpperAscii(text)) == n, "letter case does not matter");

  // The raw leading bytes supply codes that the text itself may not parse to.
  for (const int32_t code : {n, kolorvik::fuzz::Leading32(data, size)}) {
    const ColourState c888 = kolorvik::UnpackHex888(code);
    Check(c888.red >= 0 && c888.red <= 255 && c888.green >= 0 && c888.green <= 255 && c888.blue >= 0 &&
              c888.blue <= 255,
          "24-bit channels lie in 0..255");
    Check(Same(kolorvik::UnpackHex888(kolorvik::ParseCodeNumber(kolorvik::FormatHex888(c888))), c888),
          "the 24-bit code reads back");

    const ColourState c565 = kolorvik::ExpandHex565(code);
    Check(c565.red % 8 == 0 && c565.red <= 248 && c565.green % 4 == 0 && c565.green <= 252 &&
              c565.blue % 8 == 0 && c565.blue <= 248 && c565.red >= 0 && c565.green >= 0 && c565.blue >= 0,
          "16-bit channels are whole steps of 8, 4, 8");
    // Whole steps lose nothing in Code565's divisions, so only the bits above the low 16
    // disappear.
    Check(kolorvik::ParseCodeNumber(kolorvik::FormatHex565(c565)) == (code & 0xFFFF),
          "the 16-bit code reads back to its low 16 bits");
  }
  return 0;
}
