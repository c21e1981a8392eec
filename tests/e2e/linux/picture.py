"""Checks of what the window shows: the same picture in every locale, texts
read left to right and drawn whole, the same picture only larger at a larger
text scale, and a first frame that is the settled one."""
import os
import shutil
import subprocess
import tempfile
import time
from collections import Counter

import driver
import xdisplay
import gi
from controls import CLIENT, CONTROLS
from pngfile import png_encode
from driver import (BACKGROUND, BLOCK_C, ON_BACKGROUND, ON_C, Atspi, Program, expect, focus, keys, poll,
                    report, scaled, scaled_rect, type_text, xdo)

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

# The controls with a text of their own, read through AT-SPI.
FIELDS = ["RedReadout", "GreenReadout", "BlueReadout", "Hex565Field", "Hex888Field", "RgbField"]
RIGHT_TO_LEFT = ["ar_EG.UTF-8", "he_IL.UTF-8"]


C_LOCALE = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}


def picture(p, scale=1):
    """The client area's pixels, row by row."""
    ox, oy = p.origin()
    width, height = scaled(CLIENT[0], scale), scaled(CLIENT[1], scale)
    return [driver.X.row(ox, oy + y, width) for y in range(height)]


def settled_picture(p):
    """The picture once it has stayed the same for half a second."""
    last = picture(p, p.scale)
    for _ in range(20):
        time.sleep(0.5)
        now = picture(p, p.scale)
        if now == last:
            return now
        last = now
    return last


def where_differs(a, b, scale=1):
    """The controls (by layout rectangle) whose pixels differ, and how many."""
    odd = [(x, y) for y, (ra, rb) in enumerate(zip(a, b)) for x, (ca, cb) in enumerate(zip(ra, rb))
           if ca != cb]
    names = []
    for _, name, _k, x, y, w, h in CONTROLS:
        if any(x * scale <= ox < (x + w) * scale and y * scale <= oy < (y + h) * scale
               for ox, oy in odd):
            names.append(name)
    return len(odd), names


def private_locales():
    """A folder with the right-to-left locales compiled from Debian's
    `locales` sources (for LOCPATH), so that the machine's own set is left
    as it is; None where they cannot be made."""
    folder = tempfile.mkdtemp(prefix="kolorvik-locales-")
    for name in RIGHT_TO_LEFT:
        source = name.split(".")[0]
        made = subprocess.run(["localedef", "-i", source, "-f", "UTF-8", os.path.join(folder, name)],
                              capture_output=True, text=True)
        if not os.path.isdir(os.path.join(folder, name)):
            report("locale %s can be made (Debian: locales)" % name, False, made.stderr.strip())
            shutil.rmtree(folder, ignore_errors=True)
            return None
    return folder


def character_lefts(p, name):
    """Where each character of a field's text begins, in window coordinates."""
    c = p.controls[name]
    c.clear_cache()
    text = c.get_text_iface()
    length = text.get_character_count()
    return [text.get_character_extents(i, Atspi.CoordType.WINDOW).x for i in range(length)]


def start(binary, env, what):
    """The program started with env, or None with its failure reported under what."""
    try:
        return Program(binary, env)
    except Exception as e:
        report("%s: the window appears" % what, False, str(e))
        return None


def check_left_to_right(binary):
    """In a right-to-left locale the window looks as in any other, and its
    texts read from left to right."""
    reference = start(binary, C_LOCALE, "left to right")
    if reference is None:
        return
    try:
        want = settled_picture(reference)
    finally:
        reference.stop()
    folder = private_locales()
    if folder is None:
        return
    try:
        for lang in RIGHT_TO_LEFT:
            p = start(binary, {"LANG": lang, "LC_ALL": lang, "LOCPATH": folder}, lang)
            if p is None:
                continue
            try:
                seen = settled_picture(p)
                count, names = where_differs(seen, want)
                report("%s: the window looks as in the C locale (captions, readouts, the list's "
                       "arrow on its right)" % lang, count == 0,
                       "%d pixels differ, in %s" % (count, ", ".join(names)))
                focus(p, "Hex888Field")
                type_text("#FF3F1F")
                poll(lambda: p.text("RedReadout"), "255 / 31")
                for name in FIELDS:
                    lefts = character_lefts(p, name)
                    report("%s: %s reads left to right (%r)" % (lang, name, p.text(name)),
                           lefts == sorted(lefts) and len(set(lefts)) == len(lefts),
                           "characters begin at %s" % lefts)
            finally:
                p.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# ---- every text whole --------------------------------------------------------

