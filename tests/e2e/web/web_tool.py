"""Checks of the page as a web tool: what is served and under which policy,
the console, the end and a new start, the images, the panel on the page, and
working offline. Steps for e2e.py: steps() before the close box, closing_steps()
after it."""
import hashlib
import json
import os
import pathlib
import re
import shlex
import shutil
import struct
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import driver
from controls import NUMBER
from driver import ALT, SHIFT, VIEWPORT, expect, png_solid, poll, report, serve
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.keys import Keys

WORK = tempfile.mkdtemp(prefix="kolorvik-web-tool-")
ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

# What the page's own folder holds: all that is served (the style and the
# program's script are written into index.html). Every file but the first two
# carries a hash of its content in its name (kolorvik.<hash>.wasm).
PAGE_FILES = {"index.html", "service-worker.js", "kolorvik.wasm", "kolorvik.svg",
              "kolorvik-192.png", "kolorvik-512.png", "kolorvik.webmanifest"}
HASHED = re.compile(r"^([^.]+)\.([0-9a-f]{16})\.(.+)$")


def unhashed(name):
    found = HASHED.match(name)
    return "%s.%s" % (found.group(1), found.group(3)) if found else name


def page_files(site):
    """The files of the page's folder, but the worker, which the browser keeps itself."""
    return sorted(f for f in os.listdir(site) if f != "service-worker.js")


def console(p):
    """What the page has written to the console since the last look, kept in p.log too."""
    seen = p.b.console()
    p.log = getattr(p, "log", []) + seen
    return seen


def status_of(url):
    try:
        with urllib.request.urlopen(url, timeout=5) as r:
            return r.status
    except urllib.error.HTTPError as e:
        return e.code


def headers_of(url, asked=None):
    """(status, headers) of a GET of url with the request headers asked."""
    try:
        with urllib.request.urlopen(urllib.request.Request(url, headers=asked or {}), timeout=5) as r:
            return r.status, r.headers
    except urllib.error.HTTPError as e:
        return e.code, e.headers


def check_serving(p, site):
    files = os.listdir(site)
    named = {unhashed(f) for f in files}
    report("serving: the page's folder holds the page's files and nothing else",
           named == PAGE_FILES and len(files) == len(PAGE_FILES),
           "also %s, missing %s" % (sorted(named - PAGE_FILES), sorted(PAGE_FILES - named)))
    wrong = []
    for f in files:
        found = HASHED.match(f)
        if f in ("index.html", "service-worker.js"):
            continue
        with open(os.path.join(site, f), "rb") as data:
            if not found or hashlib.sha256(data.read()).hexdigest()[:16] != found.group(2):
                wrong.append(f)
    report("serving: every file but index.html and the worker is named by the hash of its content", not wrong,
           str(wrong))
    served = {f: headers_of(p.url + f) for f in ("", "index.html", "service-worker.js", *files)}
    caching = {f: h.get("Cache-Control") for f, (_s, h) in served.items()}
    report("serving: index.html and the worker are asked again at every visit (no-cache)",
           all(caching[f] == "no-cache" for f in ("", "index.html", "service-worker.js")), str(caching))
    long_kept = [f for f in files if HASHED.match(f) and caching[f] == "public, max-age=31536000, immutable"]
    report("serving: every hashed file is kept for long",
           long_kept == [f for f in files if HASHED.match(f)], str(caching))
    policy = served["index.html"][1].get("Content-Security-Policy") or ""
    with open(os.path.join(site, "index.html")) as f:
        meta = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', f.read())
    report("serving: the page's policy is a response header too, forbidding framing by other sites",
           meta is not None and policy == meta.group(1) + "; frame-ancestors 'none'", repr(policy))
    tag = served["index.html"][1].get("ETag")
    again = headers_of(p.url + "index.html", {"If-None-Match": tag})[0]
    other = headers_of(p.url + "index.html", {"If-None-Match": '"elsewhere"',
                                              "If-Modified-Since": "Fri, 01 Jan 2100 00:00:00 GMT"})[0]
    report("serving: index.html is current by its content, not its file's time (304 for its own tag only)",
           (again, other) == (304, 200), "own tag %s, another tag and a later time %s" % (again, other))
    build_files = [f for f in ("CMakeCache.txt", "compile_commands.json", "CMakeFiles/") if status_of(p.url + f) != 404]
    report("serving: no file of the build is served", not build_files, "served: %s" % build_files)
    policy = p.b.js("const m = document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]');"
                    " return m ? m.content : null;")
    report("content security policy: the page sets one that allows nothing by default",
           policy is not None and "default-src 'none'" in policy, repr(policy))
    refused = p.b.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        " document.addEventListener('securitypolicyviolation', (e) => done(e.effectiveDirective), { once: true });"
        " const img = document.createElement('img'); img.src = 'http://127.0.0.2:9/x.png';"
        " document.body.appendChild(img); setTimeout(() => { img.remove(); done(null); }, 2000);")
    report("content security policy: enforced, an image from elsewhere is refused", refused == "img-src", repr(refused))
    console(p)  # the refusal just provoked is no fault of the page
    p.log = []


def check_clean_end(p):
    """Run after the close box and the new start."""
    console(p)
    errors = [m for level, m in p.log if level == "SEVERE"]
    report("console: no error logged, through the close box and the new start", not errors, str(errors[:3]))
    icon = p.b.js("const l = document.querySelector('link[rel=icon]'); return l ? l.href : null;")
    got = status_of(icon) if icon and icon.startswith("http") else None
    report("favicon: the program's icon, served with the page", got == 200 and icon.endswith(".svg"),
           "%s (%s)" % (icon, got))


def check_policy_kept(p):
    """Run after every other step: the page did all it does under its policy."""
    console(p)
    said = [m for _level, m in p.log if "Content Security Policy" in m]
    report("content security policy: the whole run without a violation", not said, str(said[:3]))


