// Start-up and end of the whole program on the fake platform.
#include <map>
#include <string>

#include "sampler/sampler.h"
#include "tests/behaviour/program_fixture.h"
#include "ui/layout.h"

namespace kolorvik {
namespace {

using StartUp = ProgramTest;

// Every value here follows from the grey 127, 127, 127. The script's checks look at the running
// program, and the counts after RunScript look at what it left behind once it ended.
TEST_F(StartUp, ShowsTheStartColourEverywhere) {
  fake::Run([] {
    EXPECT_EQ(WhatTheWindowShows(), InStepWith({127, 127, 127}));
    EXPECT_EQ(Text(kRgbField), "RGB( 127, 127, 127)");
    EXPECT_EQ(Text(kHex888Field), "&H7F7F7F");
    // The 565 code keeps the top 5, 6 and 5 bits of the channels: 127 gives 15, 31 and 15, and 15
    // * 2048 + 31 * 32 + 15 is 0x7BEF. The second numbers of the three readouts are these same
    // values.
    EXPECT_EQ(Text(kHex565Field), "&H7BEF");
    EXPECT_EQ(Text(kRedReadout), "127 / 15");
    EXPECT_EQ(Text(kGreenReadout), "127 / 31");
    EXPECT_EQ(Text(kBlueReadout), "127 / 15");
    EXPECT_EQ(Swatch(), 0x7F7F7Fu);
    const fake::Control* list = fake::Find(kNamedColourList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->entries.size(), 1181u);
    // -1 stands for no chosen entry, so the list shows an empty text although it is filled.
    EXPECT_EQ(list->current, -1);
    EXPECT_EQ(Text(kNamedColourList), "");
    EXPECT_EQ(fake::FocusedControl(), 0);  // nothing is focused at start
    // The screen is held while the program runs; the release is counted only after the run, below.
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

// Each place is half of what the screen leaves over after the client size plus the frame, rounded
// down and never below 0.
TEST_F(StartUp, WindowIsCentredOnThePrimaryScreenAndClampedToItsEdge) {
  struct Case {
    int32_t screenW, screenH, frameW, frameH, left, top;
  };
  // First row: 400 + 6 is 406 wide, and (1920 - 406) / 2 is 757; 260 + 29 is 289 high, and (1080 -
  // 289) / 2 is 395.5, so 395. In the last row (300 - 406) / 2 is negative and becomes 0, while
  // the top stays 395.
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

// Both ways to fail, a missing toolkit and a window that does not open, must end alike: no
// controls, no wait and no screen taken, but the clean-up still done.
TEST_F(StartUp, WindowThatCannotOpenEndsAtOnceWithExitCodeZero) {
  for (const bool toolkitMissing : {false, true}) {
    fake::Reset();
    // The counts below are expected to be 1 in both rounds, so this fake has to start again from
    // zero as well.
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

// Walks the controls in creation order beside the rows of kLayout, so a row moved in the table
// must also move in the order of creation.
TEST_F(StartUp, ControlsAreMadeInOrderWithTheirPlacesStylesAndNames) {
  using K = fake::ControlKind;
  using E = tk::EditStyle;
  // What the fake records for each kind of layout row.
  const auto made = [](Kind kind) {
    // Readouts and code fields leave the switch and share the edit field below it; the checks on
    // editStyle are what tell the two apart.
    switch (kind) {
      case Kind::Label: return K::Label;
      case Kind::Slider: return K::Slider;
      case Kind::Canvas: return K::Canvas;
      case Kind::List: return K::DropDownList;
      case Kind::Readout:
      case Kind::CodeField: break;
    }
    return K::EditField;
  };
  const std::map<int32_t, std::string> firstReadouts = {
      {kRedReadout, "127 / 15"}, {kGreenReadout, "127 / 31"}, {kBlueReadout, "127 / 15"}};
  RunScript();
  const std::vector<int32_t> order = fake::CreationOrder();
  // A fatal check, because the loop uses the same index for both lists and a longer order would
  // read past the end of kLayout.
  ASSERT_EQ(order.size(), kLayout.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const LayoutRow& r = kLayout[i];
    ASSERT_EQ(order[i], r.id) << "creation step " << i + 1;
    const fake::Control& c = *fake::Find(r.id);
    EXPECT_EQ(c.kind, made(r.kind)) << r.tag;
    EXPECT_EQ(c.x, r.rect.x) << r.tag;
    EXPECT_EQ(c.y, r.rect.y) << r.tag;
    EXPECT_EQ(c.w, r.rect.w) << r.tag;
    EXPECT_EQ(c.h, r.rect.h) << r.tag;
    EXPECT_TRUE(r.rect.x >= 0 && r.rect.y >= 0 && r.rect.x + r.rect.w <= kClientWidth &&
                r.rect.y + r.rect.h <= kClientHeight)
        << r.tag << " reaches beyond the client area";
    EXPECT_EQ(c.name, r.name) << r.tag;
    if (r.kind == Kind::Label) {
      EXPECT_EQ(c.labelStyle, r.labelStyle) << r.tag;
      EXPECT_EQ(c.text, r.text) << r.tag;
    }
    if (r.kind == Kind::Readout) {
      EXPECT_EQ(c.editStyle, E::ReadOnlyBorderless) << r.tag;
      EXPECT_EQ(c.text, firstReadouts.at(r.id)) << r.tag;
    }
    if (r.kind == Kind::CodeField) {
      EXPECT_EQ(c.editStyle, E::Editable) << r.tag;
    }
    if (r.kind == Kind::Slider) {
      EXPECT_EQ(c.minimum, 0);
      EXPECT_EQ(c.maximum, 260);
      EXPECT_EQ(c.page, 4);
      EXPECT_EQ(c.position, 127);
    }
    if (r.kind == Kind::Canvas) {
      EXPECT_EQ(c.surfaceWidth, 116);
      EXPECT_EQ(c.surfaceHeight, 141);
    }
  }
  const std::vector<fake::Shortcut>& shortcuts = fake::Shortcuts();
  // Fatal for the same reason: the loop below reads six entries.
  ASSERT_EQ(shortcuts.size(), 6u);
  // The two arrays are read in parallel, F8 with 22 and so on to F1 with 23, in the order the
  // shortcuts were added.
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
  // A completed start would have left 0x7F7F7F here.
  EXPECT_EQ(Swatch(), 0xFFFFFFu);
  tk::ReleaseAll();
}

}  // namespace
}  // namespace kolorvik
