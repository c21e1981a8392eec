// Changing the colour as a user does: sliders, typing into the code fields,
// choosing from the named colour list.
#include <cstdio>

#include "driver.h"

namespace e2e {
namespace {

LONG MiddleY(const RECT& r) { return (r.top + r.bottom) / 2; }

// The thumb as the user sees it: the first run of pixels on the middle line
// of the trough that are neither of the trough's own (dithered) colours.
LONG ThumbX(int32_t id) {
  const RECT r = ScreenRectOf(Ctl(id));
  const LONG y = MiddleY(r);
  const LONG arrow = GetSystemMetrics(SM_CXHSCROLL);
  const COLORREF troughA = ScreenPixel({r.left + arrow + 2, y});
  const COLORREF troughB = ScreenPixel({r.left + arrow + 3, y});
  LONG first = -1;
  LONG last = -1;
  for (LONG x = r.left + arrow + 4; x < r.right - arrow - 2; ++x) {
    const COLORREF c = ScreenPixel({x, y});
    if (c == troughA || c == troughB) continue;
    if (first < 0) first = x;
    if (x - first > 30) break;
    last = x;
  }
  return first < 0 ? CentreOf(r).x : (first + last) / 2;
}

struct Keystroke {
  char typed;
  int32_t watchedA;  // two other fields that must follow at once
  const char* wantA;
  int32_t watchedB;
  const char* wantB;
};

// Types one character at a time and checks the other fields after each.
void TypeChecked(int32_t field, const char* fieldName, std::initializer_list<Keystroke> keys) {
  SelectFieldText(field);
  std::string typed;
  for (const Keystroke& k : keys) {
    TypeChar(k.typed);
    typed += k.typed;
    const bool ok = WaitUntil([&] {
      return ControlShows(k.watchedA, k.wantA) && ControlShows(k.watchedB, k.wantB) &&
             ControlShows(field, typed);
    });
    Check(ok, std::string(fieldName) + " typed \"" + typed + "\": others follow at once",
          "shows \"" + TextOf(Ctl(field)) + "\", \"" + TextOf(Ctl(k.watchedA)) + "\", \"" +
              TextOf(Ctl(k.watchedB)) + "\"; wanted \"" + k.wantA + "\", \"" + k.wantB + "\"");
  }
}

LRESULT AskList(HWND list, UINT message) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(list, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  return static_cast<LRESULT>(result);
}

// " RGB(r, g, b)" of an entry, and its colour.
std::string ValuePart(const std::string& entry) {
  const size_t eq = entry.find('=');
  return eq == std::string::npos ? std::string() : entry.substr(eq + 1);
}

}  // namespace

void CheckSliders() {
  ActivateProgram();
  const RECT red = ScreenRectOf(Ctl(kRedSlider));
  const RECT blue = ScreenRectOf(Ctl(kBlueSlider));
  Click({red.right - 6, MiddleY(red)});
  ExpectShown({"RGB( 128, 127, 127)", "&H807F7F", "&H83EF", "128 / 16", "127 / 31", "127 / 15", 128, 127, 127,
               RGB(128, 127, 127)},
              "RedSlider right arrow: one step up, every code follows");
  Click({blue.left + 6, MiddleY(blue)});
  ExpectShown({"RGB( 128, 127, 126)", "&H807F7E", "&H83EF", "128 / 16", "127 / 31", "126 / 15", 128, 127, 126,
               RGB(128, 127, 126)},
              "BlueSlider left arrow: one step down");
  Click({ThumbX(kRedSlider) + 30, MiddleY(red)});
  ExpectShown({"RGB( 132, 127, 126)", "&H847F7E", "&H83EF", "132 / 16", "127 / 31", "126 / 15", 132, 127, 126,
               RGB(132, 127, 126)},
              "RedSlider trough right of the thumb: one page (4) up");

  // Drag the thumb past the right end; the handler follows every step.
  const LONG y = MiddleY(red);
  LONG x = ThumbX(kRedSlider);
  MoveMouse({x, y});
  MouseDown();
  for (int32_t step = 0; step < 4; ++step) MoveMouse({x += 10, y});
  const bool tracked =
      WaitUntil([] { return SliderPos(kRedSlider) > 132 && !ControlShows(kRedReadout, "132 / 16"); });
  Check(tracked, "RedSlider drag: position and readout follow before the release",
        std::to_string(SliderPos(kRedSlider)) + ", \"" + TextOf(Ctl(kRedReadout)) + "\"");
  // Past the end, but not so far from the bar that the thumb springs back.
  while (x < red.right + 10) MoveMouse({x += 20, y});
  // Let go once the thumb shows at the end, as a user would.
  for (int32_t attempt = 0; attempt < 5 && !WaitUntil([] { return SliderPos(kRedSlider) == 257; }, 1000);
       ++attempt) {
    MoveMouse({x, y});
  }
  MouseUp();
  ExpectShown({"RGB( 255, 127, 126)", "&HFF7F7E", "&HFBEF", "255 / 31", "127 / 31", "126 / 15", 257, 127, 126,
               RGB(255, 127, 126)},
              "RedSlider dragged to the right end: position 257, red 255, others unchanged");
}

void CheckTyping() {
  ActivateProgram();
  TypeChecked(kHex888Field, "Hex888Field",
              {{'f', kRgbField, "RGB( 0, 0, 15)", kHex565Field, "&H0001"},
               {'f', kRgbField, "RGB( 0, 0, 255)", kHex565Field, "&H001F"}});
  ExpectShown({"RGB( 0, 0, 255)", "ff", "&H001F", "0 / 0", "0 / 0", "255 / 31", 0, 0, 255, RGB(0, 0, 255)},
              "Hex888Field \"ff\": kept as typed, blue everywhere else");
  TypeChecked(kHex565Field, "Hex565Field",
              {{'1', kRgbField, "RGB( 0, 0, 8)", kHex888Field, "&H000008"},
               {'F', kRgbField, "RGB( 0, 0, 248)", kHex888Field, "&H0000F8"}});
  TypeChecked(kRgbField, "RgbField",
              {{'9', kHex888Field, "&H090000", kHex565Field, "&H0800"},
               {',', kHex888Field, "&H090000", kHex565Field, "&H0800"},
               {'8', kHex888Field, "&H090800", kHex565Field, "&H0840"},
               {',', kHex888Field, "&H090800", kHex565Field, "&H0840"},
               {'7', kHex888Field, "&H090807", kHex565Field, "&H0840"}});

  // Out-of-range channels: the text stays, the sliders stop at their ends and
  // the swatch shows the carried bytes.
  SelectFieldText(kRgbField);
  TypeText("RGB( 300, -5, 0)");
  ExpectShown({"RGB( 300, -5, 0)", "&H12BFB0", "&H127E", "300 / 37", "-5 / -1", "0 / 0", 257, 0, 0,
               RGB(44, 252, 255)},
              "RgbField \"RGB( 300, -5, 0)\": unclamped colour, sliders at their ends");
  // The right arrow at the end moves nothing but still runs the handler.
  const RECT red = ScreenRectOf(Ctl(kRedSlider));
  Click({red.right - 6, MiddleY(red)});
  ExpectShown({"RGB( 255, -5, 0)", "&HFEFB00", "&HF7E0", "255 / 31", "-5 / -1", "0 / 0", 257, 0, 0,
               RGB(255, 251, 255)},
              "RedSlider right arrow at 257: stays, and red becomes 255");
}

void CheckNamedColourList() {
  ActivateProgram();
  SelectFieldText(kRgbField);
  PressKey(VK_TAB);
  WaitUntil([] { return CtlId(ProgramFocus()) == kNamedColourList; });
  PressKey(VK_DOWN);
  ExpectShown({" RGB(176, 191, 26)", "&HB0BF1A", "&HB5E3", "176 / 22", "191 / 47", "26 / 3", 176, 191, 26,
               RGB(176, 191, 26)},
              "list, Down key: first entry chosen, every control follows");
  ExpectText(kNamedColourList, "AcidGreen = RGB(176, 191, 26)", "closed list shows the chosen entry");
  PressKey(VK_DOWN);
  ExpectText(kRgbField, " RGB(124, 185, 232)", "list, Down key again: second entry's value");
  PressKey(VK_END);
  ExpectShown({" RGB(57, 167, 142)", "&H39A78E", "&H3D31", "57 / 7", "167 / 41", "142 / 17", 57, 167, 142,
               RGB(57, 167, 142)},
              "list, End key: last entry chosen");
  ExpectText(kNamedColourList, "Zomp = RGB(57, 167, 142)", "closed list shows the last entry");
  PressKey(VK_HOME);
  ExpectText(kNamedColourList, "AcidGreen = RGB(176, 191, 26)", "list, Home key: back to the first entry");

  // With the mouse: open the list, click the third entry.
  Click(CentreOf(ScreenRectOf(Ctl(kNamedColourList))));
  HWND dropped = nullptr;
  const bool opened = WaitUntil([&] { return (dropped = FindDroppedList()) != nullptr; });
  Check(opened, "list opens on a click");
  if (!opened) return;
  const int32_t index = 2;
  const LRESULT top = AskList(dropped, LB_GETTOPINDEX);
  const LRESULT rowHeight = AskList(dropped, LB_GETITEMHEIGHT);
  POINT row{20, static_cast<LONG>((index - top) * rowHeight + rowHeight / 2)};
  ClientToScreen(dropped, &row);
  const std::string entry = ListEntry(index);
  Check((GetWindowLongA(dropped, GWL_STYLE) & WS_VSCROLL) != 0, "opened list has a scroll bar");
  Click(row);
  ExpectShown({" RGB(201, 255, 229)", "&HC9FFE5", "&HCFFC", "201 / 25", "255 / 63", "229 / 28", 201, 255, 229,
               RGB(201, 255, 229)},
              "list, mouse click on \"" + entry + "\": every control follows");
  ExpectText(kNamedColourList, entry, "closed list shows the clicked entry");
  Check(ValuePart(entry) == TextOf(Ctl(kRgbField)), "RgbField holds the entry's value part",
        TextOf(Ctl(kRgbField)));
}

}  // namespace e2e
