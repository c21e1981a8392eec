// The toolkit backend over GTK 3: the window, its controls, keys, the wait and
// the box. It reports what GTK and GDK say; the pieces that need an X11
// display are in toolkit_gtk_x11.cpp and do nothing on another one.
//
// - Window: fixed size, caption with system menu and close box, centred by its outer size
//   emulated: a GtkWindow not resizable, enlarged by the text scale, placed by the frame an EWMH manager
//   reports (X11)
// - Labels: plain, centred, sunken border
//   native: GtkLabel, the sunken border a GtkFrame around it
// - Sliders: horizontal, each user action reported raw (with the dragged thumb's place)
//   emulated: GtkScrollbar; GTK drags the thumb; arrow and trough presses reported, repeated as told
// - Edit fields: editable with a sunken border or read-only borderless; kFieldLimit characters; undo
//   emulated: GtkEntry with its length limit; one level of undo kept here for Ctrl+Z
// - A paste into a field keeps its first line, as a single-line field does
//   native: GtkEntry's truncate-multiline
// - A text the program writes into the focused field leaves the caret at its end
//   emulated: the caret put at the end after the program's text, where GTK leaves it at the start
// - Canvas: a 24-bit surface inside a 2-pixel sunken border, filled by rectangles
//   emulated: a drawing area over a cairo RGB24 surface, written directly, in an inset frame
// - Drop-down list: a closed box, entries appended, chosen by mouse or keyboard
//   native: GtkComboBox shown as a list, opened on the chosen entry; the closed box's keys reported
// - Accessible names: each control's name from the table
//   native: ATK names from the table, given once the first frame is out
// - Keys: every key for the window reported before its focused control sees it
//   native: GDK's event handler sees each key of the window and its list's popup before GTK
// - Key repeats: the platform's own mark of an auto-repeat, and every press and release for the key state
//   emulated: every hardware key's press and release reported (GDK 3 marks no repeat); X11 tells what is down
// - Focus: which control has it, and focusing one as Tab does
//   native: the window's focus widget, grabbed for FocusControl; GTK's own moves are off
// - The focus comes back to the control that had it once the box is closed
//   native: the window keeps its focus widget while the dialog runs, and is presented again
// - Close requests: the close box and the system menu's Close
//   native: delete-event; a window destroyed by another client counts too
// - The wait: at most one platform message, waiting at most the time-out
//   native: one blocking iteration of GLib's main context, bounded by a time-out source
// - The modal box: one OK button; the window takes no input meanwhile
//   native: a GtkDialog in gtk_dialog_run, whose loop and grab keep the window from input
// - Texts: UTF-8 to and from the program
//   native: GTK's strings are UTF-8
// - A failed read: a missing control's text is "", its position 0
//   emulated: a control never made reads "", its position from the table
#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/toolkit_backend.h"
#include "ui/toolkit_gtk_x11.h"

