// The toolkit's own rules, on the fake platform without the program: which
// keys the window takes and what they do, the key state, the closed list's
// keys, slider arithmetic at the edges of the integer range and held slider
// presses, how fills are clipped to a canvas's surface, and the changes that
// change nothing and so reach no platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit_backend.h"
#include "ui/toolkit_fake.h"

namespace kolorvik {
namespace {

// The window shares one series of numbers with its controls, so none of these may repeat.
constexpr tk::ControlId kWindow = 1, kField = 2, kList = 3, kCanvas = 4, kSlider = 5;

// A small window with one control of each kind the tests need and two shortcuts. Tests change it
// through the tk calls and read the result back through fake.
class ToolkitCore : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    // A fatal failure in SetUp makes gtest skip the test's body, so no test runs without its
    // window.
    ASSERT_TRUE(tk::InitToolkit());
    ASSERT_TRUE(tk::OpenWindow(kWindow, {400, 260}, "t"));
    // The field and the list are the only stops for Tab here: Shift+Tab from the field lands on
    // the list, although the canvas and the slider are created after it.
    tk::CreateEditField(kField, {0, 0, 50, 20}, "", tk::EditStyle::Editable, "field");
    tk::CreateDropDownList(kList, {0, 30, 50, 30}, "list");
    tk::CreateCanvas(kCanvas, {100, 0, 120, 145}, "");
    // The range is minimum, maximum and page. With a page of 4 the highest position is 260 - 4 +
    // 1, which is 257.
    tk::CreateSlider(kSlider, {0, 70, 100, 20}, {0, 260, 4}, "slider");
    tk::AddShortcut(kWindow, tk::Key::F4, 19);
    tk::AddShortcut(kWindow, tk::Key::F1, 23);
  }
  // Some tests call ReleaseAll themselves, so it has to bear being called a second time.
  void TearDown() override { tk::ReleaseAll(); }

  // The event the key left in the queue: a command's number, -1 for a close
  // request, 0 for none.
  static int32_t Queued() {
    // A timeout of 0 asks without waiting. The call takes the event out of the queue, so a second
    // call shows whether another one was behind it.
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
    // The values after the modifiers are, in order: pressed rather than let go, a repeat, and the
    // list being open.
    tk::KeyEvent key;
    O outcome;
    int32_t queued;
    tk::ControlId focusAfter;  // with the field focused before
  };
  // Taken does not mean that something happens: Shift+F4 is kept from the controls but queues
  // nothing. Alt+F4 queues a close request, -1, in place of command 19, and its repeats queue no
  // more.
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
    // The Tab rows move the focus to the list, so it is set back before each row.
    backend::FocusControl(kField);
    EXPECT_EQ(tk::ReportKey(c.key), c.outcome) << c.what;
    EXPECT_EQ(Queued(), c.queued) << c.what;
    EXPECT_EQ(Queued(), 0) << c.what << ": one event at most";
    EXPECT_EQ(fake::FocusedControl(), c.focusAfter) << c.what;
  }
}

// On the page the browser comes after the window: the keys the program
// ignores are the browser's, and Alt+F4 closes the browser's window.
TEST_F(ToolkitCore, KeysThePageLeavesToTheBrowser) {
  using tk::Key;
  using O = tk::KeyOutcome;
  struct Case {
    const char* what;
    Key key;
    uint32_t modifiers;
    // The same key, asked once with the controls next in line and once with the browser.
    O onDesktop, onPage;
  };
  const Case cases[] = {
      {"plain F4", Key::F4, tk::kNoModifier, O::Taken, O::Taken},
      {"Ctrl+F4", Key::F4, tk::kCtrl, O::Taken, O::PassOn},
      {"Shift+F1", Key::F1, tk::kShift, O::Taken, O::PassOn},
      {"Alt+F4", Key::F4, tk::kAlt, O::Taken, O::PassOn},
      {"F5 is no shortcut here", Key::F5, tk::kNoModifier, O::PassOn, O::PassOn},
      {"Tab", Key::Tab, tk::kNoModifier, O::Taken, O::Taken},
      {"Shift+Tab", Key::Tab, tk::kShift, O::Taken, O::Taken},
      {"Ctrl+Tab", Key::Tab, tk::kCtrl, O::PassOn, O::PassOn},
      {"a character", Key::Character, tk::kNoModifier, O::PassOn, O::PassOn},
  };
  // WindowKeyOutcome is told who gets the keys that are passed on, so one run can check both
  // answers side by side.
  for (const Case& c : cases) {
    EXPECT_EQ(tk::WindowKeyOutcome(c.key, c.modifiers, false, tk::KeysPassedTo::Controls), c.onDesktop)
        << c.what;
    EXPECT_EQ(tk::WindowKeyOutcome(c.key, c.modifiers, false, tk::KeysPassedTo::Browser), c.onPage) << c.what;
  }
}

