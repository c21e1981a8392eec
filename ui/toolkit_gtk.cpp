// The toolkit backend over GTK 3: the window, its controls, keys, wait, box.
//
// What it provides, and how:
// - Window: a GtkWindow that cannot be resized, with caption, window menu and
//   close box only; centred by its outer size, the frame that a window
//   manager will add asked of it before mapping (EWMH), none without one.
//   Controls sit at fixed places in a GtkFixed. A window destroyed by another
//   client counts as a close request; X errors are trapped for the whole run,
//   since requests about a window destroyed so fail.
// - Controls: native GtkLabel (sunken border: a GtkFrame around it),
//   GtkScrollbar, GtkEntry (at most 32,767 characters), GtkComboBox shown as
//   a list; the canvas is a drawing area over a cairo image surface that the
//   program writes directly. A text or fill that changes nothing redraws
//   nothing. The list's entries are held here until the first frame is out
//   (or the first input, or a read of the list), then go into its store.
// - Slider actions: dragging the thumb is GTK's own, turned into positions
//   here by the action table. The arrows and the trough are emulated: a press
//   steps or pages at once and repeats on a timer of its own (GTK's steppers
//   scroll smoothly, and its trough repeat goes on under a modal box), the
//   trough's until the thumb reaches the pointer; the repeat stops when the
//   pointer leaves, the grab goes or the box opens. The report at the
//   release is emulated too. Shift is taken off clicks and other buttons do
//   nothing, so the thumb never jumps to the pointer. The wheel does nothing.
// - Shortcuts and Tab: taken by an event handler in front of GTK, before any
//   control sees the key, while the window is active or its list's popup is
//   open; a key's auto-repeat counts for nothing. The Tab order is emulated
//   in creation order, and GTK's own focus moves (arrows, Ctrl+Tab) are off.
// - Emulated edit habits: Ctrl+Z undoes a field's last edit (once more puts
//   it back); a letter on the closed list chooses the next entry with it.
// - The wait: one blocking iteration of GLib's main context, bounded by a
//   time-out source; it dispatches one event, redraw or accessibility request.
// - The modal box: a GtkDialog run by gtk_dialog_run, whose own loop and
//   grab keep the main window from input; lists close and a held arrow stops
//   first, and the owner is presented again after.
// - Accessible names (ATK): from the labels that caption the controls, given
//   once the first frame is out; the list is "Named colours".
// - Reports: the entries' and the list's "changed", the scroll bars' actions.
// - No display: one line on stderr naming the display tried.
// - DPI query and failed reads: none here; see sampler/screen_x11.cpp.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#endif

#include <cmath>
#include <string>
#include <vector>

#include "ui/toolkit_backend.h"

