"""The program's window and controls as the end-to-end checks of every
platform name them: number, name, kind and client-area rectangle, in creation
order, and what assistive tools hear each control called, all read from the
layout the build writes."""

import json
import os

# The build writes the layout from the program's own table (ui/layout.h);
# KOLORVIK_LAYOUT names that file, by default the linux build's.
_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_PATH = os.environ.get("KOLORVIK_LAYOUT") or os.path.join(_ROOT, "build", "linux", "layout.json")
try:
    with open(_PATH, encoding="utf-8") as _file:
        _LAYOUT = json.load(_file)
except OSError as error:
    raise SystemExit("no layout at %s (%s): build first" % (_PATH, error.strerror))

WINDOW = _LAYOUT["window"]
CLIENT = tuple(_LAYOUT["client"])

# number, name, kind, x, y, width, height
CONTROLS = [(c["number"], c["tag"], c["kind"], *c["rect"]) for c in _LAYOUT["controls"]]

# Client-area positions of every control that is not a label.
AT = {name: (x, y) for _, name, kind, x, y, _w, _h in CONTROLS if kind != "label"}
SIZE = {name: (w, h) for _, name, _k, _x, _y, w, h in CONTROLS}
# Readouts, code fields and the list take the focus, in creation order.
TAB_ORDER = [name for _, name, kind, *_ in CONTROLS if kind in ("readout", "field", "list")]
SLIDERS = [name for _, name, kind, *_ in CONTROLS if kind == "slider"]
# The canvas's drawing surface: inside its 2-pixel border.
SURFACE = (AT["Swatch"][0] + 2, AT["Swatch"][1] + 2, SIZE["Swatch"][0] - 4, SIZE["Swatch"][1] - 4)

NUMBER = {name: number for number, name, *_ in CONTROLS}

# What assistive tools hear each control called.
NAMES = {c["tag"]: c["name"] for c in _LAYOUT["controls"] if c["name"]}