// A press of a key that is down already is a repeat, whatever the platform
// marked; a key let go while another program had the keyboard is forgotten
// unless the platform says it is still down.
TEST_F(ToolkitCore, TheKeyStateMarksRepeats) {
  // Reports the stroke to the key state and then the key itself, always with the repeat mark off.
  // A result of 0 for a press therefore shows that the state, not the mark, made it a repeat.
  const auto f4 = [](uint32_t code, bool press) {
    tk::ReportKeyStroke(code, press);
    tk::KeyEvent e{tk::Key::F4, tk::kNoModifier, press, false, false};
    // The code tells one physical key from another; Key::F4 is only the meaning, which codes 70
    // and 71 share here.
    e.code = code;
    tk::ReportKey(e);
    return Queued();
  };
  EXPECT_EQ(f4(70, true), 19) << "a first press";
  EXPECT_EQ(f4(70, true), 0) << "pressed again while down";
  EXPECT_EQ(f4(70, false), 0) << "let go";
  EXPECT_EQ(f4(70, true), 19) << "a first press again";
  EXPECT_EQ(f4(71, true), 19) << "another key of the same meaning";
  tk::ReportKeyStroke(72, true);
  // At this point 70, 71 and 72 are down. The platform names only 71 as still held, so the other
  // two are dropped.
  const std::vector<uint32_t> still = {71};
  tk::ReportKeyboardBack(&still);
  EXPECT_EQ(tk::KeysDown(), still);
  EXPECT_EQ(f4(71, true), 0) << "still down while away: a repeat";
  // With no list from the platform all keys count as let go, so the next press of 70 is a first
  // press again.
  tk::ReportKeyboardBack(nullptr);
  EXPECT_TRUE(tk::KeysDown().empty());
  EXPECT_EQ(f4(70, true), 19) << "let go while away";
}

