// Check reporting, polling and the life of the program under test.
#include <cstdio>

#include "driver.h"

namespace e2e {
namespace {

// Keeps the pass and fail tallies and the one g_program record that the rest of the driver reads.
// StartProgram launches the executable, then polls through WaitUntil until FindProgramWindow
// matches a visible window to the new process, and again until the named colour list is full.
// StopProgram ends a process that is still running, closes its handle and clears the record, so it
// belongs between two starts: StartProgram overwrites the record without closing anything.
int32_t g_passed = 0;
int32_t g_failed = 0;
constexpr char kTitle[] = "Kolorvik";
constexpr int32_t kStartDeadlineMs = 60000;  // a fresh Wine prefix is slow

HWND FindProgramWindow() {
  HWND found = nullptr;
  // Passing the previous match back in resumes the search behind it. Another process may own a
  // window with the same title, so the process id decides; the last visible match wins, and its
  // thread id is stored for the focus and window searches.
  for (HWND w = FindWindowExA(nullptr, nullptr, nullptr, kTitle); w != nullptr;
       w = FindWindowExA(nullptr, w, nullptr, kTitle)) {
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(w, &pid);
    if (pid == g_program.processId && IsWindowVisible(w)) {
      g_program.threadId = thread;
      found = w;
    }
  }
  return found;
}

}  // namespace

Program g_program;

void Check(bool ok, const std::string& what, const std::string& detail) {
  if (ok) {
    ++g_passed;
    std::printf("ok   %s\n", what.c_str());
  } else {
    ++g_failed;
    std::printf("FAIL %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
  }
  std::fflush(stdout);
}

uint64_t Microseconds() {
  static LARGE_INTEGER frequency{};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Multiplying first keeps the fraction of a second: at 10,000,000 ticks a second, 25 ticks give
  // 2 microseconds, where dividing first would give 0.
  return static_cast<uint64_t>(now.QuadPart) * 1000000u / static_cast<uint64_t>(frequency.QuadPart);
}

void Note(const std::string& text) {
  std::printf("note %s\n", text.c_str());
  std::fflush(stdout);
}

int32_t PassedCount() { return g_passed; }
int32_t FailedCount() { return g_failed; }

void PumpOwnMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool WaitUntil(const std::function<bool()>& condition, int32_t timeoutMs) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  for (;;) {
    // The driver's own paint window lives on this thread and can only repaint if messages are
    // dispatched while waiting. The condition is tested before the deadline, so a timeout of 0
    // still tests it once.
    PumpOwnMessages();
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool StartProgram(const std::string& exePath) {
  g_program = Program{};
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The quotes keep a path with spaces together as one argument.
  std::string commandLine = "\"" + exePath + "\"";
  const ULONGLONG started = GetTickCount64();
  if (!CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    Check(false, "kolorvik.exe starts", "CreateProcess error " + std::to_string(GetLastError()));
    return false;
  }
  CloseHandle(pi.hThread);
  g_program.process = pi.hProcess;
  g_program.processId = pi.dwProcessId;
  const bool found =
      WaitUntil([] { return (g_program.window = FindProgramWindow()) != nullptr; }, kStartDeadlineMs);
  Check(found, "window found by its title \"Kolorvik\"");
  if (!found) return false;
  g_program.windowMs = GetTickCount64() - started;
  // The list is filled last before the loop starts: once it is full, the
  // program is taking input.
  WaitUntil([] { return ListCount() == kNamedColourCount; }, kStartDeadlineMs);
  WaitForInputIdle(g_program.process, kDeadlineMs);
  g_program.startupMs = GetTickCount64() - started;
  return true;
}

HWND Ctl(int32_t id) { return GetDlgItem(g_program.window, id); }

bool WaitForExit(DWORD* exitCode) {
  if (WaitForSingleObject(g_program.process, kDeadlineMs) != WAIT_OBJECT_0) return false;
  return GetExitCodeProcess(g_program.process, exitCode) != 0;
}

void StopProgram() {
  if (g_program.process == nullptr) return;
  // A timeout of 0 only asks whether the process has already ended. TerminateProcess returns
  // before the process is gone, hence the second wait.
  if (WaitForSingleObject(g_program.process, 0) != WAIT_OBJECT_0) {
    TerminateProcess(g_program.process, 99);
    WaitForSingleObject(g_program.process, kDeadlineMs);
  }
  CloseHandle(g_program.process);
  g_program = Program{};
}

}  // namespace e2e
