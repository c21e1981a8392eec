#!/usr/bin/env bash
# The seam between the program logic and the platforms, checked both ways by
# what each file includes:
# - the logic (everything but the backends and the entry points) includes no
#   platform header and no backend's header or source;
# - a backend includes, of this repository's headers, only the contract it
#   implements and files of its own platform (its own header, say, for the
#   fakes that tests script, in its own folder); the GTK backend's X11 part
#   (toolkit_gtk_x11.*) counts as the GTK backend, and the desktop portal's
#   picker (screen_linux_portal.*) as the Linux screen backend;
# - an entry point includes, of this repository's headers, only app/program.h.
# Usage: seam_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"

backend='_(win32|gtk|x11|fake|web|linux)(_x11|_portal)?\.(cpp|h)$'
platform='#include *<(windows|winuser|wingdi|commctrl|oleacc|gtk/|gdk/|glib|X11/|emscripten)'
failed=0
fail() {
  echo "$1" >&2
  failed=1
}

# Our own includes of one file, one path a line.
own_includes() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }

for f in core/* catalogue/* ui/*.h ui/*.cpp sampler/*.h sampler/*.cpp app/program.*; do
  [[ $f =~ $backend ]] && continue
  if grep -n -E "$platform" "$f" >/dev/null; then fail "$f: platform header in the program logic"; fi
  while read -r inc; do
    [[ $inc =~ $backend ]] && fail "$f: the program logic includes the backend $inc"
  done < <(own_includes "$f")
done

# Each backend may include its contract and its own platform's files, nothing
# else of ours.
for f in ui/toolkit_*.cpp ui/toolkit_*.h sampler/screen_*.cpp sampler/screen_*.h; do
  [[ $f =~ $backend ]] || continue
  case $f in
    ui/*) allowed=" ui/toolkit_backend.h ui/toolkit.h " ;;
    sampler/*) allowed=" sampler/screen.h " ;;
  esac
  [[ $f =~ $backend ]]
  platform_name=${BASH_REMATCH[1]}
  [ "$platform_name" = x11 ] && platform_name='(x11|linux)'
  own="^${f%/*}/[a-z_]*_${platform_name}(_x11|_portal)?\.h$"
  while read -r inc; do
    [[ $allowed == *" $inc "* || $inc =~ $own ]] || fail "$f: a backend includes the logic header $inc"
  done < <(own_includes "$f")
done

for f in app/main*.cpp; do
  while read -r inc; do
    [ "$inc" = app/program.h ] || fail "$f: an entry point includes $inc"
  done < <(own_includes "$f")
done

[ "$failed" -eq 0 ] || exit 1
echo "the logic includes no platform or backend; backends and entry points include only their contract"