// The cases that differed between platforms come first: "bl" after
// BlueViolet, "xq" with nothing chosen, and the page keys.
TEST(ClosedListKeys, EachKeyChoosesTheSameEntryEverywhere) {
  // The expected indexes count from 0 in this order: Blue is 2, BlueViolet 3, BlueYonder 4, Quartz
  // 6 and Zomp 8. Adding or moving a name shifts them.
  const std::vector<std::string> names = {"Black", "BlackBean", "Blue",   "BlueViolet", "BlueYonder",
                                          "Blush", "Quartz",    "Xanadu", "Zomp"};
  std::vector<std::string> many;
  // Fifty entries, E100 to E149, so that a page fits between the ends; the last index is 49.
  for (int32_t i = 0; i < 50; ++i) many.push_back("E" + std::to_string(100 + i));
  struct Step {
    tk::Key key;
    char32_t character;
    uint32_t atMs;
  };
  using tk::Key;
  struct Case {
    const char* what;
    const std::vector<std::string>* entries;
    int32_t chosen;
    std::vector<Step> keys;
    int32_t after;
  };
  // Spells a text as one key press per letter, gap milliseconds apart: "bl" from 5000 with a gap
  // of 200 gives b at 5000 and l at 5200.
  const auto letters = [](const char* text, uint32_t from, uint32_t gap) {
    std::vector<Step> steps;
    for (uint32_t i = 0; text[i] != '\0'; ++i)
      steps.push_back({Key::Character, static_cast<char32_t>(text[i]), from + i * gap});
    return steps;
  };
  // In the first row b moves on from 3 to 4, and BlueYonder also fits "bl", so l leaves it there.
  // In the second x chooses Xanadu, nothing starts with "xq", and q alone finds Quartz at 6. The
  // page rows need kListPage to lie between 9 and 40: with less, PageDown from 40 would not reach
  // 49, and with more, PageUp from 40 would stop at 0 instead of moving a full page.
  const Case cases[] = {
      {"bl quickly after BlueViolet: on from it", &names, 3, letters("bl", 5000, 200), 4},
      {"xq with nothing chosen: q starts again", &names, -1, letters("xq", 5000, 200), 6},
      {"PageDown moves by a page", &many, 5, {{Key::PageDown, 0, 0}}, 5 + tk::kListPage},
      {"PageUp moves back by a page", &many, 40, {{Key::PageUp, 0, 0}}, 40 - tk::kListPage},
      {"PageUp stops at the top", &many, 5, {{Key::PageUp, 0, 0}}, 0},
      {"PageDown stops at the end", &many, 40, {{Key::PageDown, 0, 0}}, 49},
      {"PageDown from nothing: the first", &many, -1, {{Key::PageDown, 0, 0}}, 0},
      {"Down from nothing: the first", &names, -1, {{Key::Down, 0, 0}}, 0},
      {"Right steps like Down", &names, 2, {{Key::Right, 0, 0}}, 3},
      {"Left steps like Up", &names, 2, {{Key::Left, 0, 0}}, 1},
      {"Up at the top stays", &names, 0, {{Key::Up, 0, 0}}, 0},
      {"Down at the end stays", &names, 8, {{Key::Down, 0, 0}}, 8},
      {"Home", &names, 5, {{Key::Home, 0, 0}}, 0},
      {"End", &names, 2, {{Key::End, 0, 0}}, 8},
      {"a letter: the next entry it starts", &names, 3, letters("b", 5000, 0), 4},
      {"the same letter again steps on", &names, -1, letters("bbb", 5000, 100), 2},
      {"the same letter round the end", &names, 5, letters("b", 5000, 0), 0},
      {"a prefix narrows the choice", &names, -1, letters("blu", 5000, 100), 2},
      {"a prefix keeps the entry that fits", &names, 4, letters("bluey", 5000, 100), 4},
      {"upper case as lower", &names, -1, letters("Z", 5000, 0), 8},
      {"a letter after a second starts afresh", &names, -1, letters("bq", 5000, 1500), 6},
      {"a letter no entry starts: unchanged", &names, 2, letters("y", 5000, 0), 2},
  };
  for (const Case& c : cases) {
    // Carries the typed letters from one key to the next. It is new for each case, so that letters
    // of an earlier case cannot join a prefix.
    tk::TypeAhead typed;
    int32_t chosen = c.chosen;
    for (const Step& s : c.keys) {
      tk::KeyEvent e;
      e.key = s.key;
      e.character = s.character;
      e.timeMs = s.atMs;
      ASSERT_TRUE(tk::ClosedListTakes(e.key, e.modifiers)) << c.what;
      // The result goes back in as the chosen entry, so later keys start from where the earlier
      // ones led.
      chosen = tk::ListEntryAfter(*c.entries, chosen, e, typed);
    }
    EXPECT_EQ(chosen, c.after) << c.what;
  }
  EXPECT_FALSE(tk::ClosedListTakes(Key::Down, tk::kAlt)) << "Alt+Down opens the list";
  EXPECT_FALSE(tk::ClosedListTakes(Key::Character, tk::kCtrl)) << "Ctrl+letter";
  EXPECT_TRUE(tk::ClosedListTakes(Key::Character, tk::kShift)) << "Shift+letter";
  // Tab is left alone by the list so that it can move the focus.
  EXPECT_FALSE(tk::ClosedListTakes(Key::Tab, tk::kNoModifier));
}

// The handler takes no arguments and so counts here; the test sets the count to 0 before it binds
// the handler.
int32_t g_listChanges = 0;
void OnListChanged() { ++g_listChanges; }

