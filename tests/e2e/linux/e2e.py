"""End-to-end checks of the native program on a private X server. Input goes
in through XTest (xdotool) as a user's would; what the window shows is read
back through its accessibility tree (AT-SPI) and the screen's pixels.

usage: e2e.py PATH/TO/kolorvik [SCREENSHOT_PNG]   (DISPLAY and a session bus already set up)
Prints one line per check and closes with "N passed, N failed"."""
import os
import shutil
import sys

import driver
import habits
import picture
import xdisplay
from cases import (CHANNEL_FIELDS, FIRST_ENTRY, SECOND_ENTRY, SECOND_ENTRY_COLOUR, SECOND_ENTRY_SHOWN,
                   STARTUP, TYPED_SLIDERS, TYPING, channels)
from checking import INFO_TEXT
from controls import AT, CLIENT, SLIDERS, SURFACE, TAB_ORDER
from driver import (BACKGROUND, BLOCK_B, BLOCK_C, ON_BACKGROUND, ON_C, RIGHT_HALF,
                    SCREEN, Atspi, Program, expect, focus, keys, label_text, poll, report,
                    results, thumb_centre, type_text, xdo)


# ---- the checks ---------------------------------------------------------------


def check_startup(p):
    x, y, w, h = p.geometry()
    report("window: client area %dx%d" % CLIENT, (w, h) == CLIENT, "was %dx%d" % (w, h))
    want = ((SCREEN[0] - CLIENT[0]) // 2, (SCREEN[1] - CLIENT[1]) // 2)
    report("window: centred on the screen", (x, y) == want, "at %s, wanted %s" % ((x, y), want))
    report("window: title", p.frame.get_name() == "Kolorvik", repr(p.frame.get_name()))
    expect("start-up: texts of the code fields and readouts", lambda: p.texts(CHANNEL_FIELDS), STARTUP)
    expect("start-up: sliders at 127",
           lambda: [p.slider(s) for s in SLIDERS],
           [127, 127, 127])
    expect("start-up: list with nothing chosen", lambda: p.text("NamedColourList"), "")
    right, bottom = SURFACE[2] - 1, SURFACE[3] - 1
    corners = [(0, 0), (right, 0), (0, bottom), (right, bottom), (right // 2, bottom // 2)]
    expect("start-up: the whole swatch surface is grey 127",
           lambda: [p.swatch(cx, cy) for cx, cy in corners], [(127, 127, 127)] * len(corners))


def check_tab_order(p):
    expect("focus: no control has it at start", p.focused, None, deadline=2)
    seen = []
    for _ in range(len(TAB_ORDER) + 1):
        before = p.focused()
        keys("Tab")
        # Leaving the RGB field, the focus goes where no text control is.
        seen.append(poll(p.focused, lambda f, b=before: f != b))
    report("focus: Tab runs in creation order and wraps",
           seen == TAB_ORDER[:-1] + [None] + TAB_ORDER[:1], "order %s" % seen)
    keys("shift+Tab")
    expect("focus: Shift+Tab from the first leaves the text controls", p.focused, None)
    keys("Down")
    expect("focus: ...for the list, whose Down key chooses the first entry",
           lambda: p.text("NamedColourList"), FIRST_ENTRY)


def check_typing(p):
    for field, typed, shown, colour in TYPING:
        focus(p, field)  # Tab selects the whole text, so typing replaces it
        type_text(typed)
        expect("typing %r into %s: every field and readout follows" % (typed, field),
               lambda: p.texts(shown.keys()), shown)
        expect("typing %r into %s: swatch colour" % (typed, field), p.swatch, colour)
    expect("typing: out-of-range red puts the slider at its end, 257",
           lambda: [p.slider(s) for s in SLIDERS], TYPED_SLIDERS)


def check_slider(p):
    focus(p, "Hex888Field")
    type_text("#7f7f7f")
    poll(lambda: p.slider("RedSlider"), 127)
    ox, oy = p.origin()
    x = thumb_centre(p, "RedSlider")
    y = AT["RedSlider"][1] + 10
    # Step by step, as a hand moves: the readout follows during the drag.
    xdo("mousemove", ox + x, oy + y, "mousedown", 1)
    for dx in range(10, 301, 10):
        xdo("mousemove", ox + x + dx, oy + y)
    expect("slider drag: the readout follows before the button is let go",
           lambda: p.text("RedReadout"), "255 / 31")
    xdo("mouseup", 1)
    expect("slider drag to the end: position 257", lambda: p.slider("RedSlider"), 257)
    expect("slider drag to the end: red 255 everywhere, green and blue untouched",
           lambda: p.texts(["RgbField", "Hex888Field", "RedReadout", "GreenReadout",
                            "BlueReadout"]),
           {"RgbField": "RGB( 255, 127, 127)", "Hex888Field": "&HFF7F7F",
            "RedReadout": "255 / 31", "GreenReadout": "127 / 31", "BlueReadout": "127 / 15"})
    expect("slider drag to the end: swatch", p.swatch, (255, 127, 127))
    # A click into the trough left of the thumb pages by 4.
    p.click(thumb_centre(p, "RedSlider") - 40, y)
    expect("slider: a click into the trough pages by 4", lambda: p.slider("RedSlider"), 253)


def check_list(p):
    focus(p, "NamedColourList")
    keys("Down")
    expect("list by keyboard: Down chooses the next entry", lambda: p.text("NamedColourList"),
           SECOND_ENTRY)
    expect("list by keyboard: its value goes through the RGB field",
           lambda: p.texts(SECOND_ENTRY_SHOWN.keys()), SECOND_ENTRY_SHOWN)
    expect("list by keyboard: swatch", p.swatch, SECOND_ENTRY_COLOUR)

    p.click(*[a + 20 for a in AT["NamedColourList"]])
    entry = "Amber = RGB(255, 191, 0)"
    combo = p.controls["NamedColourList"]

    def entry_on_screen():
        table = combo.get_child_at_index(0)
        for i in range(table.get_child_count()):
            cell = table.get_child_at_index(i)
            if cell.get_name() == entry:
                e = cell.get_extents(Atspi.CoordType.SCREEN)
                if e.width > 0 and cell.get_state_set().contains(Atspi.StateType.SHOWING):
                    return e.x + e.width // 2, e.y + e.height // 2
        return None

    # The open list may still be placing itself: click where the entry stays.
    where = poll(lambda: habits.steady(entry_on_screen, 0.2), lambda w: isinstance(w, tuple))
    if isinstance(where, tuple):
        xdo("mousemove", where[0], where[1], "click", 1)
    expect("list by mouse: the clicked entry is chosen", lambda: p.text("NamedColourList"), entry)
    expect("list by mouse: RGB field and swatch follow",
           lambda: (p.text("RgbField"), p.swatch()), (" RGB(255, 191, 0)", (255, 191, 0)))


def check_info_box(p):
    before = p.slider("GreenSlider")
    keys("F1")
    box = poll(p.info_box, lambda b: b is not None and not isinstance(b, str))
    report("F1: a box titled Info opens", box is not None and not isinstance(box, str), repr(box))
    if box is None or isinstance(box, str):
        return
    expect("F1: its text, one line per \\r", lambda: label_text(box), INFO_TEXT)
    buttons = [box]
    names = []
    while buttons:
        b = buttons.pop()
        if b.get_role_name() == "push button":
            names.append(b.get_name())
        buttons += [b.get_child_at_index(i) for i in range(b.get_child_count())]
    report("F1: one button, OK", names == ["OK"], repr(names))
    # The green slider's left arrow: outside the box, inside the main window.
    ox, oy = p.origin()
    arrow = (ox + AT["GreenSlider"][0] + 8, oy + AT["GreenSlider"][1] + 10)
    e = box.get_extents(Atspi.CoordType.SCREEN)
    covered = e.x <= arrow[0] < e.x + e.width and e.y <= arrow[1] < e.y + e.height
    xdo("mousemove", arrow[0], arrow[1], "click", 1)
    keys("Return")
    expect("F1: Return closes the box", p.info_box, None)
    report("F1: the window took no input while the box showed",
           not covered and p.slider("GreenSlider") == before,
           "covered by the box" if covered else "slider moved")
    xdo("mousemove", arrow[0], arrow[1], "click", 1)
    expect("slider: its left arrow steps by 1 once the box is gone",
           lambda: p.slider("GreenSlider"), before - 1)


def check_sampling(p):
    a, b, c = BACKGROUND, BLOCK_B[4], BLOCK_C[4]

    def shown():
        return p.text("RgbField"), p.swatch()

    def rgb(col):
        return "RGB( %d, %d, %d)" % col

    before = p.texts(["Hex888Field", "RedReadout"])
    xdo("mousemove", *ON_BACKGROUND)
    keys("F4")
    expect("F4: RGB field and swatch show the pixel under the pointer", shown, (rgb(a), a))
    xdo("mousemove", *ON_C)
    expect("F4: they follow the pointer", shown, (rgb(c), c))
    report("F4: the other fields wait while sampling",
           p.texts(["Hex888Field", "RedReadout"]) == before, repr(p.texts(["Hex888Field"])))
    keys("F4")
    expect("F4 again: every control shows the last sample", lambda: p.texts(CHANNEL_FIELDS),
           channels(rgb(c), "&H1EC83C", "&H1E47", ("30 / 3", "200 / 50", "60 / 7")))
    expect("F4 again: sliders too",
           lambda: [p.slider(s) for s in SLIDERS], list(c))

    cases = [
        ("F8 reads the pixel at twice the pointer", "F8", ON_BACKGROUND, b),
        ("F8 off the screen reads white", "F8", RIGHT_HALF, (255, 255, 255)),
        ("F6 reads at 1.25 times the pointer", "F6", (840, 100), c),  # (1050, 125)
        # A monitor factor of 0 would read (0, 0), the background.
        ("F5 acts like F4: factor 1.0 without a DPI query", "F5", ON_C, c),
    ]
    for name, key, where, colour in cases:
        xdo("mousemove", *where)
        keys(key)
        ok = expect(name, shown, (rgb(colour), colour))
        keys(key)
        if ok:
            expect(name + ", and ends in step", lambda: p.text("Hex888Field"),
                   "&H%02X%02X%02X" % colour)


def check_close(p, prefix=""):
    driver.X.request_close(p.window)
    expect(prefix + "close request: the program ends with exit code 0", p.exit_code, 0)


def check_scaled(p):
    """GDK_SCALE=2 doubles the window on X11, yet the sampler reads the pointer
    and the pixels in the same device pixels: F4 is the key there."""
    _, _, w, h = p.geometry()
    report("GDK_SCALE=2: the window is doubled, %dx%d" % (2 * CLIENT[0], 2 * CLIENT[1]),
           (w, h) == (2 * CLIENT[0], 2 * CLIENT[1]),
           "was %dx%d" % (w, h))
    xdo("mousemove", *ON_BACKGROUND)
    keys("F4")
    expect("GDK_SCALE=2: F4 reads the pixel under the pointer",
           lambda: p.text("RgbField"), "RGB( %d, %d, %d)" % BACKGROUND)
    keys("F4")
    check_close(p, "GDK_SCALE=2: ")


def wanted(step):
    """False for a step left out by E2E_ONLY (while working on a few: their
    names, comma-separated)."""
    only = os.environ.get("E2E_ONLY")
    return not only or step.__name__ in only.split(",")


def run(binary, extra_env, steps, scale=1):
    """Starts the program and runs the steps on it; a step that breaks down
    counts as one failure, and the others still run. `scale`: the size of
    the window beside the layout's."""
    try:
        p = Program(binary, extra_env, scale=scale)
    except Exception as e:
        report("start-up%s: the window appears" % (" with %s" % extra_env if extra_env else ""),
               False, str(e))
        return
    try:
        for step in steps:
            if not wanted(step) and step.__name__ != "check_startup":
                continue
            try:
                step(p)
            except Exception as e:
                report("%s ran to its end" % step.__name__, False, repr(e))
    finally:
        p.stop()


def main():
    binary = sys.argv[1]
    driver.X = xdisplay.Display()
    driver.X.paint_root(SCREEN[0], SCREEN[1], BACKGROUND, [BLOCK_B, BLOCK_C])
    run(binary, None, [check_startup, check_tab_order, check_typing, check_slider, check_list,
                       check_info_box, check_sampling, habits.check_names,
                       habits.check_focus_returns, habits.check_focus_keys,
                       habits.check_held_keys, habits.check_still_sampling_redraws_nothing,
                       habits.check_screen_connection, habits.check_caret_after_rewrite,
                       habits.check_long_paste, habits.check_paste_of_lines,
                       habits.check_undo, habits.check_no_emoji_chooser,
                       habits.check_open_list_shortcuts, habits.check_list_typing,
                       habits.check_list_type_ahead, habits.check_list_keys,
                       habits.check_open_list_shows_chosen, habits.check_held_arrow,
                       habits.check_trough_clicks,
                       lambda p: habits.check_second_program(p, binary), picture.check_whole_texts,
                       check_close])
    run(binary, None, [habits.check_list_focus_ring])  # before any key has been pressed
    run(binary, {"GDK_SCALE": "2"}, [habits.check_scaled_swatch, check_scaled])
    fonts = picture.font_settings(14)
    run(binary, {"GDK_DPI_SCALE": "1.5"}, [picture.check_text_scale], scale=1.5)
    run(binary, {"GDK_DPI_SCALE": "2"}, [picture.check_text_scale], scale=2)
    run(binary, {"XDG_CONFIG_HOME": fonts}, [picture.check_text_scale], scale=14 / 11)
    shutil.rmtree(fonts)
    picture.set_xft_dpi(120)
    run(binary, None, [picture.check_text_scale], scale=1.25)
    picture.set_xft_dpi(None)
    try:
        manager = habits.WindowManager()
    except Exception as e:
        report("a window manager starts", False, str(e))
        manager = None
    if manager is not None:
        run(binary, None, [habits.check_framed_window, habits.check_focus_returns_framed])
        manager.stop()
    habits.check_closed_from_outside(binary)
    habits.check_no_display(binary)
    for check in [habits.check_hardened, picture.check_first_frame, picture.check_left_to_right,
                  picture.check_enlarged_alike]:
        if wanted(check):
            check(binary)
    if len(sys.argv) > 2 and wanted(picture.save_screenshot):
        picture.save_screenshot(binary, sys.argv[2])
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 0 if results["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
