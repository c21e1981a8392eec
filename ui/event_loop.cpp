// The event loop: one 100 ms wait per turn, the shortcut commands, the sampling step.
#include "ui/event_loop.h"

#include "sampler/sampler.h"
#include "ui/info_box.h"
#include "ui/main_window.h"
#include "ui/toolkit.h"

namespace kolorvik {

void RunEventLoop() {
  for (;;) {
    const tk::WaitResult result = tk::WaitForEvent(100);
    if (result == tk::WaitResult::Command) {
      const int32_t command = tk::EventCommand();
      if (command >= kCmdSampleMonitor && command <= kCmdSample200) {
        OnSampleCommand(command);
      } else if (command == kCmdInfo) {
        ShowInfoBox();
      }
    }
    SamplerTurn();  // after every wait, the close request included
    if (result == tk::WaitResult::CloseRequest) return;
  }
}

}  // namespace kolorvik
