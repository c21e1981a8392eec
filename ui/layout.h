// The window's layout table: every control's kind, number, place, first text,
// style and accessible name, in creation order, which is also the Tab order of
// the controls that take the focus. The program makes its window from it, and
// the tests and yardsticks that need the layout read it here (the Python
// suites through the layout.json that tests/e2e/layout_view.cpp writes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/main_window.h"
#include "ui/toolkit.h"

namespace kolorvik {

enum class Kind { Label, Slider, Readout, Canvas, CodeField, List };

struct LayoutRow {
  Kind kind = Kind::Label;
  int32_t id = 0;
  const char* tag = "";  // what the tests call it, the name of its number without the k
  tk::Rect rect = {};
  const char* text = nullptr;                         // labels' and code fields' first text
  tk::LabelStyle labelStyle = tk::LabelStyle::Plain;  // labels
  const char* name = "";                              // what assistive tools call it
};

namespace layout {

using L = tk::LabelStyle;

// The rows after the three channels' bands.
inline constexpr LayoutRow kAfterBands[] = {
    {Kind::Canvas, kSwatch, "Swatch", kSwatchRect, nullptr, L::Plain, ""},
    {Kind::Label, kRgbCaption, "RgbCaption", {10, 165, 120, 20}, "RGB( R, G, B)", L::Plain, ""},
    {Kind::Label, kHex888Caption, "Hex888Caption", {140, 165, 120, 20}, "24bit 888", L::Plain, ""},
    {Kind::Label, kHex565Caption, "Hex565Caption", {270, 165, 120, 20}, "16bit 565", L::Plain, ""},
    {Kind::CodeField, kHex565Field, "Hex565Field", {270, 185, 120, 30}, " ", L::Plain, "16bit 565"},
    {Kind::CodeField, kHex888Field, "Hex888Field", {140, 185, 120, 30}, " ", L::Plain, "24bit 888"},
    {Kind::CodeField, kRgbField, "RgbField", {10, 185, 120, 30}, " ", L::Plain, "RGB( R, G, B)"},
    {Kind::List, kNamedColourList, "NamedColourList", {10, 220, 380, 30}, nullptr, L::Plain, "Named colours"},
};

// Each channel's band, from its row: the centred label over the left half,
// the readout at its right, and below them the slider in its sunken frame.
constexpr auto Rows() {
  std::array<LayoutRow, 4 * kChannels.size() + std::size(kAfterBands)> rows{};
  size_t n = 0;
  for (const Channel& ch : kChannels) {
    const int32_t y = ch.top;
    rows[n++] = {Kind::Label, ch.label, ch.tags[0], {10, y, 140, 20}, ch.name, L::Centred, ""};
    rows[n++] = {Kind::Label, ch.frame, ch.tags[1], {8, y + 20, 254, 24}, " ", L::SunkenBorder, ""};
    rows[n++] = {Kind::Slider, ch.slider, ch.tags[2], {10, y + 22, 250, 20}, nullptr, L::Plain, ch.name};
    rows[n++] = {Kind::Readout, ch.readout, ch.tags[3], {180, y, 70, 20}, nullptr, L::Plain, ch.readoutName};
  }
  for (const LayoutRow& row : kAfterBands) rows[n++] = row;
  return rows;
}

// Every number once, each within the toolkit's range.
constexpr bool NumbersFit(const auto& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].id <= kMainWindow || rows[i].id > tk::kLastControlId) return false;
    for (size_t j = 0; j < i; ++j) {
      if (rows[j].id == rows[i].id) return false;
    }
  }
  return true;
}

}  // namespace layout

inline constexpr auto kLayout = layout::Rows();
static_assert(layout::NumbersFit(kLayout),
              "a control number twice, the window's, or beyond tk::kLastControlId");

}  // namespace kolorvik