namespace kolorvik::backend {
namespace {

using tk::ControlKind;

// What the last user edit of a field did, so that typing on runs into one edit.
enum class LastEdit { Nothing, Typing, Deleting };

// The widgets behind one row of the shared table.
struct Control {
  ControlId id = 0;
  ControlKind kind = ControlKind::Label;  // the table's, which never changes
  GtkWidget* inner = nullptr;             // the label, scroll bar, entry, drawing area or combo box
  GtkAdjustment* adjustment = nullptr;    // slider
  cairo_surface_t* surface = nullptr;     // canvas, 24 bits per pixel
  bool repaint = false;                   // canvas: pixels changed since it was last shown
  GtkListStore* entries = nullptr;        // list, owned by the combo box
  bool detached = false;                  // list: entries being added while the box does not show them
  std::vector<std::string> held;          // list: entries not yet in the store
  // Edit field: the one level of undo, as an edit control elsewhere keeps it.
  std::string undoText;
  bool canUndo = false;
  LastEdit lastEdit = LastEdit::Nothing;
  int32_t editEnd = -1;  // where the last edit left the cursor
};

// A held slider arrow or trough: which slider, where it was pressed, and the
// timer of its next turn.
struct ArrowRepeat {
  ControlId id = 0;
  int32_t x = 0;
  guint timer = 0;
};

struct State {
  bool ready = false;
  GtkWidget* window = nullptr;
  GtkWidget* fixed = nullptr;
  std::vector<Control> controls;  // in the table's order
  ArrowRepeat arrow;
  bool writing = false;  // the backend itself sets a field's text
  bool named = false;    // the accessible names are given
  bool drawn = false;    // the window's first frame is out
  double scale = 1.0;    // the layout's size on the screen (TextScale)
};

State g;

// Null for a missing control.
Control* Find(ControlId id) {
  for (Control& c : g.controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

bool Is(const Control* c, ControlKind kind) { return c != nullptr && c->kind == kind; }

// Signal handlers carry their control's number as user data.
gpointer IdData(ControlId id) { return GINT_TO_POINTER(id); }
ControlId DataId(gpointer data) { return static_cast<ControlId>(GPOINTER_TO_INT(data)); }

void OnEvent(GdkEvent* event, gpointer);  // the wait's, in front of GTK

// ---- the toolkit made ready -------------------------------------------------

// Sizes come from the layout, not from the theme's minimum sizes. The text is
// the desktop's font at 8 points, with 3 pixels of padding in the fields: at
// the usual 10 points "RGB( 255, 255, 255)" is 130 pixels wide, more than its
// 120-pixel field holds, and the longest list entry widens the closed list
// past the window. The list opens as a scrolling list: a menu of this many
// entries takes half a second to build. Sliders get arrows at both ends, 17
// pixels wide (the controls' press handling relies on that) and drawn by GTK
// itself; the list's arrow is a border triangle: the theme's arrow icons
// would load an SVG renderer and add 10 MB. The swatch's sunken border is 2
// pixels wide, so that its surface fills the inside. The closed list shows
// its focus by a ring in the colour that a focused field's border has: the
// theme's own, faint and dashed, is hard to find. Style properties are read
// before a control is in the window, and the list's popup is a window of its
// own: those rules take no class selector. Every length that belongs to the
// layout is scaled with it (kScaledStyle).
constexpr const char* kStyle = R"css(
combobox { -GtkComboBox-appears-as-list: 1; }
scrollbar {
  -GtkScrollbar-has-backward-stepper: 1;
  -GtkScrollbar-has-forward-stepper: 1;
}
scrollbar button { -gtk-icon-source: builtin; }
.kolorvik entry { min-height: 0; }
.kolorvik entry.flat { background: transparent; }
.kolorvik combobox button { min-height: 0; padding-top: 0; padding-bottom: 0; }
.kolorvik combobox button:focus { outline-style: solid; outline-color: @theme_selected_bg_color; }
.kolorvik combobox arrow {
  -gtk-icon-source: none; min-width: 0; min-height: 0; border-style: solid;
  border-color: alpha(currentColor, 0.8) transparent transparent transparent;
}
.kolorvik scrollbar, .kolorvik scrollbar contents { padding: 0; margin: 0; border-width: 0; }
.kolorvik scrollbar button { padding: 0; margin: 0; border-width: 0; }
.kolorvik frame.canvas > border { border-style: inset; }
)css";

constexpr double kFontPoints = 8.0;

// A length of the layout at the window's scale, in whole pixels.
int32_t Scaled(int32_t length) { return static_cast<int32_t>(std::lround(length * g.scale)); }

// How much larger the desktop's text is than usual: its resolution beside 96
// dots per inch (GDK_DPI_SCALE, or a desktop's text scaling factor, reaches
// GTK as that), times its font's size beside 11 points (the usual sizes are
// GTK's own 10 and GNOME's 11). Like a program that declares no scaling
// awareness on Windows, the whole window is enlarged by it, never made
// smaller. GDK_SCALE is no part of it: GDK doubles the window itself.
double TextScale() {
  gchar* name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
  PangoFontDescription* font = pango_font_description_from_string(name != nullptr ? name : "");
  g_free(name);
  const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
  double points = static_cast<double>(pango_font_description_get_size(font)) / PANGO_SCALE;
  if (pango_font_description_get_size_is_absolute(font)) points = points * 72.0 / 96.0;
  pango_font_description_free(font);
  const double dpi = resolution > 0 ? resolution / 96.0 : 1.0;
  return std::max(1.0, dpi * std::max(1.0, points / 11.0));
}

// The style's lengths that belong to the layout, each written {n} for n
// pixels at a scale of 1 and put in at the window's scale. {line} is a line
// of 1 pixel, as many whole pixels wide as the scale holds, so that the
// closed list, whose arrow's margins fill its height, still holds them at a
// scale such as 1.5; {font} is the font's size. The thumbs' and arrows'
// sizes, the lines and the list's padding are those of GTK's default theme,
// which draws them the same at a scale of 1 but would keep them at that size
// on a larger scale. An edit field measures its text as it is made, before
// it is in the window: the fields (all of them the window's) take the font
// themselves, so that it is not first loaded at GTK's default size.
constexpr const char* kScaledStyle = R"css(
.kolorvik, entry { font-size: {font}; }
.kolorvik entry { padding: 0 {3}; }
.kolorvik entry:not(.flat) { border-width: {line}; border-radius: {5}; }
.kolorvik combobox button { padding-left: {9}; padding-right: {9}; border-width: {line}; border-radius: {5}; }
.kolorvik combobox button:focus { outline-width: {2}; outline-offset: -{3}; }
.kolorvik combobox arrow { margin: {11} {4}; border-width: {6} {5} 0 {5}; }
.kolorvik scrollbar button { min-width: {arrow}; min-height: {12}; }
.kolorvik scrollbar slider { min-width: {40}; min-height: {8}; margin: -{1}; border-width: {4}; border-radius: {10}; }
.kolorvik frame > border { border-width: {line}; }
.kolorvik frame.canvas > border { border-width: {2}; }
)css";

// kScaledStyle at the window's scale. The font in pixels, so that GTK does
// not apply the resolution a second time, and every number written as whole
// ones, so that the locale's decimal comma cannot come in.
std::string ScaledStyle() {
  std::string style;
  for (const char* at = kScaledStyle; *at != '\0'; ++at) {
    const char* end = at + 1;
    while (*at == '{' && std::isalnum(static_cast<unsigned char>(*end)) != 0) ++end;
    if (end == at + 1 || *end != '}') {  // no length but the style's own braces
      style += *at;
      continue;
    }
    const std::string name(at + 1, end);
    char length[32];
    if (name == "font") {
      const auto hundredths = static_cast<int32_t>(std::lround(kFontPoints * 96.0 / 72.0 * g.scale * 100.0));
      std::snprintf(length, sizeof length, "%d.%02dpx", hundredths / 100, hundredths % 100);
    } else {
      const int32_t pixels = name == "line"    ? std::max(1, static_cast<int32_t>(g.scale))
                             : name == "arrow" ? Scaled(tk::kSliderArrowWidth)
                                               : Scaled(std::atoi(name.c_str()));
      std::snprintf(length, sizeof length, "%dpx", pixels);
    }
    style += length;
    at = end;
  }
  return style;
}

// GDK reports a window destroyed from outside as a warning of its own; it is
// expected. Every other message is written as GLib writes it.
GLogWriterOutput OnLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  for (gsize i = 0; i < count; ++i) {
    if (g_strcmp0(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0 &&
        g_str_has_suffix(static_cast<const gchar*>(fields[i].value), "unexpectedly destroyed")) {
      return G_LOG_WRITER_HANDLED;
    }
  }
  return g_log_writer_default(level, fields, count, nullptr);
}

// The Wayland display of the session; null in an X11 session.
const char* WaylandDisplay() {
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  return wayland != nullptr && *wayland != '\0' ? wayland : nullptr;
}

// The one line a user sees when the program ends at once for want of a
// display, naming the one it tried.
void SayNoDisplay() {
  const char* x11 = g_getenv("DISPLAY");
  const char* wayland = WaylandDisplay();
  if (x11 != nullptr && *x11 != '\0') {
    g_printerr("kolorvik: cannot open the display \"%s\"\n", x11);
  } else if (wayland != nullptr) {
    g_printerr("kolorvik: cannot open the Wayland display \"%s\" (and DISPLAY is not set)\n", wayland);
  } else {
    g_printerr("kolorvik: no display to open: DISPLAY is not set\n");
  }
}

}  // namespace

bool Init() {
  if (g.ready) return true;
  // In a Wayland session GDK's own choice, a Wayland client (the sampler
  // picks through the desktop portal there); elsewhere X11 without trying
  // Wayland first. GDK_BACKEND still decides where it is set.
  if (WaylandDisplay() == nullptr) gdk_set_allowed_backends("x11,*");
  if (!gtk_init_check(nullptr, nullptr)) {
    SayNoDisplay();
    return false;
  }
  g.ready = true;
  // The layout is placed left to right and the readouts and codes read so in
  // every locale: GTK would mirror captions and the list's arrow and turn
  // "255 / 31" into "31 / 255" where the locale's script is right-to-left.
  gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
  g_log_set_writer_func(OnLog, nullptr, nullptr);
  gdk_event_handler_set(OnEvent, nullptr, nullptr);
  // Asking for the font map starts fontconfig's set-up (reading its
  // configuration, about 8 ms) on a thread of its own: begun here, it runs
  // while the theme is parsed, instead of holding up the first edit field,
  // which measures its text.
  pango_cairo_font_map_get_default();
  // A click into the trough pages. GTK would still jump the thumb with Shift
  // or the middle button; those are taken off in TakeSliderButton.
  g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", FALSE, nullptr);
  g.scale = TextScale();
  const std::string style = kStyle + ScaledStyle();
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, style.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  return true;
}

// ---- window -----------------------------------------------------------------

namespace {

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
  tk::ReportCloseRequest();
  return TRUE;  // the window stays until the program releases it
}

// From here on every operation on a control finds none and does nothing.
void ForgetWindow() {
  for (Control& c : g.controls) {
    if (c.surface != nullptr) cairo_surface_destroy(c.surface);
  }
  g.controls.clear();
  g.window = nullptr;
  g.fixed = nullptr;
  g.drawn = false;
}

// Destroyed from outside (by another client): as good as a close request.
// GDK has already let go of the X window; destroying the widgets over it
// would only make GTK complain, and the program ends after this turn anyway.
gboolean OnDestroyedFromOutside(GtkWidget*, GdkEvent*, gpointer) {
  tk::ReportCloseRequest();
  ForgetWindow();
  return TRUE;
}

// Only Tab and Shift+Tab move the focus, and the shared code takes them before
// GTK sees them; GTK's own moves (arrows, Ctrl+Tab) are stopped here.
gboolean OnMoveFocus(GtkWindow* window, GtkDirectionType, gpointer) {
  g_signal_stop_emission_by_name(window, "move-focus");
  return TRUE;
}

gboolean OnWindowDrawn(GtkWidget*, cairo_t*, gpointer) {
  g.drawn = true;
  return FALSE;
}

}  // namespace

