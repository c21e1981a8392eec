#!/usr/bin/env bash
# Installs what is missing, builds both configurations and runs every test:
# host unit and behaviour tests, the same core tests cross-built and run under
# Wine, and the end-to-end tests of the real programs on a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

echo "== Linux build and tests"
cmake --preset linux >/dev/null
cmake --build --preset linux -j"$jobs"
ctest --preset linux -j"$jobs"

echo "== Windows build, tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
. scripts/wine-env.sh
wine_start "$PWD/build/windows/wine-tests"
trap wine_stop EXIT
ctest --preset windows
wine_stop
trap - EXIT

for e2e in tests/e2e/wine/run.sh tests/e2e/linux/run.sh; do
  if [ -x "$e2e" ]; then
    echo "== $e2e"
    "$e2e"
  fi
done
echo "All tests passed."
