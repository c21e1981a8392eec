// Reading the program's window the way a user's tools can: standard messages
// to its controls, their geometry, and the pixels on the screen.
#include <cstdio>

#include "driver.h"

namespace e2e {
namespace {

// Reads the program's controls with messages that give up after a time limit, and its pixels from
// the screen. A failed read yields a marker such as "<no answer>" or -1 rather than an error, so
// it simply fails to match and turns up in the report. InStep derives from one colour what each
// field, readout, slider and the swatch must show, and ExpectShown polls until all of them agree.
constexpr UINT kAnswerMs = 5000;

// The return value says whether the window answered in time; the answer itself goes to *result, so
// a legitimate answer of 0 is not mistaken for a failure.
bool Ask(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
  return SendMessageTimeoutA(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerMs, result) != 0;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  // A carriage return is spelled out so that it stays visible and cannot garble the report line.
  for (char c : s) out += c == '\r' ? std::string("\\r") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::string TextOf(HWND hwnd) {
  char buffer[1024] = {};
  DWORD_PTR copied = 0;
  if (hwnd == nullptr) return "<no window>";
  if (!Ask(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), &copied)) {
    return "<no answer>";
  }
  // The count excludes the terminator, so at most 1023 characters come back and longer text is
  // cut.
  return std::string(buffer, copied < sizeof buffer ? copied : sizeof buffer - 1);
}

std::wstring WideTextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (hwnd == nullptr ||
      SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &length) == 0) {
    return L"<no answer>";
  }
  // WM_GETTEXT counts the terminator in the buffer size, hence the extra character. The resize
  // below drops it again and follows the second answer, as the text may have changed between the
  // two messages.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, kAnswerMs, &copied) == 0) {
    return L"<no answer>";
  }
  text.resize(copied < text.size() ? copied : text.size() - 1);
  return text;
}

int32_t SliderPos(int32_t id) { return GetScrollPos(Ctl(id), SB_CTL); }

int32_t ListCount() {
  DWORD_PTR count = 0;
  HWND list = Ctl(kNamedColourList);
  // A count of -1 equals no real list size, so a wait for the full list goes on while the control
  // does not exist yet.
  if (list == nullptr || !Ask(list, CB_GETCOUNT, 0, 0, &count)) return -1;
  return static_cast<int32_t>(count);
}

std::string ListEntry(int32_t index) {
  // Asked in UTF-16: Wine hands a cross-process CB_GETLBTEXT back unconverted.
  wchar_t buffer[256] = {};
  DWORD_PTR length = 0;
  HWND list = Ctl(kNamedColourList);
  if (list == nullptr || !Ask(list, CB_GETLBTEXTLEN, index, 0, &length)) return "<no answer>";
  // The length excludes the terminator, so 255 is the longest entry that fits the buffer.
  if (static_cast<LRESULT>(length) == CB_ERR || length >= 256) return "<no entry>";
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                          kAnswerMs, &copied) == 0) {
    return "<no answer>";
  }
  std::string text;
  for (size_t i = 0; i < length && buffer[i] != 0; ++i) {
    text += buffer[i] < 128 ? static_cast<char>(buffer[i]) : '?';
  }
  return text;
}

COLORREF ScreenPixel(POINT p) {
  HDC dc = GetDC(nullptr);
  // GetPixel gives CLR_INVALID for a point it cannot read, which ColourText reports as "invalid".
  const COLORREF c = GetPixel(dc, p.x, p.y);
  ReleaseDC(nullptr, dc);
  return c;
}

