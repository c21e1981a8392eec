// The toolkit over plain Win32 and Common Controls 6. Controls are children of
// the one top-level window, addressed by their numbers; this file reports what
// the system says, and the program's rules are toolkit_core.cpp's. The list is
// the system's own, keys and all: the shared code's closed-list keys are
// modelled on it, and it gets no key reported as one of them.
//
// - Window: fixed size, caption with system menu and close box, centred by its outer size
//   native: WS_CAPTION | WS_SYSMENU, centred on the full screen by its AdjustWindowRectEx size
// - Labels: plain, centred, sunken border
//   native: STATIC with SS_LEFT, SS_CENTER or WS_EX_CLIENTEDGE
// - Sliders: horizontal, each user action reported raw (with the dragged thumb's place)
//   native: a SCROLLBAR's WM_HSCROLL code and, for SB_THUMBTRACK, its nTrackPos
// - Edit fields: editable with a sunken border or read-only borderless; kFieldLimit characters; undo
//   native: EDIT with WS_EX_CLIENTEDGE or ES_READONLY, EM_SETLIMITTEXT, the control's own undo
// - A paste into a field keeps its first line, as a single-line field does
//   native: a single-line EDIT pastes up to the first line break
// - A text the program writes into the focused field leaves the caret at its end
//   emulated: EM_SETSEL to the end of the program's text in the focused field
// - Canvas: a 24-bit surface inside a 2-pixel sunken border, filled by rectangles
//   emulated: a 24-bit DIB section written directly, shown at once on CloseDrawing
// - Drop-down list: a closed box, entries appended, chosen by mouse or keyboard
//   native: COMBOBOX with CBS_DROPDOWNLIST, its closed height set by CB_SETITEMHEIGHT, its own keys
// - Accessible names: each control's name from the table
//   emulated: at the first WM_GETOBJECT, the property service, else the system's object renamed
// - Keys: every key for the window reported before its focused control sees it
//   emulated: taken from the thread's queue in the wait while the window is active
// - Key repeats: the platform's own mark of an auto-repeat, and every press and release for the key state
//   emulated: lParam bit 30; a thread keyboard hook reports every press and release, the box's too
// - Focus: which control has it, and focusing one as Tab does
//   native: GetFocus and SetFocus, a field's whole text selected
// - The focus comes back to the control that had it once the box is closed
//   emulated: the control that had it last, kept on deactivation and given back on activation
// - Close requests: the close box and the system menu's Close
//   native: WM_CLOSE reported and not acted on
// - The wait: at most one platform message, waiting at most the time-out
//   native: PeekMessageW, else MsgWaitForMultipleObjectsEx and one more PeekMessageW
// - The modal box: one OK button; the window takes no input meanwhile
//   native: MessageBoxW, the program's other windows disabled around it
// - Texts: UTF-8 to and from the program
//   native: the wide-character calls, converted from and to UTF-8
// - A failed read: a missing control's text is "", its position 0
//   native: an empty window text or no chosen entry reads ""

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/accessible_win32.h"
#include "ui/toolkit_backend.h"