bool OpenWindow(ControlId, tk::Size layout, std::string_view title) {
  if (!g.ready || g.window != nullptr) return false;
  const tk::Size client = {Scaled(layout.width), Scaled(layout.height)};
  g.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (g.window == nullptr) return false;
  GtkWindow* window = GTK_WINDOW(g.window);
  gtk_window_set_title(window, std::string(title).c_str());
  gtk_window_set_resizable(window, FALSE);
  gtk_style_context_add_class(gtk_widget_get_style_context(g.window), "kolorvik");
  g.fixed = gtk_fixed_new();
  gtk_widget_set_size_request(g.fixed, client.width, client.height);
  gtk_container_add(GTK_CONTAINER(g.window), g.fixed);
  g_signal_connect(g.window, "delete-event", G_CALLBACK(OnDelete), nullptr);
  g_signal_connect_after(g.window, "draw", G_CALLBACK(OnWindowDrawn), nullptr);
  g_signal_connect(g.window, "destroy-event", G_CALLBACK(OnDestroyedFromOutside), nullptr);
  g_signal_connect(g.window, "move-focus", G_CALLBACK(OnMoveFocus), nullptr);

  // Caption, window menu and close box; no minimise, maximise or sizing.
  GdkDisplay* display = gtk_widget_get_display(g.window);
  gtk_widget_realize(g.window);
  GdkWindow* native = gtk_widget_get_window(g.window);
  x11::TrapErrorsForTheRun(display);
  gdk_window_set_functions(native, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(
      native, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));

  // Centred by its outer size on the full primary monitor, work area ignored.
  // The position asked for is where the frame's corner goes.
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle screen = {0, 0, client.width, client.height};
  if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &screen);
  const GtkBorder frame = x11::FrameExtents(native);
  const int32_t outerWidth = client.width + frame.left + frame.right;
  const int32_t outerHeight = client.height + frame.top + frame.bottom;
  gtk_window_move(window, screen.x + tk::CentredOffset(screen.width, outerWidth),
                  screen.y + tk::CentredOffset(screen.height, outerHeight));
  gtk_widget_show(g.fixed);
  // Shown, then activated: present() on a window already shown asks for the
  // focus itself rather than leaving it to a window manager that may be none.
  gtk_widget_show(g.window);
  gtk_window_present(window);
  gtk_window_set_focus(window, nullptr);  // no control has the focus at first
  return true;
}

