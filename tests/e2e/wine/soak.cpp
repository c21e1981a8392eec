// The soak: the real program sampling the screen for many loop turns while
// the pointer moves between spots of different colours, with what its process
// holds read from outside after the first 1,000 turns and again at the end.
//
// Counting turns. The loop turns once per return of its wait, and the wait
// (ProcessOneMessage) removes at most one posted message per call: so every
// posted message that the program has taken is one turn (no modal loop, which
// would take them without a turn, runs during the soak). Sent messages do not
// count that way: PeekMessage handles every sent message that arrives while it
// runs, so several can share one turn. The driver therefore posts
// CB_SETITEMDATA for entry 0 of the named colour list, numbered 1, 2, 3...,
// and reads the number back: it is the count of turns made for it. The
// program never reads item data, and the entry's text stays as it is.
#include <cstdio>

#include "driver.h"

namespace e2e {
namespace {

constexpr int32_t kWarmUpTurns = 1000;
// Turns between two moves of the pointer.
constexpr int32_t kTurnsPerSpot = 250;
// Posted but not yet taken: enough that the program never waits for the
// driver, few enough to stay far from any queue limit.
constexpr int32_t kPostedAhead = 200;
// No progress for this long means the program hangs.
constexpr int32_t kStallMs = 15000;
// Memory moves by whole pages and heap blocks without any leak (measured:
// +12 KB between the two readings); a leak of even one small block per turn
// would be over 1.5 MB after 99,000 turns. The working set also counts pages
// of the program's files that are touched for the first time late.
constexpr int64_t kMemorySlack = int64_t{256} * 1024;
constexpr int64_t kWorkingSetSlack = int64_t{512} * 1024;

constexpr COLORREF kBackground = RGB(30, 30, 30);
constexpr RECT kPaintArea{0, 0, 260, 260};
const Spot kSpots[] = {{{60, 60}, RGB(200, 40, 40)},
                       {{200, 60}, RGB(40, 200, 40)},
                       {{200, 200}, RGB(40, 40, 200)},
                       {{60, 200}, RGB(230, 210, 20)}};

// Turns made for the driver so far, or -1 when the list does not answer.
int64_t TurnsTaken() {
  DWORD_PTR value = 0;
  if (SendMessageTimeoutA(Ctl(kNamedColourList), CB_GETITEMDATA, 0, 0, SMTO_ABORTIFHUNG, 5000, &value) == 0) {
    return -1;
  }
  return static_cast<int64_t>(value);
}

// Makes the program turn until `target` turns have been taken; false if it
// stops taking them.
bool TurnUntil(int64_t target, int64_t* posted) {
  int64_t taken = TurnsTaken();
  ULONGLONG lastProgress = GetTickCount64();
  while (taken >= 0 && taken < target) {
    while (*posted < target && *posted - taken < kPostedAhead) {
      if (!PostMessageA(Ctl(kNamedColourList), CB_SETITEMDATA, 0, static_cast<LPARAM>(*posted + 1))) {
        return false;
      }
      ++*posted;
    }
    // Gives the program the CPU while it works through the posted turns.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    PumpOwnMessages();
    const int64_t now = TurnsTaken();
    if (now != taken) lastProgress = GetTickCount64();
    taken = now;
    if (GetTickCount64() - lastProgress > static_cast<ULONGLONG>(kStallMs)) return false;
  }
  return taken >= target;
}

std::string Kb(uint64_t bytes) { return std::to_string((bytes + 512) / 1024) + " KB"; }

std::string Signed(int64_t bytes) {
  return (bytes < 0 ? "-" : "+") + Kb(static_cast<uint64_t>(bytes < 0 ? -bytes : bytes));
}

// A turn may hold a few GDI objects while it runs, and the program keeps
// turning on its own (every 100 ms) while it samples: the least of a few
// readings apart in time is what it holds between turns.
Resources ReadSteadyResources() {
  Resources least = ReadResources(g_program.process, g_program.processId, g_program.threadId);
  for (int32_t reading = 1; reading < 5; ++reading) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT);
    const Resources r = ReadResources(g_program.process, g_program.processId, g_program.threadId);
    if (r.gdiTable < least.gdiTable) least.gdiTable = r.gdiTable;
    if (r.guiGdi < least.guiGdi) least.guiGdi = r.guiGdi;
    if (r.guiUser < least.guiUser) least.guiUser = r.guiUser;
    if (r.kernelHandles < least.kernelHandles) least.kernelHandles = r.kernelHandles;
    if (r.windows < least.windows) least.windows = r.windows;
  }
  return least;
}

void Print(const char* when, const Resources& r) {
  std::printf(
      "note %s: GetGuiResources GDI %lu USER %lu; GDI handle table %d; windows %d; "
      "kernel handles %d; working set %s (peak %s); pagefile usage %s; "
      "private committed %s\n",
      when, r.guiGdi, r.guiUser, r.gdiTable, r.windows, r.kernelHandles, Kb(r.workingSet).c_str(),
      Kb(r.peakWorkingSet).c_str(), Kb(r.pagefile).c_str(), Kb(r.privateBytes).c_str());
  std::fflush(stdout);
}

