// The desktop portal's colour picker through GDBus: Screenshot.PickColor asks,
// and the Response signal of the request object it names answers once the
// user has clicked or cancelled. Nothing here waits on the bus: the replies
// are dispatched by the GLib main context that the toolkit's wait turns.
// Whatever comes from the bus is checked for its type before it is read; an
// answer of another shape is a cancelled pick, said nowhere.
#include "sampler/screen_linux_portal.h"

#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kolorvik::screen::portal {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kBus = "org.freedesktop.DBus";

// A press that would switch sampling off this soon after asking is held
// rather than closing the request. On sway with the wlroots backend the
// picker takes the keyboard some 50 to 80 ms after the press that asked, and
// until then later presses still reach the program; that backend reads Close
// only once its picker has ended, so a request closed then would leave a
// picker whose click does nothing. The margin is for a loaded machine.
constexpr gint64 kHoldMicroseconds = G_USEC_PER_SEC;

enum class Request : int32_t { None, Asked, Answered };

struct State {
  GCancellable* cancellable = nullptr;
  GDBusConnection* bus = nullptr;
  std::string noBus;  // why the session bus could not be reached; "" while connecting
  Request request = Request::None;
  uint32_t serial = 0;     // of the request asked last; late replies to others are dropped
  guint subscription = 0;  // the request's Response
  guint ownerWatch = 0;    // the portal's name changing hands while the request is asked
  std::string path;        // the request object's
  gint64 askedAt = 0;      // monotonic time of the asking
  Pick answer = Pick::Cancelled;
  uint32_t colour = 0;
  bool told = false;      // the one line saying why sampling is not available
  bool toldGone = false;  // the one line saying the portal went away during a pick
};
State g;

void Unsubscribe() {
  if (g.subscription != 0) g_dbus_connection_signal_unsubscribe(g.bus, g.subscription);
  if (g.ownerWatch != 0) g_dbus_connection_signal_unsubscribe(g.bus, g.ownerWatch);
  g.subscription = 0;
  g.ownerWatch = 0;
}

void Answer(Pick answer, uint32_t colour) {
  Unsubscribe();
  g.request = Request::Answered;
  g.answer = answer;
  g.colour = colour;
}

void Unavailable(const char* why) {
  if (!g.told) g_printerr("kolorvik: screen sampling is not available: %s\n", why);
  g.told = true;
  Answer(Pick::Unavailable, 0);
}

// The portal asked has left the bus, so its picker can answer no more. The
// next pick asks whichever portal owns the name by then.
void Gone() {
  if (!g.toldGone) g_printerr("kolorvik: the desktop portal went away; press F4 to pick again\n");
  g.toldGone = true;
  Answer(Pick::Cancelled, 0);
}

bool Ours(gpointer data) { return g.request == Request::Asked && GPOINTER_TO_UINT(data) == g.serial; }

std::string Token(uint32_t serial) { return "kolorvik" + std::to_string(serial); }

// The request object's path is foretold by the sender's name and a token.
std::string ForetoldPath(uint32_t serial) {
  std::string sender = g_dbus_connection_get_unique_name(g.bus) + 1;
  std::replace(sender.begin(), sender.end(), '.', '_');
  return std::string(kPortalPath) + "/request/" + sender + "/" + Token(serial);
}

// No reply is awaited: the wlroots backend gives it only once its picker has
// ended, and the frontend sends no Response for a closed request.
void CloseRequest(const std::string& path) {
  g_dbus_connection_call(g.bus, kPortal, path.c_str(), kRequest, "Close", nullptr, nullptr,
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
}

uint32_t Byte(double channel) {
  return static_cast<uint32_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}

void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
  if (!Ours(data)) return;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
    Answer(Pick::Cancelled, 0);
    return;
  }
  guint32 response = 2;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &response, &results);
  // 0 is a pick; 1 is cancelled, 2 ended otherwise (Esc in some pickers).
  GVariant* colour =
      response == 0 ? g_variant_lookup_value(results, "color", G_VARIANT_TYPE("(ddd)")) : nullptr;
  g_variant_unref(results);
  double red = 0.0, green = 0.0, blue = 0.0;
  if (colour != nullptr) {
    g_variant_get(colour, "(ddd)", &red, &green, &blue);
    g_variant_unref(colour);
  }
  if (colour != nullptr && std::isfinite(red) && std::isfinite(green) && std::isfinite(blue)) {
    Answer(Pick::Picked, Byte(red) | (Byte(green) << 8) | (Byte(blue) << 16));
  } else {
    Answer(Pick::Cancelled, 0);
  }
}

void OnOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                    GVariant* parameters, gpointer data) {
  if (!Ours(data) || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) return;
  const gchar* oldOwner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", nullptr, &oldOwner, nullptr);
  // A name taken up where none owned it (a portal started on demand) is no loss.
  if (*oldOwner != '\0') Gone();
}

