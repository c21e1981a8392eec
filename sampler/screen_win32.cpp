// The screen and monitor services of Windows behind sampler/screen.h.
//
// - System library: loaded from the system directory only, never the search path
//   native: LoadLibraryExA with LOAD_LIBRARY_SEARCH_SYSTEM32
// - DPI query: effective, angular and raw DPI of a monitor
//   native: GetDpiForMonitor of Shcore.dll, looked up with GetProcAddress; none when missing
// - Monitors: each one, in the platform's order
//   native: EnumDisplayMonitors, synchronous
// - Screen: one device context for the whole screen, in screen coordinates
//   native: GetDC of the whole screen, released with ReleaseDC
// - Pointer: its place in screen coordinates
//   native: GetCursorPos; false when it fails
// - Pixels: one pixel's colour; the invalid colour where it cannot be read
//   native: GetPixel, whose CLR_INVALID (0xFFFFFFFF) is the invalid colour
// - Pick: one pixel the user clicks in the desktop's own picker, answered turns later
//   not provided: the screen is read turn by turn
// - Pick ending: a waiting pick closed and forgotten when sampling goes off, or held while its picker opens
//   not provided: no pick ever waits
#include <windows.h>

#include "sampler/screen.h"

namespace kolorvik::screen {
namespace {

BOOL CALLBACK OnMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  const auto callback = reinterpret_cast<MonitorCallback>(data);
  return callback(monitor) ? TRUE : FALSE;
}

}  // namespace

LibraryHandle LoadSystemLibrary(const char* name) {
  // Only the system directory: a DLL of that name beside the program or in the
  // current directory is never picked up.
  return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

DpiQueryFn FindDpiQuery(LibraryHandle library, const char* entryName) {
  if (library == nullptr) return nullptr;
  const FARPROC entry = GetProcAddress(static_cast<HMODULE>(library), entryName);
  // The system's query takes (HMONITOR, enum, UINT*, UINT*) and returns an
  // HRESULT: on x64 the same call as DpiQueryFn.
  return reinterpret_cast<DpiQueryFn>(reinterpret_cast<void*>(entry));
}

void UnloadLibrary(LibraryHandle library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

void EnumerateMonitors(MonitorCallback callback) {
  EnumDisplayMonitors(nullptr, nullptr, OnMonitor, reinterpret_cast<LPARAM>(callback));
}

DeviceContext AcquireScreen() { return GetDC(nullptr); }

void ReleaseScreen(DeviceContext dc) {
  if (dc != nullptr) ReleaseDC(nullptr, static_cast<HDC>(dc));
}

bool ReadPointer(int32_t* x, int32_t* y) {
  POINT p;
  if (!GetCursorPos(&p)) return false;
  *x = p.x;
  *y = p.y;
  return true;
}

uint32_t ReadPixel(DeviceContext dc, int32_t x, int32_t y) {
  return static_cast<uint32_t>(GetPixel(static_cast<HDC>(dc), x, y));
}

// The screen is read turn by turn here; there is no picker to ask.
Pick PickPixel(DeviceContext, uint32_t*) { return Pick::Continuous; }

bool EndPick(DeviceContext) { return true; }

}  // namespace kolorvik::screen
