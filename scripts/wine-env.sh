# Sourced: a private, quiet Wine for running our Windows binaries.
#   wine_start PREFIX   creates/uses the prefix and keeps a wineserver up
#   wine_stop           ends that wineserver and everything it started
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

wine_start() {
  export WINEPREFIX="$1"
  mkdir -p "$WINEPREFIX"
  # Runners that read the tests' pipes would otherwise wait for Wine's
  # background processes, which inherit them.
  wineserver -p30 </dev/null >/dev/null 2>&1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    wineserver -p30 </dev/null >/dev/null 2>&1
  fi
}

wine_stop() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k </dev/null >/dev/null 2>&1 || true
}