def check_opened_as_file(p, site):
    """index.html opened from the file system, where no module can be fetched."""
    p.b.open("file://" + os.path.join(site, "index.html"))
    said = poll(lambda: p.b.js("const n = document.querySelector('.notice'); return n ? n.innerText : null;"),
                lambda t: isinstance(t, str), 5)
    report("opened as a file: the page says to serve the folder over HTTP, with the command",
           isinstance(said, str) and "http://" in said and "python3 -m http.server --directory " + site + " " in said,
           repr(said))
    spaced = os.path.join(WORK, "Kolorvik's page", "page")
    shutil.copytree(site, spaced)
    p.b.open(pathlib.Path(spaced, "index.html").as_uri())
    said_there = poll(lambda: p.b.js("const n = document.querySelector('.notice'); return n ? n.innerText : null;"),
                      lambda t: isinstance(t, str), 5)
    given = re.search(r"--directory (.*) 8000 ", said_there or "")
    report("opened as a file: ...a folder with a space and a quote, quoted as a shell needs it",
           given is not None and shlex.split(given.group(1)) == [spaced], repr(said_there))
    buttons = p.b.js("return Array.from(document.querySelectorAll('.notice button'), b => b.textContent);")
    report("opened as a file: ...and offers no button that cannot help", buttons == [], str(buttons))
    p.start()


# Each control whose text reaches past its box, as (control, text, needed, has); for the
# list, its widest entry against the room its closed box leaves beside the arrow.
CUT_TEXTS = """
  const cut = [];
  for (const el of document.querySelectorAll('.client input, .client .label')) {
    const text = el.value !== undefined ? el.value : el.textContent;
    if (el.scrollWidth > el.clientWidth) cut.push([el.dataset.control, text, el.scrollWidth, el.clientWidth]);
  }
  const list = document.querySelector('.client select');
  const style = getComputedStyle(list);
  const measure = document.createElement('canvas').getContext('2d');
  measure.font = style.font;
  const room = list.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 16;
  let widest = ['', 0];
  for (const o of list.options) {
    const w = measure.measureText(o.text).width;
    if (w > widest[1]) widest = [o.text, w];
  }
  if (widest[1] > room) cut.push([list.dataset.control, widest[0], Math.ceil(widest[1]), room]);
  return cut;"""


def check_whole_texts(p):
    for code, name in (("&HFFFFFF", "the widest codes"), ("&H7F7F7F", "those at start-up")):
        p.select_field("Hex888Field")
        p.b.type(code)
        poll(lambda: p.text("Hex888Field"), code, 3)
        cut = p.b.js(CUT_TEXTS)
        report("whole texts: every code, readout, caption and list entry fits its control, with %s" % name,
               cut == [], "cut: %s" % cut)


def check_box_over_open_list(p):
    p.click_control("RgbField")
    p.b.key("Tab")
    poll(p.focused, "NamedColourList", 2)
    p.b.key("Down", modifiers=ALT)
    opened = poll(lambda: p.b.js("return document.querySelector('select').matches(':open');"), True, 3)
    p.b.key("F1")
    poll(p.box, lambda b: len(b) == 1, 3)
    p.b.keys(Keys.ESCAPE)
    poll(p.box, [], 3)
    expect("focus: back on the list after the box shown over it open (Alt+Down, F1, Esc)", p.focused,
           "NamedColourList", 2)
    report("focus: ...the list was open when the box came", opened is True, repr(opened))


def check_tab_over_open_list(p):
    """Tab and Shift+Tab over the open list go on from the list, whose picker
    holds the focus then."""
    for key, modifiers, want in [("Tab", 0, "RedReadout"), ("Tab", SHIFT, "RgbField")]:
        p.click_control("RgbField")
        p.b.key("Tab")
        poll(p.focused, "NamedColourList", 2)
        p.b.key("Down", modifiers=ALT)
        poll(lambda: p.b.js("return document.querySelector('select').matches(':open');"), True, 3)
        p.b.key(key, modifiers=modifiers)
        expect("focus: %s over the open list goes to %s" % ("Shift+Tab" if modifiers else "Tab", want),
               p.focused, want, 2)
        p.b.keys(Keys.ESCAPE)


def hint(p):
    return p.b.js("const h = document.querySelector('.hint'); return h ? h.textContent : null;")


def images_shown(p):
    return p.b.js("return document.querySelectorAll('canvas.dropped').length;")


def drop(p, name, data, at):
    path = os.path.join(WORK, name)
    with open(path, "wb") as f:
        f.write(data)
    p.b.drop_file(path, *at)


def message(p):
    """The text of the message about the files last given, None when none shows."""
    return p.b.js("const m = document.querySelector('.message');"
                  " return m && m.matches(':popover-open') ? m.innerText : null;")


def u16(v, order=">"):
    return struct.pack(order + "H", v)


def u32(v, order=">"):
    return struct.pack(order + "I", v)


# Headers of 9000 by 7000 images with nothing after them: past the limit by
# their size, and no decoder could make an image of them.
HEADERS_ONLY = [
    ("head.png", b"\x89PNG\r\n\x1a\n" + u32(13) + b"IHDR" + u32(9000) + u32(7000) + b"\x08\x02\x00\x00\x00"),
    ("head.gif", b"GIF89a" + u16(9000, "<") + u16(7000, "<") + b"\x00\x00\x00"),
    ("head.bmp", b"BM" + u32(0, "<") * 3 + u32(40, "<") + u32(9000, "<") + u32(7000, "<") + u16(1, "<") + u16(24, "<")),
    ("head.webp", b"RIFF" + u32(30, "<") + b"WEBPVP8X" + u32(10, "<") + b"\x00" * 4
     + (9000 - 1).to_bytes(3, "little") + (7000 - 1).to_bytes(3, "little")),
    ("head.jpg", b"\xff\xd8\xff\xe0" + u16(16) + b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
     + b"\xff\xc0" + u16(17) + b"\x08" + u16(7000) + u16(9000) + b"\x03" + b"\x01\x22\x00\x02\x11\x01\x03\x11\x01"),
]


