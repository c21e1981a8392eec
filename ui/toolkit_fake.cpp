// Headless toolkit backend. Holds every control's state and plays a script of
// user actions, one per message, raising the raw notifications a real toolkit
// raises (also for the program's own changes, which the shared code drops).
//
// - Window: fixed size, caption with system menu and close box, centred by its outer size
//   emulated: a record with a frame of a set size, centred by its outer size
// - Labels: plain, centred, sunken border
//   emulated: records of their text and style
// - Sliders: horizontal, each user action reported raw (with the dragged thumb's place)
//   emulated: scripted actions reported raw, with the thumb's place for a drag
// - Edit fields: editable with a sunken border or read-only borderless; kFieldLimit characters; undo
//   emulated: records of their text, cut at the limit; typing, pastes and deletes from the script
// - A paste into a field keeps its first line, as a single-line field does
//   emulated: a scripted paste keeps what comes before its first line break
// - A text the program writes into the focused field leaves the caret at its end
//   not provided: the fake keeps no caret; its typing always goes on at the end
// - Canvas: a 24-bit surface inside a 2-pixel sunken border, filled by rectangles
//   emulated: a pixel array the tests read
// - Drop-down list: a closed box, entries appended, chosen by mouse or keyboard
//   emulated: entries, the chosen one, scripted clicks; its keys reported for the shared code to choose by
// - Accessible names: each control's name from the table
//   emulated: kept with each control for the tests to read
// - Keys: every key for the window reported before its focused control sees it
//   emulated: each scripted key reported while the window is active and no box shows
// - Key repeats: the platform's own mark of an auto-repeat, and every press and release for the key state
//   emulated: a scripted key is pressed and let go, each reported for the key state
// - Focus: which control has it, and focusing one as Tab does
//   emulated: a number, moved by scripted clicks and by Tab
// - The focus comes back to the control that had it once the box is closed
//   emulated: the number stays where it was while the box shows
// - Close requests: the close box and the system menu's Close
//   emulated: a scripted click on the close box
// - The wait: at most one platform message, waiting at most the time-out
//   emulated: one scripted action per wait, never sleeping; a time-out with none
// - The modal box: one OK button; the window takes no input meanwhile
//   emulated: recorded; the script plays on inside it until its OK
// - Texts: UTF-8 to and from the program
//   native: the program's UTF-8 strings as they are
// - A failed read: a missing control's text is "", its position 0
//   emulated: a missing control's text is "", its position 0
#include "ui/toolkit_fake.h"

#include <algorithm>
#include <deque>
#include <map>

#include "ui/toolkit_backend.h"

