// The notification rule, the bindings and the event queue, shared by every
// backend. Program-made changes run under the suppression counter; whatever a
// backend reports while it is raised is dropped.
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
std::vector<Binding> g_bindings;
std::deque<Event> g_queue;
int32_t g_lastCommand = 0;

// Scoped raise of the suppression counter around one program-made change.
struct ProgramChange {
  ProgramChange() { ++g_suppression; }
  ~ProgramChange() { --g_suppression; }
  ProgramChange(const ProgramChange&) = delete;
  ProgramChange& operator=(const ProgramChange&) = delete;
};

}  // namespace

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

int32_t CentredOffset(int32_t screen, int32_t window) {
  return (screen - (window < screen ? window : screen)) / 2;
}

bool InitToolkit() {
  g_suppression = 0;
  g_bindings.clear();
  g_queue.clear();
  g_lastCommand = 0;
  return backend::Init();
}

bool OpenWindow(ControlId id, int32_t clientWidth, int32_t clientHeight, std::string_view title) {
  ProgramChange change;
  return backend::OpenWindow(id, clientWidth, clientHeight, title);
}

void CreateLabel(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                 LabelStyle style) {
  ProgramChange change;
  backend::CreateLabel(id, x, y, w, h, text, style);
}

void CreateSlider(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t minimum, int32_t maximum,
                  int32_t page) {
  ProgramChange change;
  backend::CreateSlider(id, x, y, w, h, minimum, maximum, page);
}

void CreateEditField(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                     EditStyle style) {
  ProgramChange change;
  backend::CreateEditField(id, x, y, w, h, text, style);
}

void CreateCanvas(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  ProgramChange change;
  backend::CreateCanvas(id, x, y, w, h);
}

void CreateDropDownList(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  ProgramChange change;
  backend::CreateDropDownList(id, x, y, w, h);
}

std::string GetControlText(ControlId id) { return backend::GetControlText(id); }

void SetControlText(ControlId id, std::string_view text) {
  ProgramChange change;
  backend::SetControlText(id, text);
}

int32_t GetSliderPosition(ControlId id) { return backend::GetSliderPosition(id); }

void SetSliderPosition(ControlId id, int32_t position) {
  ProgramChange change;
  backend::SetSliderPosition(id, position);
}

void AddListEntry(ControlId id, std::string_view text) {
  ProgramChange change;
  backend::AddListEntry(id, text);
}

std::string GetListEntryText(ControlId id) { return backend::GetListEntryText(id); }

void AddShortcut(ControlId window, Key key, int32_t command) { backend::AddShortcut(window, key, command); }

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

bool OpenDrawing(ControlId canvas) { return backend::OpenDrawing(canvas); }

void FillRectangle(ControlId canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  ProgramChange change;
  backend::FillRectangle(canvas, x, y, w, h, colour);
}

void CloseDrawing(ControlId canvas) {
  ProgramChange change;
  backend::CloseDrawing(canvas);
}

void ReleaseAll() {
  {
    ProgramChange change;
    backend::ReleaseAll();
  }
  g_bindings.clear();
  g_queue.clear();
}

}  // namespace kolorvik::tk
