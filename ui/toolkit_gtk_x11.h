// The GTK backend's pieces that only an X11 display has. Each one asks GDK
// first and does nothing on another display (Wayland), so that a session
// without X11 leaves them out.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

namespace kolorvik::backend::x11 {

// Another client may destroy the window at any time, and the requests about
// it that are then on their way fail; GDK would end the program for that with
// an exit code of 1. So X errors are trapped for the whole run.
void TrapErrorsForTheRun(GdkDisplay* display);

// The frame a window manager will put around the window, asked for before it
// is mapped where the manager answers such a request (an EWMH one), in the
// window's own units; none without a window manager or off X11.
GtkBorder FrameExtents(GdkWindow* native);

// Keeps of the hardware key codes those that the server says are down now;
// false, leaving them as they are, where that cannot be asked.
bool KeepKeysDown(std::vector<uint32_t>& keys);

}  // namespace kolorvik::backend::x11
