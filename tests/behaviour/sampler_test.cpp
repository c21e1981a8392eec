// Screen sampling: factors, the monitor scale, the on/off state machine and
// every failure path, through the real loop.
#include "sampler/sampler.h"

#include <cmath>
#include <functional>
#include <limits>

#include "tests/behaviour/program_fixture.h"
#include "ui/refresh.h"

namespace kolorvik {
namespace {

using Sampler = ProgramTest;
using fake::FakeKey;
using fakescreen::Monitor;

std::pair<int32_t, int32_t> LastRead() {
  const auto& reads = fakescreen::Taken().pixelReads;
  return reads.empty() ? std::pair<int32_t, int32_t>{-999, -999} : reads.back();
}

TEST(ScaledCoordinate, RoundsToSinglePrecisionThenTruncatesTowardZero) {
  struct Case {
    int32_t coordinate;
    float factor;
    int32_t expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {1001, 1.5f, 1501},
      {-3, 1.5f, -4},
      {7, 1.5f, 10},
      {333, 1.25f, 416},
      {1001, 2.0f, 2002},
      {100, 0.95831341f, 95},
      {200, 0.95831341f, 191},
      {5, inf, 0},
      {5, nan, 0},
      {-5, inf, 0},
      {0, inf, 0},  // 0 * inf is NaN
      // Past the 32-bit range the point is held at the end, off every screen.
      {INT32_MAX, 2.0f, INT32_MAX},
      {INT32_MIN, 2.0f, INT32_MIN},
      // 16777217 is not a float: the product is rounded to single precision first.
      {16777217, 1.0f, 16777216},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaledCoordinate(c.coordinate, c.factor), c.expected) << c.coordinate << " x " << c.factor;
  }
}

// One sample with each key: the pointer's point times the key's factor (F4 1,
// F6 1.25, F7 1.5, F8 2, F5 the monitor's, 0.958 at 96 and 96 DPI), cut
// towards zero, also left of the primary screen.
TEST_F(Sampler, EachKeyReadsThePixelAtItsFactor) {
  struct Case {
    FakeKey key;
    int32_t x, y;
    std::pair<int32_t, int32_t> pixel;
  };
  const Case cases[] = {
      {FakeKey::F4, 1001, 333, {1001, 333}}, {FakeKey::F6, 1001, 333, {1251, 416}},
      {FakeKey::F7, 1001, 333, {1501, 499}}, {FakeKey::F8, 1001, 333, {2002, 666}},
      {FakeKey::F7, -3, 7, {-4, 10}},        {FakeKey::F5, 100, 200, {95, 191}},  // 96/96 DPI
  };
  for (const Case& c : cases) {
    SetUp();
    fakescreen::SetScreenBounds({.left = -1920, .top = 0, .width = 3840 + 1920, .height = 2160});
    fakescreen::SetPointer(c.x, c.y);
    fake::PressKey(c.key);
    fake::Run([] {});
    RunScript();
    EXPECT_EQ(LastRead(), c.pixel) << static_cast<int>(c.key);
  }
}

TEST_F(Sampler, MonitorScaleFromTheDpiAnswers) {
  struct Case {
    std::vector<Monitor> monitors;
    float scale;
    int32_t measured;
  };
  const Monitor ok96{96, 96, 96, 0, 0, 0};
  const Case cases[] = {
      {{ok96}, 0.95831341f, 1},
      {{{120, 96, 96, 0, 0, 0}}, 1.1978918f, 1},
      {{{144, 96, 96, 0, 0, 0}}, 1.4374701f, 1},
      {{{192, 96, 96, 0, 0, 0}}, 1.9166268f, 1},
      // The first monitor whose raw query succeeds ends the enumeration.
      {{ok96, {192, 96, 96, 0, 0, 0}}, 0.95831341f, 1},
      {{{96, 96, 96, 0, 0, 1}, {192, 96, 96, 0, 0, 0}}, 1.9166268f, 2},
      {{{96, 96, 96, 0, 0, 1}, {144, 96, 96, 0, 0, 1}}, 1.4374701f, 2},  // all fail: the last
      // A failed effective query leaves the pair at 0; a failed angular one
      // leaves the effective value in it.
      {{{144, 96, 96, 1, 0, 0}}, 0.0f, 1},
      {{{144, 96, 96, 0, 1, 0}}, 0.95831341f, 1},
      {{}, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    fakescreen::SetMonitors(c.monitors);
    RunScript();
    EXPECT_FLOAT_EQ(MonitorScale, c.scale);
    EXPECT_EQ(fakescreen::Taken().monitorsMeasured, c.measured);
  }
}

TEST_F(Sampler, WithoutTheDpiQueryF5ActsLikeF4) {
  for (const bool libraryMissing : {true, false}) {
    SetUp();
    fakescreen::SetMonitors({{192, 96, 96, 0, 0, 0}});
    if (libraryMissing)
      fakescreen::SetLibraryPresent(false);
    else
      fakescreen::SetEntryPointPresent(false);
    fakescreen::SetPointer(321, 123);
    fake::PressKey(FakeKey::F5);
    fake::Run([] {});
    RunScript();
    EXPECT_EQ(MonitorScale, 1.0f);
    EXPECT_EQ(LastRead(), std::make_pair(321, 123));
    // A library that loaded stays loaded until the end, then goes back.
    EXPECT_EQ(fakescreen::Taken().libraryUnloads, libraryMissing ? 0 : 1);
  }
}

TEST_F(Sampler, F5WithAScaleThatIsNoNumberOrNoMonitorReadsTheOrigin) {
  for (const std::vector<Monitor>& monitors :
       {std::vector<Monitor>{{96, 0, 96, 0, 0, 0}}, std::vector<Monitor>{}}) {
    SetUp();
    fakescreen::SetMonitors(monitors);
    fakescreen::SetPointer(700, 500);
    fake::PressKey(FakeKey::F5);
    fake::Run([] {});
    RunScript();
    EXPECT_EQ(LastRead(), std::make_pair(0, 0));
  }
}

TEST_F(Sampler, F4TwiceSamplesThenBringsEveryControlIntoStep) {
  fakescreen::SetPointer(10, 20);  // pixel (10, 20, 30)
  fake::PressKey(FakeKey::F4);
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 1);
    EXPECT_EQ(Text(kRgbField), "RGB( 10, 20, 30)");
    EXPECT_EQ(Swatch(), SwatchValue({10, 20, 30}));
    // Only the RGB field and the swatch follow the pixel.
    Shown before = InStepWith({127, 127, 127});
    before.rgb = "RGB( 10, 20, 30)";
    EXPECT_EQ(WhatTheWindowShows(), before);
    fakescreen::SetPointer(40, 50);  // pixel (40, 50, 90)
  });
  fake::Run([] { EXPECT_EQ(Text(kRgbField), "RGB( 40, 50, 90)"); });
  fake::PressKey(FakeKey::F4);
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 0);
    EXPECT_EQ(WasSampling, 0);
    fakescreen::SetPointer(1, 1);
  });
  RunScript();
  EXPECT_EQ(WhatTheWindowShows(), InStepWith({40, 50, 90}));
  EXPECT_EQ(Swatch(), SwatchValue({40, 50, 90}));
}