namespace kolorvik::fake {
namespace {

constexpr int32_t kIdleLimit = 10000;  // waits with nothing scripted before a forced close
constexpr uint32_t kMsPerWait = 10;    // the fake's clock: each wait takes this long

struct State {
  int32_t screenWidth = 1920, screenHeight = 1080;
  int32_t frameWidth = 6, frameHeight = 29;
  bool canOpen = true;
  bool toolkitAvailable = true;
  Window window;
  std::map<int32_t, Control> controls;
  std::vector<int32_t> order;
  std::deque<std::function<void()>> script;
  std::vector<MessageBoxShown> boxes;
  bool boxOpen = false;
  bool mainActive = false;
  int32_t focus = 0;
  int32_t waits = 0;
  int32_t idle = 0;
  int32_t releases = 0;
  int32_t writes = 0;
  bool ranOut = false;
};

State g;

Control* Get(int32_t id) {
  auto it = g.controls.find(id);
  return it == g.controls.end() ? nullptr : &it->second;
}

bool Focusable(const Control& c) {
  return c.kind == ControlKind::EditField || c.kind == ControlKind::DropDownList;
}

// The fake's code for the physical key: one for each FakeKey.
uint32_t CodeOf(FakeKey key) { return static_cast<uint32_t>(key) + 1; }

bool KeyOfFake(FakeKey key, tk::Key& out) {
  switch (key) {
    case FakeKey::F1: out = tk::Key::F1; return true;
    case FakeKey::F2: out = tk::Key::F2; return true;
    case FakeKey::F3: out = tk::Key::F3; return true;
    case FakeKey::F4: out = tk::Key::F4; return true;
    case FakeKey::F5: out = tk::Key::F5; return true;
    case FakeKey::F6: out = tk::Key::F6; return true;
    case FakeKey::F7: out = tk::Key::F7; return true;
    case FakeKey::F8: out = tk::Key::F8; return true;
    case FakeKey::F9: out = tk::Key::F9; return true;
    case FakeKey::Tab: out = tk::Key::Tab; return true;
    case FakeKey::Up: out = tk::Key::Up; return true;
    case FakeKey::Down: out = tk::Key::Down; return true;
    default: out = tk::Key::Other; return false;
  }
}

bool Editable(const Control* c) {
  return c != nullptr && c->kind == ControlKind::EditField && c->editStyle == tk::EditStyle::Editable;
}

void FocusOn(int32_t id) {
  const Control* c = Get(id);
  if (c != nullptr && Focusable(*c)) g.focus = id;
}

// A paste as a single-line field takes it: up to the first line break.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

void Limit(std::string& text) {
  if (text.size() > static_cast<size_t>(tk::kFieldLimit)) text.resize(static_cast<size_t>(tk::kFieldLimit));
}

// The user changed a field's text: the edit control reports the change.
void UserEdit(int32_t field, const std::function<void(std::string&)>& edit) {
  if (g.boxOpen) return;  // the window takes no input while the box shows
  FocusOn(field);
  Control* c = Get(field);
  if (!Editable(c)) return;
  edit(c->text);
  Limit(c->text);
  tk::ReportNotification(field, tk::Notification::Change);
}

// A key the window and its controls get: the shared code first, then the
// focused field, which ignores it.
void Deliver(const tk::KeyEvent& e) {
  if (g.boxOpen || !g.mainActive) return;  // the box or another window has the keyboard
  if (tk::ReportKey(e) == tk::KeyOutcome::Taken) return;
  const Control* focused = Get(g.focus);
  if (focused != nullptr && focused->kind == ControlKind::EditField) {
    tk::ReportNotification(focused->id, tk::Notification::Other);
  }
}

void HandleKey(FakeKey key, uint32_t modifiers, bool press) {
  tk::KeyEvent e;
  KeyOfFake(key, e.key);
  e.modifiers = modifiers;
  e.press = press;
  e.code = CodeOf(key);
  e.timeMs = static_cast<uint32_t>(g.waits) * kMsPerWait;
  tk::ReportKeyStroke(e.code, press);
  Deliver(e);
}

void Script(std::function<void()> step) { g.script.push_back(std::move(step)); }

// Plays the next scripted action; false when the script is empty.
bool PlayOne() {
  if (g.script.empty()) return false;
  std::function<void()> step = std::move(g.script.front());
  g.script.pop_front();
  step();
  return true;
}

}  // namespace

void Reset() { g = State(); }
void SetScreenSize(int32_t width, int32_t height) {
  g.screenWidth = width;
  g.screenHeight = height;
}
void SetFrameSize(int32_t extraWidth, int32_t extraHeight) {
  g.frameWidth = extraWidth;
  g.frameHeight = extraHeight;
}
void SetWindowCanOpen(bool canOpen) { g.canOpen = canOpen; }
void SetToolkitAvailable(bool available) { g.toolkitAvailable = available; }

void Type(int32_t field, const std::string& text) {
  for (const char ch : text)
    Script([field, ch] { UserEdit(field, [ch](std::string& t) { t.push_back(ch); }); });
}
void Paste(int32_t field, const std::string& text) {
  Script([field, text] { UserEdit(field, [&text](std::string& t) { t += FirstLine(text); }); });
}
void ReplaceText(int32_t field, const std::string& text) {
  Script([field, text] { UserEdit(field, [&text](std::string& t) { t = FirstLine(text); }); });
}
void Backspace(int32_t field) {
  Script([field] {
    if (g.boxOpen) return;
    FocusOn(field);
    Control* c = Get(field);
    if (!Editable(c) || c->text.empty()) return;  // nothing changes, nothing is reported
    c->text.pop_back();
    tk::ReportNotification(field, tk::Notification::Change);
  });
}
void PressKey(FakeKey key, uint32_t modifiers) {
  Script([key, modifiers] {
    HandleKey(key, modifiers, true);
    HandleKey(key, modifiers, false);
  });
}
void KeyOnList(int32_t list, tk::Key key, char32_t character, uint32_t modifiers) {
  Script([list, key, character, modifiers] {
    if (g.boxOpen) return;
    FocusOn(list);
    tk::KeyEvent e;
    e.key = key;
    e.character = character;
    e.modifiers = modifiers;
    e.timeMs = static_cast<uint32_t>(g.waits) * kMsPerWait;
    Deliver(e);
  });
}

void MoveSlider(int32_t slider, SliderAction action, int32_t trackPosition) {
  Script([slider, action, trackPosition] {
    const Control* c = Get(slider);
    if (c == nullptr || c->kind != ControlKind::Slider || g.boxOpen) return;
    tk::ReportSliderAction(slider, action, trackPosition);
  });
}

void ClickEntry(int32_t list, int32_t index) {
  Script([list, index] {
    if (g.boxOpen) return;
    FocusOn(list);
    Control* c = Get(list);
    if (c == nullptr || index < 0 || index >= static_cast<int32_t>(c->entries.size())) return;
    if (c->current == index) return;
    c->current = index;
    tk::ReportNotification(list, tk::Notification::Change);
  });
}

void ArrowInList(int32_t list, FakeKey upOrDown) {
  Script([list, upOrDown] {
    if (g.boxOpen) return;
    FocusOn(list);
    HandleKey(upOrDown, kNoModifier, true);
    HandleKey(upOrDown, kNoModifier, false);
  });
}

void Focus(int32_t control) {
  Script([control] {
    if (!g.boxOpen) FocusOn(control);
  });
}
void ClickCloseBox() {
  Script([] {
    if (!g.boxOpen) tk::ReportCloseRequest();
  });
}
void CloseMessageBox() {
  Script([] { g.boxOpen = false; });
}
void ActivateOtherWindow() {
  Script([] { g.mainActive = false; });
}
void ActivateMainWindow() {
  Script([] {
    if (!g.boxOpen) g.mainActive = true;
  });
}
void Idle(int32_t waits) {
  for (int32_t i = 0; i < waits; ++i) Script([] {});
}
void Run(std::function<void()> step) { Script(std::move(step)); }

const Window& MainWindow() { return g.window; }
const Control* Find(int32_t id) { return Get(id); }
std::string Text(int32_t id) {
  const Control* c = Get(id);
  if (c == nullptr) return {};
  if (c->kind == ControlKind::DropDownList) return c->current < 0 ? std::string() : c->entries[c->current];
  return c->text;
}
int32_t Position(int32_t slider) {
  const Control* c = Get(slider);
  return c == nullptr ? 0 : c->position;
}
uint32_t SwatchColour(int32_t canvas) {
  const Control* c = Get(canvas);
  if (c == nullptr || c->pixels.empty()) return 0;
  const size_t row = static_cast<size_t>(c->surfaceHeight / 2),
               col = static_cast<size_t>(c->surfaceWidth / 2);
  return c->pixels[row * static_cast<size_t>(c->surfaceWidth) + col];
}
std::vector<int32_t> CreationOrder() { return g.order; }
int32_t FocusedControl() { return g.focus; }
bool MainWindowActive() { return g.mainActive; }
bool MainWindowEnabled() { return !g.boxOpen; }
bool MessageBoxOpen() { return g.boxOpen; }
const std::vector<MessageBoxShown>& MessageBoxes() { return g.boxes; }
const std::vector<Shortcut>& Shortcuts() { return tk::ShortcutTable(); }
int32_t WaitCount() { return g.waits; }
int32_t WriteCount() { return g.writes; }
int32_t ReleaseCount() { return g.releases; }
bool ScriptRanOut() { return g.ranOut; }

}  // namespace kolorvik::fake