// On the focused closed list a key the list takes is taken, its choice shown
// and reported as the user's; on the open list or a field it passes on.
TEST_F(ToolkitCore, TheClosedListChoosesByTheSharedRule) {
  for (const char* name : {"Black", "Blue", "BlueViolet"}) tk::AddListEntry(kList, name);
  g_listChanges = 0;
  tk::BindHandler(kList, OnListChanged, tk::NotifyOn::ChangesOnly);
  // A reference, so the checks below see the count as it stands at that moment.
  const int32_t& changes = g_listChanges;
  backend::FocusControl(kList);
  tk::KeyEvent end{tk::Key::End, tk::kNoModifier, true, false, false};
  EXPECT_EQ(tk::ReportKey(end), tk::KeyOutcome::Taken);
  EXPECT_EQ(fake::Text(kList), "BlueViolet");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(tk::ReportKey(end), tk::KeyOutcome::Taken) << "taken, though it changes nothing";
  EXPECT_EQ(changes, 1) << "no change, no report";
  tk::KeyEvent open = end;
  // Home would lead to "Black". The last check still finds "BlueViolet", which shows that neither
  // of the two passed-on keys touched the list.
  open.key = tk::Key::Home;
  open.popupOpen = true;
  EXPECT_EQ(tk::ReportKey(open), tk::KeyOutcome::PassOn) << "the open list's own";
  backend::FocusControl(kField);
  open.popupOpen = false;
  EXPECT_EQ(tk::ReportKey(open), tk::KeyOutcome::PassOn) << "a field's";
  EXPECT_EQ(fake::Text(kList), "BlueViolet");
}

// The arrows are the ends of the bar, the trough the rest beside the thumb.
// A held trough stops once the thumb reaches the pointer.
TEST_F(ToolkitCore, HeldSliderPressesStepAndRepeatAsTheSharedCodeTimes) {
  using A = tk::SliderAction;
  // A bar 100 wide with arrows of 17 and a thumb of 17. With the thumb at 40 the parts are 0 to 16
  // arrow, 17 to 39 trough, 40 to 56 thumb, 57 to 82 trough and 83 to 99 arrow.
  const auto at = [](int32_t x, int32_t thumb) { return tk::SliderPlace{x, 100, thumb, thumb + 17, 17}; };
  EXPECT_EQ(tk::SliderPartAt(at(0, 40)), A::LineLeft);
  EXPECT_EQ(tk::SliderPartAt(at(16, 40)), A::LineLeft);
  EXPECT_EQ(tk::SliderPartAt(at(17, 40)), A::PageLeft);
  EXPECT_EQ(tk::SliderPartAt(at(40, 40)), A::Track);
  EXPECT_EQ(tk::SliderPartAt(at(57, 40)), A::PageRight);
  EXPECT_EQ(tk::SliderPartAt(at(83, 40)), A::LineRight);

  tk::SetSliderPosition(kSlider, 100);
  EXPECT_EQ(tk::ReportSliderPress(kSlider, at(90, 40)), tk::kSliderRepeatDelayMs);
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 101) << "the arrow steps at once";
  EXPECT_EQ(tk::ReportSliderHeld(kSlider, at(90, 40)), tk::kSliderRepeatMs);
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 102) << "and again while held";
  tk::ReportSliderRelease(kSlider);
  EXPECT_EQ(tk::ReportSliderHeld(kSlider, at(90, 40)), 0) << "let go: no more";
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 102);

  // 70 lies right of the thumb, which ends before 57, so the press adds a page of 4 to 102.
  EXPECT_EQ(tk::ReportSliderPress(kSlider, at(70, 40)), tk::kSliderRepeatDelayMs);
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 106) << "the trough pages";
  // The caller passes the thumb's new place with each repeat. At 50 the thumb ends before 67 and
  // 70 is still beyond it; at 60 it covers 60 to 76, so the repeats stop and the position stays at
  // 110.
  EXPECT_EQ(tk::ReportSliderHeld(kSlider, at(70, 50)), tk::kSliderRepeatMs);
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 110);
  EXPECT_EQ(tk::ReportSliderHeld(kSlider, at(70, 60)), 0) << "the thumb is under the pointer";
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 110);
  tk::ReportSliderRelease(kSlider);

  EXPECT_EQ(tk::ReportSliderPress(kSlider, at(45, 40)), 0) << "the thumb: the platform drags it";
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 110);
  EXPECT_EQ(tk::ReportSliderPress(kField, at(90, 40)), 0) << "not a slider";
}

