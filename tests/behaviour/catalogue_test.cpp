// Choosing named colours from the list.
#include <algorithm>

#include "catalogue/named_colour_list.h"
#include "catalogue/named_colours.h"
#include "sampler/sampler.h"
#include "tests/behaviour/program_fixture.h"
#include "ui/handlers.h"
#include "ui/refresh.h"

namespace kolorvik {
namespace {

using Catalogue = ProgramTest;

// Compares the whole line, spaces and brackets included, and gives -1 when no entry matches. The
// table position serves as the list position, so both must keep the same order.
int32_t IndexOf(std::string_view entry) {
  const auto it = std::find(NamedColourTable.begin(), NamedColourTable.end(), entry);
  return it == NamedColourTable.end() ? -1 : static_cast<int32_t>(it - NamedColourTable.begin());
}

TEST_F(Catalogue, ChoosingAnEntryGoesThroughTheRgbField) {
  fake::ClickEntry(kNamedColourList, IndexOf("AcidGreen = RGB(176, 191, 26)"));
  RunScript();
  // The RGB field keeps the list's own text after the '=', leading space included, while the other
  // controls follow the numbers: 176 / 8 gives 22, 191 / 4 gives 47 and 26 / 8 gives 3, which pack
  // into &HB5E3.
  EXPECT_EQ(WhatTheWindowShows(), (Shown{" RGB(176, 191, 26)", "&HB0BF1A", "&HB5E3", 176, 191, 26, "176 / 22",
                                         "191 / 47", "26 / 3"}));
  EXPECT_EQ(Swatch(), SwatchValue({176, 191, 26}));
  EXPECT_EQ(Text(kNamedColourList), "AcidGreen = RGB(176, 191, 26)");
}

// Aqua and Cyan share one value, and Peach and Peach_ differ by one character, so a lookup by
// colour or by a shortened name would fail here.
TEST_F(Catalogue, EntriesSetTheirOwnValue) {
  struct Case {
    const char* entry;
    ColourState value;
  };
  const Case cases[] = {
      {"Black = RGB(0, 0, 0)", {0, 0, 0}},
      {"White = RGB(255, 255, 255)", {255, 255, 255}},
      {"Aqua = RGB(0, 255, 255)", {0, 255, 255}},
      {"Cyan = RGB(0, 255, 255)", {0, 255, 255}},
      {"Peach = RGB(255, 229, 180)", {255, 229, 180}},
      {"Peach_ = RGB(255, 203, 164)", {255, 203, 164}},
      {"Zomp = RGB(57, 167, 142)", {57, 167, 142}},
  };
  for (const Case& c : cases) {
    SetUp();
    const int32_t index = IndexOf(c.entry);
    ASSERT_GE(index, 0) << c.entry;
    fake::ClickEntry(kNamedColourList, index);
    RunScript();
    Shown expected = InStepWith(c.value);
    expected.rgb = std::string(FieldAt(c.entry, 2, '='));
    EXPECT_EQ(WhatTheWindowShows(), expected) << c.entry;
    EXPECT_EQ(Text(kNamedColourList), c.entry);
  }
}

TEST_F(Catalogue, EveryEntryGivesExactlyItsWrittenNumbers) {
  // The selection rule itself, over the whole table.
  fake::Run([] {
    // A failed ASSERT leaves just this lambda; the script still goes on to close the program.
    for (const std::string_view entry : NamedColourTable) {
      tk::SetControlText(kRgbField, FieldAt(entry, 2, '='));
      OnRgbTextChanged();
      // The expected text takes the numbers between the brackets, such as 176, 191, 26, and puts
      // them into the program's own form, with a space after the opening bracket.
      ASSERT_EQ(FormatRgbText(CurrentColour),
                "RGB( " + std::string(FieldAt(FieldAt(entry, 2, '('), 1, ')')) + ")")
          << entry;
    }
  });
  RunScript();
}

TEST_F(Catalogue, ListKeepsItsEntryAfterTheColourMovesAway) {
  fake::ClickEntry(kNamedColourList, 0);
  fake::MoveSlider(kRedSlider, fake::SliderAction::Track, 3);
  fake::Run([] {
    EXPECT_EQ(Text(kNamedColourList), "AcidGreen = RGB(176, 191, 26)");
    EXPECT_EQ(Text(kRgbField), "RGB( 3, 191, 26)");  // now the program's own form
    // The rule run again for the current entry sets its value again, and twice is as once.
    OnNamedColourSelected();
    OnNamedColourSelected();
  });
  RunScript();
  // The drag had left red at 3, so 176 shows that selecting an unchanged entry again still applies
  // it.
  EXPECT_EQ(CurrentColour, (ColourState{176, 191, 26}));
  EXPECT_EQ(Position(kRedSlider), 176);
  EXPECT_EQ(Text(kRgbField), " RGB(176, 191, 26)");
}

TEST_F(Catalogue, ArrowKeysStepThroughTheEntriesAndApplyEachAtOnce) {
  std::vector<ColourState> seen;
  // Scripted after each key, so it catches the colour before the next key arrives; seen is filled
  // during RunScript.
  auto record = [&seen] { seen.push_back(CurrentColour); };
  fake::ArrowInList(kNamedColourList, fake::FakeKey::Down);  // no entry yet: the first
  fake::Run(record);
  fake::ArrowInList(kNamedColourList, fake::FakeKey::Down);
  fake::Run(record);
  fake::ArrowInList(kNamedColourList, fake::FakeKey::Down);
  fake::Run(record);
  fake::ArrowInList(kNamedColourList, fake::FakeKey::Up);
  fake::Run(record);
  RunScript();
  // Three steps down reach entries 0, 1 and 2, and the step up returns to 1, so the second colour
  // comes twice.
  const std::vector<ColourState> expected = {
      {176, 191, 26}, {124, 185, 232}, {201, 255, 229}, {124, 185, 232}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Text(kNamedColourList), "Aero = RGB(124, 185, 232)");
}

TEST_F(Catalogue, ChoosingWhileSamplingEndsInTheProgramsOwnForm) {
  fakescreen::SetPointer(5, 5);
  fake::PressKey(fake::FakeKey::F4);
  fake::Idle(2);
  fake::ClickEntry(kNamedColourList, 0);
  fake::Run([] { EXPECT_EQ(SamplingOn, 0); });
  RunScript();
  // Ending sampling rewrites the fields, so the RGB field reads "RGB( 176, 191, 26)" and not the
  // list's " RGB(176, 191, 26)".
  EXPECT_EQ(WhatTheWindowShows(), InStepWith({176, 191, 26}));
  EXPECT_EQ(Text(kNamedColourList), "AcidGreen = RGB(176, 191, 26)");
}

TEST_F(Catalogue, ShortcutKeysStayTheWindowsWhileTheListHasTheFocus) {
  fake::Focus(kNamedColourList);
  fake::PressKey(fake::FakeKey::F4);
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 1);
    EXPECT_EQ(Text(kNamedColourList), "");  // the key did not reach the list
  });
  RunScript();
}

}  // namespace
}  // namespace kolorvik