namespace kolorvik::backend {

using fake::Control;
using fake::ControlKind;
using fake::g;

namespace {

// The platform's own copy of what it was asked to make.
Control* Make(const tk::ControlRecord& r) {
  if (!g.window.open) return nullptr;
  Control c;
  c.id = r.id;
  c.kind = r.kind;
  c.x = r.rect.x;
  c.y = r.rect.y;
  c.w = r.rect.w;
  c.h = r.rect.h;
  c.labelStyle = r.labelStyle;
  c.editStyle = r.editStyle;
  c.name = r.name;
  c.minimum = r.range.minimum;
  c.maximum = r.range.maximum;
  c.page = r.range.page;
  c.position = r.position;
  g.order.push_back(r.id);
  return &(g.controls[r.id] = c);
}

}  // namespace

bool Init() { return g.toolkitAvailable; }

bool OpenWindow(ControlId id, tk::Size client, std::string_view title) {
  if (!g.canOpen) return false;
  fake::Window& w = g.window;
  w.open = true;
  w.id = id;
  w.title = std::string(title);
  w.clientWidth = client.width;
  w.clientHeight = client.height;
  w.outerWidth = client.width + g.frameWidth;
  w.outerHeight = client.height + g.frameHeight;
  w.left = tk::CentredOffset(g.screenWidth, w.outerWidth);
  w.top = tk::CentredOffset(g.screenHeight, w.outerHeight);
  g.mainActive = true;
  return true;
}

bool CreateLabel(const tk::ControlRecord& r, std::string_view text) {
  Control* c = Make(r);
  if (c != nullptr) c->text = std::string(text);
  return c != nullptr;
}

bool CreateSlider(const tk::ControlRecord& r) { return Make(r) != nullptr; }

bool CreateEditField(const tk::ControlRecord& r, std::string_view text) {
  Control* c = Make(r);
  if (c != nullptr) c->text = std::string(text);
  return c != nullptr;
}

bool CreateCanvas(const tk::ControlRecord& r) {
  Control* c = Make(r);
  if (c == nullptr) return false;
  const tk::Size surface = tk::CanvasSurface(r);
  c->surfaceWidth = surface.width;
  c->surfaceHeight = surface.height;
  c->pixels.assign(static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height), 0xFFFFFFu);
  return true;
}

