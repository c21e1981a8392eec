#!/usr/bin/env bash
# Builds the benchmarks in the linux preset and prints their figures: the
# formatters, the parsers on short and on field-sized texts (with the fitted
# growth, which must be N), and one keystroke's whole refresh on the fake
# platform. Arguments go to Google Benchmark, e.g.
#   scripts/bench.sh --benchmark_filter=Keystroke --benchmark_repetitions=5
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j"$(nproc)" --target kolorvik_bench
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(--benchmark_min_time=0.1)
exec build/linux/bench/kolorvik_bench "${args[@]}"
