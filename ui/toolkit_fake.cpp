// Headless toolkit backend. Holds every control's state and plays a script of
// user actions, one per message, raising the raw notifications a real toolkit
// raises (also for the program's own changes, which the shared code drops).
//
// What it provides, and how:
// - Controls: plain records (text, position, entries, surface) by number;
//   nothing is drawn. A canvas's surface is a pixel array tests can read.
// - Slider actions: all emulated from the slider table (step, page, track,
//   release, ends), each clamped into the reachable range and then reported.
// - Shortcuts and Tab: taken in the scripted key handler before the focused
//   control, only while the window is active and no box is open; Alt+F4 is
//   the close request. Tab order is the creation order of focusable controls.
// - The wait: plays one scripted action per wait and never sleeps; with the
//   script empty it counts a time-out, and after many forces a close request.
// - Modal box: recorded, then the script plays on inside it until its OK
//   (or the script runs out); the window is inactive meanwhile.
// - DPI query and screen: see sampler/screen_fake.cpp.
#include "ui/toolkit_fake.h"

#include <algorithm>
#include <deque>
#include <map>

#include "ui/toolkit_backend.h"

namespace kolorvik::fake {
namespace {

constexpr int32_t kIdleLimit = 10000;  // waits with nothing scripted before a forced close

struct State {
  int32_t screenWidth = 1920, screenHeight = 1080;
  int32_t frameWidth = 6, frameHeight = 29;
  bool canOpen = true;
  bool toolkitAvailable = true;
  Window window;
  std::map<int32_t, Control> controls;
  std::vector<int32_t> order;
  std::vector<Shortcut> shortcuts;
  std::deque<std::function<void()>> script;
  std::vector<MessageBoxShown> boxes;
  bool boxOpen = false;
  bool mainActive = false;
  int32_t focus = 0;
  int32_t waits = 0;
  int32_t idle = 0;
  int32_t releases = 0;
  bool ranOut = false;
};

State g;

Control* Get(int32_t id) {
  auto it = g.controls.find(id);
  return it == g.controls.end() ? nullptr : &it->second;
}

Control* Add(int32_t id, ControlKind kind, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!g.window.open) return nullptr;
  Control c;
  c.id = id;
  c.kind = kind;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  g.order.push_back(id);
  return &(g.controls[id] = c);
}

bool Focusable(const Control& c) {
  return c.kind == ControlKind::EditField || c.kind == ControlKind::DropDownList;
}

bool Editable(const Control* c) {
  return c != nullptr && c->kind == ControlKind::EditField && c->editStyle == tk::EditStyle::Editable;
}

int32_t Clamp(const Control& c, int32_t p) {
  const int32_t top = c.maximum - c.page + 1;
  return std::max(c.minimum, std::min(p, top));
}

void FocusOn(int32_t id) {
  const Control* c = Get(id);
  if (c != nullptr && Focusable(*c)) g.focus = id;
}

void MoveFocus(bool backwards) {
  std::vector<int32_t> stops;
  for (int32_t id : g.order) {
    if (Focusable(*Get(id))) stops.push_back(id);
  }
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), g.focus);
  if (it == stops.end()) {
    g.focus = backwards ? stops.back() : stops.front();
  } else if (backwards) {
    g.focus = it == stops.begin() ? stops.back() : *(it - 1);
  } else {
    g.focus = (it + 1 == stops.end()) ? stops.front() : *(it + 1);
  }
}

// The user changed a field's text: the edit control reports the change.
void UserEdit(int32_t field, const std::function<void(std::string&)>& edit) {
  if (g.boxOpen) return;  // the window takes no input while the box shows
  FocusOn(field);
  Control* c = Get(field);
  if (!Editable(c)) return;
  edit(c->text);
  tk::ReportNotification(field, tk::Notification::Change);
}

