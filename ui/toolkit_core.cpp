// The rules of the toolkit that are the program's and not the platform's,
// shared by every backend: the notification rule, the bindings and the event
// queue, the table of controls, slider positions and held slider presses,
// shortcuts, the key state, the closed list's keys, the Tab ring, fill
// clipping and the skips of changes that change nothing. Program-made changes
// run under the suppression counter; whatever a backend reports while it is
// raised is dropped.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

#include "ui/toolkit_backend.h"

namespace kolorvik::tk {
namespace {

struct Binding {
  ControlId id;
  Handler handler;
  NotifyOn which;
};

enum class EventKind { Notification, Command, CloseRequest };
struct Event {
  EventKind kind;
  int32_t command;
};

int32_t g_suppression = 0;
ControlId g_window = 0;
std::vector<ControlRecord> g_controls;
std::vector<Binding> g_bindings;
std::vector<ShortcutRecord> g_shortcuts;
std::deque<Event> g_queue;
int32_t g_lastCommand = 0;
std::vector<uint32_t> g_keysDown;      // physical keys, oldest first
std::vector<uint32_t> g_repeatedKeys;  // those whose last press came while down
// The slider press held now, and what its release ends.
struct HeldSlider {
  ControlId id = 0;
  SliderAction action = SliderAction::EndScroll;
};
HeldSlider g_held;

// Scoped raise of the suppression counter around one program-made change.
struct ProgramChange {
  ProgramChange() { ++g_suppression; }
  ~ProgramChange() { --g_suppression; }
  ProgramChange(const ProgramChange&) = delete;
  ProgramChange& operator=(const ProgramChange&) = delete;
};

// Null for a number that names no control, and for all once the window is gone.
ControlRecord* Record(ControlId id) {
  if (g_window == 0) return nullptr;
  for (ControlRecord& c : g_controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

bool IsControlId(ControlId id) { return id >= 1 && id <= kLastControlId; }

int32_t Clamp(const ControlRecord& c, int32_t position) {
  return std::clamp(position, c.range.minimum, SliderTop(c));
}

// Enters the control in the table, has the backend make it, and takes it out
// again when that fails: every later call for its number then does nothing.
template <typename Make>
void Create(ControlRecord record, Make make) {
  if (g_window == 0 || !IsControlId(record.id) || Record(record.id) != nullptr) return;  // one per number
  ProgramChange change;
  g_controls.push_back(std::move(record));
  if (!make(g_controls.back())) g_controls.pop_back();
}

ControlRecord Describe(ControlId id, ControlKind kind, Rect rect, std::string_view name) {
  ControlRecord c;
  c.id = id;
  c.kind = kind;
  c.rect = rect;
  c.name = std::string(name);
  return c;
}

// The next stop of the Tab ring from `current`, in creation order; the first
// (or, backwards, the last) when the focus is on none of them.
ControlId NextFocusStop(ControlId current, bool backwards) {
  std::vector<ControlId> stops;
  for (const ControlRecord& c : g_controls) {
    if (TakesFocus(c)) stops.push_back(c.id);
  }
  if (stops.empty()) return 0;
  const auto it = std::find(stops.begin(), stops.end(), current);
  if (it == stops.end()) return backwards ? stops.back() : stops.front();
  if (backwards) return it == stops.begin() ? stops.back() : *(it - 1);
  return it + 1 == stops.end() ? stops.front() : *(it + 1);
}

bool IsFunctionKey(Key key) { return key >= Key::F1 && key <= Key::F12; }

bool Contains(const std::vector<uint32_t>& codes, uint32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The character as UTF-8, ASCII letters in lower case.
std::string Lowered(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += LowerAscii(static_cast<char>(c));
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

bool StartsWith(const std::string& entry, const std::string& prefix) {
  if (entry.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(entry[i]) != prefix[i]) return false;
  }
  return true;
}

// The first entry from `from` on, round the end, that starts with `prefix`; -1 for none.
int32_t FindEntry(const std::vector<std::string>& entries, int32_t from, const std::string& prefix) {
  const auto count = static_cast<int32_t>(entries.size());
  for (int32_t i = 0; i < count; ++i) {
    const int32_t row = (from + i) % count;
    if (StartsWith(entries[static_cast<size_t>(row)], prefix)) return row;
  }
  return -1;
}

// A key on the focused closed list, where its platform reports them.
KeyOutcome ListKey(const KeyEvent& e) {
  if (e.popupOpen || !ClosedListTakes(e.key, e.modifiers)) return KeyOutcome::PassOn;
  const ControlId id = backend::FocusedControl();
  ControlRecord* c = Record(id);
  if (c == nullptr || c->kind != ControlKind::DropDownList) return KeyOutcome::PassOn;
  const int32_t chosen = backend::ChosenEntry(id);
  const int32_t next = ListEntryAfter(c->entries, chosen, e, c->typeAhead);
  if (next >= 0 && next != chosen) {
    {
      ProgramChange change;
      backend::ChooseEntry(id, next);
    }
    ReportNotification(id, Notification::Change);
  }
  return KeyOutcome::Taken;
}

}  // namespace

const std::vector<ControlRecord>& ControlTable() { return g_controls; }

const ControlRecord* FindControl(ControlId id) { return Record(id); }

const std::vector<ShortcutRecord>& ShortcutTable() { return g_shortcuts; }

bool TakesFocus(const ControlRecord& c) {
  return c.kind == ControlKind::EditField || c.kind == ControlKind::DropDownList;
}

Size CanvasSurface(const ControlRecord& c) { return {std::max(0, c.rect.w - 4), std::max(0, c.rect.h - 4)}; }

void ReportNotification(ControlId id, Notification kind) {
  if (g_suppression != 0) return;
  g_queue.push_back({EventKind::Notification, 0});
  // By index: the table is only ever appended to, so this stays valid even
  // if a handler were to bind, and a keystroke costs no copy of it.
  for (size_t i = 0; i < g_bindings.size(); ++i) {
    const Binding b = g_bindings[i];
    if (b.id != id) continue;
    if (b.which == NotifyOn::ChangesOnly && kind != Notification::Change) continue;
    b.handler();
  }
}

void ReportCommand(int32_t command) { g_queue.push_back({EventKind::Command, command}); }

void ReportCloseRequest() { g_queue.push_back({EventKind::CloseRequest, 0}); }

// In 64 bits, so that no range can wrap it; never below the minimum. A page
// under 1 counts as 1, as a scroll bar then stops at its maximum.
int32_t SliderTop(const ControlRecord& c) {
  const int64_t top = int64_t{c.range.maximum} - std::max(c.range.page, 1) + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(top, c.range.minimum, INT32_MAX));
}

int32_t SliderPositionAfter(const ControlRecord& c, int32_t from, SliderAction action, int32_t thumb) {
  // 64 bits, so that a step from the ends of the integer range cannot wrap.
  int64_t p = from;
  switch (action) {
    case SliderAction::LineLeft: p -= 1; break;
    case SliderAction::LineRight: p += 1; break;
    case SliderAction::PageLeft: p -= c.range.page; break;
    case SliderAction::PageRight: p += c.range.page; break;
    case SliderAction::Track: p = thumb; break;
    case SliderAction::EndTrack:
    case SliderAction::Top:
    case SliderAction::Bottom:
    case SliderAction::EndScroll: break;  // unchanged
  }
  p = std::clamp<int64_t>(p, INT32_MIN, INT32_MAX);
  return Clamp(c, static_cast<int32_t>(p));
}

// Every action is reported, also one that leaves the position where it was.
void ReportSliderAction(ControlId id, SliderAction action, int32_t thumb) {
  ControlRecord* c = Record(id);
  if (c == nullptr || c->kind != ControlKind::Slider) return;
  c->position = SliderPositionAfter(*c, c->position, action, thumb);
  backend::ShowSliderPosition(id, c->position);
  ReportNotification(id, Notification::Change);
}

// Shortcut keys belong to the window whatever the modifiers, so that no
// control acts on them (a desktop's list opens on F4, even with Ctrl); only a
// first press of the plain key is a command. Alt+F4 asks to close, with Shift
// or Ctrl too. On the page the browser comes after the window instead: the
// keys the program ignores are the browser's (Ctrl+F5 reloads), and Alt+F4
// closes the browser's own window, not the program.
KeyOutcome WindowKeyOutcome(Key key, uint32_t modifiers, bool popupOpen, KeysPassedTo next) {
  const bool browser = next == KeysPassedTo::Browser;
  if (key == Key::F4 && (modifiers & kAlt) != 0) return browser ? KeyOutcome::PassOn : KeyOutcome::Taken;
  if (IsFunctionKey(key)) {
    for (const ShortcutRecord& s : g_shortcuts) {
      if (s.key != key) continue;
      return browser && modifiers != kNoModifier ? KeyOutcome::PassOn : KeyOutcome::Taken;
    }
  }
  if (popupOpen) return KeyOutcome::PassOn;  // the open list keeps its own keys
  if (key == Key::Tab && (modifiers & ~static_cast<uint32_t>(kShift)) == 0) return KeyOutcome::Taken;
  return KeyOutcome::PassOn;
}

KeyOutcome ReportKey(const KeyEvent& e) {
  if (!e.press) return KeyOutcome::PassOn;
  if (WindowKeyOutcome(e.key, e.modifiers, e.popupOpen, KeysPassedTo::Controls) == KeyOutcome::PassOn) {
    return ListKey(e);
  }
  const bool repeat = e.repeat || (e.code != 0 && Contains(g_repeatedKeys, e.code));
  if (e.key == Key::F4 && (e.modifiers & kAlt) != 0) {
    if (!repeat) ReportCloseRequest();
  } else if (e.key == Key::Tab) {
    const ControlId next = NextFocusStop(backend::FocusedControl(), e.modifiers == kShift);
    if (next != 0) backend::FocusControl(next);
  } else if (e.modifiers == kNoModifier && !repeat) {
    const auto s = std::find_if(g_shortcuts.begin(), g_shortcuts.end(),
                                [&e](const ShortcutRecord& r) { return r.key == e.key; });
    if (s != g_shortcuts.end()) ReportCommand(s->command);  // the first added for the key
  }
  return KeyOutcome::Taken;
}

// A press of a key that is down already is the platform's repeat of it.
void ReportKeyStroke(uint32_t code, bool press) {
  if (code == 0) return;
  std::erase(g_repeatedKeys, code);
  if (!press) {
    std::erase(g_keysDown, code);
  } else if (Contains(g_keysDown, code)) {
    g_repeatedKeys.push_back(code);
  } else {
    g_keysDown.push_back(code);
  }
}

const std::vector<uint32_t>& KeysDown() { return g_keysDown; }

void ReportKeyboardBack(const std::vector<uint32_t>* stillDown) {
  std::erase_if(g_keysDown,
                [stillDown](uint32_t code) { return stillDown == nullptr || !Contains(*stillDown, code); });
  std::erase_if(g_repeatedKeys, [](uint32_t code) { return !Contains(g_keysDown, code); });
}

// Modifiers other than Shift leave a key to the platform: Alt+Down opens the list.
bool ClosedListTakes(Key key, uint32_t modifiers) {
  if (key == Key::Character) return (modifiers & ~static_cast<uint32_t>(kShift)) == 0;
  return modifiers == kNoModifier && key >= Key::Up && key <= Key::PageDown;
}

// From no entry, every step chooses the first. A run of one character steps
// from entry to entry that it starts; a longer prefix keeps the chosen entry
// while it still fits, and otherwise goes on to the next that does.
int32_t ListEntryAfter(const std::vector<std::string>& entries, int32_t chosen, const KeyEvent& e,
                       TypeAhead& typed) {
  const auto count = static_cast<int32_t>(entries.size());
  if (count == 0) return chosen;
  const int32_t last = count - 1;
  const int32_t at = std::clamp(chosen, -1, last);
  const auto step = [at, last](int32_t by) { return at < 0 ? 0 : std::clamp(at + by, 0, last); };
  switch (e.key) {
    case Key::Up:
    case Key::Left: return step(-1);
    case Key::Down:
    case Key::Right: return step(1);
    case Key::PageUp: return step(-kListPage);
    case Key::PageDown: return step(kListPage);
    case Key::Home: return 0;
    case Key::End: return last;
    case Key::Character: break;
    default: return chosen;
  }
  const std::string c = Lowered(e.character);
  if (typed.typed.empty() || e.timeMs - typed.at > kTypeAheadMs) typed.typed.clear();
  typed.at = e.timeMs;
  typed.typed += c;
  bool single = true;
  for (size_t i = 0; i < typed.typed.size(); i += c.size())
    single = single && typed.typed.compare(i, c.size(), c) == 0;
  if (!single) {
    const int32_t row = FindEntry(entries, std::max(at, 0), typed.typed);
    if (row >= 0) return row;
    typed.typed = c;  // no entry has it: the character starts again
  }
  const int32_t row = FindEntry(entries, at + 1, c);
  return row >= 0 ? row : chosen;
}

// ---- held slider presses

SliderAction SliderPartAt(const SliderPlace& at) {
  if (at.pointer < at.arrow) return SliderAction::LineLeft;
  if (at.pointer >= at.width - at.arrow) return SliderAction::LineRight;
  if (at.pointer < at.thumbStart) return SliderAction::PageLeft;
  if (at.pointer >= at.thumbEnd) return SliderAction::PageRight;
  return SliderAction::Track;
}

int32_t ReportSliderPress(ControlId id, const SliderPlace& at) {
  const ControlRecord* c = Record(id);
  if (c == nullptr || c->kind != ControlKind::Slider) return 0;
  const SliderAction action = SliderPartAt(at);
  g_held = {id, action};
  if (action == SliderAction::Track) return 0;
  ReportSliderAction(id, action);
  return kSliderRepeatDelayMs;
}

// A held trough pages on only while the thumb has not reached the pointer.
int32_t ReportSliderHeld(ControlId id, const SliderPlace& at) {
  if (g_held.id != id || g_held.action == SliderAction::Track || Record(id) == nullptr) return 0;
  const SliderAction action = g_held.action;
  if (action == SliderAction::PageLeft && at.pointer >= at.thumbStart) return 0;
  if (action == SliderAction::PageRight && at.pointer < at.thumbEnd) return 0;
  ReportSliderAction(id, action);
  return kSliderRepeatMs;
}

void ReportSliderRelease(ControlId id) {
  const bool dragged = g_held.id == id && g_held.action == SliderAction::Track;
  g_held = HeldSlider();
  ReportSliderAction(id, dragged ? SliderAction::EndTrack : SliderAction::EndScroll);
}

int32_t CentredOffset(int32_t screen, int32_t window) {
  return (screen - (window < screen ? window : screen)) / 2;
}

bool InitToolkit() {
  g_suppression = 0;
  g_window = 0;
  g_controls.clear();
  g_bindings.clear();
  g_shortcuts.clear();
  g_queue.clear();
  g_lastCommand = 0;
  g_keysDown.clear();
  g_repeatedKeys.clear();
  g_held = HeldSlider();
  return backend::Init();
}

bool OpenWindow(ControlId id, Size client, std::string_view title) {
  if (g_window != 0 || !IsControlId(id)) return false;
  ProgramChange change;
  if (!backend::OpenWindow(id, client, title)) return false;
  g_window = id;
  return true;
}

void CreateLabel(ControlId id, Rect rect, std::string_view text, LabelStyle style, std::string_view name) {
  ControlRecord c = Describe(id, ControlKind::Label, rect, name);
  c.labelStyle = style;
  Create(std::move(c), [text](const ControlRecord& r) { return backend::CreateLabel(r, text); });
}

void CreateSlider(ControlId id, Rect rect, SliderRange range, std::string_view name) {
  ControlRecord c = Describe(id, ControlKind::Slider, rect, name);
  c.range = range;
  c.position = range.minimum;
  Create(std::move(c), [](const ControlRecord& r) { return backend::CreateSlider(r); });
}

void CreateEditField(ControlId id, Rect rect, std::string_view text, EditStyle style, std::string_view name) {
  ControlRecord c = Describe(id, ControlKind::EditField, rect, name);
  c.editStyle = style;
  Create(std::move(c), [text](const ControlRecord& r) { return backend::CreateEditField(r, text); });
}

void CreateCanvas(ControlId id, Rect rect, std::string_view name) {
  ControlRecord c = Describe(id, ControlKind::Canvas, rect, name);
  const Size surface = CanvasSurface(c);
  c.pixels.assign(static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height), 0xFFFFFFu);
  Create(std::move(c), [](const ControlRecord& r) { return backend::CreateCanvas(r); });
}

void CreateDropDownList(ControlId id, Rect rect, std::string_view name) {
  Create(Describe(id, ControlKind::DropDownList, rect, name),
         [](const ControlRecord& r) { return backend::CreateDropDownList(r); });
}

std::string GetControlText(ControlId id) { return Record(id) != nullptr ? backend::GetControlText(id) : ""; }

// The same text again is left alone: rewriting it would repaint the control,
// reset the user's selection and, while sampling, end every wait at once.
void SetControlText(ControlId id, std::string_view text) {
  if (Record(id) == nullptr || backend::GetControlText(id) == text) return;
  ProgramChange change;
  backend::SetControlText(id, text);
}

int32_t GetSliderPosition(ControlId id) {
  const ControlRecord* c = Record(id);
  return c != nullptr && c->kind == ControlKind::Slider ? c->position : 0;
}

// A position the slider holds already costs nothing.
void SetSliderPosition(ControlId id, int32_t position) {
  ControlRecord* c = Record(id);
  if (c == nullptr || c->kind != ControlKind::Slider) return;
  const int32_t p = Clamp(*c, position);
  if (p == c->position) return;
  c->position = p;
  ProgramChange change;
  backend::ShowSliderPosition(id, p);
}

void AddListEntry(ControlId id, std::string_view text) {
  ControlRecord* c = Record(id);
  if (c == nullptr || c->kind != ControlKind::DropDownList) return;
  c->entries.emplace_back(text);
  ProgramChange change;
  backend::AddListEntry(id, text);
}

std::string GetListEntryText(ControlId id) {
  const ControlRecord* c = Record(id);
  return c != nullptr && c->kind == ControlKind::DropDownList ? backend::GetListEntryText(id) : "";
}

void AddShortcut(ControlId window, Key key, int32_t command) {
  if (g_window != 0 && window == g_window && IsFunctionKey(key)) g_shortcuts.push_back({key, command});
}

void BindHandler(ControlId id, Handler handler, NotifyOn which) {
  if (handler != nullptr) g_bindings.push_back({id, handler, which});
}

WaitResult WaitForEvent(int32_t timeoutMs) {
  if (g_queue.empty()) {
    backend::ProcessOneMessage(timeoutMs);
    return WaitResult::Neutral;
  }
  const Event e = g_queue.front();
  g_queue.pop_front();
  switch (e.kind) {
    case EventKind::Command: g_lastCommand = e.command; return WaitResult::Command;
    case EventKind::CloseRequest: return WaitResult::CloseRequest;
    case EventKind::Notification: break;
  }
  return WaitResult::Neutral;
}

int32_t EventCommand() { return g_lastCommand; }

void ShowMessageBox(std::string_view title, std::string_view text) { backend::ShowMessageBox(title, text); }

bool OpenDrawing(ControlId canvas) {
  const ControlRecord* c = Record(canvas);
  return c != nullptr && c->kind == ControlKind::Canvas && backend::OpenDrawing(canvas);
}

// Clipped to the surface in 64 bits, so that no corner can overflow. A fill
// that changes no pixel costs the platform nothing: sampling fills the same
// colour every turn, and a repaint each time would keep the loop from waiting.
void FillRectangle(ControlId canvas, Rect rect, uint32_t colour) {
  ControlRecord* c = Record(canvas);
  if (c == nullptr || c->kind != ControlKind::Canvas) return;
  const Size surface = CanvasSurface(*c);
  const int64_t x0 = std::max<int64_t>(0, rect.x), y0 = std::max<int64_t>(0, rect.y);
  const int64_t x1 = std::min<int64_t>(surface.width, int64_t{rect.x} + rect.w);
  const int64_t y1 = std::min<int64_t>(surface.height, int64_t{rect.y} + rect.h);
  if (x1 <= x0 || y1 <= y0) return;
  colour &= 0xFFFFFFu;
  bool changed = false;
  for (int64_t y = y0; y < y1; ++y) {
    const auto row = c->pixels.begin() + static_cast<std::ptrdiff_t>(y * surface.width);
    const auto from = row + static_cast<std::ptrdiff_t>(x0), to = row + static_cast<std::ptrdiff_t>(x1);
    changed = changed || std::find_if(from, to, [colour](uint32_t p) { return p != colour; }) != to;
    std::fill(from, to, colour);
  }
  if (!changed) return;
  ProgramChange change;
  backend::FillRectangle(canvas,
                         {static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                          static_cast<int32_t>(y1 - y0)},
                         colour);
}

void CloseDrawing(ControlId canvas) {
  if (Record(canvas) == nullptr) return;
  ProgramChange change;
  backend::CloseDrawing(canvas);
}

// The tables stay readable, as a record of what was made, until the toolkit
// is made ready again; nothing can be done with them meanwhile.
void ReleaseAll() {
  {
    ProgramChange change;
    backend::ReleaseAll();
  }
  g_window = 0;
  g_bindings.clear();
  g_queue.clear();
}

}  // namespace kolorvik::tk
