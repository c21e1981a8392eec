// The screen services behind sampler/screen.h on an X11 display.
//
// What it provides, and how:
// - DPI query: none; there is no per-monitor DPI library on Linux, so the
//   query is always missing and the monitor factor is 1.0.
// - Monitors: RandR 1.5's monitor list over a short-lived connection, in the
//   server's order; without it the whole screen is the one monitor.
// - The screen: taken right before the first wait, its connection (of the
//   sampler's own, so that sampling never depends on the toolkit) opened at
//   the first sample. Under XWayland it reads what the X server can see.
// - Pointer: XQueryPointer on the root window; no position when the pointer
//   is on another screen of the display.
// - Pixels: XGetImage of one pixel of the root window, widened to 8 bits per
//   channel. A failed read gives the failure value 0xFFFFFFFF (so white): a
//   point outside the root window, no connection, or a request that fails
//   (its X error is trapped).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include "sampler/screen.h"

namespace kolorvik::screen {
namespace {

// The screen is taken before the first frame of the window is drawn, the
// connection only at the first sample: opening it costs up to a few ms.
struct Screen {
  bool taken;
  Display* display;
};
Screen g_screen = {false, nullptr};
XErrorHandler g_previousHandler = nullptr;

// A request that fails on our own connection just yields the failure value;
// errors on any other connection (the toolkit's) go on to its handler.
int OnXError(Display* display, XErrorEvent* error) {
  if (display == g_screen.display) return 0;
  return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
}

Display* Connection() {
  if (!g_screen.taken) return nullptr;
  if (g_screen.display == nullptr) {
    g_screen.display = XOpenDisplay(nullptr);
    if (g_screen.display != nullptr) g_previousHandler = XSetErrorHandler(OnXError);
  }
  return g_screen.display;
}

// One channel of a TrueColor pixel, widened to 8 bits (depth 16 keeps 5 or 6).
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int32_t shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const unsigned long top = mask >> shift;
  const unsigned long value = (pixel & mask) >> shift;
  return static_cast<uint32_t>(top == 0xFFu ? value : value * 255u / top);
}

}  // namespace

// There is no per-monitor DPI library on Linux: the query is always missing,
// which makes the monitor factor 1.0.
LibraryHandle LoadSystemLibrary(const char*) { return nullptr; }

DpiQueryFn FindDpiQuery(LibraryHandle, const char*) { return nullptr; }

void UnloadLibrary(LibraryHandle) {}

void EnumerateMonitors(MonitorCallback callback) {
  // A short-lived connection: this runs once, before the window exists.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  int32_t count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (monitors == nullptr || count <= 0) {
    // No RandR 1.5: the whole screen stands for the one monitor.
    static int32_t wholeScreen = 0;
    callback(&wholeScreen);
  } else {
    for (int32_t i = 0; i < count && callback(&monitors[i]); ++i) {
    }
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  XCloseDisplay(display);
}

DeviceContext AcquireScreen() {
  g_screen.taken = true;
  return &g_screen;
}

void ReleaseScreen(DeviceContext dc) {
  if (dc != &g_screen) return;
  if (g_screen.display != nullptr) {
    XSetErrorHandler(g_previousHandler);
    XCloseDisplay(g_screen.display);
  }
  g_screen = {false, nullptr};
  g_previousHandler = nullptr;
}

bool ReadPointer(int32_t* x, int32_t* y) {
  Display* display = Connection();
  if (display == nullptr) return false;
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned int buttons = 0;
  // False when the pointer is on another screen of the display.
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                     &buttons)) {
    return false;
  }
  *x = rootX;
  *y = rootY;
  return true;
}

uint32_t ReadPixel(DeviceContext dc, int32_t x, int32_t y) {
  Display* display = dc == &g_screen ? Connection() : nullptr;
  if (display == nullptr) return kInvalidColour;
  const int32_t screen = DefaultScreen(display);
  // Outside the root window the server would answer with an error.
  if (x < 0 || y < 0 || x >= DisplayWidth(display, screen) || y >= DisplayHeight(display, screen)) {
    return kInvalidColour;
  }
  XImage* image = XGetImage(display, RootWindow(display, screen), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return kInvalidColour;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const Visual* visual = DefaultVisual(display, screen);
  const uint32_t colour = Channel(pixel, visual->red_mask) | (Channel(pixel, visual->green_mask) << 8) |
                          (Channel(pixel, visual->blue_mask) << 16);
  XDestroyImage(image);
  return colour;
}

}  // namespace kolorvik::screen
