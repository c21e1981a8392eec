// The driver's entry point: which run of checks or figures the arguments ask for.
// kolorvik_e2e PROGRAM.EXE [SCREENSHOT.BMP]
// kolorvik_e2e --startup-benchmark PROGRAM.EXE [RUNS]
// kolorvik_e2e --soak PROGRAM.EXE [TURNS]
// kolorvik_e2e --cpu-share PROGRAM.EXE [SECONDS]
// kolorvik_e2e --keystroke-latency PROGRAM.EXE [KEYSTROKES]
// kolorvik_e2e --compare-startup RUNS YARDSTICK.EXE PROGRAM.EXE...
// Runs the program four times: the full round of checks ending with the close
// box, then the system menu's Close, then a user's habits and Alt+F4, then the
// modified keys and Alt+F4 in the list. Prints one line per check
// and "N passed, N failed"; exits non-zero when a check failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver.h"

int main(int argc, char** argv) {
  using namespace e2e;
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: kolorvik_e2e PROGRAM.EXE [SCREENSHOT.BMP]\n"
                 "       kolorvik_e2e --startup-benchmark PROGRAM.EXE [RUNS]\n"
                 "       kolorvik_e2e --soak PROGRAM.EXE [TURNS]\n"
                 "       kolorvik_e2e --cpu-share PROGRAM.EXE [SECONDS]\n"
                 "       kolorvik_e2e --keystroke-latency PROGRAM.EXE [KEYSTROKES]\n"
                 "       kolorvik_e2e --compare-startup RUNS YARDSTICK.EXE PROGRAM.EXE...\n");
    return 2;
  }
  if (std::string(argv[1]) == "--startup-benchmark" && argc >= 3) {
    return RunStartupBenchmark(argv[2], argc > 3 ? std::atoi(argv[3]) : 10);
  }
  if (std::string(argv[1]) == "--compare-startup" && argc >= 4) {
    return RunStartupComparison(std::vector<std::string>(argv + 3, argv + argc), std::atoi(argv[2]));
  }
  if (std::string(argv[1]) == "--soak" && argc >= 3) {
    const int32_t status = RunSoak(argv[2], argc > 3 ? std::atoi(argv[3]) : 100000);
    std::printf("%d passed, %d failed\n", PassedCount(), FailedCount());
    std::fflush(stdout);
    return status;
  }
  if (std::string(argv[1]) == "--cpu-share" && argc >= 3) {
    return RunCpuShare(argv[2], argc > 3 ? std::atoi(argv[3]) : 5);
  }
  if (std::string(argv[1]) == "--keystroke-latency" && argc >= 3) {
    return RunKeystrokeLatency(argv[2], argc > 3 ? std::atoi(argv[3]) : 50);
  }
  const std::string program = argv[1];
  const std::string screenshot = argc > 2 ? argv[2] : "";

  if (StartProgram(program)) {
    Note("start-up took " + std::to_string(g_program.startupMs) + " ms");
    CheckWindow();
    CheckControls();
    CheckStartupState();
    SaveScreenshot(screenshot);
    CheckTabOrderFromNothing(false);
    CheckTabOrder();
    CheckSliders();
    CheckTyping();
    CheckNamedColourList();
    CheckInfoBox();
    CheckSampling();
    CheckClose(CloseWay::CloseBox);
  }
  StopProgram();

  if (StartProgram(program)) {
    CheckTabOrderFromNothing(true);
    CheckClose(CloseWay::SystemMenu);
  }
  StopProgram();

  if (StartProgram(program)) {
    CheckModifiedShortcut();
    CheckFocusComesBack();
    CheckHeldShortcut();
    CheckQuietWhileSampling();
    CheckTypingOnAfterSampling();
    CheckLongPaste();
    CheckWideText();
    CheckAccessibleNames();
    CheckClose(CloseWay::AltF4);
  }
  StopProgram();

  if (StartProgram(program)) {
    CheckModifiedKeysInList();
    CheckAltF4FromList();
  }
  StopProgram();
  HidePaintWindow();

  std::printf("%d passed, %d failed\n", PassedCount(), FailedCount());
  std::fflush(stdout);
  return FailedCount() == 0 ? 0 : 1;
}
