// The toolkit backend over GTK 3, controls side: labels, sliders, edit fields,
// the canvas and the drop-down list, placed absolutely in the window's GtkFixed,
// with what reads and writes them.
#include <cmath>
#include <string>

#include "ui/toolkit_gtk.h"

namespace kolorvik::backend {
namespace {

// Arrows of the sliders: their width is set in the style (toolkit_gtk.cpp), so
// that a press can tell them from the trough; the repeat is that of a held key.
constexpr int32_t kArrowWidth = 17;
constexpr guint kArrowDelayMs = 400;
constexpr guint kArrowRepeatMs = 50;

Control* Place(ControlId id, Kind kind, GtkWidget* outer, GtkWidget* inner, int32_t x, int32_t y, int32_t w,
               int32_t h) {
  gtk_widget_set_size_request(outer, w, h);
  gtk_fixed_put(GTK_FIXED(g_fixed), outer, x, y);
  gtk_widget_show_all(outer);
  g_controls.push_back({id, kind, outer, inner, nullptr, 0, 0, 0, nullptr, nullptr, false});
  return &g_controls.back();
}

int32_t ClampSlider(const Control& c, int32_t position) {
  const int32_t top = c.maximum - c.page + 1 > c.minimum ? c.maximum - c.page + 1 : c.minimum;
  if (position < c.minimum) return c.minimum;
  return position > top ? top : position;
}

// Entries are added with the store taken off the box, which otherwise does
// work per entry; it goes back before anything can look at the list.
void AttachEntries(Control& c) {
  if (!c.detached) return;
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
struct ArrowRepeat {
  ControlId id;
  int32_t delta;
  guint timer;
};
ArrowRepeat g_arrow = {0, 0, 0};

gboolean OnArrowRepeat(gpointer first) {  // first: the initial delay has passed
  Control* c = Find(g_arrow.id);
  if (c == nullptr) {
    g_arrow.timer = 0;
    return G_SOURCE_REMOVE;
  }
  MoveSlider(*c, SliderValue(*c) + g_arrow.delta);
  if (first != nullptr) {
    g_arrow.timer = g_timeout_add(kArrowRepeatMs, OnArrowRepeat, nullptr);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

void StopArrow() {
  if (g_arrow.timer != 0) g_source_remove(g_arrow.timer);
  g_arrow = {0, 0, 0};
}

gboolean OnSliderPressed(GtkWidget* bar, GdkEventButton* event, gpointer data) {
  Control* c = Find(DataId(data));
  if (c == nullptr || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  const int32_t width = gtk_widget_get_allocated_width(bar);
  const int32_t x = static_cast<int32_t>(event->x);
  int32_t delta = 0;
  if (x < kArrowWidth) delta = -1;
  if (x >= width - kArrowWidth) delta = 1;
  if (delta == 0) return FALSE;  // thumb and trough: GTK's own handling
  // A double click is two presses, each a step; GTK's extra event is dropped.
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  StopArrow();
  MoveSlider(*c, SliderValue(*c) + delta);
  g_arrow = {c->id, delta, g_timeout_add(kArrowDelayMs, OnArrowRepeat, GINT_TO_POINTER(1))};
  return TRUE;
}

// The end of a drag, of a held arrow or trough: reported, position unchanged.
gboolean OnSliderReleased(GtkWidget*, GdkEventButton* event, gpointer data) {
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  StopArrow();
  tk::ReportNotification(DataId(data), tk::Notification::Change);
  return FALSE;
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
  cairo_set_source_surface(cr, c->surface, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

}  // namespace

void AttachAllEntries() {
  for (Control& c : g_controls) AttachEntries(c);
}

// ---- controls --------------------------------------------------------------

void CreateLabel(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                 tk::LabelStyle style) {
  if (g_fixed == nullptr) return;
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
  if (g_fixed == nullptr) return;
  // upper = maximum + 1 with a page of `page` leaves minimum .. maximum - page
  // + 1 reachable, which is the range the program relies on.
  GtkAdjustment* adjustment =
      gtk_adjustment_new(minimum, minimum, static_cast<gdouble>(maximum) + 1.0, 1.0, page, page);
  GtkWidget* bar = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, adjustment);
  gtk_widget_add_events(bar, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(bar, "change-value", G_CALLBACK(OnSliderAction), IdData(id));
  g_signal_connect(bar, "button-press-event", G_CALLBACK(OnSliderPressed), IdData(id));
  g_signal_connect(bar, "button-release-event", G_CALLBACK(OnSliderReleased), IdData(id));
  g_signal_connect(bar, "scroll-event", G_CALLBACK(OnSliderWheel), nullptr);
  Control* c = Place(id, Kind::Slider, bar, bar, x, y, w, h);
  c->adjustment = adjustment;
  c->minimum = minimum;
  c->maximum = maximum;
  c->page = page;
}

void CreateEditField(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
                     tk::EditStyle style) {
  if (g_fixed == nullptr) return;
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);  // the layout sets the width
  gtk_entry_set_text(GTK_ENTRY(entry), std::string(text).c_str());
  if (style == tk::EditStyle::ReadOnlyBorderless) {
    // Still focusable, selectable and copyable.
    gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
    gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
  }
  g_signal_connect(entry, "changed", G_CALLBACK(OnEditChanged), IdData(id));
  Place(id, Kind::Edit, entry, entry, x, y, w, h);
}

void CreateCanvas(ControlId id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (g_fixed == nullptr) return;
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
  if (g_fixed == nullptr) return;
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
  if (id == g_windowId && g_window != nullptr) {
    return gtk_window_get_title(GTK_WINDOW(g_window));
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
  const std::string value(text);
  if (id == g_windowId && g_window != nullptr) {
    gtk_window_set_title(GTK_WINDOW(g_window), value.c_str());
    return;
  }
  const Control* c = Find(id);
  if (c == nullptr) return;
  if (c->kind == Kind::Label) gtk_label_set_text(GTK_LABEL(c->inner), value.c_str());
  if (c->kind == Kind::Edit) gtk_entry_set_text(GTK_ENTRY(c->inner), value.c_str());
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
  gtk_list_store_insert_with_values(c->entries, nullptr, -1, 0, std::string(text).c_str(), -1);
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
  const Control* c = Find(canvas);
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
  for (int32_t row = top; row < bottom; ++row) {
    uint32_t* line = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
    for (int32_t col = left; col < right; ++col) line[col] = pixel;
  }
  cairo_surface_mark_dirty(s);
}

void CloseDrawing(ControlId canvas) {
  // Shows in the next frame, without waiting for anything else to redraw.
  const Control* c = Find(canvas);
  if (c != nullptr && c->kind == Kind::Canvas) gtk_widget_queue_draw(c->inner);
}
}  // namespace kolorvik::backend
