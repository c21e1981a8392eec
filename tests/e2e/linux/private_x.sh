# A private X session for tests and benchmarks: Xvfb on a free display and a
# session bus of its own (GTK's accessibility tree is reached through it).
# Source it, then: trap private_x_stop EXIT; private_x_start
# Everything it starts is stopped again by process id.

private_x_pids=()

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
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  # -noreset: without it the server resets whenever its last client leaves, and
  # every GTK start then rebuilds its caches, doubling start-up time.
  Xvfb ":$n" -noreset -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
  private_x_pids+=($!)
  export DISPLAY=":$n"
  unset WAYLAND_DISPLAY
  if ! private_x_wait 20 test -S "/tmp/.X11-unix/X$n"; then
    echo "Xvfb did not start on $DISPLAY" >&2
    return 1
  fi
  # Private settings and sockets, so that nothing of the user's desktop leaks
  # in or out (the accessibility bus puts its socket under the runtime dir).
  export XDG_CONFIG_HOME="$(mktemp -d)" XDG_CACHE_HOME="$(mktemp -d)"
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  private_x_dirs=("$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR")
  unset NO_AT_BRIDGE
  local bus
  bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
  export DBUS_SESSION_BUS_ADDRESS="$(echo "$bus" | sed -n 1p)"
  private_x_pids+=("$(echo "$bus" | sed -n 2p)")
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
    all+=($(private_x_session "$pid") "$pid")
  done
  for pid in "${all[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${all[@]}"; do
    private_x_wait 5 sh -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null || true
  done
  private_x_pids=()
  [ -n "${private_x_dirs+x}" ] && rm -rf "${private_x_dirs[@]}"
  return 0
}
