// What a platform backend does beneath toolkit.h (the platform API, namespace
// backend) and the raw facts it reports back (the event API, namespace tk).
// The shared code in toolkit_core.cpp keeps every rule that is the program's:
// the notification rule, the table of controls, slider positions and the
// repeat of a held slider arrow or trough, shortcut matching, which keys are
// down and which presses are repeats, the closed list's keys, the Tab ring,
// fill clipping, the skips of a same text and of a fill that changes no pixel,
// and the names. Backends: Windows (toolkit_win32.cpp), Linux GTK 3
// (toolkit_gtk.cpp), the web page (toolkit_web.cpp) and the headless fake
// (toolkit_fake.cpp).
//
// Every backend opens with this checklist, line for line and in this order,
// each line marked native, emulated (how, in one line) or not provided:
// - Window: fixed size, caption with system menu and close box, centred by its outer size
// - Labels: plain, centred, sunken border
// - Sliders: horizontal, each user action reported raw (with the dragged thumb's place)
// - Edit fields: editable with a sunken border or read-only borderless; kFieldLimit characters; undo
// - A paste into a field keeps its first line, as a single-line field does
// - A text the program writes into the focused field leaves the caret at its end
// - Canvas: a 24-bit surface inside a 2-pixel sunken border, filled by rectangles
// - Drop-down list: a closed box, entries appended, chosen by mouse or keyboard
// - Accessible names: each control's name from the table
// - Keys: every key for the window reported before its focused control sees it
// - Key repeats: the platform's own mark of an auto-repeat, and every press and release for the key state
// - Focus: which control has it, and focusing one as Tab does
// - The focus comes back to the control that had it once the box is closed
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

// The most characters an edit field holds; a longer paste keeps its start.
constexpr int32_t kFieldLimit = 32767;

// ---- the table of controls, kept by the shared code

// What was typed on a closed list: see ListEntryAfter.
struct TypeAhead {
  std::string typed;  // in lower case
  uint32_t at = 0;    // when its last character came
};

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
  std::vector<std::string> entries;           // lists: as appended
  TypeAhead typeAhead;                        // lists: what was typed on it closed
  std::vector<uint32_t> pixels;               // canvas: what its surface shows, 0x00BBGGRR by rows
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

// A press on a slider's arrows or trough steps at once and repeats while held,
// as a held key does; the trough stops once the thumb reaches the pointer. The
// arrows are kSliderArrowWidth layout pixels wide at both ends.
constexpr int32_t kSliderArrowWidth = 17;
constexpr int32_t kSliderRepeatDelayMs = 400;  // from the press to the first repeat
constexpr int32_t kSliderRepeatMs = 50;        // between repeats
// Where the pointer and the slider's parts are along the bar, in the
// backend's own pixels: the bar's width, the thumb's start and end, and the
// arrows' width as drawn.
struct SliderPlace {
  int32_t pointer, width, thumbStart, thumbEnd, arrow;
};
// The part under the pointer: LineLeft, LineRight (the arrows), PageLeft,
// PageRight (the trough) or Track (the thumb).
SliderAction SliderPartAt(const SliderPlace& at);
// A primary-button press on a slider. An arrow or the trough acts at once and
// the answer is how long until ReportSliderHeld; 0 for the thumb, which the
// backend drags, reporting Track.
int32_t ReportSliderPress(ControlId id, const SliderPlace& at);
// The held press's time has come: it acts again, and the answer is how long
// until the next time; 0 when it has stopped (the trough reached the pointer).
int32_t ReportSliderHeld(ControlId id, const SliderPlace& at);
// The button let go: the end of the drag or of the stepping is reported.
void ReportSliderRelease(ControlId id);

enum Modifier : uint32_t { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };
struct KeyEvent {
  Key key = Key::Other;
  uint32_t modifiers = kNoModifier;
  bool press = true;       // false: released
  bool repeat = false;     // the platform marked the press an auto-repeat
  bool popupOpen = false;  // the list's open popup has the keyboard
  uint32_t code = 0;       // the physical key, as given to ReportKeyStroke; 0 for none
  char32_t character = 0;  // Key::Character: which one
  uint32_t timeMs = 0;     // when, on the platform's clock in milliseconds
};
enum class KeyOutcome : int32_t { PassOn = 0, Taken = 1 };
// A key for the active main window, before its focused control sees it. Taken
// means the window used it (a shortcut, Tab, Alt+F4) or the closed list did
// (ListEntryAfter, shown by ChooseEntry), and no control gets it. A press of
// a key that ReportKeyStroke has down already counts as a repeat.
KeyOutcome ReportKey(const KeyEvent& e);

// Where the keys that the window passes on go next: to its controls on a
// desktop, to the browser on the page. The page must answer for a key as it
// comes, so it is handed this answer for every key and modifier beforehand.
enum class KeysPassedTo : int32_t { Controls = 0, Browser = 1 };
KeyOutcome WindowKeyOutcome(Key key, uint32_t modifiers, bool popupOpen, KeysPassedTo next);

// The key state. Every press and release of a physical key that the platform
// sees for the program, its box too, by the platform's code for the key.
void ReportKeyStroke(uint32_t code, bool press);
// The keys down now, oldest first.
const std::vector<uint32_t>& KeysDown();
// The window has the keyboard again after another program had it; a key let
// go meanwhile sent no release. `stillDown`: those of KeysDown the platform
// says are down now; null where it cannot say, and all are forgotten.
void ReportKeyboardBack(const std::vector<uint32_t>* stillDown);

// The closed list's keys, the same on every platform whose list reports them:
// arrows (Left and Right as Up and Down), Home, End, the page keys by
// kListPage entries, and type-ahead: characters typed within kTypeAheadMs of
// each other form a prefix, the same one again steps to the next entry it
// starts, and a prefix no entry has starts again from its last character.
constexpr int32_t kListPage = 18;  // as many as the Windows build's dropped list shows
constexpr uint32_t kTypeAheadMs = 1000;
bool ClosedListTakes(Key key, uint32_t modifiers);
// The entry a key that the closed list takes chooses, from `chosen` (-1 for
// none); `typed` carries the type-ahead from key to key.
int32_t ListEntryAfter(const std::vector<std::string>& entries, int32_t chosen, const KeyEvent& e,
                       TypeAhead& typed);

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
// Never the text the control shows already: the shared code skips that.
void SetControlText(ControlId id, std::string_view text);
void ShowSliderPosition(ControlId id, int32_t position);  // within the range already
void AddListEntry(ControlId id, std::string_view text);
std::string GetListEntryText(ControlId id);
int32_t ChosenEntry(ControlId id);              // -1 for none
void ChooseEntry(ControlId id, int32_t index);  // shown, not reported: a valid index

ControlId FocusedControl();       // 0 when no control of the window has it
void FocusControl(ControlId id);  // as Tab focuses it (a field's text selected)

// Takes at most one pending platform message and processes it, reporting as
// it goes, waiting at most timeoutMs for one to arrive.
void ProcessOneMessage(int32_t timeoutMs);

void ShowMessageBox(std::string_view title, std::string_view text);
bool OpenDrawing(ControlId canvas);
// Within the canvas's surface, never empty, and changing at least one pixel:
// the shared code clips it and drops a fill that would change none.
void FillRectangle(ControlId canvas, tk::Rect rect, uint32_t colour);
void CloseDrawing(ControlId canvas);
void ReleaseAll();

}  // namespace kolorvik::backend