# Typed into a field, and what each field then shows: the widest texts that
# the fields and readouts are made to show.
WIDEST_TEXTS = [
    ("RgbField", "RGB(255,255,255)",
     {"Hex888Field": "&HFFFFFF", "Hex565Field": "&HFFFF", "RedReadout": "255 / 31",
      "GreenReadout": "255 / 63", "BlueReadout": "255 / 31"}),
    ("Hex888Field", "&HFFFFFF", {"RgbField": "RGB( 255, 255, 255)", "Hex888Field": "&HFFFFFF"}),
]


def layout_rect(name, scale=1):
    for _, n, _k, x, y, w, h in CONTROLS:
        if n == name:
            return scaled_rect(x, y, w, h, scale)
    raise KeyError(name)


def field_whole(p, name, scale=1):
    """None if the field shows its whole text, else what is cut. An entry
    scrolls its text to keep the caret in view: with the caret at the end the
    text stays where it begins with the caret at the start only if it fits."""
    c = p.controls[name]
    c.clear_cache()
    text = c.get_text_iface()
    count = text.get_character_count()

    def extents(i):
        e = text.get_character_extents(i, Atspi.CoordType.WINDOW)
        return e.x, e.x + e.width

    def settled(caret):
        """The first character's place once the field has moved its caret
        there and drawn itself again: two reads a tenth apart agree."""
        text.set_caret_offset(caret)
        last = None
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = extents(0)[0]
            if now == last and text.get_caret_offset() == caret:
                break
            last = now
        return last

    start = settled(0)
    at_end, right = settled(count), extents(count - 1)[1]
    x, _, w, _ = layout_rect(name, scale)
    if at_end != start:
        return "scrolled by %d pixels to show its end" % (start - at_end)
    if right > x + w:
        return "its text reaches %d, the field ends at %d" % (right, x + w)
    return None


def labels(p):
    """The accessible labels by their control's name, found where the layout
    puts them."""
    found = {}
    panel = p.frame.get_child_at_index(0)
    for i in range(panel.get_child_count()):
        child = panel.get_child_at_index(i)
        if child.get_role_name() != "label":
            continue
        e = child.get_extents(Atspi.CoordType.WINDOW)
        for _, name, kind, x, y, _w, _h in CONTROLS:
            if kind == "label" and (e.x, e.y) == scaled_rect(x, y, 1, 1, p.scale)[:2]:
                found[name] = child
    return found


def widest_entries(entries, count=3):
    """The entries that are widest in the desktop's sans font (the order
    hardly changes with the size)."""
    layout = Pango.Layout.new(PangoCairo.FontMap.get_default().create_context())
    widths = []
    for entry in entries:
        layout.set_text(entry, -1)
        widths.append((layout.get_pixel_size()[0], entry))
    return [entry for _, entry in sorted(widths, reverse=True)[:count]]


def check_whole_texts(p):
    """The widest codes, readouts, every caption and the widest list entries
    are drawn whole in the fields that the layout gives them."""
    scale = p.scale
    for name, label in labels(p).items():
        text = label.get_text_iface()
        caption = text.get_text(0, -1)
        if not caption.strip():
            continue
        e = text.get_range_extents(0, len(caption), Atspi.CoordType.WINDOW)
        x, y, w, h = layout_rect(name, scale)
        report("whole texts: the caption %r inside its %dx%d" % (caption, w, h),
               x <= e.x and e.x + e.width <= x + w and y <= e.y and e.y + e.height <= y + h,
               "drawn at %s" % ((e.x, e.y, e.width, e.height),))
    for field, typed, shown in WIDEST_TEXTS:
        focus(p, field)
        type_text(typed)
        for name, want in shown.items():
            poll(lambda n=name: p.text(n), want)
            cut = field_whole(p, name, scale)
            report("whole texts: %s shows %r whole" % (name, p.text(name)), cut is None, str(cut))
    focus(p, "NamedColourList")
    _, _, width, height = layout_rect("NamedColourList", scale)
    for entry in widest_entries(p.entries()):
        time.sleep(1.2)  # what was typed before is forgotten
        type_text(entry.split(" ")[0])
        chosen = poll(lambda: p.text("NamedColourList"), entry)
        e = p.controls["NamedColourList"].get_extents(Atspi.CoordType.WINDOW)
        report("whole texts: the closed list shows %r whole in its %dx%d" % (entry, width, height),
               chosen == entry and (e.width, e.height) == (width, height),
               "chose %r, the list became %dx%d" % (chosen, e.width, e.height))


# ---- the first frame ------------------------------------------------------------


def check_first_frame(binary):
    """The first frame already shows the window as it stays."""
    started = []
    try:
        window, first = xdisplay.first_frame(
            lambda: started.append(subprocess.Popen([binary], stdin=subprocess.DEVNULL)), "Kolorvik", *CLIENT)
        time.sleep(1)
        later = driver.X.rows(window, 0, 0, *CLIENT)
        count, names = where_differs(first, later)
        report("first frame: the same, pixel for pixel, as a second later", count == 0,
               "%d pixels differ, in %s" % (count, ", ".join(names)))
    except Exception as e:
        report("first frame: the window is drawn", False, str(e))
    finally:
        for process in started:
            process.kill()
            process.wait()