def check_image_limit(p):
    before = images_shown(p)
    drop(p, "huge.png", png_solid(8000, 6000, (9, 9, 9)), (700, 40))
    said = poll(lambda: message(p), lambda t: t is not None and "huge.png" in t, 10) or ""
    report("images: one past the limit is refused, the message says so with the limit",
           "huge.png" in said and "40 million pixels" in said and images_shown(p) == before,
           "%r, %s images" % (said, images_shown(p)))
    report("images: ...as an alert that screen readers announce",
           p.b.js("return document.querySelector('.message').getAttribute('role');") == "alert")
    for name, data in HEADERS_ONLY:
        drop(p, name, data, (700, 40))
        said = poll(lambda: message(p), lambda t, n=name: t is not None and n in t, 5) or ""
        report("images: %s measured from its header alone, refused before any decoding" % name,
               "9000 × 7000 pixels would pass" in said and images_shown(p) == before, repr(said))
    p.select_field("Hex888Field")
    p.b.type("&H102030")
    expect("images: ...and the program goes on", lambda: p.text("RgbField"), "RGB( 16, 32, 48)")


UNSHOWABLE = [("notes.txt", b"RGB( 1, 2, 3)\n", "not an image"),
              ("drawing.svg", b'<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>', "SVG"),
              ("cut.png", None, "could not be decoded")]


