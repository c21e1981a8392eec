"""How the end-to-end checks drive and read the native program: XTest input
through xdotool, texts and states through AT-SPI, pixels through libX11, and
a report line per check."""
import os
import subprocess
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The controls and the checking helpers that every suite shares live one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checking import DEADLINE, expect, poll, report, results  # noqa: E402,F401
from controls import AT, CONTROLS, SURFACE, TAB_ORDER  # noqa: E402


warnings.simplefilter("ignore", DeprecationWarning)

SCREEN = (1280, 1024)

# The desktop behind the window: one colour, two blocks of others.
BACKGROUND = (51, 102, 204)
BLOCK_B = (400, 800, 100, 100, (204, 51, 102))  # under 2 x (220, 420)
BLOCK_C = (1000, 100, 100, 100, (30, 200, 60))
ON_BACKGROUND = (220, 420)  # left of the window, and x2 lands in block B
ON_C = (1050, 150)
RIGHT_HALF = (700, 100)  # above the window; x2 is off the screen

X = None  # the checks' own connection to the X server (xdisplay.Display)


def scaled(length, scale):
    """A length of the layout in a window enlarged by `scale`, rounded as
    the program rounds it (halves away from zero)."""
    return int(length * scale + 0.5)


def scaled_rect(x, y, w, h, scale):
    """A layout rectangle in such a window: its edges scaled."""
    left, top = scaled(x, scale), scaled(y, scale)
    return left, top, scaled(x + w, scale) - left, scaled(y + h, scale) - top


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def keys(*names):
    xdo("key", "--delay", "40", *names)


def type_text(text):
    xdo("type", "--delay", "40", text)


