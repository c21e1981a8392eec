// Tab and Shift+Tab: creation order of the focusable controls, wrapping round.
#include "driver.h"

namespace e2e {
namespace {

struct Step {
  bool backward;
  int32_t focused;  // control number that has the focus afterwards
  const char* name;
};

bool Press(const Step& s) {
  if (s.backward) {
    PressKey(VK_TAB, {VK_SHIFT});
  } else {
    PressKey(VK_TAB);
  }
  return WaitUntil([&] { return CtlId(ProgramFocus()) == s.focused; });
}

void Run(std::initializer_list<Step> steps) {
  for (const Step& s : steps) {
    const bool ok = Press(s);
    Check(ok, std::string(s.backward ? "Shift+Tab" : "Tab") + " focuses " + s.name,
          "focus on control " + std::to_string(CtlId(ProgramFocus())));
  }
}

}  // namespace

// Right after start-up no control has the focus.
void CheckTabOrderFromNothing(bool backward) {
  ActivateProgram();
  Check(CtlId(ProgramFocus()) == 0, "no control focused at start-up",
        "focus on control " + std::to_string(CtlId(ProgramFocus())));
  if (backward) {
    Run({{true, 27, "NamedColourList first, with nothing focused"}});
  } else {
    Run({{false, 5, "RedReadout first, with nothing focused"}});
  }
}

void CheckTabOrder() {
  ActivateProgram();
  Run({{false, 6, "GreenReadout"},
       {false, 7, "BlueReadout"},
       {false, 24, "Hex565Field"},
       {false, 25, "Hex888Field"},
       {false, 26, "RgbField"},
       {false, 27, "NamedColourList"},
       {false, 5, "RedReadout again, wrapping round"},
       {true, 27, "NamedColourList, wrapping back"},
       {true, 26, "RgbField"}});
}

}  // namespace e2e