def unshowable(data):
    if data is not None:
        return data
    whole = driver.png_encode([[(1, 2, 3)] * 8] * 8)
    return whole[:len(whole) // 2]


def check_unshowable_files(p):
    for name, data, why in UNSHOWABLE:
        before = images_shown(p)
        drop(p, name, unshowable(data), (700, 40))
        said = poll(lambda: message(p), lambda t, n=name: t is not None and n in t, 5) or ""
        report("images: %s is not shown, and the message names it and why" % name,
               name in said and why in said and images_shown(p) == before, "%r, %s images" % (said, images_shown(p)))


def drop_many(p, files, at):
    """Drops several files at once, as (name, bytes), in that order."""
    paths = []
    for name, data in files:
        paths.append(os.path.join(WORK, name))
        with open(paths[-1], "wb") as f:
            f.write(data)
    data = {"items": [], "files": paths, "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        p.b.cdp("Input.dispatchDragEvent", {"type": kind, "x": at[0], "y": at[1], "data": data})


MESSAGE_SEEN = """
  const m = document.querySelector('.message');
  if (!m || !m.matches(':popover-open')) return null;
  const r = m.getBoundingClientRect();
  const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  const style = getComputedStyle(m);
  return { rect: [r.left, r.top, r.width, r.height], onTop: m.contains(top), size: style.fontSize,
           colour: style.color, background: style.backgroundColor };"""


def check_messages(p):
    """A message about a file shows above an image at the drop point, readable, and names each refused file."""
    p.b.move(1000, 700)
    drop(p, "cover.png", png_solid(600, 400, (90, 90, 90)), (100, 100))
    poll(lambda: image_rects(p), lambda r: [100, 100, 600, 400] in r, 5)
    drop(p, "cut.png", unshowable(None), (300, 300))
    poll(lambda: message(p), lambda t: t is not None and "cut.png" in t, 5)
    seen = p.b.js(MESSAGE_SEEN) or {}
    x, y = (seen.get("rect") or [0, 0])[:2]
    report("messages: the refusal shows above the image at the drop point, beside that point",
           seen.get("onTop") is True and 300 <= x <= 340 and 300 <= y <= 340, str(seen))
    text = (seen.get("size"), seen.get("colour"), seen.get("background"))
    report("messages: ...in the page's own text size, black on white",
           text == ("12px", "rgb(0, 0, 0)", "rgb(255, 255, 255)"), str(seen))
    hint_text = hint(p)
    report("messages: ...and the hint keeps the usual help", "Drop or paste" in (hint_text or ""), repr(hint_text))
    time.sleep(3)
    report("messages: ...still there after 3 seconds, time to read it", message(p) is not None)
    # Several at once: each refused one named with why; taken in the order given.
    big = png_solid(4000, 4000, (5, 5, 5))  # 16 million pixels: two fit beside the cover, not three
    drop_many(p, [("first.png", big), ("notes.txt", b"text\n"), ("second.png", big), ("third.png", big),
                  ("cut.png", unshowable(None))], (500, 200))
    said = poll(lambda: message(p), lambda t: t is not None and "third.png" in t and "cut.png" in t, 20) or ""
    names = p.b.js("return Array.from(document.querySelectorAll('canvas.dropped'), c => c.getAttribute('aria-label'));")
    report("messages: five files dropped at once, each refused one named with why",
           "3 of 5" in said and "notes.txt: not an image" in said and "third.png: 4000 × 4000" in said
           and "cut.png: could not be decoded" in said and "first.png" not in said, repr(said))
    report("images: ...taken in the order given, the first that fit kept",
           names == ["cover.png", "first.png", "second.png"], str(names))
    p.b.move(1100, 750)
    p.b.key("Delete", modifiers=SHIFT)
    poll(lambda: images_shown(p), 0, 3)


def check_image_edges(p):
    """Images stay where the page can show them; a removed one's pixels are free again at once."""
    p.b.move(1000, 700)
    drop(p, "edge.png", png_solid(300, 200, (7, 8, 9)), (850, 550))  # beside the panel
    poll(lambda: image_rects(p), lambda r: [850, 550, 300, 200] in r, 5)
    p.b.drag((950, 650), (20, 20), steps=20)  # held 100 pixels in: the image would go to -80, -80
    p.b.release()
    rect = image_rects(p)[-1]
    report("images: dragged past the top and left edges, one stops at them", rect[:2] == [0, 0], str(rect))
    p.b.move(5, 5)
    p.b.key("Delete")
    expect("images: ...and stays reachable: Delete over it removes it", lambda: images_shown(p), 0, 3)
    huge = png_solid(6000, 5000, (1, 2, 3))  # 30 million pixels: two do not fit
    for n in (1, 2):
        drop(p, "thirty-%d.png" % n, huge, (200, 200))
        shown = poll(lambda: images_shown(p), 1, 10)
        report("images: a 30-million-pixel image taken right after the last one was removed (%d)" % n, shown == 1,
               "%s shown, %r" % (shown, message(p)))
        p.b.move(300, 300)
        p.b.key("Delete")
        poll(lambda: images_shown(p), 0, 3)


def active(p):
    return p.b.js("const a = document.activeElement; return a ? [a.tagName, a.className,"
                  " a.getAttribute('aria-label') || a.textContent] : null;")


def check_open_image(p):
    """The "Open image" button opens the file picker; its files follow the rules of a drop and can be moved and
    removed from the keyboard."""
    buttons = p.b.ax_query(role="button", name="Open image")
    report("open image: a button of that name beside the hint", len(buttons) == 1, str(buttons))
    p.b.js("window.kolorvikPicked = 0; document.addEventListener('click', (e) => {"
           " if (e.target.type === 'file') { window.kolorvikPicked += 1; e.preventDefault(); } }, true);")
    r = p.b.js("const r = document.querySelector('.hint .open').getBoundingClientRect();"
               " return [r.left + r.width / 2, r.top + r.height / 2];")
    p.b.click(int(r[0]), int(r[1]))
    expect("open image: ...which opens the file picker", lambda: p.b.js("return window.kolorvikPicked;"), 1, 3)
    good = os.path.join(WORK, "picked.png")
    with open(good, "wb") as f:
        f.write(png_solid(120, 80, (11, 22, 33)))
    bad = os.path.join(WORK, "picked.txt")
    with open(bad, "wb") as f:
        f.write(b"no image\n")
    root = p.b.cdp("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
    node = p.b.cdp("DOM.querySelector", {"nodeId": root, "selector": "input[type=file]"})["nodeId"]
    p.b.cdp("DOM.setFileInputFiles", {"nodeId": node, "files": [good, bad]})
    rects = poll(lambda: image_rects(p), lambda v: len(v) == 1, 5)
    said = poll(lambda: message(p), lambda t: t is not None and "picked.txt" in t, 5) or ""
    report("open image: the picked image shown, the other refused and named", len(rects) == 1 and
           "picked.txt: not an image" in said, "%s, %r" % (rects, said))
    focus = poll(lambda: active(p), lambda a: a is not None and a[0] == "CANVAS", 3)
    report("open image: ...and it has the focus", focus is not None and focus[0] == "CANVAS", str(focus))
    start = image_rects(p)[0]
    for key, mods in (("ArrowRight", 0), ("ArrowRight", 0), ("ArrowDown", SHIFT)):
        p.b.cdp("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": key, "code": key, "modifiers": mods,
                                           "windowsVirtualKeyCode": {"ArrowRight": 39, "ArrowDown": 40}[key]})
        p.b.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": key, "modifiers": mods})
    moved = poll(lambda: image_rects(p)[0], [start[0] + 2, start[1] + 10, 120, 80], 3)
    report("images: a focused one moves with the arrow keys (by 1, by 10 with Shift)",
           moved == [start[0] + 2, start[1] + 10, 120, 80], "from %s to %s" % (start, moved))
    p.b.move(*BARE)
    p.b.key("Delete")
    expect("images: ...and Delete removes it, the pointer elsewhere", lambda: images_shown(p), 0, 3)
    report("images: ...the focus then on the Open image button", (active(p) or [""])[-1] == "Open image",
           str(active(p)))


BARE = (1000, 100)


def image_rects(p):
    return p.b.js("return Array.from(document.querySelectorAll('canvas.dropped'), c => {"
                  " const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });")


def scrolled(p):
    return p.b.js("return [window.scrollX, window.scrollY];")


def check_moving_images(p):
    p.b.move(1000, 700)
    drop(p, "big.png", png_solid(600, 600, (50, 60, 70)), (900, 500))
    poll(lambda: len(image_rects(p)), lambda n: n >= 1 and [900, 500, 600, 600] in image_rects(p), 5)
    p.b.wheel(1000, 700, 0, 300)
    p.b.wheel(1000, 700, 300, 0)
    at = poll(lambda: scrolled(p), lambda s: s[0] > 0 and s[1] > 0, 3)
    report("images: the page scrolls when they reach beyond it", at[0] > 0 and at[1] > 0, "scrolled to %s" % at)
    p.b.js("window.scrollTo(0, 0);")
    poll(lambda: scrolled(p), [0, 0], 2)
    start = image_rects(p)[-1]
    p.b.drag((1000, 600), (1060, 630))
    p.b.release()
    moved = poll(lambda: image_rects(p)[-1], [start[0] + 60, start[1] + 30, 600, 600], 3)
    report("images: dragged, one follows the pointer", moved == [start[0] + 60, start[1] + 30, 600, 600],
           "from %s to %s" % (start, moved))
    count = len(image_rects(p))
    p.b.move(1100, 700)
    p.b.key("Delete")
    expect("images: Delete over one removes it", lambda: len(image_rects(p)), count - 1, 3)
    report("images: ...and leaves the focused field alone", p.text("Hex888Field") == "&H102030",
           str(p.text("Hex888Field")))
    drop(p, "again.png", png_solid(100, 100, (1, 1, 1)), (700, 40))
    poll(lambda: len(image_rects(p)), lambda n: n >= 2, 5)
    p.b.move(720, 60)
    p.b.key("Delete", modifiers=SHIFT)
    expect("images: Shift+Delete over one removes them all", lambda: len(image_rects(p)), 0, 3)
    said = hint(p)
    report("images: the hint line says how to move and remove them",
           "Drag" in said and "Shift+Delete" in said, repr(said))


def panel_rect(p):
    return p.b.js("const r = document.querySelector('.window').getBoundingClientRect();"
                  " return [r.left, r.top, r.width, r.height];")


def check_paste_over_panel(p):
    """Pasted with the pointer on the field just clicked into, the usual way."""
    before = len(image_rects(p))
    copied = p.b.copy_image(p.url, png_solid(200, 150, (3, 4, 5)))
    p.click_control("RgbField")
    p.b.chord(Keys.CONTROL, "v")
    got = poll(lambda: image_rects(p), lambda r: isinstance(r, list) and len(r) == before + 1, 5)
    px, py, pw, ph = panel_rect(p)
    x, y, w, h = got[-1] if len(got) > before else (0, 0, 0, 0)
    apart = x >= px + pw or x + w <= px or y >= py + ph or y + h <= py
    inside = x >= 0 and y >= 0 and x + w <= VIEWPORT[0] and y + h <= VIEWPORT[1]
    report("pasted over the panel: the image lands beside it, wholly in view", w > 0 and apart and inside,
           "image %s, panel %s (%s)" % (got, (px, py, pw, ph), copied))
    p.b.move(x + w // 2, y + h // 2)
    p.b.key("Delete", modifiers=SHIFT)
    poll(lambda: len(image_rects(p)), 0, 3)


def check_sampling_scrolled(p):
    """The point read is the image pixel under the pointer, wherever the page is scrolled to."""
    pattern = driver.png_encode([[(x, y % 256, 200) for x in range(240)] for y in range(300)])
    p.b.move(1000, 100)
    drop(p, "tall.png", pattern, (40, 600))
    poll(lambda: image_rects(p), lambda r: [40, 600, 240, 300] in r, 5)
    p.b.wheel(100, 700, 0, 57)
    at = poll(lambda: scrolled(p), lambda v: v[1] > 0, 3)
    p.b.move(57, 650)
    p.b.key("F4")
    want = "RGB( 17, %d, 200)" % ((50 + at[1]) % 256)
    expect("sampling: exact with the page scrolled by %d pixels" % at[1], lambda: p.text("RgbField"), want)
    p.b.key("F4")
    poll(lambda: p.text("Hex888Field"), lambda t: t != "&H102030", 2)
    p.b.move(57, 650)
    p.b.key("Delete", modifiers=SHIFT)
    p.b.js("window.scrollTo(0, 0);")


def viewport(p, w, h):
    p.b.cdp("Emulation.setDeviceMetricsOverride", {"width": w, "height": h, "deviceScaleFactor": 1, "mobile": False})


def centred(p, w, h):
    x, y, pw, ph = panel_rect(p)
    return [x, y] == [(w - pw) // 2, (h - ph) // 2]


def check_panel_moves(p):
    for w, h in ((800, 600), (640, 480), VIEWPORT):
        viewport(p, w, h)
        report("panel: centred again in a viewport of %dx%d, until moved" % (w, h),
               poll(lambda: centred(p, w, h), True, 3) is True, "at %s" % panel_rect(p))
    x, y, _w, _h = panel_rect(p)
    grab = (int(x) + 60, int(y) + 13)  # on the caption's title
    p.b.drag(grab, (grab[0] + 100, grab[1] + 50))
    p.b.release()
    moved = poll(lambda: panel_rect(p)[:2], [x + 100, y + 50], 3)
    report("panel: dragged by its caption, it follows the pointer", moved == [x + 100, y + 50],
           "from %s to %s" % ([x, y], moved))
    p.b.drag((grab[0] + 100, grab[1] + 50), (5, 5))  # the grab point is further in than that
    p.b.release()
    x2, y2, w2, h2 = panel_rect(p)
    report("panel: ...and stays within the page", x2 >= 0 and y2 >= 0 and x2 + w2 <= VIEWPORT[0], str(panel_rect(p)))
    viewport(p, 900, 700)
    report("panel: once moved, a new viewport size leaves it where it is",
           poll(lambda: panel_rect(p)[:2], [x2, y2], 1) == [x2, y2], str(panel_rect(p)))
    viewport(p, *VIEWPORT)
    report("panel: ...and the program still works after all that",
           p.text("Hex888Field") is not None, str(p.text("Hex888Field")))


def arrow_shape(p):
    """The pixels of the Red slider's left arrow that differ from its face, as a set of places."""
    x, y, _w, _h = p.rect(NUMBER["RedSlider"])
    rows = p.b.pixels(x, y, 17, 20)
    face = rows[1][1]
    return {(i, j) for j, row in enumerate(rows) for i, px in enumerate(row) if px != face}


def check_forced_colours(p):
    p.select_field("Hex888Field")
    p.b.type("&H2060A0")
    poll(lambda: p.text("RgbField"), "RGB( 32, 96, 160)", 3)
    normal = arrow_shape(p)
    p.b.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "forced-colors", "value": "active"}]})
    try:
        expect("forced colours: the swatch still shows the colour", p.swatch, (32, 96, 160), 3)
        forced = arrow_shape(p)
        report("forced colours: the slider arrows keep their shape", forced == normal and len(normal) > 10,
               "%d pixels of ink, %d forced, %d differ" % (len(normal), len(forced), len(normal ^ forced)))
        x, y, w, h = p.rect(NUMBER["RedReadout"])
        p.click_control("RedReadout")
        poll(p.focused, "RedReadout", 2)
        focused = p.b.pixels(x, y, w, h)
        p.click_control("Hex888Field")
        poll(p.focused, "Hex888Field", 2)
        unfocused = p.b.pixels(x, y, w, h)
        report("forced colours: a focused readout shows its focus", focused != unfocused)
    finally:
        p.b.cdp("Emulation.setEmulatedMedia", {"features": []})


