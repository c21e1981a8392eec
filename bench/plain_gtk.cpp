// The honest yardstick for the native program's start-up
// (bench/linux_startup.sh): the same window and the same controls (the rows of
// ui/layout.h) in GTK 3, with the same sizes, style sheet and the 1181 list
// entries, made with plain calls one after the other, the list filled before
// the window shows and no layer in between. It does nothing else.
#include <gtk/gtk.h>

#include <cstdint>
#include <string>

#include "catalogue/named_colours.h"
#include "ui/layout.h"

namespace {

// The program's own look (ui/toolkit_gtk.cpp) at a scale of 1, so that only
// the way the controls are made differs.
constexpr const char* kStyle = R"css(
combobox { -GtkComboBox-appears-as-list: 1; }
scrollbar {
  -GtkScrollbar-has-backward-stepper: 1;
  -GtkScrollbar-has-forward-stepper: 1;
}
scrollbar button { -gtk-icon-source: builtin; }
.kolorvik, entry { font-size: 10.67px; }
.kolorvik entry { min-height: 0; padding: 0 3px; }
.kolorvik entry:not(.flat) { border-width: 1px; border-radius: 5px; }
.kolorvik entry.flat { background: transparent; }
.kolorvik combobox button {
  min-height: 0; padding: 0 9px; border-width: 1px; border-radius: 5px;
}
.kolorvik combobox arrow {
  -gtk-icon-source: none; min-width: 0; min-height: 0; margin: 11px 4px;
  border-style: solid; border-width: 6px 5px 0 5px;
  border-color: alpha(currentColor, 0.8) transparent transparent transparent;
}
.kolorvik scrollbar, .kolorvik scrollbar contents { padding: 0; margin: 0; border-width: 0; }
.kolorvik scrollbar button { min-width: 17px; min-height: 12px; padding: 0; margin: 0; border-width: 0; }
.kolorvik scrollbar slider { min-width: 40px; min-height: 8px; margin: -1px; border-width: 4px; border-radius: 10px; }
.kolorvik frame > border { border-width: 1px; }
.kolorvik frame.canvas > border { border: 2px inset; }
)css";

using kolorvik::Kind;
using kolorvik::LayoutRow;
using Box = kolorvik::tk::Rect;

GtkWidget* g_fixed = nullptr;
cairo_surface_t* g_surface = nullptr;

void Put(GtkWidget* widget, Box box) {
  gtk_widget_set_size_request(widget, box.w, box.h);
  gtk_fixed_put(GTK_FIXED(g_fixed), widget, box.x, box.y);
}

GtkWidget* Label(const char* text, float xalign, Box box) {
  GtkWidget* label = gtk_label_new(text);
  gtk_label_set_xalign(GTK_LABEL(label), xalign);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  Put(label, box);
  return label;
}

GtkWidget* Entry(const char* text, bool readOnly, Box box) {
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
  gtk_entry_set_text(GTK_ENTRY(entry), text);
  gtk_entry_set_max_length(GTK_ENTRY(entry), 32767);
  if (readOnly) {
    gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
    gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
  }
  Put(entry, box);
  return entry;
}

// The texts the program shows at start-up in its readouts and code fields.
const char* FirstText(int32_t id) {
  switch (id) {
    case kolorvik::kRedReadout:
    case kolorvik::kBlueReadout: return "127 / 15";
    case kolorvik::kGreenReadout: return "127 / 31";
    case kolorvik::kHex565Field: return "&H7BEF";
    case kolorvik::kHex888Field: return "&H7F7F7F";
    case kolorvik::kRgbField: return "RGB( 127, 127, 127)";
    default: return "";
  }
}

void FramedLabel(Box box) {
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(frame), gtk_label_new(" "));
  Put(frame, box);
}

void Slider(Box box) {
  GtkWidget* bar = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, gtk_adjustment_new(127, 0, 261, 1, 4, 4));
  Put(bar, box);
}

gboolean OnSwatchDraw(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_surface(cr, g_surface, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

void Swatch(Box box) {
  g_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, box.w - 4, box.h - 4);
  cairo_t* cr = cairo_create(g_surface);
  cairo_set_source_rgb(cr, 127 / 255.0, 127 / 255.0, 127 / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
  gtk_style_context_add_class(gtk_widget_get_style_context(frame), "canvas");
  GtkWidget* area = gtk_drawing_area_new();
  g_signal_connect(area, "draw", G_CALLBACK(OnSwatchDraw), nullptr);
  gtk_container_add(GTK_CONTAINER(frame), area);
  Put(frame, box);
}

void List(Box box) {
  // The store filled first and then given to the box, as a plain program
  // fills a long list.
  GtkListStore* entries = gtk_list_store_new(1, G_TYPE_STRING);
  for (const std::string_view text : kolorvik::NamedColourTable) {
    gtk_list_store_insert_with_values(entries, nullptr, -1, 0, std::string(text).c_str(), -1);
  }
  GtkWidget* combo = gtk_combo_box_new_with_model(GTK_TREE_MODEL(entries));
  g_object_unref(entries);
  GtkCellRenderer* cell = gtk_cell_renderer_text_new();
  gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), cell, TRUE);
  gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), cell, "text", 0);
  Put(combo, box);
}

// The program's layout table, row by row, each made with its plain calls.
void MakeControls() {
  for (const LayoutRow& row : kolorvik::kLayout) {
    switch (row.kind) {
      case Kind::Label:
        if (row.labelStyle == kolorvik::tk::LabelStyle::SunkenBorder) {
          FramedLabel(row.rect);
        } else {
          Label(row.text, row.labelStyle == kolorvik::tk::LabelStyle::Centred ? 0.5f : 0.0f, row.rect);
        }
        break;
      case Kind::Slider: Slider(row.rect); break;
      case Kind::Readout: Entry(FirstText(row.id), true, row.rect); break;
      case Kind::Canvas: Swatch(row.rect); break;
      case Kind::CodeField: Entry(FirstText(row.id), false, row.rect); break;
      case Kind::List: List(row.rect); break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Plain");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_style_context_add_class(gtk_widget_get_style_context(window), "kolorvik");
  g_fixed = gtk_fixed_new();
  gtk_widget_set_size_request(g_fixed, 400, 260);
  gtk_container_add(GTK_CONTAINER(window), g_fixed);
  MakeControls();
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
