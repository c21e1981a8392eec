// Toolkit backend over the page's DOM. web/toolkit.js draws the panel and its
// controls and queues what the user does, raw; each wait takes one message and
// reports it to the shared code, which keeps the program's rules. The page
// must keep a key from the browser as it comes, before any wait: it is handed
// the shared code's answer for every key beforehand. Its numbers come from
// the headers and this file (cmake/web_numbers.cmake writes them for it).
//
// - Window: fixed size, caption with system menu and close box, centred by its outer size
//   emulated: a panel with caption and close box (no system menu), centred in the viewport by its outer size
// - Labels: plain, centred, sunken border
//   emulated: positioned <div>s, styled by web/kolorvik.css
// - Sliders: horizontal, each user action reported raw (with the dragged thumb's place)
//   emulated: arrows, trough and thumb drawn by the page; presses, releases and the pointer's place reported
// - Edit fields: editable with a sunken border or read-only borderless; kFieldLimit characters; undo
//   native: <input> with maxLength kFieldLimit, the browser's selection, clipboard and undo
// - A paste into a field keeps its first line, as a single-line field does
//   emulated: the page inserts the clipboard's text up to its first line break
// - A text the program writes into the focused field leaves the caret at its end
//   native: setting an <input>'s value puts the caret at its end
// - Canvas: a 24-bit surface inside a 2-pixel sunken border, filled by rectangles
//   emulated: a <canvas> in a sunken <div>; while one colour, its background shows it
// - Drop-down list: a closed box, entries appended, chosen by mouse or keyboard
//   native: a <select> that opens in the page; the closed list's keys reported, as the shared code takes them
// - Accessible names: each control's name from the table
//   native: aria-label from each record's name
// - Keys: every key for the window reported before its focused control sees it
//   emulated: the window's capture-phase listener keeps the keys the shared code takes, reported at the wait
// - Key repeats: the platform's own mark of an auto-repeat, and every press and release for the key state
//   native: KeyboardEvent.repeat; no releases reported, so no key state of its own
// - Focus: which control has it, and focusing one as Tab does
//   native: document.activeElement and focus(), a field's text selected
// - The focus comes back to the control that had it once the box is closed
//   emulated: the page focuses again the control that had it before the box
// - Close requests: the close box and the system menu's Close
//   emulated: the panel's close box; Alt+F4 stays the browser's
// - The wait: at most one platform message, waiting at most the time-out
//   emulated: the page's queue; with none queued ASYNCIFY yields until a message or the time-out
// - The modal box: one OK button; the window takes no input meanwhile
//   native: a modal <dialog>; the program suspended in it until OK, Enter, Space or Escape
// - Texts: UTF-8 to and from the program
//   native: UTF8ToString and stringToUTF8
// - A failed read: a missing control's text is "", its position 0
//   emulated: the page answers "" for a number it does not hold
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/toolkit_backend.h"

