#!/usr/bin/env bash
# End-to-end tests of the native Linux program on a private Wayland desktop:
# headless sway with Xwayland, the desktop portal and its wlroots backend, all
# started and ended by tests/e2e/linux/wayland.py.
# usage: tests/e2e/linux/wayland.sh [BUILD_DIR]     (default build/linux)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
# shellcheck source=tests/e2e/linux/program.sh
. "$here/program.sh"
for tool in sway wayvnc grim slurp Xwayland xhost pipewire /usr/libexec/xdg-desktop-portal \
  /usr/libexec/xdg-desktop-portal-wlr; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: run scripts/install-deps.sh" >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
done
# The desktop runs as an unprivileged user of its own, which only root can
# make and switch to: through sudo when the caller is not root, as
# scripts/install-deps.sh does. The system's Python: the AT-SPI and GIO
# bindings come from Debian's packages.
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" /usr/bin/python3 -B "$here/wayland.py" "$binary"
