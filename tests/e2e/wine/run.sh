#!/usr/bin/env bash
# Runs the end-to-end driver against kolorvik.exe under Wine, on an X display
# of its own, and passes the driver's exit code through.
#
#   tests/e2e/wine/run.sh [BUILD_DIR] [SCREENSHOT_PNG]
#
# BUILD_DIR defaults to build/windows (built with the "windows" preset).
# SCREENSHOT_PNG, the picture of the window right after start-up, defaults to
# docs/screenshot.png; it comes out the same bit for bit on every run.
# With KOLORVIK_STARTUP_RUNS=N set, the start-up benchmark runs N times after
# the checks and prints its figures.
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
# shellcheck source=scripts/wine-env.sh
. "$root/scripts/wine-env.sh"
wine_session_programs "${1:-}" "$root"
screenshot=${2:-$root/docs/screenshot.png}
command -v convert >/dev/null || { echo "missing convert" >&2; exit 2; }

wine_session_start "$build"

bmp=$wine_session_work/screenshot.bmp
wine "$driver" "$(winepath -w "$program")" "$(winepath -w "$bmp")" </dev/null
status=$?

if [ -n "${KOLORVIK_STARTUP_RUNS:-}" ]; then
  wine "$driver" --startup-benchmark "$(winepath -w "$program")" "$KOLORVIK_STARTUP_RUNS" \
    </dev/null | grep -v '^ok '
fi

if [ -s "$bmp" ]; then
  mkdir -p "$(dirname "$screenshot")"
  convert "$bmp" -strip "$screenshot" && echo "screenshot: $screenshot"
fi
exit $status