// ---- controls: labels, sliders, edit fields, canvas, drop-down list, names

namespace {

bool Place(const tk::ControlRecord& r, GtkWidget* outer, GtkWidget* inner) {
  if (g.fixed == nullptr) return false;
  // Edges scaled, not sizes, so that neighbours still meet.
  const int32_t x = Scaled(r.rect.x);
  const int32_t y = Scaled(r.rect.y);
  gtk_widget_set_size_request(outer, Scaled(r.rect.x + r.rect.w) - x, Scaled(r.rect.y + r.rect.h) - y);
  gtk_fixed_put(GTK_FIXED(g.fixed), outer, x, y);
  gtk_widget_show_all(outer);
  Control c;
  c.id = r.id;
  c.kind = r.kind;
  c.inner = inner;
  g.controls.push_back(std::move(c));
  return true;
}

// GTK's own actions on a scroll bar, reported raw: in practice the thumb's
// drag, since the presses on arrows and trough are taken below and the wheel
// does nothing.
gboolean OnSliderAction(GtkRange*, GtkScrollType scroll, gdouble value, gpointer data) {
  using A = tk::SliderAction;
  A action = A::EndScroll;
  switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_LEFT: action = A::LineLeft; break;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_RIGHT: action = A::LineRight; break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_LEFT: action = A::PageLeft; break;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_RIGHT: action = A::PageRight; break;
    case GTK_SCROLL_JUMP: action = A::Track; break;
    case GTK_SCROLL_START: action = A::Top; break;
    case GTK_SCROLL_END: action = A::Bottom; break;
    default: break;
  }
  tk::ReportSliderAction(DataId(data), action, static_cast<int32_t>(std::lround(value)));
  return TRUE;  // the position is the shared code's to set
}

// The arrows. GTK's own steppers scroll smoothly by fractions of a step per
// frame, so a quick click may not move at all; here a press steps at once and
// repeats while held, like a scroll bar arrow anywhere else, timed by the
// shared code.

// Where the pointer and the bar's parts are, for the shared code.
tk::SliderPlace PlaceOf(GtkWidget* bar, int32_t x) {
  gint thumbStart = 0;
  gint thumbEnd = 0;
  gtk_range_get_slider_range(GTK_RANGE(bar), &thumbStart, &thumbEnd);
  return {x, gtk_widget_get_allocated_width(bar), thumbStart, thumbEnd, Scaled(tk::kSliderArrowWidth)};
}

void StopArrow() {
  if (g.arrow.timer != 0) g_source_remove(g.arrow.timer);
  g.arrow = ArrowRepeat();
}

gboolean OnArrowRepeat(gpointer) {
  const Control* c = Find(g.arrow.id);
  const int32_t next = c != nullptr ? tk::ReportSliderHeld(c->id, PlaceOf(c->inner, g.arrow.x)) : 0;
  g.arrow.timer = next > 0 ? g_timeout_add(static_cast<guint>(next), OnArrowRepeat, nullptr) : 0;
  if (next <= 0) g.arrow = ArrowRepeat();
  return G_SOURCE_REMOVE;
}

