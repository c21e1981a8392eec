// F1 and the screen sampling keys, with colours that the driver itself puts on
// the screen under the pointer.
#include <cstdio>
#include <vector>

#include "driver.h"
#include "tests/expected_info_text.h"

namespace e2e {
namespace {

constexpr COLORREF kBackground = RGB(30, 30, 30);
constexpr RECT kPaintArea{0, 0, 260, 260};
constexpr POINT kPointer{100, 100};

// What the window showed before sampling: kept by all but RgbField and swatch.
Shown WhileSampling(const Shown& before, COLORREF sampled) {
  Shown s = before;
  s.rgb = RgbText(sampled);
  s.swatch = sampled;
  return s;
}

Shown ShownNow() {
  return {TextOf(Ctl(kRgbField)),    TextOf(Ctl(kHex888Field)),  TextOf(Ctl(kHex565Field)),
          TextOf(Ctl(kRedReadout)),  TextOf(Ctl(kGreenReadout)), TextOf(Ctl(kBlueReadout)),
          SliderPos(kRedSlider),     SliderPos(kGreenSlider),    SliderPos(kBlueSlider),
          ScreenPixel(SwatchPoint())};
}

struct BoxParts {
  std::string text;                  // the longest text of its labels
  std::vector<std::string> buttons;  // visible buttons
  HWND firstButton = nullptr;
  bool icon = false;  // an icon drawn in the icon's place
};

// True when the screen shows one colour all over the rectangle: nothing drawn.
bool Plain(const RECT& r) {
  const COLORREF first = ScreenPixel({r.left, r.top});
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) {
      if (ScreenPixel({x, y}) != first) return false;
    }
  }
  return true;
}

// The system's box icons are coloured; the box's text and face are grey.
bool Coloured(const RECT& r) {
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) {
      const COLORREF c = ScreenPixel({x, y});
      if (GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c)) return true;
    }
  }
  return false;
}

BoxParts PartsOf(HWND box) {
  BoxParts parts;
  for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    char name[32] = {};
    GetClassNameA(c, name, sizeof name);
    const LONG style = GetWindowLongA(c, GWL_STYLE);
    if (lstrcmpiA(name, "Button") == 0) {
      parts.buttons.push_back(TextOf(c) + "#" + std::to_string(GetDlgCtrlID(c)));
      if (parts.firstButton == nullptr) parts.firstButton = c;
    } else if (lstrcmpiA(name, "Static") == 0) {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        parts.icon = parts.icon || Coloured(ScreenRectOf(c));
      } else if (TextOf(c).size() > parts.text.size()) {
        parts.text = TextOf(c);
      }
    }
  }
  return parts;
}

void PressAndExpectRgb(WORD key, const char* keyName, COLORREF want, const std::string& what) {
  PressKey(key);
  const bool ok =
      WaitUntil([&] { return ControlShows(kRgbField, RgbText(want)) && ScreenPixel(SwatchPoint()) == want; });
  Check(ok, std::string(keyName) + ": " + what,
        "RgbField \"" + TextOf(Ctl(kRgbField)) + "\", swatch " + ColourText(ScreenPixel(SwatchPoint())) +
            ", wanted " + ColourText(want));
}

}  // namespace

void CheckInfoBox() {
  const COLORREF first = RGB(10, 200, 30);
  const COLORREF second = RGB(220, 40, 90);
  ActivateProgram();
  ShowPaintWindow(kPaintArea, kBackground, {{kPointer, first}});
  MoveMouse(kPointer);
  const Shown before = ShownNow();
  PressAndExpectRgb(VK_F4, "F4", first, "samples the pixel under the pointer");
  ExpectShown(WhileSampling(before, first), "while sampling only RgbField and the swatch follow the pixel");

  PressKey(VK_F1);
  HWND box = nullptr;
  const bool shown = WaitUntil([&] { return (box = FindInfoBox()) != nullptr; });
  Check(shown, "F1 shows a message box");
  if (!shown) return;
  // Read the icon's place only once the box is drawn on the screen.
  WaitUntil([&] {
    const BoxParts p = PartsOf(box);
    return p.firstButton != nullptr && !Plain(ScreenRectOf(p.firstButton));
  });
  const BoxParts parts = PartsOf(box);
  Check(TextOf(box) == "Info", "box title is \"Info\"", TextOf(box));
  Check(parts.text == kExpectedInfoText, "box text is the information text", parts.text);
  Check(parts.buttons.size() == 1 && parts.buttons[0] == "OK#1" && !parts.icon,
        "box has one OK button and no icon",
        std::to_string(parts.buttons.size()) + " buttons" + (parts.icon ? ", an icon" : ""));
  Check(GetWindow(box, GW_OWNER) == g_program.window && !IsWindowEnabled(g_program.window),
        "box is owned by the window, which takes no input meanwhile");

  // The loop does not turn while the box shows: the new pixel is not sampled.
  ShowPaintWindow(kPaintArea, kBackground, {{kPointer, second}});
  const bool sampled = WaitUntil([&] { return !ControlShows(kRgbField, RgbText(first)); }, 800);
  Check(!sampled, "no sampling while the box shows", TextOf(Ctl(kRgbField)));

  PressKey(VK_RETURN);
  const bool closed = WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
  Check(closed && WaitUntil([] { return IsWindowEnabled(g_program.window) != 0; }),
        "OK closes the box and the window takes input again");
  ExpectText(kRgbField, RgbText(second), "sampling goes on after the box closed");
  ActivateProgram();
  PressKey(VK_F4);
  ExpectShown(InStep(second), "F4 again: sampling off, every control in step with the sample");
}

