#!/usr/bin/env bash
# The seam between the program logic and the platforms, checked both ways by
# what each file includes:
# - the logic (everything but the backends and the entry points) includes no
#   platform header and no backend's header or source;
# - a backend includes, of this repository's headers, only the contract it
#   implements and files of its own (its own header, say, for the fakes that
#   tests script, in its own folder);
# - an entry point includes, of this repository's headers, only app/program.h.
# The backends are found by their names: ui/toolkit_PLATFORM.cpp (but the
# shared ui/toolkit_core.cpp) and sampler/screen_PLATFORM.cpp. A file of
# ui/ or sampler/ with a backend's word in its name is that backend's
# (ui/toolkit_gtk_x11.* the GTK one's, ui/accessible_win32.* the Windows
# one's); a part of the contract's prefix named for none belongs to the one
# backend that includes it (the desktop portal's picker,
# sampler/screen_linux_portal.*, to sampler/screen_x11.cpp).
# Usage: seam_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"

platform='#include *<(windows|winuser|wingdi|commctrl|oleacc|gtk/|gdk/|glib|X11/|emscripten)'
failed=0
fail() {
  echo "$1" >&2
  failed=1
}

# Our own includes of one file, one path a line.
own_includes() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }

# The backends' platform words, from their main files: toolkit_gtk.cpp, gtk.
declare -A words=([ui]=" " [sampler]=" ")
for f in ui/toolkit_*.cpp sampler/screen_*.cpp; do
  stem=${f##*/}
  stem=${stem#*_}
  stem=${stem%.cpp}
  [[ $f == ui/toolkit_core.cpp || $stem == *_* ]] && continue
  words[${f%/*}]+="$stem "
done
# Each backend file and the platform word of its backend: the first word of
# its name that is one of its folder's (ui/toolkit_gtk_x11.h, gtk;
# ui/accessible_win32.cpp, win32), or for a part named for none (a file of
# the contract's prefix), that of the one backend that includes it.
declare -A word=()
orphans=()
for f in ui/*.cpp ui/*.h sampler/*.cpp sampler/*.h; do
  case $f in ui/toolkit_core.cpp | ui/toolkit_backend.h | sampler/screen.h) continue ;; esac
  stem=${f##*/}
  stem=${stem%.*}
  IFS=_ read -r -a parts <<<"$stem"
  for w in "${parts[@]:1}"; do
    if [[ ${words[${f%/*}]} == *" $w "* ]]; then
      word[$f]=$w
      break
    fi
  done
  if [ -z "${word[$f]:-}" ] && [ ${#parts[@]} -gt 2 ] && [[ ${parts[0]} == toolkit || ${parts[0]} == screen ]]; then
    orphans+=("$f")
  fi
done
for f in ${orphans[@]+"${orphans[@]}"}; do
  [[ $f == *.h ]] || continue
  owners=$(for g in "${!word[@]}"; do
    if own_includes "$g" | grep -qx "$f"; then echo "${word[$g]}"; fi
  done | sort -u | xargs)
  if [ "$(wc -w <<<"$owners")" -ne 1 ]; then
    fail "$f: a part named for no backend, included by ${owners:-none} (one backend, not more, owns it)"
    continue
  fi
  for g in "${orphans[@]}"; do [ "${g%.*}" = "${f%.*}" ] && word[$g]=$owners; done
done
for f in ${orphans[@]+"${orphans[@]}"}; do [ -n "${word[$f]:-}" ] || fail "$f: a backend file of no backend"; done

for f in core/* catalogue/* ui/*.h ui/*.cpp sampler/*.h sampler/*.cpp app/program.*; do
  [ -n "${word[$f]:-}" ] && continue
  if grep -n -E "$platform" "$f" >/dev/null; then fail "$f: platform header in the program logic"; fi
  while read -r inc; do
    [ -n "${word[$inc]:-}" ] && fail "$f: the program logic includes the backend $inc"
  done < <(own_includes "$f")
done

# Each backend may include its contract and its own files, nothing else of ours.
for f in "${!word[@]}"; do
  case $f in
    ui/*) allowed=" ui/toolkit_backend.h ui/toolkit.h " ;;
    sampler/*) allowed=" sampler/screen.h " ;;
  esac
  while read -r inc; do
    [[ $allowed == *" $inc "* ]] && continue
    [ "${word[$inc]:-}" = "${word[$f]}" ] && [ "${inc%/*}" = "${f%/*}" ] && continue
    fail "$f: a backend includes the logic header $inc"
  done < <(own_includes "$f")
done

for f in app/main*.cpp; do
  while read -r inc; do
    [ "$inc" = app/program.h ] || fail "$f: an entry point includes $inc"
  done < <(own_includes "$f")
done

[ "$failed" -eq 0 ] || exit 1
echo "the logic includes no platform or backend; backends and entry points include only their contract"