// The arrows and the trough are handled here, the thumb by GTK: a press steps
// or pages at once and repeats while held, on a timer that stops as soon as
// the release is not coming (GTK's own trough repeat would go on under a box).
gboolean OnSliderPressed(GtkWidget* bar, GdkEventButton* event, gpointer data) {
  Control* c = Find(DataId(data));
  if (c == nullptr || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  const tk::SliderPlace at = PlaceOf(bar, static_cast<int32_t>(event->x));
  const bool thumb = tk::SliderPartAt(at) == tk::SliderAction::Track;
  // A double click is two presses, each a step; GTK's extra event is dropped.
  if (event->type != GDK_BUTTON_PRESS) return thumb ? FALSE : TRUE;
  StopArrow();
  const int32_t next = tk::ReportSliderPress(c->id, at);
  if (thumb) return FALSE;  // GTK drags it
  g.arrow.id = c->id;
  g.arrow.x = at.pointer;
  if (next > 0) g.arrow.timer = g_timeout_add(static_cast<guint>(next), OnArrowRepeat, nullptr);
  return TRUE;
}

// The end of a drag, of a held arrow or trough.
gboolean OnSliderReleased(GtkWidget*, GdkEventButton* event, gpointer data) {
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  StopArrow();
  tk::ReportSliderRelease(DataId(data));
  return FALSE;
}

// A held arrow stops when its release will not come here: the pointer left,
// the grab broke, or another grab (a modal box) took over.
gboolean OnArrowLost(GtkWidget*, GdkEvent*, gpointer) {
  StopArrow();
  return FALSE;
}

void OnSliderGrabNotify(GtkWidget*, gboolean stillReaches, gpointer) {
  if (!stillReaches) StopArrow();
}

// The wheel is no action of a scroll bar here.
gboolean OnSliderWheel(GtkWidget*, GdkEventScroll*, gpointer) { return TRUE; }

void OnChanged(GtkWidget*, gpointer data) { tk::ReportNotification(DataId(data), tk::Notification::Change); }

// The last edit of a field, or the run of typing that it was, is undone by
// putting back the text from before it; undone again, it comes back. The
// change is the user's, so the field reports it.
void SnapshotForUndo(Control& c) {
  c.undoText = gtk_entry_get_text(GTK_ENTRY(c.inner));
  c.canUndo = true;
}

void OnInsertText(GtkEditable*, gchar* text, gint length, gint* position, gpointer data) {
  Control* c = Find(DataId(data));
  if (c == nullptr || g.writing) return;
  if (c->lastEdit == LastEdit::Nothing || c->editEnd != *position) SnapshotForUndo(*c);
  c->lastEdit = LastEdit::Typing;
  c->editEnd = *position + static_cast<int32_t>(g_utf8_strlen(text, length));
}

void OnDeleteText(GtkEditable*, gint start, gint end, gpointer data) {
  Control* c = Find(DataId(data));
  if (c == nullptr || g.writing) return;
  if (c->lastEdit != LastEdit::Deleting || c->editEnd != end) SnapshotForUndo(*c);
  c->lastEdit = LastEdit::Deleting;
  c->editEnd = start;  // a replacement typed or pasted next is the same edit
}

void Undo(Control& c) {
  if (!c.canUndo) return;
  const std::string now = gtk_entry_get_text(GTK_ENTRY(c.inner));
  g.writing = true;
  gtk_entry_set_text(GTK_ENTRY(c.inner), c.undoText.c_str());
  g.writing = false;
  gtk_editable_set_position(GTK_EDITABLE(c.inner), -1);
  c.undoText = now;
  c.lastEdit = LastEdit::Nothing;
  c.editEnd = -1;
}

gboolean OnCanvasDraw(GtkWidget* area, cairo_t* cr, gpointer data) {
  const Control* c = Find(DataId(data));
  if (c == nullptr || c->surface == nullptr) return FALSE;
  // Enlarged with the layout to the inside of the border. Each surface pixel
  // covers whole device pixels, and the edges reach the border: at a scale of
  // 2 a smoothed edge would leave a light seam inside.
  cairo_scale(
      cr,
      static_cast<double>(gtk_widget_get_allocated_width(area)) / cairo_image_surface_get_width(c->surface),
      static_cast<double>(gtk_widget_get_allocated_height(area)) /
          cairo_image_surface_get_height(c->surface));
  cairo_set_source_surface(cr, c->surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  return TRUE;
}

// Entries are added with the store taken off the box, which otherwise does
// work per entry; it goes back before anything can look at the list. Until
// the first frame is out they are only held here: the store's own work for
// 1181 entries would delay that frame by about 1.5 ms, and the closed list
// shows none of them.
void AttachEntries(Control& c) {
  if (!c.detached) return;
  for (const std::string& text : c.held) {
    gtk_list_store_insert_with_values(c.entries, nullptr, -1, 0, text.c_str(), -1);
  }
  std::vector<std::string>().swap(c.held);
  gtk_combo_box_set_model(GTK_COMBO_BOX(c.inner), GTK_TREE_MODEL(c.entries));
  g_object_unref(c.entries);  // the combo box holds it again
  c.detached = false;
}

// Hands the list its entries back; before anything reads or shows them.
void AttachAllEntries() {
  for (Control& c : g.controls) AttachEntries(c);
}

// The open list shows the chosen entry, scrolled into view at its top and
// highlighted, every time it opens, as the Windows build's list does; GTK
// would show the top of the list, or where it was last scrolled to. Called
// on the change of the combo box's popup-shown property (the second argument
// describes that property and is not needed).
void OnPopupShown(GObject* combo, gpointer, gpointer) {
  gboolean open = FALSE;
  g_object_get(combo, "popup-shown", &open, nullptr);
  const gint chosen = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
  if (!open || chosen < 0) return;
  AtkObject* popup = gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(combo));
  GtkWidget* view = GTK_IS_ACCESSIBLE(popup) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(popup)) : nullptr;
  if (!GTK_IS_TREE_VIEW(view)) return;
  GtkTreePath* path = gtk_tree_path_new_from_indices(chosen, -1);
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(view), path, nullptr, FALSE);
  gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(view), path, nullptr, TRUE, 0.0F, 0.0F);
  gtk_tree_path_free(path);
}

// Given once the first frame is out of the way: nobody asks for names before.
gboolean OnIdleNames(gpointer) {
  for (const Control& c : g.controls) {
    const tk::ControlRecord* r = tk::FindControl(c.id);
    if (r != nullptr && !r->name.empty())
      atk_object_set_name(gtk_widget_get_accessible(c.inner), r->name.c_str());
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

bool CreateLabel(const tk::ControlRecord& r, std::string_view text) {
  if (g.fixed == nullptr) return false;
  GtkWidget* label = gtk_label_new(std::string(text).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), r.labelStyle == tk::LabelStyle::Centred ? 0.5f : 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  GtkWidget* outer = label;
  if (r.labelStyle == tk::LabelStyle::SunkenBorder) {
    outer = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(outer), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(outer), label);
  }
  return Place(r, outer, label);
}

bool CreateSlider(const tk::ControlRecord& r) {
  if (g.fixed == nullptr) return false;
  // upper = maximum + 1 with a page of `page` leaves minimum .. maximum - page
  // + 1 reachable, which is the range the program relies on.
  const tk::SliderRange range = r.range;
  GtkAdjustment* adjustment = gtk_adjustment_new(
      r.position, range.minimum, static_cast<gdouble>(range.maximum) + 1.0, 1.0, range.page, range.page);
  GtkWidget* bar = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, adjustment);
  gtk_widget_add_events(bar, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(bar, "change-value", G_CALLBACK(OnSliderAction), IdData(r.id));
  g_signal_connect(bar, "button-press-event", G_CALLBACK(OnSliderPressed), IdData(r.id));
  g_signal_connect(bar, "button-release-event", G_CALLBACK(OnSliderReleased), IdData(r.id));
  g_signal_connect(bar, "scroll-event", G_CALLBACK(OnSliderWheel), nullptr);
  g_signal_connect(bar, "grab-broken-event", G_CALLBACK(OnArrowLost), nullptr);
  g_signal_connect(bar, "leave-notify-event", G_CALLBACK(OnArrowLost), nullptr);
  g_signal_connect(bar, "grab-notify", G_CALLBACK(OnSliderGrabNotify), nullptr);
  if (!Place(r, bar, bar)) return false;
  g.controls.back().adjustment = adjustment;
  return true;
}

bool CreateEditField(const tk::ControlRecord& r, std::string_view text) {
  if (g.fixed == nullptr) return false;
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);  // the layout sets the width
  gtk_entry_set_text(GTK_ENTRY(entry), std::string(text).c_str());
  if (r.editStyle == tk::EditStyle::ReadOnlyBorderless) {
    // Still focusable, selectable and copyable.
    gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
    gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
  }
  // The same limit as an edit control elsewhere: a longer paste keeps its
  // start; and of a paste of lines, as there, the first line.
  gtk_entry_set_max_length(GTK_ENTRY(entry), tk::kFieldLimit);
  g_object_set(entry, "truncate-multiline", TRUE, nullptr);
  // No emoji chooser in the context menu: an emoji is no part of any code,
  // and the chooser would not fit the window.
  gtk_entry_set_input_hints(GTK_ENTRY(entry), GTK_INPUT_HINT_NO_EMOJI);
  g_signal_connect(entry, "changed", G_CALLBACK(OnChanged), IdData(r.id));
  if (r.editStyle == tk::EditStyle::Editable) {
    g_signal_connect(entry, "insert-text", G_CALLBACK(OnInsertText), IdData(r.id));
    g_signal_connect(entry, "delete-text", G_CALLBACK(OnDeleteText), IdData(r.id));
  }
  return Place(r, entry, entry);
}

