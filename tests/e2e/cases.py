"""The cases that the Linux and the web suites both run, each through its own
driver: the six channel reads (code fields and readouts) and what they show,
what typing into a code field does, and the list's first entries."""

# The controls whose texts follow the colour, in creation order.
CHANNEL_FIELDS = ["RgbField", "Hex888Field", "Hex565Field", "RedReadout", "GreenReadout", "BlueReadout"]


def channels(rgb, hex888, hex565, readouts):
    """What the six channel reads show: the three codes and the three readouts."""
    return dict(zip(CHANNEL_FIELDS, (rgb, hex888, hex565) + tuple(readouts)))


STARTUP = channels("RGB( 127, 127, 127)", "&H7F7F7F", "&H7BEF", ("127 / 15", "127 / 31", "127 / 15"))

# Field, text typed over its whole text, what every channel read then shows,
# and the swatch's colour. No field twice in a row: a suite that reaches a
# field by Tab selects its text that way. The typed field keeps the text as
# typed, 565 reads back with the low bits zero, and a readout shows an RGB
# value beyond 0..255 as it is.
TYPING = [
    ("Hex565Field", "&HF81F",
     channels("RGB( 248, 0, 248)", "&HF800F8", "&HF81F", ("248 / 31", "0 / 0", "248 / 31")), (248, 0, 248)),
    ("Hex888Field", "ff", channels("RGB( 0, 0, 255)", "ff", "&H001F", ("0 / 0", "0 / 0", "255 / 31")), (0, 0, 255)),
    ("Hex565Field", "&HF81",
     channels("RGB( 8, 240, 8)", "&H08F008", "&HF81", ("8 / 1", "240 / 60", "8 / 1")), (8, 240, 8)),
    ("RgbField", "RGB( 300, -5, 0)",
     channels("RGB( 300, -5, 0)", "&H12BFB0", "&H127E", ("300 / 37", "-5 / -1", "0 / 0")), (44, 252, 255)),
]
# The sliders after the last typing case: held at their ends for 300 and -5.
TYPED_SLIDERS = [257, 0, 0]

# The list's first two entries; the second as it goes through the RGB field,
# leading space and all.
FIRST_ENTRY = "AcidGreen = RGB(176, 191, 26)"
SECOND_ENTRY = "Aero = RGB(124, 185, 232)"
SECOND_ENTRY_SHOWN = {"RgbField": " RGB(124, 185, 232)", "Hex888Field": "&H7CB9E8", "Hex565Field": "&H7DDD",
                      "RedReadout": "124 / 15"}
SECOND_ENTRY_COLOUR = (124, 185, 232)

# Keys on the closed list, and the entry chosen after each row: the named
# keys first, then the letters, typed quickly; more than a second passes
# before each row. Left and Right step as Up and Down, the page keys move by
# 18 entries, the same letter again steps on, a longer prefix goes on from the
# chosen entry, and a prefix no entry has starts again from its last letter.
LAST_ENTRY = "Zomp = RGB(57, 167, 142)"
LIST_KEYS = [
    (["Home"], "", FIRST_ENTRY),
    (["End"], "", LAST_ENTRY),
    (["Left"], "", "ZinnwalditeBrown = RGB(44, 22, 8)"),
    (["Right"], "", LAST_ENTRY),
    (["Home", "PageDown"], "", "Amber = RGB(255, 191, 0)"),
    (["PageDown"], "", "Artichoke = RGB(143, 151, 121)"),
    (["PageUp"], "", "Amber = RGB(255, 191, 0)"),
    (["Right"], "", "Amber_SAE_ECE = RGB(255, 126, 0)"),
    ([], "bluev", "BlueViolet = RGB(138, 43, 226)"),
    ([], "bl", "BlueYonder = RGB(80, 114, 167)"),
    ([], "xq", "Quorl_ChickenColor_HTML_CSS_Khaki = RGB(195, 176, 145)"),
]

# A paste of two lines into a code field keeps the first, as a single-line
# field does: what the field and the red readout then show.
PASTED_LINES = "10\n20, 30"
PASTED_SHOWN = {"RgbField": "10", "RedReadout": "10 / 1", "GreenReadout": "0 / 0", "BlueReadout": "0 / 0"}