std::string ColourText(COLORREF c) {
  if (c == CLR_INVALID) return "invalid";
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

std::string RgbText(COLORREF c) {
  char text[64];
  std::snprintf(text, sizeof text, "RGB( %d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

RECT ScreenRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

POINT CentreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

POINT SwatchPoint() { return CentreOf(ScreenRectOf(Ctl(kSwatch))); }

HWND ProgramFocus() {
  // GetFocus would only see the calling thread's own focus, so the program's thread is asked by
  // id. The call fails unless cbSize is set.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(g_program.threadId, &info) ? info.hwndFocus : nullptr;
}

HWND ProgramActive() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(g_program.threadId, &info) ? info.hwndActive : nullptr;
}

int32_t CtlId(HWND hwnd) { return hwnd != nullptr ? GetDlgCtrlID(hwnd) : 0; }

HWND FindInfoBox() {
  struct Search {
    HWND found;
  } search{nullptr};
  // The callback captures nothing, so the result travels through the LPARAM. "#32770" is the
  // system's window class for dialogs; returning FALSE stops at the first visible one.
  EnumThreadWindows(
      g_program.threadId,
      [](HWND hwnd, LPARAM data) -> BOOL {
        char name[32] = {};
        GetClassNameA(hwnd, name, sizeof name);
        if (lstrcmpA(name, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
        reinterpret_cast<Search*>(data)->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindDroppedList() {
  struct Search {
    DWORD thread;
    HWND found;
  } search{g_program.threadId, nullptr};
  // A combo box's drop-down list is a window of its own outside the program's main window, so the
  // thread's top-level windows are searched. It also exists while closed, so only visibility tells
  // that it is dropped.
  EnumThreadWindows(
      search.thread,
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        char name[32] = {};
        GetClassNameA(hwnd, name, sizeof name);
        if (lstrcmpiA(name, "ComboLBox") == 0 && IsWindowVisible(hwnd)) {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool ControlShows(int32_t id, const std::string& expected) { return TextOf(Ctl(id)) == expected; }

void ExpectText(int32_t id, const std::string& expected, const std::string& what) {
  const bool ok = WaitUntil([&] { return ControlShows(id, expected); });
  // The text is read afresh for the report, so after a timeout it can be newer than the last value
  // polled.
  Check(ok, what, "shows " + Quoted(TextOf(Ctl(id))) + ", wanted " + Quoted(expected));
}

// The 16-bit code packs red in 5 bits, green in 6 and blue in 5. RGB(200, 40, 40) gives 25 * 2048
// + 10 * 32 + 5 = 51525, shown as &HC945, with readouts "200 / 25", "40 / 10" and "40 / 5".
// Sliders and swatch keep the full 8-bit values.
Shown InStep(COLORREF c) {
  const int32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  char hex888[16], hex565[16], red[16], green[16], blue[16];
  std::snprintf(hex888, sizeof hex888, "&H%02X%02X%02X", r, g, b);
  std::snprintf(hex565, sizeof hex565, "&H%04X", (r / 8) * 2048 + (g / 4) * 32 + b / 8);
  std::snprintf(red, sizeof red, "%d / %d", r, r / 8);
  std::snprintf(green, sizeof green, "%d / %d", g, g / 4);
  std::snprintf(blue, sizeof blue, "%d / %d", b, b / 8);
  return {RgbText(c), hex888, hex565, red, green, blue, r, g, b, c};
}

void ExpectShown(const Shown& want, const std::string& what) {
  std::string differences;
  const auto compare = [&differences](const char* name, const std::string& got, const std::string& wanted) {
    if (got != wanted) differences += std::string(name) + " " + Quoted(got) + " not " + Quoted(wanted) + "; ";
  };
  // Each pass starts with an empty list and compares everything, so the values must all agree in
  // the same pass and a failure names each one that differs.
  const auto gather = [&] {
    differences.clear();
    compare("RgbField", TextOf(Ctl(kRgbField)), want.rgb);
    compare("Hex888Field", TextOf(Ctl(kHex888Field)), want.hex888);
    compare("Hex565Field", TextOf(Ctl(kHex565Field)), want.hex565);
    compare("RedReadout", TextOf(Ctl(kRedReadout)), want.redReadout);
    compare("GreenReadout", TextOf(Ctl(kGreenReadout)), want.greenReadout);
    compare("BlueReadout", TextOf(Ctl(kBlueReadout)), want.blueReadout);
    compare("RedSlider", std::to_string(SliderPos(kRedSlider)), std::to_string(want.redPos));
    compare("GreenSlider", std::to_string(SliderPos(kGreenSlider)), std::to_string(want.greenPos));
    compare("BlueSlider", std::to_string(SliderPos(kBlueSlider)), std::to_string(want.bluePos));
    compare("swatch", ColourText(ScreenPixel(SwatchPoint())), ColourText(want.swatch));
    return differences.empty();
  };
  WaitUntil(gather);
  // One more pass decides the check, whatever the wait returned. It must run before differences is
  // read, which holds because the string is passed by reference.
  Check(gather(), what, differences);
}

}  // namespace e2e
