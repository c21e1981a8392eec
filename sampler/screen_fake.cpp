// Headless screen backend for the behaviour tests. Every call is counted.
//
// - System library: loaded from the system directory only, never the search path
//   emulated: present or missing as a test sets
// - DPI query: effective, angular and raw DPI of a monitor
//   emulated: each scripted monitor's three answers, or missing as a test sets
// - Monitors: each one, in the platform's order
//   emulated: a settable list, enumerated in order until the callback stops
// - Screen: one device context for the whole screen, in screen coordinates
//   emulated: a settable screen rectangle
// - Pointer: its place in screen coordinates
//   emulated: a settable position that can be made to fail
// - Pixels: one pixel's colour; the invalid colour where it cannot be read
//   emulated: a pixel function (by default of x, y); the invalid colour off the rectangle
// - Pick: one pixel the user clicks in the desktop's own picker, answered turns later
//   emulated: where a test turns the picker on, each request waits for its answer
// - Pick ending: a waiting pick closed and forgotten when sampling goes off, or held while its picker opens
//   emulated: the waiting request closed and counted, or kept while a test holds it
#include "sampler/screen_fake.h"

#include "sampler/screen.h"

namespace kolorvik::fakescreen {
namespace {

uint32_t DefaultPixel(int32_t x, int32_t y) {
  const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  return (ux & 0xFFu) | ((uy & 0xFFu) << 8) | (((ux + uy) & 0xFFu) << 16);
}

struct State {
  bool libraryPresent = true, entryPresent = true;
  std::vector<Monitor> monitors = {Monitor{}};
  Bounds bounds;
  int32_t pointerX = 0, pointerY = 0;
  bool pointerFails = false;
  std::function<uint32_t(int32_t, int32_t)> pixel = DefaultPixel;
  Counts counts;
  bool held = false;
  bool picker = false, pickOpen = false, answered = false, pickHeld = false;
  screen::Pick answer = screen::Pick::Cancelled;
  uint32_t answerColour = 0;
};

State g;
int g_libraryToken = 0;  // the loaded library's handle is its address
int g_screenToken = 0;

int32_t FakeDpiQuery(screen::MonitorHandle monitor, int32_t type, uint32_t* x, uint32_t* y) {
  const Monitor& m = *static_cast<const Monitor*>(monitor);
  const uint32_t value = type == screen::kDpiEffective ? m.effective
                         : type == screen::kDpiAngular ? m.angular
                                                       : m.raw;
  const int32_t result = type == screen::kDpiEffective ? m.effectiveResult
                         : type == screen::kDpiAngular ? m.angularResult
                                                       : m.rawResult;
  if (result != screen::kResultOk) return result;  // a failing query writes nothing
  *x = value;
  *y = value;
  return result;
}

}  // namespace

void Reset() { g = State(); }
void SetLibraryPresent(bool present) { g.libraryPresent = present; }
void SetEntryPointPresent(bool present) { g.entryPresent = present; }
void SetMonitors(std::vector<Monitor> monitors) { g.monitors = std::move(monitors); }
void SetScreenBounds(Bounds bounds) { g.bounds = bounds; }
void SetPointer(int32_t x, int32_t y) {
  g.pointerX = x;
  g.pointerY = y;
}
void SetPointerFails(bool fails) { g.pointerFails = fails; }
void SetPixels(std::function<uint32_t(int32_t, int32_t)> pixel) { g.pixel = std::move(pixel); }
void SetPicker(bool on) { g.picker = on; }
void SetPickHeld(bool held) { g.pickHeld = held; }
void AnswerPick(screen::Pick answer, uint32_t colour) {
  g.answered = g.pickOpen;
  g.answer = answer;
  g.answerColour = colour;
}
bool PickWaiting() { return g.pickOpen; }
const Counts& Taken() { return g.counts; }
bool ScreenHeld() { return g.held; }

}  // namespace kolorvik::fakescreen

namespace kolorvik::screen {

using fakescreen::g;

LibraryHandle LoadSystemLibrary(const char* name) {
  g.counts.libraryName = name;
  if (!g.libraryPresent) return nullptr;
  ++g.counts.libraryLoads;
  return &fakescreen::g_libraryToken;
}

DpiQueryFn FindDpiQuery(LibraryHandle library, const char* entryName) {
  if (library != &fakescreen::g_libraryToken || !g.entryPresent) return nullptr;
  return std::string_view(entryName) == "GetDpiForMonitor" ? fakescreen::FakeDpiQuery : nullptr;
}

void UnloadLibrary(LibraryHandle library) {
  if (library == &fakescreen::g_libraryToken) ++g.counts.libraryUnloads;
}

void EnumerateMonitors(MonitorCallback callback) {
  for (fakescreen::Monitor& m : g.monitors) {
    ++g.counts.monitorsMeasured;
    if (!callback(&m)) return;
  }
}

DeviceContext AcquireScreen() {
  ++g.counts.screensAcquired;
  g.held = true;
  return &fakescreen::g_screenToken;
}

void ReleaseScreen(DeviceContext dc) {
  if (dc != &fakescreen::g_screenToken) return;
  ++g.counts.screensReleased;
  g.held = false;
  if (g.pickOpen) ++g.counts.picksClosed;
  g.pickOpen = false;
}

bool ReadPointer(int32_t* x, int32_t* y) {
  if (g.pointerFails) return false;
  *x = g.pointerX;
  *y = g.pointerY;
  return true;
}

uint32_t ReadPixel(DeviceContext dc, int32_t x, int32_t y) {
  g.counts.pixelReads.emplace_back(x, y);
  if (dc != &fakescreen::g_screenToken || !g.held) return kInvalidColour;
  const int64_t rx = static_cast<int64_t>(x) - g.bounds.left, ry = static_cast<int64_t>(y) - g.bounds.top;
  if (rx < 0 || ry < 0 || rx >= g.bounds.width || ry >= g.bounds.height) return kInvalidColour;
  return g.pixel(x, y);
}

Pick PickPixel(DeviceContext dc, uint32_t* colour) {
  if (!g.picker) return Pick::Continuous;
  if (dc != &fakescreen::g_screenToken || !g.held) return Pick::Unavailable;
  if (!g.pickOpen) {
    g.pickOpen = true;
    ++g.counts.picksAsked;
    return Pick::Waiting;  // never answered in the turn that asks, as a desktop's is not
  }
  if (!g.answered) return Pick::Waiting;
  g.pickOpen = false;
  g.answered = false;
  if (g.answer == Pick::Picked) *colour = g.answerColour;
  return g.answer;
}

bool EndPick(DeviceContext dc) {
  if (dc != &fakescreen::g_screenToken || !g.pickOpen) return true;
  if (g.pickHeld) return false;
  g.pickOpen = false;
  g.answered = false;
  ++g.counts.picksClosed;
  return true;
}

}  // namespace kolorvik::screen