def caret(p, name):
    return p.b.js("const e = document.querySelector('[data-control=\"' + arguments[0] + '\"]');"
                  " return [e.selectionStart, e.selectionEnd, e.value.length];", NUMBER[name])


def check_undo_run(p):
    """Ctrl+Z takes back a run of typing in one step, as on the desktop; a second one puts it back."""
    p.select_field("Hex888Field")
    p.b.type("&H102030")
    poll(lambda: p.text("RgbField"), "RGB( 16, 32, 48)", 3)
    fields = ("RgbField", "Hex888Field", "Hex565Field")
    before = p.texts(fields)
    p.select_field("RgbField")
    p.b.type("RGB( 1, 2, 3)")
    poll(lambda: p.text("Hex888Field"), "&H010203", 3)
    p.b.chord(Keys.CONTROL, "z")
    expect("Ctrl+Z: the run of typing taken back in one step, the other fields following",
           lambda: p.texts(fields), before, 3)
    p.b.chord(Keys.CONTROL, "z")
    expect("Ctrl+Z: ...and a second one puts it back", lambda: p.texts(fields)["Hex888Field"], "&H010203", 3)


def check_caret_after_rewrite(p):
    """Sampling ends while a field is typed in: the rewrite of that field leaves the caret at its end."""
    p.b.move(1000, 100)  # the bare page: white
    p.select_field("Hex888Field")
    p.b.key("F4")
    poll(lambda: p.text("RgbField"), "RGB( 255, 255, 255)", 3)
    p.b.js("const e = document.querySelector('[data-control=\"' + arguments[0] + '\"]');"
           " e.setSelectionRange(1, 1);", NUMBER["Hex888Field"])
    p.b.key("F4")
    poll(lambda: p.text("Hex888Field"), "&HFFFFFF", 3)
    at = caret(p, "Hex888Field")
    report("caret: after the rewrite that ends sampling, at the end of the field typed in", at[0] == at[1] == at[2],
           "selection %s" % at)


