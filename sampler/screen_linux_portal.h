// The desktop portal's colour picker, for the Linux screen backend in a
// Wayland session (sampler/screen_x11.cpp decides when).
#pragma once

#include <cstdint>

#include "sampler/screen.h"

namespace kolorvik::screen::portal {

void Open();   // starts connecting to the session bus; returns at once
void Close();  // drops any request still open
// As PickPixel: opens the picker when no request waits, else tells how it stands.
Pick PickColour(uint32_t* colour);

}  // namespace kolorvik::screen::portal
