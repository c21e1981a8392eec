// Start-up time of the real program as a user meets it: from starting the
// process until its window shows, and until the list is filled and the
// program waits for input. Prints figures; it checks nothing.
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

}  // namespace e2e
