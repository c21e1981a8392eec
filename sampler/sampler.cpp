// Screen sampling: the DPI query, the monitor scale, the five sampling commands and the per-turn sample.
#include "sampler/sampler.h"

#include <cmath>

#include "ui/main_window.h"
#include "ui/refresh.h"
#include "ui/toolkit.h"

namespace kolorvik {

int32_t SamplingOn = 0;
int32_t WasSampling = 0;
int32_t PickWaiting = 0;
float SampleScale = 0.0f;
float MonitorScale = 0.0f;
screen::DeviceContext ScreenDC = nullptr;
screen::LibraryHandle DpiLibrary = nullptr;
screen::DpiQueryFn DpiQuery = nullptr;

void ResetSamplerState() {
  SamplingOn = 0;
  WasSampling = 0;
  PickWaiting = 0;
  SampleScale = 0.0f;
  MonitorScale = 0.0f;
  ScreenDC = nullptr;
  DpiLibrary = nullptr;
  DpiQuery = nullptr;
}

void LoadDpiQuery() {
  // Loaded from the system directory only, so that no copy planted beside the
  // program or on the search path is picked up. Missing means no query.
  DpiLibrary = screen::LoadSystemLibrary("Shcore.dll");
  if (DpiLibrary != nullptr) DpiQuery = screen::FindDpiQuery(DpiLibrary, "GetDpiForMonitor");
}

void ComputeMonitorScale() { screen::EnumerateMonitors(MeasureMonitor); }

// The ratio of effective to angular DPI overstates the factor a monitor is
// enlarged by; this single-precision divisor takes that out (96 and 96 give
// 0.95831341, 144 and 96 give 1.4374701).
constexpr float kAngularDpiCorrection = 1.0435f;

bool MeasureMonitor(screen::MonitorHandle monitor) {
  if (DpiQuery == nullptr) {
    MonitorScale = 1.0f;
    return false;
  }
  // One pair for all three queries of this monitor; only x is read.
  uint32_t x = 0;
  uint32_t y = 0;
  DpiQuery(monitor, screen::kDpiEffective, &x, &y);
  const float effective = static_cast<float>(x);
  DpiQuery(monitor, screen::kDpiAngular, &x, &y);
  const float angular = static_cast<float>(x);
  MonitorScale = static_cast<float>(static_cast<double>(effective) / static_cast<double>(angular) /
                                    static_cast<double>(kAngularDpiCorrection));
  return DpiQuery(monitor, screen::kDpiRaw, &x, &y) != screen::kResultOk;
}

void AcquireScreenDC() { ScreenDC = screen::AcquireScreen(); }

void ReleaseScreenDC() {
  screen::ReleaseScreen(ScreenDC);
  ScreenDC = nullptr;
}

void UnloadDpiLibrary() {
  if (DpiLibrary != nullptr) screen::UnloadLibrary(DpiLibrary);
  DpiLibrary = nullptr;
  DpiQuery = nullptr;
}

void OnSampleCommand(int32_t command) {
  // A press that would switch off a pick still waiting: the backend closes
  // the request, or holds the press while the picker may not yet have taken
  // the keyboard; then the press is spent, and the picker's answer ends
  // sampling as ever.
  if (SamplingOn != 0 && PickWaiting != 0) {
    if (!screen::EndPick(ScreenDC)) return;
    PickWaiting = 0;
  }
  SamplingOn = 1 - SamplingOn;
  switch (command) {
    case kCmdSampleMonitor: SampleScale = MonitorScale; break;
    case kCmdSample100: SampleScale = 1.0f; break;
    case kCmdSample125: SampleScale = 1.25f; break;
    case kCmdSample150: SampleScale = 1.5f; break;
    case kCmdSample200: SampleScale = 2.0f; break;
    default: break;
  }
}

void SamplerTurn() {
  // Switched off by a change in the window while a pick waits: the request
  // is let go as soon as the backend can. Until then it is heard out, so
  // that its late answer is dropped rather than shown at the next switch-on.
  if (SamplingOn == 0 && PickWaiting != 0 && screen::EndPick(ScreenDC)) PickWaiting = 0;
  if (SamplingOn != 0 || PickWaiting != 0) SampleUnderCursor();
  // A pick ends sampling in the turn it is shown, so this same turn brings
  // every control into step.
  if (SamplingOn == 0 && WasSampling == 1) {
    RefreshCodeFields(UpdateOrigin::None);
    RefreshChannelControls();
    WasSampling = 0;
  }
}

int32_t ScaledCoordinate(int32_t coordinate, float factor) {
  // A 32-bit integer times a 24-bit mantissa is exact in long double's 64
  // bits (double's 53 would round twice); then one rounding to float.
  const float product =
      static_cast<float>(static_cast<long double>(coordinate) * static_cast<long double>(factor));
  if (!std::isfinite(product)) return 0;
  // Out of range the conversion would be undefined; such a point is off any
  // screen anyway, so hold it at the nearer end.
  if (product >= 2147483648.0f) return INT32_MAX;
  if (product <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(product);
}

namespace {

void ShowSample(uint32_t v) {
  CurrentColour.red = static_cast<int32_t>(v & 0xFFu);
  CurrentColour.green = static_cast<int32_t>((v >> 8) & 0xFFu);
  CurrentColour.blue = static_cast<int32_t>((v >> 16) & 0xFFu);
  tk::SetControlText(kRgbField, FormatRgbText(CurrentColour));
  PaintSwatch();
}

// A pick is one sample: shown as a turn's sample is, and then sampling is
// over. No factor applies, as the desktop hands back the real pixel. A pick
// cancelled or impossible changes nothing, and is not asked again by itself.
void TakePick(screen::Pick pick, uint32_t v) {
  PickWaiting = pick == screen::Pick::Waiting ? 1 : 0;
  if (PickWaiting != 0) return;
  const bool wanted = SamplingOn != 0;  // switched off meanwhile: the answer is dropped
  SamplingOn = 0;
  if (pick != screen::Pick::Picked || !wanted) return;
  WasSampling = 1;
  ShowSample(v);
}

}  // namespace

void SampleUnderCursor() {
  uint32_t picked = 0;
  const screen::Pick pick = screen::PickPixel(ScreenDC, &picked);
  if (pick != screen::Pick::Continuous) {
    TakePick(pick, picked);
    return;
  }
  WasSampling = 1;
  int32_t cx = 0;
  int32_t cy = 0;
  if (!screen::ReadPointer(&cx, &cy)) return;  // keep the colour this turn
  ShowSample(
      screen::ReadPixel(ScreenDC, ScaledCoordinate(cx, SampleScale), ScaledCoordinate(cy, SampleScale)));
}

}  // namespace kolorvik