TEST_F(Sampler, AnotherKeySwitchesOffAndASecondPressSwitchesOnWithItsFactor) {
  fakescreen::SetPointer(100, 100);
  fake::PressKey(FakeKey::F4);
  fake::PressKey(FakeKey::F6);
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 0);
    EXPECT_EQ(LastRead(), std::make_pair(100, 100));
  });
  fake::PressKey(FakeKey::F6);
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 1);
    EXPECT_EQ(SampleScale, 1.25f);
    EXPECT_EQ(LastRead(), std::make_pair(125, 125));
  });
  RunScript();
}

TEST_F(Sampler, AUserChangeWhileSamplingEndsItWithTheChangeBuiltOnTheSample) {
  fakescreen::SetPointer(10, 20);  // pixel (10, 20, 30)
  fake::PressKey(FakeKey::F4);
  fake::MoveSlider(kGreenSlider, fake::SliderAction::Track, 200);
  fake::Run([] { EXPECT_EQ(SamplingOn, 0); });
  RunScript();
  EXPECT_EQ(WhatTheWindowShows(), InStepWith({10, 200, 30}));
}

TEST_F(Sampler, TypingWhileSamplingGivesTheTypedFieldTheProgramsForm) {
  fakescreen::SetPointer(10, 20);
  fake::PressKey(FakeKey::F4);
  fake::Idle(1);
  fake::ReplaceText(kHex888Field, "ff");
  RunScript();
  EXPECT_EQ(WhatTheWindowShows(), InStepWith({0, 0, 255}));
  EXPECT_EQ(Text(kHex888Field), "&H0000FF");
}

