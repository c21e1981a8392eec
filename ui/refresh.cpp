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
  tk::SetSliderPosition(kRedSlider, CurrentColour.red);
  tk::SetControlText(kRedReadout, FormatChannelReadout(CurrentColour.red, 8));
  tk::SetSliderPosition(kGreenSlider, CurrentColour.green);
  tk::SetControlText(kGreenReadout, FormatChannelReadout(CurrentColour.green, 4));
  tk::SetSliderPosition(kBlueSlider, CurrentColour.blue);
  tk::SetControlText(kBlueReadout, FormatChannelReadout(CurrentColour.blue, 8));
}

void PaintSwatch() {
  // Channels out of range carry into or borrow from the next byte, unmasked.
  const uint32_t v = static_cast<uint32_t>(CurrentColour.red) +
                     static_cast<uint32_t>(CurrentColour.green) * 256u +
                     static_cast<uint32_t>(CurrentColour.blue) * 65536u;
  if (!tk::OpenDrawing(kSwatch)) return;
  tk::FillRectangle(kSwatch, 0, 0, 120, 145, v);
  tk::CloseDrawing(kSwatch);
}

}  // namespace kolorvik
