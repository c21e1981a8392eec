// What the two files of the GTK 3 backend share: the window and its controls,
// kept in creation order, and how a signal handler finds its control.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "ui/toolkit_backend.h"

namespace kolorvik::backend {

enum class Kind { Label, Slider, Edit, Canvas, List };

struct Control {
  ControlId id;
  Kind kind;
  GtkWidget* outer;                // what sits in the fixed container (a frame or the control)
  GtkWidget* inner;                // the label, scroll bar, entry, drawing area or combo box
  GtkAdjustment* adjustment;       // slider
  int32_t minimum, maximum, page;  // slider
  cairo_surface_t* surface;        // canvas, 24 bits per pixel
  GtkListStore* entries;           // list, owned by the combo box
  bool detached;                   // list: entries being added while the box does not show them
};

inline bool g_ready = false;
inline GtkWidget* g_window = nullptr;
inline ControlId g_windowId = 0;
inline GtkWidget* g_fixed = nullptr;
inline std::vector<Control> g_controls;  // creation order, which is also the Tab order

Control* Find(ControlId id);  // null for a missing control

// Signal handlers carry their control's number as user data.
inline gpointer IdData(ControlId id) { return GINT_TO_POINTER(id); }
inline ControlId DataId(gpointer data) { return static_cast<ControlId>(GPOINTER_TO_INT(data)); }

// Hands the list its entries back; before anything reads or shows them.
void AttachAllEntries();

}  // namespace kolorvik::backend