# ---- a larger text scale ----------------------------------------------------------


def font_settings(points):
    """A settings folder (for XDG_CONFIG_HOME) whose GTK font is `points` large."""
    folder = tempfile.mkdtemp(prefix="kolorvik-font-")
    os.makedirs(os.path.join(folder, "gtk-3.0"))
    with open(os.path.join(folder, "gtk-3.0", "settings.ini"), "w") as f:
        f.write("[Settings]\ngtk-font-name=Sans %d\n" % points)
    return folder


def set_xft_dpi(dpi):
    """A desktop's text scaling factor, as X resources carry it to GTK;
    None takes it off again."""
    if dpi is None:
        subprocess.run(["xrdb", "-remove"], check=True)
    else:
        subprocess.run(["xrdb", "-merge"], input="Xft.dpi: %d\n" % dpi, text=True, check=True)


def check_text_scale(p):
    """The whole layout enlarged by the text scale, its texts whole, and the
    sampler still on the pixel under the pointer."""
    s = p.scale
    what = "text scale %g" % s
    _, _, w, h = p.geometry()
    want = (scaled(CLIENT[0], s), scaled(CLIENT[1], s))
    report("%s: the client area is %dx%d" % (what, want[0], want[1]), (w, h) == want, "was %dx%d" % (w, h))
    placed = {}
    panel = p.frame.get_child_at_index(0)
    for i in range(panel.get_child_count()):
        child = panel.get_child_at_index(i)
        e = child.get_extents(Atspi.CoordType.WINDOW)
        for _, name, _k, x, y, _w, _h in CONTROLS:
            if (e.x, e.y) == scaled_rect(x, y, 1, 1, s)[:2]:
                placed[name] = child
    odd = []
    for _, name, _k, x, y, cw, ch in CONTROLS:
        if name not in placed:
            odd.append("%s not found" % name)
            continue
        e = placed[name].get_extents(Atspi.CoordType.WINDOW)
        if (e.x, e.y, e.width, e.height) != scaled_rect(x, y, cw, ch, s):
            odd.append("%s at %s" % (name, (e.x, e.y, e.width, e.height)))
    report("%s: every control where the layout puts it, enlarged" % what, odd == [], "; ".join(odd))
    check_whole_texts(p)
    ox, oy = p.origin()
    # Inside the swatch's border, which is as many whole pixels wide as it
    # becomes at this scale.
    border = scaled(2, s)
    left, top, sw, sh = layout_rect("Swatch", s)
    left, top, sw, sh = left + border, top + border, sw - 2 * border, sh - 2 * border
    swatch = (ox + left + sw // 2, oy + top + sh // 2)
    corner = (ox + left + sw - 1, oy + top + sh - 1)

    def shown():
        return p.text("RgbField"), driver.X.pixel(*swatch), driver.X.pixel(*corner)

    keys("Tab")
    xdo("mousemove", *ON_BACKGROUND)
    keys("F4")
    c = BLOCK_C[4]
    expect("%s: F4 reads the pixel under the pointer, the swatch shows it to its edge" % what, shown,
           ("RGB( %d, %d, %d)" % BACKGROUND, BACKGROUND, BACKGROUND))
    xdo("mousemove", *ON_C)
    expect("%s: and follows the pointer" % what, shown, ("RGB( %d, %d, %d)" % c, c, c))
    keys("F4")
    expect("%s: F4 again ends sampling in step" % what, lambda: p.text("Hex888Field"), "&H%02X%02X%02X" % c)


# ---- the same, only larger ---------------------------------------------------------

# How near the window at a text scale of 2 comes to the window at 1 enlarged.
# Shapes (sliders, frames, the swatch, the closed list) are drawn at twice
# their size as the enlarged ones are: their mean difference per channel is
# under 0.7, where thumbs and arrows left at their 1x size make it 5 and
# borders left 1 pixel wide 2.6. Text is laid out anew at its size, with its
# own hinting, so only its ink is compared: its box up to a tenth wider or
# narrower and a few pixels off, about as much ink; text left at its 1x size
# would be half as wide with a quarter of the ink.
SHAPE_MEAN = 1.5
INK_BOX = (0.85, 1.15)  # the ink's width and height beside the enlarged one's
INK_SHIFT = 4  # pixels that the ink's left and top edges may move
INK_AMOUNT = (0.75, 1.33)  # pixels of ink beside the enlarged text's
INK_CONTRAST = 64  # how far from the control's commonest colour ink is


def enlarged(rows, factor):
    """A picture enlarged by a whole factor, each pixel a square."""
    return [[c for c in row for _ in range(factor)] for row in rows for _ in range(factor)]


def area(rows, rect):
    x, y, w, h = rect
    return [row[x:x + w] for row in rows[y:y + h]]


def mean_difference(a, b):
    """Per pixel the largest difference of a channel, averaged."""
    total = sum(max(abs(p - q) for p, q in zip(ca, cb)) for ra, rb in zip(a, b) for ca, cb in zip(ra, rb))
    return total / (len(a) * len(a[0]))


def ink(rows):
    """The box (left, top, width, height) of the pixels that stand out from
    the commonest colour, and how many they are; None for no ink."""
    common = Counter(c for row in rows for c in row).most_common(1)[0][0]
    dots = [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row)
            if max(abs(p - q) for p, q in zip(c, common)) > INK_CONTRAST]
    if not dots:
        return None, 0
    xs, ys = [x for x, _ in dots], [y for _, y in dots]
    return (min(xs), min(ys), max(xs) + 1 - min(xs), max(ys) + 1 - min(ys)), len(dots)


