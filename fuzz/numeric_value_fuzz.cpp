// NumericValue against its plain form, and the parts of its rule that must
// hold for any text: blanks in front change nothing, a sign negates, and a
// character that is no digit of any base ends the reading.
#include "fuzz/fuzz_check.h"
#include "fuzz/plain_parsers.h"

using kolorvik::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(kolorvik::fuzz::AsText(data, size));
  const int64_t value = kolorvik::NumericValue(text);
  Check(value == kolorvik::plain::NumericValue(text), "fast and plain NumericValue agree");
  Check(kolorvik::NumericValue(" \t " + text) == value, "leading spaces and tabs are skipped");
  Check(kolorvik::NumericValue(text + "z") == value, "a non-digit ends the number");

  const bool startsPlain =
      text.empty() || (text[0] != ' ' && text[0] != '\t' && text[0] != '-' && text[0] != '+');
  if (startsPlain) {
    const uint64_t negated = 0u - static_cast<uint64_t>(value);
    Check(kolorvik::NumericValue("-" + text) == static_cast<int64_t>(negated), "a minus negates, wrapping");
    Check(kolorvik::NumericValue("+" + text) == value, "a plus changes nothing");
    Check(kolorvik::NumericValue("--" + text) == 0, "only one sign is read");
  }
  return 0;
}
