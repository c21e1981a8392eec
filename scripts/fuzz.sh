#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer: the fuzz preset) and runs them side by side,
# each for a bounded time.
#   scripts/fuzz.sh [SECONDS-PER-TARGET [TARGET...]]   default 60, all targets
# A crash, a sanitizer report, a broken rule or an input that takes longer
# than the time-out fails the script. The input is kept in build/fuzz/artifacts/
# and the line to replay it is printed. Inputs found along the way go to a
# scratch directory: fuzz/corpus/ holds only the committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(numeric_value parse_rgb_text parse_code_number code_fields)

scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

declare -A pids
for t in "${targets[@]}"; do
  # The parsers get texts up to an edit field's limit; the whole program,
  # which runs its start-up for each input, the libFuzzer default.
  max_len=32768
  [ "$t" = code_fields ] && max_len=4096
  mkdir -p "$scratch/$t"
  build/fuzz/fuzz/fuzz_"$t" "$scratch/$t" "fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$artifacts/$t-" >"$scratch/$t.log" 2>&1 &
  pids[$t]=$!
done

passed=0
failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$t.log")
    echo "fuzz_$t: ${runs:-?} inputs in ${seconds} s, no fault"
    passed=$((passed + 1))
  else
    echo "fuzz_$t: FAILED"
    tail -n 60 "$scratch/$t.log"
    echo "replay with: build/fuzz/fuzz/fuzz_$t $artifacts/$t-<file>"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
