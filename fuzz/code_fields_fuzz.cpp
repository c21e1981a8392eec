// The whole program on the fake platform: the text is put into each of the
// three code fields in turn, first replacing the field's text, then pasted
// after what the program had written there; a field keeps the first line of
// a paste, up to its limit. After every change each field,
// slider, readout and the swatch must show the colour the text parses to,
// and every text must be what the plain parsers and formatters make of it,
// so that a fault in core/ shows even where the program agrees with itself.
#include <algorithm>
#include <string>

#include "app/program.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/plain_formatters.h"
#include "fuzz/plain_parsers.h"
#include "sampler/screen_fake.h"
#include "ui/main_window.h"
#include "ui/refresh.h"
#include "ui/toolkit_backend.h"
#include "ui/toolkit_fake.h"

namespace kolorvik {
namespace {

using fuzz::Check;

// What the rules make of a field's text, by the plain parsers.
ColourState Expected(int32_t field, const std::string& text) {
  if (field == kRgbField) return plain::ParseRgbText(text);
  const int32_t n = plain::ParseCodeNumber(text);
  return field == kHex888Field ? UnpackHex888(n) : ExpandHex565(n);
}

void CheckCodeField(int32_t field, int32_t typedField, const std::string& typed,
                    const std::string& formatted) {
  Check(fake::Text(field) == (field == typedField ? typed : formatted),
        "the typed field keeps its text, the others show the code");
}

// A channel's slider and readout, and what its readout divides by for the
// 16-bit code's value.
struct Channel {
  int32_t slider;
  int32_t readout;
  int32_t divisor;
};
constexpr Channel kRed{kRedSlider, kRedReadout, 8};
constexpr Channel kGreen{kGreenSlider, kGreenReadout, 4};
constexpr Channel kBlue{kBlueSlider, kBlueReadout, 8};

void CheckChannel(const Channel& channel, int32_t value) {
  Check(fake::Position(channel.slider) == std::clamp(value, 0, 257),
        "the slider stands at the channel, held in 0..257");
  Check(fake::Text(channel.readout) == plain::FormatChannelReadout(value, channel.divisor),
        "the readout shows the channel");
}

void CheckInStep(int32_t field, const std::string& typed) {
  const ColourState c = Expected(field, typed);
  Check(fuzz::Same(CurrentColour, c), "the colour is the parse of the typed text");
  CheckCodeField(kRgbField, field, typed, plain::FormatRgbText(c));
  CheckCodeField(kHex888Field, field, typed, plain::FormatHex888(c));
  CheckCodeField(kHex565Field, field, typed, plain::FormatHex565(c));
  CheckChannel(kRed, c.red);
  CheckChannel(kGreen, c.green);
  CheckChannel(kBlue, c.blue);
  // Red in the low byte; out-of-range channels carry into the next byte.
  const uint32_t v = static_cast<uint32_t>(c.red) + static_cast<uint32_t>(c.green) * 256u +
                     static_cast<uint32_t>(c.blue) * 65536u;
  const fake::Control* swatch = fake::Find(kSwatch);
  Check(swatch != nullptr && swatch->surfaceWidth > 0 && swatch->surfaceHeight > 0,
        "the swatch has a surface");
  // Corners, edge middles and centre: the fill covers the whole surface.
  const int32_t w = swatch->surfaceWidth, h = swatch->surfaceHeight;
  for (const int32_t y : {0, h / 2, h - 1}) {
    for (const int32_t x : {0, w / 2, w - 1}) {
      Check(swatch->pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] ==
                (v & 0xFFFFFFu),
            "the whole swatch shows the colour");
    }
  }
}

}  // namespace
}  // namespace kolorvik

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kolorvik;
  std::string text(fuzz::AsText(data, size));
  text = text.substr(0, std::min(text.find_first_of("\r\n"), static_cast<size_t>(tk::kFieldLimit)));
  fake::Reset();
  fakescreen::Reset();
  int32_t checked = 0;
  std::string before[3];
  const int32_t fields[3] = {kRgbField, kHex888Field, kHex565Field};
  for (const int32_t field : fields) {
    fake::ReplaceText(field, text);
    fake::Run([field, &text, &checked] {
      CheckInStep(field, text);
      ++checked;
    });
  }
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t field = fields[k];
    fake::Run([field, &before, k] { before[k] = fake::Text(field); });
    fake::Paste(field, text);
    fake::Run([field, &before, &text, &checked, k] {
      CheckInStep(field, (before[k] + text).substr(0, static_cast<size_t>(tk::kFieldLimit)));
      ++checked;
    });
  }
  fake::ClickCloseBox();
  fuzz::Check(RunProgram() == 0, "the program ends with exit code 0");
  fuzz::Check(!fake::ScriptRanOut(), "the program ends at the close box");
  fuzz::Check(checked == 6, "every check ran inside the program");
  return 0;
}
