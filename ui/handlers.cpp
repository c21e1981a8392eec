// The change handlers of the three sliders and the three code fields.
#include "ui/handlers.h"

#include "ui/main_window.h"
#include "ui/refresh.h"
#include "ui/toolkit.h"

namespace kolorvik {
namespace {

// The slider reaches 0 to 257; the channel stops at 255. Only this slider's
// channel and readout change.
void TakeSlider(const Channel& ch) {
  const int32_t p = tk::GetSliderPosition(ch.slider);
  CurrentColour.*ch.value = p > 255 ? 255 : p;
  tk::SetControlText(ch.readout, FormatChannelReadout(CurrentColour.*ch.value, ch.divisor));
  RefreshCodeFields(UpdateOrigin::None);
}

void TakeCodeField(ColourState parsed, UpdateOrigin origin) {
  CurrentColour = parsed;  // unclamped
  RefreshCodeFields(origin);
  RefreshChannelControls();
}

}  // namespace

void OnRedSlider() { TakeSlider(kChannels[0]); }
void OnGreenSlider() { TakeSlider(kChannels[1]); }
void OnBlueSlider() { TakeSlider(kChannels[2]); }

void OnRgbTextChanged() { TakeCodeField(ParseRgbText(tk::GetControlText(kRgbField)), UpdateOrigin::RgbText); }

void OnHex888Changed() {
  TakeCodeField(UnpackHex888(ParseCodeNumber(tk::GetControlText(kHex888Field))), UpdateOrigin::Hex888);
}

void OnHex565Changed() {
  TakeCodeField(ExpandHex565(ParseCodeNumber(tk::GetControlText(kHex565Field))), UpdateOrigin::Hex565);
}

}  // namespace kolorvik
