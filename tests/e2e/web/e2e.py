"""End-to-end checks of the WebAssembly page in Debian's headless Chromium,
served from plain static files. Input goes in as the browser's own key and
pointer events, a dropped file as a drag from outside; what the page shows is
read back through its accessibility tree and its pixels.

usage: e2e.py BUILD_DIR [SCREENSHOT_DIR]
Serves BUILD_DIR/page, the page's own folder. Prints one line per check and
closes with "N passed, N failed". E2E_ONLY=start-up,close runs only the steps
named (start-up always runs)."""
import os
import shutil
import sys
import tempfile
import time
import traceback

import driver
from cases import (CHANNEL_FIELDS, FIRST_ENTRY, LIST_KEYS, PASTED_LINES, PASTED_SHOWN, SECOND_ENTRY,
                   SECOND_ENTRY_COLOUR, SECOND_ENTRY_SHOWN, STARTUP, TYPED_SLIDERS, TYPING, channels)
import web_tool
from checking import INFO_TEXT
from controls import CONTROLS, NAMES, NUMBER, SLIDERS, TAB_ORDER
from driver import ALT, CTRL, SHIFT, VIEWPORT, Browser, expect, png_encode, poll, report, results, serve

# Control numbers and their client-area rectangles, in creation order.
LAYOUT = [(number, x, y, w, h) for number, _name, _kind, x, y, w, h in CONTROLS]
# The accessible names that assistive tools and these checks go by.
FIELD = {name: NAMES[name] for name in NAMES if name.endswith(("Field", "Readout"))}
SLIDER = {name: NAMES[name] for name in SLIDERS}


# The dropped test image: pixel (x, y) is (x, y, 200), so a reading names the
# very image pixel it came from. Its top-left corner lands at IMAGE_AT.
IMAGE_SIZE = (240, 120)
IMAGE_AT = (40, 60)
BARE_PAGE = (1000, 100)  # neither image nor panel


class Page:
    """The running program as a user and an assistive tool see it."""

    def __init__(self, browser, url):
        self.b = browser
        self.url = url

    def start(self):
        self.b.open(self.url)
        poll(lambda: self.text("RgbField"), "RGB( 127, 127, 127)")

    def text(self, name):
        if name == "NamedColourList":
            return self.b.ax_query(role="combobox")[0][2]
        found = [n for n in self.b.ax_query(name=FIELD[name]) if n[0] == "textbox"]
        return found[0][2] if found else None

    def texts(self, names):
        return {n: self.text(n) for n in names}

    def slider(self, name):
        found = [n for n in self.b.ax_query(name=SLIDER[name]) if n[0] == "scrollbar"]
        return int(found[0][2]) if found else None

    def slider_shown(self, name):
        """The position that the page shows, also while the box hides the window from assistive tools."""
        v = self.b.js("return document.querySelector('[data-control=\"' + arguments[0] + '\"]')"
                      ".getAttribute('aria-valuenow');", NUMBER[name])
        return int(v) if v is not None else None

    def value_shown(self, name):
        return self.b.js("return document.querySelector('[data-control=\"' + arguments[0] + '\"]').value;",
                         NUMBER[name])

    def rect(self, number):
        """The control's rectangle in the viewport."""
        r = self.b.js("const r = document.querySelector('[data-control=\"' + arguments[0] + '\"]')"
                      ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height];", number)
        return tuple(round(v) for v in r)

    def client(self):
        r = self.b.js("const r = document.querySelector('.client').getBoundingClientRect();"
                      "return [r.left, r.top, r.width, r.height];")
        return tuple(round(v) for v in r)

    def centre(self, name):
        x, y, w, h = self.rect(NUMBER[name])
        return x + w // 2, y + h // 2

    def click_control(self, name):
        self.b.click(*self.centre(name))

    def swatch(self, x=58, y=70):
        sx, sy, _, _ = self.rect(NUMBER["Swatch"])
        return self.b.pixels(sx + 2 + x, sy + 2 + y)[0][0]

    def focused(self):
        number = self.b.js("const e = document.activeElement; return e && e.dataset.control ?"
                           " Number(e.dataset.control) : 0;")
        return next((n for n, v in NUMBER.items() if v == number), None)

    def thumb(self, name):
        r = self.b.js("const r = document.querySelector('[data-control=\"' + arguments[0] + '\"] .thumb')"
                      ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];",
                      NUMBER[name])
        return int(r[0]), int(r[1])

    def arrow(self, name, right):
        x, y, w, h = self.rect(NUMBER[name])
        return (x + w - 8 if right else x + 8), y + h // 2

    def box(self):
        return [n for n in self.b.ax_query(role="dialog")]

    def select_field(self, name):
        """Clicks into a code field and selects its text, as a user does before typing."""
        self.click_control(name)
        self.b.chord(driver.Keys.CONTROL, "a")

    def sampling_reads(self, at):
        """Moves the pointer and reads RgbField once it has followed."""
        self.b.move(*at)
        return poll(lambda: self.text("RgbField"), lambda t: t is not None and t.startswith("RGB("), 2)


