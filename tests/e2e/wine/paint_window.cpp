// A window of the driver's own that shows known colours at known points of the
// screen, for the program to sample. It never takes the activation, so the
// program's window keeps the keyboard.
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

// Keeps a single popup whose background and spots live in globals, so that PaintProc can redraw
// them whenever the system asks. ShowPaintWindow stores the colours first, then creates the window
// or moves the existing one, forces a repaint and waits until the screen itself shows the spots.
// After HidePaintWindow the next call creates the window again.
constexpr char kClass[] = "KolorvikE2ePaint";
constexpr LONG kSpotHalf = 4;

HWND g_paint = nullptr;
COLORREF g_background = 0;
std::vector<Spot> g_spots;

void FillColour(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

LRESULT CALLBACK PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillColour(dc, client, g_background);
  for (const Spot& s : g_spots) {
    // Spots are given in screen coordinates but drawn in client ones. FillRect leaves out the
    // right and bottom edges, so a centre at client x 60 covers columns 56 to 63.
    POINT c = s.centre;
    ScreenToClient(hwnd, &c);
    const RECT r{c.x - kSpotHalf, c.y - kSpotHalf, c.x + kSpotHalf, c.y + kSpotHalf};
    FillColour(dc, r, s.colour);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

// Compares only the centre pixel of each spot, and is true at once when there are no spots.
bool ScreenShowsSpots() {
  for (const Spot& s : g_spots) {
    if (ScreenPixel(s.centre) != s.colour) return false;
  }
  return true;
}

}  // namespace

void ShowPaintWindow(const RECT& area, COLORREF background, std::initializer_list<Spot> spots) {
  g_background = background;
  g_spots.assign(spots);
  if (g_paint == nullptr) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    g_paint = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kClass, "", WS_POPUP,
                              area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr,
                              nullptr, wc.hInstance, nullptr);
    ShowWindow(g_paint, SW_SHOWNOACTIVATE);
  } else {
    SetWindowPos(g_paint, HWND_TOPMOST, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  // Without the invalidation, a window that stays in place would keep its old colours;
  // UpdateWindow then paints at once instead of waiting for the message loop.
  InvalidateRect(g_paint, nullptr, TRUE);
  UpdateWindow(g_paint);
  const bool shown = WaitUntil(ScreenShowsSpots);
  if (!shown) Check(false, "driver's paint window shows its colours on the screen");
}

void HidePaintWindow() {
  if (g_paint != nullptr) DestroyWindow(g_paint);
  g_paint = nullptr;
  PumpOwnMessages();
}

}  // namespace e2e
