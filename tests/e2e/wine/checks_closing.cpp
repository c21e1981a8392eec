// The three ways a user closes the window; each ends the program with 0.
#include "driver.h"

namespace e2e {
namespace {

// A point of the caption bar where the window itself answers `part`, found by
// asking the window what lies under each point of the bar's middle line.
bool FindCaptionPart(LRESULT part, POINT* found) {
  HWND w = g_program.window;
  const RECT outer = ScreenRectOf(w);
  POINT clientTop{0, 0};
  ClientToScreen(w, &clientTop);
  const LONG y = (outer.top + clientTop.y) / 2;
  for (LONG x = outer.left; x < outer.right; ++x) {
    DWORD_PTR hit = 0;
    SendMessageTimeoutA(w, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &hit);
    if (static_cast<LRESULT>(hit) != part) continue;
    // The middle of the run of points that answer `part`.
    LONG end = x;
    for (;;) {
      DWORD_PTR next = 0;
      SendMessageTimeoutA(w, WM_NCHITTEST, 0, MAKELPARAM(end + 1, y), SMTO_ABORTIFHUNG, 5000, &next);
      if (static_cast<LRESULT>(next) != part || end + 1 >= outer.right) break;
      ++end;
    }
    *found = {(x + end) / 2, y};
    return true;
  }
  return false;
}

bool MenuOpen() {
  bool open = false;
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        char name[32] = {};
        GetClassNameA(hwnd, name, sizeof name);
        if (lstrcmpA(name, "#32768") == 0 && IsWindowVisible(hwnd)) {
          *reinterpret_cast<bool*>(data) = true;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&open));
  return open;
}

}  // namespace

void CheckClose(CloseWay way) {
  ActivateProgram();
  const char* name = "";
  switch (way) {
    case CloseWay::CloseBox: {
      name = "close box";
      POINT box{};
      const bool found = FindCaptionPart(HTCLOSE, &box);
      Check(found, "caption bar has a close box");
      if (found) Click(box);
      break;
    }
    case CloseWay::SystemMenu: {
      name = "system menu Close";
      POINT icon{};
      const bool found = FindCaptionPart(HTSYSMENU, &icon);
      Check(found, "caption bar has a system menu");
      if (!found) break;
      Click(icon);
      const bool open = WaitUntil(MenuOpen);
      Check(open, "system menu opens on a click");
      if (open) PressKey('C');  // the menu's Close item
      break;
    }
    case CloseWay::AltF4:
      name = "Alt+F4";
      PressKey(VK_F4, {VK_MENU});
      break;
  }
  DWORD code = 1;
  const bool ended = WaitForExit(&code);
  Check(ended && code == 0, std::string(name) + " ends the program with exit code 0",
        ended ? "exit code " + std::to_string(code) : std::string("still running"));
}

}  // namespace e2e
