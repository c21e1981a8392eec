#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer: the fuzz preset) and runs them side by side,
# each for a bounded time.
#   scripts/fuzz.sh [SECONDS-PER-TARGET [TARGET...]]   default 60, all targets
# Each target's time is split: two thirds from the short seeds in
# fuzz/corpus/ with libFuzzer's usual slow growth of input lengths (in a
# minute it stays near 2 KB), then a third with -len_control=0 and the long
# seeds of fuzz/long_seeds/ added, so that mutations reach an edit field's
# whole 32,767 characters at once. The long part starts from everything the
# first part kept.
# A crash, a sanitizer report, a broken rule or an input that takes longer
# than the time-out fails the script. The input is kept in build/fuzz/artifacts/
# and the line to replay it is printed. Inputs found along the way go to a
# scratch directory: fuzz/corpus/ and fuzz/long_seeds/ hold only the
# committed seeds.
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

long_seconds=$((seconds / 3))
short_seconds=$((seconds - long_seconds))

# One libFuzzer run: TARGET LOG SECONDS MAX-LEN SEED-DIRS [EXTRA-FLAG...]
run_target() {
  local t=$1 log=$2 secs=$3 max_len=$4 seeds=$5
  shift 5
  # shellcheck disable=SC2086 # the seed directories are meant to split
  build/fuzz/fuzz/fuzz_"$t" "$scratch/$t" $seeds \
    -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 -max_len="$max_len" "$@" \
    -print_final_stats=1 -artifact_prefix="$artifacts/$t-" >"$log" 2>&1
}

declare -A pids
for t in "${targets[@]}"; do
  # The parsers get texts up to an edit field's limit; the whole program,
  # which runs its start-up for each input, the libFuzzer default at first.
  max_len=32768
  [ "$t" = code_fields ] && max_len=4096
  mkdir -p "$scratch/$t"
  (
    if [ "$short_seconds" -gt 0 ]; then
      run_target "$t" "$scratch/$t.log" "$short_seconds" "$max_len" "fuzz/corpus/$t" || exit 1
    fi
    if [ "$long_seconds" -gt 0 ]; then
      run_target "$t" "$scratch/$t.long.log" "$long_seconds" 32767 "fuzz/corpus/$t fuzz/long_seeds/$t" \
        -len_control=0 || exit 1
    fi
  ) &
  pids[$t]=$!
done

passed=0
failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$t.log" 2>/dev/null || true)
    long_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$t.long.log" 2>/dev/null || true)
    # Inputs of 16,000 bytes or more that the long part kept for new coverage
    # (the size in libFuzzer's "L:" field of its NEW and REDUCE lines).
    long_tried=$(grep -c -E ' L: (1[6-9]|[2-9][0-9]|[1-9][0-9]{2})[0-9]{3}/' "$scratch/$t.long.log" 2>/dev/null || true)
    echo "fuzz_$t: ${runs:-0} inputs in ${short_seconds} s, then ${long_runs:-0} up to 32,767 bytes in" \
      "${long_seconds} s (${long_tried:-0} new ones of 16,000 or more kept), no fault"
    passed=$((passed + 1))
  else
    echo "fuzz_$t: FAILED"
    for log in "$scratch/$t.log" "$scratch/$t.long.log"; do
      [ -f "$log" ] && tail -n 60 "$log"
    done
    echo "replay with: build/fuzz/fuzz/fuzz_$t $artifacts/$t-<file>"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
