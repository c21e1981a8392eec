#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
# host unit and behaviour tests, formatting and lint, the same tests
# cross-built and run under Wine, the packages made from both, the host tests
# again under sanitizers, a bounded fuzzing run, the end-to-end tests of the
# real programs on private X servers, on a private Wayland desktop and under
# Wine, and the web page in a headless browser.
#
# Stages that share nothing (each has its own build folder, display,
# compositor, browser or Wine prefix) run side by side as soon as what they
# need is built; builds at most KOLORVIK_BUILD_SLOTS at a time (by default
# one per six cores, at least one), since each uses every core. Each stage
# writes its own log, build/test-logs/STAGE.log, printed whole in a fixed
# order once it ends; at the end a table of the stages' times. A failed
# stage fails the run, after the stages that do not need it have run.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/stages.sh
. scripts/stages.sh
jobs=$(nproc)
fuzz_seconds=${KOLORVIK_FUZZ_SECONDS:-60}

scripts/install-deps.sh

build() { # PRESET: configure and build it
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"$jobs"
}
wine_tests() { # the unit and behaviour tests, cross-built, in the suite's prefix
  # shellcheck source=scripts/wine-env.sh
  . scripts/wine-env.sh
  wine_start "$PWD/build/windows/wineprefix"
  trap wine_stop EXIT
  ctest --preset windows
}

#     name           needs                                  kind   command
# The Windows build first: the Wine stages after it are the longest chain.
stage windows-build  ""                                     build  build windows
stage linux-build    ""                                     build  build linux
stage web-build      ""                                     build  build web
stage linux-tests    "linux-build"                          test   ctest --preset linux -j"$jobs"
# Lint reads every build's compile database (and would configure a missing one).
stage lint           "linux-build windows-build web-build"  test   scripts/lint.sh build/linux
# One Wine prefix for the tests, the end-to-end suite and the soak, in turn.
stage wine-tests     "windows-build"                        test   wine_tests
stage wine-e2e       "wine-tests"                           test   tests/e2e/wine/run.sh build/windows
stage wine-soak      "wine-e2e"                             test   tests/e2e/wine/soak.sh build/windows
stage packages       "linux-build windows-build"            test   tests/package/check.sh build/linux build/windows
stage linux-e2e      "linux-build"                          test   tests/e2e/linux/run.sh build/linux
stage wayland-e2e    "linux-build"                          test   tests/e2e/linux/wayland.sh build/linux
stage web-e2e        "web-build"                            test   tests/e2e/web/run.sh build/web
stage sanitizers     ""                                     build  scripts/sanitize.sh
stage fuzz           ""                                     build  scripts/fuzz.sh "$fuzz_seconds"

stages_run
