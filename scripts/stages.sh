# shellcheck shell=bash
# Sourced by scripts/test.sh: stages that run side by side as soon as the
# stages they need have passed, each into a log of its own.
#
#   stage NAME "NEEDS..." KIND COMMAND [ARG...]    declares one, in print order
#   stages_run                                     runs them all; fails if one failed
#
# KOLORVIK_LEAVE_OUT="NAME..." leaves stages out (and those that need them),
# for a quick run by hand; the run then says so at its end.
#
# KIND is build (at most KOLORVIK_BUILD_SLOTS at a time, since a build uses
# every core) or test. A log is printed whole once its stage and every stage
# declared before it have ended, so the output keeps the declared order
# however the stages interleave. A stage whose needs failed is not run.

stages_order=()
declare -A stages_needs stages_kind stages_command stages_state stages_start stages_time
declare -A stages_pid_name
stages_logs=build/test-logs

stage() {
  local name=$1 needs=$2 kind=$3
  shift 3
  stages_order+=("$name")
  stages_needs[$name]=$needs
  stages_kind[$name]=$kind
  stages_command[$name]=$(printf '%q ' "$@")
  stages_state[$name]=waiting
  case " ${KOLORVIK_LEAVE_OUT:-} " in *" $name "*) stages_state[$name]="left-out" ;; esac
}

# What a stage waiting on NAME's needs may do now: run, wait or skip.
stages_ready() {
  local need
  for need in ${stages_needs[$1]}; do
    case ${stages_state[$need]} in
      passed) ;;
      failed | skipped | left-out) echo skip && return ;;
      *) echo wait && return ;;
    esac
  done
  echo run
}

stages_launch() {
  local name=$1
  stages_state[$name]=running
  stages_start[$name]=$SECONDS
  # Each stage in a process group of its own, so that an interrupted run
  # can end all of it.
  set -m
  (
    set -euo pipefail
    eval "${stages_command[$name]}"
  ) </dev/null >"$stages_logs/$name.log" 2>&1 &
  set +m
  stages_pid_name[$!]=$name
}

stages_kill() {
  local pid
  for pid in "${!stages_pid_name[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
}

# Prints the logs of the stages that have ended, in declared order, up to the
# first one still waiting or running.
stages_printed=0
stages_flush() {
  local name
  while [ "$stages_printed" -lt "${#stages_order[@]}" ]; do
    name=${stages_order[$stages_printed]}
    case ${stages_state[$name]} in
      passed | failed)
        echo "== $name: ${stages_state[$name]} in ${stages_time[$name]} s"
        cat "$stages_logs/$name.log"
        ;;
      skipped) echo "== $name: not run, a stage it needs failed or was left out" ;;
      left-out) echo "== $name: left out" ;;
      *) return ;;
    esac
    stages_printed=$((stages_printed + 1))
  done
}

# The count line of a stage's log, for the table: a suite's "N passed, N
# failed" or ctest's "N% tests passed, ...".
stages_count() {
  grep -E '([0-9]+ passed, [0-9]+ failed|tests passed, [0-9]+ tests failed out of)' \
    "$stages_logs/$1.log" 2>/dev/null | tail -n1 | sed 's/^ *//'
}

stages_table() {
  local name total=$SECONDS
  printf '\n%-16s %-8s %6s  %s\n' stage result time count
  for name in "${stages_order[@]}"; do
    printf '%-16s %-8s %5ss  %s\n' "$name" "${stages_state[$name]}" "${stages_time[$name]:--}" \
      "$(stages_count "$name")"
  done
  printf '%-16s %-8s %5ss\n' "all" "" "$total"
}

stages_run() {
  local slots=${KOLORVIK_BUILD_SLOTS:-$(($(nproc) / 6))} builds=0 name pid rc left
  [ "$slots" -ge 1 ] || slots=1
  rm -rf "$stages_logs"
  mkdir -p "$stages_logs"
  trap 'stages_kill; exit 130' INT TERM
  while :; do
    left=0
    for name in "${stages_order[@]}"; do
      [ "${stages_state[$name]}" = waiting ] || continue
      left=1
      case $(stages_ready "$name") in
        skip) stages_state[$name]=skipped ;;
        run)
          if [ "${stages_kind[$name]}" = build ]; then
            [ "$builds" -lt "$slots" ] || continue
            builds=$((builds + 1))
          fi
          stages_launch "$name"
          ;;
      esac
    done
    stages_flush
    [ "${#stages_pid_name[@]}" -gt 0 ] || break
    rc=0
    wait -n -p pid "${!stages_pid_name[@]}" || rc=$?
    name=${stages_pid_name[$pid]}
    unset "stages_pid_name[$pid]"
    stages_time[$name]=$((SECONDS - stages_start[$name]))
    if [ "$rc" -eq 0 ]; then stages_state[$name]=passed; else stages_state[$name]=failed; fi
    [ "${stages_kind[$name]}" = build ] && builds=$((builds - 1))
  done
  # Needs that never came (a name not declared) leave a stage waiting.
  if [ "$left" -ne 0 ]; then
    for name in "${stages_order[@]}"; do
      [ "${stages_state[$name]}" != waiting ] || stages_state[$name]=skipped
    done
    stages_flush
  fi
  stages_table
  local failed=() leftout=()
  for name in "${stages_order[@]}"; do
    case ${stages_state[$name]} in
      passed) ;;
      left-out) leftout+=("$name") ;;
      *) failed+=("$name") ;;
    esac
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed or not run: ${failed[*]} (logs in $stages_logs/)"
    return 1
  fi
  if [ ${#leftout[@]} -gt 0 ]; then
    echo "Passed, but left out: ${leftout[*]}"
    return 0
  fi
  echo "All tests passed."
}