bool CreateCanvas(const tk::ControlRecord& r) {
  if (g.fixed == nullptr) return false;
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
  gtk_style_context_add_class(gtk_widget_get_style_context(frame), "canvas");
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(frame), area);
  g_signal_connect(area, "draw", G_CALLBACK(OnCanvasDraw), IdData(r.id));
  const tk::Size size = tk::CanvasSurface(r);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, size.width), std::max(1, size.height));
  cairo_t* cr = cairo_create(surface);  // white until first painted
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  if (!Place(r, frame, area)) {
    cairo_surface_destroy(surface);
    return false;
  }
  g.controls.back().surface = surface;
  return true;
}

bool CreateDropDownList(const tk::ControlRecord& r) {
  if (g.fixed == nullptr) return false;
  GtkListStore* entries = gtk_list_store_new(1, G_TYPE_STRING);
  GtkWidget* combo = gtk_combo_box_new_with_model(GTK_TREE_MODEL(entries));
  g_object_unref(entries);  // the combo box holds it now
  GtkCellRenderer* cell = gtk_cell_renderer_text_new();
  gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), cell, TRUE);
  gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), cell, "text", 0);
  // Size the closed box by its chosen entry, not by measuring every entry.
  GtkWidget* view = gtk_bin_get_child(GTK_BIN(combo));
  if (GTK_IS_CELL_VIEW(view)) gtk_cell_view_set_fit_model(GTK_CELL_VIEW(view), FALSE);
  // Drawn as it stays from the first frame on, while its entries are still
  // held back: GTK would grey out a box without a model, for one frame.
  gtk_combo_box_set_button_sensitivity(GTK_COMBO_BOX(combo), GTK_SENSITIVITY_ON);
  g_signal_connect(combo, "changed", G_CALLBACK(OnChanged), IdData(r.id));
  g_signal_connect(combo, "notify::popup-shown", G_CALLBACK(OnPopupShown), nullptr);
  if (!Place(r, combo, combo)) return false;
  g.controls.back().entries = entries;
  return true;
}

// ---- reading and writing controls -------------------------------------------

std::string GetControlText(ControlId id) {
  const Control* c = Find(id);
  if (Is(c, ControlKind::Label)) return gtk_label_get_text(GTK_LABEL(c->inner));
  if (Is(c, ControlKind::EditField)) return gtk_entry_get_text(GTK_ENTRY(c->inner));
  if (Is(c, ControlKind::DropDownList)) return GetListEntryText(id);
  return "";
}

void SetControlText(ControlId id, std::string_view text) {
  const std::string value(text);
  Control* c = Find(id);
  if (Is(c, ControlKind::Label)) gtk_label_set_text(GTK_LABEL(c->inner), value.c_str());
  if (Is(c, ControlKind::EditField)) {
    g.writing = true;
    gtk_entry_set_text(GTK_ENTRY(c->inner), value.c_str());
    g.writing = false;
    c->canUndo = false;  // the program's text is no edit to take back
    c->lastEdit = LastEdit::Nothing;
    // In the field being typed in the next key goes on at the end of the new
    // text; GTK would leave the caret at its start.
    if (gtk_window_get_focus(GTK_WINDOW(g.window)) == c->inner) {
      gtk_editable_set_position(GTK_EDITABLE(c->inner), -1);
    }
  }
}

void ShowSliderPosition(ControlId id, int32_t position) {
  const Control* c = Find(id);
  if (c != nullptr && c->adjustment != nullptr) gtk_adjustment_set_value(c->adjustment, position);
}

void AddListEntry(ControlId id, std::string_view text) {
  Control* c = Find(id);
  if (c == nullptr || c->entries == nullptr) return;
  if (!c->detached) {
    g_object_ref(c->entries);
    gtk_combo_box_set_model(GTK_COMBO_BOX(c->inner), nullptr);
    c->detached = true;
  }
  c->held.emplace_back(text);
}

