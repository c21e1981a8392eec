// The screen services behind sampler/screen.h on a Linux desktop: the X
// server's own reads in an X11 session, the desktop portal's picker in a
// Wayland one (sampler/screen_linux_portal.cpp). Which of the two applies is
// decided once, when the screen is taken: GDK on X11 with no WAYLAND_DISPLAY
// reads X11; a native Wayland client, or one under Xwayland (whose X server
// can read neither the screen nor the pointer over Wayland windows), picks.
//
// - System library: loaded from the system directory only, never the search path
//   not provided: Linux has no per-monitor DPI library
// - DPI query: effective, angular and raw DPI of a monitor
//   not provided: always missing, so the monitor factor is 1.0
// - Monitors: each one, in the platform's order
//   native: RandR 1.5's list in the server's order; the whole screen without it or without X11
// - Screen: one device context for the whole screen, in screen coordinates
//   native: the toolkit's X connection; in a Wayland session the portal on the session bus
// - Pointer: its place in screen coordinates
//   native: XQueryPointer on the root window; none on another screen or in a Wayland session
// - Pixels: one pixel's colour; the invalid colour where it cannot be read
//   native: XGetImage of one root-window pixel widened to 8 bits; errors trapped, invalid colour
// - Pick: one pixel the user clicks in the desktop's own picker, answered turns later
//   native: in a Wayland session, the portal's Screenshot.PickColor; no factor applies
// - Pick ending: a waiting pick closed and forgotten when sampling goes off, or held while its picker opens
//   native: the portal request's Close; a press within a second of asking is held while the picker opens
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "sampler/screen.h"
#include "sampler/screen_linux_portal.h"

namespace kolorvik::screen {
namespace {

struct Screen {
  Display* display;  // the toolkit's; null where the portal picks
  bool portal;
};
Screen g_screen = {nullptr, false};

// The toolkit's X connection, or null when it is not on X11.
Display* ToolkitDisplay() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr && GDK_IS_X11_DISPLAY(display)) return GDK_DISPLAY_XDISPLAY(display);
#endif
  return nullptr;
}

bool InWaylandSession() {
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  return wayland != nullptr && *wayland != '\0';
}

// Around each request on the toolkit's connection: its errors are ours.
void TrapErrors() {
#ifdef GDK_WINDOWING_X11
  gdk_x11_display_error_trap_push(gdk_display_get_default());
#endif
}

void UntrapErrors() {
#ifdef GDK_WINDOWING_X11
  gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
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
  // Runs once, before the window exists but after the toolkit is ready. Off
  // X11 no X connection is opened for it: the factor does not matter to a pick.
  static int32_t wholeScreen = 0;
  Display* display = ToolkitDisplay();
  if (display == nullptr) {
    callback(&wholeScreen);
    return;
  }
  int32_t count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (monitors == nullptr || count <= 0) {
    // No RandR 1.5: the whole screen stands for the one monitor.
    callback(&wholeScreen);
  } else {
    for (int32_t i = 0; i < count && callback(&monitors[i]); ++i) {
    }
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
}

DeviceContext AcquireScreen() {
  Display* display = ToolkitDisplay();
  const bool portal = display == nullptr || InWaylandSession();
  g_screen = {portal ? nullptr : display, portal};
  if (portal) portal::Open();
  return &g_screen;
}

void ReleaseScreen(DeviceContext dc) {
  if (dc != &g_screen) return;
  if (g_screen.portal) portal::Close();
  g_screen = {nullptr, false};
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

Pick PickPixel(DeviceContext dc, uint32_t* colour) {
  if (dc != &g_screen || !g_screen.portal) return Pick::Continuous;
  return portal::PickColour(colour);
}

bool EndPick(DeviceContext dc) {
  if (dc != &g_screen || !g_screen.portal) return true;
  return portal::EndPick();
}

}  // namespace kolorvik::screen