namespace kolorvik::backend {
namespace {

// What the page queues: [kind, a, b, c, d, e].
enum class PageMessage : int32_t {
  None = 0,
  Change = 1,  // a: the control, an edit field's text or the list's entry
  Slider = 2,  // a: the slider, b: the tk::SliderAction, c: the dragged thumb's position
  Key = 3,     // a: the tk::Key, b: the tk::Modifier bits, c: 1 for a repeat, d: the character, e: the time
  Close = 4,   // the close box
  SliderPress = 5,    // a: the slider, then its tk::SliderPlace: b pointer, c width, d and e the thumb
  SliderHeld = 6,     // the same, when the page's timer for the held press has run
  SliderRelease = 7,  // a: the slider
};
constexpr int32_t kMessageArgs = 5;

// ---- the page's side

EM_JS(int32_t, WebReady, (), { return globalThis.KolorvikPage ? 1 : 0; });

EM_JS(int32_t, WebOpenWindow,
      (int32_t id, int32_t w, int32_t h, const char* title, int32_t titleLength, int32_t* sizes),
      { return KolorvikPage.openWindow(id, w, h, UTF8ToString(title, titleLength), sizes, HEAP32); });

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

// The entries' bytes are copied out as they are: the page decodes them when
// it attaches them, after the first frame.
EM_JS(void, WebAddEntries, (int32_t id, const char* texts, int32_t length),
      { KolorvikPage.addEntries(id, HEAPU8.slice(texts, texts + length)); });

EM_JS(void, WebTakeKeys, (const int32_t* masks, int32_t count),
      { KolorvikPage.takeKeys(HEAP32.slice(masks >> 2, (masks >> 2) + count)); });

EM_JS(int32_t, WebChosen, (int32_t id), { return KolorvikPage.chosen(id); });

EM_JS(void, WebChoose, (int32_t id, int32_t index), { KolorvikPage.choose(id, index); });

EM_JS(void, WebSliderAnswer, (int32_t id, int32_t nextMs, int32_t dragged),
      { KolorvikPage.sliderAnswer(id, nextMs, dragged); });

EM_JS(int32_t, WebFocused, (), { return KolorvikPage.focused(); });

EM_JS(void, WebFocus, (int32_t id), { KolorvikPage.focus(id); });

EM_JS(int32_t, WebNextMessage, (int32_t * args), { return KolorvikPage.nextMessage(args, HEAP32); });

EM_ASYNC_JS(void, WebWait, (int32_t timeoutMs), { await KolorvikPage.wait(timeoutMs); });

EM_ASYNC_JS(void, WebShowBox, (const char* title, int32_t titleLength, const char* text, int32_t textLength),
            {
              await KolorvikPage.showBox(UTF8ToString(title, titleLength), UTF8ToString(text, textLength));
            });

EM_JS(void, WebFill,
      (int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b),
      { KolorvikPage.fill(id, x, y, w, h, r, g, b); });

EM_JS(void, WebReleaseAll, (), { KolorvikPage.releaseAll(); });

// List entries wait here and go to the page in one call, before anything
// reads the list and before the first wait: 1181 calls cost a frame.
struct PendingEntries {
  ControlId list;
  std::string texts;  // separated by US (0x1F), which no entry holds
};

bool g_ready = false;
bool g_keysTaken = false;  // the page knows which keys the shared code takes
PendingEntries g_entries = {0, ""};

int32_t Length(std::string_view text) { return static_cast<int32_t>(text.size()); }

void SendEntries() {
  if (g_entries.list == 0) return;
  WebAddEntries(g_entries.list, g_entries.texts.data(), Length(g_entries.texts));
  g_entries = {0, ""};
}

// The page must keep the browser from the keys the program takes as they are
// pressed, before any wait can hear of them; it learns which they are before
// the first: for every key, a bit for each set of modifiers the window takes
// it with, and one for each the closed list takes it with.
constexpr int32_t kKeys = static_cast<int32_t>(tk::Key::Character) + 1;
constexpr uint32_t kModifierSets = 16;  // Shift, Ctrl, Alt and Meta, each on or off

void SendKeysTaken() {
  if (g_keysTaken) return;
  g_keysTaken = true;
  std::vector<int32_t> masks(2 * kKeys, 0);
  for (int32_t k = 0; k < kKeys; ++k) {
    const auto key = static_cast<tk::Key>(k);
    for (uint32_t m = 0; m < kModifierSets; ++m) {
      if (tk::WindowKeyOutcome(key, m, false, tk::KeysPassedTo::Browser) == tk::KeyOutcome::Taken) {
        masks[2 * k] |= 1 << m;
      }
      if (tk::ClosedListTakes(key, m)) masks[2 * k + 1] |= 1 << m;
    }
  }
  WebTakeKeys(masks.data(), static_cast<int32_t>(masks.size()));
}

void Create(const tk::ControlRecord& c, std::string_view text, int32_t style) {
  WebCreate(static_cast<int32_t>(c.kind), c.id, c.rect.x, c.rect.y, c.rect.w, c.rect.h, text.data(),
            Length(text), style, c.name.data(), Length(c.name));
}

void OnKeyMessage(const int32_t* args) {
  tk::KeyEvent e;
  if (args[0] > 0 && args[0] < kKeys) e.key = static_cast<tk::Key>(args[0]);
  e.modifiers = static_cast<uint32_t>(args[1]);
  e.repeat = args[2] != 0;
  e.character = static_cast<char32_t>(args[3]);
  e.timeMs = static_cast<uint32_t>(args[4]);
  // The page has already kept the key from the browser or left it there.
  tk::ReportKey(e);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a message's numbers, in the page's order
void OnSliderMessage(ControlId id, int32_t action, int32_t thumb) {
  if (action < 0 || action > static_cast<int32_t>(tk::SliderAction::EndScroll)) return;
  tk::ReportSliderAction(id, static_cast<tk::SliderAction>(action), thumb);
}

// A press or its held turn; the page is told when the next turn is, or that
// the press drags the thumb.
void OnSliderPress(PageMessage message, const int32_t* args) {
  const tk::SliderPlace at = {args[1], args[2], args[3], args[4], tk::kSliderArrowWidth};
  const bool press = message == PageMessage::SliderPress;
  const int32_t next = press ? tk::ReportSliderPress(args[0], at) : tk::ReportSliderHeld(args[0], at);
  WebSliderAnswer(args[0], next, press && tk::SliderPartAt(at) == tk::SliderAction::Track ? 1 : 0);
}

}  // namespace

// ---- window

bool Init() {
  g_ready = WebReady() != 0;
  g_keysTaken = false;
  return g_ready;
}

bool OpenWindow(ControlId id, tk::Size client, std::string_view title) {
  if (!g_ready) return false;
  // The page answers with its own size and the panel's frame: screen width
  // and height, then the frame's extra width and height.
  int32_t sizes[4] = {0, 0, 0, 0};
  if (WebOpenWindow(id, client.width, client.height, title.data(), Length(title), sizes) == 0) return false;
  WebPlaceWindow(tk::CentredOffset(sizes[0], client.width + sizes[2]),
                 tk::CentredOffset(sizes[1], client.height + sizes[3]));
  return true;
}

// ---- controls

bool CreateLabel(const tk::ControlRecord& c, std::string_view text) {
  Create(c, text, static_cast<int32_t>(c.labelStyle));
  return true;
}

bool CreateSlider(const tk::ControlRecord& c) {
  Create(c, "", 0);
  // The last position the shared code lets it reach: where the thumb ends.
  WebSetSliderRange(c.id, c.range.minimum, tk::SliderTop(c));
  WebSetSlider(c.id, c.position);
  return true;
}

bool CreateEditField(const tk::ControlRecord& c, std::string_view text) {
  Create(c, text, static_cast<int32_t>(c.editStyle));
  return true;
}

bool CreateCanvas(const tk::ControlRecord& c) {
  Create(c, "", 0);
  return true;
}

bool CreateDropDownList(const tk::ControlRecord& c) {
  Create(c, "", 0);
  return true;
}

// ---- texts, sliders and the list

std::string GetControlText(ControlId id) {
  SendEntries();
  char* text = WebGetText(id);
  if (text == nullptr) return "";
  std::string result(text);
  std::free(text);
  return result;
}

void SetControlText(ControlId id, std::string_view text) { WebSetText(id, text.data(), Length(text)); }

void ShowSliderPosition(ControlId id, int32_t position) { WebSetSlider(id, position); }

void AddListEntry(ControlId id, std::string_view text) {
  if (g_entries.list != id) SendEntries();
  if (g_entries.list == id) g_entries.texts += '\x1f';
  g_entries.list = id;
  g_entries.texts += text;
}

std::string GetListEntryText(ControlId id) { return GetControlText(id); }

int32_t ChosenEntry(ControlId id) {
  SendEntries();
  return WebChosen(id);
}

void ChooseEntry(ControlId id, int32_t index) { WebChoose(id, index); }

// ---- keys and focus

ControlId FocusedControl() { return WebFocused(); }

void FocusControl(ControlId id) { WebFocus(id); }

// ---- the wait

void ProcessOneMessage(int32_t timeoutMs) {
  SendEntries();
  SendKeysTaken();
  int32_t args[kMessageArgs] = {};
  auto message = static_cast<PageMessage>(WebNextMessage(args));
  if (message == PageMessage::None) {
    WebWait(timeoutMs);
    message = static_cast<PageMessage>(WebNextMessage(args));
  }
  switch (message) {
    case PageMessage::Change:
      if (tk::FindControl(args[0]) != nullptr) tk::ReportNotification(args[0], tk::Notification::Change);
      break;
    case PageMessage::Slider: OnSliderMessage(args[0], args[1], args[2]); break;
    case PageMessage::Key: OnKeyMessage(args); break;
    case PageMessage::Close: tk::ReportCloseRequest(); break;
    case PageMessage::SliderPress:
    case PageMessage::SliderHeld: OnSliderPress(message, args); break;
    case PageMessage::SliderRelease: tk::ReportSliderRelease(args[0]); break;
    case PageMessage::None: break;
  }
}

// ---- the modal box

void ShowMessageBox(std::string_view title, std::string_view text) {
  if (g_ready) WebShowBox(title.data(), Length(title), text.data(), Length(text));
}

// ---- drawing

bool OpenDrawing(ControlId) { return true; }

void FillRectangle(ControlId canvas, tk::Rect rect, uint32_t colour) {
  WebFill(canvas, rect.x, rect.y, rect.w, rect.h, static_cast<int32_t>(colour & 0xFFu),
          static_cast<int32_t>((colour >> 8) & 0xFFu), static_cast<int32_t>((colour >> 16) & 0xFFu));
}

// The canvas shows what was filled in the browser's next frame.
void CloseDrawing(ControlId) {}

// ---- the end

void ReleaseAll() {
  g_entries = {0, ""};
  if (g_ready) WebReleaseAll();
}

}  // namespace kolorvik::backend