TEST_F(Sampler, TheInfoBoxPausesSamplingWithoutStoppingIt) {
  size_t readsBeforeBox = 0;
  fakescreen::SetPointer(10, 20);
  fake::PressKey(FakeKey::F4);
  fake::Run([&readsBeforeBox] { readsBeforeBox = fakescreen::Taken().pixelReads.size(); });
  fake::PressKey(FakeKey::F1);
  fake::Run([&readsBeforeBox] {
    ASSERT_TRUE(fake::MessageBoxOpen());
    readsBeforeBox = fakescreen::Taken().pixelReads.size();
    fakescreen::SetPointer(40, 50);
  });
  fake::Idle(5);
  fake::PressKey(FakeKey::F4);  // goes to the box, not to the window
  fake::Run([&readsBeforeBox] {
    EXPECT_EQ(fakescreen::Taken().pixelReads.size(), readsBeforeBox);
    EXPECT_EQ(SamplingOn, 1);
  });
  fake::CloseMessageBox();
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 1);
    EXPECT_EQ(Text(kRgbField), "RGB( 40, 50, 90)");
  });
  RunScript();
}

TEST_F(Sampler, CommandsCountOnlyWhileTheWindowIsActiveButSamplingGoesOnBehindIt) {
  fakescreen::SetPointer(10, 20);
  fake::ActivateOtherWindow();
  fake::PressKey(FakeKey::F4);
  fake::Idle(2);
  fake::Run([] { EXPECT_EQ(SamplingOn, 0); });
  fake::ActivateMainWindow();
  fake::PressKey(FakeKey::F4);
  fake::ActivateOtherWindow();
  fake::Run([] { fakescreen::SetPointer(40, 50); });
  fake::Idle(2);
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 1);
    EXPECT_EQ(Text(kRgbField), "RGB( 40, 50, 90)");
  });
  fake::ActivateMainWindow();
  RunScript();
}

TEST_F(Sampler, ClosingWhileSamplingTakesOneLastSampleThenReleasesTheScreen) {
  size_t reads = 0;
  fakescreen::SetPointer(10, 20);
  fake::PressKey(FakeKey::F4);
  fake::Run([&reads] {
    fakescreen::SetPointer(40, 50);
    reads = fakescreen::Taken().pixelReads.size();
  });
  RunScript();
  // This turn, the turn whose wait took the close box click, and the turn
  // that received the close request each sampled once.
  EXPECT_EQ(fakescreen::Taken().pixelReads.size(), reads + 3);
  EXPECT_EQ(Text(kRgbField), "RGB( 40, 50, 90)");
  EXPECT_EQ(Text(kHex888Field), "&H7F7F7F");  // never brought into step
  EXPECT_EQ(fakescreen::Taken().screensReleased, 1);
  EXPECT_FALSE(fakescreen::ScreenHeld());
}

TEST_F(Sampler, AnUnreadablePointGivesWhiteAndAnUnreadablePointerKeepsTheColour) {
  fakescreen::SetPointer(1500, 500);  // F8 doubles it off a 1920x1080 screen
  fake::PressKey(FakeKey::F8);
  fake::Run([] {
    EXPECT_EQ(Text(kRgbField), "RGB( 255, 255, 255)");
    EXPECT_EQ(Swatch(), 0xFFFFFFu);
    fakescreen::SetPointerFails(true);
    fakescreen::SetPixels([](int32_t, int32_t) { return 0u; });
  });
  fake::Idle(3);
  fake::PressKey(FakeKey::F8);
  RunScript();
  EXPECT_EQ(WhatTheWindowShows(), InStepWith({255, 255, 255}));
}

