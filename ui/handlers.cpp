// The change handlers of the three sliders and the three code fields.
#include "ui/handlers.h"

#include "ui/main_window.h"
#include "ui/refresh.h"
#include "ui/toolkit.h"

namespace kolorvik {
namespace {

// The slider reaches 0 to 257; the channel stops at 255. Only this slider's
// channel and readout change.
void TakeSlider(int32_t slider, int32_t readout, int32_t divisor, int32_t& channel) {
  const int32_t p = tk::GetSliderPosition(slider);
  channel = p > 255 ? 255 : p;
  tk::SetControlText(readout, FormatChannelReadout(channel, divisor));
  RefreshCodeFields(UpdateOrigin::None);
}

void TakeCodeField(ColourState parsed, UpdateOrigin origin) {
  CurrentColour = parsed;  // unclamped
  RefreshCodeFields(origin);
  RefreshChannelControls();
}

}  // namespace

void OnRedSlider() { TakeSlider(kRedSlider, kRedReadout, 8, CurrentColour.red); }
void OnGreenSlider() { TakeSlider(kGreenSlider, kGreenReadout, 4, CurrentColour.green); }
void OnBlueSlider() { TakeSlider(kBlueSlider, kBlueReadout, 8, CurrentColour.blue); }

void OnRgbTextChanged() { TakeCodeField(ParseRgbText(tk::GetControlText(kRgbField)), UpdateOrigin::RgbText); }

void OnHex888Changed() {
  TakeCodeField(UnpackHex888(ParseCodeNumber(tk::GetControlText(kHex888Field))), UpdateOrigin::Hex888);
}

void OnHex565Changed() {
  TakeCodeField(ExpandHex565(ParseCodeNumber(tk::GetControlText(kHex565Field))), UpdateOrigin::Hex565);
}

}  // namespace kolorvik
