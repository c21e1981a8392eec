"""A desktop portal of the test's own on the session bus, for what the real one
does not do on cue: take a pick and never answer it, or answer in the wrong
shape. It owns the portal's name and says on standard output each call it
takes, "PickColor PATH" or "Close PATH", PATH being the request object's.

usage: stand_in_portal.py ANSWER...
One answer for each PickColor in turn, the last one for all later calls:
  silent           the request's path, then nothing
  reply-string     a reply of type (s) in place of (o), then nothing
  response-string  a Response of type (s)
  colour-ints      a Response whose colour is (iii), not (ddd)
  colour-nan       a Response whose colour has a channel that is no number
  pick             a Response with the colour 60, 160, 90"""
import sys

from gi.repository import Gio, GLib

PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
REQUEST = "org.freedesktop.portal.Request"


def response(answer):
    """The Response's body for an answer, or None for none."""
    if answer == "response-string":
        return GLib.Variant("(s)", ("no",))
    colour = {"colour-ints": GLib.Variant("(iii)", (60, 160, 90)),
              "colour-nan": GLib.Variant("(ddd)", (float("nan"), 0.5, 0.5)),
              "pick": GLib.Variant("(ddd)", (60 / 255, 160 / 255, 90 / 255))}.get(answer)
    return None if colour is None else GLib.Variant("(ua{sv})", (0, {"color": colour}))


class StandIn:
    def __init__(self, bus, answers):
        self.bus = bus
        self.answers = answers
        self.calls = 0

    def said(self, line):
        print(line, flush=True)

    def reply(self, message, body):
        if message.get_flags() & Gio.DBusMessageFlags.NO_REPLY_EXPECTED:
            return
        answer = Gio.DBusMessage.new_method_reply(message)
        if body is not None:
            answer.set_body(body)
        self.bus.send_message(answer, Gio.DBusSendMessageFlags.NONE)

    def answer(self, destination, path, body):
        self.bus.emit_signal(destination, path, REQUEST, "Response", body)
        return False  # once

    def on_message(self, bus, message, incoming):
        """Every call to the portal is taken here, on the bus's own thread,
        so that a reply can have any type at all."""
        if not incoming or message.get_message_type() != Gio.DBusMessageType.METHOD_CALL:
            return message
        if message.get_member() == "PickColor" and message.get_path() == PORTAL_PATH:
            answer = self.answers[min(self.calls, len(self.answers) - 1)]
            self.calls += 1
            options = message.get_body().unpack()[1]
            sender = message.get_sender()[1:].replace(".", "_")
            path = "%s/request/%s/%s" % (PORTAL_PATH, sender, options.get("handle_token", "t%d" % self.calls))
            self.said("PickColor " + path)
            self.reply(message, GLib.Variant("(s)", ("no",)) if answer == "reply-string" else
                       GLib.Variant("(o)", (path,)))
            body = response(answer)
            if body is not None:
                GLib.timeout_add(50, self.answer, message.get_sender(), path, body)
        elif message.get_member() == "Close" and message.get_interface() == REQUEST:
            self.said("Close " + message.get_path())
            self.reply(message, None)
        else:
            return message
        return None


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    stand_in = StandIn(bus, sys.argv[1:] or ["silent"])
    bus.add_filter(stand_in.on_message)
    owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "RequestName", GLib.Variant("(su)", (PORTAL, 4)), None, 0, -1, None).unpack()[0]
    if owned != 1:
        sys.exit("the portal's name is taken")
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