TEST_F(Sampler, PixelHighByteIsIgnored) {
  fakescreen::SetPixels([](int32_t, int32_t) { return 0xAB010203u; });
  fake::PressKey(FakeKey::F4);
  fake::PressKey(FakeKey::F4);
  RunScript();
  EXPECT_EQ(WhatTheWindowShows(), InStepWith({3, 2, 1}));
}

// Where the desktop lends pixels only through its picker (Wayland), each key
// asks one pick: it waits, shows as a sample, then sampling ends and every
// control comes into step. The desktop hands back the real pixel: no factor.
TEST_F(Sampler, EachKeyPicksOnceAndThePickIsOneSample) {
  for (const FakeKey key : {FakeKey::F4, FakeKey::F5, FakeKey::F6, FakeKey::F7, FakeKey::F8}) {
    SetUp();
    fakescreen::SetPicker(true);
    fakescreen::SetPointer(1001, 333);
    fake::PressKey(key);
    fake::Run([] {
      EXPECT_EQ(SamplingOn, 1);
      EXPECT_TRUE(fakescreen::PickWaiting());
      EXPECT_EQ(WhatTheWindowShows(), InStepWith({127, 127, 127}));  // nothing yet
      fakescreen::AnswerPick(screen::Pick::Picked, 0x5A3228u);       // (40, 50, 90)
    });
    fake::Run([] {
      EXPECT_EQ(SamplingOn, 0);
      EXPECT_EQ(WhatTheWindowShows(), InStepWith({40, 50, 90}));
      EXPECT_EQ(Swatch(), SwatchValue({40, 50, 90}));
    });
    fake::Idle(3);
    RunScript();
    EXPECT_EQ(fakescreen::Taken().picksAsked, 1) << static_cast<int>(key);  // not asked again
    EXPECT_TRUE(fakescreen::Taken().pixelReads.empty());
  }
}

// Esc in the picker, or no picker at all: nothing changes, not even the text
// being typed, and the picker is not opened again by itself.
TEST_F(Sampler, ACancelledOrImpossiblePickChangesNothing) {
  for (const screen::Pick answer : {screen::Pick::Cancelled, screen::Pick::Unavailable}) {
    SetUp();
    fakescreen::SetPicker(true);
    fake::ReplaceText(kHex888Field, "ff");
    Shown before;
    fake::Run([&before] { before = WhatTheWindowShows(); });
    fake::PressKey(FakeKey::F4);
    fake::Run([answer] { fakescreen::AnswerPick(answer); });
    fake::Idle(3);
    fake::Run([&before] {
      EXPECT_EQ(SamplingOn, 0);
      EXPECT_EQ(WhatTheWindowShows(), before);
      EXPECT_EQ(Text(kHex888Field), "ff");
    });
    RunScript();
    EXPECT_EQ(fakescreen::Taken().picksAsked, 1) << static_cast<int>(answer);
  }
}

// Switched off while the picker is open, the late answer is dropped; the next
// key opens a new picker rather than showing the old answer.
TEST_F(Sampler, APickAnsweredAfterSamplingWasSwitchedOffIsDropped) {
  fakescreen::SetPicker(true);
  fake::PressKey(FakeKey::F4);
  fake::PressKey(FakeKey::F4);
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 0);
    fakescreen::AnswerPick(screen::Pick::Picked, 0x5A3228u);
  });
  fake::Idle(2);
  fake::Run([] {
    EXPECT_EQ(WhatTheWindowShows(), InStepWith({127, 127, 127}));
    EXPECT_FALSE(fakescreen::PickWaiting());
    EXPECT_EQ(fakescreen::Taken().picksClosed, 1);
  });
  fake::PressKey(FakeKey::F4);
  fake::Run([] {
    EXPECT_EQ(fakescreen::Taken().picksAsked, 2);
    EXPECT_EQ(WhatTheWindowShows(), InStepWith({127, 127, 127}));
  });
  RunScript();
  EXPECT_EQ(fakescreen::Taken().screensReleased, 1);
}

