// The headless screen: settable monitors with their DPI answers, a pointer that
// can fail and a pixel function, with counts of what the program took.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sampler/screen.h"

namespace kolorvik::fakescreen {

struct Monitor {
  uint32_t effective = 96, angular = 96, raw = 96;
  int32_t effectiveResult = 0, angularResult = 0, rawResult = 0;  // 0 is success
};

struct Counts {
  int32_t libraryLoads = 0, libraryUnloads = 0;
  std::string libraryName;
  int32_t screensAcquired = 0, screensReleased = 0;
  int32_t monitorsMeasured = 0;  // monitors whose callback ran
  std::vector<std::pair<int32_t, int32_t>> pixelReads;
  int32_t picksAsked = 0;   // pickers opened
  int32_t picksClosed = 0;  // requests closed while waiting
};

void Reset();  // one monitor at 96 DPI, library present, 1920x1080 screen
void SetLibraryPresent(bool present);
void SetEntryPointPresent(bool present);
void SetMonitors(std::vector<Monitor> monitors);
// The virtual screen's rectangle, in screen pixels.
struct Bounds {
  int32_t left = 0, top = 0, width = 1920, height = 1080;
};
void SetScreenBounds(Bounds bounds);
void SetPointer(int32_t x, int32_t y);
void SetPointerFails(bool fails);
// Colour at a point inside the bounds (0x00BBGGRR). Default: r = x, g = y,
// b = x + y, each modulo 256.
void SetPixels(std::function<uint32_t(int32_t, int32_t)> pixel);
// The desktop's picker in place of turn-by-turn reads, as on Wayland. A
// request waits until the test answers it; an answer given while none waits
// is lost, as a closed request's is. While held, ending a waiting pick keeps
// it, as a picker just opened is kept.
void SetPicker(bool on);
void SetPickHeld(bool held);
void AnswerPick(screen::Pick answer, uint32_t colour = 0);
bool PickWaiting();  // the picker is open

const Counts& Taken();
bool ScreenHeld();  // acquired and not yet released

}  // namespace kolorvik::fakescreen
