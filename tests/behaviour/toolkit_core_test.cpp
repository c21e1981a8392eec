// The toolkit's own rules, on the fake platform without the program: which
// keys the window takes and what they do, slider arithmetic at the edges of
// the integer range, and how fills are clipped to a canvas's surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "ui/toolkit_backend.h"
#include "ui/toolkit_fake.h"

namespace kolorvik {
namespace {

constexpr tk::ControlId kWindow = 1, kField = 2, kList = 3, kCanvas = 4, kSlider = 5;

class ToolkitCore : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    ASSERT_TRUE(tk::InitToolkit());
    ASSERT_TRUE(tk::OpenWindow(kWindow, {400, 260}, "t"));
    tk::CreateEditField(kField, {0, 0, 50, 20}, "", tk::EditStyle::Editable, "field");
    tk::CreateDropDownList(kList, {0, 30, 50, 30}, "list");
    tk::CreateCanvas(kCanvas, {100, 0, 120, 145}, "");
    tk::CreateSlider(kSlider, {0, 70, 100, 20}, {0, 260, 4}, "slider");
    tk::AddShortcut(kWindow, tk::Key::F4, 19);
    tk::AddShortcut(kWindow, tk::Key::F1, 23);
  }
  void TearDown() override { tk::ReleaseAll(); }

  // The event the key left in the queue: a command's number, -1 for a close
  // request, 0 for none.
  static int32_t Queued() {
    switch (tk::WaitForEvent(0)) {
      case tk::WaitResult::Command: return tk::EventCommand();
      case tk::WaitResult::CloseRequest: return -1;
      case tk::WaitResult::Neutral: return 0;
    }
    return 0;
  }
};

TEST_F(ToolkitCore, KeysTheWindowTakesAndWhatTheyDo) {
  using tk::Key;
  using O = tk::KeyOutcome;
  struct Case {
    const char* what;
    tk::KeyEvent key;
    O outcome;
    int32_t queued;
    tk::ControlId focusAfter;  // with the field focused before
  };
  const Case cases[] = {
      {"plain F4", {Key::F4, tk::kNoModifier, true, false, false}, O::Taken, 19, kField},
      {"F4 held: its repeats", {Key::F4, tk::kNoModifier, true, true, false}, O::Taken, 0, kField},
      {"F4 let go", {Key::F4, tk::kNoModifier, false, false, false}, O::PassOn, 0, kField},
      {"Shift+F4", {Key::F4, tk::kShift, true, false, false}, O::Taken, 0, kField},
      {"Ctrl+F1", {Key::F1, tk::kCtrl, true, false, false}, O::Taken, 0, kField},
      {"Alt+F4 closes", {Key::F4, tk::kAlt, true, false, false}, O::Taken, -1, kField},
      {"Alt+F4 held closes once", {Key::F4, tk::kAlt, true, true, false}, O::Taken, 0, kField},
      {"Shift+Alt+F4 closes", {Key::F4, tk::kShift | tk::kAlt, true, false, false}, O::Taken, -1, kField},
      {"F4 over the open list", {Key::F4, tk::kNoModifier, true, false, true}, O::Taken, 19, kField},
      {"F9 is no shortcut", {Key::F9, tk::kNoModifier, true, false, false}, O::PassOn, 0, kField},
      {"Tab", {Key::Tab, tk::kNoModifier, true, false, false}, O::Taken, 0, kList},
      {"Shift+Tab wraps", {Key::Tab, tk::kShift, true, false, false}, O::Taken, 0, kList},
      {"held Tab goes on", {Key::Tab, tk::kNoModifier, true, true, false}, O::Taken, 0, kList},
      {"Ctrl+Tab", {Key::Tab, tk::kCtrl, true, false, false}, O::PassOn, 0, kField},
      {"Tab over the open list", {Key::Tab, tk::kNoModifier, true, false, true}, O::PassOn, 0, kField},
      {"another key", {Key::Other, tk::kNoModifier, true, false, false}, O::PassOn, 0, kField},
  };
  for (const Case& c : cases) {
    backend::FocusControl(kField);
    EXPECT_EQ(tk::ReportKey(c.key), c.outcome) << c.what;
    EXPECT_EQ(Queued(), c.queued) << c.what;
    EXPECT_EQ(Queued(), 0) << c.what << ": one event at most";
    EXPECT_EQ(fake::FocusedControl(), c.focusAfter) << c.what;
  }
}

TEST_F(ToolkitCore, TabWithNothingFocusedGoesToTheFirstOrTheLast) {
  EXPECT_EQ(fake::FocusedControl(), 0);
  tk::ReportKey({tk::Key::Tab, tk::kShift, true, false, false});
  EXPECT_EQ(fake::FocusedControl(), kList);
  SetUp();
  tk::ReportKey({tk::Key::Tab, tk::kNoModifier, true, false, false});
  EXPECT_EQ(fake::FocusedControl(), kField);
}