namespace kolorvik::backend {
namespace {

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
  Surface surface;
  std::wstring name;  // accessible name, given when a tool first asks
};

constexpr int32_t kMaxControls = tk::kLastControlId + 1;  // indexed by number
constexpr wchar_t kWindowClass[] = L"KolorvikWindow";
constexpr wchar_t kCanvasClass[] = L"KolorvikCanvas";
// Rows of the opened list below the closed box; the platform may show fewer.
constexpr int32_t kDroppedListHeight = 240;

Control g_controls[kMaxControls];
HINSTANCE g_instance = nullptr;
HWND g_window = nullptr;
HFONT g_font = nullptr;
// From opening the window until the loop's first wait the program builds it:
// the controls are made with redrawing switched off and are painted once, with
// their texts, positions and entries in place, at the first wait. Under Wine
// every needless paint of a control costs milliseconds of start-up.
bool g_startingUp = false;
// The control that had the keyboard focus last, given it back whenever the
// window is activated again (after the information box, another window).
HWND g_lastFocus = nullptr;
// Sees every press and release of this thread, in its own loop and in the
// modal box's alike, for the shared code's key state. The system's repeat
// flag alone is not enough: a change of the active window may reset its key
// state while the key is still held.
HHOOK g_keyHook = nullptr;
// Accessible names are handed to the system only when an assistive tool first
// asks for an object: nothing of it at start-up.
bool g_named = false;
bool g_namedByService = false;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK OnKeyboard(int code, WPARAM vk, LPARAM flags);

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

ControlId IdOf(HWND hwnd) {
  for (ControlId id = 0; id < kMaxControls; ++id) {
    if (g_controls[id].hwnd == hwnd && hwnd != nullptr) return id;
  }
  return -1;
}

tk::ControlKind KindOf(ControlId id) {
  const tk::ControlRecord* r = tk::FindControl(id);
  return r != nullptr ? r->kind : tk::ControlKind::Label;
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

}  // namespace

// ---- the toolkit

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

// ---- the window

namespace {

void OnSliderAction(HWND slider, int32_t code);
void OnControlCommand(HWND control, int32_t code);
void NameControls();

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
      if (lParam != 0) OnControlCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_HSCROLL:
      if (lParam != 0) OnSliderAction(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return 0;
    case WM_CLOSE:
      // Close box and system menu end here; the window stays until the end
      // sequence frees it.
      tk::ReportCloseRequest();
      return 0;
    case WM_ACTIVATE:
      // Keys released while another program was active were never seen here.
      if (LOWORD(wParam) != WA_INACTIVE && !IsOwnWindow(reinterpret_cast<HWND>(lParam))) {
        tk::ReportKeyboardBack(nullptr);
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

}  // namespace

bool OpenWindow(ControlId id, tk::Size client, std::string_view title) {
  if (g_window != nullptr || id < 0 || id >= kMaxControls) return false;
  // Caption with system menu and close box; no minimise or maximise box and
  // no sizing border, so the window keeps its size.
  const DWORD style = WS_CAPTION | WS_SYSMENU;
  RECT outer{0, 0, client.width, client.height};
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
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd);
  UpdateWindow(hwnd);
  return true;
}

// ---- controls

namespace {

void OnControlCommand(HWND control, int32_t code) {
  const ControlId id = IdOf(control);
  if (id < 0) return;
  const tk::ControlKind kind = KindOf(id);
  const bool edit = kind == tk::ControlKind::EditField, list = kind == tk::ControlKind::DropDownList;
  if ((edit && code == EN_SETFOCUS) || (list && code == CBN_SETFOCUS)) g_lastFocus = control;
  const bool change = (edit && code == EN_CHANGE) || (list && code == CBN_SELCHANGE);
  tk::ReportNotification(id, change ? tk::Notification::Change : tk::Notification::Other);
}

// The names of the table, handed to the system's property service; where that
// refuses (Wine 8: stubs), each control answers its own requests.
void NameControls() {
  if (g_named || g_window == nullptr) return;
  g_named = true;
  std::vector<HWND> controls;
  std::vector<std::wstring> names;
  for (const tk::ControlRecord& r : tk::ControlTable()) {
    Control* c = Find(r.id);
    if (c == nullptr || r.name.empty()) continue;
    c->name = Wide(r.name);
    controls.push_back(c->hwnd);
    names.push_back(c->name);
  }
  g_namedByService =
      NameThroughPropertyService(controls.data(), names.data(), static_cast<int>(controls.size()));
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

HWND MakeChild(const tk::ControlRecord& r, DWORD exStyle, const wchar_t* cls, std::string_view text,
               DWORD style, int32_t height) {
  if (g_window == nullptr || r.id < 0 || r.id >= kMaxControls || g_controls[r.id].hwnd != nullptr) {
    return nullptr;
  }
  const std::wstring caption = Wide(text);
  HWND hwnd = CreateWindowExW(exStyle, cls, caption.c_str(), WS_CHILD | WS_VISIBLE | style, r.rect.x,
                              r.rect.y, r.rect.w, height, g_window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(r.id)), g_instance, nullptr);
  if (hwnd == nullptr) return nullptr;
  if (g_startingUp) SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
  g_controls[r.id].hwnd = hwnd;
  if (r.kind == tk::ControlKind::EditField || r.kind == tk::ControlKind::Slider ||
      r.kind == tk::ControlKind::DropDownList) {
    const LONG_PTR own = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, own);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OnControlMessage));
  }
  return hwnd;
}

