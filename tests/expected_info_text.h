// The information box's text as the user must see it, for the behaviour tests
// and the end-to-end driver alike. Lines end in a lone "\r".
#pragma once

inline constexpr char kExpectedInfoText[] =
    "                  Kolorvik\r"
    "\r"
    "F4  Colour at the cursor display toggled\r"
    "F5 for displays at non standard magnification\r"
    "F6 for displays at 125% magnification\r"
    "F7 for displays at 150% magnification\r"
    "F8 for displays at 200% magnification\r"
    "\r"
    "                      Have fun!";
