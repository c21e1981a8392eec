#!/usr/bin/env bash
# End-to-end tests of the native Linux program on a private X server.
# usage: tests/e2e/linux/run.sh [BUILD_DIR]     (default build/linux)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
# shellcheck source=tests/e2e/linux/program.sh
. "$here/program.sh"

# shellcheck source=scripts/private-x.sh
. "$root/scripts/private-x.sh"
trap private_x_stop EXIT
private_x_start

# The system's Python: the AT-SPI bindings come from Debian's packages.
/usr/bin/python3 -B "$here/e2e.py" "$binary"
