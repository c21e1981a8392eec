#!/usr/bin/env bash
# Formatting and lint, run by scripts/test.sh; any finding fails it.
#   clang-format   every tracked C/C++ file formats to itself (.clang-format)
#   clang-tidy     the bugprone checks of .clang-tidy on every source of ours
#                  that a preset compiles: build/linux's, then those that
#                  only build/windows and build/web compile, each with the
#                  target and include directories of its compiler
#   ShellCheck     every shell script, sourced ones included
#   flake8         the Python of the end-to-end suites and scripts/ (.flake8)
#   eslint         the page's script, web/*.js (.eslintrc.json)
# usage: scripts/lint.sh [BUILD_DIR]     (default build/linux, configured first)
#        scripts/lint.sh --pending       clang-tidy on the sources left out below
set -euo pipefail
cd "$(dirname "$0")/.."
pending_only=0
if [ "${1:-}" = "--pending" ]; then
  pending_only=1
  shift
fi
build="${1:-build/linux}"

# Sources with clang-tidy findings still open, left out until they are
# fixed; --pending shows their findings.
tidy_pending=()
failed=()
step() {
  echo "== lint: $1"
}

# Tracked files of git's pathspecs, one a line.
tracked() { git ls-files -- "$@"; }

if [ "$pending_only" -eq 0 ]; then
  step "clang-format"
  mapfile -t sources < <(tracked '*.c' '*.cpp' '*.h')
  clang-format --dry-run --Werror "${sources[@]}" || failed+=(clang-format)

  step "shellcheck"
  mapfile -t scripts < <(tracked '*.sh' .ci/run)
  shellcheck -x "${scripts[@]}" || failed+=(shellcheck)

  step "flake8"
  mapfile -t python < <(tracked 'tests/e2e/*.py' 'scripts/*.py')
  /usr/bin/python3 -m flake8 "${python[@]}" || failed+=(flake8)

  step "eslint"
  mapfile -t js < <(tracked 'web/*.js')
  # Debian's eslint finds its modules under /usr/share/nodejs.
  NODE_PATH=/usr/share/nodejs eslint --format unix "${js[@]}" || failed+=(eslint)
fi

step "clang-tidy"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/log
# The compile databases: the one given, then the cross presets' (configured
# where missing; nothing needs building for it).
databases=("$build")
for preset in windows web; do
  [ "$(realpath -m "$build")" = "$(realpath -m "build/$preset")" ] && continue
  [ -f "build/$preset/compile_commands.json" ] || cmake --preset "$preset" >/dev/null 2>&1 || continue
  databases+=("build/$preset")
done
[ -f "$build/compile_commands.json" ] || cmake --preset linux >/dev/null
# One job a line for one pool of clang-tidy runs: a database's options (a
# response file) and a source.
seen=" "
: >"$work/jobs"
for db in "${databases[@]}"; do
  [ -f "$db/compile_commands.json" ] || continue
  # The sources of our own that it compiles (not GoogleTest's) and its compiler.
  mapfile -t compiled < <(/usr/bin/python3 -c '
import json, os, shlex, sys
root = os.getcwd()
entries = json.load(open(sys.argv[1]))
print(entries[0].get("arguments") and entries[0]["arguments"][0] or shlex.split(entries[0]["command"])[0])
for entry in entries:
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if not path.startswith(".."):
        print(path)' "$db/compile_commands.json" | awk 'NR == 1 || !seen[$0]++')
  compiler=${compiled[0]}
  tidy=()
  for f in "${compiled[@]:1}"; do
    [[ $seen == *" $f "* ]] && continue
    seen+="$f "
    is_pending=0
    for p in "${tidy_pending[@]}"; do [ "$f" = "$p" ] && is_pending=1; done
    [ "$is_pending" -eq "$pending_only" ] && tidy+=("$f")
  done
  [ ${#tidy[@]} -gt 0 ] || continue
  # A cross compiler's target and its own include directories, but for its
  # built-in headers (clang-tidy brings clang's).
  cross=()
  if [ "$("$compiler" -dumpmachine)" != "$(cc -dumpmachine)" ]; then
    cross=(--extra-arg-before="--target=$("$compiler" -dumpmachine)" --extra-arg=-nostdlibinc)
    while read -r dir; do
      cross+=(--extra-arg="-isystem$(realpath "$dir")")
    done < <("$compiler" -std=c++20 -E -x c++ -v /dev/null -o /dev/null 2>&1 |
      sed -n '/<...> search starts/,/End of/{s/^ //p}' | grep -v -E '/lib/gcc/[^/]+/[^/]+/include(-fixed)?$|/lib/clang/')
  fi
  options=$work/options.$(wc -l <"$work/jobs")
  printf '%s\n' -p "$db" --quiet ${cross[@]+"${cross[@]}"} >"$options"
  printf "@$options %s\n" "${tidy[@]}" >>"$work/jobs"
done
if [ -s "$work/jobs" ] && ! xargs -P "$(nproc)" -L 1 clang-tidy <"$work/jobs" >"$log" 2>&1; then
  failed+=(clang-tidy)
fi
if [[ " ${failed[*]} " == *" clang-tidy "* ]]; then
  # A clang-tidy that failed without a finding (missing, crashed) says why.
  grep -E '(warning|error):' "$log" | sort -u || tail -20 "$log"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "lint: findings from ${failed[*]}"
  exit 1
fi
echo "lint: no findings"
