// Screen backend of the page. web/screen.js keeps the pointer over the page and
// the images dropped or pasted onto it; nothing else on a page can be read.
//
// - System library: loaded from the system directory only, never the search path
//   not provided: a page loads no library of the system
// - DPI query: effective, angular and raw DPI of a monitor
//   not provided: a page knows no per-monitor DPI, so the factor is 1.0 and F5 acts like F4
// - Monitors: each one, in the platform's order
//   emulated: one, the page's viewport
// - Screen: one device context for the whole screen, in screen coordinates
//   emulated: a token for the viewport, in CSS pixels, one to a screen pixel
// - Pointer: its place in screen coordinates
//   emulated: its last place over the page; none before it has been over the page
// - Pixels: one pixel's colour; the invalid colour where it cannot be read
//   emulated: the images' own 8-bit values, composed over the page's background; invalid elsewhere
// - Pick: one pixel the user clicks in the desktop's own picker, answered turns later
//   not provided: the page is read turn by turn
// - Pick ending: a waiting pick closed and forgotten when sampling goes off, or held while its picker opens
//   not provided: no pick ever waits
#include <emscripten/emscripten.h>

#include "sampler/screen.h"

namespace kolorvik::screen {
namespace {

EM_JS(int32_t, WebReadPointer, (int32_t * xy), { return KolorvikScreen.readPointer(xy, HEAP32); });

EM_JS(uint32_t, WebReadPixel, (int32_t x, int32_t y), { return KolorvikScreen.pixel(x, y) >>> 0; });

int g_screenToken = 0;
bool g_screenTaken = false;

}  // namespace

LibraryHandle LoadSystemLibrary(const char*) { return nullptr; }

DpiQueryFn FindDpiQuery(LibraryHandle, const char*) { return nullptr; }

void UnloadLibrary(LibraryHandle) {}

void EnumerateMonitors(MonitorCallback callback) {
  static int32_t viewport = 0;
  callback(&viewport);
}

DeviceContext AcquireScreen() {
  g_screenTaken = true;
  return &g_screenToken;
}

void ReleaseScreen(DeviceContext dc) {
  if (dc == &g_screenToken) g_screenTaken = false;
}

bool ReadPointer(int32_t* x, int32_t* y) {
  int32_t xy[2] = {0, 0};
  if (WebReadPointer(xy) == 0) return false;
  *x = xy[0];
  *y = xy[1];
  return true;
}

uint32_t ReadPixel(DeviceContext dc, int32_t x, int32_t y) {
  if (dc != &g_screenToken || !g_screenTaken) return kInvalidColour;
  return WebReadPixel(x, y);
}

// The dropped images are read turn by turn; there is no picker to ask.
Pick PickPixel(DeviceContext, uint32_t*) { return Pick::Continuous; }

bool EndPick(DeviceContext) { return true; }

}  // namespace kolorvik::screen
