// The yardstick for kolorvik.exe's start-up under Wine (bench/wine_startup.sh):
// the least a Win32 program does to show a window like Kolorvik's, one empty
// fixed-size 400 by 260 window with a caption and a close box, centred on the
// screen, titled "Minimal". Cross-built and linked like kolorvik.exe.
// minimal_window.exe has no manifest and uses no common controls;
// minimal_window_themed.exe (KOLORVIK_MINIMAL_THEMED) carries kolorvik.exe's
// manifest and readies Common Controls 6 as kolorvik.exe does, to show what
// the themed controls library alone costs.
#include <windows.h>

#include <cstdint>
#ifdef KOLORVIK_MINIMAL_THEMED
#include <commctrl.h>
#endif

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
#ifdef KOLORVIK_MINIMAL_THEMED
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);
#endif
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "MinimalWindow";
  if (RegisterClassExA(&wc) == 0) return 0;
  const DWORD style = WS_CAPTION | WS_SYSMENU;
  RECT outer{0, 0, 400, 260};
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  const int32_t width = outer.right - outer.left;
  const int32_t height = outer.bottom - outer.top;
  HWND hwnd = CreateWindowExA(
      0, wc.lpszClassName, "Minimal", style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr, instance, nullptr);
  if (hwnd == nullptr) return 0;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