FRAME_MS = 1000 / 60


def cold_loads(p, runs):
    """(panel's frame, first paint, first contentful paint) of each of some first visits: no HTTP cache."""
    p.b.cdp("Network.enable")
    p.b.cdp("Network.setCacheDisabled", {"cacheDisabled": True})
    p.b.cdp("Network.setBypassServiceWorker", {"bypass": True})
    seen = []
    try:
        for _ in range(runs):
            p.b.open("about:blank")
            p.b.open(p.url)
            frame = poll(lambda: p.b.js("return window.kolorvikFirstFrame || null;"),
                         lambda v: isinstance(v, (int, float)), 10)
            paints = poll(lambda: dict(p.b.js("return performance.getEntriesByType('paint')"
                                              ".map(e => [e.name, e.startTime]);")),
                          lambda d: "first-contentful-paint" in d, 3)
            seen.append((frame, paints.get("first-paint"), paints.get("first-contentful-paint")))
    finally:
        p.b.cdp("Network.setCacheDisabled", {"cacheDisabled": False})
        p.b.cdp("Network.setBypassServiceWorker", {"bypass": False})
    return seen


def check_first_paint(p):
    """The first thing a cold load paints is the panel; the page's messages still show."""
    loads = cold_loads(p, 8)
    shown = ", ".join("%s/%s/%s" % tuple(None if v is None else round(v) for v in load) for load in loads)
    report("first paint: in 8 cold loads, the panel's frame is the first painted (not the bare page a frame ahead)",
           all(fp is not None and fcp is not None and fp >= fcp - FRAME_MS for _f, fp, fcp in loads),
           "panel's frame/first paint/first contentful paint, ms: %s" % shown)
    report("first paint: ...and the first contentful paint is the panel's frame, not one ahead of it",
           all(fcp is not None and fcp >= frame - FRAME_MS for frame, _fp, fcp in loads), shown)
    p.b.cdp("Emulation.setScriptExecutionDisabled", {"value": True})
    try:
        p.b.open(p.url)
        time.sleep(0.5)
        face, page = p.b.pixels(VIEWPORT[0] // 2, VIEWPORT[1] * 2 // 5)[0][0], p.b.pixels(20, 20)[0][0]
    finally:
        p.b.cdp("Emulation.setScriptExecutionDisabled", {"value": False})
    report("first paint: without scripts the page still shows its message, on the page's colour",
           (face, page) == ((240, 240, 240), (58, 110, 165)), "message %s, page %s" % (face, page))
    p.start()


class Served:
    """A copy of the page on a server of its own, an origin of its own, that can be stopped and started again."""

    def __init__(self, site):
        self.site = site
        self.server, self.url = serve(site)
        self.port = self.server.server_address[1]

    def stop(self):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def start(self):
        self.server, _ = serve(self.site, self.port)


def answers(url):
    try:
        status_of(url)
        return True
    except OSError:
        return False


def worker(p):
    return p.b.js("const c = navigator.serviceWorker && navigator.serviceWorker.controller;"
                  " return c ? c.scriptURL : null;")


def kept_caches(p):
    return p.b.driver.execute_async_script("const done = arguments[arguments.length - 1];"
                                           " caches.keys().then(done, (e) => done(String(e)));")


def statuses(p, files):
    """What the page gets when it asks for each file, 0 for a failed fetch."""
    return p.b.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        " Promise.all(arguments[0].map((f) => fetch(f).then((r) => r.status, () => 0))).then(done);", files)


def version_of(site):
    path = os.path.join(site, "service-worker.js")
    found = re.search(r"const Version = '([0-9a-f]+)'", open(path).read()) if os.path.exists(path) else None
    return found.group(1) if found else None


def rebuild(site, title):
    """The page's files changed as a new build changes them, its worker written anew as the build writes it."""
    path = os.path.join(site, "index.html")
    with open(path) as f:
        html = f.read()
    with open(path, "w") as f:
        f.write(html.replace("<title>Kolorvik</title>", "<title>%s</title>" % title))
    subprocess.run(["cmake", "-DPAGE_DIR=" + site, "-DWORKER=" + os.path.join(ROOT, "web", "service-worker.js"),
                    "-P", os.path.join(ROOT, "cmake", "page_worker.cmake")], check=True)


def reload_offline(p, url):
    """A new visit with the server stopped, and nothing of the page in the browser's HTTP cache."""
    p.b.cdp("Network.enable")
    p.b.cdp("Network.clearBrowserCache")
    try:
        p.b.open(url)
    except WebDriverException as e:  # the browser's own error page: nothing was kept
        return e.msg
    return poll(lambda: p.text("RgbField"), "RGB( 127, 127, 127)", 10)


def typing_works(p):
    p.select_field("Hex888Field")
    p.b.type("&H102030")
    return poll(lambda: p.texts(("RgbField", "Hex565Field")),
                {"RgbField": "RGB( 16, 32, 48)", "Hex565Field": "&H1106"}, 3)


