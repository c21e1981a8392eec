# Sourced by the scripts that run our Windows programs under Wine on an X
# display of their own (run.sh, soak.sh, bench/wine_startup.sh):
#
#   . tests/e2e/wine/session.sh
#   wine_session_programs "${1:-}" ROOT   # build, program, driver
#   wine_session_start BUILD_DIR    # private prefix, Xvfb, wineserver; exits 2 on failure
#   ...wine commands...             # everything is torn down when the script exits
#
# Leaves WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES and DISPLAY exported and sets
# the EXIT trap; a caller that needs a clean-up of its own calls
# wine_session_stop from it.

wine_session_xvfb_pid=""
wine_session_work=""

# Sets build (absolute), program and driver from the build directory given
# (default ROOT/build/windows); exits 2 when either program is not built.
wine_session_programs() {
  local given=$1 root=$2 f
  build=${given:-$root/build/windows}
  build=$(cd "$build" && pwd) || { echo "no build directory: ${given:-build/windows}" >&2; exit 2; }
  program=$build/kolorvik.exe
  driver=$build/tests/e2e/wine/kolorvik_e2e.exe
  for f in "$program" "$driver"; do
    [ -f "$f" ] || { echo "missing $f: build with the windows preset first" >&2; exit 2; }
  done
}

wine_session_stop() {
  wineserver -k >/dev/null 2>&1
  if [ -n "$wine_session_xvfb_pid" ]; then
    kill "$wine_session_xvfb_pid" 2>/dev/null && wait "$wine_session_xvfb_pid" 2>/dev/null
  fi
  wine_session_xvfb_pid=""
  [ -n "$wine_session_work" ] && rm -rf "$wine_session_work"
  wine_session_work=""
}

wine_session_start() {
  local build=$1 tool
  for tool in wine wineserver Xvfb; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
  done

  # A private prefix, kept between runs in the build directory (a fresh one
  # takes about 10 s), and no Mono or Gecko install prompts.
  export WINEPREFIX=$build/wineprefix
  . "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/wine-env.sh"
  mkdir -p "$WINEPREFIX"

  wine_session_work=$(mktemp -d)
  trap wine_session_stop EXIT
  trap 'exit 130' INT TERM

  # Xvfb picks a free display number itself and writes it to the pipe.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$wine_session_work/display" \
    >/dev/null 2>&1 &
  wine_session_xvfb_pid=$!
  local _
  for _ in $(seq 1 200); do
    [ -s "$wine_session_work/display" ] && break
    kill -0 "$wine_session_xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 2; }
    sleep 0.05
  done
  [ -s "$wine_session_work/display" ] || { echo "Xvfb gave no display number" >&2; exit 2; }
  export DISPLAY=":$(head -n1 "$wine_session_work/display")"

  # A persistent wineserver whose output stays away from the caller's pipes, so
  # that a runner reading them does not wait for Wine's background processes.
  wineserver -p60 </dev/null >/dev/null 2>&1

  # Without a window manager Wine spends about 2 s on every hide or destroy of a
  # managed window; unmanaged windows avoid that.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
}