bool ShortcutKey(FakeKey key, tk::Key& out) {
  switch (key) {
    case FakeKey::F1: out = tk::Key::F1; return true;
    case FakeKey::F4: out = tk::Key::F4; return true;
    case FakeKey::F5: out = tk::Key::F5; return true;
    case FakeKey::F6: out = tk::Key::F6; return true;
    case FakeKey::F7: out = tk::Key::F7; return true;
    case FakeKey::F8: out = tk::Key::F8; return true;
    default: return false;
  }
}

void ListStep(Control& list, int32_t delta) {
  if (list.entries.empty()) return;
  const int32_t last = static_cast<int32_t>(list.entries.size()) - 1;
  const int32_t next = list.current < 0 ? 0 : std::max(0, std::min(last, list.current + delta));
  if (next == list.current) return;
  list.current = next;
  tk::ReportNotification(list.id, tk::Notification::Change);
}

void HandleKey(FakeKey key, uint32_t modifiers) {
  if (g.boxOpen) return;  // the box has the keyboard; it takes only its own OK
  if (g.mainActive) {
    tk::Key shortcut;
    if (modifiers == kNoModifier && ShortcutKey(key, shortcut)) {
      for (const Shortcut& s : g.shortcuts) {
        if (s.key == shortcut) {
          tk::ReportCommand(s.command);
          return;
        }
      }
    }
    if (key == FakeKey::Tab && (modifiers == kNoModifier || modifiers == kShift)) {
      MoveFocus(modifiers == kShift);
      return;
    }
    if (key == FakeKey::F4 && modifiers == kAlt) {
      tk::ReportCloseRequest();
      return;
    }
  } else {
    return;  // another window has the keyboard
  }
  Control* focused = Get(g.focus);
  if (focused != nullptr && focused->kind == ControlKind::DropDownList && modifiers == kNoModifier) {
    if (key == FakeKey::Down) ListStep(*focused, 1);
    if (key == FakeKey::Up) ListStep(*focused, -1);
  }
  if (focused != nullptr && focused->kind == ControlKind::EditField) {
    tk::ReportNotification(focused->id, tk::Notification::Other);  // a key the field ignores
  }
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
  Script([field, text] { UserEdit(field, [&text](std::string& t) { t += text; }); });
}
void ReplaceText(int32_t field, const std::string& text) {
  Script([field, text] { UserEdit(field, [&text](std::string& t) { t = text; }); });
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
  Script([key, modifiers] { HandleKey(key, modifiers); });
}

