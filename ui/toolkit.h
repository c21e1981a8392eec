// The small GUI toolkit that the program is written against. Every control is
// addressed by its number. Changes made through this interface never call a
// bound handler; changes the user makes call them at once, inside WaitForEvent.
// No platform header belongs here: each backend implements toolkit_backend.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kolorvik::tk {

using ControlId = int32_t;
// Control numbers, the window's among them, run from 1 to kLastControlId; a
// window or control of any other number is not made (0 stands for none).
inline constexpr ControlId kLastControlId = 63;
using Handler = void (*)();

// A control's place and outer size in the client area, in unscaled pixels.
struct Rect {
  int32_t x, y, w, h;
};
struct Size {
  int32_t width, height;
};
// A slider's range: it reaches minimum .. maximum - page + 1.
struct SliderRange {
  int32_t minimum, maximum, page;
};

// The values are fixed: the web page's script uses the same numbers.
enum class LabelStyle : int32_t { Plain = 0, Centred = 1, SunkenBorder = 2 };
enum class EditStyle : int32_t { Editable = 0, ReadOnlyBorderless = 1 };
enum class NotifyOn : int32_t { Every = 0, ChangesOnly = 1 };
// The keys a backend tells apart; shortcuts use F1 to F12 only, the closed
// list the rest (Character: a printable character, given with the key).
enum class Key : int32_t {
  Other = 0,
  F1 = 1,
  F2 = 2,
  F3 = 3,
  F4 = 4,
  F5 = 5,
  F6 = 6,
  F7 = 7,
  F8 = 8,
  F9 = 9,
  F10 = 10,
  F11 = 11,
  F12 = 12,
  Tab = 13,
  Up = 14,
  Down = 15,
  Left = 16,
  Right = 17,
  Home = 18,
  End = 19,
  PageUp = 20,
  PageDown = 21,
  Character = 22,
};
enum class WaitResult : int32_t { Neutral = 0, Command = 1, CloseRequest = 2 };

// Makes the platform toolkit ready; false when it cannot be used at all.
bool InitToolkit();

// Opens the top-level window with a client area of the given size, centred on
// the primary screen, shown and active. False when it cannot be made.
bool OpenWindow(ControlId id, Size client, std::string_view title);

// `name` is what assistive tools call the control ("" for none).
void CreateLabel(ControlId id, Rect rect, std::string_view text, LabelStyle style, std::string_view name);
void CreateSlider(ControlId id, Rect rect, SliderRange range, std::string_view name);
void CreateEditField(ControlId id, Rect rect, std::string_view text, EditStyle style, std::string_view name);
// A canvas always has a sunken border; its surface is 4 pixels smaller each way.
void CreateCanvas(ControlId id, Rect rect, std::string_view name);
void CreateDropDownList(ControlId id, Rect rect, std::string_view name);

std::string GetControlText(ControlId id);
void SetControlText(ControlId id, std::string_view text);
int32_t GetSliderPosition(ControlId id);  // 0 for a missing control
// Clamped into the reachable range.
void SetSliderPosition(ControlId id, int32_t position);
void AddListEntry(ControlId id, std::string_view text);
std::string GetListEntryText(ControlId id);  // text of the current entry, "" if none

// A plain press of the key while the window is active becomes the command.
void AddShortcut(ControlId window, Key key, int32_t command);
void BindHandler(ControlId id, Handler handler, NotifyOn which);

// One turn's wait: hands out a queued event, or processes at most one platform
// message, waiting at most timeoutMs for it.
WaitResult WaitForEvent(int32_t timeoutMs);
int32_t EventCommand();  // command number of the command event just returned

// Modal box with one OK button and no icon; "\r" breaks lines.
void ShowMessageBox(std::string_view title, std::string_view text);

bool OpenDrawing(ControlId canvas);
// colour: red in bits 0-7, green 8-15, blue 16-23; bits 24-31 ignored. The
// rectangle is clipped to the surface.
void FillRectangle(ControlId canvas, Rect rect, uint32_t colour);
void CloseDrawing(ControlId canvas);

// Frees the window, its controls and everything else the toolkit holds.
void ReleaseAll();

}  // namespace kolorvik::tk