bool MakeSurface(Surface* s, tk::Size size) {
  if (size.width <= 0 || size.height <= 0) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = size.width;
  bi.bmiHeader.biHeight = -size.height;  // top-down rows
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
  s->width = size.width;
  s->height = size.height;
  s->stride = (size.width * 3 + 3) & ~3;
  std::memset(s->bits, 0xFF, static_cast<size_t>(s->stride) * static_cast<size_t>(size.height));
  return true;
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

}  // namespace

bool CreateLabel(const tk::ControlRecord& c, std::string_view text) {
  DWORD exStyle = 0;
  DWORD ss = SS_LEFT;
  if (c.labelStyle == tk::LabelStyle::Centred) ss = SS_CENTER;
  // A client edge is 2 pixels on each side, so a frame 2 pixels larger than
  // its slider draws its border just outside it.
  if (c.labelStyle == tk::LabelStyle::SunkenBorder) exStyle = WS_EX_CLIENTEDGE;
  return MakeChild(c, exStyle, L"STATIC", text, ss, c.rect.h) != nullptr;
}

bool CreateSlider(const tk::ControlRecord& c) {
  HWND hwnd = MakeChild(c, 0, L"SCROLLBAR", "", SBS_HORZ, c.rect.h);
  if (hwnd == nullptr) return false;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = c.range.minimum;
  si.nMax = c.range.maximum;
  si.nPage = c.range.page > 0 ? static_cast<UINT>(c.range.page) : 0;
  si.nPos = c.position;
  SetScrollInfo(hwnd, SB_CTL, &si, g_startingUp ? FALSE : TRUE);
  return true;
}

bool CreateEditField(const tk::ControlRecord& c, std::string_view text) {
  DWORD es = ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
  DWORD exStyle = WS_EX_CLIENTEDGE;
  if (c.editStyle == tk::EditStyle::ReadOnlyBorderless) {
    es |= ES_READONLY;
    exStyle = 0;
  }
  HWND hwnd = MakeChild(c, exStyle, L"EDIT", text, es, c.rect.h);
  // What the user may type or paste; the platform's own default is shorter.
  if (hwnd != nullptr) SendMessageW(hwnd, EM_SETLIMITTEXT, tk::kFieldLimit, 0);
  return hwnd != nullptr;
}

bool CreateCanvas(const tk::ControlRecord& c) {
  if (MakeChild(c, WS_EX_CLIENTEDGE, kCanvasClass, "", 0, c.rect.h) == nullptr) return false;
  MakeSurface(&g_controls[c.id].surface, tk::CanvasSurface(c));
  return true;
}

bool CreateDropDownList(const tk::ControlRecord& c) {
  HWND hwnd = MakeChild(c, 0, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                        c.rect.h + kDroppedListHeight);
  if (hwnd == nullptr) return false;
  SetClosedHeight(hwnd, c.rect.h);
  // The named colours come right after: room for them at once.
  SendMessageW(hwnd, CB_INITSTORAGE, 2048, LPARAM{64} * 1024);
  return true;
}

// ---- texts, sliders and lists

std::string GetControlText(ControlId id) {
  Control* c = Find(id);
  return c != nullptr ? Utf8(WindowText(c->hwnd)) : std::string();
}

