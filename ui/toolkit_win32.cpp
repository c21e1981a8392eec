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
//   the window is the active one. Emulated around it: an auto-repeat (the
//   system's flag, or a press seen by a thread keyboard hook with no release
//   since) and the keys with Shift, Ctrl or Alt are taken there too and do
//   nothing; Alt+F4 is turned into the close request there, since a focused
//   drop-down list would swallow it.
// - Tab and Shift+Tab: taken in the same place, before the focused control;
//   the next control comes from GetNextDlgTabItem, the first and the last
//   (nothing focused) from a walk over the children.
// - Focus: emulated as dialogs keep it; the control focused last is focused
//   again when the window is activated (after the box, after another window).
// - The wait: PeekMessageW, else MsgWaitForMultipleObjectsEx with the
//   time-out and one more PeekMessageW; one message per call. A program-made
//   text equal to the shown one and a fill that changes no pixel are left
//   undone, as is a slider position it holds already, so that they post no
//   repaint that would end the next wait early.
// - The modal box: MessageBoxW and its own modal loop, owned by the foreground
//   window when that is ours; the program's other windows disabled around it.
// - Texts: the wide-character calls, UTF-8 to and from the program; code
//   fields take at most 32,767 characters (EM_SETLIMITTEXT).
// - Close requests: WM_CLOSE reported and not acted on.
// - Drawing: a 24-bit DIB section per canvas, written directly and shown at
//   once on CloseDrawing.
// - Accessible names: a code field's caption, a slider's channel label, a
//   readout's label and "value", the list "Named colours"; worked out at the
//   first WM_GETOBJECT (the controls' procedures are wrapped to see it), given to the
//   system's property service, and where that refuses (Wine 8: stubs) the
//   control's request is answered with the system's own object under the
//   name (accessible_win32.cpp). Nothing of it at start-up.
// - DPI query: none here; the screen backend has it.
// - A failed read: a missing control's text is "", a missing slider's
//   position 0, a list with nothing chosen "".

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/accessible_win32.h"
#include "ui/toolkit_backend.h"

