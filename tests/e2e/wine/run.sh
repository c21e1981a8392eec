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
build=${1:-$root/build/windows}
build=$(cd "$build" && pwd) || { echo "no build directory: ${1:-build/windows}" >&2; exit 2; }
screenshot=${2:-$root/docs/screenshot.png}

program=$build/kolorvik.exe
driver=$build/tests/e2e/wine/kolorvik_e2e.exe
for f in "$program" "$driver"; do
  [ -f "$f" ] || { echo "missing $f: build with the windows preset first" >&2; exit 2; }
done
for tool in wine wineserver Xvfb convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

# A private prefix, kept between runs in the build directory (a fresh one
# takes about 10 s), and no Mono or Gecko install prompts.
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number itself and writes it to the pipe.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$work/display" \
  >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 2; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb gave no display number" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"

# A persistent wineserver whose output stays away from the caller's pipes, so
# that a runner reading them does not wait for Wine's background processes.
wineserver -p60 </dev/null >/dev/null 2>&1

# Without a window manager Wine spends about 2 s on every hide or destroy of a
# managed window; unmanaged windows avoid that.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1

bmp=$work/screenshot.bmp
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
