// The honest yardstick for kolorvik.exe's start-up under Wine
// (bench/wine_startup.sh): the same window and the same 20 controls, with the
// same classes, styles, sizes, font, manifest and the 1181 list entries, made
// with plain calls one after the other and no layer in between; ready once
// its list is full. It does nothing else.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstring>

#include "catalogue/named_colours.h"

namespace {

HINSTANCE g_instance = nullptr;
HWND g_window = nullptr;
HFONT g_font = nullptr;
HDC g_surface = nullptr;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    BitBlt(dc, 0, 0, 116, 141, g_surface, 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND Child(int32_t id, DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int32_t x,
           int32_t y, int32_t w, int32_t h) {
  HWND hwnd = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, g_window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_instance, nullptr);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
  return hwnd;
}

void Slider(int32_t id, int32_t y) {
  HWND hwnd = Child(id, 0, L"SCROLLBAR", L"", SBS_HORZ, 10, y, 250, 20);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = 260;
  si.nPage = 4;
  si.nPos = 127;
  SetScrollInfo(hwnd, SB_CTL, &si, TRUE);
}

void Band(int32_t label, int32_t frame, int32_t slider, int32_t readout, int32_t y, const wchar_t* name,
          const wchar_t* value) {
  Child(label, 0, L"STATIC", name, SS_CENTER, 10, y, 140, 20);
  Child(frame, WS_EX_CLIENTEDGE, L"STATIC", L" ", SS_LEFT, 8, y + 20, 254, 24);
  Slider(slider, y + 22);
  Child(readout, 0, L"EDIT", value, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | ES_READONLY, 180, y, 70, 20);
}

void Swatch() {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 116;
  bi.bmiHeader.biHeight = -141;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  g_surface = CreateCompatibleDC(nullptr);
  SelectObject(g_surface, bitmap);
  std::memset(bits, 127, static_cast<size_t>((116 * 3 + 3) & ~3) * 141);
  Child(17, WS_EX_CLIENTEDGE, L"PlainCanvas", L"", 0, 270, 10, 120, 145);
}

void Field(int32_t id, int32_t x, const wchar_t* text) {
  HWND hwnd =
      Child(id, WS_EX_CLIENTEDGE, L"EDIT", text, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, x, 185, 120, 30);
  SendMessageW(hwnd, EM_SETLIMITTEXT, 32767, 0);
}

void List() {
  HWND hwnd = Child(27, 0, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 220, 380, 270);
  // The closed box 30 pixels tall: its selection field takes the difference.
  RECT r;
  GetWindowRect(hwnd, &r);
  const LRESULT item = SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item + 30 - (r.bottom - r.top));
  SendMessageW(hwnd, CB_INITSTORAGE, 2048, 64 * 1024);
  wchar_t entry[64];
  for (const std::string_view text : kolorvik::NamedColourTable) {
    const int32_t n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int32_t>(text.size()), entry, 63);
    entry[n > 0 ? n : 0] = 0;
    SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  g_instance = instance;
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);
  g_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"PlainWindow";
  if (RegisterClassExW(&wc) == 0) return 0;
  wc.lpfnWndProc = CanvasProc;
  wc.hbrBackground = nullptr;
  wc.lpszClassName = L"PlainCanvas";
  RegisterClassExW(&wc);
  const DWORD style = WS_CAPTION | WS_SYSMENU;
  RECT outer{0, 0, 400, 260};
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  const int32_t width = outer.right - outer.left;
  const int32_t height = outer.bottom - outer.top;
  g_window = CreateWindowExW(0, L"PlainWindow", L"Plain", style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                             (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr,
                             instance, nullptr);
  if (g_window == nullptr) return 0;
  ShowWindow(g_window, SW_SHOWNORMAL);
  SetForegroundWindow(g_window);
  UpdateWindow(g_window);
  Band(8, 11, 2, 5, 10, L"Red", L"127 / 15");
  Band(9, 12, 3, 6, 60, L"Green", L"127 / 31");
  Band(10, 13, 4, 7, 110, L"Blue", L"127 / 15");
  Swatch();
  Child(16, 0, L"STATIC", L"RGB( R, G, B)", SS_LEFT, 10, 165, 120, 20);
  Child(15, 0, L"STATIC", L"24bit 888", SS_LEFT, 140, 165, 120, 20);
  Child(14, 0, L"STATIC", L"16bit 565", SS_LEFT, 270, 165, 120, 20);
  Field(24, 270, L"&H7BEF");
  Field(25, 140, L"&H7F7F7F");
  Field(26, 10, L"RGB( 127, 127, 127)");
  List();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
