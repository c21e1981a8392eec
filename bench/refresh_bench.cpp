// The work of one keystroke on the fake platform: a code field's handler with
// its whole refresh (three code texts, three sliders, three readouts, the
// swatch), called directly and through the toolkit's wait as a user's edit.
// Also a slider step, and the handlers on texts as long as a field holds.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/long_texts.h"
#include "ui/handlers.h"
#include "ui/main_window.h"
#include "ui/refresh.h"
#include "ui/toolkit.h"
#include "ui/toolkit_fake.h"

namespace kolorvik {
namespace {

// The window and its controls as the start-up builds them, without the loop.
void BuildWindow() {
  fake::Reset();
  tk::InitToolkit();
  OpenMainWindow();
  CreateControls();
  AddShortcuts();
  BindHandlers();
  CurrentColour = {127, 127, 127};
  RefreshCodeFields(UpdateOrigin::None);
}

struct FieldCase {
  int32_t field;
  tk::Handler handler;
};

FieldCase CaseOf(int64_t which) {
  if (which == 0) return {kRgbField, OnRgbTextChanged};
  if (which == 1) return {kHex888Field, OnHex888Changed};
  return {kHex565Field, OnHex565Changed};
}

// The handler alone, on the text the field holds.
void BM_CodeFieldHandler(benchmark::State& state, const char* text) {
  BuildWindow();
  const FieldCase c = CaseOf(state.range(0));
  tk::SetControlText(c.field, text);  // the program's own change: no handler
  for (auto _ : state) c.handler();
  tk::ReleaseAll();
}
BENCHMARK_CAPTURE(BM_CodeFieldHandler, rgb, "RGB( 300, -5, 0)")->Arg(0);
BENCHMARK_CAPTURE(BM_CodeFieldHandler, hex888, "ff")->Arg(1);
BENCHMARK_CAPTURE(BM_CodeFieldHandler, hex565, "&HF81F")->Arg(2);

// A user's edit as the wait delivers it: the field's change report, the
// notification rule, the handler and its refresh; then the wait that hands
// the queued event to the loop.
void BM_Keystroke(benchmark::State& state, const char* text) {
  BuildWindow();
  const FieldCase c = CaseOf(state.range(0));
  const std::string typed = text;
  for (auto _ : state) {
    fake::ReplaceText(c.field, typed);
    tk::WaitForEvent(100);
    tk::WaitForEvent(100);
  }
  tk::ReleaseAll();
}
BENCHMARK_CAPTURE(BM_Keystroke, rgb, "RGB( 300, -5, 0)")->Arg(0);
BENCHMARK_CAPTURE(BM_Keystroke, hex888, "ff")->Arg(1);
BENCHMARK_CAPTURE(BM_Keystroke, hex565, "&HF81F")->Arg(2);

void BM_SliderStep(benchmark::State& state) {
  BuildWindow();
  int32_t position = 0;
  for (auto _ : state) {
    fake::MoveSlider(kRedSlider, fake::SliderAction::Track, position);
    tk::WaitForEvent(100);
    tk::WaitForEvent(100);
    position = (position + 1) % 258;
  }
  tk::ReleaseAll();
}
BENCHMARK(BM_SliderStep);

// The swatch's share of a refresh on the fake: it fills every pixel itself.
void BM_PaintSwatch(benchmark::State& state) {
  BuildWindow();
  for (auto _ : state) PaintSwatch();
  tk::ReleaseAll();
}
BENCHMARK(BM_PaintSwatch);

// A field holding a pasted text of the edit field's limit.
void LongHandler(benchmark::State& state, const LongTextKind* kind) {
  BuildWindow();
  const FieldCase c = CaseOf(state.range(0));
  tk::SetControlText(c.field, LongText(*kind, kEditFieldLimit));
  for (auto _ : state) c.handler();
  tk::ReleaseAll();
}

bool RegisterLongHandlers() {
  const char* const fieldNames[] = {"rgb", "hex888", "hex565"};
  for (const LongTextKind& kind : kLongTextKinds) {
    for (int64_t which = 0; which < 3; ++which) {
      const std::string name = std::string("BM_Handler32k/") + fieldNames[which] + "/" + kind.name;
      benchmark::RegisterBenchmark(name.c_str(), LongHandler, &kind)
          ->Arg(which)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}

[[maybe_unused]] const bool registered = RegisterLongHandlers();

}  // namespace
}  // namespace kolorvik
