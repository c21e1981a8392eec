// The honest yardstick for kolorvik.exe's start-up under Wine
// (bench/wine_startup.sh): the same window and the same controls (the rows of
// ui/layout.h), with the same classes, styles, sizes, font, manifest and the
// 1181 list entries, made with plain calls one after the other and no layer in
// between; ready once its list is full. It does nothing else.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "catalogue/named_colours.h"
#include "ui/layout.h"

namespace {

// Registers a window class and a canvas class, shows the empty main window, then walks the layout
// table and makes one child control per row before the message loop starts. The globals carry what
// the row functions share, so the order in WinMain matters: instance, font and main window must be
// set before MakeControls, since Child reads all three. The swatch's pixels are drawn once into
// g_surface, and CanvasProc only copies them to the screen.
HINSTANCE g_instance = nullptr;
HWND g_window = nullptr;
HFONT g_font = nullptr;
HDC g_surface = nullptr;
// The sunken client edge takes two pixels on each side, so the drawable inside is 4 smaller than
// the row's rectangle.
constexpr int32_t kSurfaceWidth = kolorvik::kSwatchRect.w - 4;
constexpr int32_t kSurfaceHeight = kolorvik::kSwatchRect.h - 4;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    // Closing the window destroys it by default handling; this then posts the message that ends
    // the loop in WinMain.
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Nonzero reports the background as erased. The blit covers the whole inside, so erasing first
  // would only add flicker.
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as up to date; without it Windows would keep sending
    // WM_PAINT.
    HDC dc = BeginPaint(hwnd, &ps);
    BitBlt(dc, 0, 0, kSurfaceWidth, kSurfaceHeight, g_surface, 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

using kolorvik::Kind;
using kolorvik::LayoutRow;

// The texts the program shows at start-up in its readouts and code fields.
const wchar_t* FirstText(int32_t id) {
  switch (id) {
    case kolorvik::kRedReadout:
    case kolorvik::kBlueReadout: return L"127 / 15";
    case kolorvik::kGreenReadout: return L"127 / 31";
    // Grey 127 in 5, 6 and 5 bits: 127 >> 3 = 15 and 127 >> 2 = 31, so 15 << 11 | 31 << 5 | 15 =
    // 0x7BEF.
    case kolorvik::kHex565Field: return L"&H7BEF";
    case kolorvik::kHex888Field: return L"&H7F7F7F";
    case kolorvik::kRgbField: return L"RGB( 127, 127, 127)";
    default: return L"";
  }
}

std::wstring Wide(const char* text) {
  // Widens char by char, which holds for ASCII only; the UTF-8 list entries are converted in List
  // instead. A null text gives an empty string.
  return text == nullptr ? std::wstring() : std::wstring(text, text + std::strlen(text));
}

// The row's control, `height` tall (a drop-down list's includes its open list).
HWND Child(const LayoutRow& row, DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style,
           int32_t height) {
  // For a child window the menu argument carries the control's id. The rectangle is relative to
  // the main window's client area.
  HWND hwnd = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, row.rect.x, row.rect.y,
                              row.rect.w, height, g_window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), g_instance, nullptr);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
  return hwnd;
}

void Label(const LayoutRow& row) {
  const bool framed = row.labelStyle == kolorvik::tk::LabelStyle::SunkenBorder;
  const DWORD align = row.labelStyle == kolorvik::tk::LabelStyle::Centred ? SS_CENTER : SS_LEFT;
  Child(row, framed ? WS_EX_CLIENTEDGE : 0, L"STATIC", Wide(row.text).c_str(), align, row.rect.h);
}

void Slider(const LayoutRow& row) {
  HWND hwnd = Child(row, 0, L"SCROLLBAR", L"", SBS_HORZ, row.rect.h);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The highest position a user can reach is nMax - nPage + 1, here 260 - 4 + 1 = 257.
  si.nMax = 260;
  si.nPage = 4;
  si.nPos = 127;
  SetScrollInfo(hwnd, SB_CTL, &si, TRUE);
}

