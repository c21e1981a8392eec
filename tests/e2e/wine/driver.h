// The end-to-end driver: starts kolorvik.exe, works it only through the input
// a user gives (SendInput) and reads only what a user sees (standard window
// messages, window geometry and the pixels on the screen).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "controls.h"

namespace e2e {

// Generous: Wine under load can be slow, and waits end as soon as they can.
constexpr int32_t kDeadlineMs = 15000;

// ---- harness.cpp: checks, polling, the program under test ----
void Check(bool ok, const std::string& what, const std::string& detail = "");
void Note(const std::string& text);  // a figure, not a check
uint64_t Microseconds();             // a steady clock, for the figures
int32_t PassedCount();
int32_t FailedCount();
void PumpOwnMessages();
// Polls the condition (pumping the driver's own window) until it holds or the
// deadline passes; true when it held.
bool WaitUntil(const std::function<bool()>& condition, int32_t timeoutMs = kDeadlineMs);

struct Program {
  HANDLE process = nullptr;
  DWORD processId = 0;
  DWORD threadId = 0;  // the GUI thread that owns the window
  HWND window = nullptr;
  uint64_t windowMs = 0;   // from start until the window showed
  uint64_t startupMs = 0;  // from start until the list was filled and input idle
};
extern Program g_program;

bool StartProgram(const std::string& exePath);
HWND Ctl(int32_t id);  // a control of the program's window, by its number
// Waits for the program to end; false if it does not within the deadline.
bool WaitForExit(DWORD* exitCode);
void StopProgram();  // ends a program that is still running after its checks

// ---- probe.cpp: what the user sees ----
std::string TextOf(HWND hwnd);       // WM_GETTEXT
std::wstring WideTextOf(HWND hwnd);  // WM_GETTEXT in UTF-16, the whole text
int32_t SliderPos(int32_t id);       // GetScrollPos(SB_CTL)
int32_t ListCount();
std::string ListEntry(int32_t index);
COLORREF ScreenPixel(POINT p);
std::string ColourText(COLORREF c);
std::string RgbText(COLORREF c);  // "RGB( r, g, b)", as RgbField writes it
RECT ScreenRectOf(HWND hwnd);
POINT CentreOf(const RECT& r);
POINT SwatchPoint();       // the middle of the swatch, on the screen
HWND ProgramFocus();       // the program's focused control
HWND ProgramActive();      // the program's active window
int32_t CtlId(HWND hwnd);  // 0 for none
bool ControlShows(int32_t id, const std::string& expected);
HWND FindInfoBox();      // the program's visible message box, if any
HWND FindDroppedList();  // the named colour list's opened part, if shown

// What every control shows for one colour, as the user reads it.
struct Shown {
  std::string rgb, hex888, hex565;
  std::string redReadout, greenReadout, blueReadout;
  int32_t redPos, greenPos, bluePos;
  COLORREF swatch;
};
// Every control in step with a colour whose channels are in 0..255.
Shown InStep(COLORREF c);
// Waits until the window shows all of it, then checks it in one line.
void ExpectShown(const Shown& expected, const std::string& what);
void ExpectText(int32_t id, const std::string& expected, const std::string& what);

// ---- user_input.cpp: what the user does ----
void MoveMouse(POINT p);
void Click(POINT p);
void MouseDown();
void MouseUp();
// One key press with the modifiers held around it.
void PressKey(WORD vk, std::initializer_list<WORD> modifiers = {});
void TypeChar(char c);  // KEYEVENTF_UNICODE: one change per character
void TypeText(const std::string& text);
void TypeWide(const std::wstring& text);  // any UTF-16 characters
// A key pressed and not let go; a second KeyDown is an auto-repeat of it.
void KeyDown(WORD vk);
void KeyUp(WORD vk);
// Puts UTF-16 text on the clipboard, as another program would.
bool SetClipboardText(const std::wstring& text);
// Makes the program's window the active one by clicking its caption, if needed.
bool ActivateProgram();
// Focuses a field with a click and selects its whole text, ready to type over.
void SelectFieldText(int32_t id);

// ---- paint_window.cpp: colours the driver shows for sampling ----
struct Spot {
  POINT centre;
  COLORREF colour;
};
// A borderless, never active window of the driver's own over `area`, painted in
// `background` with an 8 by 8 square of each spot's colour.
void ShowPaintWindow(const RECT& area, COLORREF background, std::initializer_list<Spot> spots);
void HidePaintWindow();

// ---- the groups of checks ----
void CheckWindow();
void CheckControls();
void CheckStartupState();
void CheckTabOrderFromNothing(bool backward);
void CheckTabOrder();
void CheckSliders();
void CheckTyping();
void CheckNamedColourList();
void CheckInfoBox();
void CheckSampling();
void CheckModifiedShortcut();
// The habits of a user: focus after a box or another window, held keys, an
// idle program while sampling, long pastes, text beyond ASCII, modified keys.
void CheckFocusComesBack();
void CheckHeldShortcut();
void CheckQuietWhileSampling();
void CheckTypingOnAfterSampling();
void CheckLongPaste();
void CheckWideText();
void CheckModifiedKeysInList();
void CheckAltF4FromList();
void CheckAccessibleNames();
enum class CloseWay { CloseBox, SystemMenu, AltF4 };
void CheckClose(CloseWay way);
void SaveScreenshot(const std::string& bmpPath);
// Starts and closes the program `runs` times and prints its start-up times.
int32_t RunStartupBenchmark(const std::string& exePath, int32_t runs);
// Starts the programs in turn, `runs` times each, and prints the medians:
// until shown, until ready, and peak working set, each against the first.
int32_t RunStartupComparison(const std::vector<std::string>& exePaths, int32_t runs);

// ---- resources.cpp: what a process holds, read from outside ----
struct Resources {
  DWORD guiGdi = 0;            // GetGuiResources(GR_GDIOBJECTS)
  DWORD guiUser = 0;           // GetGuiResources(GR_USEROBJECTS)
  int32_t gdiTable = -1;       // entries in use in its GDI handle table; -1 unreadable
  int32_t windows = -1;        // windows of its GUI thread, descendants included
  int32_t kernelHandles = -1;  // as the system's process list counts them
  uint64_t workingSet = 0;     // GetProcessMemoryInfo, in bytes
  uint64_t peakWorkingSet = 0;
  uint64_t pagefile = 0;
  uint64_t privateBytes = 0;  // committed private memory (VirtualQueryEx)
};
Resources ReadResources(HANDLE process, DWORD processId, DWORD threadId);

// ---- soak.cpp ----
// Samples for `turns` loop turns with the pointer moving between colours and
// checks that the program's objects and memory do not grow.
int32_t RunSoak(const std::string& exePath, int32_t turns);

// ---- cpu_share.cpp ----
// Prints the program's CPU share while it samples a still pointer for
// `seconds`, and how soon it follows a changing pixel and a moving pointer.
int32_t RunCpuShare(const std::string& exePath, int32_t seconds);

// ---- keystroke_latency.cpp ----
// Prints the median and maximum time from a key sent to its result shown.
int32_t RunKeystrokeLatency(const std::string& exePath, int32_t keystrokes);

}  // namespace e2e