def check_offline(p, site):
    """One visit, then the server stopped; a new build, then the next visit with the server up."""
    copy = os.path.join(WORK, "offline")
    shutil.copytree(site, copy)
    served = Served(copy)
    try:
        p.b.open(served.url)
        poll(lambda: p.text("RgbField"), "RGB( 127, 127, 127)")
        kept_by = poll(lambda: worker(p), lambda v: v is not None, 10)
        report("offline: after one visit a service worker keeps the page", kept_by == served.url + "service-worker.js",
               repr(kept_by))
        served.stop()
        report("offline: ...the server stopped", not answers(served.url))
        started = reload_offline(p, served.url)
        report("offline: reloaded with the server stopped, the page starts", started == "RGB( 127, 127, 127)",
               repr(started))
        got = typing_works(p)
        report("offline: ...and works: a code typed in, the other fields follow",
               got == {"RgbField": "RGB( 16, 32, 48)", "Hex565Field": "&H1106"}, str(got))
        files = page_files(copy)
        got = statuses(p, files)
        report("offline: every file of the page is kept", got == [200] * len(files), str(list(zip(files, got))))

        before = version_of(copy)
        rebuild(copy, "Kolorvik, rebuilt")
        after = version_of(copy)
        report("rebuilt: changed content is a new version", before is not None and after not in (None, before),
               "%s, then %s" % (before, after))
        served.start()
        p.b.open(served.url)
        expect("rebuilt: the next visit with the server up shows the rebuilt page",
               lambda: p.b.js("return document.title;"), "Kolorvik, rebuilt")
        expect("rebuilt: ...and its files replace the kept ones", lambda: kept_caches(p), ["kolorvik-%s" % after], 10)
        served.stop()
        started = reload_offline(p, served.url)
        title = p.b.js("return document.title;")
        got = typing_works(p)
        works = started == "RGB( 127, 127, 127)" and got["RgbField"] == "RGB( 16, 32, 48)"
        report("rebuilt: offline again, the rebuilt page opens and works", title == "Kolorvik, rebuilt" and works,
               "%r, %r, %s" % (title, started, got))
    finally:
        served.stop()
        p.start()


def uleb(value):
    out = bytearray()
    while True:
        byte, value = value & 0x7F, value >> 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def read_uleb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def with_import(wasm):
    """The module with one more import, a tag kolorvik.update of a new type: a
    script that does not provide it cannot instantiate the module."""
    out, at, types = bytearray(wasm[:8]), 8, 0
    while at < len(wasm):
        kind = wasm[at]
        size, body_at = read_uleb(wasm, at + 1)
        body = wasm[body_at:body_at + size]
        at = body_at + size
        if kind in (1, 2):
            count, rest = read_uleb(body, 0)
            if kind == 1:
                types = count
                body = uleb(count + 1) + body[rest:] + b"\x60\x00\x00"  # () -> ()
            else:
                body = uleb(count + 1) + body[rest:] + b"\x08kolorvik\x06update\x04\x00" + uleb(types)
        out += bytes([kind]) + uleb(len(body)) + body
    return bytes(out)


PROVIDED = "instantiateWasm: (imports, receive) => {"


def build_variant(stage, into, title, imports_more):
    """A build of the page into its own folder, from the program's files in stage:
    a title and a style of its own, and with imports_more a module and script
    that need each other (one more import, which the script provides)."""
    work = into + ".stage"
    shutil.copytree(stage, work)
    with open(os.path.join(work, "index.html")) as f:
        html = f.read()
    with open(os.path.join(work, "index.html"), "w") as f:
        f.write(html.replace("<title>Kolorvik</title>", "<title>%s</title>" % title))
    with open(os.path.join(work, "kolorvik.css"), "a") as f:
        f.write("\n:root { --build: \"%s\"; }\n" % title)
    if imports_more:
        with open(os.path.join(work, "kolorvik.wasm"), "rb") as f:
            wasm = f.read()
        with open(os.path.join(work, "kolorvik.wasm"), "wb") as f:
            f.write(with_import(wasm))
        with open(os.path.join(work, "kolorvik.js")) as f:
            script = f.read()
        assert script.count(PROVIDED) == 1, "the loader's instantiateWasm is not in kolorvik.js as written"
        with open(os.path.join(work, "kolorvik.js"), "w") as f:
            f.write(script.replace(PROVIDED, PROVIDED + " imports.kolorvik = { update: new WebAssembly.Tag("
                                   "{ parameters: [] }) };"))
    for script, args in (("page_files.cmake", ["-DSTAGE=" + work]),
                         ("page_worker.cmake", ["-DWORKER=" + os.path.join(ROOT, "web", "service-worker.js")])):
        subprocess.run(["cmake", "-DPAGE_DIR=" + into] + args + ["-P", os.path.join(ROOT, "cmake", script)],
                       check=True, stdout=subprocess.DEVNULL)
    shutil.rmtree(work)
    return into


def dated(site, days_ago):
    when = time.time() - days_ago * 86400
    for f in os.listdir(site):
        os.utime(os.path.join(site, f), (when, when))


def swap_in(served_dir, build):
    """The served folder now holds that build alone, with that build's file times."""
    for f in os.listdir(served_dir):
        os.remove(os.path.join(served_dir, f))
    for f in os.listdir(build):
        shutil.copy2(os.path.join(build, f), served_dir)


SHOWN = """
  const n = document.querySelector('.notice');
  return { title: document.title, style: getComputedStyle(document.documentElement).getPropertyValue('--build').trim(),
           notice: n ? n.innerText : null,
           loaded: performance.getEntriesByType('resource').map((r) => r.name.replace(/^.*\\//, '')) };"""


