#!/usr/bin/env bash
# CPU share of kolorvik.exe under Wine while it samples the screen (F4) with
# the pointer still, over SECONDS: the program's own threads (GetThreadTimes,
# summed) and, from /proc over the same interval, the program's Unix process,
# the Wine server and the X server of the session. Then how soon a changing
# pixel and a moving pointer are followed. Prints figures; it is not a test.
#
#   bench/wine_cpu_share.sh [BUILD_DIR] [SECONDS]     (build/windows, 5)
#
# Goal: the program under 2 % of one core.
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
# shellcheck source=scripts/wine-env.sh
. "$root/scripts/wine-env.sh"
wine_session_programs "${1:-}" "$root"
seconds=${2:-5}
wine_session_start "$build"

hz=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks; 0 when it is gone.
cpu_ticks() {
  if [ -z "$1" ] || [ ! -r "/proc/$1/stat" ]; then
    echo 0
    return
  fi
  sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# The processes of this session's Wine prefix whose first argument ends in NAME.
session_pid() {
  local name=$1 p
  for p in $(pgrep -u "$(id -u)" -f "$name"); do
    tr '\0' '\n' <"/proc/$p/cmdline" 2>/dev/null | head -n1 | grep -qiE "$name\$" || continue
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    echo "$p"
    return
  done
}

share() {  # ticks, seconds -> percent of one core
  awk -v t="$1" -v s="$2" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

echo "CPU share while sampling a still pointer under $(wine --version):"
start_ns=0
coproc DRIVER { wine "$driver" --cpu-share "$(winepath -w "$program")" "$seconds" </dev/null 2>&1; }
# shellcheck disable=SC2153 # coproc sets DRIVER_PID
driver_pid=$DRIVER_PID
while IFS= read -r line <&"${DRIVER[0]}"; do
  line=${line%$'\r'}
  case $line in
    measuring*)
      prog=$(session_pid 'kolorvik\.exe')
      server=$(session_pid wineserver)
      p0=$(cpu_ticks "$prog"); s0=$(cpu_ticks "$server"); x0=$(cpu_ticks "$private_x_xvfb_pid")
      start_ns=$(date +%s%N)
      echo "$line" ;;
    measured)
      p1=$(cpu_ticks "$prog"); s1=$(cpu_ticks "$server"); x1=$(cpu_ticks "$private_x_xvfb_pid")
      secs=$(awk -v a="$start_ns" -v b="$(date +%s%N)" 'BEGIN { print (b - a) / 1e9 }')
      echo "kolorvik.exe, /proc of its process: $(share $((p1 - p0)) "$secs") % of one core"
      echo "wineserver:                        $(share $((s1 - s0)) "$secs") %"
      echo "Xvfb:                              $(share $((x1 - x0)) "$secs") %" ;;
    ok*) ;;
    *) echo "$line" ;;
  esac
done
wait "$driver_pid" 2>/dev/null
echo "(goal: kolorvik.exe under 2 % of one core)"
