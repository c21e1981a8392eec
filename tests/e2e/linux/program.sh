# shellcheck shell=bash
# Sourced by the Linux suites: sets `binary` to the native program of the
# build folder given as $1 (default build/linux) and KOLORVIK_LAYOUT to the
# layout that build wrote (tests/e2e/controls.py), or ends the suite as one
# failure when it has not been built.
build="${1:-$root/build/linux}"
binary="$(realpath -m "$build/kolorvik")"
KOLORVIK_LAYOUT="$(realpath -m "$build/layout.json")"
export KOLORVIK_LAYOUT
if [ ! -x "$binary" ]; then
  echo "No native program at $binary: build the linux preset first (needs libgtk-3-dev)." >&2
  echo "0 passed, 1 failed"
  exit 1
fi
