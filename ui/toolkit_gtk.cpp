// The toolkit backend over GTK 3, window side: the top-level window, its keys
// and focus order, the wait, the message box and the end. The controls are in
// toolkit_gtk_controls.cpp. Only raw reports go out of here; the notification
// rule lives in toolkit_core.cpp.
#include "ui/toolkit_gtk.h"

#include <string>
#include <vector>

namespace kolorvik::backend {
namespace {

struct Shortcut {
  guint keyval;
  int32_t command;
};

std::vector<Shortcut> g_shortcuts;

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

bool Focusable(const Control& c) {
  return (c.kind == Kind::Edit || c.kind == Kind::List) && gtk_widget_is_visible(c.inner) &&
         gtk_widget_is_sensitive(c.inner);
}

void MoveFocus(bool backwards) {
  std::vector<const Control*> stops;
  for (const Control& c : g_controls) {
    if (Focusable(c)) stops.push_back(&c);
  }
  if (stops.empty()) return;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(g_window));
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

// Connected to the window, so it runs before the focused control sees the key.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
  if (!gtk_window_is_active(GTK_WINDOW(g_window))) return FALSE;
  const guint modifiers = event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
  if (modifiers == 0) {
    for (const Shortcut& s : g_shortcuts) {
      if (s.keyval == event->keyval) {
        tk::ReportCommand(s.command);
        return TRUE;
      }
    }
  }
  const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_KP_Tab ||
                   event->keyval == GDK_KEY_ISO_Left_Tab;
  if (tab && (modifiers & ~static_cast<guint>(GDK_SHIFT_MASK)) == 0) {
    MoveFocus(modifiers != 0 || event->keyval == GDK_KEY_ISO_Left_Tab);
    return TRUE;
  }
  return FALSE;
}

gboolean OnTimeOut(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

Control* Find(ControlId id) {
  for (Control& c : g_controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// ---- window ----------------------------------------------------------------

bool Init() {
  // X11 first, also in a Wayland session (through XWayland): the sampler reads
  // the pointer and the pixels from the X server, which sees its own windows.
  // GDK_BACKEND still decides where it is set.
  if (!g_ready) gdk_set_allowed_backends("x11,*");
  if (!g_ready) g_ready = gtk_init_check(nullptr, nullptr) != FALSE;
  if (!g_ready) return false;
  // A click into the trough pages, as the slider's action table says; the
  // thumb still jumps with Shift or the middle button.
  g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", FALSE, nullptr);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  return true;
}

bool OpenWindow(ControlId id, int32_t clientWidth, int32_t clientHeight, std::string_view title) {
  if (!g_ready || g_window != nullptr) return false;
  g_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (g_window == nullptr) return false;
  g_windowId = id;
  GtkWindow* window = GTK_WINDOW(g_window);
  gtk_window_set_title(window, std::string(title).c_str());
  gtk_window_set_resizable(window, FALSE);
  gtk_style_context_add_class(gtk_widget_get_style_context(g_window), "kolorvik");
  g_fixed = gtk_fixed_new();
  gtk_widget_set_size_request(g_fixed, clientWidth, clientHeight);
  gtk_container_add(GTK_CONTAINER(g_window), g_fixed);
  g_signal_connect(g_window, "delete-event", G_CALLBACK(OnDelete), nullptr);
  g_signal_connect(g_window, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);

  // Centred on the full primary monitor, work area ignored. The frame that a
  // window manager adds is unknown before mapping, so the client size counts.
  GdkDisplay* display = gtk_widget_get_display(g_window);
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle screen = {0, 0, clientWidth, clientHeight};
  if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &screen);
  gtk_window_move(window, screen.x + tk::CentredOffset(screen.width, clientWidth),
                  screen.y + tk::CentredOffset(screen.height, clientHeight));

  // Caption, window menu and close box; no minimise, maximise or sizing.
  gtk_widget_realize(g_window);
  GdkWindow* native = gtk_widget_get_window(g_window);
  gdk_window_set_functions(native, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(
      native, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
  gtk_widget_show(g_fixed);
  // Shown, then activated: present() on a window already shown asks for the
  // focus itself rather than leaving it to a window manager that may be none.
  gtk_widget_show(g_window);
  gtk_window_present(window);
  gtk_window_set_focus(window, nullptr);  // no control has the focus at first
  return true;
}

void AddShortcut(ControlId window, tk::Key key, int32_t command) {
  if (window != g_windowId || g_window == nullptr) return;
  guint keyval = GDK_KEY_F1;
  switch (key) {
    case tk::Key::F1: keyval = GDK_KEY_F1; break;
    case tk::Key::F4: keyval = GDK_KEY_F4; break;
    case tk::Key::F5: keyval = GDK_KEY_F5; break;
    case tk::Key::F6: keyval = GDK_KEY_F6; break;
    case tk::Key::F7: keyval = GDK_KEY_F7; break;
    case tk::Key::F8: keyval = GDK_KEY_F8; break;
  }
  g_shortcuts.push_back({keyval, command});
}

// ---- the wait --------------------------------------------------------------

void ProcessOneMessage(int32_t timeoutMs) {
  // One iteration of GLib's main context dispatches one GDK event (or a
  // redraw, or an accessibility request); the time-out source bounds the wait.
  AttachAllEntries();
  bool fired = false;
  const guint timer = g_timeout_add(static_cast<guint>(timeoutMs > 0 ? timeoutMs : 0), OnTimeOut, &fired);
  g_main_context_iteration(nullptr, TRUE);
  if (!fired) g_source_remove(timer);
}

// ---- message box -----------------------------------------------------------

void ShowMessageBox(std::string_view title, std::string_view text) {
  if (!g_ready) return;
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
  GtkWindow* owner = g_window != nullptr ? GTK_WINDOW(g_window) : nullptr;
  const bool ownerActive = owner != nullptr && gtk_window_is_active(owner);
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
  AttachAllEntries();  // so that the box frees the store with itself
  if (g_window != nullptr) gtk_widget_destroy(g_window);
  for (Control& c : g_controls) {
    if (c.surface != nullptr) cairo_surface_destroy(c.surface);
  }
  g_controls.clear();
  g_shortcuts.clear();
  g_window = nullptr;
  g_fixed = nullptr;
  g_windowId = 0;
  // Let the destruction reach the display before the process ends.
  if (g_ready) gdk_display_flush(gdk_display_get_default());
}

}  // namespace kolorvik::backend
