#!/usr/bin/env bash
# Keystroke latency of the native program: from an XTest key event into the
# 24-bit field until the other two code fields and the swatch on the screen
# show the result, over 50 keystrokes of typed codes (goal: median under one
# 60 Hz frame, 16.7 ms; maximum under 50 ms). Prints figures; it is not a test.
# usage: bench/linux_keystroke_latency.sh [BUILD_DIR]   (default build/linux)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/linux}")"
kolorvik="$build/kolorvik"
export KOLORVIK_LAYOUT="$build/layout.json"  # tests/e2e/controls.py
[ -x "$kolorvik" ] || { echo "No native program at $kolorvik: build the linux preset first." >&2; exit 1; }

# shellcheck source=scripts/private-x.sh
. "$root/scripts/private-x.sh"
trap private_x_stop EXIT
trap 'exit 130' INT TERM
private_x_start

/usr/bin/python3 -B - "$kolorvik" "$root/tests/e2e/linux" <<'EOF'
import random
import statistics
import subprocess
import sys
import time

kolorvik, e2e = sys.argv[1], sys.argv[2]
sys.path.insert(0, e2e)
sys.path.insert(0, e2e + "/..")  # the controls every suite shares
import xdisplay  # noqa: E402
from controls import AT, SIZE, SURFACE  # noqa: E402

X = xdisplay.Display()
# After "#": six hex digits typed, then taken back one by one; each key gives
# another colour, and so other texts in both other fields.
CYCLES = ["9a5c3e", "e3c5a9", "b71d4f", "f4d1b7"]
KEYS = [k for digits in CYCLES for k in list(digits) + ["BackSpace"] * len(digits)] + ["d", "6"]

program = subprocess.Popen([kolorvik], stdin=subprocess.DEVNULL)
try:
    _, ox, oy = xdisplay.program_window(program.pid)

    def field(name):  # the middle row of a field's text, on the screen
        x, y = AT[name]
        w, h = SIZE[name]
        return lambda: X.row(ox + x, oy + y + h // 2, w)

    regions = [field("RgbField"), field("Hex565Field"),
               lambda: X.pixel(ox + SURFACE[0] + SURFACE[2] // 2, oy + SURFACE[1] + SURFACE[3] // 2)]
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--delay", "60"] + ["Tab"] * 5, check=True)  # 24-bit field
    subprocess.run(["xdotool", "type", "#"], check=True)  # replaces the selected text
    time.sleep(0.5)

    delays, unchanged = [], 0
    for key in KEYS:
        before = [read() for read in regions]
        start = time.monotonic()
        X.key(key)
        pending = set(range(len(regions)))
        while pending and time.monotonic() - start < 0.5:
            pending = {i for i in pending if regions[i]() == before[i]}
        end = time.monotonic()
        X.key(key, press=False)
        if pending:
            unchanged += 1
        else:
            delays.append(1000 * (end - start))
        # Keys come at a typist's uneven moments, not in step with the
        # toolkit's frames (which tick at 60 Hz while a field has the focus).
        time.sleep(0.05 + random.random() / 10)
    print("Keystroke latency, %d keys into the 24-bit field, until the RGB field, the"
          % len(KEYS))
    print("16-bit field and the swatch all show the new colour on the screen:")
    print("  median %.1f ms, max %.1f ms (goal: median under 16.7, max under 50)"
          % (statistics.median(delays), max(delays)))
    if unchanged:
        print("  %d keys left something unchanged within 500 ms" % unchanged)
finally:
    program.kill()
    program.wait()
EOF
