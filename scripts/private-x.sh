# shellcheck shell=bash
# Sourced: the one private X server of the end-to-end suites and the
# benchmarks (and, through scripts/wine-env.sh, of Wine's sessions): Xvfb on
# a display it picks itself, private settings and runtime directories, and
# (unless --no-bus) a session bus of its own, through which GTK's
# accessibility tree is reached.
#
#   . scripts/private-x.sh
#   trap private_x_stop EXIT
#   private_x_start [--screen WxHxD] [--no-bus]   (default 1280x1024x24, with a bus)
#
# Exports DISPLAY, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR and, with
# the bus, DBUS_SESSION_BUS_ADDRESS; private_x_xvfb_pid is the server's
# process id. Everything it starts is stopped again by process id.

private_x_pids=()
private_x_dirs=()
private_x_xvfb_pid=""

# Waits, polling, until the command succeeds; fails after `seconds`.
private_x_wait() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

private_x_start() {
  local screen=1280x1024x24 bus=1
  while [ $# -gt 0 ]; do
    case $1 in
      --screen) screen=$2; shift 2 ;;
      --no-bus) bus=0; shift ;;
      *) echo "private_x_start: unknown option $1" >&2; return 2 ;;
    esac
  done
  command -v Xvfb >/dev/null || { echo "missing Xvfb" >&2; return 1; }

  # The server picks a free display itself and writes its number once ready.
  local number
  number="$(mktemp)"
  private_x_dirs+=("$number")
  # -noreset: without it the server resets whenever its last client leaves, and
  # every GTK start then rebuilds its caches, doubling start-up time.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$number" </dev/null >/dev/null 2>&1 &
  private_x_xvfb_pid=$!
  private_x_pids+=("$private_x_xvfb_pid")
  if ! private_x_wait 20 grep -q '[0-9]' "$number"; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=":$(tr -dc 0-9 <"$number")"
  export DISPLAY
  unset WAYLAND_DISPLAY
  # Private settings and sockets, so that nothing of the user's desktop leaks
  # in or out (the accessibility bus puts its socket under the runtime dir).
  XDG_CONFIG_HOME="$(mktemp -d)" XDG_CACHE_HOME="$(mktemp -d)" XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_CONFIG_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
  private_x_dirs+=("$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR")
  [ "$bus" -eq 1 ] || return 0
  unset NO_AT_BRIDGE
  local address pid
  { read -r address && read -r pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  [ -n "${pid:-}" ] || { echo "the session bus did not start" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS="$address"
  private_x_pids+=("$pid")
}

# The bus starts the accessibility services itself; they leave it as parent
# but stay in the session that the forked bus opened, whose id is its pid.
private_x_session() {
  ps -eo pid=,sid= | awk -v sid="$1" '$2 == sid && $1 != sid { print $1 }'
}

private_x_stop() {
  local pid
  local all=()
  for pid in "${private_x_pids[@]}"; do
    mapfile -t -O "${#all[@]}" all < <(private_x_session "$pid")
    all+=("$pid")
  done
  for pid in "${all[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${all[@]}"; do
    private_x_wait 5 sh -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null || true
  done
  private_x_pids=()
  private_x_xvfb_pid=""
  [ ${#private_x_dirs[@]} -eq 0 ] || rm -rf "${private_x_dirs[@]}"
  private_x_dirs=()
  return 0
}
