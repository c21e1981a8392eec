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
  tk::Rect rect;
  const char* text;           // labels and code fields
  tk::LabelStyle labelStyle;  // labels
  const char* name;           // what assistive tools call it
};

using L = tk::LabelStyle;
constexpr tk::SliderRange kSliderRange = {0, 260, 4};
constexpr int32_t kSliderStart = 127;

// In creation order, which is also the Tab order of the controls that focus.
constexpr std::array<ControlSpec, 20> kLayout = {{
    {Kind::Label, kRedLabel, {10, 10, 140, 20}, "Red", L::Centred, ""},
    {Kind::Label, kRedFrame, {8, 30, 254, 24}, " ", L::SunkenBorder, ""},
    {Kind::Slider, kRedSlider, {10, 32, 250, 20}, nullptr, L::Plain, "Red"},
    {Kind::Readout, kRedReadout, {180, 10, 70, 20}, nullptr, L::Plain, "Red value"},
    {Kind::Label, kGreenLabel, {10, 60, 140, 20}, "Green", L::Centred, ""},
    {Kind::Label, kGreenFrame, {8, 80, 254, 24}, " ", L::SunkenBorder, ""},
    {Kind::Slider, kGreenSlider, {10, 82, 250, 20}, nullptr, L::Plain, "Green"},
    {Kind::Readout, kGreenReadout, {180, 60, 70, 20}, nullptr, L::Plain, "Green value"},
    {Kind::Label, kBlueLabel, {10, 110, 140, 20}, "Blue", L::Centred, ""},
    {Kind::Label, kBlueFrame, {8, 130, 254, 24}, " ", L::SunkenBorder, ""},
    {Kind::Slider, kBlueSlider, {10, 132, 250, 20}, nullptr, L::Plain, "Blue"},
    {Kind::Readout, kBlueReadout, {180, 110, 70, 20}, nullptr, L::Plain, "Blue value"},
    {Kind::Canvas, kSwatch, kSwatchRect, nullptr, L::Plain, ""},
    {Kind::Label, kRgbCaption, {10, 165, 120, 20}, "RGB( R, G, B)", L::Plain, ""},
    {Kind::Label, kHex888Caption, {140, 165, 120, 20}, "24bit 888", L::Plain, ""},
    {Kind::Label, kHex565Caption, {270, 165, 120, 20}, "16bit 565", L::Plain, ""},
    {Kind::CodeField, kHex565Field, {270, 185, 120, 30}, " ", L::Plain, "16bit 565"},
    {Kind::CodeField, kHex888Field, {140, 185, 120, 30}, " ", L::Plain, "24bit 888"},
    {Kind::CodeField, kRgbField, {10, 185, 120, 30}, " ", L::Plain, "RGB( R, G, B)"},
    {Kind::List, kNamedColourList, {10, 220, 380, 30}, nullptr, L::Plain, "Named colours"},
}};

// The readout's first text, from the colour as it is at start-up.
std::string FirstReadout(int32_t readout) {
  for (const Channel& ch : kChannels) {
    if (ch.readout == readout) return FormatChannelReadout(CurrentColour.*ch.value, ch.divisor);
  }
  return {};
}

}  // namespace

bool OpenMainWindow() { return tk::OpenWindow(kMainWindow, {kClientWidth, kClientHeight}, "Kolorvik"); }

void CreateControls() {
  for (const ControlSpec& c : kLayout) {
    switch (c.kind) {
      case Kind::Label: tk::CreateLabel(c.id, c.rect, c.text, c.labelStyle, c.name); break;
      case Kind::Slider:
        tk::CreateSlider(c.id, c.rect, kSliderRange, c.name);
        tk::SetSliderPosition(c.id, kSliderStart);
        break;
      case Kind::Readout:
        tk::CreateEditField(c.id, c.rect, FirstReadout(c.id), tk::EditStyle::ReadOnlyBorderless, c.name);
        break;
      case Kind::Canvas: tk::CreateCanvas(c.id, c.rect, c.name); break;
      case Kind::CodeField: tk::CreateEditField(c.id, c.rect, c.text, tk::EditStyle::Editable, c.name); break;
      case Kind::List: tk::CreateDropDownList(c.id, c.rect, c.name); break;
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
