#!/usr/bin/env bash
# The colour codes core and the named colour table compile with nothing else of
# the repository beside them.
set -euo pipefail
src="$1"
cxx="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/core" "$work/catalogue"
cp "$src"/core/*.h "$src"/core/*.cpp "$work/core/"
cp "$src"/catalogue/named_colours.h "$src"/catalogue/named_colours.cpp "$work/catalogue/"
(cd "$work" && "$cxx" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I. core/*.cpp catalogue/named_colours.cpp)

echo "core and table build alone"
