// Keys of the window, focus movement, the information box and closing.
#include "sampler/sampler.h"
#include "tests/behaviour/program_fixture.h"
#include "tests/expected_info_text.h"
#include "ui/info_box.h"
#include "ui/refresh.h"

namespace kolorvik {
namespace {

using Window = ProgramTest;
using fake::FakeKey;

// Key presses and callbacks are only queued here and take effect in RunScript(), so the focus is
// recorded by a callback placed after each key, and the results are compared once the script has
// run. The eight forward Tabs visit seven controls and then RedReadout again. The two Shift+Tabs
// add the list and RgbField, which makes ten entries in all.
TEST_F(Window, TabAndShiftTabWalkTheFocusableControlsInCreationOrderAndWrap) {
  const std::vector<int32_t> forward = {kRedReadout,  kGreenReadout, kBlueReadout,     kHex565Field,
                                        kHex888Field, kRgbField,     kNamedColourList, kRedReadout};
  std::vector<int32_t> seen;
  auto record = [&seen] { seen.push_back(fake::FocusedControl()); };
  for (size_t i = 0; i < forward.size(); ++i) {
    fake::PressKey(FakeKey::Tab);
    fake::Run(record);
  }
  fake::PressKey(FakeKey::Tab, fake::kShift);  // from RedReadout back to the list
  fake::Run(record);
  fake::PressKey(FakeKey::Tab, fake::kShift);
  fake::Run(record);
  RunScript();
  std::vector<int32_t> expected = forward;
  expected.push_back(kNamedColourList);
  expected.push_back(kRgbField);
  EXPECT_EQ(seen, expected);
}

// Sends no Tab and sets no focus first, so the step back starts with nothing focused and has to
// land on the last control of the ring.
TEST_F(Window, FirstShiftTabFocusesTheList) {
  fake::PressKey(FakeKey::Tab, fake::kShift);
  RunScript();
  EXPECT_EQ(fake::FocusedControl(), kNamedColourList);
}

TEST_F(Window, InfoBoxShowsTheSameTextEachTimeAndHaltsTheLoop) {
  // Captured by reference and filled in while the script runs, so it has to stay in scope until
  // RunScript() returns.
  int32_t waitsWhenOpened = 0;
  fake::Focus(kRgbField);
  fake::PressKey(FakeKey::F1);
  fake::Run([&waitsWhenOpened] {
    EXPECT_TRUE(fake::MessageBoxOpen());
    EXPECT_FALSE(fake::MainWindowEnabled());
    waitsWhenOpened = fake::WaitCount();
  });
  fake::ClickCloseBox();  // the window takes no input while the box shows
  fake::Type(kRgbField, "x");
  // An unchanged wait count means the main loop has not gone round again since the box opened,
  // even with a click and typing queued in between.
  fake::Run([&waitsWhenOpened] { EXPECT_EQ(fake::WaitCount(), waitsWhenOpened); });
  fake::CloseMessageBox();
  fake::Run([] { EXPECT_EQ(fake::FocusedControl(), kRgbField) << "the focus is back where it was"; });
  fake::PressKey(FakeKey::F1);
  fake::CloseMessageBox();
  RunScript();
  ASSERT_EQ(fake::MessageBoxes().size(), 2u);
  for (const fake::MessageBoxShown& box : fake::MessageBoxes()) {
    EXPECT_EQ(box.title, "Info");
    EXPECT_EQ(box.text, kExpectedInfoText);
  }
  EXPECT_EQ(InfoText, kExpectedInfoText);
  EXPECT_EQ(Text(kRgbField), "RGB( 127, 127, 127)");  // neither the click nor the typing got through
}

TEST_F(Window, ShortcutsNeedThePlainKeyAndNeverReachTheFocusedField) {
  fake::Focus(kHex888Field);
  // Alt is left out because Alt+F4 closes the window. F4 to F8 each toggle sampling, so if all
  // three modifier sets got through, the 15 toggles, an odd number, would leave SamplingOn at 1.
  for (const uint32_t modifiers :
       {uint32_t{fake::kShift}, uint32_t{fake::kCtrl}, uint32_t{fake::kShift | fake::kCtrl}}) {
    for (const FakeKey key : {FakeKey::F1, FakeKey::F4, FakeKey::F5, FakeKey::F6, FakeKey::F7, FakeKey::F8}) {
      fake::PressKey(key, modifiers);
    }
  }
  fake::PressKey(FakeKey::F2);
  fake::PressKey(FakeKey::F9);
  fake::Idle(2);
  fake::Run([] {
    EXPECT_EQ(SamplingOn, 0);
    EXPECT_TRUE(fake::MessageBoxes().empty());
    EXPECT_EQ(Text(kHex888Field), "&H7F7F7F");
  });
  // The plain key must still work, otherwise the checks above would also pass with dead shortcuts.
  fake::PressKey(FakeKey::F4);
  fake::Run([] { EXPECT_EQ(SamplingOn, 1); });
  RunScript();
}

TEST_F(Window, EveryWayToCloseEndsWithExitCodeZero) {
  enum class Way { CloseBox, AltF4 };
  for (const Way way : {Way::CloseBox, Way::AltF4}) {
    // Each pass ends the program, and the counts below expect exactly one release per run, so the
    // second way needs a fresh start.
    SetUp();
    fake::Focus(kRgbField);
    if (way == Way::CloseBox)
      fake::ClickCloseBox();
    else
      fake::PressKey(FakeKey::F4, fake::kAlt);
    EXPECT_EQ(RunAsScripted(), 0);
    // Tells a run ended by the close request from one that stopped because the script had no steps
    // left.
    EXPECT_FALSE(fake::ScriptRanOut());
    EXPECT_EQ(SamplingOn, 0);  // Alt+F4 is no sampling key
    EXPECT_EQ(fakescreen::Taken().screensReleased, 1);
    EXPECT_EQ(fakescreen::Taken().libraryUnloads, 1);
    EXPECT_EQ(fake::ReleaseCount(), 1);
    EXPECT_FALSE(fake::MainWindow().open);
  }
}

TEST_F(Window, AProgramMadeChangeNeverCallsAHandler) {
  // The fake reports every change of an edit field's text, the program's own
  // too; only the user's may reach a handler.
  fake::Run([] {
    tk::SetControlText(kHex888Field, "&H000000");
    tk::SetControlText(kRgbField, "1,2,3");
    // Checked in the same callback as the two writes: a handler reacting to them would have left
    // 0, 0, 0 or 1, 2, 3 here instead of the starting grey.
    EXPECT_EQ(CurrentColour, (ColourState{127, 127, 127}));
  });
  RunScript();
}

}  // namespace
}  // namespace kolorvik
