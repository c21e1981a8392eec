#!/usr/bin/env bash
# End-to-end tests of the native Linux program on a private X server.
# usage: tests/e2e/linux/run.sh [BUILD_DIR] [SCREENSHOT_PNG]
# BUILD_DIR defaults to build/linux; SCREENSHOT_PNG, the picture of the window
# once it has settled after start-up, to docs/screenshot-linux.png.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
# shellcheck source=tests/e2e/linux/program.sh
. "$here/program.sh"
screenshot="$(realpath -m "${2:-$root/docs/screenshot-linux.png}")"

# shellcheck source=scripts/private-x.sh
. "$root/scripts/private-x.sh"
trap private_x_stop EXIT
private_x_start

# The system's Python: the AT-SPI bindings come from Debian's packages.
/usr/bin/python3 -B "$here/e2e.py" "$binary" "$screenshot"
