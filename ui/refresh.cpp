// The current colour and the routines that write it into the code fields, sliders, readouts and swatch.
#include "ui/refresh.h"

#include "sampler/sampler.h"
#include "ui/main_window.h"
#include "ui/toolkit.h"

namespace kolorvik {

ColourState CurrentColour = {127, 127, 127};

void RefreshCodeFields(UpdateOrigin origin) {
  SamplingOn = 0;  // any refresh of the code fields ends sampling
  if (origin != UpdateOrigin::RgbText) tk::SetControlText(kRgbField, FormatRgbText(CurrentColour));
  if (origin != UpdateOrigin::Hex888) tk::SetControlText(kHex888Field, FormatHex888(CurrentColour));
  if (origin != UpdateOrigin::Hex565) tk::SetControlText(kHex565Field, FormatHex565(CurrentColour));
  PaintSwatch();
}

void RefreshChannelControls() {
  for (const Channel& ch : kChannels) {
    tk::SetSliderPosition(ch.slider, CurrentColour.*ch.value);
    tk::SetControlText(ch.readout, FormatChannelReadout(CurrentColour.*ch.value, ch.divisor));
  }
}

void PaintSwatch() {
  // Channels out of range carry into or borrow from the next byte, unmasked.
  const uint32_t v = static_cast<uint32_t>(CurrentColour.red) +
                     static_cast<uint32_t>(CurrentColour.green) * 256u +
                     static_cast<uint32_t>(CurrentColour.blue) * 65536u;
  if (!tk::OpenDrawing(kSwatch)) return;
  tk::FillRectangle(kSwatch, {0, 0, kSwatchRect.w, kSwatchRect.h}, v);
  tk::CloseDrawing(kSwatch);
}

}  // namespace kolorvik
