// The window's layout table, shortcuts and bindings, made once at start-up.
#include "ui/main_window.h"

#include <array>
#include <string>

#include "catalogue/named_colour_list.h"
#include "ui/handlers.h"
#include "ui/refresh.h"
#include "ui/toolkit.h"

namespace kolorvik {
namespace {

enum class Kind { Label, Slider, Readout, Canvas, CodeField, List };

struct ControlSpec {
  Kind kind;
  int32_t id;
  int32_t x, y, w, h;
  const char* text;           // labels and code fields
  tk::LabelStyle labelStyle;  // labels
  int32_t divisor;            // readouts: the channel's reduction
};

using L = tk::LabelStyle;
constexpr int32_t kSliderMin = 0, kSliderMax = 260, kSliderPage = 4, kSliderStart = 127;

// In creation order, which is also the Tab order of the controls that focus.
constexpr std::array<ControlSpec, 20> kLayout = {{
    {Kind::Label, kRedLabel, 10, 10, 140, 20, "Red", L::Centred, 0},
    {Kind::Label, kRedFrame, 8, 30, 254, 24, " ", L::SunkenBorder, 0},
    {Kind::Slider, kRedSlider, 10, 32, 250, 20, nullptr, L::Plain, 0},
    {Kind::Readout, kRedReadout, 180, 10, 70, 20, nullptr, L::Plain, 8},
    {Kind::Label, kGreenLabel, 10, 60, 140, 20, "Green", L::Centred, 0},
    {Kind::Label, kGreenFrame, 8, 80, 254, 24, " ", L::SunkenBorder, 0},
    {Kind::Slider, kGreenSlider, 10, 82, 250, 20, nullptr, L::Plain, 0},
    {Kind::Readout, kGreenReadout, 180, 60, 70, 20, nullptr, L::Plain, 4},
    {Kind::Label, kBlueLabel, 10, 110, 140, 20, "Blue", L::Centred, 0},
    {Kind::Label, kBlueFrame, 8, 130, 254, 24, " ", L::SunkenBorder, 0},
    {Kind::Slider, kBlueSlider, 10, 132, 250, 20, nullptr, L::Plain, 0},
    {Kind::Readout, kBlueReadout, 180, 110, 70, 20, nullptr, L::Plain, 8},
    {Kind::Canvas, kSwatch, 270, 10, 120, 145, nullptr, L::Plain, 0},
    {Kind::Label, kRgbCaption, 10, 165, 120, 20, "RGB( R, G, B)", L::Plain, 0},
    {Kind::Label, kHex888Caption, 140, 165, 120, 20, "24bit 888", L::Plain, 0},
    {Kind::Label, kHex565Caption, 270, 165, 120, 20, "16bit 565", L::Plain, 0},
    {Kind::CodeField, kHex565Field, 270, 185, 120, 30, " ", L::Plain, 0},
    {Kind::CodeField, kHex888Field, 140, 185, 120, 30, " ", L::Plain, 0},
    {Kind::CodeField, kRgbField, 10, 185, 120, 30, " ", L::Plain, 0},
    {Kind::List, kNamedColourList, 10, 220, 380, 30, nullptr, L::Plain, 0},
}};

int32_t ChannelOfReadout(int32_t id) {
  if (id == kRedReadout) return CurrentColour.red;
  if (id == kGreenReadout) return CurrentColour.green;
  return CurrentColour.blue;
}

}  // namespace

bool OpenMainWindow() { return tk::OpenWindow(kMainWindow, kClientWidth, kClientHeight, "Kolorvik"); }

void CreateControls() {
  for (const ControlSpec& c : kLayout) {
    switch (c.kind) {
      case Kind::Label: tk::CreateLabel(c.id, c.x, c.y, c.w, c.h, c.text, c.labelStyle); break;
      case Kind::Slider:
        tk::CreateSlider(c.id, c.x, c.y, c.w, c.h, kSliderMin, kSliderMax, kSliderPage);
        tk::SetSliderPosition(c.id, kSliderStart);
        break;
      case Kind::Readout:
        tk::CreateEditField(c.id, c.x, c.y, c.w, c.h, FormatChannelReadout(ChannelOfReadout(c.id), c.divisor),
                            tk::EditStyle::ReadOnlyBorderless);
        break;
      case Kind::Canvas: tk::CreateCanvas(c.id, c.x, c.y, c.w, c.h); break;
      case Kind::CodeField:
        tk::CreateEditField(c.id, c.x, c.y, c.w, c.h, c.text, tk::EditStyle::Editable);
        break;
      case Kind::List: tk::CreateDropDownList(c.id, c.x, c.y, c.w, c.h); break;
    }
  }
}

void AddShortcuts() {
  tk::AddShortcut(kMainWindow, tk::Key::F8, kCmdSample200);
  tk::AddShortcut(kMainWindow, tk::Key::F7, kCmdSample150);
  tk::AddShortcut(kMainWindow, tk::Key::F6, kCmdSample125);
  tk::AddShortcut(kMainWindow, tk::Key::F4, kCmdSample100);
  tk::AddShortcut(kMainWindow, tk::Key::F5, kCmdSampleMonitor);
  tk::AddShortcut(kMainWindow, tk::Key::F1, kCmdInfo);
}

void BindHandlers() {
  using tk::NotifyOn;
  tk::BindHandler(kRedSlider, OnRedSlider, NotifyOn::Every);
  tk::BindHandler(kGreenSlider, OnGreenSlider, NotifyOn::Every);
  tk::BindHandler(kBlueSlider, OnBlueSlider, NotifyOn::Every);
  tk::BindHandler(kRgbField, OnRgbTextChanged, NotifyOn::ChangesOnly);
  tk::BindHandler(kHex565Field, OnHex565Changed, NotifyOn::ChangesOnly);
  tk::BindHandler(kHex888Field, OnHex888Changed, NotifyOn::ChangesOnly);
  tk::BindHandler(kNamedColourList, OnNamedColourSelected, NotifyOn::ChangesOnly);
}

}  // namespace kolorvik