def ink_differs(small, large):
    """None if the ink of a control's area at 2x is that of its enlarged area
    within the margins above, else how it differs."""
    (want, want_count), (got, got_count) = ink(small), ink(large)
    if want is None or got is None:
        return "ink %s, enlarged %s" % (got, want)
    widths, heights = got[2] / want[2], got[3] / want[3]
    amount = got_count / want_count
    if (INK_BOX[0] <= widths <= INK_BOX[1] and INK_BOX[0] <= heights <= INK_BOX[1]
            and abs(got[0] - want[0]) <= INK_SHIFT and abs(got[1] - want[1]) <= INK_SHIFT
            and INK_AMOUNT[0] <= amount <= INK_AMOUNT[1]):
        return None
    return "ink at %s, enlarged at %s (%.2f times as much)" % (got, want, amount)


def shown_texts(p):
    """The controls that show a text, by name."""
    texts = {name: label.get_text_iface().get_text(0, -1) for name, label in labels(p).items()}
    texts.update({name: p.text(name) for _, name, kind, *_ in CONTROLS if kind in ("readout", "field", "list")})
    return [name for name, text in texts.items() if text.strip()]


def check_enlarged_alike(binary):
    """At a text scale of 2 the window is the window at 1 enlarged: the same
    shapes at twice their size, every text where the enlarged one is and as
    large."""
    small = start(binary, C_LOCALE, "text scale 1")
    if small is None:
        return
    try:
        one, with_text = settled_picture(small), shown_texts(small)
    finally:
        small.stop()
    try:
        large = Program(binary, dict(C_LOCALE, GDK_DPI_SCALE="2"), scale=2)
    except Exception as e:
        report("text scale 2: the window appears", False, str(e))
        return
    try:
        two = settled_picture(large)
    finally:
        large.stop()
    want = enlarged(one, 2)
    shapes, texts = [], []
    for _, name, _k, x, y, w, h in CONTROLS:
        rect = scaled_rect(x, y, w, h, 2)
        if name in with_text:
            odd = ink_differs(area(want, rect), area(two, rect))
            if odd is not None:
                texts.append("%s: %s" % (name, odd))
        else:
            difference = mean_difference(area(want, rect), area(two, rect))
            if difference > SHAPE_MEAN:
                shapes.append("%s: %.2f per pixel" % (name, difference))
    kept = ""
    if shapes or texts:
        kept = tempfile.mkdtemp(prefix="kolorvik-enlarged-")
        write_png(os.path.join(kept, "scale-1-enlarged.png"), want)
        write_png(os.path.join(kept, "scale-2.png"), two)
        kept = " (the pictures are in %s)" % kept
    report("text scale 2: the sliders' thumbs and arrows, the frames, the swatch and the closed list "
           "are those of the window at 1 enlarged", shapes == [], "; ".join(shapes) + kept)
    report("text scale 2: every text is twice as large, where the enlarged one is (%d texts)" % len(with_text),
           texts == [] and len(with_text) > 0, "; ".join(texts) + kept)


# ---- the screenshot -------------------------------------------------------------------


def write_png(path, rows):
    """Rows of (r, g, b) as an 8-bit RGB PNG file."""
    with open(path, "wb") as f:
        f.write(png_encode(rows, 9))


def save_screenshot(binary, path):
    """The window once settled after start-up, for the README."""
    p = start(binary, C_LOCALE, "screenshot")
    if p is None:
        return
    try:
        write_png(path, settled_picture(p))
    finally:
        p.stop()
    report("screenshot: the settled window in %s" % os.path.basename(path), os.path.getsize(path) > 0)
