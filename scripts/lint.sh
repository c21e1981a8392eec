#!/usr/bin/env bash
# Formatting and lint, run by scripts/test.sh; any finding fails it.
#   clang-format   every tracked C/C++ file formats to itself (.clang-format)
#   clang-tidy     the bugprone checks of .clang-tidy on the sources that
#                  build/linux compiles (its compile_commands.json)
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
tidy_pending=(
  sampler/screen_fake.cpp
)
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
[ -f "$build/compile_commands.json" ] || cmake --preset linux >/dev/null
# The sources of our own that the build compiles (not GoogleTest's).
mapfile -t compiled < <(/usr/bin/python3 -c '
import json, os, sys
root = os.getcwd()
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if not path.startswith(".."):
        print(path)' "$build/compile_commands.json" | sort -u)
tidy=()
for f in "${compiled[@]}"; do
  is_pending=0
  for p in "${tidy_pending[@]}"; do [ "$f" = "$p" ] && is_pending=1; done
  [ "$is_pending" -eq "$pending_only" ] && tidy+=("$f")
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\n' "${tidy[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet >"$log" 2>&1; then
  # A clang-tidy that failed without a finding (missing, crashed) says why.
  grep -E '(warning|error):' "$log" | sort -u || tail -20 "$log"
  failed+=(clang-tidy)
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "lint: findings from ${failed[*]}"
  exit 1
fi
echo "lint: no findings"
