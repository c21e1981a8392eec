// What a platform backend does beneath toolkit.h (the platform API, namespace
// backend) and the raw facts it reports back (the event API, namespace tk).
// The shared code in toolkit_core.cpp keeps every rule that is the program's:
// the notification rule, the table of controls, slider positions, shortcut
// matching and repeat filtering, the Tab ring, fill clipping and the names.
// Backends: Windows (toolkit_win32.cpp), Linux GTK 3 (toolkit_gtk.cpp), the
// web page (toolkit_web.cpp) and the headless fake (toolkit_fake.cpp).
//
// Every backend opens with this checklist, line for line and in this order,
// each line marked native, emulated (how, in one line) or not provided:
// - Window: fixed size, caption with system menu and close box, centred by its outer size
// - Labels: plain, centred, sunken border
// - Sliders: horizontal, each user action reported raw (with the dragged thumb's place)
// - Edit fields: editable with a sunken border or read-only borderless; 32,767 characters; undo
// - Canvas: a 24-bit surface inside a 2-pixel sunken border, filled by rectangles
// - Drop-down list: a closed box, entries appended, chosen by mouse or keyboard
// - Accessible names: each control's name from the table
// - Keys: every key for the window reported before its focused control sees it
// - Key repeats: the platform's own mark of an auto-repeat
// - Focus: which control has it, and focusing one as Tab does
// - Close requests: the close box and the system menu's Close
// - The wait: at most one platform message, waiting at most the time-out
// - The modal box: one OK button; the window takes no input meanwhile
// - Texts: UTF-8 to and from the program
// - A failed read: a missing control's text is "", its position 0
#pragma once

#include <string>
#include <vector>

#include "ui/toolkit.h"

namespace kolorvik::tk {

// ---- the table of controls, kept by the shared code

enum class ControlKind : int32_t { Label = 0, Slider = 1, EditField = 2, Canvas = 3, DropDownList = 4 };

struct ControlRecord {
  ControlId id = 0;
  ControlKind kind = ControlKind::Label;
  Rect rect = {};
  LabelStyle labelStyle = LabelStyle::Plain;  // labels
  EditStyle editStyle = EditStyle::Editable;  // edit fields
  SliderRange range = {};                     // sliders
  int32_t position = 0;                       // sliders: the position shown
  std::string name;                           // for assistive tools; "" for none
};

struct ShortcutRecord {
  Key key;
  int32_t command;
};

// Creation order, which is also the Tab order of the controls that take focus.
// Both tables stay readable after ReleaseAll, until the next InitToolkit.
const std::vector<ControlRecord>& ControlTable();
const std::vector<ShortcutRecord>& ShortcutTable();  // in the order added
const ControlRecord* FindControl(ControlId id);      // null for none
bool TakesFocus(const ControlRecord& c);             // edit fields and lists
Size CanvasSurface(const ControlRecord& c);          // inside the sunken border

// ---- what a backend reports, while it processes a message (and also while
// the program's own changes run: the shared code drops those)

enum class Notification : int32_t { Change = 0, Other = 1 };
void ReportNotification(ControlId id, Notification kind);

// A user action on a slider. The shared code works out the new position,
// clamps it, has the backend show it and reports the change.
enum class SliderAction : int32_t {
  LineLeft = 0,   // the left arrow
  LineRight = 1,  // the right arrow
  PageLeft = 2,   // the trough left of the thumb
  PageRight = 3,  // the trough right of the thumb
  Track = 4,      // the thumb dragged to `thumb`
  EndTrack = 5,   // the thumb let go
  Top = 6,        // jump to the start
  Bottom = 7,     // jump to the end
  EndScroll = 8,  // the end of any scrolling action
};
void ReportSliderAction(ControlId id, SliderAction action, int32_t thumb = 0);
// The position an action leads to from `from`, clamped; what the report uses.
int32_t SliderPositionAfter(const ControlRecord& c, int32_t from, SliderAction action, int32_t thumb);
// The last position a user can bring the slider to: maximum - page + 1.
int32_t SliderTop(const ControlRecord& c);

enum Modifier : uint32_t { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };
struct KeyEvent {
  Key key = Key::Other;
  uint32_t modifiers = kNoModifier;
  bool press = true;       // false: released
  bool repeat = false;     // the platform marked the press an auto-repeat
  bool popupOpen = false;  // the list's open popup has the keyboard
};
enum class KeyOutcome : int32_t { PassOn = 0, Taken = 1 };
// A key for the active main window, before its focused control sees it. Taken
// means the window used it (a shortcut, Tab, Alt+F4) and no control gets it.
KeyOutcome ReportKey(const KeyEvent& e);

void ReportCloseRequest();  // close box, system menu Close

// Where a window of outer size `window` starts so that it is centred on a
// screen of size `screen`; 0 when it is larger than the screen.
int32_t CentredOffset(int32_t screen, int32_t window);

}  // namespace kolorvik::tk

namespace kolorvik::backend {

using tk::ControlId;

bool Init();
bool OpenWindow(ControlId id, tk::Size client, std::string_view title);
// Each control's record is in the table already; false when it cannot be made.
bool CreateLabel(const tk::ControlRecord& c, std::string_view text);
bool CreateSlider(const tk::ControlRecord& c);  // shown at the record's position
bool CreateEditField(const tk::ControlRecord& c, std::string_view text);
bool CreateCanvas(const tk::ControlRecord& c);  // white
bool CreateDropDownList(const tk::ControlRecord& c);

std::string GetControlText(ControlId id);
void SetControlText(ControlId id, std::string_view text);
void ShowSliderPosition(ControlId id, int32_t position);  // within the range already
void AddListEntry(ControlId id, std::string_view text);
std::string GetListEntryText(ControlId id);

ControlId FocusedControl();       // 0 when no control of the window has it
void FocusControl(ControlId id);  // as Tab focuses it (a field's text selected)

// Takes at most one pending platform message and processes it, reporting as
// it goes, waiting at most timeoutMs for one to arrive.
void ProcessOneMessage(int32_t timeoutMs);

void ShowMessageBox(std::string_view title, std::string_view text);
bool OpenDrawing(ControlId canvas);
// Within the canvas's surface and never empty: the shared code clips it.
void FillRectangle(ControlId canvas, tk::Rect rect, uint32_t colour);
void CloseDrawing(ControlId canvas);
void ReleaseAll();

}  // namespace kolorvik::backend
