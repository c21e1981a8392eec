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
using Handler = void (*)();

enum class LabelStyle { Plain, Centred, SunkenBorder };
enum class EditStyle { Editable, ReadOnlyBorderless };
enum class NotifyOn { Every, ChangesOnly };
enum class Key { F1, F4, F5, F6, F7, F8 };  // plain keys, no modifiers
enum class WaitResult { Neutral, Command, CloseRequest };

// Makes the platform toolkit ready; false when it cannot be used at all.
bool InitToolkit();

// Opens the top-level window with a client area of the given size, centred on
// the primary screen, shown and active. False when it cannot be made.
bool OpenWindow(ControlId id, int32_t clientWidth, int32_t clientHeight, std::string_view title);

void CreateLabel(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                 LabelStyle style);
void CreateSlider(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t minimum, int32_t maximum,
                  int32_t page);
void CreateEditField(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                     EditStyle style);
// A canvas always has a sunken border; its surface is 4 pixels smaller each way.
void CreateCanvas(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h);
void CreateDropDownList(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h);

std::string GetControlText(ControlId id);
void SetControlText(ControlId id, std::string_view text);
int32_t GetSliderPosition(ControlId id);  // 0 for a missing control
void SetSliderPosition(ControlId id, int32_t position);
void AddListEntry(ControlId id, std::string_view text);
std::string GetListEntryText(ControlId id);  // text of the current entry, "" if none

void AddShortcut(ControlId window, Key key, int32_t command);
void BindHandler(ControlId id, Handler handler, NotifyOn which);

// One turn's wait: hands out a queued event, or processes at most one platform
// message, waiting at most timeoutMs for it.
WaitResult WaitForEvent(int32_t timeoutMs);
int32_t EventCommand();  // command number of the command event just returned

// Modal box with one OK button and no icon; "\r" breaks lines.
void ShowMessageBox(std::string_view title, std::string_view text);

bool OpenDrawing(ControlId canvas);
// colour: red in bits 0-7, green 8-15, blue 16-23; bits 24-31 ignored.
void FillRectangle(ControlId canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
void CloseDrawing(ControlId canvas);

// Frees the window, its controls and everything else the toolkit holds.
void ReleaseAll();

}  // namespace kolorvik::tk