namespace kolorvik::backend {
namespace {

enum class Kind { Label, Slider, Edit, Canvas, List };

// What the last user edit of a field did, so that typing on runs into one edit.
enum class LastEdit { Nothing, Typing, Deleting };

struct Control {
  ControlId id = 0;
  Kind kind = Kind::Label;
  GtkWidget* outer = nullptr;  // what sits in the fixed container (a frame or the control)
  GtkWidget* inner = nullptr;  // the label, scroll bar, entry, drawing area or combo box
  int32_t x = 0, y = 0, w = 0, h = 0;
  GtkAdjustment* adjustment = nullptr;         // slider
  int32_t minimum = 0, maximum = 0, page = 0;  // slider
  cairo_surface_t* surface = nullptr;          // canvas, 24 bits per pixel
  bool repaint = false;                        // canvas: pixels changed since it was last shown
  GtkListStore* entries = nullptr;             // list, owned by the combo box
  bool detached = false;                       // list: entries being added while the box does not show them
  std::vector<std::string> held;               // list: entries not yet in the store
  // Edit field: the one level of undo, as an edit control elsewhere keeps it.
  std::string undoText;
  bool canUndo = false;
  LastEdit lastEdit = LastEdit::Nothing;
  int32_t editEnd = -1;  // where the last edit left the cursor
};

struct Shortcut {
  guint keyval;
  int32_t command;
};

// A held slider arrow or trough: which slider, which way, and its repeat timer.
struct ArrowRepeat {
  ControlId id = 0;
  int32_t delta = 0;
  guint timer = 0;
  int32_t towards = -1;  // a held trough: where it was pressed; -1 for an arrow
};

struct State {
  bool ready = false;
  GtkWidget* window = nullptr;
  ControlId windowId = 0;
  GtkWidget* fixed = nullptr;
  std::vector<Control> controls;  // creation order, which is also the Tab order
  std::vector<Shortcut> shortcuts;
  ArrowRepeat arrow;
  std::vector<guint16> heldKeys;  // hardware key codes down now: a press of one of them is a repeat
  bool writing = false;           // the backend itself sets a field's text
  bool named = false;             // the accessible names are given
  bool drawn = false;             // the window's first frame is out
};

State g;

// Null for a missing control.
Control* Find(ControlId id) {
  for (Control& c : g.controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// Signal handlers carry their control's number as user data.
gpointer IdData(ControlId id) { return GINT_TO_POINTER(id); }
ControlId DataId(gpointer data) { return static_cast<ControlId>(GPOINTER_TO_INT(data)); }

// Sizes come from the layout, not from the theme's minimum sizes. The list
// opens as a scrolling list: a menu of this many entries takes half a second
// to build. Sliders get arrows at both ends, 17 pixels wide (the controls'
// press handling relies on that) and drawn by GTK itself; the list's arrow is
// a border triangle: the theme's arrow icons would load an SVG renderer and
// add 10 MB. The swatch's sunken border is 2 pixels wide, so that its surface
// fills the inside. Style properties are read before a control is in the
// window, and the list's popup is a window of its own: those rules take no
// class selector.
constexpr const char* kStyle = R"css(
combobox { -GtkComboBox-appears-as-list: 1; }
scrollbar {
  -GtkScrollbar-has-backward-stepper: 1;
  -GtkScrollbar-has-forward-stepper: 1;
}
scrollbar button { -gtk-icon-source: builtin; }
.kolorvik entry { min-height: 0; padding: 0 4px; }
.kolorvik entry.flat { background: transparent; }
.kolorvik combobox button { min-height: 0; padding-top: 0; padding-bottom: 0; }
.kolorvik combobox arrow {
  -gtk-icon-source: none; min-width: 0; min-height: 0; margin: 11px 4px;
  border-style: solid; border-width: 6px 5px 0 5px;
  border-color: alpha(currentColor, 0.8) transparent transparent transparent;
}
.kolorvik scrollbar, .kolorvik scrollbar contents { padding: 0; margin: 0; border-width: 0; }
.kolorvik scrollbar button { min-width: 17px; padding: 0; margin: 0; border-width: 0; }
.kolorvik frame.canvas > border { border: 2px inset; }
)css";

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

// GDK reports the destruction above as a warning of its own; it is expected.
// Every other message is written as GLib writes it.
GLogWriterOutput OnLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  for (gsize i = 0; i < count; ++i) {
    if (g_strcmp0(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0 &&
        g_str_has_suffix(static_cast<const gchar*>(fields[i].value), "unexpectedly destroyed")) {
      return G_LOG_WRITER_HANDLED;
    }
  }
  return g_log_writer_default(level, fields, count, nullptr);
}

bool Focusable(const Control& c) {
  return (c.kind == Kind::Edit || c.kind == Kind::List) && gtk_widget_is_visible(c.inner) &&
         gtk_widget_is_sensitive(c.inner);
}

void MoveFocus(bool backwards) {
  std::vector<const Control*> stops;
  for (const Control& c : g.controls) {
    if (Focusable(c)) stops.push_back(&c);
  }
  if (stops.empty()) return;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(g.window));
  const int32_t n = static_cast<int32_t>(stops.size());
  int32_t current = -1;
  for (int32_t i = 0; i < n && focus != nullptr; ++i) {
    if (focus == stops[i]->inner || gtk_widget_is_ancestor(focus, stops[i]->inner)) current = i;
  }
  int32_t next = 0;
  if (current < 0) {
    next = backwards ? n - 1 : 0;
  } else {
    next = (current + (backwards ? n - 1 : 1)) % n;
  }
  gtk_widget_grab_focus(stops[next]->inner);
}

// The one line a user sees when the program ends at once for want of a
// display, naming the one it tried.
void SayNoDisplay() {
  const char* x11 = g_getenv("DISPLAY");
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  if (x11 != nullptr && *x11 != '\0') {
    g_printerr("kolorvik: cannot open the display \"%s\"\n", x11);
  } else if (wayland != nullptr && *wayland != '\0') {
    g_printerr("kolorvik: cannot open the Wayland display \"%s\" (and DISPLAY is not set)\n", wayland);
  } else {
    g_printerr("kolorvik: no display to open: DISPLAY is not set\n");
  }
}

gboolean OnTimeOut(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}

// The frame a window manager will put around the window, asked for before it
// is mapped where the manager answers such a request (an EWMH one), in the
// window's own units; none without a window manager.
GtkBorder FrameOf(GdkWindow* native) {
  GtkBorder frame = {0, 0, 0, 0};
#ifdef GDK_WINDOWING_X11
  if (!GDK_IS_X11_WINDOW(native)) return frame;
  GdkScreen* screen = gdk_window_get_screen(native);
  if (!gdk_x11_screen_supports_net_wm_hint(screen,
                                           gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"))) {
    return frame;
  }
  Display* display = GDK_WINDOW_XDISPLAY(native);
  const Window xid = GDK_WINDOW_XID(native);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent request = {};
  request.xclient.type = ClientMessage;
  request.xclient.window = xid;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
  XFlush(display);
  // The answer is a property on the window; a manager sets it at once.
  for (int32_t tries = 0; tries < 100; ++tries) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool got = XGetWindowProperty(display, xid, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                                        &count, &after, &data) == Success &&
                     type == XA_CARDINAL && format == 32 && count == 4;
    if (got) {
      const long* v = reinterpret_cast<const long*>(data);
      const gint scale = gdk_window_get_scale_factor(native);
      frame = {static_cast<gint16>(v[0] / scale), static_cast<gint16>(v[1] / scale),
               static_cast<gint16>(v[2] / scale), static_cast<gint16>(v[3] / scale)};
    }
    if (data != nullptr) XFree(data);
    if (got) break;
    g_usleep(1000);
  }
#endif
  return frame;
}

// ---- controls: labels, sliders, edit fields, canvas, drop-down list

// Arrows of the sliders: their width is set in the style above, so
// that a press can tell them from the trough; the repeat is that of a held key.
constexpr int32_t kArrowWidth = 17;
constexpr gint kFieldLimit = 32767;  // characters
constexpr guint kArrowDelayMs = 400;
constexpr guint kArrowRepeatMs = 50;

Control* Place(ControlId id, Kind kind, GtkWidget* outer, GtkWidget* inner, int32_t x, int32_t y, int32_t w,
               int32_t h) {
  gtk_widget_set_size_request(outer, w, h);
  gtk_fixed_put(GTK_FIXED(g.fixed), outer, x, y);
  gtk_widget_show_all(outer);
  Control c;
  c.id = id;
  c.kind = kind;
  c.outer = outer;
  c.inner = inner;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  g.controls.push_back(std::move(c));
  return &g.controls.back();
}

int32_t ClampSlider(const Control& c, int32_t position) {
  const int32_t top = c.maximum - c.page + 1 > c.minimum ? c.maximum - c.page + 1 : c.minimum;
  if (position < c.minimum) return c.minimum;
  return position > top ? top : position;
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

int32_t SliderValue(const Control& c) {
  return static_cast<int32_t>(std::lround(gtk_adjustment_get_value(c.adjustment)));
}

void MoveSlider(Control& c, int32_t position) {
  gtk_adjustment_set_value(c.adjustment, ClampSlider(c, position));
  tk::ReportNotification(c.id, tk::Notification::Change);
}

// The slider works out its new position itself, by the same rule for every
// backend: steps of 1, pages of the page size, the thumb's place while it is
// dragged, and no move for anything else. Every action is reported, also one
// that left the position where it was.
gboolean OnSliderAction(GtkRange*, GtkScrollType scroll, gdouble value, gpointer data) {
  Control* c = Find(DataId(data));
  if (c == nullptr) return TRUE;
  int32_t position = SliderValue(*c);
  switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_LEFT: position -= 1; break;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_RIGHT: position += 1; break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_LEFT: position -= c->page; break;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_RIGHT: position += c->page; break;
    case GTK_SCROLL_JUMP: position = static_cast<int32_t>(std::lround(value)); break;
    default: break;
  }
  MoveSlider(*c, position);
  return TRUE;
}

// The arrows. GTK's own steppers scroll smoothly by fractions of a step per
// frame, so a quick click may not move at all; here a press steps by 1 at once
// and repeats while held, like a scroll bar arrow anywhere else.

// The thumb has reached the place where the trough is held: paging stops.
bool ThumbReached(const Control& c, const ArrowRepeat& held) {
  if (held.towards < 0) return false;
  gint start = 0;
  gint end = 0;
  gtk_range_get_slider_range(GTK_RANGE(c.inner), &start, &end);
  return held.delta < 0 ? held.towards >= start : held.towards < end;
}

gboolean OnArrowRepeat(gpointer first) {  // first: the initial delay has passed
  Control* c = Find(g.arrow.id);
  if (c == nullptr || ThumbReached(*c, g.arrow)) {
    g.arrow = ArrowRepeat();
    return G_SOURCE_REMOVE;
  }
  MoveSlider(*c, SliderValue(*c) + g.arrow.delta);
  if (first != nullptr) {
    g.arrow.timer = g_timeout_add(kArrowRepeatMs, OnArrowRepeat, nullptr);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

void StopArrow() {
  if (g.arrow.timer != 0) g_source_remove(g.arrow.timer);
  g.arrow = ArrowRepeat();
}

// The arrows and the trough are handled here, the thumb by GTK: a press steps
// or pages at once and repeats while held, on a timer that stops as soon as
// the release is not coming (GTK's own trough repeat would go on under a box).
gboolean OnSliderPressed(GtkWidget* bar, GdkEventButton* event, gpointer data) {
  Control* c = Find(DataId(data));
  if (c == nullptr || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  const int32_t width = gtk_widget_get_allocated_width(bar);
  const int32_t x = static_cast<int32_t>(event->x);
  gint thumbStart = 0;
  gint thumbEnd = 0;
  gtk_range_get_slider_range(GTK_RANGE(bar), &thumbStart, &thumbEnd);
  ArrowRepeat held;
  held.id = c->id;
  if (x < kArrowWidth) {
    held.delta = -1;
  } else if (x >= width - kArrowWidth) {
    held.delta = 1;
  } else if (x < thumbStart) {
    held.delta = -c->page;
    held.towards = x;
  } else if (x >= thumbEnd) {
    held.delta = c->page;
    held.towards = x;
  } else {
    return FALSE;  // the thumb: GTK drags it
  }
  // A double click is two presses, each a step; GTK's extra event is dropped.
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  StopArrow();
  MoveSlider(*c, SliderValue(*c) + held.delta);
  held.timer = g_timeout_add(kArrowDelayMs, OnArrowRepeat, GINT_TO_POINTER(1));
  g.arrow = held;
  return TRUE;
}

// The end of a drag, of a held arrow or trough: reported, position unchanged.
gboolean OnSliderReleased(GtkWidget*, GdkEventButton* event, gpointer data) {
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  StopArrow();
  tk::ReportNotification(DataId(data), tk::Notification::Change);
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

void OnEditChanged(GtkEditable*, gpointer data) {
  tk::ReportNotification(DataId(data), tk::Notification::Change);
}

void OnListChanged(GtkComboBox*, gpointer data) {
  tk::ReportNotification(DataId(data), tk::Notification::Change);
}

gboolean OnCanvasDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  const Control* c = Find(DataId(data));
  if (c == nullptr || c->surface == nullptr) return FALSE;
  // Each surface pixel covers whole device pixels, and the edges reach the
  // border: at a scale of 2 a smoothed edge would leave a light seam inside.
  cairo_set_source_surface(cr, c->surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  return TRUE;
}

// Hands the list its entries back; before anything reads or shows them.
void AttachAllEntries() {
  for (Control& c : g.controls) AttachEntries(c);
}

// ---- input: what the wait takes before a control sees it

// The control that is or holds the widget; null for none.
Control* ControlOf(GtkWidget* widget) {
  for (Control& c : g.controls) {
    if (widget != nullptr && (widget == c.inner || gtk_widget_is_ancestor(widget, c.inner))) return &c;
  }
  return nullptr;
}

bool Editable(const Control* c) {
  return c != nullptr && c->kind == Kind::Edit && gtk_editable_get_editable(GTK_EDITABLE(c->inner));
}

// Only Tab and Shift+Tab move the focus, and they are taken before GTK sees
// them; its own moves (arrows, Ctrl+Tab) are stopped here.
gboolean OnMoveFocus(GtkWindow* window, GtkDirectionType, gpointer) {
  g_signal_stop_emission_by_name(window, "move-focus");
  return TRUE;
}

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

// A letter typed on the closed list chooses the next entry that starts with
// it, from the chosen one on and round; choosing reports the change.
void SelectByLetter(Control& list, gunichar letter) {
  AttachEntries(list);
  GtkComboBox* combo = GTK_COMBO_BOX(list.inner);
  GtkTreeModel* model = GTK_TREE_MODEL(list.entries);
  const gint count = gtk_tree_model_iter_n_children(model, nullptr);
  const gint current = gtk_combo_box_get_active(combo);
  const gchar wanted = g_ascii_tolower(static_cast<gchar>(letter));
  for (gint step = 1; step <= count; ++step) {
    const gint row = (current + step) % count;
    GtkTreeIter it;
    if (!gtk_tree_model_iter_nth_child(model, &it, nullptr, row)) continue;
    gchar* text = nullptr;
    gtk_tree_model_get(model, &it, 0, &text, -1);
    const bool match = text != nullptr && g_ascii_tolower(text[0]) == wanted;
    g_free(text);
    if (!match) continue;
    if (row != current) gtk_combo_box_set_active(combo, row);
    return;
  }
}

bool Held(guint16 key) {
  for (guint16 k : g.heldKeys) {
    if (k == key) return true;
  }
  return false;
}

void Released(guint16 key) {
  for (size_t i = 0; i < g.heldKeys.size(); ++i) {
    if (g.heldKeys[i] == key) {
      g.heldKeys.erase(g.heldKeys.begin() + static_cast<ptrdiff_t>(i));
      return;
    }
  }
}

// Back from another program's window: a key let go there sent us no release.
void ForgetKeysLetGo() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (GDK_IS_X11_DISPLAY(display)) {
    char down[32] = {};
    XQueryKeymap(GDK_DISPLAY_XDISPLAY(display), down);
    std::vector<guint16> still;
    for (guint16 k : g.heldKeys) {
      if (k < 256 && (down[k / 8] & (1 << (k % 8))) != 0) still.push_back(k);
    }
    g.heldKeys = still;
    return;
  }
#endif
  g.heldKeys.clear();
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

// Shortcuts first, while the main window is active: a press counts, its
// repeats do nothing. Then Tab, undo and the list's letters.
bool TakeKeyPress(GdkEvent* event) {
  GdkEventKey* key = &event->key;
  const bool repeat = Held(key->hardware_keycode);
  if (!repeat) g.heldKeys.push_back(key->hardware_keycode);
  bool popup = false;
  if (!ForMainWindow(event, &popup)) return false;
  // The open list holds the keyboard while it shows, and the main window
  // counts as inactive then; the list only opens within the active window.
  if (!popup && !gtk_window_is_active(GTK_WINDOW(g.window))) return false;
  const guint modifiers = key->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
  if (modifiers == 0) {
    for (const Shortcut& s : g.shortcuts) {
      if (s.keyval != key->keyval) continue;
      if (!repeat) tk::ReportCommand(s.command);
      return true;
    }
  }
  if (popup) return false;  // the open list keeps its own keys
  const bool tab =
      key->keyval == GDK_KEY_Tab || key->keyval == GDK_KEY_KP_Tab || key->keyval == GDK_KEY_ISO_Left_Tab;
  if (tab && (modifiers & ~static_cast<guint>(GDK_SHIFT_MASK)) == 0) {
    MoveFocus(modifiers != 0 || key->keyval == GDK_KEY_ISO_Left_Tab);
    return true;
  }
  Control* focused = ControlOf(gtk_window_get_focus(GTK_WINDOW(g.window)));
  if (Editable(focused) && modifiers == GDK_CONTROL_MASK &&
      (key->keyval == GDK_KEY_z || key->keyval == GDK_KEY_Z)) {
    Undo(*focused);
    return true;
  }
  const gunichar letter = gdk_keyval_to_unicode(key->keyval);
  if (focused != nullptr && focused->kind == Kind::List &&
      (modifiers & ~static_cast<guint>(GDK_SHIFT_MASK)) == 0 && letter > 0x20 && letter < 0x7F) {
    SelectByLetter(*focused, letter);
    return true;
  }
  return false;
}

// The slider's actions are those of its table: with Shift or another button
// GTK would move the thumb to the pointer, so Shift is dropped and other
// buttons do nothing.
bool TakeSliderButton(GdkEvent* event) {
  const Control* c = ControlOf(gtk_get_event_widget(event));
  if (c == nullptr || c->kind != Kind::Slider) return false;
  if (event->button.button != GDK_BUTTON_PRIMARY) return true;
  event->button.state &= ~static_cast<guint>(GDK_SHIFT_MASK);
  return false;
}

gboolean OnWindowDrawn(GtkWidget*, cairo_t*, gpointer) {
  g.drawn = true;
  return FALSE;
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
    case GDK_KEY_PRESS: taken = TakeKeyPress(event); break;
    case GDK_KEY_RELEASE: Released(event->key.hardware_keycode); break;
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

// Assistive tools hear each control by the label that captions it: a code
// field by the caption just above it, a slider by its channel's label, a
// readout by that label and "value". The list has no label of its own.
const Control* LabelWhere(bool (*fits)(const Control& label, const Control& c), const Control& c) {
  const Control* best = nullptr;
  for (const Control& label : g.controls) {
    if (label.kind == Kind::Label && fits(label, c) && (best == nullptr || label.y > best->y)) best = &label;
  }
  return best;
}

bool CaptionAbove(const Control& label, const Control& c) {
  return label.x == c.x && label.y + label.h == c.y;
}
bool BandLabel(const Control& label, const Control& c) { return label.x == c.x && label.y + label.h <= c.y; }
bool RowLabel(const Control& label, const Control& c) { return label.y == c.y && label.x < c.x; }

std::string LabelText(const Control* label) {
  return label != nullptr ? gtk_label_get_text(GTK_LABEL(label->inner)) : "";
}

void GiveAccessibleNames() {
  for (const Control& c : g.controls) {
    std::string name;
    if (c.kind == Kind::Edit && Editable(&c)) name = LabelText(LabelWhere(CaptionAbove, c));
    if (c.kind == Kind::Edit && !Editable(&c)) {
      name = LabelText(LabelWhere(RowLabel, c));
      if (!name.empty()) name += " value";
    }
    if (c.kind == Kind::Slider) name = LabelText(LabelWhere(BandLabel, c));
    if (c.kind == Kind::List) name = "Named colours";
    if (!name.empty()) atk_object_set_name(gtk_widget_get_accessible(c.inner), name.c_str());
  }
}

gboolean OnIdleNames(gpointer) {
  GiveAccessibleNames();
  return G_SOURCE_REMOVE;
}

}  // namespace

// ---- window ----------------------------------------------------------------

bool Init() {
  if (g.ready) return true;
  // In a Wayland session GDK's own choice, a Wayland client (the sampler
  // picks through the desktop portal there); elsewhere X11 without trying
  // Wayland first. GDK_BACKEND still decides where it is set.
  if (g_getenv("WAYLAND_DISPLAY") == nullptr) gdk_set_allowed_backends("x11,*");
  if (!gtk_init_check(nullptr, nullptr)) {
    SayNoDisplay();
    return false;
  }
  g.ready = true;
  g_log_set_writer_func(OnLog, nullptr, nullptr);
  gdk_event_handler_set(OnEvent, nullptr, nullptr);
  // Asking for the font map starts fontconfig's set-up (reading its
  // configuration, about 8 ms) on a thread of its own: begun here, it runs
  // while the theme is parsed, instead of holding up the first edit field,
  // which measures its text.
  pango_cairo_font_map_get_default();
  // A click into the trough pages, as the slider's action table says. GTK
  // would still jump the thumb with Shift or the middle button; those are
  // taken off in TakeSliderButton.
  g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", FALSE, nullptr);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  return true;
}

bool OpenWindow(ControlId id, int32_t clientWidth, int32_t clientHeight, std::string_view title) {
  if (!g.ready || g.window != nullptr) return false;
  g.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (g.window == nullptr) return false;
  g.windowId = id;
  GtkWindow* window = GTK_WINDOW(g.window);
  gtk_window_set_title(window, std::string(title).c_str());
  gtk_window_set_resizable(window, FALSE);
  gtk_style_context_add_class(gtk_widget_get_style_context(g.window), "kolorvik");
  g.fixed = gtk_fixed_new();
  gtk_widget_set_size_request(g.fixed, clientWidth, clientHeight);
  gtk_container_add(GTK_CONTAINER(g.window), g.fixed);
  g_signal_connect(g.window, "delete-event", G_CALLBACK(OnDelete), nullptr);
  g_signal_connect_after(g.window, "draw", G_CALLBACK(OnWindowDrawn), nullptr);
  g_signal_connect(g.window, "destroy-event", G_CALLBACK(OnDestroyedFromOutside), nullptr);
  g_signal_connect(g.window, "move-focus", G_CALLBACK(OnMoveFocus), nullptr);

  // Caption, window menu and close box; no minimise, maximise or sizing.
  GdkDisplay* display = gtk_widget_get_display(g.window);
  gtk_widget_realize(g.window);
  GdkWindow* native = gtk_widget_get_window(g.window);
#ifdef GDK_WINDOWING_X11
  // Another client may destroy the window at any time, and the requests about
  // it that are then on their way fail; GDK would end the program for that
  // with an exit code of 1. So X errors are trapped for the whole run.
  if (GDK_IS_X11_DISPLAY(display)) gdk_x11_display_error_trap_push(display);
#endif
  gdk_window_set_functions(native, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(
      native, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));

  // Centred by its outer size on the full primary monitor, work area ignored.
  // The position asked for is where the frame's corner goes.
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle screen = {0, 0, clientWidth, clientHeight};
  if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &screen);
  const GtkBorder frame = FrameOf(native);
  const int32_t outerWidth = clientWidth + frame.left + frame.right;
  const int32_t outerHeight = clientHeight + frame.top + frame.bottom;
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

void AddShortcut(ControlId window, tk::Key key, int32_t command) {
  if (window != g.windowId || g.window == nullptr) return;
  guint keyval = GDK_KEY_F1;
  switch (key) {
    case tk::Key::F1: keyval = GDK_KEY_F1; break;
    case tk::Key::F4: keyval = GDK_KEY_F4; break;
    case tk::Key::F5: keyval = GDK_KEY_F5; break;
    case tk::Key::F6: keyval = GDK_KEY_F6; break;
    case tk::Key::F7: keyval = GDK_KEY_F7; break;
    case tk::Key::F8: keyval = GDK_KEY_F8; break;
  }
  g.shortcuts.push_back({keyval, command});
}

// ---- the wait --------------------------------------------------------------

void ProcessOneMessage(int32_t timeoutMs) {
  // One iteration of GLib's main context dispatches one GDK event (or a
  // redraw, or an accessibility request); the time-out source bounds the wait.
  if (g.drawn) AttachAllEntries();
  if (!g.named && !g.controls.empty()) {
    // Once the first frame is out of the way: nobody asks for names before.
    g_idle_add_full(G_PRIORITY_LOW, OnIdleNames, nullptr, nullptr);
    g.named = true;
  }
  bool fired = false;
  const guint timer = g_timeout_add(static_cast<guint>(timeoutMs > 0 ? timeoutMs : 0), OnTimeOut, &fired);
  g_main_context_iteration(nullptr, TRUE);
  if (!fired) g_source_remove(timer);
}

// ---- message box -----------------------------------------------------------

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
    if (c.kind != Kind::List) continue;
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

// ---- end ---------------------------------------------------------------------

void ReleaseAll() {
  for (Control& c : g.controls) c.held.clear();  // never shown: not worth a store
  AttachAllEntries();                            // so that the box frees the store with itself
  if (g.window != nullptr) gtk_widget_destroy(g.window);
  ForgetWindow();
  g.shortcuts.clear();
  g.windowId = 0;
  // Let the destruction reach the display before the process ends.
  if (g.ready) gdk_display_flush(gdk_display_get_default());
}

// ---- controls --------------------------------------------------------------

void CreateLabel(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                 tk::LabelStyle style) {
  if (g.fixed == nullptr) return;
  GtkWidget* label = gtk_label_new(std::string(text).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), style == tk::LabelStyle::Centred ? 0.5f : 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  GtkWidget* outer = label;
  if (style == tk::LabelStyle::SunkenBorder) {
    outer = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(outer), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(outer), label);
  }
  Place(id, Kind::Label, outer, label, x, y, w, h);
}

void CreateSlider(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t minimum, int32_t maximum,
                  int32_t page) {
  if (g.fixed == nullptr) return;
  // upper = maximum + 1 with a page of `page` leaves minimum .. maximum - page
  // + 1 reachable, which is the range the program relies on.
  GtkAdjustment* adjustment =
      gtk_adjustment_new(minimum, minimum, static_cast<gdouble>(maximum) + 1.0, 1.0, page, page);
  GtkWidget* bar = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, adjustment);
  gtk_widget_add_events(bar, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(bar, "change-value", G_CALLBACK(OnSliderAction), IdData(id));
  g_signal_connect(bar, "button-press-event", G_CALLBACK(OnSliderPressed), IdData(id));
  g_signal_connect(bar, "button-release-event", G_CALLBACK(OnSliderReleased), IdData(id));
  g_signal_connect(bar, "scroll-event", G_CALLBACK(OnSliderWheel), nullptr);
  g_signal_connect(bar, "grab-broken-event", G_CALLBACK(OnArrowLost), nullptr);
  g_signal_connect(bar, "leave-notify-event", G_CALLBACK(OnArrowLost), nullptr);
  g_signal_connect(bar, "grab-notify", G_CALLBACK(OnSliderGrabNotify), nullptr);
  Control* c = Place(id, Kind::Slider, bar, bar, x, y, w, h);
  c->adjustment = adjustment;
  c->minimum = minimum;
  c->maximum = maximum;
  c->page = page;
}

void CreateEditField(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                     tk::EditStyle style) {
  if (g.fixed == nullptr) return;
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);  // the layout sets the width
  gtk_entry_set_text(GTK_ENTRY(entry), std::string(text).c_str());
  if (style == tk::EditStyle::ReadOnlyBorderless) {
    // Still focusable, selectable and copyable.
    gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
    gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
  }
  // The same limit as an edit control elsewhere: a longer paste keeps its start.
  gtk_entry_set_max_length(GTK_ENTRY(entry), kFieldLimit);
  g_signal_connect(entry, "changed", G_CALLBACK(OnEditChanged), IdData(id));
  if (style == tk::EditStyle::Editable) {
    g_signal_connect(entry, "insert-text", G_CALLBACK(OnInsertText), IdData(id));
    g_signal_connect(entry, "delete-text", G_CALLBACK(OnDeleteText), IdData(id));
  }
  Place(id, Kind::Edit, entry, entry, x, y, w, h);
}

void CreateCanvas(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (g.fixed == nullptr) return;
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
  gtk_style_context_add_class(gtk_widget_get_style_context(frame), "canvas");
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(frame), area);
  g_signal_connect(area, "draw", G_CALLBACK(OnCanvasDraw), IdData(id));
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, w > 4 ? w - 4 : 1, h > 4 ? h - 4 : 1);
  cairo_t* cr = cairo_create(surface);  // white until first painted
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  Place(id, Kind::Canvas, frame, area, x, y, w, h)->surface = surface;
}

void CreateDropDownList(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (g.fixed == nullptr) return;
  GtkListStore* entries = gtk_list_store_new(1, G_TYPE_STRING);
  GtkWidget* combo = gtk_combo_box_new_with_model(GTK_TREE_MODEL(entries));
  g_object_unref(entries);  // the combo box holds it now
  GtkCellRenderer* cell = gtk_cell_renderer_text_new();
  gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), cell, TRUE);
  gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), cell, "text", 0);
  // Size the closed box by its chosen entry, not by measuring every entry.
  GtkWidget* view = gtk_bin_get_child(GTK_BIN(combo));
  if (GTK_IS_CELL_VIEW(view)) gtk_cell_view_set_fit_model(GTK_CELL_VIEW(view), FALSE);
  g_signal_connect(combo, "changed", G_CALLBACK(OnListChanged), IdData(id));
  Place(id, Kind::List, combo, combo, x, y, w, h)->entries = entries;
}