namespace kolorvik::backend {
namespace {

enum class Kind { None, Window, Label, Slider, Edit, Canvas, List };

// A canvas's 24-bit drawing surface, selected into a memory DC of its own.
struct Surface {
  HDC dc = nullptr;
  bool changed = false;  // pixels written since the picture was last shown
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
  std::wstring name;  // accessible name, given when a tool first asks
};

constexpr int32_t kMaxControls = 64;
constexpr wchar_t kWindowClass[] = L"KolorvikWindow";
constexpr wchar_t kCanvasClass[] = L"KolorvikCanvas";
// The longest text a code field takes, as on every build of the program.
constexpr WPARAM kEditLimit = 32767;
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
// The control that had the keyboard focus last, given it back whenever the
// window is activated again (after the information box, another window).
HWND g_lastFocus = nullptr;
// Shortcut keys held down, as this thread saw their presses and releases, in
// its own loop and in the modal box's alike. The system's repeat flag alone
// is not enough: a change of the active window may reset its key state while
// the key is still held.
HHOOK g_keyHook = nullptr;
bool g_held[256] = {};
bool g_repeated[256] = {};
// Accessible names are worked out and handed to the system only when an
// assistive tool first asks for an object: nothing of it at start-up.
bool g_named = false;
bool g_namedByService = false;

// Control texts are UTF-16 to the system and UTF-8 to the program.
std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int32_t size = static_cast<int32_t>(text.size());
  const int32_t length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int32_t size = static_cast<int32_t>(wide.size());
  const int32_t length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

std::wstring WindowText(HWND hwnd) {
  const int32_t length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int32_t copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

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
  if ((kind == Kind::Edit && code == EN_SETFOCUS) || (kind == Kind::List && code == CBN_SETFOCUS)) {
    g_lastFocus = control;
  }
  const bool change =
      (kind == Kind::Edit && code == EN_CHANGE) || (kind == Kind::List && code == CBN_SELCHANGE);
  tk::ReportNotification(id, change ? tk::Notification::Change : tk::Notification::Other);
}

RECT PlaceOf(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, g_window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Assistive tools hear each control by the label that captions it: a code
// field by the caption right above it, a slider by its channel's label above,
// a readout by the label on its line and "value". The list has no label.
enum class Caption { Above, Band, Row };

std::wstring LabelText(Caption how, const RECT& c) {
  const Control* best = nullptr;
  LONG bestTop = 0;
  for (const Control& label : g_controls) {
    if (label.kind != Kind::Label) continue;
    const RECT r = PlaceOf(label.hwnd);
    const bool fits = (how == Caption::Above && r.left == c.left && r.bottom == c.top) ||
                      (how == Caption::Band && r.left == c.left && r.bottom <= c.top) ||
                      (how == Caption::Row && r.top == c.top && r.left < c.left);
    if (fits && (best == nullptr || r.top > bestTop)) {
      best = &label;
      bestTop = r.top;
    }
  }
  return best != nullptr ? WindowText(best->hwnd) : std::wstring();
}

void NameControls() {
  if (g_named || g_window == nullptr) return;
  g_named = true;
  HWND controls[kMaxControls] = {};
  std::wstring names[kMaxControls];
  for (ControlId id = 0; id < kMaxControls; ++id) {
    Control& c = g_controls[id];
    if (c.hwnd == nullptr) continue;
    const RECT r = PlaceOf(c.hwnd);
    const bool readOnly = (GetWindowLongW(c.hwnd, GWL_STYLE) & ES_READONLY) != 0;
    if (c.kind == Kind::Edit && !readOnly) c.name = LabelText(Caption::Above, r);
    if (c.kind == Kind::Edit && readOnly) {
      c.name = LabelText(Caption::Row, r);
      if (!c.name.empty()) c.name += L" value";
    }
    if (c.kind == Kind::Slider) c.name = LabelText(Caption::Band, r);
    if (c.kind == Kind::List) c.name = L"Named colours";
    controls[id] = c.hwnd;
    names[id] = c.name;
  }
  g_namedByService = NameThroughPropertyService(controls, names, kMaxControls);
}

// The controls' own requests for their accessible object pass through here;
// every other message goes straight on to the control's own procedure, kept
// in the window's user data (no lookup that would cost Wine a server request
// for each of the list's 1181 entries).
LRESULT CALLBACK OnControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_GETOBJECT) {
    NameControls();
    const ControlId id = IdOf(hwnd);
    LRESULT answer = 0;
    if (!g_namedByService && id >= 0 && static_cast<LONG>(lParam) == OBJID_CLIENT &&
        !g_controls[id].name.empty() && AnswerWithName(hwnd, wParam, g_controls[id].name, &answer)) {
      return answer;
    }
  }
  return CallWindowProcW(own, hwnd, message, wParam, lParam);
}

bool IsOwnWindow(HWND hwnd) {
  return hwnd != nullptr && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId();
}

// Gives the keyboard focus back to the control that had it last, as dialogs do.
bool RestoreFocus() {
  if (g_lastFocus == nullptr || !IsWindow(g_lastFocus) || !IsWindowEnabled(g_lastFocus)) return false;
  SetFocus(g_lastFocus);
  return true;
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
    case WM_ACTIVATE:
      // Keys released while another program was active were never seen here.
      if (LOWORD(wParam) != WA_INACTIVE && !IsOwnWindow(reinterpret_cast<HWND>(lParam))) {
        for (bool& held : g_held) held = false;
      }
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd, focus)) g_lastFocus = focus;
      } else if (HIWORD(wParam) == 0 && RestoreFocus()) {
        return 0;  // the system would focus the window itself
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETFOCUS: RestoreFocus(); return 0;
    case WM_GETOBJECT: NameControls(); return DefWindowProcW(hwnd, message, wParam, lParam);
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

void Present(const Control& c, HDC target) {
  const Surface& s = c.surface;
  if (s.dc != nullptr) BitBlt(target, 0, 0, s.width, s.height, s.dc, 0, 0, SRCCOPY);
}

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;  // the picture covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      const ControlId id = IdOf(hwnd);
      if (id >= 0) Present(g_controls[id], dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

bool RegisterWindowClass(const wchar_t* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = g_instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = background;
  wc.lpszClassName = name;  // no icon of its own
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND MakeChild(ControlId id, Kind kind, DWORD exStyle, const wchar_t* cls, std::string_view text, DWORD style,
               int32_t x, int32_t y, int32_t w, int32_t h) {
  if (g_window == nullptr || id < 0 || id >= kMaxControls || g_controls[id].hwnd != nullptr) {
    return nullptr;
  }
  const std::wstring caption = Wide(text);
  HWND hwnd =
      CreateWindowExW(exStyle, cls, caption.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, g_window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_instance, nullptr);
  if (hwnd == nullptr) return nullptr;
  if (g_startingUp) SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
  g_controls[id].hwnd = hwnd;
  g_controls[id].kind = kind;
  if (kind == Kind::Edit || kind == Kind::Slider || kind == Kind::List) {
    const LONG_PTR own = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, own);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OnControlMessage));
  }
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
  LRESULT request = SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  if (request == CB_ERR) return;
  for (int32_t attempt = 0; attempt < 4; ++attempt) {
    const int32_t closed = closedHeight();
    if (closed == height) return;
    request += height - closed;
    if (request <= 0) return;
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), request);
  }
}