void ListenAt(const std::string& path) {
  if (g.subscription != 0) g_dbus_connection_signal_unsubscribe(g.bus, g.subscription);
  g.path = path;
  g.subscription = g_dbus_connection_signal_subscribe(g.bus, kPortal, kRequest, "Response", path.c_str(),
                                                      nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnResponse,
                                                      GUINT_TO_POINTER(g.serial), nullptr);
}

const char* WhyNot(const GError* error) {
  if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
    return "no desktop portal answers on the session bus (install xdg-desktop-portal and its backend for "
           "this desktop)";
  }
  if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT)) {
    return "the desktop portal offers no Screenshot interface (install its backend for this desktop)";
  }
  return error->message;
}

void OnPickAsked(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (error != nullptr) {
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) && Ours(data)) {
      // No reply at all: the portal left the bus while it had the call.
      if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY)) {
        Gone();
      } else {
        Unavailable(WhyNot(error));
      }
    }
    g_error_free(error);
    return;
  }
  const gchar* handle = nullptr;
  if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(o)"))) g_variant_get(reply, "(&o)", &handle);
  if (handle == nullptr) {
    if (Ours(data)) Answer(Pick::Cancelled, 0);
  } else if (g.bus != nullptr && handle != ForetoldPath(GPOINTER_TO_UINT(data))) {
    // An older portal names its own request object, not the one foretold;
    // if the request was let go meanwhile, that object is closed too (an
    // object already answered is gone, and the call changes nothing).
    if (Ours(data)) {
      ListenAt(handle);
    } else {
      CloseRequest(handle);
    }
  }
  g_variant_unref(reply);
}

void Ask() {
  Unsubscribe();
  ++g.serial;
  // Both are listened for before the call can start the picker: the portal
  // leaving the bus, and the Response of the request object foretold.
  g.ownerWatch = g_dbus_connection_signal_subscribe(
      g.bus, kBus, kBus, "NameOwnerChanged", "/org/freedesktop/DBus", kPortal, G_DBUS_SIGNAL_FLAGS_NONE,
      OnOwnerChanged, GUINT_TO_POINTER(g.serial), nullptr);
  ListenAt(ForetoldPath(g.serial));
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(Token(g.serial).c_str()));
  // No time-out: the reply may wait on another program's picker, and a
  // portal that leaves is seen by its name.
  g_dbus_connection_call(g.bus, kPortal, kPortalPath, "org.freedesktop.portal.Screenshot", "PickColor",
                         g_variant_new("(sa{sv})", "", &options), nullptr, G_DBUS_CALL_FLAGS_NONE, G_MAXINT,
                         g.cancellable, OnPickAsked, GUINT_TO_POINTER(g.serial));
  g.askedAt = g_get_monotonic_time();
}

void OnBus(GObject*, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (error != nullptr) {
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (!cancelled) {
      g.noBus = std::string("no session bus: ") + error->message;
      if (g.request == Request::Asked) Unavailable(g.noBus.c_str());
    }
    g_error_free(error);
    return;
  }
  g.bus = bus;
  if (g.request == Request::Asked) Ask();  // a pick wanted while connecting
}

}  // namespace

void Open() {
  g = State();
  g.cancellable = g_cancellable_new();
  g_bus_get(G_BUS_TYPE_SESSION, g.cancellable, OnBus, nullptr);
}

void Close() {
  if (g.cancellable != nullptr) {
    g_cancellable_cancel(g.cancellable);
    g_object_unref(g.cancellable);
  }
  if (g.bus != nullptr) {
    // Out before the connection goes, so that a desktop that can take its
    // picker down does.
    if (g.request == Request::Asked) {
      CloseRequest(g.path);
      g_dbus_connection_flush_sync(g.bus, nullptr, nullptr);
    }
    Unsubscribe();
    g_object_unref(g.bus);
  }
  g = State();
}

Pick PickColour(uint32_t* colour) {
  switch (g.request) {
    case Request::Asked: return Pick::Waiting;
    case Request::Answered:
      g.request = Request::None;
      if (g.answer == Pick::Picked) *colour = g.colour;
      return g.answer;
    case Request::None: break;
  }
  if (g.bus == nullptr && !g.noBus.empty()) {
    Unavailable(g.noBus.c_str());
    g.request = Request::None;
    return Pick::Unavailable;
  }
  g.request = Request::Asked;
  if (g.bus != nullptr) Ask();  // else asked as soon as the bus answers
  return Pick::Waiting;
}

bool EndPick() {
  if (g.request == Request::Asked && g.bus != nullptr) {
    if (g_get_monotonic_time() - g.askedAt < kHoldMicroseconds) return false;
    CloseRequest(g.path);
  }
  // Asked and not yet sent (the bus still connecting), or answered and not
  // yet told: nothing more goes out, and the answer is dropped.
  Unsubscribe();
  g.request = Request::None;
  return true;
}

}  // namespace kolorvik::screen::portal