// The same text again and a fill that changes no pixel reach no platform:
// each would repaint, and while sampling end every wait at once.
TEST_F(ToolkitCore, ChangesThatChangeNothingReachNoPlatform) {
  tk::SetControlText(kField, "abc");
  // Later counts are compared with this one, so the writes made by SetUp and by the first text do
  // not matter.
  const int32_t once = fake::WriteCount();
  tk::SetControlText(kField, "abc");
  EXPECT_EQ(fake::WriteCount(), once);
  ASSERT_TRUE(tk::OpenDrawing(kCanvas));
  tk::FillRectangle(kCanvas, {0, 0, 120, 145}, 0xFFFFFFu);
  EXPECT_EQ(fake::WriteCount(), once) << "white on a new, white canvas";
  tk::FillRectangle(kCanvas, {0, 0, 120, 145}, 0x102030u);
  tk::FillRectangle(kCanvas, {10, 10, 5, 5}, 0x102030u);
  tk::FillRectangle(kCanvas, {0, 0, 120, 145}, 0xFF102030u);  // the top byte counts for nothing
  // Of the three fills only the first changed pixels; the second lies inside it in the same
  // colour, and the third differs only in the ignored top byte.
  EXPECT_EQ(fake::WriteCount(), once + 1);
  tk::FillRectangle(kCanvas, {10, 10, 1, 1}, 0x405060u);
  EXPECT_EQ(fake::WriteCount(), once + 2) << "one pixel changes";
  tk::CloseDrawing(kCanvas);
}

TEST_F(ToolkitCore, TabWithNothingFocusedGoesToTheFirstOrTheLast) {
  EXPECT_EQ(fake::FocusedControl(), 0);
  tk::ReportKey({tk::Key::Tab, tk::kShift, true, false, false});
  EXPECT_EQ(fake::FocusedControl(), kList);
  // Builds the window anew so that nothing is focused again; otherwise Tab would go on from the
  // list.
  SetUp();
  tk::ReportKey({tk::Key::Tab, tk::kNoModifier, true, false, false});
  EXPECT_EQ(fake::FocusedControl(), kField);
}

// Works on records filled in by hand, since SliderPositionAfter and SliderTop need no control on
// the window.
TEST_F(ToolkitCore, SliderStepsNeverWrapAtTheEndsOfTheRange) {
  tk::ControlRecord wide;
  wide.kind = tk::ControlKind::Slider;
  // A page of 1 makes the top equal to the maximum, so both ends of the 32-bit range can be
  // reached and stepped against.
  wide.range = {INT32_MIN, INT32_MAX, 1};
  using A = tk::SliderAction;
  EXPECT_EQ(tk::SliderPositionAfter(wide, INT32_MAX, A::LineRight, 0), INT32_MAX);
  EXPECT_EQ(tk::SliderPositionAfter(wide, INT32_MIN, A::LineLeft, 0), INT32_MIN);
  wide.range.page = INT32_MAX;
  // One page back from here would lie far below INT32_MIN, so the step has to stop at the minimum.
  EXPECT_EQ(tk::SliderPositionAfter(wide, INT32_MIN + 1, A::PageLeft, 0), INT32_MIN);
  // A page larger than the range leaves only the minimum to reach.
  tk::ControlRecord narrow = wide;
  // 3 - 10 + 1 is -6, below the minimum, so the top becomes 0 and neither paging nor dragging can
  // leave it.
  narrow.range = {0, 3, 10};
  EXPECT_EQ(tk::SliderPositionAfter(narrow, 0, A::PageRight, 0), 0);
  EXPECT_EQ(tk::SliderPositionAfter(narrow, 0, A::Track, 2), 0);
  // A top beyond 32 bits, below them, and the range of this window's sliders.
  tk::ControlRecord far = wide;
  // With a page of 0 the usual sum, maximum - page + 1, would be one more than 32 bits hold; the
  // top is the maximum itself.
  far.range = {0, INT32_MAX, 0};
  EXPECT_EQ(tk::SliderTop(far), INT32_MAX);
  EXPECT_EQ(tk::SliderPositionAfter(far, 5, A::LineRight, 0), 6);
  // -5 - INT32_MAX + 1 is -2147483651, three below INT32_MIN, so the top is held at the minimum.
  far.range = {INT32_MIN, -5, INT32_MAX};
  EXPECT_EQ(tk::SliderTop(far), INT32_MIN);
  far.range = {0, 260, 0};  // no page: the maximum is the top
  EXPECT_EQ(tk::SliderTop(far), 260);
  far.range = {0, 260, 4};
  EXPECT_EQ(tk::SliderTop(far), 257);
}

