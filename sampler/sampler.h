// Screen colour sampling: the monitor scale measured at start-up, the five
// sampling commands and the per-turn sample of the pixel under the pointer,
// or, where the desktop lends pixels only through its picker, one pick.
#pragma once

#include <cstdint>

#include "sampler/screen.h"

namespace kolorvik {

extern int32_t SamplingOn;
extern int32_t WasSampling;
extern int32_t PickWaiting;  // a pick asked of the desktop, not yet answered nor let go
extern float SampleScale;
extern float MonitorScale;
extern screen::DeviceContext ScreenDC;
extern screen::LibraryHandle DpiLibrary;
extern screen::DpiQueryFn DpiQuery;

void ResetSamplerState();  // the start values, before a run begins
void LoadDpiQuery();
void ComputeMonitorScale();
bool MeasureMonitor(screen::MonitorHandle monitor);  // true: go on with the next
void AcquireScreenDC();
void ReleaseScreenDC();
void UnloadDpiLibrary();
void OnSampleCommand(int32_t command);
void SamplerTurn();
void SampleUnderCursor();

// Pointer coordinate times factor, rounded to single precision, truncated
// toward zero; 0 when not finite, held at the ends of the 32-bit range.
int32_t ScaledCoordinate(int32_t coordinate, float factor);

}  // namespace kolorvik
