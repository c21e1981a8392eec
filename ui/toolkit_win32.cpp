// The toolkit over plain Win32 and Common Controls 6. Controls are children of
// the one top-level window, addressed by their numbers; this file only reports
// what the controls say, the notification rule lives in toolkit_core.cpp.
//
// What it provides natively and what it emulates:
// - Slider actions: a native SCROLLBAR, which only reports; the new position
//   for step, page and drag (SB_THUMBTRACK) is worked out and set here, then
//   the action is reported, also one that leaves the position unchanged.
// - Shortcuts: a native accelerator table of the plain keys, matched in
//   ProcessOneMessage before the message reaches any control, and only while
//   the window is the active one.
// - Tab and Shift+Tab: taken in the same place, before the focused control;
//   the next control comes from GetNextDlgTabItem, the first and the last
//   (nothing focused) from a walk over the children.
// - The wait: PeekMessage, else MsgWaitForMultipleObjectsEx with the time-out
//   and one more PeekMessage; one message per call.
// - The modal box: MessageBoxA and its own modal loop, owned by the foreground
//   window when that is ours; the program's other windows disabled around it.
// - Texts: the ANSI calls (GetWindowTextA, SetWindowTextA, CB_ADDSTRING).
// - Close requests: WM_CLOSE reported and not acted on.
// - Drawing: a 24-bit DIB section per canvas, written directly and shown at
//   once on CloseDrawing.
// - DPI query: none here; the screen backend has it.
// - A failed read: a missing control's text is "", a missing slider's
//   position 0, a list with nothing chosen "".
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/toolkit_backend.h"

namespace kolorvik::backend {
namespace {

enum class Kind { None, Window, Label, Slider, Edit, Canvas, List };

// A canvas's 24-bit drawing surface, selected into a memory DC of its own.
struct Surface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint8_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};

struct Control {
  HWND hwnd = nullptr;
  Kind kind = Kind::None;
  Surface surface;
};

constexpr int32_t kMaxControls = 64;
constexpr char kWindowClass[] = "KolorvikWindow";
constexpr char kCanvasClass[] = "KolorvikCanvas";
// Rows of the opened list below the closed box; the platform may show fewer.
constexpr int32_t kDroppedListHeight = 240;

Control g_controls[kMaxControls];
HINSTANCE g_instance = nullptr;
HWND g_window = nullptr;
HFONT g_font = nullptr;
std::vector<ACCEL> g_shortcuts;
HACCEL g_accelerators = nullptr;
// From opening the window until the loop's first wait the program builds it:
// the controls are made with redrawing switched off and are painted once, with
// their texts, positions and entries in place, at the first wait. Under Wine
// every needless paint of a control costs milliseconds of start-up.
bool g_startingUp = false;

Control* Find(ControlId id) {
  if (id < 0 || id >= kMaxControls || g_controls[id].hwnd == nullptr) return nullptr;
  return &g_controls[id];
}

Control* Find(ControlId id, Kind kind) {
  Control* c = Find(id);
  return c != nullptr && c->kind == kind ? c : nullptr;
}

ControlId IdOf(HWND hwnd) {
  for (ControlId id = 0; id < kMaxControls; ++id) {
    if (g_controls[id].hwnd == hwnd && hwnd != nullptr) return id;
  }
  return -1;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Positions a user can reach: minimum .. maximum - page + 1.
int32_t ClampToReach(const SCROLLINFO& si, int32_t position) {
  const int32_t page = si.nPage > 0 ? static_cast<int32_t>(si.nPage) : 1;
  const int32_t top = si.nMax - page + 1;
  return Clamp(position, si.nMin, top < si.nMin ? si.nMin : top);
}

SCROLLINFO ReadScrollInfo(HWND slider) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(slider, SB_CTL, &si);
  return si;
}

void SetScrollPosition(HWND slider, int32_t position) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = position;
  SetScrollInfo(slider, SB_CTL, &si, g_startingUp ? FALSE : TRUE);
}

