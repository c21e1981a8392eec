#!/usr/bin/env bash
# CPU share of the native program while it samples the screen with the pointer
# standing still (goal: under 2 % of one core), and how fast a moving pointer
# is still followed. Prints figures; it is not a test.
# usage: bench/linux_sampling_cpu.sh [BUILD_DIR] [SECONDS]   (default build/linux, 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/linux}")"
seconds="${2:-5}"
kolorvik="$build/kolorvik"
export KOLORVIK_LAYOUT="$build/layout.json"  # tests/e2e/controls.py
[ -x "$kolorvik" ] || { echo "No native program at $kolorvik: build the linux preset first." >&2; exit 1; }

# shellcheck source=scripts/private-x.sh
. "$root/scripts/private-x.sh"
trap private_x_stop EXIT
trap 'exit 130' INT TERM
private_x_start
export XVFB_PID="$private_x_xvfb_pid"

/usr/bin/python3 -B - "$kolorvik" "$seconds" "$root/tests/e2e/linux" <<'EOF'
import os
import random
import statistics
import subprocess
import sys
import time

kolorvik, seconds, e2e = sys.argv[1], float(sys.argv[2]), sys.argv[3]
sys.path.insert(0, e2e)
sys.path.insert(0, e2e + "/..")  # the controls every suite shares
import xdisplay  # noqa: E402
from controls import SURFACE  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")
LEFT, RIGHT = (40, 120, 200), (200, 90, 30)  # the desktop's two halves
X = xdisplay.Display()
X.paint_root(1280, 1024, LEFT, [(640, 0, 640, 1024, RIGHT)])


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def wakeups(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("voluntary_ctxt_switches"):
            return int(line.split()[1])
    return 0


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


program = subprocess.Popen([kolorvik], stdin=subprocess.DEVNULL)
try:
    _, ox, oy = xdisplay.program_window(program.pid)
    swatch = (ox + SURFACE[0] + SURFACE[2] // 2, oy + SURFACE[1] + SURFACE[3] // 2)

    def shows(colour, deadline=5.0):
        end = time.monotonic() + deadline
        while X.pixel(*swatch) != colour:
            if time.monotonic() > end:
                return False
        return True

    xdo("mousemove", 100, 900)
    time.sleep(0.5)
    xdo("key", "F4")
    if not shows(LEFT):
        sys.exit("sampling did not start")
    time.sleep(0.5)
    servers = {"kolorvik": program.pid, "Xvfb": int(os.environ["XVFB_PID"])}
    before = {name: cpu_seconds(pid) for name, pid in servers.items()}
    turns = wakeups(program.pid)
    time.sleep(seconds)
    after = {name: cpu_seconds(pid) for name, pid in servers.items()}
    turns = wakeups(program.pid) - turns
    print("Sampling with a still pointer for %.0f s:" % seconds)
    for name in servers:
        print("  %-9s %5.2f %% of one core" % (name, 100 * (after[name] - before[name]) / seconds))
    print("  kolorvik  %5.1f wake-ups a second (one loop turn each 100 ms is 10)"
          % (turns / seconds))

    delays = []
    for i in range(20):
        where, colour = ((1000, 500), RIGHT) if i % 2 == 0 else ((100, 500), LEFT)
        time.sleep(0.1 + random.random() / 10)  # anywhere in the 100 ms wait
        start = time.monotonic()
        X.move_pointer(*where)
        if shows(colour):
            delays.append(1000 * (time.monotonic() - start))
    print("A moving pointer, 20 moves across the halves at random moments: the swatch")
    print("follows at the next loop turn, which is at most the 100 ms wait away:")
    print("  median %.1f ms, max %.1f ms after the XTest move, %d of 20"
          % (statistics.median(delays), max(delays), len(delays)))
    xdo("key", "F4")
finally:
    program.kill()
    program.wait()
EOF
