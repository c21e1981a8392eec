"""Checks of a user's ordinary habits on the native program: the focus coming
back, held keys, the open list, redraws while sampling, long pastes, names
for assistive tools, held arrows, odd clicks, and closing from outside."""
import os
import subprocess
import time

import driver
import xdisplay
from cases import FIRST_ENTRY, LAST_ENTRY, LIST_KEYS, PASTED_LINES, PASTED_SHOWN
from controls import AT, NAMES, SIZE, SLIDERS, SURFACE
from driver import (BACKGROUND, BLOCK_C, DEADLINE, ON_BACKGROUND, ON_C, Atspi, Program, expect,
                    focus, keys, poll, report, tab, thumb_centre, type_text, xdo)

FIELD_LIMIT = 32767


# Owns the clipboard with the text on standard input until it is ended.
CLIPBOARD_OWNER = """
import sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).set_text(sys.stdin.read(), -1)
print("ready", flush=True)
Gtk.main()
"""


def steady(read, deadline=1.0):
    """The value, if it stays the same for `deadline` seconds; else what it became."""
    first = read()
    seen = poll(read, lambda v: v != first, deadline)
    return first if seen == first else "%r, then %r" % (first, seen)


def enter(p, name):
    """Tabs into a control afresh, so that its whole text is selected."""
    if p.focused() == name:
        tab(p, name)
    focus(p, name)


def box_open(p):
    box = poll(p.info_box, lambda b: b is not None and not isinstance(b, str))
    return box is not None and not isinstance(box, str)


def close_box(p):
    keys("Return")
    return poll(p.info_box, None) is None


# ---- focus --------------------------------------------------------------------


def check_focus_returns(p):
    other = driver.X.make_window(900, 600, 200, 100, "Another program")
    try:
        cases = [
            ("after the F1 box is closed", lambda: (keys("F1"), box_open(p), close_box(p))),
            ("after another window had it", lambda: (
                xdo("windowfocus", "--sync", other), time.sleep(0.3),
                xdo("windowfocus", "--sync", p.window))),
        ]
        for name, away_and_back in cases:
            focus(p, "Hex888Field")
            type_text("1")
            before = p.text("Hex888Field")
            away_and_back()
            expect("focus comes back %s" % name, p.focused, "Hex888Field")
            type_text("2")
            expect("focus comes back %s: the next key goes into the field" % name,
                   lambda: p.text("Hex888Field"), before + "2")
    finally:
        driver.X.destroy_window(other)


def check_focus_keys(p):
    """Only Tab and Shift+Tab move between controls."""
    cases = [("Hex888Field", "Down"), ("Hex888Field", "Up"), ("RgbField", "ctrl+Tab"),
             ("RgbField", "ctrl+shift+Tab"), ("GreenReadout", "Down"), ("GreenReadout", "Up")]
    for field, key in cases:
        focus(p, field)
        keys(key)
        report("focus: %s in %s leaves the focus there" % (key, field),
               steady(p.focused, 0.5) == field, "focus went to %r" % p.focused())


# ---- held keys -------------------------------------------------------------------


def hold(key, seconds=1.5):
    xdo("keydown", key)
    time.sleep(seconds)  # the key repeats by now
    xdo("keyup", key)


def check_held_keys(p):
    c = BLOCK_C[4]
    xdo("mousemove", *ON_C)
    before = p.text("Hex888Field")
    xdo("keydown", "F4")
    # A repeat that switched sampling off would bring the field into step.
    held = steady(lambda: p.text("Hex888Field"), 1.5)
    xdo("keyup", "F4")
    report("held F4: the key's repeats switch nothing", held == before, held)
    expect("held F4: sampling is on once it is let go", lambda: p.text("RgbField"),
           "RGB( %d, %d, %d)" % c)
    keys("F4")
    expect("held F4: a press switches it off again", lambda: p.text("Hex888Field"),
           "&H%02X%02X%02X" % c)

    hold("F1")
    report("held F1: one box", box_open(p) and close_box(p), "no box, or it stayed")
    seen = poll(p.info_box, lambda b: b is not None, deadline=1.5)
    report("held F1: no more boxes once it is closed", seen is None, "another box came")


