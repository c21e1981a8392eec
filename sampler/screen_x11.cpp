// The screen services behind sampler/screen.h on an X11 display.
//
// - System library: not provided: Linux has no per-monitor DPI library to load
// - DPI query: not provided: always missing, so the monitor factor is 1.0
// - Monitors: native: RandR 1.5's monitor list in the server's order; without it the whole screen
// - Screen: native: the toolkit's own X connection, taken before the first wait; off X11 one of its own
// - Pointer: native: XQueryPointer on the root window; none on another screen or without a connection
// - Pixels: native: XGetImage of one root pixel, widened to 8 bits a channel; errors trapped, then invalid
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "sampler/screen.h"

namespace kolorvik::screen {
namespace {

struct Screen {
  Display* display;
  bool own;  // opened here, so closed here; otherwise the toolkit's
};
Screen g_screen = {nullptr, false};
XErrorHandler g_previousHandler = nullptr;

// A request that fails on a connection of our own just yields the failure
// value; errors on any other connection go on to its handler.
int OnXError(Display* display, XErrorEvent* error) {
  if (g_screen.own && display == g_screen.display) return 0;
  return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
}

// The toolkit's X connection, or null when it is not on X11.
Display* ToolkitDisplay() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr && GDK_IS_X11_DISPLAY(display)) return GDK_DISPLAY_XDISPLAY(display);
#endif
  return nullptr;
}

// Around each request on the toolkit's connection: its errors are ours.
void TrapErrors() {
#ifdef GDK_WINDOWING_X11
  if (!g_screen.own) gdk_x11_display_error_trap_push(gdk_display_get_default());
#endif
}

void UntrapErrors() {
#ifdef GDK_WINDOWING_X11
  if (!g_screen.own) gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
#endif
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
  // Runs once, before the window exists but after the toolkit is ready.
  Display* toolkit = ToolkitDisplay();
  Display* display = toolkit != nullptr ? toolkit : XOpenDisplay(nullptr);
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
  if (display != toolkit) XCloseDisplay(display);
}

DeviceContext AcquireScreen() {
  g_screen = {ToolkitDisplay(), false};
  if (g_screen.display == nullptr) {
    g_screen.display = XOpenDisplay(nullptr);
    g_screen.own = g_screen.display != nullptr;
    if (g_screen.own) g_previousHandler = XSetErrorHandler(OnXError);
  }
  return &g_screen;
}

void ReleaseScreen(DeviceContext dc) {
  if (dc != &g_screen) return;
  if (g_screen.own) {
    XSetErrorHandler(g_previousHandler);
    XCloseDisplay(g_screen.display);
  }
  g_screen = {nullptr, false};
  g_previousHandler = nullptr;
}

bool ReadPointer(int32_t* x, int32_t* y) {
  Display* display = g_screen.display;
  if (display == nullptr) return false;
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned int buttons = 0;
  // False when the pointer is on another screen of the display.
  TrapErrors();
  const Bool same = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY,
                                  &windowX, &windowY, &buttons);
  UntrapErrors();
  if (!same) return false;
  *x = rootX;
  *y = rootY;
  return true;
}

uint32_t ReadPixel(DeviceContext dc, int32_t x, int32_t y) {
  Display* display = dc == &g_screen ? g_screen.display : nullptr;
  if (display == nullptr) return kInvalidColour;
  const int32_t screen = DefaultScreen(display);
  // Outside the root window the server would answer with an error.
  if (x < 0 || y < 0 || x >= DisplayWidth(display, screen) || y >= DisplayHeight(display, screen)) {
    return kInvalidColour;
  }
  TrapErrors();
  XImage* image = XGetImage(display, RootWindow(display, screen), x, y, 1, 1, AllPlanes, ZPixmap);
  UntrapErrors();
  if (image == nullptr) return kInvalidColour;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const Visual* visual = DefaultVisual(display, screen);
  const uint32_t colour = Channel(pixel, visual->red_mask) | (Channel(pixel, visual->green_mask) << 8) |
                          (Channel(pixel, visual->blue_mask) << 16);
  XDestroyImage(image);
  return colour;
}

}  // namespace kolorvik::screen
