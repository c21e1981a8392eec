# shellcheck shell=bash
# Sourced: the one way our Windows binaries are run under Wine, private and
# quiet, by the tests, the end-to-end suites, the benchmarks and scripts/.
#
#   wine_start PREFIX       the prefix (made on first use), a wineserver kept up
#                           and Wine's services running away from the caller's pipes
#   wine_stop               ends that wineserver and everything it started
#
# A session of its own, on a private X server (scripts/private-x.sh):
#
#   wine_session_programs BUILD_DIR ROOT   sets build (absolute), program and driver
#                                          (default ROOT/build/windows); exits 2 when
#                                          either program is not built
#   wine_session_start BUILD_DIR           prefix BUILD_DIR/wineprefix, Xvfb, wineserver;
#                                          sets the EXIT trap; exits 2 on failure
#   wine_session_stop                      what the trap runs; a caller with a clean-up
#                                          of its own calls it from there
#
# wine_session_work is a scratch directory removed by wine_session_stop.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko install prompts
export WINEARCH=win64

wine_session_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_session_work=""

wine_start() {
  local tool
  for tool in wine wineserver; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; return 1; }
  done
  export WINEPREFIX="$1"
  # Wine's own TrueType fonts (Debian's fonts-wine) in the prefix's font
  # folder: this Wine does not load them from its data folder, and without its
  # Tahoma the dialog font (MS Shell Dlg) falls back to DejaVu Sans, a sixth
  # wider than the fonts of Windows, and Marlett's caption glyphs are missing.
  # They go in before anything of Wine starts, so that its services see them
  # too (wineboot leaves a font folder that is already there as it is).
  local font fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  for font in /usr/share/wine/fonts/*.ttf; do
    [ -f "$font" ] && [ ! -f "$fonts/${font##*/}" ] && cp "$font" "$fonts/"
  done
  # Output kept away from the caller's pipes: runners that read them (ctest
  # reads a test's output to its end) would otherwise wait for Wine's
  # background services, which inherit them and live as long as the server.
  wineserver -p60 </dev/null >/dev/null 2>&1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # The prefix is made by the server kept up above; nothing to wait for
    # once wineboot returns, its registry lives in that server.
    wineboot -i </dev/null >/dev/null 2>&1 || true
  else
    # Wine's services started here, not by the caller's first program.
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  fi
  return 0
}

wine_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k </dev/null >/dev/null 2>&1 || true; fi
}

# The caller reads build, program and driver.
# shellcheck disable=SC2034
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
  wine_stop
  private_x_stop
  [ -z "$wine_session_work" ] || rm -rf "$wine_session_work"
  wine_session_work=""
}

wine_session_start() {
  # shellcheck source=scripts/private-x.sh
  . "$wine_session_here/private-x.sh"
  wine_session_work=$(mktemp -d)
  trap wine_session_stop EXIT
  trap 'exit 130' INT TERM

  # The window positions the checks expect are those on a 1024x768 screen;
  # Wine needs no session bus.
  private_x_start --screen 1024x768x24 --no-bus || exit 2
  # A private prefix, kept between runs in the build directory (a fresh one
  # takes about 10 s).
  wine_start "$1/wineprefix" || exit 2
  # Without a window manager Wine spends about 2 s on every hide or destroy of a
  # managed window; unmanaged windows avoid that.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
}