void Swatch(const LayoutRow& row) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kSurfaceWidth;
  // A negative height puts the top row first in memory.
  bi.bmiHeader.biHeight = -kSurfaceHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  g_surface = CreateCompatibleDC(nullptr);
  SelectObject(g_surface, bitmap);
  // Each row of a DIB is padded to a multiple of 4 bytes: 5 pixels need 15 bytes and take (15 + 3)
  // & ~3 = 16. With one value in every byte, the order of the colour channels does not matter.
  std::memset(bits, 127, static_cast<size_t>((kSurfaceWidth * 3 + 3) & ~3) * kSurfaceHeight);
  Child(row, WS_EX_CLIENTEDGE, L"PlainCanvas", L"", 0, row.rect.h);
}

void Field(const LayoutRow& row, bool readOnly) {
  HWND hwnd = Child(row, readOnly ? 0 : WS_EX_CLIENTEDGE, L"EDIT", FirstText(row.id),
                    ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | (readOnly ? ES_READONLY : 0), row.rect.h);
  if (!readOnly) SendMessageW(hwnd, EM_SETLIMITTEXT, 32767, 0);
}

void List(const LayoutRow& row) {
  HWND hwnd = Child(row, 0, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 270);
  // The closed box as tall as its row: its selection field takes the difference.
  RECT r;
  GetWindowRect(hwnd, &r);
  const LRESULT item = SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  // Index -1 means the selection field, not the list items. With an item height of 16, a closed
  // box of 24 and a row of 22, it becomes 16 + 22 - 24 = 14.
  SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item + row.rect.h - (r.bottom - r.top));
  // Reserves room for more items than the table has, so the list's memory need not grow repeatedly
  // while it is filled.
  SendMessageW(hwnd, CB_INITSTORAGE, 2048, LPARAM{64} * 1024);
  wchar_t entry[64];
  for (const std::string_view text : kolorvik::NamedColourTable) {
    const int32_t n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int32_t>(text.size()), entry, 63);
    // The conversion gets an explicit length and so writes no terminator; the limit of 63 leaves
    // room for this one. A failed conversion returns 0 and gives an empty entry.
    entry[n > 0 ? n : 0] = 0;
    SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
}

// The program's layout table, row by row, each made with its plain calls.
void MakeControls() {
  for (const LayoutRow& row : kolorvik::kLayout) {
    switch (row.kind) {
      case Kind::Label: Label(row); break;
      case Kind::Slider: Slider(row); break;
      case Kind::Readout: Field(row, true); break;
      case Kind::Canvas: Swatch(row); break;
      case Kind::CodeField: Field(row, false); break;
      case Kind::List: List(row); break;
    }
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
  // Registering copies the structure, so it can be reused with only the differing members changed.
  // The canvas has no background brush, as CanvasProc answers the erase message itself.
  wc.lpfnWndProc = CanvasProc;
  wc.hbrBackground = nullptr;
  wc.lpszClassName = L"PlainCanvas";
  RegisterClassExW(&wc);
  const DWORD style = WS_CAPTION | WS_SYSMENU;
  RECT outer{0, 0, 400, 260};
  // Grows the 400 by 260 client area to the outer size. Left and top turn negative, hence the
  // subtractions: -3 to 403 gives a width of 406.
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  const int32_t width = outer.right - outer.left;
  const int32_t height = outer.bottom - outer.top;
  g_window = CreateWindowExW(0, L"PlainWindow", L"Plain", style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                             (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr,
                             instance, nullptr);
  if (g_window == nullptr) return 0;
  ShowWindow(g_window, SW_SHOWNORMAL);
  SetForegroundWindow(g_window);
  // Paints the empty window at once, before the controls are made.
  UpdateWindow(g_window);
  MakeControls();
  MSG msg;
  // Stops on WM_QUIT, which gives 0, and also on an error, which gives -1.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