# ---- sampling without a busy loop ---------------------------------------------------


def check_still_sampling_redraws_nothing(p):
    focus(p, "NamedColourList")  # no caret blinks in a text field
    xdo("mousemove", *ON_BACKGROUND)
    keys("F4")
    expect("still pointer: sampling shows the pixel", lambda: p.text("RgbField"),
           "RGB( %d, %d, %d)" % BACKGROUND)
    time.sleep(0.3)  # the first sample's own redraw
    redraws = xdisplay.Redraws(p.window)
    try:
        time.sleep(1.5)
        drawn = redraws.taken()
    finally:
        redraws.close()
    report("still pointer: sampling the same pixel redraws nothing", drawn == [],
           "%d rectangles drawn, the first %s" % (len(drawn), drawn[:3]))
    keys("F4")


def x_connections(pid):
    """How many connections the process holds to the X server."""
    display = os.environ["DISPLAY"].lstrip(":").split(".")[0]
    out = subprocess.run(["ss", "-xpn"], capture_output=True, text=True).stdout.splitlines()
    clients = set()
    for line in out:
        f = line.split()
        if len(f) >= 8 and f[4].endswith("/.X11-unix/X" + display):
            clients.add(f[7])
    return sum(1 for line in out
               if "pid=%d," % pid in line and len(line.split()) >= 8
               and line.split()[5] in clients)


def check_screen_connection(p):
    xdo("mousemove", *ON_BACKGROUND)
    keys("F4")
    poll(lambda: p.text("Hex888Field") != p.text("RgbField"), True)
    time.sleep(0.3)
    report("sampling: the screen is read over the window's one X connection",
           x_connections(p.process.pid) == 1,
           "%d connections" % x_connections(p.process.pid))
    keys("F4")


# ---- text -----------------------------------------------------------------------


