#!/usr/bin/env bash
# Start-up of kolorvik.exe under Wine beside bench/minimal_window.cpp, an
# empty 400x260 window, in one run on one private X server: from process start
# until the window is visible ("shown") and until it is ready (kolorvik: its
# named colour list holds all 1181 entries; the empty window: shown), and the
# peak working set of each (Wine's figure is VmHWM of the process) once it
# waits for input. The empty window runs twice: without a manifest, and with
# kolorvik.exe's manifest and Common Controls 6 (minimal_window_themed), which
# shows what the themed controls library costs before any control exists.
# The third yardstick, plain_controls, makes the same window and the same
# controls (the rows of ui/layout.h: classes, styles, sizes, font, manifest,
# the 1181 entries) with plain calls and nothing in between: what Wine's
# standard controls cost (goal: kolorvik at most 1.0 times its ready time).
# Then the keystroke latency (a key sent with SendInput until the other code
# fields and the swatch on the screen show its result, over 50 keystrokes),
# and the size of kolorvik.exe and the DLLs it imports.
# Prints figures; it is not a test.
#
#   bench/wine_startup.sh [RUNS]        (default 20; builds the windows preset)
#
# Under taskset -c N everything (Xvfb, wineserver, the programs) keeps to one
# CPU, which on a virtual machine takes out the cost of waking another CPU.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" \
  --target kolorvik minimal_window minimal_window_themed plain_controls kolorvik_e2e >/dev/null
build=$root/build/windows
program=$build/kolorvik.exe

# shellcheck source=scripts/wine-env.sh
. "$root/scripts/wine-env.sh"
wine_session_start "$build"

echo "Start-up under $(wine --version), $runs starts of each:"
wine "$build/tests/e2e/wine/kolorvik_e2e.exe" --compare-startup "$runs" \
  "$(winepath -w "$build/bench/minimal_window.exe")" "$(winepath -w "$build/bench/minimal_window_themed.exe")" \
  "$(winepath -w "$build/bench/plain_controls.exe")" "$(winepath -w "$program")" </dev/null | tee "$wine_session_work/table"
echo "(goal: kolorvik at most 1.15x minimal_window in ready time and in peak memory)"
awk '$1 == "plain_controls" && $2 + 0 > 0 { p = $3 } $1 == "kolorvik" && $2 + 0 > 0 { k = $3 }
     END { if (p > 0) printf "kolorvik / plain_controls: ready %.2fx (goal: at most 1.00x)\n", k / p }' \
  "$wine_session_work/table"

wine "$build/tests/e2e/wine/kolorvik_e2e.exe" --keystroke-latency "$(winepath -w "$program")" 50 \
  </dev/null | grep -v '^ok '
echo "(goal: median under 16.7 ms, one 60 Hz frame; max under 50 ms)"

size=$(stat -c %s "$program")
echo "kolorvik.exe: $size bytes ($((size / 1024)) KB; goal: under 600 KB)"
# The DLLs every Windows installation has; anything else would have to be
# shipped beside the program.
system='^(ADVAPI32|COMCTL32|COMDLG32|GDI32|KERNEL32|msvcrt|OLE32|SHELL32|SHLWAPI|USER32|UXTHEME)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
echo "imports: $(echo "$imports" | tr '\n' ' ')"
others=$(echo "$imports" | grep -viE "$system" || true)
if [ -z "$others" ]; then
  echo "only system DLLs: kolorvik.exe runs as a single file"
else
  echo "not system DLLs: $(echo "$others" | tr '\n' ' ')"
fi
