"""End-to-end checks of the native program on a Wayland desktop: headless
sway with Xwayland, the desktop portal with its wlroots backend, input
through wayvnc as a user's would, texts through AT-SPI, pixels through grim.

Sampling there goes through the portal's picker: F4 to F8 open it, the click
gives the colour, Esc changes nothing, and without a portal F4 changes nothing
and one line on standard error says why.

usage: wayland.py PATH/TO/kolorvik
Prints one line per check and closes with "N passed, N failed"."""
import json
import os
import subprocess
import sys
import time
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import rfb  # noqa: E402
import wayland_session  # noqa: E402
from checking import DEADLINE, expect, poll, report, results  # noqa: E402
from cases import CHANNEL_FIELDS, STARTUP, channels  # noqa: E402
from controls import NAMES, SIZE  # noqa: E402

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

# Colours the portal can hand back: no channel byte of 9 to 13 or 32, which
# its backend's text parsing takes for a separator.
FIRST = (60, 160, 90)
SECOND = (200, 70, 60)
THIRD = (90, 40, 170)
ON_BACKGROUND = (100, 100)  # left of and above the window
CORNER = (wayland_session.SCREEN[0] - 1, wayland_session.SCREEN[1] - 1)
SWATCH_AREA = (SIZE["Swatch"][0] - 4) * (SIZE["Swatch"][1] - 4)  # inside its border


def hex_colour(c):
    return "#%02X%02X%02X" % c


# What the fields, readouts and sliders show for each colour the checks pick.
IN_STEP = {
    FIRST: channels("RGB( 60, 160, 90)", "&H3CA05A", "&H3D0B", ("60 / 7", "160 / 40", "90 / 11")),
    SECOND: channels("RGB( 200, 70, 60)", "&HC8463C", "&HCA27", ("200 / 25", "70 / 17", "60 / 7")),
    (127, 127, 127): STARTUP,
}


def in_step(c):
    return IN_STEP[c], list(c)


