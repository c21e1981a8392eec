// MainWindow: its control numbers, layout, shortcuts and bindings.
#pragma once

#include <array>
#include <cstdint>

#include "core/colour_codes.h"
#include "ui/handlers.h"
#include "ui/toolkit.h"

namespace kolorvik {

// Control numbers. The window is 1; 18 to 23 are the shortcut commands.
inline constexpr int32_t kMainWindow = 1;
inline constexpr int32_t kRedSlider = 2;
inline constexpr int32_t kGreenSlider = 3;
inline constexpr int32_t kBlueSlider = 4;
inline constexpr int32_t kRedReadout = 5;
inline constexpr int32_t kGreenReadout = 6;
inline constexpr int32_t kBlueReadout = 7;
inline constexpr int32_t kRedLabel = 8;
inline constexpr int32_t kGreenLabel = 9;
inline constexpr int32_t kBlueLabel = 10;
inline constexpr int32_t kRedFrame = 11;
inline constexpr int32_t kGreenFrame = 12;
inline constexpr int32_t kBlueFrame = 13;
inline constexpr int32_t kHex565Caption = 14;
inline constexpr int32_t kHex888Caption = 15;
inline constexpr int32_t kRgbCaption = 16;
inline constexpr int32_t kSwatch = 17;
inline constexpr int32_t kHex565Field = 24;
inline constexpr int32_t kHex888Field = 25;
inline constexpr int32_t kRgbField = 26;
inline constexpr int32_t kNamedColourList = 27;

inline constexpr int32_t kCmdSampleMonitor = 18;
inline constexpr int32_t kCmdSample100 = 19;
inline constexpr int32_t kCmdSample125 = 20;
inline constexpr int32_t kCmdSample150 = 21;
inline constexpr int32_t kCmdSample200 = 22;
inline constexpr int32_t kCmdInfo = 23;

inline constexpr int32_t kClientWidth = 400;
inline constexpr int32_t kClientHeight = 260;

// The swatch's place; a fill of the whole of it is clipped to its surface.
inline constexpr tk::Rect kSwatchRect = {270, 10, 120, 145};

// One row per channel: its band of label, framed slider and readout, what
// they show and the handler of its slider. The layout's band rows
// (ui/layout.h) and the bindings come from these rows.
struct Channel {
  const char* name;                       // the label's text and the slider's accessible name
  const char* readoutName;                // the readout's accessible name
  int32_t top;                            // the band's top: label, readout, and the framed slider below
  int32_t label, frame, slider, readout;  // control numbers
  const char* tags[4];                    // what the tests call the label, frame, slider and readout
  int32_t divisor;                        // takes the channel to its share of the 16-bit code
  int32_t ColourState::*value;
  tk::Handler onSlider;
};
// clang-format off
inline constexpr std::array<Channel, 3> kChannels = {{
    {"Red", "Red value", 10, kRedLabel, kRedFrame, kRedSlider, kRedReadout,
     {"RedLabel", "RedFrame", "RedSlider", "RedReadout"}, 8, &ColourState::red, OnRedSlider},
    {"Green", "Green value", 60, kGreenLabel, kGreenFrame, kGreenSlider, kGreenReadout,
     {"GreenLabel", "GreenFrame", "GreenSlider", "GreenReadout"}, 4, &ColourState::green, OnGreenSlider},
    {"Blue", "Blue value", 110, kBlueLabel, kBlueFrame, kBlueSlider, kBlueReadout,
     {"BlueLabel", "BlueFrame", "BlueSlider", "BlueReadout"}, 8, &ColourState::blue, OnBlueSlider},
}};
// clang-format on

bool OpenMainWindow();  // false when the window cannot be made
void CreateControls();  // the layout's controls (ui/layout.h), in its order
void AddShortcuts();    // F8, F7, F6, F4, F5, F1
void BindHandlers();    // the channels' sliders, the code fields and the list

}  // namespace kolorvik