void SetControlText(ControlId id, std::string_view text) {
  Control* c = Find(id);
  if (c == nullptr) return;
  const std::wstring value = Wide(text);
  SetWindowTextW(c->hwnd, value.c_str());
  // A new text puts the caret before it; in the field the user types in, the
  // next key goes on at its end instead.
  const tk::ControlRecord* r = tk::FindControl(id);
  if (r != nullptr && r->kind == tk::ControlKind::EditField && r->editStyle == tk::EditStyle::Editable &&
      GetFocus() == c->hwnd) {
    SendMessageW(c->hwnd, EM_SETSEL, value.size(), static_cast<LPARAM>(value.size()));
    SendMessageW(c->hwnd, EM_SCROLLCARET, 0, 0);
  }
}

namespace {

tk::SliderAction ActionOf(int32_t code) {
  switch (code) {
    case SB_LINELEFT: return tk::SliderAction::LineLeft;
    case SB_LINERIGHT: return tk::SliderAction::LineRight;
    case SB_PAGELEFT: return tk::SliderAction::PageLeft;
    case SB_PAGERIGHT: return tk::SliderAction::PageRight;
    case SB_THUMBTRACK: return tk::SliderAction::Track;
    case SB_THUMBPOSITION: return tk::SliderAction::EndTrack;
    case SB_LEFT: return tk::SliderAction::Top;
    case SB_RIGHT: return tk::SliderAction::Bottom;
    default: return tk::SliderAction::EndScroll;
  }
}

// A SCROLLBAR only reports; the shared code has the new position shown.
void OnSliderAction(HWND slider, int32_t code) {
  const ControlId id = IdOf(slider);
  if (id < 0) return;
  int32_t thumb = 0;
  if (code == SB_THUMBTRACK) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(slider, SB_CTL, &si);
    thumb = si.nTrackPos;
  }
  tk::ReportSliderAction(id, ActionOf(code), thumb);
}

}  // namespace

void ShowSliderPosition(ControlId id, int32_t position) {
  Control* c = Find(id);
  // Where it stands already: no redraw of the bar.
  if (c == nullptr || GetScrollPos(c->hwnd, SB_CTL) == position) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = position;
  SetScrollInfo(c->hwnd, SB_CTL, &si, g_startingUp ? FALSE : TRUE);
}

