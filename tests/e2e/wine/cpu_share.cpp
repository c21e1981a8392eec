// The program's CPU use while it samples a still pointer, and how soon it
// follows a pointer that moves: figures for bench/wine_cpu_share.sh, which
// reads the Wine server's and the X server's share from /proc between the
// two "measuring" lines printed here. Checks nothing.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

constexpr RECT kPaintArea{0, 0, 260, 260};
constexpr POINT kPointer{100, 100};

uint64_t Ticks(const FILETIME& t) {
  return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Kernel and user time of every thread of the process, in 100 ns units.
// Under Wine GetProcessTimes on another process answers the caller's own
// times; the threads' times are the program's.
uint64_t ProcessCpu(DWORD processId) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  uint64_t total = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != processId) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
    if (thread == nullptr) continue;
    FILETIME created, exited, kernel, user;
    if (GetThreadTimes(thread, &created, &exited, &kernel, &user)) total += Ticks(kernel) + Ticks(user);
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return total;
}

void Sleep(int32_t ms) {
  WaitUntil([] { return false; }, ms);
}

// Milliseconds from a change of the pixel under the pointer, or a move of the
// pointer onto another colour, until RgbField shows the new colour.
struct Follow {
  std::vector<double> ms;
  int32_t missed = 0;
};

void Print(const char* what, Follow f) {
  std::sort(f.ms.begin(), f.ms.end());
  if (f.ms.empty()) {
    std::printf("%s: never followed\n", what);
    return;
  }
  std::printf("%s: median %.1f ms, max %.1f ms over %zu moves%s\n", what, f.ms[f.ms.size() / 2], f.ms.back(),
              f.ms.size(), f.missed > 0 ? " (some missed)" : "");
}

}  // namespace

int32_t RunCpuShare(const std::string& exePath, int32_t seconds) {
  if (!StartProgram(exePath)) return 1;
  const COLORREF still = RGB(90, 140, 40);
  ActivateProgram();
  ShowPaintWindow(kPaintArea, still, {{kPointer, still}});
  MoveMouse(kPointer);
  PressKey(VK_F4);
  if (!WaitUntil([&] { return ControlShows(kRgbField, RgbText(still)); })) {
    std::printf("sampling did not start\n");
    StopProgram();
    return 1;
  }
  Sleep(500);
  std::printf("measuring %d s of sampling with a still pointer\n", seconds);
  std::fflush(stdout);
  const uint64_t cpuBefore = ProcessCpu(g_program.processId);
  const uint64_t started = Microseconds();
  Sleep(seconds * 1000);
  const uint64_t cpuAfter = ProcessCpu(g_program.processId);
  const uint64_t elapsed = Microseconds() - started;
  std::printf("measured\n");
  const double share = static_cast<double>(cpuAfter - cpuBefore) / 10.0 / static_cast<double>(elapsed);
  std::printf("kolorvik.exe, its threads' times: %.2f %% of one core over %.1f s\n", share * 100.0,
              static_cast<double>(elapsed) / 1e6);

  // A moving pointer: the pixel under it changes colour (the program sees no
  // message at all), then the pointer moves over the program's own window.
  Follow changes;
  const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(230, 210, 20)};
  for (int32_t i = 0; i < 20; ++i) {
    const COLORREF c = colours[i % 4];
    ShowPaintWindow(kPaintArea, c, {{kPointer, c}});
    const uint64_t t0 = Microseconds();
    if (WaitUntil([&] { return ControlShows(kRgbField, RgbText(c)); }, 2000)) {
      changes.ms.push_back(static_cast<double>(Microseconds() - t0) / 1000.0);
    } else {
      ++changes.missed;
    }
    Sleep(37 + 11 * (i % 5));  // away from the beat of the 100 ms wait
  }
  Print("pixel under a still pointer changes, followed after", changes);
  Follow moves;
  const RECT label = ScreenRectOf(Ctl(kRedLabel));
  const RECT field = ScreenRectOf(Ctl(kHex565Field));
  for (int32_t i = 0; i < 20; ++i) {
    // Between the face of a label and the white inside of a code field, both
    // the program's own window, so that each move is a message to it.
    const POINT p =
        i % 2 == 0 ? POINT{label.left + 2, label.top + 2} : POINT{field.left + 4, field.bottom - 4};
    const COLORREF before = ScreenPixel(p);
    MoveMouse(p);
    const uint64_t t0 = Microseconds();
    if (WaitUntil([&] { return ControlShows(kRgbField, RgbText(before)); }, 2000)) {
      moves.ms.push_back(static_cast<double>(Microseconds() - t0) / 1000.0);
    } else {
      ++moves.missed;
    }
    Sleep(37 + 11 * (i % 5));
  }
  Print("pointer moved over the program's window, followed after", moves);
  std::fflush(stdout);
  ActivateProgram();
  PressKey(VK_F4, {VK_MENU});
  DWORD code = 1;
  WaitForExit(&code);
  StopProgram();
  HidePaintWindow();
  return 0;
}

}  // namespace e2e
