/*
 * Clears the fakes, runs the real program over the scripted user actions and gathers what its
 * window shows into one value that tests can compare and print. The fakes hold the script and the
 * controls' state, so a test that loops over cases resets them before scripting the next one. The
 * close click is added last, which means that actions have to be scripted before RunScript.
 */
#include "tests/behaviour/program_fixture.h"

#include <algorithm>

namespace kolorvik {

void ProgramTest::SetUp() {
  fake::Reset();
  fakescreen::Reset();
}

int32_t ProgramTest::RunAsScripted() { return RunProgram(); }

void ProgramTest::RunScript() {
  fake::ClickCloseBox();
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_FALSE(fake::ScriptRanOut()) << "the program did not end when the script did";
}

Shown WhatTheWindowShows() {
  return {fake::Text(kRgbField),      fake::Text(kHex888Field),     fake::Text(kHex565Field),
          fake::Position(kRedSlider), fake::Position(kGreenSlider), fake::Position(kBlueSlider),
          fake::Text(kRedReadout),    fake::Text(kGreenReadout),    fake::Text(kBlueReadout)};
}

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{\"" << s.rgb << "\", \"" << s.hex888 << "\", \"" << s.hex565 << "\", sliders " << s.red << " "
      << s.green << " " << s.blue << ", \"" << s.redReadout << "\", \"" << s.greenReadout << "\", \""
      << s.blueReadout << "\"}";
}

bool operator==(const Shown& a, const Shown& b) {
  return a.rgb == b.rgb && a.hex888 == b.hex888 && a.hex565 == b.hex565 && a.red == b.red &&
         a.green == b.green && a.blue == b.blue && a.redReadout == b.redReadout &&
         a.greenReadout == b.greenReadout && a.blueReadout == b.blueReadout;
}

Shown InStepWith(const ColourState& c) {
  // Sliders run to 257, not 255, so red 300 is expected at 257 and -5 at 0.
  auto slider = [](int32_t v) { return std::clamp(v, 0, 257); };
  return {FormatRgbText(c),
          FormatHex888(c),
          FormatHex565(c),
          slider(c.red),
          slider(c.green),
          slider(c.blue),
          FormatChannelReadout(c.red, 8),
          FormatChannelReadout(c.green, 4),
          FormatChannelReadout(c.blue, 8)};
}

uint32_t SwatchValue(const ColourState& c) {
  // Unsigned arithmetic makes negative channels wrap: red -1 becomes 0xFFFFFFFF, and the mask
  // leaves 0xFFFFFF.
  return (static_cast<uint32_t>(c.red) + static_cast<uint32_t>(c.green) * 256u +
          static_cast<uint32_t>(c.blue) * 65536u) &
         0xFFFFFFu;
}

}  // namespace kolorvik
