#!/usr/bin/env bash
# Builds Kolorvik and starts it: the native program on Linux, with --wine
# the Windows program under Wine, or with --web the page, served on 127.0.0.1
# from its own folder (build/web/page), which holds the page and nothing else,
# with the headers that keep its versions apart (scripts/serve_page.py).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

if [ "${1:-}" = "--web" ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web -j"$(nproc)"
  port="${KOLORVIK_PORT:-8000}"
  echo "Kolorvik: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec /usr/bin/python3 scripts/serve_page.py --bind 127.0.0.1 --directory build/web/page "$port"
fi

if [ "${1:-}" = "--wine" ]; then
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j"$(nproc)" --target kolorvik
  exe=build/windows/kolorvik.exe
else
  cmake --preset linux >/dev/null
  cmake --build --preset linux -j"$(nproc)" --target kolorvik
  exe=build/linux/kolorvik
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Kolorvik is a desktop program and needs one (set DISPLAY, or run it in a desktop session)." >&2
  exit 1
fi

if [ "${1:-}" = "--wine" ]; then
  # shellcheck source=scripts/wine-env.sh
  . scripts/wine-env.sh
  wine_start "${WINEPREFIX:-$HOME/.local/share/kolorvik/wine}"
  exec wine "$exe"
fi
exec "$exe"
