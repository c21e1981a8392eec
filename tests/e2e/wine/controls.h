// The program's control numbers as the driver addresses them, named once.
#pragma once

#include <cstdint>

namespace e2e {

constexpr int32_t kRedSlider = 2;
constexpr int32_t kGreenSlider = 3;
constexpr int32_t kBlueSlider = 4;
constexpr int32_t kRedReadout = 5;
constexpr int32_t kGreenReadout = 6;
constexpr int32_t kBlueReadout = 7;
constexpr int32_t kRedLabel = 8;
constexpr int32_t kGreenLabel = 9;
constexpr int32_t kBlueLabel = 10;
constexpr int32_t kRedFrame = 11;
constexpr int32_t kGreenFrame = 12;
constexpr int32_t kBlueFrame = 13;
constexpr int32_t kHex565Caption = 14;
constexpr int32_t kHex888Caption = 15;
constexpr int32_t kRgbCaption = 16;
constexpr int32_t kSwatch = 17;
constexpr int32_t kHex565Field = 24;
constexpr int32_t kHex888Field = 25;
constexpr int32_t kRgbField = 26;
constexpr int32_t kNamedColourList = 27;

// Entries of the filled named colour list.
constexpr int32_t kNamedColourCount = 1181;

}  // namespace e2e
