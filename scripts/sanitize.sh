#!/usr/bin/env bash
# Builds the host unit and behaviour tests (and the fuzz seed replays) with
# g++ under AddressSanitizer and UndefinedBehaviorSanitizer, float-to-int
# conversion checks included, every report fatal, and runs them with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
scripts/install-deps.sh
cmake --preset linux-sanitize >/dev/null
cmake --build --preset linux-sanitize -j"$jobs"
ctest --preset linux-sanitize -j"$jobs"