void FinishStartUp() {
  g_startingUp = false;
  for (const Control& c : g_controls) {
    if (c.hwnd != nullptr && c.hwnd != g_window) SendMessageW(c.hwnd, WM_SETREDRAW, TRUE, 0);
  }
  RedrawWindow(g_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// First or last control of the window that Tab can reach.
HWND EdgeTabItem(bool last) {
  HWND found = nullptr;
  for (HWND c = GetWindow(g_window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    const LONG style = GetWindowLongW(c, GWL_STYLE);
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
  if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessageW(next, EM_SETSEL, 0, -1);
  }
}

bool KeyDown(int32_t vk) { return (GetKeyState(vk) & 0x8000) != 0; }

bool IsShortcutKey(WPARAM vk) {
  return vk == VK_F1 || vk == VK_F4 || vk == VK_F5 || vk == VK_F6 || vk == VK_F7 || vk == VK_F8;
}

LRESULT CALLBACK OnKeyboard(int code, WPARAM vk, LPARAM flags) {
  if (code == HC_ACTION && vk < 256) {
    const bool released = (flags & (1u << 31)) != 0;
    g_repeated[vk] = !released && g_held[vk];
    g_held[vk] = !released;
  }
  return CallNextHookEx(g_keyHook, code, vk, flags);
}

// Shortcuts and Tab are the window's, taken before the focused control sees
// the key, and only while the window is the active one. The shortcut keys
// are the window's in every form: only a fresh press of the plain key is a
// command; its auto-repeats and the key with Shift, Ctrl or Alt do nothing
// (the list would drop down on Shift+F4), except Alt+F4, which closes.
bool TakeWindowKey(MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
  if (g_window == nullptr || GetActiveWindow() != g_window) return false;
  if (msg->hwnd != g_window && !IsChild(g_window, msg->hwnd)) return false;
  if (IsShortcutKey(msg->wParam)) {
    const bool repeat = (msg->lParam & (1 << 30)) != 0 || g_repeated[msg->wParam];
    const bool alt = KeyDown(VK_MENU) || (HIWORD(msg->lParam) & KF_ALTDOWN) != 0;
    if (repeat) return true;
    // The focused list would swallow it: the close request is made here.
    if (alt && msg->wParam == VK_F4) {
      SendMessageW(g_window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return true;
    }
    if (alt || KeyDown(VK_SHIFT) || KeyDown(VK_CONTROL)) return true;
    if (g_accelerators != nullptr) TranslateAcceleratorW(g_window, g_accelerators, msg);
    return true;
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU)) {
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
  g_instance = GetModuleHandleW(nullptr);
  g_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  g_keyHook = SetWindowsHookExW(WH_KEYBOARD, OnKeyboard, nullptr, GetCurrentThreadId());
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
  const std::wstring caption = Wide(title);
  HWND hwnd = CreateWindowExW(0, kWindowClass, caption.c_str(), style, 0, 0, width, height, nullptr, nullptr,
                              g_instance, nullptr);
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
  MakeChild(id, Kind::Label, exStyle, L"STATIC", text, ss, x, y, w, h);
}

void CreateSlider(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t minimum, int32_t maximum,
                  int32_t page) {
  HWND hwnd = MakeChild(id, Kind::Slider, 0, L"SCROLLBAR", "", SBS_HORZ, x, y, w, h);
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

void CreateEditField(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                     tk::EditStyle style) {
  DWORD es = ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
  DWORD exStyle = WS_EX_CLIENTEDGE;
  if (style == tk::EditStyle::ReadOnlyBorderless) {
    es |= ES_READONLY;
    exStyle = 0;
  }
  HWND hwnd = MakeChild(id, Kind::Edit, exStyle, L"EDIT", text, es, x, y, w, h);
  // What the user may type or paste; the platform's own default is shorter.
  if (hwnd != nullptr) SendMessageW(hwnd, EM_SETLIMITTEXT, kEditLimit, 0);
}

void CreateCanvas(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (MakeChild(id, Kind::Canvas, WS_EX_CLIENTEDGE, kCanvasClass, "", 0, x, y, w, h) == nullptr) {
    return;
  }
  MakeSurface(&g_controls[id].surface, w - 4, h - 4);
}

void CreateDropDownList(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  HWND hwnd = MakeChild(id, Kind::List, 0, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x, y,
                        w, h + kDroppedListHeight);
  if (hwnd == nullptr) return;
  SetClosedHeight(hwnd, h);
  // The named colours come right after: room for them at once.
  SendMessageW(hwnd, CB_INITSTORAGE, 2048, 64 * 1024);
}

std::string GetControlText(ControlId id) {
  Control* c = Find(id);
  return c != nullptr ? Utf8(WindowText(c->hwnd)) : std::string();
}

void SetControlText(ControlId id, std::string_view text) {
  Control* c = Find(id);
  if (c == nullptr) return;
  // The same text again is left alone: rewriting it would repaint the field,
  // reset the user's selection and, while sampling, end every wait at once.
  const std::wstring value = Wide(text);
  if (value == WindowText(c->hwnd)) return;
  SetWindowTextW(c->hwnd, value.c_str());
}

int32_t GetSliderPosition(ControlId id) {
  Control* c = Find(id, Kind::Slider);
  return c != nullptr ? GetScrollPos(c->hwnd, SB_CTL) : 0;
}

void SetSliderPosition(ControlId id, int32_t position) {
  Control* c = Find(id, Kind::Slider);
  if (c == nullptr) return;
  const SCROLLINFO si = ReadScrollInfo(c->hwnd);
  const int32_t reach = ClampToReach(si, position);
  // Where it stands already: no redraw of the bar.
  if (reach != si.nPos) SetScrollPosition(c->hwnd, reach);
}

void AddListEntry(ControlId id, std::string_view text) {
  Control* c = Find(id, Kind::List);
  if (c == nullptr) return;
  const std::wstring entry = Wide(text);
  SendMessageW(c->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

std::string GetListEntryText(ControlId id) {
  Control* c = Find(id, Kind::List);
  if (c == nullptr) return {};
  const LRESULT index = SendMessageW(c->hwnd, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return {};
  const LRESULT length = SendMessageW(c->hwnd, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR || length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(c->hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return Utf8(text);
}

void AddShortcut(ControlId window, tk::Key key, int32_t command) {
  if (Find(window, Kind::Window) == nullptr) return;
  ACCEL accel{};
  accel.fVirt = FVIRTKEY;  // the plain key: no Shift, Ctrl or Alt
  accel.key = VirtualKey(key);
  accel.cmd = static_cast<WORD>(command);
  g_shortcuts.push_back(accel);
  if (g_accelerators != nullptr) DestroyAcceleratorTable(g_accelerators);
  g_accelerators = CreateAcceleratorTableW(g_shortcuts.data(), static_cast<int32_t>(g_shortcuts.size()));
}

void ProcessOneMessage(int32_t timeoutMs) {
  if (g_startingUp) FinishStartUp();
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return;
  }
  if (TakeWindowKey(&msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void ShowMessageBox(std::string_view title, std::string_view text) {
  HWND owner = GetForegroundWindow();
  DWORD process = 0;
  if (owner != nullptr) GetWindowThreadProcessId(owner, &process);
  if (process != GetCurrentProcessId()) owner = nullptr;
  // The box disables its owner itself; the program's other windows too.
  DisabledWindows disabled{owner, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&disabled));
  const std::wstring caption = Wide(title);
  const std::wstring body = Wide(text);
  MessageBoxW(owner, body.c_str(), caption.c_str(), MB_OK);
  for (HWND hwnd : disabled.windows) EnableWindow(hwnd, TRUE);
  // The system gives the activation back to the owner; the focus goes back
  // to the control that had it.
  if (GetActiveWindow() == g_window) RestoreFocus();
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
  const int64_t y1 = static_cast<int64_t>(y) + h < s.height ? static_cast<int64_t>(y) + h : s.height;
  const auto red = static_cast<uint8_t>(colour & 0xFF);
  const auto green = static_cast<uint8_t>((colour >> 8) & 0xFF);
  const auto blue = static_cast<uint8_t>((colour >> 16) & 0xFF);
  for (int64_t row = y0; row < y1; ++row) {
    uint8_t* p = s.bits + row * s.stride + x0 * 3;
    for (int64_t col = x0; col < x1; ++col, p += 3) {
      // DIB pixels are stored blue, green, red. The same colour again is no
      // change, and an unchanged picture is not shown again.
      if (p[0] == blue && p[1] == green && p[2] == red) continue;
      p[0] = blue;
      p[1] = green;
      p[2] = red;
      s.changed = true;
    }
  }
}

void CloseDrawing(ControlId canvas) {
  Control* c = Find(canvas, Kind::Canvas);
  if (c == nullptr || !c->surface.changed) return;
  c->surface.changed = false;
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
  g_lastFocus = nullptr;
  g_named = false;
  g_namedByService = false;
  ReleaseAccessibility();
  g_startingUp = false;
  if (g_keyHook != nullptr) UnhookWindowsHookEx(g_keyHook);
  g_keyHook = nullptr;
  if (g_accelerators != nullptr) DestroyAcceleratorTable(g_accelerators);
  g_accelerators = nullptr;
  g_shortcuts.clear();
  UnregisterClassW(kCanvasClass, g_instance);
  UnregisterClassW(kWindowClass, g_instance);
}

}  // namespace kolorvik::backend
