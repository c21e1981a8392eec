// Start-up time of the real program as a user meets it: from starting the
// process until its window shows, and until the list is filled and the
// program waits for input; and the same side by side with an empty window.
// Prints figures; it checks nothing.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

uint64_t Median(std::vector<uint64_t> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Contender {
  std::string name;  // the file name without ".exe"
  std::string exePath;
  std::vector<uint64_t> shownUs, readyUs, peakBytes;
};

struct WindowSearch {
  DWORD processId;
  HWND found;
};

// A visible top-level window of the process.
HWND VisibleWindowOf(DWORD processId) {
  WindowSearch search{processId, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<WindowSearch*>(data);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != s->processId || !IsWindowVisible(hwnd)) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// kolorvik and the same controls made plainly ("Plain") fill a named colour
// list after their window shows; an empty window is ready when shown.
bool FillsList(HWND window) {
  char title[32] = {};
  GetWindowTextA(window, title, sizeof title);
  return lstrcmpA(title, "Kolorvik") == 0 || lstrcmpA(title, "Plain") == 0;
}

int32_t ListCountOf(HWND window) {
  DWORD_PTR count = 0;
  HWND list = GetDlgItem(window, kNamedColourList);
  if (list == nullptr || SendMessageTimeoutA(list, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count) == 0) {
    return -1;
  }
  return static_cast<int32_t>(count);
}

// Polls every millisecond: coarser polling would blur differences of a few
// milliseconds, finer would load the wineserver that both programs need.
template <typename Condition>
bool PollUntil(Condition condition, uint64_t deadlineUs) {
  for (;;) {
    if (condition()) return true;
    if (Microseconds() >= deadlineUs) return false;
    Sleep(1);
  }
}

// One start: from CreateProcess until the window is visible, and until it is
// ready: at once for an empty window; for the windows titled "Kolorvik" and
// "Plain", once
// its named colour list holds every entry. Then its peak working set once it
// waits for input, and an orderly close.
bool MeasureStart(Contender* c) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string commandLine = "\"" + c->exePath + "\"";
  const uint64_t started = Microseconds();
  if (!CreateProcessA(c->exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &si, &pi)) {
    std::printf("%s: CreateProcess error %lu\n", c->name.c_str(), GetLastError());
    return false;
  }
  CloseHandle(pi.hThread);
  const uint64_t deadline = started + uint64_t{60} * 1000000u;
  HWND window = nullptr;
  bool ok = PollUntil([&] { return (window = VisibleWindowOf(pi.dwProcessId)) != nullptr; }, deadline);
  const uint64_t shown = Microseconds();
  // kolorvik shows its window first and then makes and fills its controls.
  if (ok && FillsList(window)) {
    ok = PollUntil([&] { return ListCountOf(window) == kNamedColourCount; }, deadline);
  }
  const uint64_t ready = Microseconds();
  PROCESS_MEMORY_COUNTERS counters{};
  if (ok) {
    WaitForInputIdle(pi.hProcess, kDeadlineMs);
    // Wine answers zeros until it has looked the process up once.
    PollUntil(
        [&] {
          counters.cb = sizeof counters;
          return GetProcessMemoryInfo(pi.hProcess, &counters, sizeof counters) &&
                 counters.PeakWorkingSetSize > 0;
        },
        Microseconds() + uint64_t{5} * 1000000u);
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(pi.hProcess, kDeadlineMs) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, kDeadlineMs);
    ok = false;
  }
  CloseHandle(pi.hProcess);
  if (!ok || counters.PeakWorkingSetSize == 0) {
    std::printf("%s: no window or no figures\n", c->name.c_str());
    return false;
  }
  c->shownUs.push_back(shown - started);
  c->readyUs.push_back(ready - started);
  c->peakBytes.push_back(counters.PeakWorkingSetSize);
  return true;
}

double Ms(uint64_t us) { return static_cast<double>(us) / 1000.0; }
double MiB(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

int32_t RunStartupBenchmark(const std::string& exePath, int32_t runs) {
  std::vector<uint64_t> window;
  std::vector<uint64_t> ready;
  for (int32_t run = 0; run < runs; ++run) {
    if (!StartProgram(exePath)) break;
    window.push_back(g_program.windowMs);
    ready.push_back(g_program.startupMs);
    std::printf("run %d: window after %llu ms, ready after %llu ms\n", run + 1,
                static_cast<unsigned long long>(g_program.windowMs),
                static_cast<unsigned long long>(g_program.startupMs));
    ActivateProgram();
    PressKey(VK_F4, {VK_MENU});
    DWORD code = 0;
    WaitForExit(&code);
    StopProgram();
  }
  std::printf("median of %zu runs: window after %llu ms, ready after %llu ms\n", ready.size(),
              static_cast<unsigned long long>(Median(window)),
              static_cast<unsigned long long>(Median(ready)));
  return ready.size() == static_cast<size_t>(runs) ? 0 : 1;
}

int32_t RunStartupComparison(const std::vector<std::string>& exePaths, int32_t runs) {
  std::vector<Contender> contenders;
  for (const std::string& path : exePaths) {
    std::string name = path.substr(path.find_last_of("\\/") + 1);
    if (name.size() > 4 && lstrcmpiA(name.c_str() + name.size() - 4, ".exe") == 0) {
      name.resize(name.size() - 4);
    }
    contenders.push_back({name, path, {}, {}, {}});
  }
  const size_t n = contenders.size();
  if (n == 0) return 2;
  // One start of each first, not counted: Wine maps and caches what it loads.
  // The very first start of a freshly built program has been seen to fail
  // once under Wine; a second try is allowed here only.
  for (Contender& c : contenders) {
    if (!MeasureStart(&c) && !MeasureStart(&c)) return 1;
    c.shownUs.clear();
    c.readyUs.clear();
    c.peakBytes.clear();
  }
  // Taken in turn, the order rotated every round, so that drift of the
  // machine falls on all alike.
  for (int32_t run = 0; run < runs; ++run) {
    for (size_t k = 0; k < n; ++k) {
      if (!MeasureStart(&contenders[(static_cast<size_t>(run) + k) % n])) return 1;
    }
  }
  std::printf("medians of %d starts each, interleaved:\n", runs);
  std::printf("%-20s %10s %10s %18s\n", "program", "shown ms", "ready ms", "peak working set");
  for (const Contender& c : contenders) {
    std::printf("%-20s %10.1f %10.1f %14.1f MiB\n", c.name.c_str(), Ms(Median(c.shownUs)),
                Ms(Median(c.readyUs)), MiB(Median(c.peakBytes)));
  }
  const Contender& base = contenders[0];
  const auto ratio = [](uint64_t a, uint64_t b) {
    return static_cast<double>(a) / static_cast<double>(b > 0 ? b : 1);
  };
  for (size_t k = 1; k < n; ++k) {
    const Contender& c = contenders[k];
    std::printf("%s / %s: ready %.2fx, peak memory %.2fx\n", c.name.c_str(), base.name.c_str(),
                ratio(Median(c.readyUs), Median(base.readyUs)),
                ratio(Median(c.peakBytes), Median(base.peakBytes)));
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace e2e