def paste_over(p, field, text):
    """Pastes the text over the field's whole text, from a clipboard that
    another program owns."""
    env = dict(os.environ, NO_AT_BRIDGE="1")
    owner = subprocess.Popen(["/usr/bin/python3", "-c", CLIPBOARD_OWNER], env=env, text=True,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        owner.stdin.write(text)
        owner.stdin.close()
        owner.stdout.readline()
        enter(p, field)  # Tab selects the whole text
        keys("ctrl+v")
        poll(lambda: p.text(field), lambda t: t != "")
    finally:
        owner.kill()
        owner.wait()


def check_long_paste(p):
    # The first FIELD_LIMIT characters read &H...0F; all of them &H...0FFEE0.
    paste_over(p, "Hex888Field", "&H" + "0" * (FIELD_LIMIT - 3) + "F" + "FEE0")
    expect("long paste: the field keeps its first %d characters" % FIELD_LIMIT,
           lambda: len(p.text("Hex888Field")), FIELD_LIMIT)
    expect("long paste: the colour is that of the kept text",
           lambda: p.text("RgbField"), "RGB( 0, 0, 15)")


def check_paste_of_lines(p):
    paste_over(p, "RgbField", PASTED_LINES)
    expect("a paste of two lines keeps the first", lambda: p.texts(list(PASTED_SHOWN)), PASTED_SHOWN)
    mid_grey(p)  # every field shows its code again


def check_undo(p):
    enter(p, "Hex888Field")
    before = p.texts(["Hex888Field", "RgbField"])
    type_text("ff")
    expect("undo: typing first", lambda: p.text("RgbField"), "RGB( 0, 0, 255)")
    keys("ctrl+z")
    expect("undo: Ctrl+Z takes the typing back, and the colour follows",
           lambda: p.texts(["Hex888Field", "RgbField"]), before)
    keys("ctrl+z")
    expect("undo: Ctrl+Z again puts it back", lambda: p.texts(["Hex888Field", "RgbField"]),
           {"Hex888Field": "ff", "RgbField": "RGB( 0, 0, 255)"})


def check_caret_after_rewrite(p):
    """Sampling ends by rewriting all three code fields, the one being typed in
    too: the next key there goes on at the end of the new text."""
    c = BLOCK_C[4]
    cases = [("Hex888Field", "&H%02X%02X%02X" % c),
             ("Hex565Field", "&H1E47"),
             ("RgbField", "RGB( %d, %d, %d)" % c)]
    for field, rewritten in cases:
        enter(p, field)
        type_text("1")
        xdo("mousemove", *ON_C)
        keys("F4")
        poll(lambda: p.text("RgbField"), "RGB( %d, %d, %d)" % c)
        keys("F4")
        poll(lambda f=field: p.text(f), rewritten)
        type_text("0")
        expect("rewritten %s: the next key goes on at the end of its new text" % field,
               lambda f=field: p.text(f), rewritten + "0")


def context_menu_items(p, field):
    """The names of the items in the field's context menu, opened by a right
    click; the menu is closed again."""
    x, y = AT[field]
    p.click(x + 20, y + 10, 3)

    def items():
        found, todo = [], p.top_windows() + [p.controls[field]]
        while todo:
            a = todo.pop()
            a.clear_cache()
            if a.get_role_name() in ("menu item", "check menu item"):
                found.append(a.get_name())
            todo += [a.get_child_at_index(i) for i in range(a.get_child_count())]
        return found

    seen = poll(items, lambda names: isinstance(names, list) and "Paste" in names)
    keys("Escape")
    return seen


def check_no_emoji_chooser(p):
    for field in ["Hex888Field", "RgbField"]:
        names = context_menu_items(p, field)
        report("%s's context menu: Paste and no emoji chooser" % field,
               isinstance(names, list) and "Paste" in names
               and not any("emoji" in n.lower() for n in names), repr(names))


def check_names(p):
    for name, want in NAMES.items():
        c = p.controls[name]
        c.clear_cache()
        report("accessible name of %s: %r" % (name, want), c.get_name() == want,
               "was %r" % c.get_name())


# ---- the list -------------------------------------------------------------------


def list_popup_showing(p):
    table = p.controls["NamedColourList"].get_child_at_index(0)
    table.clear_cache()
    return table.get_state_set().contains(Atspi.StateType.SHOWING)


def list_picture(p):
    """The closed list's pixels, row by row."""
    ox, oy = p.origin()
    (x, y), (w, h) = AT["NamedColourList"], SIZE["NamedColourList"]
    return [driver.X.row(ox + x, oy + y + r, w) for r in range(h)]


def check_list_focus_ring(p):
    """Tab onto the closed list, as the first key of the run, shows the focus
    on it as plainly as a field shows its own; Tab away takes it off again."""
    time.sleep(1)  # the list is settled by now
    unfocused = list_picture(p)
    focus(p, "NamedColourList")

    def plain(now):  # pixels that changed by more than a faint tint
        return sum(1 for a, b in zip(sum(now, []), sum(unfocused, []))
                   if sum(abs(x - y) for x, y in zip(a, b)) >= 250)

    seen = poll(lambda: plain(list_picture(p)), lambda n: n >= 100, deadline=2)
    report("list focus: Tab onto the closed list shows its focus plainly", seen >= 100,
           "%d pixels changed plainly" % seen)
    keys("Tab")
    away = poll(lambda: list_picture(p), lambda now: now == unfocused)
    odd = [(x, y) for y, row in enumerate(away) for x, c in enumerate(row) if c != unfocused[y][x]]
    report("list focus: Tab away takes it off", odd == [],
           "%d pixels differ from before, such as %s" % (len(odd), odd[:4]))


def check_open_list_shortcuts(p):
    c = BLOCK_C[4]
    where = [a + 20 for a in AT["NamedColourList"]]

    def open_list():
        keys("Escape") if list_popup_showing(p) else None
        p.click(*where)
        return poll(lambda: list_popup_showing(p), True, deadline=3)

    report("open list: the popup shows", open_list(), "it did not open")
    keys("F1")
    report("open list: F1 shows the box", box_open(p) and close_box(p), "no box")
    if list_popup_showing(p):
        keys("Escape")
    report("open list: the popup shows again", open_list(), "it did not open")
    keys("F4")
    xdo("mousemove", *ON_C)
    expect("open list: F4 switches sampling on", lambda: p.text("RgbField"),
           "RGB( %d, %d, %d)" % c)
    keys("F4")
    expect("open list: F4 again switches it off", lambda: p.text("Hex888Field"),
           "&H%02X%02X%02X" % c)
    if list_popup_showing(p):
        keys("Escape")


def check_list_typing(p):
    focus(p, "NamedColourList")
    entries = p.entries()
    for letter in ["b", "b", "m", "B"]:
        current = p.text("NamedColourList")
        start = entries.index(current) + 1 if current in entries else 0
        following = entries[start:] + entries[:start]
        want = next(e for e in following if e[:1].lower() == letter.lower())
        keys(letter)
        expect("closed list: typing %r chooses the next entry starting with it" % letter,
               lambda: p.text("NamedColourList"), want)
        expect("closed list: typing %r applies its colour" % letter,
               lambda: p.text("RgbField"), want[want.index("=") + 1:])


def check_list_type_ahead(p):
    """Letters typed within about a second of each other form a prefix; the
    page keys move by a page of entries, not to the ends."""
    focus(p, "NamedColourList")
    entries = p.entries()
    time.sleep(1.2)  # what was typed before is forgotten by now
    type_text("blue")
    want = next(e for e in entries if e.lower().startswith("blue"))
    expect("closed list: \"blue\" typed quickly chooses the first entry starting with it",
           lambda: p.text("NamedColourList"), want)
    start = entries.index(want)
    keys("Next")
    moved = entries.index(poll(lambda: p.text("NamedColourList"), lambda t: t != want))
    report("closed list: PageDown moves by a page of entries, not to the end",
           start + 1 < moved < len(entries) - 1, "from %d to %d of %d" % (start, moved, len(entries)))
    keys("Prior")
    expect("closed list: PageUp moves back by the same page", lambda: p.text("NamedColourList"), want)
    keys("Prior")
    report("closed list: PageUp near the top moves by a page, not to the top",
           entries.index(poll(lambda: p.text("NamedColourList"), lambda t: t != want))
           == max(0, 2 * start - moved), repr(p.text("NamedColourList")))


def check_list_keys(p):
    """The keys of the table shared with the page choose the same entries."""
    focus(p, "NamedColourList")
    names = {"PageDown": "Next", "PageUp": "Prior"}
    for named, letters, want in LIST_KEYS:
        time.sleep(1.2)  # what was typed before is forgotten by now
        if named:
            keys(*[names.get(k, k) for k in named])
        if letters:
            type_text(letters)
        expect("closed list: %s chooses %r" % ("+".join(named + ([repr(letters)] if letters else [])), want),
               lambda: p.text("NamedColourList"), want)


def check_open_list_shows_chosen(p):
    """Each time the list opens, the chosen entry shows in it, highlighted."""
    focus(p, "NamedColourList")
    entries = p.entries()
    where = [a + 20 for a in AT["NamedColourList"]]
    for key, want in (("End", LAST_ENTRY), ("Home", FIRST_ENTRY)):
        keys(key)
        poll(lambda: p.text("NamedColourList"), want)
        p.click(*where)
        opened = poll(lambda: list_popup_showing(p), True, deadline=3)
        table = p.controls["NamedColourList"].get_child_at_index(0)

        def states():
            cell = table.get_child_at_index(entries.index(want))
            cell.clear_cache()
            s = cell.get_state_set()
            return (s.contains(Atspi.StateType.SHOWING), s.contains(Atspi.StateType.SELECTED))

        seen = poll(states, (True, True), deadline=3)
        report("open list after %s: %r shows, highlighted" % (key, want), opened and seen == (True, True),
               "opened %s, (showing, highlighted) %s" % (opened, seen))
        keys("Escape")
        poll(lambda: list_popup_showing(p), False, deadline=3)


# ---- sliders ---------------------------------------------------------------------


def green_arrow(p):
    ox, oy = p.origin()
    x, y = AT["GreenSlider"]
    return ox + x + SIZE["GreenSlider"][0] - 8, oy + y + 10


def mid_grey(p):
    enter(p, "Hex888Field")
    type_text("#7f7f7f")
    poll(lambda: [p.slider(s) for s in SLIDERS], [127, 127, 127])


def check_held_arrow(p):
    def readout():
        return p.text("GreenReadout")

    def box_opens():
        keys("F1")
        return box_open(p)

    def pointer_leaves():
        xdo("mousemove", 5, 5)
        return True

    def trough(p):  # right of the thumb: a held press there pages on and on
        ox, oy = p.origin()
        return ox + thumb_centre(p, "GreenSlider") + 40, oy + AT["GreenSlider"][1] + 10

    cases = [("arrow", "a box opens", green_arrow, box_opens),
             ("arrow", "the pointer leaves the window", green_arrow, pointer_leaves),
             ("trough", "a box opens", trough, box_opens)]
    for part, name, where, interrupt in cases:
        mid_grey(p)
        x, y = where(p)
        xdo("mousemove", x, y, "mousedown", 1)
        time.sleep(0.6)  # the arrow repeats by now
        interrupted = interrupt()
        held = steady(readout)
        report("held %s: it stops when %s" % (part, name), interrupted and "then" not in held,
               "the value went on: %s" % held)
        xdo("mouseup", 1)
        if interrupt is box_opens:
            report("held %s: still stopped once the button is let go" % part,
                   steady(readout, 0.5) == held, "it went on")
            close_box(p)
        report("held %s: still stopped afterwards" % part, steady(readout, 0.5) == held,
               "it went on")
        enter(p, "Hex888Field")
        type_text("#102030")
        expect("held %s, %s: typing afterwards is kept" % (part, name),
               lambda: (steady(lambda: p.text("Hex888Field"), 0.5), p.text("RgbField")),
               ("#102030", "RGB( 16, 32, 48)"))


def check_trough_clicks(p):
    """Only the actions of the slider table: no jump of the thumb."""
    def shift_click(x, y):
        xdo("mousemove", x, y, "keydown", "shift", "click", 1, "keyup", "shift")

    def middle_click(x, y):
        xdo("mousemove", x, y, "click", 2)

    cases = [("Shift-click left of the thumb pages by 4", shift_click, -4),
             ("middle click left of the thumb does nothing", middle_click, 0)]
    for name, click, change in cases:
        mid_grey(p)
        ox, oy = p.origin()
        x = thumb_centre(p, "RedSlider") - 60
        click(ox + x, oy + AT["RedSlider"][1] + 10)
        expect("slider: %s" % name, lambda: steady(lambda: p.slider("RedSlider"), 0.5),
               127 + change)


# ---- windows ---------------------------------------------------------------------


def check_second_program(p, binary):
    second = Program(binary)
    try:
        out = subprocess.run(["xdotool", "getwindowpid", str(second.window)],
                             capture_output=True, text=True).stdout.strip()
        report("two programs: each one's window is found as its own",
               out == str(second.process.pid) and second.window != p.window,
               "found %s of pid %s" % (second.window, out))
    finally:
        second.stop()


def check_closed_from_outside(binary):
    try:
        p = Program(binary, keep_stderr=True)
    except Exception as e:
        report("closed from outside: the window appears", False, str(e))
        return
    try:
        subprocess.run(["xdotool", "windowclose", str(p.window)], check=True)
        expect("closed from outside: the program ends with exit code 0", p.exit_code, 0)
        said = p.stderr()
        complaints = [line for line in said.splitlines() if "CRITICAL" in line or "WARNING" in line]
        report("closed from outside: nothing complains", complaints == [], repr(said))
    finally:
        p.stop()


def check_no_display(binary):
    cases = [("DISPLAY unset", None, "DISPLAY"), ("no server at :93", ":93", ":93")]
    for name, display, named in cases:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        if display is not None:
            env["DISPLAY"] = display
        try:
            run = subprocess.run([binary], env=env, timeout=DEADLINE, capture_output=True,
                                 text=True)
            code, lines = run.returncode, run.stderr.splitlines()
        except subprocess.TimeoutExpired:
            code, lines = "still running", []
        report("no display (%s): exit code 0" % name, code == 0, repr(code))
        report("no display (%s): one line on stderr naming the display" % name,
               len(lines) == 1 and named in lines[0], repr(lines))


def check_scaled_swatch(p):
    """At GDK_SCALE=2 the swatch's surface is painted to its border."""
    ox, oy = p.origin()
    left, top, width, height = [2 * v for v in SURFACE]
    centre = driver.X.pixel(ox + left + width // 2, oy + top + height // 2)
    rows = [driver.X.row(ox + left, oy + top + y, width) for y in (0, height // 2, height - 1)]
    column = [driver.X.pixel(ox + left + width - 1, oy + top + y) for y in range(0, height, 7)]
    odd = [c for c in sum(rows, []) + column if c != centre]
    report("GDK_SCALE=2: the swatch is one colour up to its border, no seam", odd == [],
           "%d pixels differ from %s, such as %s" % (len(odd), centre, odd[:2]))


# ---- under a window manager ---------------------------------------------------------


class WindowManager:
    """A small window manager from Debian on the private display, for the
    checks that need a frame around the window; stopped by its process id."""

    def __init__(self):
        self.process = subprocess.Popen(["openbox", "--sm-disable"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ok = poll(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
            text=True).stdout, True)
        if ok is not True:
            self.stop()
            raise RuntimeError("the window manager did not start")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def frame_extents(window):
    """(left, right, top, bottom) of the frame the window manager put around it."""
    out = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"],
                         capture_output=True, text=True).stdout
    if "=" not in out:
        return None
    return tuple(int(v) for v in out.split("=")[1].split(","))


def check_framed_window(p):
    from driver import SCREEN
    extents = poll(lambda: frame_extents(p.window), lambda e: e is not None and any(e))
    if not isinstance(extents, tuple):
        report("framed: the window manager framed the window", False, repr(extents))
        return
    left, right, top, bottom = extents
    x, y, w, h = p.geometry()  # the client area
    outer = (x - left, y - top, w + left + right, h + top + bottom)
    want = ((SCREEN[0] - outer[2]) // 2, (SCREEN[1] - outer[3]) // 2)
    report("framed: centred by its outer size, the frame included", outer[:2] == want,
           "frame at %s, size %s, wanted at %s" % (outer[:2], outer[2:], want))


def check_focus_returns_framed(p):
    """With a window manager, as a user does it: click another window, then
    Kolorvik's caption."""
    other = driver.X.make_window(900, 700, 200, 100, "Another program")

    def click_caption():
        top = poll(lambda: frame_extents(p.window), lambda e: e is not None)[2]
        x, y, w, _ = p.geometry()
        xdo("mousemove", x + w // 2, y - top // 2, "click", 1)

    try:
        poll(lambda: frame_extents(other), lambda e: e is not None)
        click_caption()  # the new window took the focus when it came
        focus(p, "Hex888Field")
        type_text("1")
        report("framed: typing goes into the focused field", p.text("Hex888Field") == "1",
               repr(p.text("Hex888Field")))
        xdo("mousemove", 1000, 750, "click", 1)
        expect("framed: another window takes the focus", p.focused, None)
        click_caption()
        expect("framed: the focus comes back with the caption's click", p.focused,
               "Hex888Field")
        type_text("2")
        expect("framed: the next key goes into the field", lambda: p.text("Hex888Field"), "12")
        keys("F1")
        if box_open(p):
            close_box(p)
        expect("framed: the focus comes back after the F1 box", p.focused, "Hex888Field")
    finally:
        driver.X.destroy_window(other)


# ---- the build ----------------------------------------------------------------------


def check_hardened(binary):
    """Built with the distribution's usual hardening: fortified calls, the
    stack protector, full RELRO with immediate binding, a PIE."""
    def read(*args):
        return subprocess.run(["readelf", "--wide"] + list(args) + [binary], capture_output=True,
                              text=True).stdout

    symbols, dynamic, headers = read("--dyn-syms"), read("--dynamic"), read("--program-headers", "--file-header")
    cases = [("fortified calls (_FORTIFY_SOURCE=2)", "_chk@" in symbols),
             ("the stack protector", "__stack_chk_fail" in symbols),
             ("RELRO", "GNU_RELRO" in headers),
             ("immediate binding (-z now)", "BIND_NOW" in dynamic or ("FLAGS_1" in dynamic and " NOW" in dynamic)),
             ("position independent (PIE)", "DYN (Position-Independent Executable" in headers)]
    for name, ok in cases:
        report("hardened: %s" % name, ok, "readelf shows none in %s" % binary)
