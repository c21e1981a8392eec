// The screen services of the page behind sampler/screen.h: the pointer over the
// page and the pixels of the images dropped or pasted onto it (web/page.js
// holds them); everything else on the page cannot be read.
//
// Checklist of this backend:
// - DPI query: none. A page knows no per-monitor DPI, so the library and its
//   entry point are missing and the monitor factor is 1.0: F5 acts like F4.
// - Monitors: one, the page's viewport.
// - Pointer: the last pointer position over the page in CSS pixels, one CSS
//   pixel being one screen pixel; unreadable (false) before the pointer has
//   been over the page at all.
// - Pixels: an image's own 8-bit values, at one image pixel per CSS pixel,
//   composed over the page's background where the image is transparent.
// - A failed read (the panel, the box, the bare page, off the viewport, or no
//   screen taken) gives the failure value, which the sampler shows as white.
#include <emscripten/emscripten.h>

#include "sampler/screen.h"

namespace kolorvik::screen {
namespace {

EM_JS(int, WebReadPointer, (int32_t * xy), {
  const p = KolorvikPage.pointer();
  if (p == = null) return 0;
  HEAP32[xy >> 2] = p[0];
  HEAP32[(xy >> 2) + 1] = p[1];
  return 1;
});

EM_JS(uint32_t, WebReadPixel, (int32_t x, int32_t y), { return KolorvikPage.pixel(x, y) >>> 0; });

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

}  // namespace kolorvik::screen
