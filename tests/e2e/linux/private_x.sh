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
  # The server picks a free display itself and writes its number once ready.
  local number
  number="$(mktemp)"
  private_x_dirs=("$number")
  # -noreset: without it the server resets whenever its last client leaves, and
  # every GTK start then rebuilds its caches, doubling start-up time.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$number" >/dev/null 2>&1 &
  private_x_pids+=($!)
  if ! private_x_wait 20 grep -q '[0-9]' "$number"; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(tr -dc 0-9 <"$number")"
  unset WAYLAND_DISPLAY
  # Private settings and sockets, so that nothing of the user's desktop leaks
  # in or out (the accessibility bus puts its socket under the runtime dir).
  export XDG_CONFIG_HOME="$(mktemp -d)" XDG_CACHE_HOME="$(mktemp -d)"
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  private_x_dirs+=("$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR")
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
