// The one current colour and the routines that bring the controls into step.
#pragma once

#include "core/colour_codes.h"

namespace kolorvik {

extern ColourState CurrentColour;

void RefreshCodeFields(UpdateOrigin origin);  // also switches sampling off
void RefreshChannelControls();
void PaintSwatch();

}  // namespace kolorvik
