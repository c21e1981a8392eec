// The sampler's contact with the platform's screen and monitor services; what
// to read and when, and what a reading means, stay in sampler.cpp. No platform
// header here. Backends: Windows (screen_win32.cpp), Linux (screen_x11.cpp:
// the X server's reads, and in a Wayland session the desktop portal's picker
// in screen_linux_portal.cpp), the web page (screen_web.cpp), the headless
// fake (screen_fake.cpp).
//
// Every backend opens with this checklist, line for line and in this order,
// each line marked native, emulated (how, in one line) or not provided:
// - System library: loaded from the system directory only, never the search path
// - DPI query: effective, angular and raw DPI of a monitor
// - Monitors: each one, in the platform's order
// - Screen: one device context for the whole screen, in screen coordinates
// - Pointer: its place in screen coordinates
// - Pixels: one pixel's colour; the invalid colour where it cannot be read
// - Pick: one pixel the user clicks in the desktop's own picker, answered turns later
// - Pick ending: a waiting pick closed and forgotten when sampling goes off, or held while its picker opens
#pragma once

#include <cstdint>

namespace kolorvik::screen {

using LibraryHandle = void*;
using MonitorHandle = void*;
using DeviceContext = void*;

// Same shape as the system's per-monitor DPI query: type 0 effective, 1 angular,
// 2 raw; writes horizontal and vertical DPI; returns 0 on success.
using DpiQueryFn = int32_t (*)(MonitorHandle monitor, int32_t type, uint32_t* x, uint32_t* y);

constexpr int32_t kDpiEffective = 0;
constexpr int32_t kDpiAngular = 1;
constexpr int32_t kDpiRaw = 2;
constexpr int32_t kResultOk = 0;
constexpr uint32_t kInvalidColour = 0xFFFFFFFFu;  // pixel that cannot be read

// Loads a library of the operating system from the system directory only,
// never through the search path. Null when missing.
LibraryHandle LoadSystemLibrary(const char* name);
// Looks up the DPI query entry point; null when missing.
DpiQueryFn FindDpiQuery(LibraryHandle library, const char* entryName);
void UnloadLibrary(LibraryHandle library);

// Calls back synchronously once per monitor, in the platform's order, until the
// callback answers false.
using MonitorCallback = bool (*)(MonitorHandle monitor);
void EnumerateMonitors(MonitorCallback callback);

DeviceContext AcquireScreen();  // whole screen, screen coordinates
void ReleaseScreen(DeviceContext dc);
bool ReadPointer(int32_t* x, int32_t* y);  // false when the position cannot be read
// Red in bits 0-7, green 8-15, blue 16-23; kInvalidColour when unreadable.
uint32_t ReadPixel(DeviceContext dc, int32_t x, int32_t y);

// Where the screen cannot be read turn by turn (a Wayland desktop), the
// desktop's own picker lends the one pixel the user clicks, some turns later.
enum class Pick : int32_t { Continuous = 0, Waiting = 1, Picked = 2, Cancelled = 3, Unavailable = 4 };
// Continuous where ReadPointer and ReadPixel apply; that is decided once, in
// AcquireScreen. Otherwise opens the picker when no request is waiting and
// tells how the request stands, never blocking; Picked writes the colour as
// ReadPixel gives it. Each answer is told once; the next call asks anew.
Pick PickPixel(DeviceContext dc, uint32_t* colour);
// Sampling is switched off while a pick waits. True: the request is closed
// where the desktop can close it and forgotten, so that an answer still to
// come is dropped and the next PickPixel asks anew. False: the picker was
// asked so recently that it may not yet have taken the keyboard, and the
// request goes on; its answer is told as ever. ReleaseScreen closes a
// request still waiting in any case.
bool EndPick(DeviceContext dc);

}  // namespace kolorvik::screen
