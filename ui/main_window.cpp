// The window made from its layout table (ui/layout.h), its shortcuts and
// bindings, once at start-up.
#include "ui/main_window.h"

#include <string>

#include "catalogue/named_colour_list.h"
#include "ui/handlers.h"
#include "ui/layout.h"
#include "ui/refresh.h"
#include "ui/toolkit.h"

namespace kolorvik {
namespace {

// Turns the constant layout table into a live window and ties keys and change handlers to it.
// Controls, shortcuts and bindings refer to each other only by number, so the table, the channel
// rows and the bindings must agree on those numbers. OpenMainWindow comes first, as the rest
// builds on its window.
constexpr tk::SliderRange kSliderRange = {0, 260, 4};
// Equals the channels' first value in CurrentColour. The readouts are filled from that colour but
// the sliders from this constant, so the two must change together.
constexpr int32_t kSliderStart = 127;

// The readout's first text, from the colour as it is at start-up.
std::string FirstReadout(int32_t readout) {
  for (const Channel& ch : kChannels) {
    if (ch.readout == readout) return FormatChannelReadout(CurrentColour.*ch.value, ch.divisor);
  }
  // A number that belongs to no channel gives an empty text.
  return {};
}

}  // namespace

bool OpenMainWindow() { return tk::OpenWindow(kMainWindow, {kClientWidth, kClientHeight}, "Kolorvik"); }

void CreateControls() {
  for (const LayoutRow& c : kLayout) {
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

// The event loop passes the sampling commands on as one range, kCmdSampleMonitor to kCmdSample200,
// so a new sampling command must have a number inside it.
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
  for (const Channel& ch : kChannels) tk::BindHandler(ch.slider, ch.onSlider, NotifyOn::Every);
  tk::BindHandler(kRgbField, OnRgbTextChanged, NotifyOn::ChangesOnly);
  tk::BindHandler(kHex565Field, OnHex565Changed, NotifyOn::ChangesOnly);
  tk::BindHandler(kHex888Field, OnHex888Changed, NotifyOn::ChangesOnly);
  tk::BindHandler(kNamedColourList, OnNamedColourSelected, NotifyOn::ChangesOnly);
}

}  // namespace kolorvik