// Whatever switches sampling off while a pick waits closes the request at
// once: the same key, another one, or a change in the window. The next key
// asks anew, and that pick counts.
TEST_F(Sampler, SwitchingOffWhileAPickWaitsClosesItAndTheNextKeyAsksAnew) {
  struct Case {
    const char* what;
    std::function<void()> switchOff;
  };
  const Case cases[] = {
      {"F4 again", [] { fake::PressKey(FakeKey::F4); }},
      {"F6", [] { fake::PressKey(FakeKey::F6); }},
      {"typing", [] { fake::ReplaceText(kHex888Field, "ff"); }},
  };
  for (const Case& c : cases) {
    SetUp();
    fakescreen::SetPicker(true);
    fake::PressKey(FakeKey::F4);
    c.switchOff();
    fake::Run([&c] {
      EXPECT_EQ(SamplingOn, 0) << c.what;
      EXPECT_FALSE(fakescreen::PickWaiting()) << c.what;
      EXPECT_EQ(fakescreen::Taken().picksClosed, 1) << c.what;
    });
    fake::PressKey(FakeKey::F4);
    fake::Run([] { fakescreen::AnswerPick(screen::Pick::Picked, 0x5A3228u); });
    fake::Idle(1);
    fake::Run([&c] {
      EXPECT_EQ(SamplingOn, 0) << c.what;
      EXPECT_EQ(WhatTheWindowShows(), InStepWith({40, 50, 90})) << c.what;
    });
    RunScript();
    EXPECT_EQ(fakescreen::Taken().picksAsked, 2) << c.what;
    EXPECT_EQ(fakescreen::Taken().picksClosed, 1) << c.what;  // nothing left open at the end
  }
}

// A press that comes just after the picker was asked for, before it can
// have taken the keyboard, is held: the pick goes on, its click counts and
// ends sampling, Esc in it changes nothing. Once the backend lets the pick
// go, a press closes it.
TEST_F(Sampler, APressJustAfterAskingIsHeldAndThePickStillCounts) {
  for (const screen::Pick answer : {screen::Pick::Picked, screen::Pick::Cancelled}) {
    SetUp();
    fakescreen::SetPicker(true);
    fakescreen::SetPickHeld(true);
    fake::PressKey(FakeKey::F4);
    fake::PressKey(FakeKey::F4);
    fake::Run([answer] {
      EXPECT_EQ(SamplingOn, 1);
      EXPECT_TRUE(fakescreen::PickWaiting());
      fakescreen::AnswerPick(answer, 0x5A3228u);
    });
    fake::Idle(1);
    const ColourState shown =
        answer == screen::Pick::Picked ? ColourState{40, 50, 90} : ColourState{127, 127, 127};
    fake::Run([&shown] {
      EXPECT_EQ(SamplingOn, 0);
      EXPECT_EQ(WhatTheWindowShows(), InStepWith(shown));
    });
    // The next pick, let go by the backend, is closed by a press.
    fake::PressKey(FakeKey::F4);
    fake::Run([] { fakescreen::SetPickHeld(false); });
    fake::PressKey(FakeKey::F4);
    fake::Run([&shown] {
      EXPECT_EQ(SamplingOn, 0);
      EXPECT_FALSE(fakescreen::PickWaiting());
      EXPECT_EQ(WhatTheWindowShows(), InStepWith(shown));
    });
    RunScript();
    EXPECT_EQ(fakescreen::Taken().picksAsked, 2) << static_cast<int>(answer);
    EXPECT_EQ(fakescreen::Taken().picksClosed, 1) << static_cast<int>(answer);
  }
}

// A change in the window while the backend holds the pick: it is heard out
// and its answer dropped, as the user's change stands; the typed text stays.
TEST_F(Sampler, AChangeWhileAPickIsHeldDropsItsAnswer) {
  fakescreen::SetPicker(true);
  fakescreen::SetPickHeld(true);
  fake::PressKey(FakeKey::F4);
  fake::ReplaceText(kHex888Field, "ff");
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 0);
    EXPECT_TRUE(fakescreen::PickWaiting());
    fakescreen::AnswerPick(screen::Pick::Picked, 0x5A3228u);
  });
  fake::Idle(2);
  fake::Run([] {
    EXPECT_FALSE(fakescreen::PickWaiting());
    EXPECT_EQ(Text(kHex888Field), "ff");
    EXPECT_EQ(Text(kRgbField), "RGB( 0, 0, 255)");
  });
  RunScript();
  EXPECT_EQ(fakescreen::Taken().picksClosed, 0);
}

}  // namespace
}  // namespace kolorvik