def check_written_in(p, site):
    """The page's scripts and style come inside index.html, and a script that would end its element early
    is refused by the build rather than served broken."""
    fetched = p.b.js("return performance.getEntriesByType('resource').map((r) => r.name.replace(/^.*\\//, ''));")
    report("written in: a visit fetches no script or style sheet, only the module beside index.html",
           not [f for f in fetched if f.endswith((".js", ".css"))] and any(f.endswith(".wasm") for f in fetched),
           str(fetched))
    stage = os.path.join(os.path.dirname(site), "program")
    for breaking in ("</script>", "<!--", "</SCRIPT "):
        work = os.path.join(WORK, "breaking-stage")
        shutil.copytree(stage, work)
        with open(os.path.join(work, "kolorvik.js"), "a") as f:
            f.write("\nconsole.log('%s');\n" % breaking)
        made = subprocess.run(["cmake", "-DPAGE_DIR=" + os.path.join(WORK, "breaking-page"), "-DSTAGE=" + work,
                               "-P", os.path.join(ROOT, "cmake", "page_files.cmake")],
                              capture_output=True, text=True)
        shutil.rmtree(work)
        report("written in: the build refuses a script holding %r" % breaking,
               made.returncode != 0 and "cannot be written into index.html" in made.stderr, made.stderr[-200:])


def check_update_between_visits(p, site):
    """Visits to one build, then an update that changes the module's imports and one reload: the new build runs
    whole, whether its files are newer or older than the old one's."""
    stage = os.path.join(os.path.dirname(site), "program")
    old = build_variant(stage, os.path.join(WORK, "build-old"), "Kolorvik old", False)
    new = build_variant(stage, os.path.join(WORK, "build-new"), "Kolorvik new", True)
    for order, old_age, new_age in (("newer", 10, 1), ("older", 10, 20)):
        folder = os.path.join(WORK, "served-" + order)
        os.makedirs(folder)
        dated(old, old_age)
        dated(new, new_age)
        swap_in(folder, old)
        served = Served(folder)
        try:
            p.b.open(served.url)
            poll(lambda: p.text("RgbField"), "RGB( 127, 127, 127)")
            poll(lambda: worker(p), lambda v: v is not None, 10)
            p.b.open(served.url)  # a second visit: every file in the browser's caches
            poll(lambda: p.text("RgbField"), "RGB( 127, 127, 127)")
            swap_in(folder, new)
            p.b.driver.refresh()
            started = poll(lambda: p.text("RgbField"), "RGB( 127, 127, 127)", 10)
            shown = p.b.js(SHOWN)
            files = set(os.listdir(new))
            foreign = [f for f in shown["loaded"] if HASHED.match(f) and f not in files]
            whole = (started == "RGB( 127, 127, 127)" and shown["title"] == "Kolorvik new" and not shown["notice"]
                     and shown["style"] == '"Kolorvik new"' and not foreign)
            report("update: files %s than the old build's, one reload runs the new build whole" % order, whole,
                   "%r, %s, files of another build: %s" % (started, {k: v for k, v in shown.items() if k != "loaded"},
                                                           foreign))
            expect("update: ...and its worker keeps the new build alone (files %s)" % order,
                   lambda: kept_caches(p), ["kolorvik-%s" % version_of(new)], 10)
        finally:
            served.stop()
    p.start()


def check_hard_reload(p):
    p.b.js("window.kolorvikStillHere = 42;")
    p.b.key("F5", modifiers=driver.CTRL)
    gone = poll(lambda: p.b.js("return window.kolorvikStillHere === undefined;"), True, 5)
    report("Ctrl+F5: the browser's hard reload reloads the page", gone is True, repr(gone))
    p.start()


def png_size(data):
    return struct.unpack(">II", data[16:24]) if data[:8] == b"\x89PNG\r\n\x1a\n" else None


def check_installable(p):
    errors = p.b.cdp("Page.getInstallabilityErrors").get("installabilityErrors")
    report("installable: Chromium's installability check reports no error", errors == [], str(errors))
    got = p.b.cdp("Page.getAppManifest")
    manifest = json.loads(got.get("data") or "{}")
    wanted = {"name": "Kolorvik", "start_url": "./", "scope": "./", "display": "standalone"}
    report("installable: the manifest names Kolorvik, starts the page standalone",
           {k: manifest.get(k) for k in wanted} == wanted and not got.get("errors"),
           "%s, errors %s" % ({k: manifest.get(k) for k in wanted}, got.get("errors")))
    sizes = {}
    for icon in manifest.get("icons", []):
        if icon.get("type") == "image/png":
            with urllib.request.urlopen(p.url + icon["src"], timeout=5) as r:
                sizes[icon["sizes"]] = png_size(r.read())
    report("installable: its icons are the program's, as PNGs of 192 and 512 pixels",
           sizes == {"192x192": (192, 192), "512x512": (512, 512)}, str(sizes))


def steps(p, site):
    return [("serving", lambda: check_serving(p, site)), ("whole texts", lambda: check_whole_texts(p)),
            ("box over the list", lambda: check_box_over_open_list(p)),
            ("tab over the list", lambda: check_tab_over_open_list(p)),
            ("image limit", lambda: check_image_limit(p)),
            ("unshowable files", lambda: check_unshowable_files(p)),
            ("moving images", lambda: check_moving_images(p)),
            ("messages", lambda: check_messages(p)), ("image edges", lambda: check_image_edges(p)),
            ("open image", lambda: check_open_image(p)),
            ("paste over the panel", lambda: check_paste_over_panel(p)),
            ("sampling scrolled", lambda: check_sampling_scrolled(p)),
            ("panel moves", lambda: check_panel_moves(p)),
            ("forced colours", lambda: check_forced_colours(p)),
            ("caret", lambda: check_caret_after_rewrite(p)), ("undo", lambda: check_undo_run(p)),
            ("first paint", lambda: check_first_paint(p)), ("offline", lambda: check_offline(p, site)),
            ("written in", lambda: check_written_in(p, site)),
            ("update", lambda: check_update_between_visits(p, site)), ("hard reload", lambda: check_hard_reload(p)),
            ("installable", lambda: check_installable(p))]


def closing_steps(p, site):
    return [("clean end", lambda: check_clean_end(p)), ("policy", lambda: check_policy_kept(p)),
            ("file", lambda: check_opened_as_file(p, site))]
