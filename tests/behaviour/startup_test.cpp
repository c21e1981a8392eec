// Start-up and end of the whole program on the fake platform.
#include "sampler/sampler.h"
#include "tests/behaviour/program_fixture.h"

namespace kolorvik {
namespace {

using StartUp = ProgramTest;

TEST_F(StartUp, ShowsTheStartColourEverywhere) {
  fake::Run([] {
    EXPECT_EQ(WhatTheWindowShows(), InStepWith({127, 127, 127}));
    EXPECT_EQ(Text(kRgbField), "RGB( 127, 127, 127)");
    EXPECT_EQ(Text(kHex888Field), "&H7F7F7F");
    EXPECT_EQ(Text(kHex565Field), "&H7BEF");
    EXPECT_EQ(Text(kRedReadout), "127 / 15");
    EXPECT_EQ(Text(kGreenReadout), "127 / 31");
    EXPECT_EQ(Text(kBlueReadout), "127 / 15");
    EXPECT_EQ(Swatch(), 0x7F7F7Fu);
    const fake::Control* list = fake::Find(kNamedColourList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->entries.size(), 1181u);
    EXPECT_EQ(list->current, -1);
    EXPECT_EQ(Text(kNamedColourList), "");
    EXPECT_EQ(fake::FocusedControl(), 0);  // nothing is focused at start
    EXPECT_TRUE(fakescreen::ScreenHeld());
  });
  RunScript();
  const fakescreen::Counts& taken = fakescreen::Taken();
  EXPECT_EQ(taken.libraryName, "Shcore.dll");
  EXPECT_EQ(taken.libraryLoads, 1);
  EXPECT_EQ(taken.libraryUnloads, 1);
  EXPECT_EQ(taken.screensAcquired, 1);
  EXPECT_EQ(taken.screensReleased, 1);
  EXPECT_EQ(fake::ReleaseCount(), 1);
}

TEST_F(StartUp, WindowIsCentredOnThePrimaryScreenAndClampedToItsEdge) {
  struct Case {
    int32_t screenW, screenH, frameW, frameH, left, top;
  };
  const Case cases[] = {
      {1920, 1080, 6, 29, 757, 395},
      {1280, 1024, 16, 39, 432, 362},
      {300, 200, 6, 29, 0, 0},     // larger than the screen: starts at 0
      {300, 1080, 6, 29, 0, 395},  // only one direction too small
  };
  for (const Case& c : cases) {
    fake::Reset();
    fake::SetScreenSize(c.screenW, c.screenH);
    fake::SetFrameSize(c.frameW, c.frameH);
    RunScript();
    const fake::Window& w = fake::MainWindow();
    EXPECT_EQ(w.title, "Kolorvik");
    EXPECT_EQ(w.clientWidth, 400);
    EXPECT_EQ(w.clientHeight, 260);
    EXPECT_EQ(w.left, c.left) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(w.top, c.top) << c.screenW << "x" << c.screenH;
  }
}

TEST_F(StartUp, WindowThatCannotOpenEndsAtOnceWithExitCodeZero) {
  for (const bool toolkitMissing : {false, true}) {
    fake::Reset();
    fakescreen::Reset();
    if (toolkitMissing)
      fake::SetToolkitAvailable(false);
    else
      fake::SetWindowCanOpen(false);
    fake::PressKey(fake::FakeKey::F4);  // never played: there is no loop
    EXPECT_EQ(RunAsScripted(), 0);
    EXPECT_TRUE(fake::CreationOrder().empty());
    EXPECT_EQ(fake::WaitCount(), 0);
    EXPECT_EQ(fakescreen::Taken().screensAcquired, 0);
    EXPECT_EQ(fakescreen::Taken().screensReleased, 0);
    EXPECT_EQ(fakescreen::Taken().libraryUnloads, 1);  // the DPI library still goes back
    EXPECT_EQ(fake::ReleaseCount(), 1);
  }
}

TEST_F(StartUp, ControlsAreMadeInOrderWithTheirPlacesStylesAndNames) {
  using K = fake::ControlKind;
  using L = tk::LabelStyle;
  using E = tk::EditStyle;
  struct Row {
    int32_t id;
    K kind;
    int32_t x, y, w, h;
    const char* text;  // first text; nullptr where it is not a text control
    L label;
    E edit;
    const char* name;  // what assistive tools hear
  };
  const Row rows[] = {
      {kRedLabel, K::Label, 10, 10, 140, 20, "Red", L::Centred, E::Editable, ""},
      {kRedFrame, K::Label, 8, 30, 254, 24, " ", L::SunkenBorder, E::Editable, ""},
      {kRedSlider, K::Slider, 10, 32, 250, 20, nullptr, L::Plain, E::Editable, "Red"},
      {kRedReadout, K::EditField, 180, 10, 70, 20, "127 / 15", L::Plain, E::ReadOnlyBorderless, "Red value"},
      {kGreenLabel, K::Label, 10, 60, 140, 20, "Green", L::Centred, E::Editable, ""},
      {kGreenFrame, K::Label, 8, 80, 254, 24, " ", L::SunkenBorder, E::Editable, ""},
      {kGreenSlider, K::Slider, 10, 82, 250, 20, nullptr, L::Plain, E::Editable, "Green"},
      {kGreenReadout, K::EditField, 180, 60, 70, 20, "127 / 31", L::Plain, E::ReadOnlyBorderless,
       "Green value"},
      {kBlueLabel, K::Label, 10, 110, 140, 20, "Blue", L::Centred, E::Editable, ""},
      {kBlueFrame, K::Label, 8, 130, 254, 24, " ", L::SunkenBorder, E::Editable, ""},
      {kBlueSlider, K::Slider, 10, 132, 250, 20, nullptr, L::Plain, E::Editable, "Blue"},
      {kBlueReadout, K::EditField, 180, 110, 70, 20, "127 / 15", L::Plain, E::ReadOnlyBorderless,
       "Blue value"},
      {kSwatch, K::Canvas, 270, 10, 120, 145, nullptr, L::Plain, E::Editable, ""},
      {kRgbCaption, K::Label, 10, 165, 120, 20, "RGB( R, G, B)", L::Plain, E::Editable, ""},
      {kHex888Caption, K::Label, 140, 165, 120, 20, "24bit 888", L::Plain, E::Editable, ""},
      {kHex565Caption, K::Label, 270, 165, 120, 20, "16bit 565", L::Plain, E::Editable, ""},
      {kHex565Field, K::EditField, 270, 185, 120, 30, nullptr, L::Plain, E::Editable, "16bit 565"},
      {kHex888Field, K::EditField, 140, 185, 120, 30, nullptr, L::Plain, E::Editable, "24bit 888"},
      {kRgbField, K::EditField, 10, 185, 120, 30, nullptr, L::Plain, E::Editable, "RGB( R, G, B)"},
      {kNamedColourList, K::DropDownList, 10, 220, 380, 30, nullptr, L::Plain, E::Editable, "Named colours"},
  };
  RunScript();
  const std::vector<int32_t> order = fake::CreationOrder();
  ASSERT_EQ(order.size(), std::size(rows));
  for (size_t i = 0; i < order.size(); ++i) {
    const Row& r = rows[i];
    ASSERT_EQ(order[i], r.id) << "creation step " << i + 1;
    const fake::Control& c = *fake::Find(r.id);
    EXPECT_EQ(c.kind, r.kind) << r.id;
    EXPECT_EQ(c.x, r.x) << r.id;
    EXPECT_EQ(c.y, r.y) << r.id;
    EXPECT_EQ(c.w, r.w) << r.id;
    EXPECT_EQ(c.h, r.h) << r.id;
    EXPECT_EQ(c.name, r.name) << r.id;
    if (r.kind == K::Label) {
      EXPECT_EQ(c.labelStyle, r.label) << r.id;
      EXPECT_EQ(c.text, r.text) << r.id;
    }
    if (r.kind == K::EditField) {
      EXPECT_EQ(c.editStyle, r.edit) << r.id;
      if (r.text != nullptr) {
        EXPECT_EQ(c.text, r.text) << r.id;
      }
    }
    if (r.kind == K::Slider) {
      EXPECT_EQ(c.minimum, 0);
      EXPECT_EQ(c.maximum, 260);
      EXPECT_EQ(c.page, 4);
      EXPECT_EQ(c.position, 127);
    }
    if (r.kind == K::Canvas) {
      EXPECT_EQ(c.surfaceWidth, 116);
      EXPECT_EQ(c.surfaceHeight, 141);
    }
  }
  const std::vector<fake::Shortcut>& shortcuts = fake::Shortcuts();
  ASSERT_EQ(shortcuts.size(), 6u);
  const tk::Key keys[] = {tk::Key::F8, tk::Key::F7, tk::Key::F6, tk::Key::F4, tk::Key::F5, tk::Key::F1};
  const int32_t commands[] = {22, 21, 20, 19, 18, 23};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(shortcuts[i].key, keys[i]);
    EXPECT_EQ(shortcuts[i].command, commands[i]);
  }
}

TEST_F(StartUp, SwatchIsWhiteUntilItIsFirstPainted) {
  // Create the window by hand, without the program's first refresh.
  fake::Reset();
  ASSERT_TRUE(tk::InitToolkit());
  ASSERT_TRUE(OpenMainWindow());
  CreateControls();
  EXPECT_EQ(Swatch(), 0xFFFFFFu);
  tk::ReleaseAll();
}

}  // namespace
}  // namespace kolorvik
