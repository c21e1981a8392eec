// The desktop portal's colour picker, for the Linux screen backend in a
// Wayland session (sampler/screen_x11.cpp decides when).
#pragma once

#include <cstdint>

#include "sampler/screen.h"

namespace kolorvik::screen::portal {

void Open();   // starts connecting to the session bus; returns at once
void Close();  // closes any request still open, and lets the bus go
// As PickPixel: opens the picker when no request waits, else tells how it stands.
Pick PickColour(uint32_t* colour);
// As EndPick: closes and forgets the request, or keeps one asked just now.
bool EndPick();

}  // namespace kolorvik::screen::portal
