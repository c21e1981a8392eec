// What each platform backend (win32, gtk, fake) provides underneath toolkit.h,
// and how it reports back. The shared toolkit code (toolkit_core.cpp) keeps the
// notification rule, the bindings and the event queue; a backend only reports
// raw notifications, shortcut matches and close requests as they happen.
#pragma once

#include "ui/toolkit.h"

namespace kolorvik::backend {

using tk::ControlId;

bool Init();
bool OpenWindow(ControlId id, int32_t clientWidth, int32_t clientHeight, std::string_view title);
void CreateLabel(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                 tk::LabelStyle style);
void CreateSlider(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t minimum, int32_t maximum,
                  int32_t page);
void CreateEditField(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                     tk::EditStyle style);
void CreateCanvas(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h);
void CreateDropDownList(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h);

std::string GetControlText(ControlId id);
void SetControlText(ControlId id, std::string_view text);
int32_t GetSliderPosition(ControlId id);
// Clamps into the reachable range minimum .. maximum - page + 1.
void SetSliderPosition(ControlId id, int32_t position);
void AddListEntry(ControlId id, std::string_view text);
std::string GetListEntryText(ControlId id);
void AddShortcut(ControlId window, tk::Key key, int32_t command);

// Takes at most one pending platform message and processes it (shortcut keys
// and Tab first, while the main window is active), waiting at most timeoutMs
// for one to arrive.
void ProcessOneMessage(int32_t timeoutMs);

void ShowMessageBox(std::string_view title, std::string_view text);
bool OpenDrawing(ControlId canvas);
void FillRectangle(ControlId canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
void CloseDrawing(ControlId canvas);
void ReleaseAll();

}  // namespace kolorvik::backend

namespace kolorvik::tk {

// Raw reports from a backend, made while it processes a message (and also while
// the program's own changes run: the shared code drops those).
enum class Notification { Change, Other };
void ReportNotification(ControlId id, Notification kind);
void ReportCommand(int32_t command);  // a shortcut key matched
void ReportCloseRequest();            // close box, system menu Close, Alt+F4

// Where a window of outer size `window` starts so that it is centred on a
// screen of size `screen`; 0 when it is larger than the screen.
int32_t CentredOffset(int32_t screen, int32_t window);

}  // namespace kolorvik::tk
