#!/usr/bin/env bash
# The colour codes core and the named colour table compile with nothing else of
# the repository beside them, and the program logic includes no platform header.
set -euo pipefail
src="$1"
cxx="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/core" "$work/catalogue"
cp "$src"/core/*.h "$src"/core/*.cpp "$work/core/"
cp "$src"/catalogue/named_colours.h "$src"/catalogue/named_colours.cpp "$work/catalogue/"
(cd "$work" && "$cxx" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I. core/*.cpp catalogue/named_colours.cpp)

cd "$src"
logic=$(ls core/* catalogue/* ui/*.h ui/*.cpp sampler/*.h sampler/*.cpp app/program.* |
        grep -v -E '_(win32|gtk|x11|fake)\.(cpp|h)$')
if grep -n -E '#include *<(windows|winuser|wingdi|commctrl|gtk/|gdk/|glib|X11/)' $logic; then
  echo "platform header in the program logic" >&2
  exit 1
fi
echo "core and table build alone; logic is platform-free"