class Program:
    """One run of the program on the session: its process, its window in
    sway's tree and its accessible controls, found by their names."""

    def __init__(self, session, binary, extra_env):
        self.session = session
        env = dict(session.env, **extra_env)
        self.process = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.controls = poll(self._find_controls, lambda c: isinstance(c, dict))
        if not isinstance(self.controls, dict):
            self.stop()
            raise RuntimeError("no window with named controls appeared (%r)" % (self.controls,))

    def _find_controls(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is None or app.get_process_id() != self.process.pid:
                continue
            app.clear_cache()
            for j in range(app.get_child_count()):
                frame = app.get_child_at_index(j)
                if frame.get_name() != "Kolorvik":
                    continue
                panel = frame.get_child_at_index(0)
                named = {panel.get_child_at_index(k).get_name(): panel.get_child_at_index(k)
                         for k in range(panel.get_child_count())}
                if all(n in named for n in NAMES.values()):
                    return {control: named[n] for control, n in NAMES.items()}
        return None

    def info_box_open(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.process.pid:
                app.clear_cache()
                return any(app.get_child_at_index(j).get_name() == "Info" for j in range(app.get_child_count()))
        return False

    def node(self):
        """The window's node in sway's tree."""
        def walk(n):
            if n.get("pid") == self.process.pid:
                return n
            for child in n.get("nodes", []) + n.get("floating_nodes", []):
                found = walk(child)
                if found:
                    return found
            return None
        return walk(json.loads(self.session.run_as_user(["swaymsg", "-t", "get_tree"])))

    def interface(self, name, kind):
        """The control's text or value interface. Once in a rare run an
        object of the bridge's went without its interfaces for good while
        the window showed the right colour; the controls are then found
        anew, and the read is tried again by the caller's poll."""
        c = self.controls[name]
        c.clear_cache()
        found = c.get_text_iface() if kind == "text" else c.get_value_iface()
        if found is None:
            self.controls = self._find_controls() or self.controls
            raise LookupError("%s has no %s interface" % (name, kind))
        return found

    def text(self, name):
        return self.interface(name, "text").get_text(0, -1)

    def slider(self, name):
        return int(round(self.interface(name, "value").get_current_value()))

    def shown(self):
        return ({n: self.text(n) for n in CHANNEL_FIELDS},
                [self.slider(s) for s in ("RedSlider", "GreenSlider", "BlueSlider")])

    def first_shown(self):
        """What shows, read once the bridge has told every control's
        interfaces: just after start-up a slider may not yet have its value."""
        return poll(self.shown, lambda s: not isinstance(s, str))

    def swatch_pixels(self, colour):
        """How many pixels of the window show the colour: the swatch's surface
        alone, when it shows it and nothing else of the window does."""
        rect = self.node()["rect"]
        pixel = self.session.capture(rect["x"], rect["y"], rect["width"], rect["height"])
        return sum(1 for y in range(rect["height"]) for x in range(rect["width"]) if pixel(x, y) == colour)

    def close(self):
        self.session.swaymsg("[pid=%d] kill" % self.process.pid)
        try:
            return self.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            return "still running"

    def stderr(self):
        self.stop()
        return self.process.stderr.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def steady(read, seconds=1.5):
    """The value, if it stays the same for that long; else what it became."""
    first = poll(read, lambda v: True)  # a read that fails is told, not raised
    seen = poll(read, lambda v: v != first, seconds)
    return first if seen == first else "%r, then %r" % (first, seen)


def pick(session, seat, p, key, colour, label, press=None):
    """A key opens the picker (or `press` does, given); a click on the
    background gives its colour. The pointer leaves before the click's
    capture, so that its image is not taken."""
    session.swaymsg("output * bg %s solid_color" % hex_colour(colour))
    before = p.first_shown()
    (press or (lambda: seat.key(key)))()
    opened = poll(session.picker_open, True, deadline=5)
    report("%s: the portal's picker opens" % label, opened is True, "no picker")
    if opened is not True:
        return
    # The program's loop goes on turning meanwhile: it answers at once.
    expect("%s: the program answers while the picker is open" % label, p.shown, before, deadline=2)
    time.sleep(0.3)  # the picker's surface takes the pointer
    seat.press_and_leave(*ON_BACKGROUND, away=CORNER)
    expect("%s: the picked colour in every control" % label, p.shown, in_step(colour))
    session.swaymsg("output * bg %s solid_color" % hex_colour(THIRD))
    expect("%s: the swatch shows it" % label, lambda: p.swatch_pixels(colour), SWATCH_AREA)
    report("%s: sampling has ended; no picker opens again" % label,
           poll(session.picker_open, True, deadline=1.5) is False, "the picker opened again")


def check_native(session, seat, binary):
    p = Program(session, binary, {})
    try:
        node = p.node()
        report("native: a Wayland client, not an X11 one", node is not None and node["shell"] == "xdg_shell",
               "shell %r" % (node and node["shell"]))
        pick(session, seat, p, rfb.F4, FIRST, "native F4")
        pick(session, seat, p, rfb.F6, SECOND, "native F6, no factor")

        seat.key(rfb.F4)
        opened = poll(session.picker_open, True, deadline=5)
        time.sleep(0.3)
        seat.key(rfb.ESCAPE)
        report("native Esc: the picker closes", opened is True and poll(session.picker_open, False) is False,
               "opened %r" % opened)
        report("native Esc: nothing changes and no picker opens again",
               steady(p.shown) == in_step(SECOND) and not session.picker_open(), "%r" % (p.shown(),))
        report("native: closes with exit code 0", p.close() == 0, "")
        err = p.stderr()
        report("native: nothing on standard error", err == "", repr(err))
    finally:
        p.stop()


def check_xwayland(session, seat, binary):
    p = Program(session, binary, {"GDK_BACKEND": "x11"})
    try:
        node = p.node()
        report("Xwayland: an X11 client", node is not None and node["shell"] == "xwayland",
               "shell %r" % (node and node["shell"]))
        pick(session, seat, p, rfb.F8, FIRST, "Xwayland F8")
        report("Xwayland: closes with exit code 0", p.close() == 0, "")
    finally:
        p.stop()


GONE = "kolorvik: the desktop portal went away; press F4 to pick again\n"
HOLD = 1.0  # seconds after asking that the program holds a press (sampler/screen_linux_portal.cpp)


def check_quick_presses(session, seat, binary):
    """F4 twice, 10 ms apart: the second press reaches the program before the
    picker has the keyboard, and is held; the click still picks."""
    def twice():
        seat.tap(rfb.F4)
        time.sleep(0.01)
        seat.tap(rfb.F4)

    for label, env in (("native", {}), ("Xwayland", {"GDK_BACKEND": "x11"})):
        p = Program(session, binary, env)
        try:
            pick(session, seat, p, rfb.F4, FIRST, "%s F4 twice within 20 ms" % label, press=twice)
            report("%s F4 twice within 20 ms: closes with exit code 0" % label, p.close() == 0, "")
            err = p.stderr()
            report("%s F4 twice within 20 ms: nothing on standard error" % label, err == "", repr(err))
        finally:
            p.stop()


def check_closed_while_picking(session, seat, binary):
    p = Program(session, binary, {})
    try:
        seat.key(rfb.F4)
        opened = poll(session.picker_open, True, deadline=5)
        report("closed while picking: the picker opens", opened is True, "no picker")
        report("closed while picking: the program ends with exit code 0", p.close() == 0, "")
        err = p.stderr()
        report("closed while picking: nothing on standard error", err == "", repr(err))
    finally:
        p.stop()
    # The wlroots backend reads the request's Close only once its picker has
    # ended, so the picker stays until the user ends it.
    if poll(session.picker_open, False, deadline=1) is not False:
        seat.key(rfb.ESCAPE)
    report("closed while picking: no picker is left once it is ended",
           poll(session.picker_open, False) is False, "still open")
    p = Program(session, binary, {})
    try:
        pick(session, seat, p, rfb.F4, SECOND, "closed while picking, a new program's F4")
        report("closed while picking, a new program: closes with exit code 0", p.close() == 0, "")
    finally:
        p.stop()


def asked(session):
    """The request paths the stand-in portal was asked for, in order."""
    return [line.split()[1] for line in session.stand_in_took() if line.startswith("PickColor ")]


def check_portal_lost(session, seat, binary):
    """The portal leaves while a pick waits, twice in one run: the pick ends
    as cancelled, one line says so, and the next F4 asks whichever portal
    owns the name then."""
    p = Program(session, binary, {})
    try:
        start = p.first_shown()
        seat.key(rfb.F4)
        opened = poll(session.picker_open, True, deadline=5)
        report("portal ended while picking: the picker opens", opened is True, "no picker")
        time.sleep(0.3)
        session.end_front_end()
        seat.key(rfb.ESCAPE)  # the picker its backend still shows answers nobody
        report("portal ended while picking: the backend's picker closes with Esc",
               poll(session.picker_open, False) is False, "still open")
        report("portal ended while picking: nothing changes", steady(p.shown) == start, "%r" % (p.shown(),))
        session.start_front_end()
        pick(session, seat, p, rfb.F4, FIRST, "portal ended, then restarted: F4")

        session.stop_portals()
        session.start_stand_in(["silent"])
        seat.key(rfb.F4)
        first = poll(lambda: asked(session), lambda a: len(a) == 1, deadline=5)
        report("a portal that never answers: F4 asks it", len(first) == 1, "%r" % (first,))
        time.sleep(HOLD + 0.2)
        seat.key(rfb.F4)
        expect("a portal that never answers: F4 again closes the request", session.stand_in_took,
               ["PickColor " + "".join(first[:1]), "Close " + "".join(first[:1])], deadline=5)
        seat.key(rfb.F4)
        again = poll(lambda: asked(session), lambda a: len(a) == 2, deadline=5)
        report("a portal that never answers: a third F4 asks anew", len(again) == 2 and again[1] not in first,
               "%r" % (again,))
        report("a portal that never answers: nothing changes", steady(p.shown) == in_step(FIRST),
               "%r" % (p.shown(),))
        session.stop_portals()  # with the pick still asked
        session.start_portals()
        pick(session, seat, p, rfb.F4, SECOND, "a portal that never answers, then a working one: F4")
        report("portal lost: closes with exit code 0", p.close() == 0, "")
        err = p.stderr()
        report("portal lost: one line on standard error, once", err == GONE, repr(err))
    finally:
        p.stop()


# Answers of the wrong shape, each a cancelled pick, said nowhere; the stand-in
# portal gives them in this order, then a good pick, then none.
MALFORMED = (("reply-string", "a PickColor reply of type (s)"),
             ("response-string", "a Response of type (s)"),
             ("colour-ints", "a Response whose colour is (iii)"),
             ("colour-nan", "a Response whose colour is no number"))


def check_malformed(session, seat, binary):
    session.stop_portals()
    session.start_stand_in([answer for answer, _ in MALFORMED] + ["pick", "silent"])
    # Any GLib-CRITICAL aborts the program.
    p = Program(session, binary, {"G_DEBUG": "fatal-criticals"})
    try:
        start = p.first_shown()
        for n, (_, what) in enumerate(MALFORMED, 1):
            seat.key(rfb.F4)
            took = poll(lambda: len(asked(session)), n, deadline=5)
            report("%s: F4 asks anew" % what, took == n, "%d asked" % took)
            shown = steady(p.shown)
            report("%s: the program goes on" % what, p.process.poll() is None,
                   "ended with %r" % p.process.returncode)
            report("%s: nothing changes" % what, shown == start, "%r" % (shown,))
        seat.key(rfb.F4)
        expect("then a good answer: the picked colour in every control", p.shown, in_step(FIRST))
        seat.key(rfb.F4)
        waiting = poll(lambda: asked(session), lambda a: len(a) == len(MALFORMED) + 2, deadline=5)
        report("closed with a pick waiting: closes with exit code 0", p.close() == 0, "")
        expect("closed with a pick waiting: its request is closed", lambda: session.stand_in_took()[-1:],
               ["Close " + waiting[-1]], deadline=5)
        err = p.stderr()
        report("malformed answers: nothing on standard error", err == "", repr(err))
    finally:
        p.stop()


NO_PORTAL = ("kolorvik: screen sampling is not available: no desktop portal answers on the session bus "
             "(install xdg-desktop-portal and its backend for this desktop)\n")
NO_SCREENSHOT = ("kolorvik: screen sampling is not available: the desktop portal offers no Screenshot "
                 "interface (install its backend for this desktop)\n")


def check_without_picker(session, seat, binary, label, stderr):
    p = Program(session, binary, {})
    try:
        start = in_step((127, 127, 127))
        for key, name in ((rfb.F4, "F4"), (rfb.F7, "F7"), (rfb.F4, "F4 again")):
            seat.key(key)
            report("%s: %s changes nothing" % (label, name), steady(p.shown) == start, "%r" % (p.shown(),))
        # It goes on working: F1 still shows the box, Enter closes it.
        seat.key(rfb.F1)
        report("%s: F1 still shows the box" % label, poll(p.info_box_open, True) is True, "no box")
        seat.key(rfb.ENTER)
        report("%s: Enter closes it" % label, poll(p.info_box_open, False) is False, "still open")
        report("%s: closes with exit code 0" % label, p.close() == 0, "")
        err = p.stderr()
        report("%s: one line on standard error says why" % label, err == stderr, repr(err))
    finally:
        p.stop()


def main():
    binary = os.path.realpath(sys.argv[1])
    session = wayland_session.Session(hex_colour(THIRD))
    try:
        # The checks' own AT-SPI connection goes through the session's bus.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.bus_address
        os.environ["XDG_RUNTIME_DIR"] = session.dir
        seat = rfb.Rfb(session.path("vnc"))
        for check in (check_native, check_xwayland, check_quick_presses, check_closed_while_picking,
                      check_portal_lost, check_malformed):
            try:
                check(session, seat, binary)
            except Exception as e:  # one broken case does not hide the others
                report(check.__name__, False, "%s: %s" % (type(e).__name__, e))
        for backends, label, stderr in ((None, "no portal", NO_PORTAL),
                                        (False, "no Screenshot", NO_SCREENSHOT)):
            session.stop_portals()
            if backends is not None:
                session.start_portals(backends)
            try:
                check_without_picker(session, seat, binary, label, stderr)
            except Exception as e:
                report(label, False, "%s: %s" % (type(e).__name__, e))
    finally:
        session.stop()
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