bool CreateDropDownList(const tk::ControlRecord& r) { return Make(r) != nullptr; }

std::string GetControlText(ControlId id) {
  const Control* c = fake::Get(id);
  return c == nullptr ? std::string() : c->text;
}

void SetControlText(ControlId id, std::string_view text) {
  Control* c = fake::Get(id);
  if (c == nullptr) return;
  ++g.writes;
  c->text = std::string(text);
  if (c->kind == ControlKind::EditField) fake::Limit(c->text);
  // An edit control reports every change of its text, whoever made it.
  if (c->kind == ControlKind::EditField) tk::ReportNotification(id, tk::Notification::Change);
}

void ShowSliderPosition(ControlId id, int32_t position) {
  Control* c = fake::Get(id);
  if (c != nullptr) c->position = position;
}

void AddListEntry(ControlId id, std::string_view text) {
  Control* c = fake::Get(id);
  if (c != nullptr) c->entries.emplace_back(text);
}

std::string GetListEntryText(ControlId id) {
  const Control* c = fake::Get(id);
  if (c == nullptr || c->current < 0) return {};
  return c->entries[static_cast<size_t>(c->current)];
}

int32_t ChosenEntry(ControlId id) {
  const Control* c = fake::Get(id);
  return c != nullptr ? c->current : -1;
}

void ChooseEntry(ControlId id, int32_t index) {
  Control* c = fake::Get(id);
  if (c == nullptr || index < 0 || index >= static_cast<int32_t>(c->entries.size())) return;
  c->current = index;
  tk::ReportNotification(id, tk::Notification::Change);  // as a list reports any choice
}

ControlId FocusedControl() { return g.focus; }

void FocusControl(ControlId id) { fake::FocusOn(id); }

void ProcessOneMessage(int32_t /*timeoutMs*/) {
  ++g.waits;
  if (fake::PlayOne()) {
    g.idle = 0;
    return;
  }
  // Nothing scripted: a time-out. A test that forgot to close ends anyway.
  if (++g.idle >= fake::kIdleLimit && !g.ranOut) {
    g.ranOut = true;
    tk::ReportCloseRequest();
  }
}

void ShowMessageBox(std::string_view title, std::string_view text) {
  g.boxes.push_back({std::string(title), std::string(text)});
  const bool wasActive = g.mainActive;
  g.boxOpen = true;
  g.mainActive = false;
  while (g.boxOpen) {
    if (!fake::PlayOne()) {
      g.ranOut = true;
      g.boxOpen = false;
    }
  }
  g.mainActive = wasActive;
}

bool OpenDrawing(ControlId canvas) {
  Control* c = fake::Get(canvas);
  if (c == nullptr) return false;
  c->drawing = true;
  return true;
}

void FillRectangle(ControlId canvas, tk::Rect rect, uint32_t colour) {
  Control* c = fake::Get(canvas);
  if (c == nullptr || !c->drawing) return;
  ++g.writes;
  for (int32_t row = rect.y; row < rect.y + rect.h; ++row) {
    for (int32_t col = rect.x; col < rect.x + rect.w; ++col) {
      c->pixels[static_cast<size_t>(row) * static_cast<size_t>(c->surfaceWidth) + static_cast<size_t>(col)] =
          colour & 0xFFFFFFu;
    }
  }
}

void CloseDrawing(ControlId canvas) {
  if (Control* c = fake::Get(canvas)) c->drawing = false;
}

void ReleaseAll() {
  // Controls stay readable for the test; the window is gone.
  ++g.releases;
  g.window.open = false;
  g.mainActive = false;
}

}  // namespace kolorvik::backend