# ---- the checks ---------------------------------------------------------------


def check_startup(p, shots):
    cx, cy, cw, ch = p.client()
    report("window: client area 400x260", (cw, ch) == (400, 260), "was %dx%d" % (cw, ch))
    panel = p.b.js("const r = document.querySelector('.window').getBoundingClientRect();"
                   "return [r.left, r.top, r.width, r.height];")
    px, py, pw, ph = (round(v) for v in panel)
    want = ((VIEWPORT[0] - pw) // 2, (VIEWPORT[1] - ph) // 2)
    report("window: centred in the page by its outer size", (px, py) == want, "at %s, wanted %s" % ((px, py), want))
    report("window: wholly visible without scrolling",
           px >= 0 and py >= 0 and px + pw <= VIEWPORT[0] and py + ph <= VIEWPORT[1]
           and p.b.js("const e = document.scrollingElement; return e.scrollWidth <= e.clientWidth &&"
                      " e.scrollHeight <= e.clientHeight;"), "panel %s" % ((px, py, pw, ph),))
    wrong = []
    for number, x, y, w, h in LAYOUT:
        r = p.rect(number)
        if r != (cx + x, cy + y, w, h):
            wrong.append((number, (r[0] - cx, r[1] - cy, r[2], r[3]), (x, y, w, h)))
    report("layout: the %d controls at their places and sizes" % len(LAYOUT), not wrong,
           "number, was, wanted: %s" % wrong)

    expect("start-up: texts of the code fields and readouts", lambda: p.texts(CHANNEL_FIELDS), STARTUP)
    expect("start-up: sliders at 127", lambda: [p.slider(s) for s in SLIDER], [127, 127, 127])
    expect("start-up: the list, named, with nothing chosen", lambda: p.b.ax_query(role="combobox"),
           [("combobox", "Named colours", "")])
    sx, sy, _, _ = p.rect(NUMBER["Swatch"])
    surface = p.b.pixels(sx + 2, sy + 2, 116, 141)
    odd = {px for row in surface for px in row if px != (127, 127, 127)}
    report("start-up: every pixel of the swatch's surface is exactly 127, 127, 127", not odd, "also %s" % odd)
    border = p.b.pixels(sx, sy, 1, 1)[0][0]
    report("start-up: the swatch has its border outside the surface", border != (127, 127, 127), str(border))
    if shots:
        p.b.save_screenshot(os.path.join(shots, "screenshot-web.png"))


def check_accessibility(p):
    boxes = [n for n in p.b.ax_query(role="textbox")]
    want = [("textbox", FIELD[f], p.text(f)) for f in
            ("RedReadout", "GreenReadout", "BlueReadout", "Hex565Field", "Hex888Field", "RgbField")]
    report("accessibility: the six text boxes by name, in creation order", boxes == want,
           "saw %s" % boxes)
    bars = p.b.ax_query(role="scrollbar")
    report("accessibility: three scroll bars named Red, Green, Blue",
           [(n[0], n[1]) for n in bars] == [("scrollbar", "Red"), ("scrollbar", "Green"), ("scrollbar", "Blue")],
           "saw %s" % bars)
    sizes = p.b.js("return Array.from(document.querySelectorAll('[role=scrollbar]'), e => {"
                   "const r = e.getBoundingClientRect(); return [r.width, r.height, e.children.length,"
                   " e.getAttribute('aria-valuemin'), e.getAttribute('aria-valuemax')]; });")
    report("accessibility: each scroll bar one element of 250 by 20, range 0 to 257",
           sizes == [[250, 20, 3, "0", "257"]] * 3, "saw %s" % sizes)
    closes = p.b.ax_query(role="button", name="Close")
    in_tab_order = p.b.js("return document.querySelector('.caption .close').tabIndex;")
    report("accessibility: a Close button in the caption bar, outside the Tab order",
           len(closes) == 1 and in_tab_order == -1, "saw %s, tabIndex %s" % (closes, in_tab_order))


def check_tab_order(p):
    report("focus: no control has it at start", p.focused() is None, str(p.focused()))
    seen = []
    for _ in range(len(TAB_ORDER) + 1):
        p.b.key("Tab")
        seen.append(poll(p.focused, lambda f, n=len(seen): f == (TAB_ORDER * 2)[n], 2))
    report("focus: Tab runs in creation order and wraps", seen == TAB_ORDER + TAB_ORDER[:1], "order %s" % seen)
    p.b.key("Tab", modifiers=SHIFT)
    expect("focus: Shift+Tab from the first wraps to the list", p.focused, "NamedColourList", 2)
    p.b.key("Tab", modifiers=SHIFT)
    expect("focus: ...and goes on backwards", p.focused, "RgbField", 2)
    p.b.key("Down")
    p.b.key("Up")
    report("focus: arrow keys in a field move no focus", poll(p.focused, "RgbField", 0.5) == "RgbField")


def check_typing(p):
    for name, typed, want, colour in TYPING:
        p.select_field(name)
        p.b.type(typed)
        expect("typing %r into %s: every other field follows" % (typed, name), lambda: p.texts(CHANNEL_FIELDS), want)
        expect("typing %r into %s: swatch" % (typed, name), p.swatch, colour)
    expect("typing: sliders held at their ends for 300 and -5", lambda: [p.slider(s) for s in SLIDER],
           TYPED_SLIDERS)
    before = p.text("RgbField")
    p.click_control("RedReadout")
    p.b.type("9")
    report("typing into a readout changes nothing",
           poll(lambda: p.text("RedReadout"), "300 / 37", 0.5) == "300 / 37" and p.text("RgbField") == before)
    p.select_field("RgbField")
    long_text = "RGB( 1, 2, 3)" + "x" * 40000
    p.b.cdp("Input.insertText", {"text": long_text})
    value = poll(lambda: p.b.js("return document.querySelector('[data-control=\"26\"]').value;"),
                 lambda v: isinstance(v, str) and len(v) > 13, 3)
    report("typing: a longer paste keeps its first 32,767 characters",
           value == long_text[:32767], "kept %s characters" % (len(value) if isinstance(value, str) else value))
    expect("typing: ...and the colour follows it", lambda: p.text("Hex888Field"), "&H010203")
    p.select_field("Hex888Field")
    p.b.type("&H7F7F7F")
    expect("typing: back to grey", lambda: p.text("RgbField"), "RGB( 127, 127, 127)")
    p.b.keys(driver.Keys.END)  # the caret moved: the run of typing ends, the next edit is one of its own
    p.b.type("0")
    expect("typing: the other fields follow key by key", lambda: p.text("RgbField"), "RGB( 247, 247, 240)")
    p.b.chord(driver.Keys.CONTROL, "z")
    expect("typing: Ctrl+Z takes the edit back, and the colour follows",
           lambda: (p.text("Hex888Field"), p.text("RgbField")), ("&H7F7F7F", "RGB( 127, 127, 127)"))

    p.click_control("RgbField")
    p.b.key("Tab", modifiers=SHIFT)
    p.b.key("Tab", modifiers=SHIFT)
    p.b.key("Tab", modifiers=SHIFT)
    expect("readout: focusable by Tab", p.focused, "BlueReadout", 2)
    p.b.cdp("Browser.grantPermissions", {"origin": p.url.rstrip("/"),
                                         "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    p.b.chord(driver.Keys.CONTROL, "a")
    p.b.chord(driver.Keys.CONTROL, "c")
    copied = p.b.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        " navigator.clipboard.readText().then(done, e => done(String(e)));")
    report("readout: its text selects and copies", copied == "127 / 15", repr(copied))


def check_slider(p):
    p.b.click(*p.arrow("RedSlider", right=True))
    expect("slider: right arrow steps by 1", lambda: (p.slider("RedSlider"), p.text("RedReadout")),
           (128, "128 / 16"))
    p.b.click(*p.arrow("RedSlider", right=False))
    p.b.click(*p.arrow("RedSlider", right=False))
    expect("slider: left arrow steps by 1", lambda: p.slider("RedSlider"), 126)
    tx, ty = p.thumb("RedSlider")
    p.b.click(tx + 40, ty)
    expect("slider: a click in the trough right of the thumb pages by 4", lambda: p.slider("RedSlider"), 130)
    p.b.click(tx - 40, ty)
    expect("slider: ...and left of it back by 4", lambda: p.slider("RedSlider"), 126)
    expect("slider: the code fields follow, the other channels stay",
           lambda: (p.text("Hex888Field"), p.slider("GreenSlider"), p.text("GreenReadout")),
           ("&H7E7F7F", 127, "127 / 31"))

    x, y, w, _ = p.rect(NUMBER["RedSlider"])
    p.b.drag(p.thumb("RedSlider"), (x + w + 60, y + 10))
    expect("slider: a thumb dragged past the right end stands at 257, during the drag",
           lambda: (p.slider("RedSlider"), p.text("RedReadout"), p.text("RgbField")),
           (257, "255 / 31", "RGB( 255, 127, 127)"))
    p.b.release()
    p.select_field("RgbField")
    p.b.type("RGB( 300, 127, 127)")
    expect("slider: a value above 255 keeps the thumb at its end",
           lambda: (p.slider("RedSlider"), p.text("RedReadout")), (257, "300 / 37"))
    p.b.click(*p.arrow("RedSlider", right=True))
    expect("slider: the right arrow at 257 leaves it there and still runs the handler",
           lambda: (p.slider("RedSlider"), p.text("RedReadout")), (257, "255 / 31"))
    p.b.drag(p.thumb("RedSlider"), (x - 60, y + 10))
    p.b.release()
    expect("slider: dragged past the left end, 0", lambda: (p.slider("RedSlider"), p.text("RedReadout")),
           (0, "0 / 0"))

    p.b.press(*p.arrow("GreenSlider", right=True))
    time.sleep(1.2)
    p.b.release()
    held = p.slider("GreenSlider")
    report("slider: a held arrow repeats", held is not None and held > 131, "at %s after 1.2 s" % held)
    time.sleep(0.4)
    report("slider: ...and stops on release", p.slider("GreenSlider") == held,
           "%s, then %s" % (held, p.slider("GreenSlider")))

    tx, ty = p.thumb("GreenSlider")
    gx, _, gw, _ = p.rect(NUMBER["GreenSlider"])
    target = gx + gw - 40
    p.b.press(target, ty)
    time.sleep(1.5)
    p.b.release()
    tx2, _ = p.thumb("GreenSlider")
    report("slider: a held trough pages until the thumb reaches the pointer",
           abs(tx2 - target) <= 12 and p.slider("GreenSlider") < 257,
           "thumb at %d, pointer at %d, position %s" % (tx2, target, p.slider("GreenSlider")))

    p.b.press(*p.arrow("BlueSlider", right=False))
    time.sleep(0.6)
    p.b.key("F1")
    poll(p.box, lambda b: len(b) == 1, 3)
    p.b.release()
    at_box = p.slider_shown("BlueSlider")
    time.sleep(0.6)
    report("slider: a held arrow stops when the box opens", p.slider_shown("BlueSlider") == at_box,
           "%s, then %s" % (at_box, p.slider_shown("BlueSlider")))
    p.b.key_ok()
    poll(p.box, [], 3)
    time.sleep(0.4)
    report("slider: ...and does not start again after it", p.slider("BlueSlider") == at_box,
           "%s, then %s" % (at_box, p.slider("BlueSlider")))
    p.select_field("Hex888Field")
    p.b.type("&H7F7F7F")
    poll(lambda: p.slider("RedSlider"), 127)


def check_deactivation(p):
    """Another tab in front, then back: the field keeps the focus and the keys."""
    p.select_field("Hex888Field")
    main = p.b.driver.current_window_handle
    p.b.driver.switch_to.new_window("tab")
    p.b.driver.get("about:blank")
    p.b.driver.close()
    p.b.driver.switch_to.window(main)
    p.b.chord(driver.Keys.CONTROL, "a")
    p.b.type("ff")
    expect("focus: back from another tab, the keys go to the field focused before",
           lambda: (p.focused(), p.text("RgbField")), ("Hex888Field", "RGB( 0, 0, 255)"))
    p.b.chord(driver.Keys.CONTROL, "a")
    p.b.type("&H7F7F7F")
    poll(lambda: p.text("RgbField"), "RGB( 127, 127, 127)")


def check_list(p):
    p.click_control("RgbField")
    p.b.key("Tab")
    expect("list: reached by Tab", p.focused, "NamedColourList", 2)
    p.b.key("Down")
    expect("list by keyboard: the first Down chooses the first entry", lambda: p.text("NamedColourList"),
           FIRST_ENTRY)
    p.b.key("Down")
    expect("list by keyboard: Down chooses the next entry at once", lambda: p.text("NamedColourList"),
           SECOND_ENTRY)
    expect("list by keyboard: its value goes through the RGB field, leading space and all",
           lambda: p.texts(SECOND_ENTRY_SHOWN), SECOND_ENTRY_SHOWN)
    expect("list by keyboard: swatch", p.swatch, SECOND_ENTRY_COLOUR)
    p.b.type("b")
    expect("list by type-ahead: a letter chooses the first entry it starts", lambda: p.text("NamedColourList"),
           "BabyBlue = RGB(137, 207, 240)")
    expect("list by type-ahead: applied at once", lambda: (p.text("RgbField"), p.swatch()),
           (" RGB(137, 207, 240)", (137, 207, 240)))
    time.sleep(1.1)
    p.b.type("bl")
    expect("list by type-ahead: quick letters choose by the first letters", lambda: p.text("NamedColourList"),
           "Black = RGB(0, 0, 0)")

    p.click_control("NamedColourList")
    expect("list by mouse: a click opens it in the page", lambda: p.b.js(
        "return document.querySelector('select').matches(':open');"), True, 3)
    p.b.key("F4")
    expect("list open: F4 still reaches the window and samples", lambda: p.text("RgbField"), "RGB( 255, 255, 255)")
    p.b.key("F4")
    expect("list open: ...and F4 again ends it", lambda: p.text("Hex888Field"), "&HFFFFFF")
    if not p.b.js("return document.querySelector('select').matches(':open');"):
        p.click_control("NamedColourList")
    entry = poll(lambda: p.b.js(
        "const s = document.querySelector('select'); if (!s.matches(':open')) return null;"
        " const o = s.options[s.selectedIndex + 1]; const r = o.getBoundingClientRect();"
        " return r.height > 0 ? [o.text, r.left + r.width / 2, r.top + r.height / 2] : null;"),
        lambda v: isinstance(v, list), 3)
    if isinstance(entry, list):
        p.b.click(int(entry[1]), int(entry[2]))
    expect("list by mouse: the clicked entry is chosen", lambda: p.text("NamedColourList"),
           "BlackBean = RGB(61, 12, 2)")
    expect("list by mouse: RGB field and swatch follow", lambda: (p.text("RgbField"), p.swatch()),
           (" RGB(61, 12, 2)", (61, 12, 2)))


def check_list_keys(p):
    """The keys of the table shared with the GTK suite choose the same entries."""
    p.click_control("RgbField")
    p.b.key("Tab")
    expect("list keys: the list reached by Tab", p.focused, "NamedColourList", 2)
    for named, letters, want in LIST_KEYS:
        time.sleep(1.1)  # what was typed before is forgotten by now
        for name in named:
            p.b.key(name)
        if letters:
            p.b.type(letters)
        expect("closed list: %s chooses %r" % ("+".join(named + ([repr(letters)] if letters else [])), want),
               lambda: p.text("NamedColourList"), want)


def check_paste_of_lines(p):
    p.b.cdp("Browser.grantPermissions", {"origin": p.url.rstrip("/"),
                                         "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    written = p.b.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        " navigator.clipboard.writeText(arguments[0]).then(() => done(true), e => done(String(e)));", PASTED_LINES)
    p.select_field("RgbField")
    p.b.chord(driver.Keys.CONTROL, "v")
    expect("a paste of two lines keeps the first (%s)" % written, lambda: p.texts(list(PASTED_SHOWN)), PASTED_SHOWN)


def check_info_box(p, shots):
    p.select_field("Hex888Field")
    p.b.type("&H7F7F7F")
    poll(lambda: p.text("RgbField"), "RGB( 127, 127, 127)")
    p.b.key("F1")
    expect("box: F1 opens a dialog named Info in the page", lambda: [(n[0], n[1]) for n in p.box()],
           [("dialog", "Info")])
    text = p.b.js("const t = document.querySelector('dialog .text'); return t ? t.innerText : null;")
    report("box: the information text, its \\r shown as line breaks", text == INFO_TEXT, repr(text))
    report("box: one button, OK", [n[1] for n in p.b.ax_query(role="button") if n[1] != "Close"] == ["OK"],
           str(p.b.ax_query(role="button")))
    report("box: no browser alert", p.b.js("return typeof window.alert === 'function';")
           and not _alert_open(p.b))
    if shots:
        p.b.save_screenshot(os.path.join(shots, "screenshot-web-info.png"))
    p.b.type("12")
    p.b.key("F4")
    p.b.key("F1")
    time.sleep(0.3)
    hidden = p.text("Hex888Field")
    shown = p.value_shown("Hex888Field")
    report("box: the window takes no input meanwhile, and no second box opens",
           shown == "&H7F7F7F" and len(p.box()) == 1, "%s, %s" % (shown, p.box()))
    report("box: the window behind it is out of the accessibility tree meanwhile", hidden is None, repr(hidden))
    ok = p.b.js("const b = document.querySelector('dialog .ok'); if (!b) return null;"
                " const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];")
    p.b.click(int(ok[0]), int(ok[1]))
    expect("box: OK closes it", p.box, [])
    expect("box: the field typed in before has the focus again", p.focused, "Hex888Field", 2)
    p.b.chord(driver.Keys.CONTROL, "a")
    p.b.type("ff")
    expect("box: ...and the next keys go there", lambda: p.text("RgbField"), "RGB( 0, 0, 255)")
    report("box: sampling stayed off", poll(lambda: p.text("RgbField"), "RGB( 0, 0, 255)", 0.5)
           == "RGB( 0, 0, 255)")
    p.b.key("F1")
    poll(p.box, lambda b: len(b) == 1, 3)
    p.b.key("F1")
    p.b.keys(driver.Keys.ENTER)
    expect("box: Enter closes it too", p.box, [])


def _alert_open(b):
    try:
        b.driver.switch_to.alert.text
        return True
    except Exception:
        return False


def write_test_image(path):
    w, h = IMAGE_SIZE
    with open(path, "wb") as f:
        f.write(png_encode([[(x, y, 200) for x in range(w)] for y in range(h)]))


def check_sampling(p, image):
    p.b.move(*BARE_PAGE)
    p.b.drop_file(image, *IMAGE_AT)
    placed = poll(lambda: p.b.js("const c = document.querySelector('canvas.dropped'); if (!c) return null;"
                                 " const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];"),
                  lambda r: isinstance(r, list), 5)
    report("dropped image: shown where it was dropped, one image pixel per CSS pixel",
           placed == [IMAGE_AT[0], IMAGE_AT[1], IMAGE_SIZE[0], IMAGE_SIZE[1]], "at %s" % placed)
    ix, iy = IMAGE_AT
    shown = p.b.pixels(ix, iy, IMAGE_SIZE[0], IMAGE_SIZE[1])
    off = [(x, y, shown[y][x]) for y in range(0, IMAGE_SIZE[1], 7) for x in range(0, IMAGE_SIZE[0], 5)
           if shown[y][x] != (x, y, 200)]
    report("dropped image: the page shows its exact pixels, uncovered", not off, "first wrong: %s" % off[:3])

    on_image = (ix + 17, iy + 33)
    p.b.move(*on_image)
    before = p.text("Hex888Field")
    p.b.key("F4")
    expect("F4: samples the exact pixel under the pointer", lambda: p.text("RgbField"), "RGB( 17, 33, 200)")
    expect("F4: the swatch follows", p.swatch, (17, 33, 200))
    expect("F4: the other fields keep their texts", lambda: p.text("Hex888Field"), before)
    p.b.move(ix + 200, iy + 101)
    expect("F4: follows the pointer over the image", lambda: p.text("RgbField"), "RGB( 200, 101, 200)")
    p.b.move(*BARE_PAGE)
    expect("F4: off the image a read fails, which gives white", lambda: (p.text("RgbField"), p.swatch()),
           ("RGB( 255, 255, 255)", (255, 255, 255)))
    panel = p.centre("Swatch")
    p.b.move(*panel)
    expect("F4: over the panel too", lambda: p.text("RgbField"), "RGB( 255, 255, 255)")
    p.b.move(*on_image)
    poll(lambda: p.text("RgbField"), "RGB( 17, 33, 200)")
    p.b.key("F4")
    expect("F4 again: off, and every control in step with the last sample",
           lambda: (p.texts(CHANNEL_FIELDS), [p.slider(s) for s in SLIDER]),
           (channels("RGB( 17, 33, 200)", "&H1121C8", "&H1119", ("17 / 2", "33 / 8", "200 / 25")), [17, 33, 200]))
    p.b.move(ix + 50, iy + 50)
    report("F4 again: no longer follows the pointer",
           poll(lambda: p.text("RgbField"), "RGB( 17, 33, 200)", 0.5) == "RGB( 17, 33, 200)")

    # At 2.0 the pointer at (60, 40), above the image, reads (120, 80) in it.
    p.b.move(ix + 20, iy - 20)
    p.b.key("F8")
    expect("F8: reads the pixel at twice the pointer's position", lambda: p.text("RgbField"), "RGB( 80, 20, 200)")
    p.b.key("F8")
    poll(lambda: p.text("Hex888Field"), "&H5014C8")
    p.b.move(*on_image)
    p.b.key("F5")
    expect("F5: with no DPI query it reads as F4 does", lambda: p.text("RgbField"), "RGB( 17, 33, 200)")
    p.b.key("F5")
    poll(lambda: p.text("Hex888Field"), "&H1121C8")

    # A held key: one press and nine repeats, ten key-downs in all.
    p.b.move(ix + 5, iy + 6)
    p.b.key("F4", up=False)
    for _ in range(9):
        p.b.key("F4", repeat=True, up=False)
    p.b.key("F4", down=False)
    expect("held F4: acts once, so sampling is on", lambda: p.text("RgbField"), "RGB( 5, 6, 200)")
    p.b.move(ix + 7, iy + 8)
    expect("held F4: ...and follows the pointer", lambda: p.text("RgbField"), "RGB( 7, 8, 200)")
    p.b.key("F4")
    poll(lambda: p.text("Hex888Field"), "&H0708C8")

    for label, mods in (("Shift", SHIFT), ("Ctrl", CTRL), ("Alt", ALT)):
        p.b.move(ix + 9, iy + 9)
        p.b.key("F6", modifiers=mods)
        report("%s+F6 is no shortcut" % label,
               poll(lambda: p.text("RgbField"), "RGB( 7, 8, 200)", 0.4) == "RGB( 7, 8, 200)",
               str(p.text("RgbField")))


def check_paste(p):
    """Ctrl+V of an image from the clipboard puts it at the pointer."""
    at = (600, 100)  # above the panel, clear of the dropped image
    copied = p.b.copy_image(p.url, png_encode([[(x, y, 7) for x in range(30)] for y in range(20)]))
    p.b.move(*at)
    p.b.chord(driver.Keys.CONTROL, "v")
    placed = poll(lambda: p.b.js(
        "return Array.from(document.querySelectorAll('canvas.dropped'), c => { const r = c.getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height]; });"), lambda r: isinstance(r, list) and len(r) == 2, 5)
    report("pasted image: shown at the pointer at its own size",
           isinstance(placed, list) and placed[-1:] == [[at[0], at[1], 30, 20]], "%s (%s)" % (placed, copied))
    p.b.move(at[0] + 12, at[1] + 3)
    p.b.key("F4")
    expect("pasted image: F4 reads its exact pixels", lambda: p.text("RgbField"), "RGB( 12, 3, 7)")
    p.b.key("F4")
    poll(lambda: p.text("Hex888Field"), "&H0C0307")


def check_no_reload(p):
    p.b.js("window.kolorvikStillHere = 42;")
    # What reaches the browser, and whether the page kept it from the browser;
    # the reload itself is kept from happening here.
    p.b.js("window.kolorvikF5 = []; window.addEventListener('keydown', (e) => { if (e.key !== 'F5') return;"
           " window.kolorvikF5.push([e.ctrlKey, e.shiftKey, e.defaultPrevented]); e.preventDefault(); });")
    p.select_field("Hex888Field")
    p.b.type("&H123456")
    p.b.move(*BARE_PAGE)
    for mods in (CTRL, SHIFT, 0, 0):
        p.b.key("F5", modifiers=mods)
    # The plain F5 switched sampling on and off over white: the program got it.
    expect("F5: a shortcut of the program", lambda: p.text("Hex888Field"), "&HFFFFFF")
    report("F5: the page does not reload", p.b.js("return window.kolorvikStillHere;") == 42)
    passed = p.b.js("return window.kolorvikF5;")
    report("F5: with Ctrl or Shift, which the program ignores, it reaches the browser (Ctrl+F5 reloads)",
           passed == [[True, False, False], [False, True, False]], repr(passed))
    p.b.key("F1")
    poll(p.box, lambda b: len(b) == 1, 3)
    p.b.key("F5")
    time.sleep(0.3)
    report("F5: nor while the box is open", p.b.js("return window.kolorvikStillHere;") == 42)
    p.b.key_ok()
    poll(p.box, [], 3)


def check_close(p):
    x, y, w, h = (round(v) for v in p.b.js(
        "const r = document.querySelector('.caption .close').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height];"))
    p.b.click(x + w // 2, y + h // 2)
    expect("close box: the program ends with exit code 0", lambda: p.b.js("return window.kolorvikExitCode;"), 0)
    report("close box: the panel is gone", p.b.js("return document.querySelector('.window') === null;"))
    said = p.b.ax_query(role="status")
    report("close box: the page says Kolorvik has ended", bool(said), str(said))
    again = p.b.ax_query(role="button", name="Start Kolorvik again")
    report("close box: ...and offers to start it again", len(again) == 1, str(again))
    b = p.b.js("const r = document.querySelector('.notice button').getBoundingClientRect();"
               " return [r.left + r.width / 2, r.top + r.height / 2];")
    p.b.click(int(b[0]), int(b[1]))
    expect("close box: started again, the program runs from the start", lambda: p.text("RgbField"),
           "RGB( 127, 127, 127)")


def main():
    build = os.path.abspath(sys.argv[1])
    shots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    site = os.path.join(build, "page")
    server, url = serve(site)
    work = tempfile.mkdtemp(prefix="kolorvik-web-e2e-")
    image = os.path.join(work, "mockup.png")
    write_test_image(image)
    browser = Browser()
    browser.key_ok = lambda: browser.keys(driver.Keys.ENTER)
    p = Page(browser, url)
    steps = [
        ("start-up", lambda: check_startup(p, shots)), ("accessibility", lambda: check_accessibility(p)),
        ("focus", lambda: check_tab_order(p)), ("typing", lambda: check_typing(p)),
        ("slider", lambda: check_slider(p)), ("deactivation", lambda: check_deactivation(p)),
        ("list", lambda: check_list(p)), ("list keys", lambda: check_list_keys(p)),
        ("paste lines", lambda: check_paste_of_lines(p)),
        ("box", lambda: check_info_box(p, shots)), ("sampling", lambda: check_sampling(p, image)),
        ("paste", lambda: check_paste(p)),
        ("F5", lambda: check_no_reload(p)),
    ] + web_tool.steps(p, site) + [("close", lambda: check_close(p))] + web_tool.closing_steps(p, site)
    only = [n for n in os.environ.get("E2E_ONLY", "").split(",") if n]
    try:
        p.start()
        for name, step in steps:
            if only and name not in only + ["start-up"]:
                continue
            try:
                step()
            except Exception:  # a step that breaks down counts, the rest still run
                trace = traceback.format_exc(limit=3)
                report("%s: the step ran through" % name, False, trace)
                if "timed out" in trace:  # the browser no longer answers: nothing more to learn
                    report("the browser answered to the end", False, "gave up after the %s step" % name)
                    break
    finally:
        browser.quit()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(web_tool.WORK, ignore_errors=True)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
