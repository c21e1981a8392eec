// The headless platform: real control state and a script of user actions that
// the program's waits consume one per wait, as a real toolkit consumes its
// messages. Tests set it up, run the real program and read what it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/toolkit_backend.h"

namespace kolorvik::fake {

using tk::ControlKind;
using tk::SliderAction;
enum class FakeKey { F1, F2, F3, F4, F5, F6, F7, F8, F9, Tab, Up, Down, Enter, Escape };
using tk::kAlt;
using tk::kCtrl;
using tk::kNoModifier;
using tk::kShift;

// What the platform was asked to make (the table's record as it came), and
// what it shows.
struct Control {
  int32_t id = 0;
  ControlKind kind = ControlKind::Label;
  int32_t x = 0, y = 0, w = 0, h = 0;
  tk::LabelStyle labelStyle = tk::LabelStyle::Plain;
  tk::EditStyle editStyle = tk::EditStyle::Editable;
  std::string name;
  std::string text;
  int32_t minimum = 0, maximum = 0, page = 0, position = 0;
  std::vector<std::string> entries;
  int32_t current = -1;  // list: no entry chosen
  int32_t surfaceWidth = 0, surfaceHeight = 0;
  std::vector<uint32_t> pixels;  // canvas: 0x00BBGGRR per pixel
  bool drawing = false;
};

struct Window {
  bool open = false;
  int32_t id = 0;
  std::string title;
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t outerWidth = 0, outerHeight = 0;
  int32_t left = 0, top = 0;
};

struct MessageBoxShown {
  std::string title;
  std::string text;
};

// Set-up, before RunProgram.
void Reset();  // empty platform: 1920x1080 screen, nothing scripted
void SetScreenSize(int32_t width, int32_t height);
void SetFrameSize(int32_t extraWidth, int32_t extraHeight);  // frame and caption
void SetWindowCanOpen(bool canOpen);
void SetToolkitAvailable(bool available);

// The script of user actions, consumed in order, one per platform message.
void Type(int32_t field, const std::string& text);  // focuses, one change per character
// A paste keeps the text's first line, and a field its first kFieldLimit characters.
void Paste(int32_t field, const std::string& text);        // focuses, appends, one change
void ReplaceText(int32_t field, const std::string& text);  // select all, then paste
void Backspace(int32_t field);
void PressKey(FakeKey key, uint32_t modifiers = kNoModifier);  // pressed and let go
// A key on the list, focused first (character: for tk::Key::Character). The
// fake's clock moves by 10 ms a wait: Idle(100) between keys is a second.
void KeyOnList(int32_t list, tk::Key key, char32_t character = 0, uint32_t modifiers = kNoModifier);
void MoveSlider(int32_t slider, SliderAction action, int32_t trackPosition = 0);
void ClickEntry(int32_t list, int32_t index);      // open the list, click an entry
void ArrowInList(int32_t list, FakeKey upOrDown);  // focuses the list, then the key
void Focus(int32_t control);                       // a click into a focusable control
void ClickCloseBox();
void CloseMessageBox();  // OK on the box that is showing
void ActivateOtherWindow();
void ActivateMainWindow();
void Idle(int32_t waits);              // time-outs
void Run(std::function<void()> step);  // runs inside one wait (checks, pointer moves)

// What the program did and shows.
const Window& MainWindow();
const Control* Find(int32_t id);
std::string Text(int32_t id);
int32_t Position(int32_t slider);
uint32_t SwatchColour(int32_t canvas);  // centre pixel of the surface
std::vector<int32_t> CreationOrder();
int32_t FocusedControl();  // 0 when none
bool MainWindowActive();
bool MainWindowEnabled();
bool MessageBoxOpen();
const std::vector<MessageBoxShown>& MessageBoxes();
using Shortcut = tk::ShortcutRecord;
const std::vector<Shortcut>& Shortcuts();  // the window's, in the order added
int32_t WaitCount();
int32_t WriteCount();  // texts set and rectangles filled on the platform
int32_t ReleaseCount();
bool ScriptRanOut();  // the script ended before the program did: closed by force

}  // namespace kolorvik::fake