int32_t ChosenEntry(ControlId id) {
  Control* c = Find(id);
  if (c == nullptr || c->entries == nullptr) return -1;
  AttachEntries(*c);
  return gtk_combo_box_get_active(GTK_COMBO_BOX(c->inner));
}

void ChooseEntry(ControlId id, int32_t index) {
  Control* c = Find(id);
  if (c == nullptr || c->entries == nullptr) return;
  AttachEntries(*c);
  gtk_combo_box_set_active(GTK_COMBO_BOX(c->inner), index);
}

std::string GetListEntryText(ControlId id) {
  Control* c = Find(id);
  if (c == nullptr || c->entries == nullptr) return "";
  AttachEntries(*c);
  GtkTreeIter it;
  if (!gtk_combo_box_get_active_iter(GTK_COMBO_BOX(c->inner), &it)) return "";
  gchar* text = nullptr;
  gtk_tree_model_get(GTK_TREE_MODEL(c->entries), &it, 0, &text, -1);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

// ---- keys and focus ---------------------------------------------------------

namespace {

// The control that is or holds the widget; null for none.
Control* ControlOf(GtkWidget* widget) {
  for (Control& c : g.controls) {
    if (widget != nullptr && (widget == c.inner || gtk_widget_is_ancestor(widget, c.inner))) return &c;
  }
  return nullptr;
}

bool Editable(const Control* c) {
  return Is(c, ControlKind::EditField) && gtk_editable_get_editable(GTK_EDITABLE(c->inner));
}

// Back from another program's window: a key let go there sent us no release.
void ForgetKeysLetGo() {
  std::vector<uint32_t> down = tk::KeysDown();
  tk::ReportKeyboardBack(x11::KeepKeysDown(down) ? &down : nullptr);
}

// True for a key on the main window or the list's popup over it.
bool ForMainWindow(GdkEvent* event, bool* popup) {
  GtkWidget* widget = gtk_get_event_widget(event);
  if (g.window == nullptr || widget == nullptr) return false;
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  *popup = top != g.window;
  if (!*popup) return true;
  // The list's popup is a window of its own, transient for the main one.
  if (!GTK_IS_WINDOW(top) || gtk_window_get_window_type(GTK_WINDOW(top)) != GTK_WINDOW_POPUP) return false;
  return gtk_window_get_transient_for(GTK_WINDOW(top)) == GTK_WINDOW(g.window);
}

tk::Key KeyOf(guint keyval) {
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return static_cast<tk::Key>(keyval - GDK_KEY_F1 + 1);
  switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab: return tk::Key::Tab;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return tk::Key::Up;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return tk::Key::Down;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return tk::Key::Left;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return tk::Key::Right;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: return tk::Key::Home;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: return tk::Key::End;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: return tk::Key::PageUp;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: return tk::Key::PageDown;
    default: break;
  }
  const gunichar c = gdk_keyval_to_unicode(keyval);
  return c > 0x20 && c != 0x7F && g_unichar_isprint(c) ? tk::Key::Character : tk::Key::Other;
}

// Shift, Ctrl and Alt; Num Lock and the others count for nothing.
uint32_t ModifiersOf(const GdkEventKey& key) {
  uint32_t m = tk::kNoModifier;
  if ((key.state & GDK_SHIFT_MASK) != 0 || key.keyval == GDK_KEY_ISO_Left_Tab) m |= tk::kShift;
  if ((key.state & GDK_CONTROL_MASK) != 0) m |= tk::kCtrl;
  if ((key.state & GDK_MOD1_MASK) != 0) m |= tk::kAlt;
  return m;
}

// Every key's press and release counts for the key state. A key on the main
// window, while it is active or its list's popup is open, goes to the shared
// code first. Then this backend's own habit: undo in a field.
bool TakeKey(GdkEvent* event) {
  GdkEventKey* key = &event->key;
  tk::KeyEvent e;
  e.press = event->type == GDK_KEY_PRESS;
  e.code = key->hardware_keycode;
  e.timeMs = key->time;
  tk::ReportKeyStroke(e.code, e.press);
  if (!ForMainWindow(event, &e.popupOpen)) return false;
  // The open list holds the keyboard while it shows, and the main window
  // counts as inactive then; the list only opens within the active window.
  if (!e.popupOpen && !gtk_window_is_active(GTK_WINDOW(g.window))) return false;
  e.key = KeyOf(key->keyval);
  if (e.key == tk::Key::Character) e.character = gdk_keyval_to_unicode(key->keyval);
  e.modifiers = ModifiersOf(*key);
  if (tk::ReportKey(e) == tk::KeyOutcome::Taken) return true;
  if (!e.press || e.popupOpen) return false;
  Control* focused = ControlOf(gtk_window_get_focus(GTK_WINDOW(g.window)));
  if (Editable(focused) && e.modifiers == tk::kCtrl &&
      (key->keyval == GDK_KEY_z || key->keyval == GDK_KEY_Z)) {
    Undo(*focused);
    return true;
  }
  return false;
}

// With Shift or another button GTK would move the thumb to the pointer, so
// Shift is dropped and other buttons do nothing.
bool TakeSliderButton(GdkEvent* event) {
  if (!Is(ControlOf(gtk_get_event_widget(event)), ControlKind::Slider)) return false;
  if (event->button.button != GDK_BUTTON_PRIMARY) return true;
  event->button.state &= ~static_cast<guint>(GDK_SHIFT_MASK);
  return false;
}

}  // namespace

ControlId FocusedControl() {
  const Control* c = g.window != nullptr ? ControlOf(gtk_window_get_focus(GTK_WINDOW(g.window))) : nullptr;
  return c != nullptr ? c->id : 0;
}