// The slider works out its new position itself, sets it, and only then says
// so; every action is reported, also one that leaves the position unchanged.
void OnSliderAction(HWND slider, int32_t action) {
  const ControlId id = IdOf(slider);
  if (id < 0) return;
  const SCROLLINFO si = ReadScrollInfo(slider);
  const int32_t page = static_cast<int32_t>(si.nPage);
  int32_t position = si.nPos;
  switch (action) {
    case SB_LINELEFT: position -= 1; break;
    case SB_LINERIGHT: position += 1; break;
    case SB_PAGELEFT: position -= page; break;
    case SB_PAGERIGHT: position += page; break;
    case SB_THUMBTRACK: position = si.nTrackPos; break;
    default: break;
  }
  SetScrollPosition(slider, ClampToReach(si, position));
  tk::ReportNotification(id, tk::Notification::Change);
}

void OnControlCommand(HWND control, int32_t code) {
  const ControlId id = IdOf(control);
  if (id < 0) return;
  const Kind kind = g_controls[id].kind;
  const bool change = (kind == Kind::Edit && code == EN_CHANGE) ||
                      (kind == Kind::List && code == CBN_SELCHANGE);
  tk::ReportNotification(id, change ? tk::Notification::Change : tk::Notification::Other);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (lParam != 0) {
        OnControlCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      } else if (HIWORD(wParam) == 1) {
        tk::ReportCommand(LOWORD(wParam));  // from the accelerator table
      }
      return 0;
    case WM_HSCROLL:
      if (lParam != 0) OnSliderAction(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return 0;
    case WM_CLOSE:
      // Close box, system menu and Alt+F4 all end here; the window stays
      // until the end sequence frees it.
      tk::ReportCloseRequest();
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void Present(const Control& c, HDC target) {
  const Surface& s = c.surface;
  if (s.dc != nullptr) BitBlt(target, 0, 0, s.width, s.height, s.dc, 0, 0, SRCCOPY);
}

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      const ControlId id = IdOf(hwnd);
      if (id >= 0) Present(g_controls[id], dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

bool RegisterWindowClass(const char* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = g_instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = background;
  wc.lpszClassName = name;  // no icon of its own
  return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND MakeChild(ControlId id, Kind kind, DWORD exStyle, const char* cls, std::string_view text,
               DWORD style, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (g_window == nullptr || id < 0 || id >= kMaxControls || g_controls[id].hwnd != nullptr) {
    return nullptr;
  }
  const std::string caption(text);
  HWND hwnd = CreateWindowExA(exStyle, cls, caption.c_str(), WS_CHILD | WS_VISIBLE | style, x, y,
                              w, h, g_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              g_instance, nullptr);
  if (hwnd == nullptr) return nullptr;
  if (g_startingUp) SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
  g_controls[id].hwnd = hwnd;
  g_controls[id].kind = kind;
  return hwnd;
}

bool MakeSurface(Surface* s, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) {
    DeleteObject(bitmap);
    return false;
  }
  s->previous = SelectObject(dc, bitmap);
  s->dc = dc;
  s->bitmap = bitmap;
  s->bits = static_cast<uint8_t*>(bits);
  s->width = width;
  s->height = height;
  s->stride = (width * 3 + 3) & ~3;
  std::memset(s->bits, 0xFF, static_cast<size_t>(s->stride) * static_cast<size_t>(height));
  return true;
}

void FreeSurface(Surface* s) {
  if (s->dc != nullptr) {
    SelectObject(s->dc, s->previous);
    DeleteDC(s->dc);
  }
  if (s->bitmap != nullptr) DeleteObject(s->bitmap);
  *s = Surface{};
}

// A closed drop-down list takes its height from its font. Adjust the height
// of its selection field until the whole closed box has the wanted height;
// what a request gives is the platform's, so each try corrects the last.
void SetClosedHeight(HWND list, int32_t height) {
  const auto closedHeight = [list] {
    RECT r;
    GetWindowRect(list, &r);
    return static_cast<int32_t>(r.bottom - r.top);
  };
  LRESULT request = SendMessageA(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  if (request == CB_ERR) return;
  for (int32_t attempt = 0; attempt < 4; ++attempt) {
    const int32_t closed = closedHeight();
    if (closed == height) return;
    request += height - closed;
    if (request <= 0) return;
    SendMessageA(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), request);
  }
}

void FinishStartUp() {
  g_startingUp = false;
  for (const Control& c : g_controls) {
    if (c.hwnd != nullptr && c.hwnd != g_window) SendMessageA(c.hwnd, WM_SETREDRAW, TRUE, 0);
  }
  RedrawWindow(g_window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// First or last control of the window that Tab can reach.
HWND EdgeTabItem(bool last) {
  HWND found = nullptr;
  for (HWND c = GetWindow(g_window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    const LONG style = GetWindowLongA(c, GWL_STYLE);
    if ((style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) != (WS_TABSTOP | WS_VISIBLE)) continue;
    found = c;
    if (!last) break;
  }
  return found;
}

void MoveFocus(bool backward) {
  // The focused control, or the child of the window that holds it.
  HWND current = GetFocus();
  while (current != nullptr && current != g_window && GetAncestor(current, GA_PARENT) != g_window) {
    current = GetAncestor(current, GA_PARENT);
  }
  if (current == g_window) current = nullptr;
  HWND next = current != nullptr ? GetNextDlgTabItem(g_window, current, backward ? TRUE : FALSE)
                                 : EdgeTabItem(backward);
  if (next == nullptr) return;
  SetFocus(next);
  // As in dialogs: a field reached by Tab has its whole text selected.
  if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessageA(next, EM_SETSEL, 0, -1);
  }
}

bool KeyDown(int32_t vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Shortcuts and Tab are the window's, taken before the focused control sees
// the key, and only while the window is the active one.
bool TakeWindowKey(MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
  if (g_window == nullptr || GetActiveWindow() != g_window) return false;
  if (msg->hwnd != g_window && !IsChild(g_window, msg->hwnd)) return false;
  if (g_accelerators != nullptr && TranslateAcceleratorA(g_window, g_accelerators, msg)) {
    return true;
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && !KeyDown(VK_CONTROL) &&
      !KeyDown(VK_MENU)) {
    MoveFocus(KeyDown(VK_SHIFT));
    return true;
  }
  return false;
}

WORD VirtualKey(tk::Key key) {
  switch (key) {
    case tk::Key::F1: return VK_F1;
    case tk::Key::F4: return VK_F4;
    case tk::Key::F5: return VK_F5;
    case tk::Key::F6: return VK_F6;
    case tk::Key::F7: return VK_F7;
    case tk::Key::F8: return VK_F8;
  }
  return 0;
}

struct DisabledWindows {
  HWND owner;
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableOther(HWND hwnd, LPARAM data) {
  auto* d = reinterpret_cast<DisabledWindows*>(data);
  if (hwnd != d->owner && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    EnableWindow(hwnd, FALSE);
    d->windows.push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

bool Init() {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);
  g_instance = GetModuleHandleA(nullptr);
  g_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return RegisterWindowClass(kWindowClass, WindowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)) &&
         RegisterWindowClass(kCanvasClass, CanvasProc, nullptr);
}

bool OpenWindow(ControlId id, int32_t clientWidth, int32_t clientHeight, std::string_view title) {
  if (g_window != nullptr || id < 0 || id >= kMaxControls) return false;
  // Caption with system menu and close box; no minimise or maximise box and
  // no sizing border, so the window keeps its size.
  const DWORD style = WS_CAPTION | WS_SYSMENU;
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  const int32_t width = outer.right - outer.left;
  const int32_t height = outer.bottom - outer.top;
  const std::string caption(title);
  HWND hwnd = CreateWindowExA(0, kWindowClass, caption.c_str(), style, 0, 0, width, height, nullptr,
                              nullptr, g_instance, nullptr);
  if (hwnd == nullptr) return false;
  // Centred on the primary screen's full size, not its work area.
  const int32_t left = tk::CentredOffset(GetSystemMetrics(SM_CXSCREEN), width);
  const int32_t top = tk::CentredOffset(GetSystemMetrics(SM_CYSCREEN), height);
  SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  g_window = hwnd;
  g_startingUp = true;
  g_controls[id].hwnd = hwnd;
  g_controls[id].kind = Kind::Window;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd);
  UpdateWindow(hwnd);
  return true;
}

void CreateLabel(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                 tk::LabelStyle style) {
  DWORD exStyle = 0;
  DWORD ss = SS_LEFT;
  if (style == tk::LabelStyle::Centred) ss = SS_CENTER;
  // A client edge is 2 pixels on each side, so a frame 2 pixels larger than
  // its slider draws its border just outside it.
  if (style == tk::LabelStyle::SunkenBorder) exStyle = WS_EX_CLIENTEDGE;
  MakeChild(id, Kind::Label, exStyle, "STATIC", text, ss, x, y, w, h);
}

void CreateSlider(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t minimum,
                  int32_t maximum, int32_t page) {
  HWND hwnd = MakeChild(id, Kind::Slider, 0, "SCROLLBAR", "", SBS_HORZ, x, y, w, h);
  if (hwnd == nullptr) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = minimum;
  si.nMax = maximum;
  si.nPage = page > 0 ? static_cast<UINT>(page) : 0;
  si.nPos = minimum;
  SetScrollInfo(hwnd, SB_CTL, &si, g_startingUp ? FALSE : TRUE);
}

void CreateEditField(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h,
                     std::string_view text, tk::EditStyle style) {
  DWORD es = ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
  DWORD exStyle = WS_EX_CLIENTEDGE;
  if (style == tk::EditStyle::ReadOnlyBorderless) {
    es |= ES_READONLY;
    exStyle = 0;
  }
  MakeChild(id, Kind::Edit, exStyle, "EDIT", text, es, x, y, w, h);
}

void CreateCanvas(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (MakeChild(id, Kind::Canvas, WS_EX_CLIENTEDGE, kCanvasClass, "", 0, x, y, w, h) == nullptr) {
    return;
  }
  MakeSurface(&g_controls[id].surface, w - 4, h - 4);
}

void CreateDropDownList(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  HWND hwnd = MakeChild(id, Kind::List, 0, "COMBOBOX", "",
                        CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x, y, w,
                        h + kDroppedListHeight);
  if (hwnd == nullptr) return;
  SetClosedHeight(hwnd, h);
  // The named colours come right after: room for them at once.
  SendMessageA(hwnd, CB_INITSTORAGE, 2048, 64 * 1024);
}

std::string GetControlText(ControlId id) {
  Control* c = Find(id);
  if (c == nullptr) return {};
  const int32_t length = GetWindowTextLengthA(c->hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int32_t copied = GetWindowTextA(c->hwnd, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

void SetControlText(ControlId id, std::string_view text) {
  Control* c = Find(id);
  if (c == nullptr) return;
  const std::string value(text);
  SetWindowTextA(c->hwnd, value.c_str());
}

int32_t GetSliderPosition(ControlId id) {
  Control* c = Find(id, Kind::Slider);
  return c != nullptr ? GetScrollPos(c->hwnd, SB_CTL) : 0;
}

void SetSliderPosition(ControlId id, int32_t position) {
  Control* c = Find(id, Kind::Slider);
  if (c == nullptr) return;
  SetScrollPosition(c->hwnd, ClampToReach(ReadScrollInfo(c->hwnd), position));
}

void AddListEntry(ControlId id, std::string_view text) {
  Control* c = Find(id, Kind::List);
  if (c == nullptr) return;
  const std::string entry(text);
  SendMessageA(c->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

std::string GetListEntryText(ControlId id) {
  Control* c = Find(id, Kind::List);
  if (c == nullptr) return {};
  const LRESULT index = SendMessageA(c->hwnd, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return {};
  const LRESULT length = SendMessageA(c->hwnd, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR || length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const LRESULT copied =
      SendMessageA(c->hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

void AddShortcut(ControlId window, tk::Key key, int32_t command) {
  if (Find(window, Kind::Window) == nullptr) return;
  ACCEL accel{};
  accel.fVirt = FVIRTKEY;  // the plain key: no Shift, Ctrl or Alt
  accel.key = VirtualKey(key);
  accel.cmd = static_cast<WORD>(command);
  g_shortcuts.push_back(accel);
  if (g_accelerators != nullptr) DestroyAcceleratorTable(g_accelerators);
  g_accelerators =
      CreateAcceleratorTableA(g_shortcuts.data(), static_cast<int32_t>(g_shortcuts.size()));
}

void ProcessOneMessage(int32_t timeoutMs) {
  if (g_startingUp) FinishStartUp();
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
  }
  if (TakeWindowKey(&msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

void ShowMessageBox(std::string_view title, std::string_view text) {
  HWND owner = GetForegroundWindow();
  DWORD process = 0;
  if (owner != nullptr) GetWindowThreadProcessId(owner, &process);
  if (process != GetCurrentProcessId()) owner = nullptr;
  // The box disables its owner itself; the program's other windows too.
  DisabledWindows disabled{owner, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&disabled));
  const std::string caption(title);
  const std::string body(text);
  MessageBoxA(owner, body.c_str(), caption.c_str(), MB_OK);
  for (HWND hwnd : disabled.windows) EnableWindow(hwnd, TRUE);
}

bool OpenDrawing(ControlId canvas) {
  Control* c = Find(canvas, Kind::Canvas);
  if (c == nullptr || c->surface.dc == nullptr) return false;
  GdiFlush();  // the bits are written directly below
  return true;
}

void FillRectangle(ControlId canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  Control* c = Find(canvas, Kind::Canvas);
  if (c == nullptr || c->surface.bits == nullptr) return;
  Surface& s = c->surface;
  const int64_t x0 = x < 0 ? 0 : x;
  const int64_t y0 = y < 0 ? 0 : y;
  const int64_t x1 = static_cast<int64_t>(x) + w < s.width ? static_cast<int64_t>(x) + w : s.width;
  const int64_t y1 =
      static_cast<int64_t>(y) + h < s.height ? static_cast<int64_t>(y) + h : s.height;
  const auto red = static_cast<uint8_t>(colour & 0xFF);
  const auto green = static_cast<uint8_t>((colour >> 8) & 0xFF);
  const auto blue = static_cast<uint8_t>((colour >> 16) & 0xFF);
  for (int64_t row = y0; row < y1; ++row) {
    uint8_t* p = s.bits + row * s.stride + x0 * 3;
    for (int64_t col = x0; col < x1; ++col) {
      *p++ = blue;  // DIB pixels are stored blue, green, red
      *p++ = green;
      *p++ = red;
    }
  }
}

void CloseDrawing(ControlId canvas) {
  Control* c = Find(canvas, Kind::Canvas);
  if (c == nullptr) return;
  // Shown at once, not at the next repaint of the window.
  HDC dc = GetDC(c->hwnd);
  if (dc == nullptr) return;
  Present(*c, dc);
  ReleaseDC(c->hwnd, dc);
}

void ReleaseAll() {
  if (g_window != nullptr) DestroyWindow(g_window);
  for (Control& c : g_controls) FreeSurface(&c.surface);
  for (Control& c : g_controls) c = Control{};
  g_window = nullptr;
  g_startingUp = false;
  if (g_accelerators != nullptr) DestroyAcceleratorTable(g_accelerators);
  g_accelerators = nullptr;
  g_shortcuts.clear();
  UnregisterClassA(kCanvasClass, g_instance);
  UnregisterClassA(kWindowClass, g_instance);
}

}  // namespace kolorvik::backend
