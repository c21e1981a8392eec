// RunProgram: the start-up sequence, the event loop and the end sequence, on any platform.
#include "app/program.h"

#include "catalogue/named_colour_list.h"
#include "sampler/sampler.h"
#include "ui/event_loop.h"
#include "ui/main_window.h"
#include "ui/refresh.h"
#include "ui/toolkit.h"

namespace kolorvik {
namespace {

void EndProgram() {
  tk::ReleaseAll();
  UnloadDpiLibrary();
}

}  // namespace

int32_t RunProgram() {
  ResetSamplerState();
  const bool toolkitReady = tk::InitToolkit();
  LoadDpiQuery();
  CurrentColour = {127, 127, 127};
  ComputeMonitorScale();
  if (!toolkitReady || !OpenMainWindow()) {
    EndProgram();
    return 0;
  }
  CreateControls();
  AddShortcuts();
  BindHandlers();
  RefreshCodeFields(UpdateOrigin::None);
  FillNamedColourList();
  AcquireScreenDC();
  RunEventLoop();
  ReleaseScreenDC();
  EndProgram();
  return 0;
}

}  // namespace kolorvik
