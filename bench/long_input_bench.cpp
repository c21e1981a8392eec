// The parsers on pasted texts from 1,000 to 32,000 characters. The fitted
// complexity that Google Benchmark prints for each kind shows the growth: it
// must be linear (N), never N^2.
#include <benchmark/benchmark.h>

#include <string>

#include "core/colour_codes.h"
#include "tests/long_texts.h"

namespace kolorvik {
namespace {

void ParseRgb(benchmark::State& state, const LongTextKind* kind) {
  const std::string text = LongText(*kind, static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ParseRgbText(text));
  state.SetComplexityN(state.range(0));
}

void ParseCode(benchmark::State& state, const LongTextKind* kind) {
  const std::string text = LongText(*kind, static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ParseCodeNumber(text));
  state.SetComplexityN(state.range(0));
}

bool RegisterLongInputs() {
  for (const LongTextKind& kind : kLongTextKinds) {
    for (const auto& [parser, fn] : {std::pair{"ParseRgbText", &ParseRgb}, std::pair{"ParseCodeNumber", &ParseCode}}) {
      benchmark::internal::Benchmark* b =
          benchmark::RegisterBenchmark((std::string("BM_Long") + parser + "/" + kind.name).c_str(), fn, &kind);
      for (int64_t length = 1000; length <= 32000; length *= 2) b->Arg(length);
      b->Complexity();
    }
  }
  return true;
}

[[maybe_unused]] const bool registered = RegisterLongInputs();

}  // namespace
}  // namespace kolorvik
