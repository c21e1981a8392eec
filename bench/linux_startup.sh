#!/usr/bin/env bash
# Start-up of the native program beside a minimal GTK 3 window, the same
# controls made with plain GTK calls (bench/plain_gtk.cpp) and two colour
# tools from Debian, measured in one run on one private X server: the time
# from process start until the window is mapped and until its first frame is
# drawn, and peak resident memory; then, for the program and the two
# yardsticks, the instructions executed until the end of the first frame,
# counted by callgrind, which no other work on the machine changes. Prints
# figures; it is not a test.
# usage: bench/linux_startup.sh [BUILD_DIR] [ROUNDS] [EARLIER]
#   (default build/linux, 15 rounds; EARLIER: another build of the program,
#   such as a copy made before a change, measured in the same rounds;
#   CALLGRIND_RUNS=0 leaves the count out, default 3 runs each)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/linux}")"
rounds="${2:-15}"
earlier="${3:-}"
counts="${CALLGRIND_RUNS:-3}"
kolorvik="$build/kolorvik"
[ -x "$kolorvik" ] || { echo "No native program at $kolorvik: build the linux preset first." >&2; exit 1; }

# The comparison programs, from Debian, where they can be had.
missing=()
for p in gpick gcolor3; do command -v "$p" >/dev/null || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing ${missing[*]} for the comparison"
  { $sudo apt-get install -y -qq "${missing[@]}" || { $sudo apt-get update -qq &&
      $sudo apt-get install -y -qq "${missing[@]}"; }; } >/dev/null 2>&1 ||
    echo "(could not install ${missing[*]}: left out)"
fi

# The watcher and the yardsticks are targets of the same build.
cmake --build "$build" --target map_watch minimal_gtk plain_gtk >/dev/null
tools="$build/bench"

# shellcheck source=scripts/private-x.sh
. "$root/scripts/private-x.sh"
trap private_x_stop EXIT
trap 'exit 130' INT TERM
private_x_start
export HOME="$XDG_CONFIG_HOME"  # the other tools write settings of their own

names=(minimal_gtk plain_gtk kolorvik)
commands=("$tools/minimal_gtk" "$tools/plain_gtk" "$kolorvik")
if [ -n "$earlier" ]; then
  [ -x "$earlier" ] || { echo "No program at $earlier" >&2; exit 1; }
  names+=(earlier)
  commands+=("$(realpath "$earlier")")
fi
for p in gpick gcolor3; do
  command -v "$p" >/dev/null && { names+=("$p"); commands+=("$(command -v "$p")"); }
done

results="$(mktemp)"
# One warm-up start each (file cache, font and style caches), then rounds that
# take the programs in turn, so that drift of the machine hits all alike.
for i in $(seq 0 "$rounds"); do
  for k in "${!names[@]}"; do
    line="$("$tools/map_watch" 700 "${commands[$k]}" 2>/dev/null)" || line=""
    [ "$i" -gt 0 ] && [ -n "$line" ] && echo "${names[$k]} $line" >>"$results"
  done
done

echo "Start-up on a private Xvfb, $rounds rounds, medians (min-max):"
awk '
  function field(s, key) { n = split(s, kv, "="); return kv[2] }
  { name = $1; map[name, ++count[name]] = field($2); drawn[name, count[name]] = field($3);
    rss[name, count[name]] = field($4); if (!(name in seen)) { order[++names] = name; seen[name] = 1 } }
  function median(a, name, n,   i, j, t, v) {
    for (i = 1; i <= n; i++) v[i] = a[name, i] + 0
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    lo = v[1]; hi = v[n]
    return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    printf "%-12s %22s %22s %20s\n", "program", "mapped ms", "first drawn ms", "peak RSS MiB"
    for (k = 1; k <= names; k++) {
      name = order[k]; n = count[name]
      m = median(map, name, n); ml = lo; mh = hi
      d = median(drawn, name, n); dl = lo; dh = hi
      r = median(rss, name, n) / 1024; rl = lo / 1024; rh = hi / 1024
      if (k == 1) { bm = m; bd = d; br = r }
      if (k == 2) { pm = m; pd = d; pr = r }
      printf "%-12s %6.1f (%5.1f-%5.1f) %6.1f (%5.1f-%5.1f) %5.1f (%4.1f-%4.1f)\n", name, m, ml, mh, d, dl, dh, r, rl, rh
      ratio[k] = sprintf("%-12s mapped %.2fx  drawn %.2fx  memory %.2fx", name, m / bm, d / bd, r / br)
      if (k >= 3) plain[k] = sprintf("%-12s mapped %.2fx  drawn %.2fx  memory %.2fx", name, m / pm, d / pd, r / pr)
    }
    print "Relative to " order[1] " (goal for kolorvik: at most 1.15x):"
    for (k = 2; k <= names; k++) print "  " ratio[k]
    print "Relative to " order[2] ", the same controls made plainly (goal for kolorvik: at most 1.0x):"
    for (k = 3; k <= names; k++) print "  " plain[k]
  }' "$results"
rm -f "$results"

# Instructions until the first frame has been drawn: callgrind writes its
# counts as the first call of gdk_window_end_draw_frame returns (every
# thread's, fontconfig's too), and the program is ended then. After the
# rounds above, so that every cache the programs fill is warm.
[ "$counts" -gt 0 ] || exit 0
command -v valgrind >/dev/null || { echo "(no valgrind: instructions left out)"; exit 0; }
instructions() {
  local dir pid i
  dir="$(mktemp -d)"
  valgrind --tool=callgrind --dump-after=gdk_window_end_draw_frame --callgrind-out-file="$dir/out" \
    "$1" >/dev/null 2>&1 &
  pid=$!
  for i in $(seq 1200); do
    grep -qs '^totals:' "$dir/out.1" && break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk '/^totals:/ { print $2 }' "$dir/out.1" 2>/dev/null
  rm -rf "$dir"
}
echo "Instructions to the end of the first frame (callgrind), median of $counts runs, M:"
for k in "${!names[@]}"; do
  case "${names[$k]}" in gpick | gcolor3) continue ;; esac
  runs=()
  for _ in $(seq "$counts"); do runs+=("$(instructions "${commands[$k]}")"); done
  printf '%s\n' "${runs[@]}" | sort -n | awk -v name="${names[$k]}" '
    NF { v[++n] = $1 }
    END { if (n == 0) { printf "%-12s (no count)\n", name; exit }
          printf "%-12s %7.1f (%.1f-%.1f)\n", name, v[int((n + 1) / 2)] / 1e6, v[1] / 1e6, v[n] / 1e6 }'
done | awk '{ print } $1 == "minimal_gtk" { base = $2 } $1 == "plain_gtk" { plain = $2 }
  $1 == "kolorvik" { own = $2 } $1 == "earlier" { before = $2 }
  END { if (own && base) printf "kolorvik: %.2fx the minimal window", own / base
        if (own && plain) printf ", %.2fx the plain controls", own / plain
        if (own && before) printf ", %.3fx the earlier build (%+.1f M)", own / before, own - before
        if (own) print "" }'
