// The formatters and the parsers on the texts a user types or the program
// writes: what every refresh and every keystroke costs in the core.
#include <benchmark/benchmark.h>

#include <climits>

#include "core/colour_codes.h"

namespace kolorvik {
namespace {

// Times each formatter and parser of the colour codes on its own. A benchmark function takes its
// input as an extra argument, and each BENCHMARK_CAPTURE line registers one named case for it, so
// a new input needs only one more line. Every result goes through DoNotOptimize, because the
// compiler could otherwise drop a call whose value nobody reads. The formatters run on a plain
// grey and on values far outside 0 to 255, the parsers on short literal texts.
constexpr ColourState kGrey = {127, 127, 127};
constexpr ColourState kExtreme = {INT32_MIN, -1, INT32_MAX};

void BM_FormatRgbText(benchmark::State& state, ColourState c) {
  for (auto _ : state) benchmark::DoNotOptimize(FormatRgbText(c));
}
BENCHMARK_CAPTURE(BM_FormatRgbText, grey, kGrey);
BENCHMARK_CAPTURE(BM_FormatRgbText, extreme, kExtreme);

void BM_FormatHex888(benchmark::State& state, ColourState c) {
  for (auto _ : state) benchmark::DoNotOptimize(FormatHex888(c));
}
BENCHMARK_CAPTURE(BM_FormatHex888, grey, kGrey);
BENCHMARK_CAPTURE(BM_FormatHex888, extreme, kExtreme);

void BM_FormatHex565(benchmark::State& state, ColourState c) {
  for (auto _ : state) benchmark::DoNotOptimize(FormatHex565(c));
}
BENCHMARK_CAPTURE(BM_FormatHex565, grey, kGrey);
BENCHMARK_CAPTURE(BM_FormatHex565, extreme, kExtreme);

void BM_FormatChannelReadout(benchmark::State& state, int32_t value) {
  for (auto _ : state) benchmark::DoNotOptimize(FormatChannelReadout(value, 8));
}
BENCHMARK_CAPTURE(BM_FormatChannelReadout, grey, 127);
BENCHMARK_CAPTURE(BM_FormatChannelReadout, extreme, INT32_MIN);

void BM_NumericValue(benchmark::State& state, const char* text) {
  for (auto _ : state) benchmark::DoNotOptimize(NumericValue(text));
}
BENCHMARK_CAPTURE(BM_NumericValue, decimal, "  -12345");
BENCHMARK_CAPTURE(BM_NumericValue, hex, "$7F7F7F");
// 2 to the power 64, one more than an unsigned 64-bit integer can hold, so this case times digits
// that run past that width.
BENCHMARK_CAPTURE(BM_NumericValue, wrapping, "18446744073709551616");

void BM_ParseRgbText(benchmark::State& state, const char* text) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseRgbText(text));
}
BENCHMARK_CAPTURE(BM_ParseRgbText, call_form, "RGB( 127, 127, 127)");
BENCHMARK_CAPTURE(BM_ParseRgbText, list_entry, " RGB(176, 191, 26)");
BENCHMARK_CAPTURE(BM_ParseRgbText, bare, "1,2,3");

void BM_ParseCodeNumber(benchmark::State& state, const char* text) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseCodeNumber(text));
}
BENCHMARK_CAPTURE(BM_ParseCodeNumber, hex888, "&H7F7F7F");
BENCHMARK_CAPTURE(BM_ParseCodeNumber, hex565, "&H7BEF");
BENCHMARK_CAPTURE(BM_ParseCodeNumber, decimal, "808080");

void BM_Unpackers(benchmark::State& state) {
  // The input changes with every pass, so neither unpacker can be reduced to one constant result;
  // both get the same number within a pass.
  int32_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(UnpackHex888(n));
    benchmark::DoNotOptimize(ExpandHex565(n));
    ++n;
  }
}
BENCHMARK(BM_Unpackers);

}  // namespace
}  // namespace kolorvik