void CheckCount(const std::string& what, int64_t before, int64_t after) {
  Check(before >= 0 && after >= 0 && after <= before,
        what + " do not grow (" + std::to_string(before) + " -> " + std::to_string(after) + ")",
        before < 0 || after < 0 ? "cannot be read" : "grew");
}

void CheckMemory(const std::string& what, uint64_t before, uint64_t after, int64_t slack) {
  const int64_t growth = static_cast<int64_t>(after) - static_cast<int64_t>(before);
  Check(before > 0 && growth <= slack,
        what + " does not grow (" + Kb(before) + " -> " + Kb(after) + ", " + Signed(growth) + ", allowed +" +
            Kb(static_cast<uint64_t>(slack)) + ")",
        before == 0 ? "cannot be read" : "grew");
}

void CompareResources(const Resources& first, const Resources& last) {
  // Where the system counts GUI objects, its figures decide. Wine answers 0
  // for both; there the GDI handle table and the program's windows stand in.
  if (first.guiGdi > 0 || first.guiUser > 0) {
    CheckCount("GDI objects (GetGuiResources)", first.guiGdi, last.guiGdi);
    CheckCount("USER objects (GetGuiResources)", first.guiUser, last.guiUser);
  } else {
    Note(
        "GetGuiResources answers 0 here (Wine does not implement it): counting the GDI "
        "handle table and the windows instead");
    CheckCount("GDI objects (the process's GDI handle table)", first.gdiTable, last.gdiTable);
    CheckCount("USER objects (windows of the program)", first.windows, last.windows);
  }
  CheckCount("kernel handles", first.kernelHandles, last.kernelHandles);
  CheckMemory("committed private memory", first.privateBytes, last.privateBytes, kMemorySlack);
  CheckMemory("pagefile usage", first.pagefile, last.pagefile, kMemorySlack);
  CheckMemory("working set", first.workingSet, last.workingSet, kWorkingSetSlack);
}

}  // namespace

int32_t RunSoak(const std::string& exePath, int32_t turns) {
  if (turns < 2 * kWarmUpTurns) turns = 2 * kWarmUpTurns;
  const ULONGLONG started = GetTickCount64();
  if (!StartProgram(exePath)) return 1;

  ActivateProgram();
  ShowPaintWindow(kPaintArea, kBackground, {kSpots[0], kSpots[1], kSpots[2], kSpots[3]});
  MoveMouse(kSpots[0].centre);
  PressKey(VK_F4);
  ExpectText(kRgbField, RgbText(kSpots[0].colour), "F4 switches sampling on: RgbField shows the spot");

  int64_t posted = TurnsTaken();
  Check(posted == 0, "the list's item data starts at 0, so it counts the turns", std::to_string(posted));
  if (posted != 0) return 1;

  Resources first;
  int32_t moves = 0;
  int32_t followed = 0;
  std::string missed;
  bool turning = true;
  const ULONGLONG loopStarted = GetTickCount64();
  for (int64_t done = 0; done < turns && turning;) {
    const Spot& spot = kSpots[moves % 4];
    if (done > 0) MoveMouse(spot.centre);
    const int64_t target = done + kTurnsPerSpot < turns ? done + kTurnsPerSpot : turns;
    turning = TurnUntil(target, &posted);
    done = turning ? target : done;
    // Every turn samples: once the turns after the move are done, RgbField
    // shows the spot's colour.
    if (WaitUntil([&] { return ControlShows(kRgbField, RgbText(spot.colour)); })) {
      ++followed;
    } else if (missed.empty()) {
      missed = "after " + std::to_string(done) + " turns it shows \"" + TextOf(Ctl(kRgbField)) +
               "\", wanted \"" + RgbText(spot.colour) + "\"";
    }
    ++moves;
    if (done == kWarmUpTurns) {
      first = ReadSteadyResources();
      Print("after 1000 turns", first);
    }
  }
  const ULONGLONG loopMs = GetTickCount64() - loopStarted;
  Check(turning, "the program takes " + std::to_string(turns) + " turns",
        "stopped after " + std::to_string(TurnsTaken()) + " turns");
  Check(followed == moves, "RgbField follows the pointer to each of " + std::to_string(moves) + " spots",
        std::to_string(moves - followed) + " missed, first " + missed);
  if (!turning) return 1;

  const Resources last = ReadSteadyResources();
  Print(("after " + std::to_string(turns) + " turns").c_str(), last);
  CompareResources(first, last);
  Note(std::to_string(turns) + " turns in " + std::to_string(loopMs) + " ms (" +
       std::to_string(loopMs * 1000 / static_cast<ULONGLONG>(turns)) + " us a turn), " +
       std::to_string(moves) + " pointer moves");

  ActivateProgram();
  PressKey(VK_F4, {VK_MENU});
  DWORD code = 1;
  const bool ended = WaitForExit(&code);
  Check(ended && code == 0, "Alt+F4 ends the program with exit code 0 after the soak",
        ended ? "exit code " + std::to_string(code) : std::string("still running"));
  StopProgram();
  HidePaintWindow();
  Note("soak took " + std::to_string((GetTickCount64() - started) / 1000) + " s in all");
  return FailedCount() == 0 ? 0 : 1;
}

}  // namespace e2e
