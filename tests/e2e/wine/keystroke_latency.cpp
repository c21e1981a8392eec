// Keystroke latency of the real program as a user meets it: from a key sent
// with SendInput until the other code fields and the swatch on the screen
// show its result. Prints figures for bench/wine_startup.sh; checks nothing.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

void SendKey(WORD vk, wchar_t c) {
  INPUT in[2] = {};
  for (INPUT& i : in) {
    i.type = INPUT_KEYBOARD;
    if (c != 0) {
      i.ki.wScan = static_cast<WORD>(c);
      i.ki.dwFlags = KEYEVENTF_UNICODE;
    } else {
      i.ki.wVk = vk;
      i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    }
  }
  in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

}  // namespace

int32_t RunKeystrokeLatency(const std::string& exePath, int32_t keystrokes) {
  if (!StartProgram(exePath)) return 1;
  ActivateProgram();
  SelectFieldText(kHex888Field);
  // A code typed and corrected: a digit, then Backspace, each changing the
  // colour. A decimal digit d reads as blue d; the empty field as black.
  std::vector<double> ms;
  int32_t missed = 0;
  for (int32_t k = 0; k < keystrokes; ++k) {
    const bool digit = k % 2 == 0;
    const int32_t d = 1 + (k / 2) % 7;  // blue 1 to 7: the 16-bit code stays &H0000
    const COLORREF want = digit ? RGB(0, 0, d) : RGB(0, 0, 0);
    const std::string rgb = RgbText(want);
    const uint64_t t0 = Microseconds();
    SendKey(VK_BACK, digit ? static_cast<wchar_t>(L'0' + d) : 0);
    bool shown = false;
    // Polled every millisecond: each look is a message the program answers,
    // so looking harder would slow what is measured.
    while (Microseconds() - t0 < 2000000) {
      if (ControlShows(kRgbField, rgb) && ControlShows(kHex565Field, "&H0000") &&
          ScreenPixel(SwatchPoint()) == want) {
        shown = true;
        break;
      }
      Sleep(1);
    }
    if (shown) {
      ms.push_back(static_cast<double>(Microseconds() - t0) / 1000.0);
    } else {
      ++missed;
    }
    WaitUntil([] { return false; }, 60);  // then the next key, at a typist's pace
  }
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) {
    std::printf("keystroke latency: no keystroke was shown\n");
  } else {
    std::printf(
        "keystroke latency over %zu keystrokes, key sent to other fields and swatch shown: "
        "median %.1f ms, max %.1f ms%s\n",
        ms.size(), ms[ms.size() / 2], ms.back(), missed > 0 ? " (some never shown)" : "");
  }
  std::fflush(stdout);
  PressKey(VK_F4, {VK_MENU});
  DWORD code = 1;
  WaitForExit(&code);
  StopProgram();
  return ms.empty() ? 1 : 0;
}

}  // namespace e2e
