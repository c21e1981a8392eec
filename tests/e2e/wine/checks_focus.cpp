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
    Run({{true, kNamedColourList, "NamedColourList first, with nothing focused"}});
  } else {
    Run({{false, kRedReadout, "RedReadout first, with nothing focused"}});
  }
}

void CheckTabOrder() {
  ActivateProgram();
  Run({{false, kGreenReadout, "GreenReadout"},
       {false, kBlueReadout, "BlueReadout"},
       {false, kHex565Field, "Hex565Field"},
       {false, kHex888Field, "Hex888Field"},
       {false, kRgbField, "RgbField"},
       {false, kNamedColourList, "NamedColourList"},
       {false, kRedReadout, "RedReadout again, wrapping round"},
       {true, kNamedColourList, "NamedColourList, wrapping back"},
       {true, kRgbField, "RgbField"}});
}

}  // namespace e2e
