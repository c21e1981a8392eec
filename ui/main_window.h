// MainWindow: its control numbers, layout, shortcuts and bindings.
#pragma once

#include <array>
#include <cstdint>

#include "core/colour_codes.h"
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

// What each channel's slider and readout show, and the divisor that takes
// the channel to its share of the 16-bit code.
struct Channel {
  int32_t slider;
  int32_t readout;
  int32_t divisor;
  int32_t ColourState::*value;
};
inline constexpr std::array<Channel, 3> kChannels = {{
    {kRedSlider, kRedReadout, 8, &ColourState::red},
    {kGreenSlider, kGreenReadout, 4, &ColourState::green},
    {kBlueSlider, kBlueReadout, 8, &ColourState::blue},
}};

bool OpenMainWindow();  // false when the window cannot be made
void CreateControls();  // the 20 controls, in creation order
void AddShortcuts();    // F8, F7, F6, F4, F5, F1
void BindHandlers();    // the six of ui/handlers.h and the list's

}  // namespace kolorvik
