// What a user does: keys, typing, pointer moves and clicks, all through
// SendInput, so the program gets them as hardware input.
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

// The arrow, Home/End, Page Up/Down, Insert and Delete keys share their scan codes with the
// numeric keypad. Only the extended flag that Key sets from this answer tells them apart; a
// navigation key missing from this list would arrive as its keypad twin.
bool IsExtended(WORD vk) {
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE: return true;
    default: return false;
  }
}

INPUT Key(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
  return in;
}

// Where the driver last put the pointer. Button events carry it again: under
// Wine a late echo of an earlier pointer warp can move the pointer meanwhile.
POINT g_pointer{0, 0};

// Normalised absolute coordinate that lands on pixel p of a screen `size` wide.
LONG Normalised(LONG p, LONG size) { return static_cast<LONG>((p * 65536LL + size - 1) / size); }

INPUT Mouse(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // Every mouse event is also an absolute move to g_pointer, so a button event lands where the
  // driver last aimed; flags of 0 give a plain move.
  in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  // Rounding up in Normalised matters: pixel 100 of 1920 gives 3414, which maps back to 100.02 and
  // so pixel 100, while 3413 would map to 99.99 and land on 99.
  in.mi.dx = Normalised(g_pointer.x, GetSystemMetrics(SM_CXSCREEN));
  in.mi.dy = Normalised(g_pointer.y, GetSystemMetrics(SM_CYSCREEN));
  return in;
}

// One SendInput call puts its events in as an unbroken run, so no other input gets between a press
// and its release.
void Send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void MoveMouse(POINT p) {
  // Must be set before Mouse is called, which reads the position from here.
  g_pointer = p;
  Send({Mouse(0)});
  WaitUntil(
      [&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == p.x && now.y == p.y;
      },
      2000);
}

void Click(POINT p) {
  MoveMouse(p);
  Send({Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
}

// Presses at the last MoveMouse position, so a drag is MoveMouse, MouseDown, MoveMouse, MouseUp.
void MouseDown() { Send({Mouse(MOUSEEVENTF_LEFTDOWN)}); }
void MouseUp() { Send({Mouse(MOUSEEVENTF_LEFTUP)}); }

void PressKey(WORD vk, std::initializer_list<WORD> modifiers) {
  std::vector<INPUT> inputs;
  for (WORD m : modifiers) inputs.push_back(Key(m, false));
  inputs.push_back(Key(vk, false));
  inputs.push_back(Key(vk, true));
  // Modifiers are released in reverse, so they nest: Ctrl down, Shift down, key, Shift up, Ctrl
  // up.
  for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) {
    inputs.push_back(Key(*m, true));
  }
  Send(inputs);
}

void TypeChar(char c) {
  INPUT down{};
  down.type = INPUT_KEYBOARD;
  // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  down.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(c));
  down.ki.dwFlags = KEYEVENTF_UNICODE;
  INPUT up = down;
  up.ki.dwFlags |= KEYEVENTF_KEYUP;
  Send({down, up});
}

void TypeText(const std::string& text) {
  for (char c : text) TypeChar(c);
}

void TypeWide(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    // One UTF-16 unit per event pair; a character outside the basic plane goes as its two
    // surrogates in turn.
    down.ki.wScan = static_cast<WORD>(c);
    down.ki.dwFlags = KEYEVENTF_UNICODE;
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    Send({down, up});
  }
}

void KeyDown(WORD vk) { Send({Key(vk, false)}); }
void KeyUp(WORD vk) { Send({Key(vk, true)}); }

bool SetClipboardText(const std::wstring& text) {
  // CF_UNICODETEXT must end in a null, hence the extra unit: "ab" takes 6 bytes.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* p = GlobalLock(memory);
  CopyMemory(p, text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  // Once SetClipboardData succeeds the system owns the memory and it must not be freed here; after
  // a failure it is still ours.
  if (!set) GlobalFree(memory);
  return set;
}

bool ActivateProgram() {
  HWND window = g_program.window;
  if (GetForegroundWindow() == window) return true;
  RECT outer = ScreenRectOf(window);
  POINT clientTop{0, 0};
  ClientToScreen(window, &clientTop);
  // Middle of the caption bar, away from its buttons.
  Click({(outer.left + outer.right) / 2, (outer.top + clientTop.y) / 2});
  return WaitUntil([&] { return GetForegroundWindow() == window; });
}

void SelectFieldText(int32_t id) {
  HWND field = Ctl(id);
  Click(CentreOf(ScreenRectOf(field)));
  // Keys go to whatever has the focus, so they wait until the click has taken effect.
  WaitUntil([&] { return ProgramFocus() == field; });
  PressKey(VK_END);
  PressKey(VK_HOME, {VK_SHIFT});
}

}  // namespace e2e
