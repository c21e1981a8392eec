// The parsers on pasted texts from 1,000 to 32,000 characters. The fitted
// complexity that Google Benchmark prints for each kind shows the growth: it
// must be linear (N), never N^2. One more line gives the slowest kind per
// byte at an edit field's whole 32,767 characters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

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
    for (const auto& [parser, fn] :
         {std::pair{"ParseRgbText", &ParseRgb}, std::pair{"ParseCodeNumber", &ParseCode}}) {
      benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(
          (std::string("BM_Long") + parser + "/" + kind.name).c_str(), fn, &kind);
      for (int64_t length = 1000; length <= 32000; length *= 2) b->Arg(length);
      b->Complexity();
    }
  }
  return true;
}

[[maybe_unused]] const bool registered = RegisterLongInputs();

// Every kind through both parsers at the field's limit, each timed on its
// own; the line shows the slowest per byte and names it. A parser that turns
// quadratic on any one kind multiplies this figure by thousands.
void BM_LongSlowestPerByte(benchmark::State& state) {
  constexpr size_t kFieldLimit = 32767;
  struct Case {
    std::string name;
    std::string text;
    bool rgb;
    double ns;
  };
  std::vector<Case> cases;
  for (const LongTextKind& kind : kLongTextKinds) {
    for (const bool rgb : {true, false}) {
      cases.push_back({std::string(rgb ? "ParseRgbText/" : "ParseCodeNumber/") + kind.name,
                       LongText(kind, kFieldLimit), rgb, 0.0});
    }
  }
  for (auto _ : state) {
    for (Case& c : cases) {
      const auto start = std::chrono::steady_clock::now();
      if (c.rgb) {
        benchmark::DoNotOptimize(ParseRgbText(c.text));
      } else {
        benchmark::DoNotOptimize(ParseCodeNumber(c.text));
      }
      c.ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
  }
  const Case& worst =
      *std::max_element(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.ns < b.ns; });
  state.counters["ns_per_byte"] = worst.ns / (static_cast<double>(state.iterations()) * kFieldLimit);
  state.SetLabel("slowest: " + worst.name);
}
BENCHMARK(BM_LongSlowestPerByte);

}  // namespace
}  // namespace kolorvik
