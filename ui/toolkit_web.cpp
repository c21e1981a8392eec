// The toolkit backend over the page's DOM: the page (web/page.js) draws the
// panel and its controls and queues what the user does; here the queue is
// taken one message per wait and turned into raw reports for toolkit_core.cpp.
//
// Checklist of this backend:
// - Native: the edit fields (<input>: typing, selection, copy, paste, undo,
//   the 32,767-character limit) and the drop-down list (a <select> whose
//   list opens inside the page, so that the shortcuts reach the window while
//   it is open; mouse and the open list's keys are the browser's own).
// - Emulated: the closed list's keys (arrows, pages, Home, End and typing
//   choose an entry at once, as on a desktop; the page does this), the
//   window (a panel with caption bar and close box, centred in
//   the page), the labels and sunken frames, the canvas (a <canvas>: while
//   one colour, its background shows it; a fill of a part draws in 24-bit
//   colour, no smoothing) and the sliders: the page draws arrows, trough and
//   thumb and reports raw pointer actions, held arrows and trough repeating on
//   the page's timers; the new position is worked out here (steps of 1, pages
//   of the page size, the thumb's place while dragged, unchanged on release).
// - Shortcuts and Tab: taken by the page's key listener on the window in the
//   capture phase, before the focused control and before the browser's own
//   keys (F5 does not reload, F1 opens no help); auto-repeats and keys with
//   Shift, Ctrl, Alt or Meta are no shortcuts. They are matched, and the focus
//   moved in creation order, here in the wait.
// - The wait: the page's listeners only queue. With nothing queued the wait
//   yields to the browser (ASYNCIFY) until something is queued or the time-out
//   passes, then hands over one message; the handlers run inside the wait.
// - The modal box: a <dialog> in the page, shown modally, so the panel takes
//   no input; the program stays suspended in the box until OK, Enter, Space or
//   Escape closes it, and the loop does not turn meanwhile.
// - DPI query: none (see sampler/screen_web.cpp).
// - A failed read: a missing control reads "" or 0, and writes do nothing.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/toolkit_backend.h"