void CheckSampling() {
  struct Scaled {
    WORD key;
    const char* name;
    POINT read;  // the pointer position times the key's factor
    COLORREF colour;
  };
  const Scaled keys[] = {{VK_F6, "F6", {125, 125}, RGB(250, 120, 0)},
                         {VK_F7, "F7", {150, 150}, RGB(0, 90, 250)},
                         {VK_F8, "F8", {200, 200}, RGB(120, 0, 180)}};
  ActivateProgram();
  ShowPaintWindow(kPaintArea, kBackground,
                  {{kPointer, RGB(10, 200, 30)},
                   {keys[0].read, keys[0].colour},
                   {keys[1].read, keys[1].colour},
                   {keys[2].read, keys[2].colour}});
  MoveMouse(kPointer);
  for (const Scaled& k : keys) {
    PressAndExpectRgb(k.key, k.name, k.colour,
                      "samples (" + std::to_string(k.read.x) + ", " + std::to_string(k.read.y) +
                          ") with the pointer at (100, 100)");
    PressKey(k.key);
    ExpectShown(InStep(k.colour), std::string(k.name) + " again: off, every control in step");
  }

  // F5 takes the monitor's factor: effective over angular DPI, divided by
  // 1.0435. An unscaled display answers 96 and 96, so 0.9583.
  const POINT pointer{250, 200};
  const COLORREF monitorColour = RGB(200, 180, 60);
  ShowPaintWindow(kPaintArea, kBackground, {{pointer, RGB(60, 60, 200)}, {{239, 191}, monitorColour}});
  MoveMouse(pointer);
  PressAndExpectRgb(VK_F5, "F5", monitorColour,
                    "samples (239, 191) with the pointer at (250, 200), factor 0.9583");
  PressKey(VK_F5);
  ExpectShown(InStep(monitorColour), "F5 again: off, every control in step");

  // Twice the pointer's place in the right half of the screen is off the screen.
  const LONG width = GetSystemMetrics(SM_CXSCREEN);
  MoveMouse({width - 4, 4});
  PressAndExpectRgb(VK_F8, "F8", RGB(255, 255, 255), "a point outside the screen reads as white");
  PressKey(VK_F8);
  ExpectShown(InStep(RGB(255, 255, 255)), "F8 again: white in every control");
  MoveMouse(kPointer);
}

// Shift+F4 is no shortcut. Pressed before F1, a wrong toggle would have taken
// its sample before the box shows, since the loop handles them in order.
void CheckModifiedShortcut() {
  const COLORREF spot = RGB(10, 200, 30);
  ActivateProgram();
  ShowPaintWindow(kPaintArea, kBackground, {{kPointer, spot}});
  MoveMouse(kPointer);
  const std::string before = TextOf(Ctl(kRgbField));
  PressKey(VK_F4, {VK_SHIFT});
  PressKey(VK_F1);
  HWND box = nullptr;
  const bool shown = WaitUntil([&] { return (box = FindInfoBox()) != nullptr; });
  Check(shown && ControlShows(kRgbField, before), "Shift+F4 does not switch sampling on",
        TextOf(Ctl(kRgbField)));
  if (!shown) return;
  PressKey(VK_RETURN);
  WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
  WaitUntil([] { return IsWindowEnabled(g_program.window) != 0; });
}

}  // namespace e2e