TEST_F(ToolkitCore, SliderStepsNeverWrapAtTheEndsOfTheRange) {
  tk::ControlRecord wide;
  wide.kind = tk::ControlKind::Slider;
  wide.range = {INT32_MIN, INT32_MAX, 1};
  using A = tk::SliderAction;
  EXPECT_EQ(tk::SliderPositionAfter(wide, INT32_MAX, A::LineRight, 0), INT32_MAX);
  EXPECT_EQ(tk::SliderPositionAfter(wide, INT32_MIN, A::LineLeft, 0), INT32_MIN);
  wide.range.page = INT32_MAX;
  EXPECT_EQ(tk::SliderPositionAfter(wide, INT32_MIN + 1, A::PageLeft, 0), INT32_MIN);
  // A page larger than the range leaves only the minimum to reach.
  tk::ControlRecord narrow = wide;
  narrow.range = {0, 3, 10};
  EXPECT_EQ(tk::SliderPositionAfter(narrow, 0, A::PageRight, 0), 0);
  EXPECT_EQ(tk::SliderPositionAfter(narrow, 0, A::Track, 2), 0);
  // A top beyond 32 bits, below them, and the range of this window's sliders.
  tk::ControlRecord far = wide;
  far.range = {0, INT32_MAX, 0};
  EXPECT_EQ(tk::SliderTop(far), INT32_MAX);
  EXPECT_EQ(tk::SliderPositionAfter(far, 5, A::LineRight, 0), 6);
  far.range = {INT32_MIN, -5, INT32_MAX};
  EXPECT_EQ(tk::SliderTop(far), INT32_MIN);
  far.range = {0, 260, 0};  // no page: the maximum is the top
  EXPECT_EQ(tk::SliderTop(far), 260);
  far.range = {0, 260, 4};
  EXPECT_EQ(tk::SliderTop(far), 257);
}

TEST_F(ToolkitCore, AReportedActionIsShownThenPassedOn) {
  tk::SetSliderPosition(kSlider, 300);
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 257);
  tk::ReportSliderAction(kSlider, tk::SliderAction::PageLeft);
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 253);
  EXPECT_EQ(fake::Position(kSlider), 253);
  tk::ReportSliderAction(kField, tk::SliderAction::PageLeft);  // not a slider: nothing
  tk::ReportSliderAction(99, tk::SliderAction::PageLeft);
  EXPECT_EQ(tk::GetSliderPosition(kField), 0);
}

TEST_F(ToolkitCore, FillsAreClippedToTheSurface) {
  struct Case {
    const char* what;
    tk::Rect rect;
    int32_t painted;
  };
  const Case cases[] = {
      {"the whole control", {0, 0, 120, 145}, 116 * 141},
      {"inside", {10, 10, 5, 4}, 20},
      {"over the left and top", {-3, -2, 5, 4}, 2 * 2},
      {"over the right and bottom", {114, 139, 10, 10}, 2 * 2},
      {"empty", {10, 10, 0, 5}, 0},
      {"negative size", {10, 10, -5, 5}, 0},
      {"wholly outside", {116, 0, 5, 5}, 0},
      {"a corner beyond 32 bits", {INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX}, 0},
      {"from far left, wide", {INT32_MIN, 0, INT32_MAX, 1}, 0},
      {"from far left, wider", {-10, 0, INT32_MAX, 1}, 116},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(tk::OpenDrawing(kCanvas));
    tk::FillRectangle(kCanvas, {0, 0, 120, 145}, 0xFFFFFFu);
    tk::FillRectangle(kCanvas, c.rect, 0x123456u);
    tk::CloseDrawing(kCanvas);
    const std::vector<uint32_t>& pixels = fake::Find(kCanvas)->pixels;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x123456u), c.painted) << c.what;
  }
}

TEST_F(ToolkitCore, NumbersThatNameNoControlDoNothing) {
  tk::CreateLabel(kField, {0, 0, 10, 10}, "again", tk::LabelStyle::Plain, "");  // number taken
  EXPECT_EQ(tk::FindControl(kField)->kind, tk::ControlKind::EditField);
  EXPECT_EQ(tk::GetControlText(42), "");
  tk::SetControlText(42, "x");
  EXPECT_FALSE(tk::OpenDrawing(kField));
  tk::ReleaseAll();
  EXPECT_EQ(tk::FindControl(kField), nullptr);
  EXPECT_EQ(tk::ControlTable().size(), 4u);  // still readable as a record
  tk::SetControlText(kField, "after the end");
  EXPECT_EQ(fake::Text(kField), "");
}

TEST_F(ToolkitCore, NumbersOutsideTheRangeMakeNothing) {
  for (const tk::ControlId id : {tk::ControlId{0}, tk::ControlId{-1}, tk::kLastControlId + 1}) {
    tk::CreateLabel(id, {0, 100, 10, 10}, "out", tk::LabelStyle::Plain, "");
    EXPECT_EQ(tk::FindControl(id), nullptr) << id;
  }
  tk::CreateLabel(tk::kLastControlId, {0, 100, 10, 10}, "last", tk::LabelStyle::Plain, "");
  ASSERT_NE(tk::FindControl(tk::kLastControlId), nullptr);
  EXPECT_EQ(fake::Text(tk::kLastControlId), "last");
  tk::ReleaseAll();
  fake::Reset();
  ASSERT_TRUE(tk::InitToolkit());
  EXPECT_FALSE(tk::OpenWindow(tk::kLastControlId + 1, {400, 260}, "t"));
}

}  // namespace
}  // namespace kolorvik