namespace kolorvik::backend {
namespace {

enum class Kind { Label, Slider, Edit, Canvas, List };

// What the page queues, as JavaScript numbers them.
enum Message : int32_t {
  kNone = 0,
  kChange = 1,  // a, the control; an edit field's text or the list's entry
  kSlider = 2,  // a, the slider; b, the action; c, the dragged position
  kKey = 3,     // a, the function key's number (1, 4 to 8)
  kTab = 4,     // a, 1 for Shift+Tab
  kClose = 5,   // the close box
};

enum SliderAction : int32_t {
  kStepLeft = 1,
  kStepRight = 2,
  kPageLeft = 3,
  kPageRight = 4,
  kDrag = 5,
  kEnd = 6,
};

struct Control {
  ControlId id;
  Kind kind;
  std::string text;  // labels: their text, which names the controls after them
  int32_t x, y, w, h;
  int32_t minimum, maximum, page, position;  // slider
};

// List entries wait here and go to the page in one call, before anything
// reads the list and before the first wait: 1181 calls cost a frame.
struct PendingEntries {
  ControlId list;
  std::string texts;  // separated by US (0x1F), which no entry holds
};

struct Shortcut {
  int32_t key;
  int32_t command;
};

bool g_ready = false;
ControlId g_windowId = 0;
std::vector<Control> g_controls;  // creation order, which is also the Tab order
std::vector<Shortcut> g_shortcuts;
PendingEntries g_entries = {0, ""};

// ---- the page's side ---------------------------------------------------------

EM_JS(int, WebReady, (), { return typeof KolorvikPage == = 'object' ? 1 : 0; });

EM_JS(int, WebOpenWindow,
      (int32_t id, int32_t w, int32_t h, const char* title, int32_t titleLength, int32_t* frame),
      { return KolorvikPage.openWindow(id, w, h, UTF8ToString(title, titleLength), frame, HEAP32); });

EM_JS(void, WebPlaceWindow, (int32_t left, int32_t top), { KolorvikPage.placeWindow(left, top); });

EM_JS(void, WebCreate,
      (int32_t kind, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, const char* text,
       int32_t textLength, int32_t style, const char* name, int32_t nameLength),
      {
        KolorvikPage.create(kind, id, x, y, w, h, UTF8ToString(text, textLength), style,
                            UTF8ToString(name, nameLength));
      });

EM_JS(void, WebSetSliderRange, (int32_t id, int32_t minimum, int32_t reachable),
      { KolorvikPage.setSliderRange(id, minimum, reachable); });

EM_JS(void, WebSetSlider, (int32_t id, int32_t position), { KolorvikPage.setSlider(id, position); });

EM_JS(char*, WebGetText, (int32_t id), {
  const text = KolorvikPage.getText(id);
  const size = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(size);
  if (buffer) stringToUTF8(text, buffer, size);
  return buffer;
});

EM_JS(void, WebSetText, (int32_t id, const char* text, int32_t length),
      { KolorvikPage.setText(id, UTF8ToString(text, length)); });

EM_JS(void, WebAddEntries, (int32_t id, const char* texts, int32_t length),
      { KolorvikPage.addEntries(id, UTF8ToString(texts, length)); });

EM_JS(int32_t, WebFocused, (), { return KolorvikPage.focused(); });

EM_JS(void, WebFocus, (int32_t id), { KolorvikPage.focus(id); });

EM_JS(void, WebFill,
      (int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b),
      { KolorvikPage.fill(id, x, y, w, h, r, g, b); });

EM_JS(int32_t, WebNextMessage, (int32_t * args), { return KolorvikPage.nextMessage(args, HEAP32); });

EM_ASYNC_JS(void, WebWait, (int32_t timeoutMs), { await KolorvikPage.wait(timeoutMs); });

EM_ASYNC_JS(void, WebShowBox, (const char* title, int32_t titleLength, const char* text, int32_t textLength),
            {
              await KolorvikPage.showBox(UTF8ToString(title, titleLength), UTF8ToString(text, textLength));
            });

EM_JS(void, WebReleaseAll, (), { KolorvikPage.releaseAll(); });

int32_t Length(std::string_view text) { return static_cast<int32_t>(text.size()); }

Control* Find(ControlId id) {
  for (Control& c : g_controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

bool WindowOpen() { return g_windowId != 0; }

void SendEntries() {
  if (g_entries.list == 0) return;
  WebAddEntries(g_entries.list, g_entries.texts.data(), Length(g_entries.texts));
  g_entries = {0, ""};
}

Control* Add(ControlId id, Kind kind, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text) {
  if (!WindowOpen() || Find(id) != nullptr) return nullptr;
  g_controls.push_back({id, kind, std::string(text), x, y, w, h, 0, 0, 0, 0});
  return &g_controls.back();
}

// ---- accessible names, as a desktop derives them from the labels beside -----

bool Named(const Control& c) {
  return c.kind == Kind::Label && c.text.find_first_not_of(' ') != std::string::npos;
}

// The last label with a text that was made before `before`: a channel's band
// label for its slider and readout.
std::string BandName(size_t before) {
  for (size_t i = before; i-- > 0;) {
    if (Named(g_controls[i])) return g_controls[i].text;
  }
  return "";
}

// A caption right above the field, in its column.
std::string CaptionAbove(int32_t x, int32_t y) {
  for (const Control& c : g_controls) {
    if (Named(c) && c.x == x && c.y + c.h == y) return c.text;
  }
  return "";
}

// ---- slider actions ------------------------------------------------------------

int32_t Reachable(const Control& c) {
  const int32_t top = c.maximum - c.page + 1;
  return top > c.minimum ? top : c.minimum;
}

int32_t Clamp(const Control& c, int32_t position) {
  if (position < c.minimum) return c.minimum;
  const int32_t top = Reachable(c);
  return position > top ? top : position;
}

void OnSliderMessage(ControlId id, int32_t action, int32_t dragged) {
  Control* c = Find(id);
  if (c == nullptr || c->kind != Kind::Slider) return;
  int32_t position = c->position;
  switch (action) {
    case kStepLeft: position -= 1; break;
    case kStepRight: position += 1; break;
    case kPageLeft: position -= c->page; break;
    case kPageRight: position += c->page; break;
    case kDrag: position = dragged; break;
    default: break;  // released, or the end of an action: unchanged
  }
  c->position = Clamp(*c, position);
  WebSetSlider(c->id, c->position);
  // Every action is reported, also one that left the position where it was.
  tk::ReportNotification(c->id, tk::Notification::Change);
}

// ---- focus ---------------------------------------------------------------------

bool Focusable(const Control& c) { return c.kind == Kind::Edit || c.kind == Kind::List; }

void MoveFocus(bool backwards) {
  std::vector<ControlId> stops;
  for (const Control& c : g_controls) {
    if (Focusable(c)) stops.push_back(c.id);
  }
  if (stops.empty()) return;
  const ControlId focus = WebFocused();
  const int32_t n = static_cast<int32_t>(stops.size());
  int32_t current = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (stops[i] == focus) current = i;
  }
  int32_t next = 0;
  if (current < 0) {
    next = backwards ? n - 1 : 0;
  } else {
    next = (current + (backwards ? n - 1 : 1)) % n;
  }
  WebFocus(stops[next]);
}

int32_t KeyNumber(tk::Key key) {
  switch (key) {
    case tk::Key::F1: return 1;
    case tk::Key::F4: return 4;
    case tk::Key::F5: return 5;
    case tk::Key::F6: return 6;
    case tk::Key::F7: return 7;
    case tk::Key::F8: return 8;
  }
  return 0;
}

}  // namespace

// ---- window ------------------------------------------------------------------

bool Init() {
  g_ready = WebReady() != 0;
  return g_ready;
}

bool OpenWindow(ControlId id, int32_t clientWidth, int32_t clientHeight, std::string_view title) {
  if (!g_ready || WindowOpen()) return false;
  // The page answers with its own size and the panel's frame: screen width
  // and height, then the frame's extra width and height.
  int32_t sizes[4] = {0, 0, 0, 0};
  if (WebOpenWindow(id, clientWidth, clientHeight, title.data(), Length(title), sizes) == 0) return false;
  g_windowId = id;
  WebPlaceWindow(tk::CentredOffset(sizes[0], clientWidth + sizes[2]),
                 tk::CentredOffset(sizes[1], clientHeight + sizes[3]));
  return true;
}

void AddShortcut(ControlId window, tk::Key key, int32_t command) {
  if (window != g_windowId || !WindowOpen()) return;
  g_shortcuts.push_back({KeyNumber(key), command});
}

// ---- controls --------------------------------------------------------------------

void CreateLabel(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                 tk::LabelStyle style) {
  if (Add(id, Kind::Label, x, y, w, h, text) == nullptr) return;
  WebCreate(static_cast<int32_t>(Kind::Label), id, x, y, w, h, text.data(), Length(text),
            static_cast<int32_t>(style), "", 0);
}

void CreateSlider(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t minimum, int32_t maximum,
                  int32_t page) {
  const std::string name = BandName(g_controls.size());
  Control* c = Add(id, Kind::Slider, x, y, w, h, "");
  if (c == nullptr) return;
  c->minimum = minimum;
  c->maximum = maximum;
  c->page = page;
  c->position = minimum;
  WebCreate(static_cast<int32_t>(Kind::Slider), id, x, y, w, h, "", 0, 0, name.data(), Length(name));
  WebSetSliderRange(id, minimum, Reachable(*c));
  WebSetSlider(id, c->position);
}

void CreateEditField(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                     tk::EditStyle style) {
  // An editable field is named by its caption, a readout by its channel.
  const std::string name =
      style == tk::EditStyle::Editable ? CaptionAbove(x, y) : BandName(g_controls.size()) + " value";
  if (Add(id, Kind::Edit, x, y, w, h, "") == nullptr) return;
  WebCreate(static_cast<int32_t>(Kind::Edit), id, x, y, w, h, text.data(), Length(text),
            static_cast<int32_t>(style), name.data(), Length(name));
}

void CreateCanvas(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (Add(id, Kind::Canvas, x, y, w, h, "") == nullptr) return;
  WebCreate(static_cast<int32_t>(Kind::Canvas), id, x, y, w, h, "", 0, 0, "", 0);
}

void CreateDropDownList(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (Add(id, Kind::List, x, y, w, h, "") == nullptr) return;
  // The program's one list, with no caption of its own to be named by.
  constexpr std::string_view kName = "Named colours";
  WebCreate(static_cast<int32_t>(Kind::List), id, x, y, w, h, "", 0, 0, kName.data(), Length(kName));
}

// ---- reading and writing controls --------------------------------------------------

std::string GetControlText(ControlId id) {
  if (id != g_windowId && Find(id) == nullptr) return "";
  SendEntries();
  char* text = WebGetText(id);
  if (text == nullptr) return "";
  std::string result(text);
  std::free(text);
  return result;
}

void SetControlText(ControlId id, std::string_view text) {
  Control* c = Find(id);
  if (id == g_windowId || (c != nullptr && c->kind != Kind::Slider && c->kind != Kind::Canvas)) {
    if (c != nullptr && c->kind == Kind::Label) c->text = std::string(text);
    WebSetText(id, text.data(), Length(text));
  }
}

int32_t GetSliderPosition(ControlId id) {
  const Control* c = Find(id);
  return c != nullptr && c->kind == Kind::Slider ? c->position : 0;
}

void SetSliderPosition(ControlId id, int32_t position) {
  Control* c = Find(id);
  if (c == nullptr || c->kind != Kind::Slider) return;
  c->position = Clamp(*c, position);
  WebSetSlider(id, c->position);
}

void AddListEntry(ControlId id, std::string_view text) {
  const Control* c = Find(id);
  if (c == nullptr || c->kind != Kind::List) return;
  if (g_entries.list != id) SendEntries();
  if (g_entries.list == id) g_entries.texts += '\x1f';
  g_entries.list = id;
  g_entries.texts += text;
}

std::string GetListEntryText(ControlId id) {
  const Control* c = Find(id);
  return c != nullptr && c->kind == Kind::List ? GetControlText(id) : "";
}

// ---- the wait --------------------------------------------------------------------

void ProcessOneMessage(int32_t timeoutMs) {
  SendEntries();
  int32_t args[3] = {0, 0, 0};
  int32_t message = WebNextMessage(args);
  if (message == kNone) {
    WebWait(timeoutMs);
    message = WebNextMessage(args);
  }
  switch (message) {
    case kChange:
      if (Find(args[0]) != nullptr) tk::ReportNotification(args[0], tk::Notification::Change);
      break;
    case kSlider: OnSliderMessage(args[0], args[1], args[2]); break;
    case kKey:
      for (const Shortcut& s : g_shortcuts) {
        if (s.key == args[0]) {
          tk::ReportCommand(s.command);
          break;
        }
      }
      break;
    case kTab: MoveFocus(args[0] != 0); break;
    case kClose: tk::ReportCloseRequest(); break;
    default: break;
  }
}

// ---- message box -------------------------------------------------------------------

void ShowMessageBox(std::string_view title, std::string_view text) {
  if (g_ready) WebShowBox(title.data(), Length(title), text.data(), Length(text));
}

// ---- drawing -------------------------------------------------------------------------

bool OpenDrawing(ControlId canvas) {
  const Control* c = Find(canvas);
  return c != nullptr && c->kind == Kind::Canvas;
}

void FillRectangle(ControlId canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  const Control* c = Find(canvas);
  if (c == nullptr || c->kind != Kind::Canvas) return;
  WebFill(canvas, x, y, w, h, static_cast<int32_t>(colour & 0xFFu),
          static_cast<int32_t>((colour >> 8) & 0xFFu), static_cast<int32_t>((colour >> 16) & 0xFFu));
}

// The canvas shows what was filled in the browser's next frame.
void CloseDrawing(ControlId) {}

// ---- end -------------------------------------------------------------------------------

void ReleaseAll() {
  g_entries = {0, ""};
  if (g_ready) WebReleaseAll();
  g_controls.clear();
  g_shortcuts.clear();
  g_windowId = 0;
}

}  // namespace kolorvik::backend
