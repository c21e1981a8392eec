// The GTK backend's X11-only pieces: the error trap, the frame extents of an
// EWMH window manager and the keys the server holds down.
#include "ui/toolkit_gtk_x11.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

namespace kolorvik::backend::x11 {

// The push has no matching pop here, so the trap outlasts this call.
void TrapErrorsForTheRun(GdkDisplay* display) {
  if (GDK_IS_X11_DISPLAY(display)) gdk_x11_display_error_trap_push(display);
}

// Sends the manager a request, then polls the window's property, blocking the caller meanwhile;
// without a valid answer the border stays all zero.
GtkBorder FrameExtents(GdkWindow* native) {
  GtkBorder frame = {0, 0, 0, 0};
  if (!GDK_IS_X11_WINDOW(native)) return frame;
  GdkScreen* screen = gdk_window_get_screen(native);
  if (!gdk_x11_screen_supports_net_wm_hint(screen,
                                           gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"))) {
    return frame;
  }
  Display* display = GDK_WINDOW_XDISPLAY(native);
  const Window xid = GDK_WINDOW_XID(native);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent request = {};
  request.xclient.type = ClientMessage;
  request.xclient.window = xid;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  // The event goes to the root window, where the manager listens; the xid inside says which window
  // is meant.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
  XFlush(display);
  // The answer is a property on the window; a manager sets it at once.
  for (int32_t tries = 0; tries < 100; ++tries) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A property not yet set also returns Success, but with type None, so the type check keeps the
    // loop polling.
    const bool got = XGetWindowProperty(display, xid, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                                        &count, &after, &data) == Success &&
                     type == XA_CARDINAL && format == 32 && count == 4;
    if (got) {
      // Xlib hands format 32 items over as C longs, even where a long has 64 bits.
      const long* v = reinterpret_cast<const long*>(data);
      const gint scale = gdk_window_get_scale_factor(native);
      // Both sides run left, right, top, bottom. Division drops fractions: 37 device pixels at
      // scale 2 give 18.
      frame = {static_cast<gint16>(v[0] / scale), static_cast<gint16>(v[1] / scale),
               static_cast<gint16>(v[2] / scale), static_cast<gint16>(v[3] / scale)};
    }
    if (data != nullptr) XFree(data);
    if (got) break;
    g_usleep(1000);
  }
  return frame;
}

bool KeepKeysDown(std::vector<uint32_t>& keys) {
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display)) return false;
  char down[32] = {};
  XQueryKeymap(GDK_DISPLAY_XDISPLAY(display), down);
  // The map holds one bit per key code: code 38 is byte 4, bit 6. Codes from 256 up are dropped
  // before they could index past its 32 bytes.
  std::erase_if(keys, [&down](uint32_t k) { return k >= 256 || (down[k / 8] & (1 << (k % 8))) == 0; });
  return true;
}

}  // namespace kolorvik::backend::x11