// As GTK's own Tab would: the focus is shown from now on (on the closed list
// only its ring shows it).
void FocusControl(ControlId id) {
  const Control* c = Find(id);
  if (c == nullptr) return;
  GtkPolicyType shown = GTK_POLICY_AUTOMATIC;
  g_object_get(gtk_widget_get_settings(g.window), "gtk-visible-focus", &shown, nullptr);
  if (shown != GTK_POLICY_NEVER) gtk_window_set_focus_visible(GTK_WINDOW(g.window), TRUE);
  gtk_widget_grab_focus(c->inner);  // an entry selects its text
}

// ---- the wait ---------------------------------------------------------------

namespace {

gboolean OnTimeOut(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}

// Every event passes here before GTK delivers it.
void OnEvent(GdkEvent* event, gpointer) {
  // Input may come before the first frame (a key typed right at the start):
  // the list has its entries before anything handles it.
  if (event->type == GDK_KEY_PRESS || event->type == GDK_BUTTON_PRESS || event->type == GDK_SCROLL ||
      event->type == GDK_TOUCH_BEGIN) {
    AttachAllEntries();
  }
  bool taken = false;
  switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE: taken = TakeKey(event); break;
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: taken = TakeSliderButton(event); break;
    case GDK_FOCUS_CHANGE:
      if (event->focus_change.in && g.window != nullptr &&
          event->focus_change.window == gtk_widget_get_window(g.window)) {
        ForgetKeysLetGo();
      }
      break;
    default: break;
  }
  if (!taken) gtk_main_do_event(event);
}

}  // namespace

void ProcessOneMessage(int32_t timeoutMs) {
  // One iteration of GLib's main context dispatches one GDK event (or a
  // redraw, or an accessibility request); the time-out source bounds the wait.
  if (g.drawn) AttachAllEntries();
  if (!g.named && !g.controls.empty()) {
    g_idle_add_full(G_PRIORITY_LOW, OnIdleNames, nullptr, nullptr);
    g.named = true;
  }
  bool fired = false;
  const guint timer = g_timeout_add(static_cast<guint>(timeoutMs > 0 ? timeoutMs : 0), OnTimeOut, &fired);
  g_main_context_iteration(nullptr, TRUE);
  if (!fired) g_source_remove(timer);
}

// ---- message box ------------------------------------------------------------

void ShowMessageBox(std::string_view title, std::string_view text) {
  if (!g.ready) return;
  // Lines end in "\r" (or "\r\n"); GTK breaks lines at "\n".
  std::string body;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      body += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      body += text[i];
    }
  }
  // No slider goes on stepping, and no list stays open under the box. An open
  // list holds the keyboard, so the window counts as active with it.
  StopArrow();
  GtkWindow* owner = g.window != nullptr ? GTK_WINDOW(g.window) : nullptr;
  bool ownerActive = owner != nullptr && gtk_window_is_active(owner);
  for (Control& c : g.controls) {
    if (c.entries == nullptr) continue;
    gboolean open = FALSE;
    g_object_get(c.inner, "popup-shown", &open, nullptr);
    if (open) ownerActive = true;
    gtk_combo_box_popdown(GTK_COMBO_BOX(c.inner));
  }
  // Modal: GTK's grab keeps every other window of the program from input, and
  // gtk_dialog_run's own loop means the program's loop does not turn meanwhile.
  GtkWidget* box = gtk_dialog_new_with_buttons(
      std::string(title).c_str(), owner,
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), "OK", GTK_RESPONSE_OK,
      nullptr);
  gtk_window_set_resizable(GTK_WINDOW(box), FALSE);
  gtk_window_set_position(GTK_WINDOW(box),
                          owner != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  GtkWidget* label = gtk_label_new(body.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_widget_set_margin_start(label, 16);
  gtk_widget_set_margin_end(label, 16);
  gtk_widget_set_margin_top(label, 12);
  gtk_widget_set_margin_bottom(label, 12);
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(box))), label);
  gtk_widget_show(label);
  gtk_widget_show(box);
  gtk_window_present(GTK_WINDOW(box));  // active at once, as the owner was
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  // Like a closed box on any desktop: the owner becomes active again, also
  // where no window manager hands the focus back.
  if (ownerActive) gtk_window_present(owner);
}

// ---- drawing ----------------------------------------------------------------

bool OpenDrawing(ControlId canvas) {
  const Control* c = Find(canvas);
  return c != nullptr && c->surface != nullptr;
}

void FillRectangle(ControlId canvas, tk::Rect rect, uint32_t colour) {
  Control* c = Find(canvas);
  if (c == nullptr || c->surface == nullptr) return;
  cairo_surface_t* s = c->surface;
  cairo_surface_flush(s);
  const int32_t stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  // RGB24 keeps 0x00RRGGBB in each native 32-bit word; the colour comes as
  // 0x..BBGGRR. Written directly so that each channel lands exactly.
  const uint32_t pixel = ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
  for (int32_t row = rect.y; row < rect.y + rect.h; ++row) {
    uint32_t* line = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
    std::fill(line + rect.x, line + rect.x + rect.w, pixel);
  }
  cairo_surface_mark_dirty(s);
  c->repaint = true;
}

void CloseDrawing(ControlId canvas) {
  // Shows in the next frame, without waiting for anything else to redraw.
  Control* c = Find(canvas);
  if (c == nullptr || !c->repaint) return;
  c->repaint = false;
  gtk_widget_queue_draw(c->inner);
}

// ---- end --------------------------------------------------------------------

void ReleaseAll() {
  for (Control& c : g.controls) c.held.clear();  // never shown: not worth a store
  AttachAllEntries();                            // so that the box frees the store with itself
  if (g.window != nullptr) gtk_widget_destroy(g.window);
  ForgetWindow();
  // Let the destruction reach the display before the process ends.
  if (g.ready) gdk_display_flush(gdk_display_get_default());
}

}  // namespace kolorvik::backend
