// Runs the real program on the fake platform. A test scripts the user's
// actions first, then calls RunScript() and reads what the window shows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "core/colour_codes.h"
#include "sampler/screen_fake.h"
#include "tests/colour_printing.h"
#include "ui/main_window.h"
#include "ui/toolkit_fake.h"

namespace kolorvik {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Closes by the close box after the scripted actions, runs the program and
  // checks that it ended by itself with exit code 0.
  void RunScript();
  // Runs the program as scripted, without adding a close.
  int32_t RunAsScripted();

  static std::string Text(int32_t id) { return fake::Text(id); }
  static int32_t Position(int32_t id) { return fake::Position(id); }
  static uint32_t Swatch() { return fake::SwatchColour(kSwatch); }
};

// The three code fields, the three sliders and the three readouts at once.
struct Shown {
  std::string rgb, hex888, hex565;
  int32_t red, green, blue;
  std::string redReadout, greenReadout, blueReadout;
};
Shown WhatTheWindowShows();
void PrintTo(const Shown& s, std::ostream* os);
bool operator==(const Shown& a, const Shown& b);
// Everything in step with one colour, as a refresh leaves it.
Shown InStepWith(const ColourState& c);
// Colour value as the swatch holds it: red in the low byte.
uint32_t SwatchValue(const ColourState& c);

}  // namespace kolorvik