void MoveSlider(int32_t slider, SliderAction action, int32_t trackPosition) {
  Script([slider, action, trackPosition] {
    Control* c = Get(slider);
    if (c == nullptr || c->kind != ControlKind::Slider || g.boxOpen) return;
    int32_t p = c->position;
    switch (action) {
      case SliderAction::StepLeft: p -= 1; break;
      case SliderAction::StepRight: p += 1; break;
      case SliderAction::PageLeft: p -= c->page; break;
      case SliderAction::PageRight: p += c->page; break;
      case SliderAction::Track: p = trackPosition; break;
      default: break;  // released, home, end, end of scroll: unchanged
    }
    c->position = Clamp(*c, p);
    tk::ReportNotification(slider, tk::Notification::Change);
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
    HandleKey(upOrDown, kNoModifier);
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
  return c->pixels[static_cast<size_t>((c->surfaceHeight / 2) * c->surfaceWidth + c->surfaceWidth / 2)];
}
std::vector<int32_t> CreationOrder() { return g.order; }
int32_t FocusedControl() { return g.focus; }
bool MainWindowActive() { return g.mainActive; }
bool MainWindowEnabled() { return !g.boxOpen; }
bool MessageBoxOpen() { return g.boxOpen; }
const std::vector<MessageBoxShown>& MessageBoxes() { return g.boxes; }
const std::vector<Shortcut>& Shortcuts() { return g.shortcuts; }
int32_t WaitCount() { return g.waits; }
int32_t ReleaseCount() { return g.releases; }
bool ScriptRanOut() { return g.ranOut; }

}  // namespace kolorvik::fake

namespace kolorvik::backend {

using fake::Control;
using fake::ControlKind;
using fake::g;

bool Init() { return g.toolkitAvailable; }

bool OpenWindow(ControlId id, int32_t clientWidth, int32_t clientHeight, std::string_view title) {
  if (!g.canOpen) return false;
  fake::Window& w = g.window;
  w.open = true;
  w.id = id;
  w.title = std::string(title);
  w.clientWidth = clientWidth;
  w.clientHeight = clientHeight;
  w.outerWidth = clientWidth + g.frameWidth;
  w.outerHeight = clientHeight + g.frameHeight;
  w.left = tk::CentredOffset(g.screenWidth, w.outerWidth);
  w.top = tk::CentredOffset(g.screenHeight, w.outerHeight);
  g.mainActive = true;
  return true;
}

void CreateLabel(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                 tk::LabelStyle style) {
  if (Control* c = fake::Add(id, ControlKind::Label, x, y, w, h)) {
    c->text = std::string(text);
    c->labelStyle = style;
  }
}

void CreateSlider(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t minimum, int32_t maximum,
                  int32_t page) {
  if (Control* c = fake::Add(id, ControlKind::Slider, x, y, w, h)) {
    c->minimum = minimum;
    c->maximum = maximum;
    c->page = page;
    c->position = minimum;
  }
}

void CreateEditField(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                     tk::EditStyle style) {
  if (Control* c = fake::Add(id, ControlKind::EditField, x, y, w, h)) {
    c->text = std::string(text);
    c->editStyle = style;
  }
}

void CreateCanvas(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (Control* c = fake::Add(id, ControlKind::Canvas, x, y, w, h)) {
    c->surfaceWidth = std::max(0, w - 4);
    c->surfaceHeight = std::max(0, h - 4);
    c->pixels.assign(static_cast<size_t>(c->surfaceWidth * c->surfaceHeight), 0xFFFFFFu);
  }
}

void CreateDropDownList(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  fake::Add(id, ControlKind::DropDownList, x, y, w, h);
}

std::string GetControlText(ControlId id) {
  const Control* c = fake::Get(id);
  return c == nullptr ? std::string() : c->text;
}

void SetControlText(ControlId id, std::string_view text) {
  Control* c = fake::Get(id);
  if (c == nullptr) return;
  c->text = std::string(text);
  // An edit control reports every change of its text, whoever made it.
  if (c->kind == ControlKind::EditField) tk::ReportNotification(id, tk::Notification::Change);
}

int32_t GetSliderPosition(ControlId id) {
  const Control* c = fake::Get(id);
  return c == nullptr ? 0 : c->position;
}

void SetSliderPosition(ControlId id, int32_t position) {
  Control* c = fake::Get(id);
  if (c != nullptr && c->kind == ControlKind::Slider) c->position = fake::Clamp(*c, position);
}

void AddListEntry(ControlId id, std::string_view text) {
  Control* c = fake::Get(id);
  if (c != nullptr && c->kind == ControlKind::DropDownList) c->entries.emplace_back(text);
}

std::string GetListEntryText(ControlId id) {
  const Control* c = fake::Get(id);
  if (c == nullptr || c->current < 0) return {};
  return c->entries[static_cast<size_t>(c->current)];
}

void AddShortcut(ControlId window, tk::Key key, int32_t command) {
  if (g.window.open && window == g.window.id) g.shortcuts.push_back({key, command});
}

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
  if (c == nullptr || c->kind != ControlKind::Canvas) return false;
  c->drawing = true;
  return true;
}

void FillRectangle(ControlId canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  Control* c = fake::Get(canvas);
  if (c == nullptr || !c->drawing) return;
  const int32_t x0 = std::max(0, x), y0 = std::max(0, y);
  const int32_t x1 = std::min(c->surfaceWidth, x + w), y1 = std::min(c->surfaceHeight, y + h);
  for (int32_t row = y0; row < y1; ++row) {
    for (int32_t col = x0; col < x1; ++col) {
      c->pixels[static_cast<size_t>(row * c->surfaceWidth + col)] = colour & 0xFFFFFFu;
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
