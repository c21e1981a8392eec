"""The program's window and controls as the end-to-end checks of every
platform name them: number, name, kind and client-area rectangle, in creation
order, and what assistive tools hear each control called."""

WINDOW = 1
CLIENT = (400, 260)

# number, name, kind, x, y, width, height
CONTROLS = [
    (8, "RedLabel", "label", 10, 10, 140, 20),
    (11, "RedFrame", "label", 8, 30, 254, 24),
    (2, "RedSlider", "slider", 10, 32, 250, 20),
    (5, "RedReadout", "readout", 180, 10, 70, 20),
    (9, "GreenLabel", "label", 10, 60, 140, 20),
    (12, "GreenFrame", "label", 8, 80, 254, 24),
    (3, "GreenSlider", "slider", 10, 82, 250, 20),
    (6, "GreenReadout", "readout", 180, 60, 70, 20),
    (10, "BlueLabel", "label", 10, 110, 140, 20),
    (13, "BlueFrame", "label", 8, 130, 254, 24),
    (4, "BlueSlider", "slider", 10, 132, 250, 20),
    (7, "BlueReadout", "readout", 180, 110, 70, 20),
    (17, "Swatch", "canvas", 270, 10, 120, 145),
    (16, "RgbCaption", "label", 10, 165, 120, 20),
    (15, "Hex888Caption", "label", 140, 165, 120, 20),
    (14, "Hex565Caption", "label", 270, 165, 120, 20),
    (24, "Hex565Field", "field", 270, 185, 120, 30),
    (25, "Hex888Field", "field", 140, 185, 120, 30),
    (26, "RgbField", "field", 10, 185, 120, 30),
    (27, "NamedColourList", "list", 10, 220, 380, 30),
]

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
NAMES = {
    "RgbField": "RGB( R, G, B)", "Hex888Field": "24bit 888", "Hex565Field": "16bit 565",
    "RedSlider": "Red", "GreenSlider": "Green", "BlueSlider": "Blue",
    "RedReadout": "Red value", "GreenReadout": "Green value", "BlueReadout": "Blue value",
    "NamedColourList": "Named colours",
}