class Program:
    """One run of the program: its process, window and accessible controls."""

    def __init__(self, binary, extra_env=None, keep_stderr=False, scale=1):
        self.scale = scale  # the window's size beside the layout's
        env = dict(os.environ)
        env.update(extra_env or {})
        self.process = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE if keep_stderr else None,
                                        text=True)
        self.window = poll(self._find_window, lambda w: isinstance(w, int))
        self.frame = poll(self._find_frame, lambda f: f is not None and not isinstance(f, str))
        if not isinstance(self.window, int) or self.frame is None or isinstance(self.frame, str):
            self.stop()
            raise RuntimeError("no window of %d controls appeared (%r, %r)"
                               % (len(CONTROLS), self.window, self.frame))
        self.controls = {}
        panel = self.frame.get_child_at_index(0)
        for i in range(panel.get_child_count()):
            child = panel.get_child_at_index(i)
            extents = child.get_extents(Atspi.CoordType.WINDOW)
            for name, where in AT.items():
                if (extents.x, extents.y) == (scaled(where[0], scale), scaled(where[1], scale)) \
                        and child.get_role_name() != "label":
                    self.controls[name] = child

    def _find_window(self):
        # --all: a window of this process AND of this name, not either.
        out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                              str(self.process.pid), "--name", "^Kolorvik$"],
                             capture_output=True, text=True).stdout.split()
        return int(out[0]) if out else None

    def app(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            a = desktop.get_child_at_index(i)
            if a is not None and a.get_process_id() == self.process.pid:
                return a
        return None

    def top_windows(self):
        a = self.app()
        if a is None:
            return []
        a.clear_cache()
        return [a.get_child_at_index(i) for i in range(a.get_child_count())]

    def _find_frame(self):
        for w in self.top_windows():
            if w.get_name() == "Kolorvik":
                panel = w.get_child_at_index(0)
                if panel is not None and panel.get_child_count() == len(CONTROLS):
                    return w
        return None

    def geometry(self):
        """Screen position and size of the client area (xwininfo's absolute
        position: xdotool's counts a window manager's frame twice)."""
        out = subprocess.run(["xwininfo", "-id", str(self.window)],
                             capture_output=True, text=True).stdout
        g = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            g[key] = value.strip()
        return (int(g["Absolute upper-left X"]), int(g["Absolute upper-left Y"]),
                int(g["Width"]), int(g["Height"]))

    def origin(self):
        x, y, _, _ = self.geometry()
        return x, y

    def text(self, name):
        c = self.controls[name]
        c.clear_cache()
        if name == "NamedColourList":
            # The chosen entry is the selected row of the list's table: the
            # list's own name is what it is called, not what it holds.
            table = c.get_child_at_index(0)
            table.clear_cache()
            chosen = table.get_selection_iface().get_selected_child(0)
            return chosen.get_name() if chosen is not None else ""
        return c.get_text_iface().get_text(0, -1)

    def texts(self, names):
        return {n: self.text(n) for n in names}

    def slider(self, name):
        c = self.controls[name]
        c.clear_cache()
        return int(round(c.get_value_iface().get_current_value()))

    def focused(self):
        """The focused text control; None for none of them. The list's focus
        sits on a button inside it that the tree does not show, so the list is
        told apart by what its keys do (see check_list)."""
        for name in TAB_ORDER[:-1]:
            c = self.controls[name]
            c.clear_cache()
            if c.get_state_set().contains(Atspi.StateType.FOCUSED):
                return name
        return None

    def swatch(self, x=58, y=70):
        """A pixel of the swatch's surface, (0, 0) its top-left."""
        ox, oy = self.origin()
        return X.pixel(ox + SURFACE[0] + x, oy + SURFACE[1] + y)

    def click(self, x, y, button=1):
        ox, oy = self.origin()
        xdo("mousemove", ox + x, oy + y, "click", button)

    def info_box(self):
        for w in self.top_windows():
            if w.get_name() == "Info":
                return w
        return None

    def exit_code(self, deadline=DEADLINE):
        try:
            return self.process.wait(deadline)
        except subprocess.TimeoutExpired:
            return "still running"

    def stderr(self):
        """What the program wrote to standard error; it is ended first."""
        self.stop()
        return self.process.stderr.read() if self.process.stderr is not None else ""

    def entries(self):
        """The texts of the list's entries, in order."""
        table = self.controls["NamedColourList"].get_child_at_index(0)
        return [table.get_child_at_index(i).get_name() for i in range(table.get_child_count())]

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def label_text(box):
    """The text of the first label in an accessible subtree."""
    if box.get_role_name() == "label":
        return box.get_text_iface().get_text(0, -1)
    for i in range(box.get_child_count()):
        found = label_text(box.get_child_at_index(i))
        if found is not None:
            return found
    return None


def thumb_centre(p, slider):
    """Where the thumb of a slider is: the longest dark run along its middle."""
    ox, oy = p.origin()
    sx, sy = AT[slider]
    row = X.row(ox + sx, oy + sy + 10, 250)
    best = (0, 0)
    start = None
    for i, (r, g, b) in enumerate(row + [(255, 255, 255)]):
        dark = (r + g + b) / 3 < 165
        if dark and start is None:
            start = i
        if not dark and start is not None:
            if i - start > best[1] - best[0]:
                best = (start, i)
            start = None
    return sx + (best[0] + best[1]) // 2


def tab(p, before):
    """Presses Tab from the control `before` (as focused() names it) and waits
    until the tree shows the focus on the next stop of the ring; True if it
    got there. Any change is not enough: between the old control losing the
    focus and the new one gaining it, the tree can show no text control
    focused (for a tenth of a second once a field holds a long paste), which
    reads like the list."""
    ring = TAB_ORDER[:-1] + [None]  # focused() reads the list, and no focus, as None
    after = ring[(ring.index(before) + 1) % len(ring)] if before in ring else None
    keys("Tab")
    return poll(p.focused, after, deadline=3) == after


def focus(p, name):
    """Tab round to a control, as a user would; the list comes after RgbField.
    Gives up early where Tab does not go on round the ring (the Tab check
    reports that)."""
    target = "RgbField" if name == "NamedColourList" else name
    for _ in range(len(TAB_ORDER) + 1):
        before = p.focused()
        if before == target:
            break
        if not tab(p, before):
            return
    if name == "NamedColourList":
        keys("Tab")
        poll(p.focused, None, deadline=3)
