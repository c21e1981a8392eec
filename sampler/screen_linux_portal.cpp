// The desktop portal's colour picker through GDBus: Screenshot.PickColor asks,
// and the Response signal of the request object it names answers once the
// user has clicked or cancelled. Nothing here waits on the bus: the replies
// are dispatched by the GLib main context that the toolkit's wait turns.
#include "sampler/screen_linux_portal.h"

#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kolorvik::screen::portal {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

enum class Request : int32_t { None, Asked, Answered };

struct State {
  GCancellable* cancellable = nullptr;
  GDBusConnection* bus = nullptr;
  std::string noBus;  // why the session bus could not be reached; "" while connecting
  Request request = Request::None;
  uint32_t serial = 0;  // of the request asked last; late replies to others are dropped
  guint subscription = 0;
  std::string path;  // the request object's
  Pick answer = Pick::Cancelled;
  uint32_t colour = 0;
  bool told = false;  // the one line saying why sampling is not available
};
State g;

void Unsubscribe() {
  if (g.subscription != 0) g_dbus_connection_signal_unsubscribe(g.bus, g.subscription);
  g.subscription = 0;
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

uint32_t Byte(double channel) {
  return static_cast<uint32_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}

void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
  if (g.request != Request::Asked || GPOINTER_TO_UINT(data) != g.serial) return;
  guint32 response = 2;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &response, &results);
  double red = 0.0, green = 0.0, blue = 0.0;
  // 0 is a pick; 1 is cancelled, 2 ended otherwise (Esc in some pickers).
  if (response == 0 && g_variant_lookup(results, "color", "(ddd)", &red, &green, &blue)) {
    Answer(Pick::Picked, Byte(red) | (Byte(green) << 8) | (Byte(blue) << 16));
  } else {
    Answer(Pick::Cancelled, 0);
  }
  g_variant_unref(results);
}

void Subscribe(const std::string& path) {
  Unsubscribe();
  g.path = path;
  g.subscription = g_dbus_connection_signal_subscribe(
      g.bus, kPortal, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, OnResponse, GUINT_TO_POINTER(g.serial), nullptr);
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
    const bool ours = !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) &&
                      g.request == Request::Asked && GPOINTER_TO_UINT(data) == g.serial;
    if (ours) Unavailable(WhyNot(error));
    g_error_free(error);
    return;
  }
  const gchar* handle = nullptr;
  g_variant_get(reply, "(&o)", &handle);
  // An older portal names its own request object, not the one foretold.
  if (g.request == Request::Asked && GPOINTER_TO_UINT(data) == g.serial && g.path != handle) {
    Subscribe(handle);
  }
  g_variant_unref(reply);
}

void Ask() {
  ++g.serial;
  // The request object's path is foretold by the sender's name and a token,
  // so its Response is listened for before the call can start the picker.
  const std::string token = "kolorvik" + std::to_string(g.serial);
  std::string sender = g_dbus_connection_get_unique_name(g.bus) + 1;
  std::replace(sender.begin(), sender.end(), '.', '_');
  Subscribe(std::string(kPortalPath) + "/request/" + sender + "/" + token);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_dbus_connection_call(g.bus, kPortal, kPortalPath, "org.freedesktop.portal.Screenshot", "PickColor",
                         g_variant_new("(sa{sv})", "", &options), G_VARIANT_TYPE("(o)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, g.cancellable, OnPickAsked, GUINT_TO_POINTER(g.serial));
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

}  // namespace kolorvik::screen::portal