// ---- reading and writing controls -----------------------------------------

std::string GetControlText(ControlId id) {
  if (id == g.windowId && g.window != nullptr) {
    return gtk_window_get_title(GTK_WINDOW(g.window));
  }
  const Control* c = Find(id);
  if (c == nullptr) return "";
  switch (c->kind) {
    case Kind::Label: return gtk_label_get_text(GTK_LABEL(c->inner));
    case Kind::Edit: return gtk_entry_get_text(GTK_ENTRY(c->inner));
    case Kind::List: return GetListEntryText(id);
    default: return "";
  }
}

void SetControlText(ControlId id, std::string_view text) {
  // The same text again changes nothing and so redraws nothing.
  const std::string value(text);
  if (id == g.windowId && g.window != nullptr) {
    if (value != gtk_window_get_title(GTK_WINDOW(g.window))) {
      gtk_window_set_title(GTK_WINDOW(g.window), value.c_str());
    }
    return;
  }
  Control* c = Find(id);
  if (c == nullptr) return;
  if (c->kind == Kind::Label && value != gtk_label_get_text(GTK_LABEL(c->inner))) {
    gtk_label_set_text(GTK_LABEL(c->inner), value.c_str());
  }
  if (c->kind == Kind::Edit && value != gtk_entry_get_text(GTK_ENTRY(c->inner))) {
    g.writing = true;
    gtk_entry_set_text(GTK_ENTRY(c->inner), value.c_str());
    g.writing = false;
    c->canUndo = false;  // the program's text is no edit to take back
    c->lastEdit = LastEdit::Nothing;
  }
}

