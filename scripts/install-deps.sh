#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, where missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config googletest libbenchmark-dev
  g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth x11-utils
  # Wine's own fonts (Tahoma, Marlett), which it recommends; scripts/wine-env.sh
  # puts them into each prefix. Without them the dialog font falls back to a
  # far wider one and the caption's buttons lose their glyphs.
  fonts-wine
  libgtk-3-dev libx11-dev libxtst-dev libxdamage-dev xdotool imagemagick
  python3 python3-gi gir1.2-atspi-2.0 gir1.2-gtk-3.0 at-spi2-core dbus-x11 openbox iproute2 locales
  clang libclang-rt-14-dev
  sway xwayland x11-xserver-utils wayvnc grim slurp pipewire xdg-desktop-portal xdg-desktop-portal-wlr
  dpkg-dev desktop-file-utils appstream lintian
  emscripten node-acorn binaryen librsvg2-bin chromium chromium-driver python3-selenium
  clang-format clang-tidy shellcheck python3-flake8 eslint
  valgrind
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