void AddListEntry(ControlId id, std::string_view text) {
  Control* c = Find(id);
  if (c == nullptr) return;
  const std::wstring entry = Wide(text);
  SendMessageW(c->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

std::string GetListEntryText(ControlId id) {
  Control* c = Find(id);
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

int32_t ChosenEntry(ControlId id) {
  Control* c = Find(id);
  const LRESULT index = c != nullptr ? SendMessageW(c->hwnd, CB_GETCURSEL, 0, 0) : CB_ERR;
  return index == CB_ERR ? -1 : static_cast<int32_t>(index);
}

void ChooseEntry(ControlId id, int32_t index) {
  if (Control* c = Find(id)) SendMessageW(c->hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// ---- keys and focus

namespace {

LRESULT CALLBACK OnKeyboard(int code, WPARAM vk, LPARAM flags) {
  if (code == HC_ACTION && vk < 256)
    tk::ReportKeyStroke(static_cast<uint32_t>(vk), (flags & (1u << 31)) == 0);
  return CallNextHookEx(g_keyHook, code, vk, flags);
}

bool KeyDown(int32_t vk) { return (GetKeyState(vk) & 0x8000) != 0; }

tk::Key KeyOf(WPARAM vk) {
  if (vk >= VK_F1 && vk <= VK_F12) return static_cast<tk::Key>(vk - VK_F1 + 1);
  return vk == VK_TAB ? tk::Key::Tab : tk::Key::Other;
}

// Every key for the window is reported before the focused control sees it,
// and only while the window is the active one; a key the window takes goes no
// further. The list's drop-down keeps no keys of its own: they come to the
// combo box, in the window. Shift, Ctrl and Alt are the modifiers; the
// Windows key is left out, as the system's accelerator tables leave it.
bool TakeWindowKey(const MSG& msg) {
  const bool press = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (!press && msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) return false;
  if (g_window == nullptr || GetActiveWindow() != g_window) return false;
  if (msg.hwnd != g_window && !IsChild(g_window, msg.hwnd)) return false;
  tk::KeyEvent e;
  e.key = KeyOf(msg.wParam);
  if (KeyDown(VK_SHIFT)) e.modifiers |= tk::kShift;
  if (KeyDown(VK_CONTROL)) e.modifiers |= tk::kCtrl;
  if (KeyDown(VK_MENU) || (HIWORD(msg.lParam) & KF_ALTDOWN) != 0) e.modifiers |= tk::kAlt;
  e.press = press;
  e.repeat = press && (msg.lParam & (1 << 30)) != 0;
  e.code = msg.wParam < 256 ? static_cast<uint32_t>(msg.wParam) : 0;
  return tk::ReportKey(e) == tk::KeyOutcome::Taken;
}

}  // namespace

ControlId FocusedControl() {
  // The focused control, or the child of the window that holds it.
  HWND focus = GetFocus();
  while (focus != nullptr && focus != g_window && GetAncestor(focus, GA_PARENT) != g_window) {
    focus = GetAncestor(focus, GA_PARENT);
  }
  const ControlId id = focus != g_window ? IdOf(focus) : -1;
  return id > 0 ? id : 0;
}

void FocusControl(ControlId id) {
  Control* c = Find(id);
  if (c == nullptr) return;
  SetFocus(c->hwnd);
  // As in dialogs: a field reached by Tab has its whole text selected.
  if (SendMessageW(c->hwnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(c->hwnd, EM_SETSEL, 0, -1);
}

// ---- the wait

namespace {

void FinishStartUp() {
  g_startingUp = false;
  for (const Control& c : g_controls) {
    if (c.hwnd != nullptr) SendMessageW(c.hwnd, WM_SETREDRAW, TRUE, 0);
  }
  RedrawWindow(g_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace

void ProcessOneMessage(int32_t timeoutMs) {
  if (g_startingUp) FinishStartUp();
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return;
  }
  if (TakeWindowKey(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

// ---- the modal box

namespace {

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

// ---- drawing

namespace {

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

void FreeSurface(Surface* s) {
  if (s->dc != nullptr) {
    SelectObject(s->dc, s->previous);
    DeleteDC(s->dc);
  }
  if (s->bitmap != nullptr) DeleteObject(s->bitmap);
  *s = Surface{};
}

}  // namespace

bool OpenDrawing(ControlId canvas) {
  Control* c = Find(canvas);
  if (c == nullptr || c->surface.dc == nullptr) return false;
  GdiFlush();  // the bits are written directly below
  return true;
}

void FillRectangle(ControlId canvas, tk::Rect rect, uint32_t colour) {
  Control* c = Find(canvas);
  if (c == nullptr || c->surface.bits == nullptr) return;
  Surface& s = c->surface;
  const auto red = static_cast<uint8_t>(colour & 0xFF);
  const auto green = static_cast<uint8_t>((colour >> 8) & 0xFF);
  const auto blue = static_cast<uint8_t>((colour >> 16) & 0xFF);
  for (int32_t row = rect.y; row < rect.y + rect.h; ++row) {
    uint8_t* p =
        s.bits + static_cast<size_t>(row) * static_cast<size_t>(s.stride) + static_cast<size_t>(rect.x) * 3;
    for (int32_t col = 0; col < rect.w; ++col, p += 3) {
      // DIB pixels are stored blue, green, red.
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
  s.changed = true;
}

void CloseDrawing(ControlId canvas) {
  Control* c = Find(canvas);
  if (c == nullptr || !c->surface.changed) return;
  c->surface.changed = false;
  // Shown at once, not at the next repaint of the window.
  HDC dc = GetDC(c->hwnd);
  if (dc == nullptr) return;
  Present(*c, dc);
  ReleaseDC(c->hwnd, dc);
}

// ---- the end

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
  UnregisterClassW(kCanvasClass, g_instance);
  UnregisterClassW(kWindowClass, g_instance);
}

}  // namespace kolorvik::backend