int32_t GetSliderPosition(ControlId id) {
  const Control* c = Find(id);
  return c != nullptr && c->kind == Kind::Slider ? SliderValue(*c) : 0;
}

void SetSliderPosition(ControlId id, int32_t position) {
  const Control* c = Find(id);
  if (c != nullptr && c->kind == Kind::Slider) {
    gtk_adjustment_set_value(c->adjustment, ClampSlider(*c, position));
  }
}

void AddListEntry(ControlId id, std::string_view text) {
  Control* c = Find(id);
  if (c == nullptr || c->kind != Kind::List) return;
  if (!c->detached) {
    g_object_ref(c->entries);
    gtk_combo_box_set_model(GTK_COMBO_BOX(c->inner), nullptr);
    c->detached = true;
  }
  c->held.emplace_back(text);
}

std::string GetListEntryText(ControlId id) {
  Control* c = Find(id);
  if (c != nullptr && c->kind == Kind::List) AttachEntries(*c);
  GtkTreeIter it;
  if (c == nullptr || c->kind != Kind::List || !gtk_combo_box_get_active_iter(GTK_COMBO_BOX(c->inner), &it)) {
    return "";
  }
  gchar* text = nullptr;
  gtk_tree_model_get(GTK_TREE_MODEL(c->entries), &it, 0, &text, -1);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

// ---- drawing -----------------------------------------------------------------

bool OpenDrawing(ControlId canvas) {
  const Control* c = Find(canvas);
  return c != nullptr && c->kind == Kind::Canvas && c->surface != nullptr;
}

void FillRectangle(ControlId canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  Control* c = Find(canvas);
  if (c == nullptr || c->surface == nullptr) return;
  cairo_surface_t* s = c->surface;
  cairo_surface_flush(s);
  const int32_t width = cairo_image_surface_get_width(s);
  const int32_t height = cairo_image_surface_get_height(s);
  const int32_t stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  // RGB24 keeps 0x00RRGGBB in each native 32-bit word; the colour comes as
  // 0x..BBGGRR. Written directly so that each channel lands exactly.
  const uint32_t pixel = ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
  const int32_t left = x < 0 ? 0 : x;
  const int32_t top = y < 0 ? 0 : y;
  const int64_t rightEnd = static_cast<int64_t>(x) + w;
  const int64_t bottomEnd = static_cast<int64_t>(y) + h;
  const int32_t right = rightEnd > width ? width : static_cast<int32_t>(rightEnd);
  const int32_t bottom = bottomEnd > height ? height : static_cast<int32_t>(bottomEnd);
  // Only a pixel that changes asks for a repaint: sampling fills the same
  // colour every turn, and a redraw each time would keep the loop from waiting.
  bool changed = false;
  for (int32_t row = top; row < bottom; ++row) {
    uint32_t* line = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
    for (int32_t col = left; col < right; ++col) {
      if ((line[col] & 0xFFFFFFu) == pixel) continue;
      line[col] = pixel;
      changed = true;
    }
  }
  if (!changed) return;
  cairo_surface_mark_dirty(s);
  c->repaint = true;
}

void CloseDrawing(ControlId canvas) {
  // Shows in the next frame, without waiting for anything else to redraw.
  Control* c = Find(canvas);
  if (c == nullptr || c->kind != Kind::Canvas || !c->repaint) return;
  c->repaint = false;
  gtk_widget_queue_draw(c->inner);
}
}  // namespace kolorvik::backend
