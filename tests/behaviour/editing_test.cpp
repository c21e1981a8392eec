// The sliders and the three code fields driving every other control.
#include <string>
#include <vector>

#include "tests/behaviour/program_fixture.h"

namespace kolorvik {
namespace {

using Editing = ProgramTest;
using fake::SliderAction;

TEST_F(Editing, TypingFfIntoThe24BitFieldKeepsItAndMovesEverythingElse) {
  fake::ReplaceText(kHex888Field, "");
  fake::Type(kHex888Field, "ff");
  RunScript();
  EXPECT_EQ(Text(kHex888Field), "ff");
  // Without a prefix the text still counts as hexadecimal: ff is 255, all of it in the low byte,
  // which is blue. In 5 bits that is 255 / 8 = 31, or &H001F.
  EXPECT_EQ(Text(kRgbField), "RGB( 0, 0, 255)");
  EXPECT_EQ(Text(kHex565Field), "&H001F");
  EXPECT_EQ(Position(kRedSlider), 0);
  EXPECT_EQ(Position(kGreenSlider), 0);
  EXPECT_EQ(Position(kBlueSlider), 255);
  EXPECT_EQ(Text(kRedReadout), "0 / 0");
  EXPECT_EQ(Text(kGreenReadout), "0 / 0");
  EXPECT_EQ(Text(kBlueReadout), "255 / 31");
  EXPECT_EQ(Swatch(), SwatchValue({0, 0, 255}));
}

// A paste keeps its first line, as a single-line field does ("10" of "10",
// "20, 30"), and a field its first kFieldLimit characters.
TEST_F(Editing, APasteKeepsItsFirstLineAndAFieldItsLimit) {
  fake::ReplaceText(kRgbField, "10\r\n20, 30");
  fake::Run([] {
    EXPECT_EQ(Text(kRgbField), "10");
    EXPECT_EQ(Text(kRedReadout), "10 / 1");
    EXPECT_EQ(Text(kGreenReadout), "0 / 0");
  });
  fake::ReplaceText(kHex888Field, "");
  // The first line has kFieldLimit + 3 characters, so the cut drops its last three, the 1 among
  // them. Had the 1 stayed, blue would be 1 instead of 0.
  fake::Paste(kHex888Field, "&H" + std::string(tk::kFieldLimit, '0') + "1\n2");
  RunScript();
  EXPECT_EQ(Text(kHex888Field).size(), static_cast<size_t>(tk::kFieldLimit));
  EXPECT_EQ(Text(kRgbField), "RGB( 0, 0, 0)");
}

// Each keystroke is one change, and the other fields follow it at once.
TEST_F(Editing, EveryCodeFieldIsFollowedKeyByKey) {
  struct Case {
    int32_t field;
    const char* typed;
    std::vector<ColourState> afterEachKey;
  };
  // The whole text is parsed again after each key. #f0 is blue 240, but #f0a is &H000F0A, so green
  // 15 and blue 10. In the 16-bit field &HF8 holds green 7 and blue 24, scaled by 4 and 8 to 28
  // and 192; &HF81 holds 1, 60 and 1, giving 8, 240 and 8.
  const Case cases[] = {
      {kRgbField, "1,2,3", {{1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {1, 2, 0}, {1, 2, 3}}},
      {kHex888Field, "#f0a", {{0, 0, 0}, {0, 0, 15}, {0, 0, 240}, {0, 15, 10}}},
      {kHex565Field, "&HF81", {{0, 0, 0}, {0, 0, 0}, {0, 0, 120}, {0, 28, 192}, {8, 240, 8}}},
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<Shown> seen;
    std::vector<std::string> own;
    fake::ReplaceText(c.field, "");
    for (const char ch : std::string(c.typed)) {
      // One key per call with a reading scripted behind it catches each state before the next key.
      // The lambda holds seen and own by reference, so RunScript must run within this pass of the
      // loop.
      fake::Type(c.field, std::string(1, ch));
      fake::Run([&seen, &own, field = c.field] {
        seen.push_back(WhatTheWindowShows());
        own.push_back(fake::Text(field));
      });
    }
    RunScript();
    ASSERT_EQ(seen.size(), c.afterEachKey.size()) << c.typed;
    std::string typedSoFar;
    for (size_t i = 0; i < seen.size(); ++i) {
      typedSoFar.push_back(c.typed[i]);
      Shown expected = InStepWith(c.afterEachKey[i]);
      // The field being typed in keeps exactly what the user typed.
      if (c.field == kRgbField) expected.rgb = typedSoFar;
      if (c.field == kHex888Field) expected.hex888 = typedSoFar;
      if (c.field == kHex565Field) expected.hex565 = typedSoFar;
      EXPECT_EQ(seen[i], expected) << c.typed << " after key " << i + 1;
      EXPECT_EQ(own[i], typedSoFar);
    }
  }
}

TEST_F(Editing, OutOfRangeRgbTextIsStoredUnclampedAndShownByTheRules) {
  fake::ReplaceText(kRgbField, "RGB( 300, -5, 0)");
  fake::Run([] {
    EXPECT_EQ(Text(kRgbField), "RGB( 300, -5, 0)");
    // 300 * 65536 - 5 * 256 is &H12BFB00, of which the field shows the first six digits. The
    // 16-bit value is 37 * 2048 - 1 * 32, or &H127E0, shown as its first four.
    EXPECT_EQ(Text(kHex888Field), "&H12BFB0");
    EXPECT_EQ(Text(kHex565Field), "&H127E");
    EXPECT_EQ(Position(kRedSlider), 257);
    EXPECT_EQ(Text(kRedReadout), "300 / 37");
    EXPECT_EQ(Position(kGreenSlider), 0);
    EXPECT_EQ(Text(kGreenReadout), "-5 / -1");
    // 300 - 5 * 256 is -980, which in 24 bits is &HFFFC2C: bytes 44, 252 and 255 from the low end.
    EXPECT_EQ(Swatch(), 44u | (252u << 8) | (255u << 16));
  });
  fake::MoveSlider(kRedSlider, SliderAction::LineLeft);  // 257 -> 256, still red 255
  RunScript();
  EXPECT_EQ(Position(kRedSlider), 256);
  EXPECT_EQ(Text(kRedReadout), "255 / 31");
  // The slider writes its own channel alone: red falls from 300 to 255, while green keeps -5.
  EXPECT_EQ(Text(kRgbField), "RGB( 255, -5, 0)");
}

TEST_F(Editing, SwatchCarriesOutOfRangeChannelsIntoTheNextByte) {
  struct Case {
    const char* text;
    uint32_t swatch;
  };
  // 300 is 256 + 44, so 1 carries into green. -1 sets all 24 bits, which is white. Blue 256 lands
  // just above the 24 bits and is cut off, leaving black.
  const Case cases[] = {
      {"RGB( 300, 0, 0)", 44u | (1u << 8)},
      {"RGB( -1, 0, 0)", 0xFFFFFFu},
      {"RGB( 0, 0, 256)", 0x000000u},
  };
  for (const Case& c : cases) {
    SetUp();
    fake::ReplaceText(kRgbField, c.text);
    RunScript();
    EXPECT_EQ(Swatch(), c.swatch) << c.text;
  }
}

// Every slider action reaches the handler, also one that moves nothing.
TEST_F(Editing, SliderActionsClampAndAlwaysRefresh) {
  struct Case {
    SliderAction action;
    int32_t track;
    int32_t start;  // position set by the user's drag first
    int32_t position;
    int32_t red;
  };
  // A line moves 1 and a page 4, within 0 to 257, and red is the position capped at 255: a page
  // right from 255 stops at 257 with red 255. The end, top and bottom actions leave the position
  // alone.
  const Case cases[] = {
      {SliderAction::LineRight, 0, 127, 128, 128}, {SliderAction::LineLeft, 0, 127, 126, 126},
      {SliderAction::PageRight, 0, 127, 131, 131}, {SliderAction::PageLeft, 0, 127, 123, 123},
      {SliderAction::Track, 1000, 127, 257, 255},  {SliderAction::Track, -20, 127, 0, 0},
      {SliderAction::LineRight, 0, 257, 257, 255}, {SliderAction::LineLeft, 0, 0, 0, 0},
      {SliderAction::PageRight, 0, 255, 257, 255}, {SliderAction::EndTrack, 0, 40, 40, 40},
      {SliderAction::Top, 0, 40, 40, 40},          {SliderAction::Bottom, 0, 40, 40, 40},
      {SliderAction::EndScroll, 0, 256, 256, 255},
  };
  for (const Case& c : cases) {
    SetUp();
    fake::MoveSlider(kRedSlider, SliderAction::Track, c.start);
    fake::ReplaceText(kRgbField, "9,9,9");  // moves all sliders; the next action must rewrite it
    // The text has put the red slider at 9, so it goes back to its start before the action under
    // test; green and blue stay at 9.
    fake::MoveSlider(kRedSlider, SliderAction::Track, c.start);
    fake::MoveSlider(kRedSlider, c.action, c.track);
    RunScript();
    EXPECT_EQ(Position(kRedSlider), c.position) << static_cast<int>(c.action) << " from " << c.start;
    EXPECT_EQ(Text(kRgbField), FormatRgbText({c.red, 9, 9}));
    EXPECT_EQ(Text(kRedReadout), FormatChannelReadout(c.red, 8));
    EXPECT_EQ(Text(kHex888Field), FormatHex888({c.red, 9, 9}));
    EXPECT_EQ(Swatch(), SwatchValue({c.red, 9, 9}));
  }
}

TEST_F(Editing, DraggingToTheRightEndTouchesOnlyThatChannel) {
  for (int32_t p = 130; p <= 300; p += 10) fake::MoveSlider(kGreenSlider, SliderAction::Track, p);
  std::vector<std::string> readouts;
  fake::Run([&readouts] { readouts.push_back(Text(kGreenReadout)); });
  fake::MoveSlider(kGreenSlider, SliderAction::EndTrack);
  RunScript();
  EXPECT_EQ(readouts, std::vector<std::string>{"255 / 63"});
  EXPECT_EQ(WhatTheWindowShows(), (Shown{"RGB( 127, 255, 127)", "&H7FFF7F", "&H7FEF", 127, 257, 127,
                                         "127 / 15", "255 / 63", "127 / 15"}));
}

TEST_F(Editing, EmptyFieldsAndDeletionGiveBlack) {
  for (const int32_t field : {kRgbField, kHex888Field, kHex565Field}) {
    SetUp();
    // The program starts at grey 127, so black shows that the emptied text itself was read as 0. A
    // 7 left behind would show as red in the RGB field and as blue in the hex fields.
    fake::ReplaceText(field, "7");
    fake::Backspace(field);
    RunScript();
    EXPECT_EQ(Text(field), "");
    EXPECT_EQ(Swatch(), 0u) << field;
    EXPECT_EQ(Position(kBlueSlider), 0) << field;
  }
}

TEST_F(Editing, ReadoutsAndKeysThatTheFieldIgnoresChangeNothing) {
  fake::Type(kGreenReadout, "99");
  fake::Focus(kHex565Field);
  fake::PressKey(fake::FakeKey::Enter);
  fake::PressKey(fake::FakeKey::Escape);
  RunScript();
  // The start colour is 127 in each channel, so this is the untouched window.
  EXPECT_EQ(WhatTheWindowShows(), InStepWith({127, 127, 127}));
}

}  // namespace
}  // namespace kolorvik
