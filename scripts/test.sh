#!/usr/bin/env bash
# Installs what is missing, builds both configurations and runs every test:
# host unit and behaviour tests, formatting and lint, the same tests
# cross-built and run under Wine, the packages made from both, the host tests
# again under sanitizers, a bounded fuzzing run, the end-to-end tests of the
# real programs on private X servers and on a private Wayland desktop, and the
# web page in a headless browser.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

echo "== Linux build and tests"
cmake --preset linux >/dev/null
cmake --build --preset linux -j"$jobs"
ctest --preset linux -j"$jobs"

echo "== Formatting and lint"
scripts/lint.sh build/linux

echo "== Windows build, tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
# shellcheck source=scripts/wine-env.sh
. scripts/wine-env.sh
wine_start "$PWD/build/windows/wine-tests"
trap wine_stop EXIT
ctest --preset windows
wine_stop
trap - EXIT

echo "== Packages: the Debian package and the Windows ZIP"
tests/package/check.sh build/linux build/windows

echo "== Host tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/sanitize.sh

echo "== Fuzzing, ${KOLORVIK_FUZZ_SECONDS:-60} s per target"
scripts/fuzz.sh "${KOLORVIK_FUZZ_SECONDS:-60}"

echo "== End-to-end: the Windows program under Wine"
tests/e2e/wine/run.sh build/windows

echo "== Soak: 100,000 sampling turns of the Windows program under Wine"
tests/e2e/wine/soak.sh build/windows

echo "== End-to-end: the native Linux program"
tests/e2e/linux/run.sh build/linux

echo "== End-to-end: the native Linux program on a Wayland desktop, sampling through the portal"
tests/e2e/linux/wayland.sh build/linux

echo "== The web page: build, and its checks in headless Chromium"
cmake --preset web >/dev/null
cmake --build --preset web -j"$jobs"
tests/e2e/web/run.sh build/web
echo "All tests passed."