TEST_F(ToolkitCore, AReportedActionIsShownThenPassedOn) {
  tk::SetSliderPosition(kSlider, 300);
  // 300 is beyond the top of 257 and is cut back to it; the page of 4 then leads to 253, both in
  // the toolkit's record and on the fake platform.
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 257);
  tk::ReportSliderAction(kSlider, tk::SliderAction::PageLeft);
  EXPECT_EQ(tk::GetSliderPosition(kSlider), 253);
  EXPECT_EQ(fake::Position(kSlider), 253);
  tk::ReportSliderAction(kField, tk::SliderAction::PageLeft);  // not a slider: nothing
  tk::ReportSliderAction(99, tk::SliderAction::PageLeft);
  EXPECT_EQ(tk::GetSliderPosition(kField), 0);
}

// A control of 120 by 145 has a surface of 116 by 141, and the expected counts follow from that
// smaller size.
TEST_F(ToolkitCore, FillsAreClippedToTheSurface) {
  struct Case {
    const char* what;
    tk::Rect rect;
    int32_t painted;
  };
  // {-3, -2, 5, 4} ends before column 2 and row 2, which leaves 2 * 2 pixels. INT32_MIN +
  // INT32_MAX is -1, so that fill ends left of the surface, while the one from -10 covers all 116
  // columns of a single row.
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
    // Wipes what the previous row painted, so that the count belongs to this row alone.
    tk::FillRectangle(kCanvas, {0, 0, 120, 145}, 0xFFFFFFu);
    tk::FillRectangle(kCanvas, c.rect, 0x123456u);
    tk::CloseDrawing(kCanvas);
    const std::vector<uint32_t>& pixels = fake::Find(kCanvas)->pixels;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x123456u), c.painted) << c.what;
  }
}

TEST_F(ToolkitCore, NumbersThatNameNoControlDoNothing) {
  // The first control keeps the number, and the label is not made.
  tk::CreateLabel(kField, {0, 0, 10, 10}, "again", tk::LabelStyle::Plain, "");  // number taken
  EXPECT_EQ(tk::FindControl(kField)->kind, tk::ControlKind::EditField);
  EXPECT_EQ(tk::GetControlText(42), "");
  tk::SetControlText(42, "x");
  EXPECT_FALSE(tk::OpenDrawing(kField));
  tk::ReleaseAll();
  EXPECT_EQ(tk::FindControl(kField), nullptr);
  // The field, the list, the canvas and the slider; the refused label left no record. Releasing
  // ends the lookup by number but keeps the table.
  EXPECT_EQ(tk::ControlTable().size(), 4u);  // still readable as a record
  tk::SetControlText(kField, "after the end");
  EXPECT_EQ(fake::Text(kField), "");
}

// Valid numbers run from 1 to kLastControlId, both included, and the same upper limit holds for
// the window.
TEST_F(ToolkitCore, NumbersOutsideTheRangeMakeNothing) {
  for (const tk::ControlId id : {tk::ControlId{0}, tk::ControlId{-1}, tk::kLastControlId + 1}) {
    tk::CreateLabel(id, {0, 100, 10, 10}, "out", tk::LabelStyle::Plain, "");
    EXPECT_EQ(tk::FindControl(id), nullptr) << id;
  }
  tk::CreateLabel(tk::kLastControlId, {0, 100, 10, 10}, "last", tk::LabelStyle::Plain, "");
  ASSERT_NE(tk::FindControl(tk::kLastControlId), nullptr);
  EXPECT_EQ(fake::Text(tk::kLastControlId), "last");
  // The window from SetUp has to go first, so that the refusal below can only come from the
  // number.
  tk::ReleaseAll();
  fake::Reset();
  ASSERT_TRUE(tk::InitToolkit());
  EXPECT_FALSE(tk::OpenWindow(tk::kLastControlId + 1, {400, 260}, "t"));
}

}  // namespace
}  // namespace kolorvik
