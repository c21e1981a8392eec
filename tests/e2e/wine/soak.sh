#!/usr/bin/env bash
# The soak under Wine: kolorvik.exe samples the screen (F4) for TURNS loop
# turns while the driver moves the pointer between spots of four colours,
# and the program's GDI and USER objects, kernel handles and memory after the
# first 1,000 turns are compared with those at the end: none may grow.
#
#   tests/e2e/wine/soak.sh [BUILD_DIR] [TURNS]     (build/windows, 100000)
#
# Prints one line per check and "N passed, N failed"; exits non-zero when a
# check failed. The driver gives up when the program takes no turn for 15 s,
# and the whole run is cut off after KOLORVIK_SOAK_LIMIT seconds (600).
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
# shellcheck source=scripts/wine-env.sh
. "$root/scripts/wine-env.sh"
wine_session_programs "${1:-}" "$root"
turns=${2:-100000}
command -v taskset >/dev/null || { echo "missing taskset" >&2; exit 2; }

# Every turn is a chain of round trips between the program, wineserver and
# Xvfb. On a virtual machine a wake-up on another CPU costs far more than the
# work itself, so all of them share one CPU: measured here, 0.5 ms a turn
# instead of 2.2 ms. The last CPU this shell may use.
cpu=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | tail -n1 | sed 's/.*-//')
taskset -pc "$cpu" $$ >/dev/null || { echo "cannot keep to CPU $cpu" >&2; exit 2; }

wine_session_start "$build"

echo "soak: $turns turns on CPU $cpu"
timeout "${KOLORVIK_SOAK_LIMIT:-600}" \
  wine "$driver" --soak "$(winepath -w "$program")" "$turns" </dev/null
status=$?
if [ "$status" -eq 124 ]; then
  echo "FAIL the soak did not end within ${KOLORVIK_SOAK_LIMIT:-600} s"
  echo "0 passed, 1 failed"
fi
exit $status
