"""Checks of what the window shows: the same picture in every locale, texts
read left to right and drawn whole, the same picture only larger at a larger
text scale, and a first frame that is the settled one."""
import os
import subprocess
import tempfile
import time

import driver
from controls import CLIENT, CONTROLS
from driver import Atspi, Program, focus, poll, report, type_text

# The controls with a text of their own, read through AT-SPI.
FIELDS = ["RedReadout", "GreenReadout", "BlueReadout", "Hex565Field", "Hex888Field", "RgbField"]
RIGHT_TO_LEFT = ["ar_EG.UTF-8", "he_IL.UTF-8"]


def picture(p, scale=1):
    """The client area's pixels, row by row."""
    ox, oy = p.origin()
    width, height = CLIENT[0] * scale, CLIENT[1] * scale
    return [driver.X.row(ox, oy + y, width) for y in range(height)]


def settled_picture(p):
    """The picture once it has stayed the same for half a second."""
    last = picture(p)
    for _ in range(20):
        time.sleep(0.5)
        now = picture(p)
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
            return None
    return folder


def character_lefts(p, name):
    """Where each character of a field's text begins, in window coordinates."""
    c = p.controls[name]
    c.clear_cache()
    text = c.get_text_iface()
    length = text.get_character_count()
    return [text.get_character_extents(i, Atspi.CoordType.WINDOW).x for i in range(length)]


def check_left_to_right(binary):
    """In a right-to-left locale the window looks as in any other, and its
    texts read from left to right."""
    try:
        reference = Program(binary, {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
    except Exception as e:
        report("left to right: the window appears", False, str(e))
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
            env = {"LANG": lang, "LC_ALL": lang, "LOCPATH": folder}
            try:
                p = Program(binary, env)
            except Exception as e:
                report("%s: the window appears" % lang, False, str(e))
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
        subprocess.run(["rm", "-rf", folder])
