#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR [SECONDS]
# Runs each module's fuzz target of a fuzz build (preset fuzz) for SECONDS
# (default 45), all at once, starting from the seeds in fuzz/corpus, and
# fails on the first crash, sanitizer report or wrong result. What the runs found stays in
# BUILD_DIR/fuzz-work (new inputs, and any crashing one); the seeds are not
# changed. Prints each target's executions and coverage.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-45}
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
work=$build/fuzz-work
rm -rf "$work"
mkdir -p "$work"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The modules, from the functions' one list (check/quat_functions.m).
read -r -a modules < <(sed -n "s/^names = {\(.*\)};/\1/p" \
  "$(dirname "$0")/../check/quat_functions.m" | tr -d "',")
((${#modules[@]})) || { echo "check/quat_functions.m names no function" >&2; exit 1; }

# Every target at once, each for SECONDS: they share the machine's cores,
# and the step takes one target's time rather than the sum.
declare -A pids
for module in "${modules[@]}"; do
  mkdir -p "$work/$module"
  echo "fuzzing $module for ${seconds}s (log: $work/$module.log)"
  "$build/fuzz/${module}_fuzz" -max_total_time="$seconds" -max_len=512 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$module-" \
    "$work/$module" "$seeds/$module" >"$work/$module.log" 2>&1 &
  pids[$module]=$!
done
# A target that fails ends the others: its report is the one that matters.
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT

for module in "${modules[@]}"; do
  target=$build/fuzz/${module}_fuzz
  log=$work/$module.log
  if ! wait "${pids[$module]}"; then
    tail -n 60 "$log"
    echo "FAIL: $module fuzz target (input kept as $work/$module-*)"
    exit 1
  fi
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "OK: $module: $execs executions ($rate/s), $(grep -oE 'cov: [0-9]+ ft: [0-9]+' <<<"$done_line")," \
    "corpus $(grep -oE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' <<<"$done_line" | cut -d' ' -f2) inputs"
  # Which of the module's own functions (each instantiation apart) the
  # corpus reaches.
  functions=$("$target" -runs=0 -print_coverage=1 "$work/$module" "$seeds/$module" 2>&1 |
    grep -E "^(UN)?COVERED_FUNC: .*/$module/$module\.cpp:" || true)
  echo "    $module.cpp functions reached: $(grep -c '^COVERED' <<<"$functions" || true)" \
    "of $(grep -c . <<<"$functions" || true)"
done
