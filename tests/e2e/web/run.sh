#!/usr/bin/env bash
# Browser checks of the WebAssembly page in Debian's headless Chromium.
# usage: tests/e2e/web/run.sh [BUILD_DIR] [SCREENSHOT_DIR]     (default build/web)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="$(realpath -m "${1:-$root/build/web}")"
for f in page/index.html page/service-worker.js layout.json; do
  if [ ! -f "$build/$f" ]; then
    echo "No page at $build/page ($f missing): build the web preset first." >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
done
# The layout the build wrote, for tests/e2e/controls.py.
export KOLORVIK_LAYOUT="$build/layout.json"
# The system's Python: Selenium comes from Debian's packages.
# A browser that hangs ends the run rather than the CI job.
timeout 600 /usr/bin/python3 -B "$here/e2e.py" "$build" ${2:+"$2"}
