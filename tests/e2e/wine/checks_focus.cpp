// Tab and Shift+Tab: creation order of the focusable controls, wrapping round.
#include <string>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

struct Step {
  bool backward;
  int32_t focused;  // control number that has the focus afterwards
  std::string name;
};

// The controls that take the focus, in the layout's order: the Tab ring.
std::vector<const LayoutRow*> TabStops() {
  std::vector<const LayoutRow*> stops;
  for (const LayoutRow& row : kLayout) {
    if (row.kind == Kind::Readout || row.kind == Kind::CodeField || row.kind == Kind::List)
      stops.push_back(&row);
  }
  return stops;
}

bool Press(const Step& s) {
  if (s.backward) {
    PressKey(VK_TAB, {VK_SHIFT});
  } else {
    PressKey(VK_TAB);
  }
  return WaitUntil([&] { return CtlId(ProgramFocus()) == s.focused; });
}

void Run(const std::vector<Step>& steps) {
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
  const std::vector<const LayoutRow*> stops = TabStops();
  if (backward) {
    Run({{true, stops.back()->id, std::string(stops.back()->tag) + " first, with nothing focused"}});
  } else {
    Run({{false, stops.front()->id, std::string(stops.front()->tag) + " first, with nothing focused"}});
  }
}

// From the first stop round the ring, then back over the wrap.
void CheckTabOrder() {
  ActivateProgram();
  const std::vector<const LayoutRow*> stops = TabStops();
  std::vector<Step> steps;
  for (size_t i = 1; i < stops.size(); ++i) steps.push_back({false, stops[i]->id, stops[i]->tag});
  steps.push_back({false, stops.front()->id, std::string(stops.front()->tag) + " again, wrapping round"});
  steps.push_back({true, stops.back()->id, std::string(stops.back()->tag) + ", wrapping back"});
  steps.push_back({true, stops[stops.size() - 2]->id, stops[stops.size() - 2]->tag});
  Run(steps);
}

}  // namespace e2e
